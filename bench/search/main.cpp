// Times the patient searches on a large hospital, through the text commands
// the search list sends. Prints figures; it is not a test.
//
//   bench_search [database] [--patients N] [--admissions N] [--runs N]
//
// A database that does not exist yet is made by tools/bigdata when that
// program is built beside this one, else by a generator of its own (patients
// and visits only, 40% in-patient, 60% out-patient; --own-generator forces it). --exec runs a plain SQLite statement on
// the connection before timing (to try an index or a pragma).

#include "platform/db/Connection.h"
#include "bench/common/BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

// One stream for the whole program, created on first use, so all its text shares one buffer and
// keeps its order. Text may stay in that buffer until flush(), so callers flush before a long step
// or before a child process writes to the same output.
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

// Also the source of middle names. The generator picks from these lists by index, so a changed
// length or order gives other patients even with the same seed.
const char *const kLast[] = {
    "DELA CRUZ", "SANTOS", "REYES", "GARCIA", "MENDOZA", "TORRES", "TOMAS", "ANDRADA", "CASTILLO",
    "FLORES", "VILLANUEVA", "RAMOS", "CASTRO", "RIVERA", "AQUINO", "NAVARRO", "SALAZAR", "MERCADO",
    "AGUILAR", "BAUTISTA", "DELOS SANTOS", "DEL ROSARIO", "GONZALES", "LOPEZ", "HERNANDEZ", "PEREZ",
    "MORALES", "DIAZ", "FERNANDEZ", "MARTINEZ", "ROXAS", "PASCUAL", "DOMINGO", "SORIANO", "VALDEZ",
    "GUTIERREZ", "CRUZ", "OCAMPO", "ROSALES", "LIM", "TAN", "GO", "SY", "ONG", "CHUA", "DY", "UY"};
const char *const kFirst[] = {
    "JUAN", "JOSE", "MARIA", "ANA", "PEDRO", "ROSA", "CARLO", "MARK", "JOHN", "GRACE", "JOY",
    "ANGELO", "MIGUEL", "PAOLO", "KRISTINE", "NICOLE", "RAMON", "TERESA", "LUIS", "ELENA"};
const char *const kSyllable[] = {"BA", "CA", "DA", "GA", "LA", "MA", "NA", "PA", "RA", "SA",
                                 "TA", "VI", "LO", "NE", "RO", "SO", "TI", "GU", "YO", "ZE"};

// Ends the program with code 2 unless the call succeeded; DONE and ROW are the good results of
// sqlite3_step. Call it straight after the SQLite call, since sqlite3_errmsg describes the latest
// failure on the connection.
void check(sqlite3 *db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
}

