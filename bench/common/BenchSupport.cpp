/*
 * Supplies the benchmark programs with their measuring tools, their set-up and the bare SQLite
 * figures they compare against. A program first parses its options and opens a database, either a
 * reusable copy that may be written or the large source itself, and both routes set the shared
 * connection that the later calls rely on. The plain queries go through one and exec, which end
 * the process on an SQL error, so their callers check no error codes. Results and progress go to a
 * buffered stdout stream, errors to stderr.
 */
#include "bench/common/BenchSupport.h"

#include "platform/db/SharedConnection.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <sqlite3.h>

#include <sys/resource.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>

namespace bench {

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

namespace {
// RUSAGE_SELF adds up all threads of the process, so work done on a helper thread is counted.
// Seconds and microseconds become milliseconds: 1 s and 250,000 µs give 1250.
double processCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval &t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}
// The monotonic clock is not moved when the system time is set. The seconds are widened before the
// multiplication so that the product is computed in 64 bits.
qint64 wallNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}
} // namespace

void Stopwatch::start()
{
    wallStart = wallNs();
    cpuStart = processCpuMs();
}

double Stopwatch::wallMs() const
{
    return (wallNs() - wallStart) / 1e6;
}

// May exceed wallMs over the same span when several threads run at once.
double Stopwatch::cpuMs() const
{
    return processCpuMs() - cpuStart;
}

// Works on a copy, so the caller's list keeps its order. It does not average: 3, 4, 5, 9 gives 5,
// the upper of the middle two, and an empty list gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Since NULL, no row and an empty text all come back as an empty string, callers can test for a
// missing value with isEmpty() but cannot tell the three apart.
QString one(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    QString v;
    if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) != SQLITE_NULL)
        v = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return v;
}

void exec(sqlite3 *db, const QString &sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", err);
        std::exit(2);
    }
}

// The ORDER BY makes the choice repeatable: the same database gives the same user in each run.
QString userOnFile(sqlite3 *db)
{
    const QString user = one(db, QStringLiteral("SELECT employeeid FROM password__tbpasswordmain WHERE isActive = 1 "
                                                "ORDER BY employeeid LIMIT 1"));
    if (user.isEmpty()) {
        std::fprintf(stderr, "the database holds no user to save as\n");
        std::exit(2);
    }
    return user;
}

// Asks for a constant and stops at the first match, so nothing is counted. The archive is the line
// table's name with Old added, and a line whose TransDate is NULL does not match.
bool archiveHolds(sqlite3 *db, const QString &lines)
{
    return !one(db, QStringLiteral("SELECT 1 FROM %1Old WHERE TransDate >= '1753-01-01' LIMIT 1").arg(lines)).isEmpty();
}

QString directOpenBalances(sqlite3 *db, const QString &visits, const QString &lines, const QString &discharged,
                           const QString &before, double &ms)
{
    // The lines housekeeping moved to the archive are still their visits':
    // when the archive holds any, its half is summed too.
    const bool archived = archiveHolds(db, lines);
    // Added to the query only when there is something to sum, so an empty archive does not cost a
    // second lookup per visit.
    const QString archive = archived
        ? QStringLiteral(" + coalesce((SELECT sum(o.NetAmount) FROM %1Old o WHERE o.IDNum = p.IDNum AND o.TransDate < '%2'), 0)")
              .arg(lines, before)
        : QString();
    // Started after the archive check, so only the summing is timed.
    QElapsedTimer t;
    t.start();
    // The coalesce turns a visit without lines into 0; a NULL there would also wipe out its
    // archive half. Balances of 500, 0 and -200 count as 2 visits with a sum of 300. When no visit
    // is left, sum(b) is NULL, which makes the whole text NULL and the result empty.
    const QString counted = one(db, QStringLiteral("SELECT count(*) || ' visits, ' || sum(b) FROM (SELECT p.IDNum, "
                                                   "coalesce((SELECT sum(l.NetAmount) FROM %2 l WHERE l.IDNum = p.IDNum "
                                                   "AND l.TransDate < '%4'), 0)%5 AS b FROM %1 p "
                                                   "JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum WHERE %3) AS v WHERE b <> 0")
                                        .arg(visits, lines, discharged, before, archive));
    ms = t.nsecsElapsed() / 1e6;
    return counted;
}

// bothMs adds the two query times, while bothCpuMs spans the whole of both calls, the archive
// checks included.
DirectSums directOpenBalances(sqlite3 *db, const QString &discharged, const QString &before)
{
    DirectSums d;
    double outMs = 0;
    const Stopwatch both;
    d.inPatients = directOpenBalances(db, QStringLiteral("Patient_Data__tbPatient"),
                                      QStringLiteral("Billing__tbbilldailybill"), discharged, before, d.inMs);
    d.outPatients = directOpenBalances(db, QStringLiteral("Patient_Data__tbOutPatient"),
                                       QStringLiteral("Billing__tbbillopdailyout"), discharged, before, outMs);
    d.bothMs = d.inMs + outMs;
    d.bothCpuMs = both.cpuMs();
    return d;
}

double rerunLogged(const QString &procedure)
{
    QString sql;
    // There is no break, so the last match in the log is the one kept. It is held in a string of
    // its own before anything more is executed.
    for (const auto &e : SharedConnection().commandLog())
        if (e.sql.contains(procedure, Qt::CaseInsensitive))
            sql = e.sql;
    // Negative, because 0 could pass for a very short time; callers test for >= 0.
    if (sql.isEmpty())
        return -1;
    const OwnStatements again; // the text as it was logged
    QElapsedTimer t;
    t.start();
    SharedConnection().execute(db::HandWritten(sql));
    return t.nsecsElapsed() / 1e6;
}

// 250 against a floor of 20 gives 12.5x. A floor of 0, as median returns for no figures, gives a
// dash instead of a division by zero.
QString times(double figure, double floor)
{
    return floor > 0 ? QString::number(figure / floor, 'f', 1) + QLatin1Char('x') : QStringLiteral("-");
}

// The arguments must come without the program's name, as anything that is not an option with its
// value is taken as the file. A --runs of 0, or one that is no number, becomes 1.
VisitOptions visitOptions(const QStringList &args, const QString &defaultCopyName, int defaultRuns)
{
    VisitOptions o;
    o.runs = defaultRuns;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--source") && i + 1 < args.size())
            o.source = args[++i];
        else if (args[i] == QLatin1String("--lines") && i + 1 < args.size())
            o.lines = args[++i].toInt();
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            o.runs = std::max(1, args[++i].toInt());
        else
            o.file = args[i];
    }
    if (o.file.isEmpty())
        o.file = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QLatin1Char('/') + defaultCopyName;
    return o;
}

// A file that is already there is opened as it is, so lines added by earlier runs stay in it;
// delete it to start from the source again.
bool openCopy(const VisitOptions &o)
{
    if (!QFileInfo::exists(o.file)) {
        out() << "Copying " << o.source << " to " << o.file << " ...\n";
        // Flushed now so that the message shows before a copy that can take long.
        out().flush();
        if (QProcess::execute(QStringLiteral("cp"), {QStringLiteral("--reflink=auto"), o.source, o.file}) != 0) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(o.source));
            return false;
        }
    }
    try {
        SharedConnectionPtr() = db::Connection::open(o.file);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(o.file), e.what());
        return false;
    }
    return true;
}