// Writes a Julian day and an hour as fixed-width text, such as 2015-01-01 08:00:00.000 for hour 8.
// With every part padded, sorting the text sorts by time.
QString isoDay(qint64 dayNumber, int hour)
{
    return QDate::fromJulianDay(dayNumber).toString(QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral(" %1:00:00.000").arg(hour, 2, 10, QLatin1Char('0'));
}

// Fills the master file and the two visit tables straight through SQLite.
void generate(sqlite3 *db, int patients, int admissions)
{
    // The fixed seed gives the same data for the same counts, so figures from different runs can
    // be compared. A draw added or moved below changes everything drawn after it.
    QRandomGenerator rng(20261212);
    // A single transaction around all rows; committing each insert by itself would dominate the
    // generating time.
    check(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    sqlite3_stmt *m = nullptr, *in = nullptr, *op = nullptr;
    check(db, sqlite3_prepare_v2(db,
        "INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate) "
        "VALUES (?,?,?,?,?,?)", -1, &m, nullptr));
    check(db, sqlite3_prepare_v2(db,
        "INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, BillingDate) "
        "VALUES (?,?,?,?,?,?)", -1, &in, nullptr));
    check(db, sqlite3_prepare_v2(db,
        "INSERT INTO Patient_Data__tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate, billingdate) "
        "VALUES (?,?,?,?,?,?)", -1, &op, nullptr));
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, which is needed because b is gone when
    // the lambda returns. Parameter numbers start at 1.
    auto bindText = [](sqlite3_stmt *s, int i, const QString &t) {
        const QByteArray b = t.toUtf8();
        sqlite3_bind_text(s, i, b.constData(), b.size(), SQLITE_TRANSIENT);
    };
    const int nLast = int(std::size(kLast)), nFirst = int(std::size(kFirst)),
              nSyl = int(std::size(kSyllable));
    for (int p = 1; p <= patients; ++p) {
        // A common surname for most patients, a made-up one for the rest, so
        // both crowded and sparse prefixes exist.
        QString last;
        // 60 in 100 patients get a listed surname. For the others the loop limit, 3 or 4, is drawn
        // again on every pass: k = 0 to 2 always passes, k = 3 passes half the time and k = 4
        // never. So a made-up name has three or four syllables, such as BACADA.
        if (rng.bounded(100) < 60)
            last = QString::fromLatin1(kLast[rng.bounded(nLast)]);
        else
            for (int k = 0; k < 3 + int(rng.bounded(2)); ++k)
                last += QString::fromLatin1(kSyllable[rng.bounded(nSyl)]);
        // Hospital numbers run from 1 to the patient count without gaps, so a visit can pick its
        // patient by drawing a number in that range.
        bindText(m, 1, QString::number(p));
        bindText(m, 2, last);
        bindText(m, 3, QString::fromLatin1(kFirst[rng.bounded(nFirst)]));
        bindText(m, 4, QString::fromLatin1(kLast[rng.bounded(nLast)]));
        bindText(m, 5, rng.bounded(2) ? QStringLiteral("M") : QStringLiteral("F"));
        // The birth dates run from 1930-01-01 to 2012-02-19, so everyone is born before the first
        // visit day in 2015.
        bindText(m, 6, isoDay(QDate(1930, 1, 1).toJulianDay() + rng.bounded(30000), 0));
        check(db, sqlite3_step(m));
        sqlite3_reset(m);
    }
    const qint64 firstDay = QDate(2015, 1, 1).toJulianDay();
    for (int a = 1; a <= admissions; ++a) {
        const bool inPatient = rng.bounded(10) < 4;
        // Both inserts take the same six values in the same order, so the binding code below
        // serves either table.
        sqlite3_stmt *s = inPatient ? in : op;
        const qint64 day = firstDay + rng.bounded(4000);
        // The two tables share the counter a, so no number is used twice: a = 7 is either 1000007
        // or P0000007.
        bindText(s, 1, inPatient ? QString::number(1000000 + a) : QStringLiteral("P%1").arg(a, 7, 10, QLatin1Char('0')));
        bindText(s, 2, QString::number(1 + rng.bounded(patients)));
        // Two visits in three are PERSONAL; the rest are spread over 300 accounts, C000 to C299.
        bindText(s, 3, rng.bounded(3) ? QStringLiteral("PERSONAL") : QStringLiteral("C%1").arg(rng.bounded(300), 3, 10, QLatin1Char('0')));
        bindText(s, 4, isoDay(day, 8));
        // One visit in twenty has no discharge date. Otherwise an in-patient leaves 1 to 10 days
        // later and an out-patient the same day, at 17:00 and so after the 08:00 admission. The
        // NULL must be bound explicitly, because sqlite3_reset keeps the value of the previous
        // row.
        if (rng.bounded(20))
            bindText(s, 5, isoDay(day + (inPatient ? 1 + rng.bounded(10) : 0), 17));
        else
            sqlite3_bind_null(s, 5);
        sqlite3_bind_null(s, 6);
        check(db, sqlite3_step(s));
        sqlite3_reset(s);
    }
    sqlite3_finalize(m);
    sqlite3_finalize(in);
    sqlite3_finalize(op);
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    // Gathers table and index statistics once the rows are in, so that SQLite's planner chooses by
    // the real data.
    check(db, sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr));
}

struct Figure {
    double medianMs = 0;
    double maxMs = 0;
    double meanRows = 0;
    double directMs = 0; // the same statements prepared once on SQLite, median
};

// The statements a command ran, with their values written in (captured from
// SQLite itself, so whatever a procedure sends is seen).
struct Capture {
    QStringList sql;
};

// SQLite calls this as a statement finishes, with the statement in p and the Capture given at
// registration in ctx. A statement run several times is therefore recorded each time.
int captureStatement(unsigned type, void *ctx, void *p, void *)
{
    if (type != SQLITE_TRACE_PROFILE)
        return 0;
    auto *stmt = static_cast<sqlite3_stmt *>(p);
    // The text with the bound values filled in belongs to the caller and must go back through
    // sqlite3_free. It is null when SQLite runs out of memory or the text would exceed its length
    // limit.
    char *text = sqlite3_expanded_sql(stmt);
    if (!text)
        return 0;
    const QString sql = QString::fromUtf8(text).trimmed();
    sqlite3_free(text);
    static const QStringList skip = {"BEGIN", "COMMIT", "ROLLBACK", "SAVEPOINT", "RELEASE", "PRAGMA"};
    for (const QString &w : skip)
        if (sql.startsWith(w, Qt::CaseInsensitive))
            return 0;
    static_cast<Capture *>(ctx)->sql << sql;
    return 0;
}

QStringList statementsOf(db::Connection &conn, const QString &command)
{
    sqlite3 *raw = conn.session().handle();
    Capture c;
    const bench::OwnStatements own; // the benchmark's own calls, as written
    // The callback holds a pointer to the local c, so it is taken off again before c goes away.
    // The result of execute is a temporary destroyed at the end of its own statement, while the
    // trace still listens, so a statement that finishes only then is caught too.
    sqlite3_trace_v2(raw, SQLITE_TRACE_PROFILE, captureStatement, &c);
    conn.execute(db::HandWritten(command));
    sqlite3_trace_v2(raw, 0, nullptr, nullptr);
    return c.sql;
}

// Runs statements prepared beforehand, reading every column of every row.
double directRun(sqlite3 *db, const std::vector<sqlite3_stmt *> &stmts)
{
    // The clock covers stepping, reading and resetting. Preparing is the caller's work and stays
    // outside.
    QElapsedTimer t;
    t.start();
    long long sink = 0;
    for (sqlite3_stmt *s : stmts) {
        const int n = sqlite3_column_count(s);
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int i = 0; i < n; ++i) {
                // Text is fetched as well as measured, so its cost is included; every other type
                // is read as an integer.
                if (sqlite3_column_type(s, i) == SQLITE_TEXT)
                    sink += sqlite3_column_bytes(s, i) + (sqlite3_column_text(s, i) != nullptr);
                else
                    sink += sqlite3_column_int64(s, i);
            }
        }
        // Ends the run of this statement, so it holds no read lock while the next ones are timed.
        sqlite3_reset(s);
    }
    (void)db;
    (void)sink;
    return t.nsecsElapsed() / 1e6;
}

// Runs each command twice through the connection, first to capture its SQL and then against the
// clock, and afterwards runs the captured SQL directly. The capturing run also brings the pages
// into memory, so neither timed run pays for the first read. Captured statements really run again,
// so the commands should only read.
Figure timeCommands(db::Connection &conn, const QStringList &commands)
{
    std::vector<double> ms, direct;
    double rows = 0;
    sqlite3 *raw = conn.session().handle();
    const bench::OwnStatements own;
    for (const QString &c : commands) {
        const QStringList sql = statementsOf(conn, c);
        QElapsedTimer t;
        t.start();
        db::Recordset rs = conn.execute(db::HandWritten(c));
        ms.push_back(t.nsecsElapsed() / 1e6);
        rows += rs.recordCount();
        std::vector<sqlite3_stmt *> stmts;
        for (const QString &s : sql) {
            sqlite3_stmt *st = nullptr;
            const QByteArray u = s.toUtf8();
            check(raw, sqlite3_prepare_v2(raw, u.constData(), int(u.size()), &st, nullptr));
            stmts.push_back(st);
        }
        // One figure per command, however many statements it ran: their times are taken together.
        direct.push_back(directRun(raw, stmts));
        for (sqlite3_stmt *st : stmts)
            sqlite3_finalize(st);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(direct.begin(), direct.end());
    Figure f;
    // The middle value after sorting: index 10 of 21 runs. For an even count it is the upper of
    // the two middle ones, index 2 of 4.
    f.medianMs = ms[ms.size() / 2];
    f.maxMs = ms.back();
    f.meanRows = rows / commands.size();
    f.directMs = direct[direct.size() / 2];
    return f;
}

// The SQL needs one parameter, the row limit, and its first column is taken as text. A small table
// gives fewer values than asked for, which is why main reads the lists with value(i), giving an
// empty string past the end.
QStringList sample(sqlite3 *db, const char *sql, int count)
{
    QStringList values;
    sqlite3_stmt *s = nullptr;
    check(db, sqlite3_prepare_v2(db, sql, -1, &s, nullptr));
    sqlite3_bind_int(s, 1, count);
    while (sqlite3_step(s) == SQLITE_ROW)
        values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return values;
}

// The fixed widths line up with the heading main prints: the ratio takes 6 characters plus the x,
// matching a heading 7 wide. A median of 2.5 ms for 50 rows shows as 50 us/row; a zero divisor
// prints 0 instead.
void report(const char *what, const Figure &f)
{
    // Time per row returned shows what the result size costs, apart from the search.
    out() << QStringLiteral("%1 %2 %3 %4x  max %5 ms  rows %6  (%7 us/row)\n")
                 .arg(QString::fromLatin1(what), -38)
                 .arg(f.medianMs, 9, 'f', 2)
                 .arg(f.directMs, 9, 'f', 2)
                 .arg(f.directMs > 0 ? f.medianMs / f.directMs : 0.0, 6, 'f', 2)
                 .arg(f.maxMs, 8, 'f', 2)
                 .arg(f.meanRows, 8, 'f', 1)
                 .arg(f.meanRows > 0 ? f.medianMs * 1000.0 / f.meanRows : 0.0, 6, 'f', 2);
    out().flush();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString file;
    int patients = 100000, admissions = 1000000, runs = 21;
    QStringList setup; // plain SQLite statements run before timing (trying indexes)
    bool ownGenerator = false;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--patients") && i + 1 < args.size())
            patients = args[++i].toInt();
        else if (args[i] == QLatin1String("--admissions") && i + 1 < args.size())
            admissions = args[++i].toInt();
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = args[++i].toInt();
        else if (args[i] == QLatin1String("--own-generator"))
            ownGenerator = true;
        else if (args[i] == QLatin1String("--exec") && i + 1 < args.size())
            setup << args[++i];
        else
            file = args[i];
    }
    // The default file stays in the temporary directory after the run, so the next run finds it
    // and skips the generating.
    if (file.isEmpty())
        file = QStandardPaths::writableLocation(QStandardPaths::TempLocation)
            + QStringLiteral("/zeva-bench-search.db");
    // Asked before the connection is opened, because opening may create the file and it would then
    // no longer look new.
    bool fresh = !QFileInfo::exists(file);
    const QString bigdata = QDir(app.applicationDirPath()).filePath(QStringLiteral("../../tools/bigdata/bigdata"));
    if (fresh && !ownGenerator && QFileInfo(bigdata).isExecutable()) {
        out() << "Generating with " << QDir::cleanPath(bigdata) << " ...\n";
        out().flush();
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        // The searches read patients and visits; a few ledger lines suffice.
        p.start(bigdata, {QStringLiteral("--patients"), QString::number(patients),
                          QStringLiteral("--visits"), QString::number(admissions),
                          QStringLiteral("--lines"), QString::number(admissions), file});
        // -1 waits without a time limit, since a large database can take longer than the default
        // 30 seconds.
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            std::fprintf(stderr, "bigdata failed\n");
            return 1;
        }
        // The file is filled now, so the built-in generator below must not add its rows on top.
        fresh = false;
    }

    std::shared_ptr<db::Connection> conn;
    try {
        conn = db::Connection::open(file);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(file), e.what());
        return 1;
    }
    sqlite3 *raw = conn->session().handle();
    // generate only inserts, so the tables must already be there once the connection is open.
    if (fresh) {
        out() << "Generating " << patients << " patients and " << admissions << " admissions in "
              << file << " ...\n";
        out().flush();
        QElapsedTimer t;
        t.start();
        generate(raw, patients, admissions);
        out() << QStringLiteral("  done in %1 s\n").arg(t.elapsed() / 1000.0, 0, 'f', 1);
    }
    for (const QString &sql : setup) {
        QElapsedTimer t;
        t.start();
        check(raw, sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, nullptr));
        out() << QStringLiteral("  ran %1 in %2 s\n").arg(sql).arg(t.elapsed() / 1000.0, 0, 'f', 1);
    }
    auto count = [&](const char *sql) {
        sqlite3_stmt *s = nullptr;
        check(raw, sqlite3_prepare_v2(raw, sql, -1, &s, nullptr));
        sqlite3_step(s);
        const long long n = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return n;
    };
    out() << "Database " << file << ": " << count("SELECT count(*) FROM Patient_Data__tbMaster")
          << " patients, " << count("SELECT count(*) FROM Patient_Data__tbPatient") << " admissions, "
          << count("SELECT count(*) FROM Patient_Data__tbOutPatient") << " consultations\n";
    out() << runs << " runs each, text commands through db::Connection; SQLite: the statements\n"
             "the command ran, with its values, prepared once and run directly (every column read)\n";
    out().flush();

    // Search values drawn from the data itself.
    const QStringList hosp = sample(raw, "SELECT HospNum FROM Patient_Data__tbMaster ORDER BY (rowid * 2654435761) % 4294967296 LIMIT ?", runs);
    const QStringList names = sample(raw, "SELECT LastName || ', ' || FirstName FROM Patient_Data__tbMaster "
                                          "ORDER BY (rowid * 2654435761) % 4294967296 LIMIT ?", runs);
    const QStringList inIds = sample(raw, "SELECT IDNum FROM Patient_Data__tbPatient ORDER BY (rowid * 2654435761) % 4294967296 LIMIT ?", runs);
    const QStringList outIds = sample(raw, "SELECT IDNum FROM Patient_Data__tbOutPatient ORDER BY (rowid * 2654435761) % 4294967296 LIMIT ?", runs);

    QStringList byPrefix, byMiss, byName, byAdmission, byConsultation, byHosp, byHospIn, picker;
    for (int i = 0; i < runs; ++i) {
        // "SANTOS, JUAN" gives SANTOS, searched as SANT. A shorter surname is used whole: GO also
        // finds GONZALES.
        const QString last = names.value(i).section(QLatin1Char(','), 0, 0);
        byPrefix << QStringLiteral("Billing..sp_ZEVA_LoadAllAdmissions '%1','',''").arg(last.left(4));
        // A prefix no name has: the cost of the search alone, no rows to build.
        byMiss << QStringLiteral("Billing..sp_ZEVA_LoadAllAdmissions '%1QX','',''").arg(last.left(2));
        byName << QStringLiteral("Billing..sp_ZEVA_LoadAllAdmissions '%1','',''").arg(names.value(i));
        byAdmission << QStringLiteral("Billing..sp_ZEVA_LoadAllAdmissions '','','%1'").arg(inIds.value(i));
        byConsultation << QStringLiteral("Billing..sp_ZEVA_LoadOutPatients '','','%1'").arg(outIds.value(i));
        byHosp << QStringLiteral("Billing..sp_ZEVA_LoadAllAdmissions '','%1',''").arg(hosp.value(i));
        byHospIn << QStringLiteral("Billing..sp_ZEVA_LoadInPatients '','%1',''").arg(hosp.value(i));
        picker << QStringLiteral("Billing..sp_ZEVA_Load_AllConsultationsInAndOut '%1'").arg(hosp.value(i));
    }
    // One warm-up pass so every figure is for a warm cache.
    timeCommands(*conn, byPrefix.mid(0, 3));
    out() << QStringLiteral("%1 %2 %3 %4\n").arg(QStringLiteral("median per command"), -38)
                 .arg(QStringLiteral("program ms"), 9).arg(QStringLiteral("SQLite ms"), 9).arg(QStringLiteral("ratio"), 7);
    report("name prefix (4 letters), both", timeCommands(*conn, byPrefix));
    report("name prefix without a match, both", timeCommands(*conn, byMiss));
    // At most five runs, since a single letter matches far more rows than the other searches. In
    // data from the generator above, B finds BAUTISTA and the made-up names starting with BA,
    // about 3% of the patients.
    const QStringList broad(std::min(runs, 5), QStringLiteral("Billing..sp_ZEVA_LoadAllAdmissions 'B','',''"));
    report("broad prefix \"B\", both", timeCommands(*conn, broad));
    report("name \"LAST, FIRST\", both", timeCommands(*conn, byName));
    report("admission number, both", timeCommands(*conn, byAdmission));
    report("consultation number, out-patients", timeCommands(*conn, byConsultation));
    report("hospital number, both", timeCommands(*conn, byHosp));
    report("hospital number, in-patients", timeCommands(*conn, byHospIn));
    report("patient picker by hospital number", timeCommands(*conn, picker));
    return 0;
}