BenchVisit visitWithLines(sqlite3 *raw, int lines, const QString &refTag)
{
    BenchVisit v;
    // A line with this tag marks the visit an earlier run filled; taking it again keeps runs on
    // the same copy comparable.
    v.idNum = one(raw, QStringLiteral("SELECT IDNum FROM Billing__tbbilldailybill WHERE RefNum = '%1' LIMIT 1").arg(refTag));
    if (v.idNum.isEmpty()) {
        // The 5,001st discharged admission, or the last of a smaller database.
        const int discharged =
            one(raw, QStringLiteral("SELECT count(*) FROM Patient_Data__tbPatient WHERE dcrdate IS NOT NULL")).toInt();
        if (discharged == 0) {
            std::fprintf(stderr, "the database holds no discharged admission (make one with tools/bigdata)\n");
            std::exit(2);
        }
        // The offset stays within the rows: 12 discharged admissions give offset 11, the last one.
        v.idNum = one(raw, QStringLiteral("SELECT IDNum FROM Patient_Data__tbPatient WHERE dcrdate IS NOT NULL "
                                          "ORDER BY IDNum LIMIT 1 OFFSET %1")
                               .arg(std::min(5000, discharged - 1)));
    }
    v.hospNum = one(raw, QStringLiteral("SELECT HospNum FROM Patient_Data__tbPatient WHERE IDNum = '%1'").arg(v.idNum));
    const int have =
        one(raw, QStringLiteral("SELECT count(*) FROM Billing__tbbilldailybill WHERE IDNum = '%1'").arg(v.idNum)).toInt();
    // All the visit's lines count towards the target, not just the tagged ones, and a visit that
    // already has enough gets none.
    if (have < lines) {
        // One transaction spares a commit per line, and since exec ends the process on an error, a
        // half-filled visit is not committed.
        exec(raw, QStringLiteral("BEGIN"));
        const char *codes[5][4] = {{"LB", "D", "H", "1250.50"}, {"RM", "D", "H", "3000"}, {"MD", "P", "F", "2500"},
                                   {"CP", "C", "S", "1000.25"}, {"PX", "C", "M", "750"}};
        for (int i = have; i < lines; ++i) {
            const auto &c = codes[i % 5];
            // The first arg fills %1 to %4, the next both places of %5, and the last %6 to %8 as
            // amount, DrCr and LGRP, hence c[3] before c[1] and c[2].
            exec(raw, QStringLiteral("INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, "
                                     "Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('%1', '%2', "
                                     "'%3', '%4', 'X%5', 'BENCH LINE %5', %6, '%7', '%8', '', "
                                     "'2024-01-01 08:00:00.000', 'BENCH')")
                          .arg(v.idNum, v.hospNum, refTag, QLatin1String(c[0]))
                          .arg(i)
                          .arg(QLatin1String(c[3]), QLatin1String(c[1]), QLatin1String(c[2])));
        }
        // A visit that already has its receivable row keeps it unchanged.
        exec(raw, QStringLiteral("INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum) "
                                 "SELECT IDNum, HospNum, 'I', AccountNum FROM Patient_Data__tbPatient WHERE IDNum = '%1' "
                                 "ON CONFLICT (IDNum) DO NOTHING")
                      .arg(v.idNum));
        exec(raw, QStringLiteral("COMMIT"));
    }
    return v;
}

// Reads the arguments in pairs of name and value, so the program's name must be removed first or
// every pair shifts by one. A pair with an unknown name is skipped, as is a last argument without
// a partner.
bool openLargeDatabase(const QStringList &args, const QString &report, ReportOptions &o)
{
    o.report = report;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--source"))
            o.source = args.at(i + 1);
        else if (args.at(i) == QLatin1String("--runs"))
            o.runs = qMax(1, args.at(i + 1).toInt());
        else if (args.at(i) == QLatin1String("--report"))
            o.report = args.at(i + 1);
    }
    if (!QFileInfo::exists(o.source)) {
        std::fprintf(stderr, "No database %s: make one with tools/bigdata (e.g. bigdata --scale 0.2 %s)\n",
                     qPrintable(o.source), qPrintable(o.source));
        return false;
    }
    // Opens the source itself and not a copy, so what runs on this connection must only read.
    SharedConnectionPtr() = db::Connection::open(o.source);
    SharedConnection().setCommandTimeout(120); // as the program sets it at start-up
    sqlite3 *raw = SharedConnection().session().handle();
    out() << "Database " << o.source << ": "
          << one(raw, QStringLiteral("SELECT count(*) FROM Billing__tbZevaMaster")) << " receivable visits, "
          << one(raw, QStringLiteral("SELECT count(*) FROM Billing__tbbilldailybill")) << " in-patient lines; "
          << o.runs << " runs\n";
    out().flush();
    return true;
}

} // namespace bench
