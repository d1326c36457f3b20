// bench_housekeeping: the three moves of settled visits into the archive
// (the transfer of old transactions, purging, the closing transfers) run as
// the windows run them: pieces of whole visits, each its own command on a
// connection with the program's 120-second command time-out, sized by how
// long the last one took. Prints for each move the visits and lines moved,
// the total time, lines a second and the longest piece (one transaction),
// and checks that the sums of every visit's lines, live and archived, are
// those of before. After each move its lines go back (straight SQL), so
// every move meets the same database.
//
//   bench_housekeeping --source big.db [--copy work.db] [--pg "host=... dbname=..."]
//                      [--until MM/dd/yyyy] [--visits N] [--moves transfer,purging,closing] [--rounds N]
//                      [--plain lines|visits] [--keep] [--each]
//   bench_housekeeping --beside --source big.db [--copy work.db] [--pg SETTING] [--until MM/dd/yyyy]
//                      [--every MS] [--alone N] [--admin zevaadmin]
//
// --copy: the file worked on (copied from the source when missing; default
// "<source>.housekeeping.db"). --pg: the work is done on that PostgreSQL
// database instead, the source copied into it when it holds no line.
// --until: the end of the transfer period and the run date (default
// 06/30/2023). --visits: a fixed piece (default: sized as the window does).
// --rounds: each move and its plain move N times (medians printed).
// --plain: how the plain move finds what it moves: "lines" (default), the
// very lines the move archived, by line number; "visits", every line of the
// visits the move archived, by visit number through the same collated index.
// --each: a line for every piece (its visits, lines, time and where it
// ended), to see which pieces are long.
// --keep: the last move's lines stay in the archive, so the copy can be
// measured with its archive full (the next run puts them back first).
//
// --beside: a workstation's saves beside a run. On a fresh copy (SQLite:
// made anew from the source every time; --pg: the database as it is, the
// transfer moving what it finds), N charge slips (--alone, default 20) are
// posted as the charge window saves them, one every MS (--every, default
// 300), then `zevaadmin transfer DATABASE 2000-01-01 UNTIL` (--admin: the
// program, default the one built beside the bench) is started and a slip
// posted every MS until it ends. Prints each posting's time beside the
// run, the longest and the median alone and beside, the run's wall and CPU
// time, and the machine's load and cores.

#include "bench/common/BenchSupport.h"

#include "charges/ChargePosting.h"

#include "platform/db/Connection.h"
#include "platform/runtime/ProcCall.h"
#include "reports/common/HousekeepingPieces.h"
#include "reports/receivables/PeriodReports.h"
#include "server/Server.h"
#include "server/core/LogCopier.h"
#include "tools/zevaadmin/Admin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

using bench::out;

namespace {

// Bytes the process has written through write calls so far.
qint64 bytesWritten()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    return 0;
}

// The fields of /proc/PID/stat after the command's closing parenthesis
// (field 3 on is index 0 here), empty when it cannot be read.
QList<QByteArray> procStat(const QString &pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = f.readAll();
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ');
}

// The user + system time, in ms, a PostgreSQL server on this machine has
// spent so far: the postmaster's, with that of the children it has reaped
// (a query's parallel workers), and each running child's (the backends,
// the checkpointer, the writers). A child that ends inside a stretch
// brings its whole time with it, which only parallel workers do, and they
// begin inside it too. 0 when POSTMASTER is 0 (SQLite, or a server
// elsewhere).
double serverCpuMs(qint64 postmaster)
{
    if (postmaster <= 0)
        return 0;
    static const double msPerTick = 1000.0 / double(::sysconf(_SC_CLK_TCK));
    // Fields 4 (the parent) and 14-17 (utime, stime, cutime, cstime),
    // counted from the pid as 1.
    const auto ticks = [](const QList<QByteArray> &f, int from, int to) {
        qint64 t = 0;
        for (int i = from; i <= to && i - 3 < f.size(); ++i)
            t += f.at(i - 3).toLongLong();
        return t;
    };
    qint64 total = ticks(procStat(QString::number(postmaster)), 14, 17);
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        const QList<QByteArray> f = procStat(entry);
        if (f.size() > 14 && f.at(1).toLongLong() == postmaster)
            total += ticks(f, 14, 15);
    }
    return double(total) * msPerTick;
}

// The postmaster of SESSION's server when it runs on this machine, else 0.
qint64 serverProcess(srv::Session &session)
{
    if (session.engine() != u"postgresql")
        return 0;
    const bench::OwnStatements own;
    const QString backend = session.runQuery(QStringLiteral("SELECT pg_backend_pid()")).rows.at(0).at(0).toString();
    return procStat(backend).value(1).toLongLong();
}

// What a stretch of work took: wall time, the user + system time of the
// process and of a PostgreSQL server on this machine (so on either engine
// all of either move's work) and the bytes the process wrote (on SQLite
// the log and the checkpoints).
struct Spent {
    double ms = 0, cpuMs = 0;
    qint64 written = 0;
};

// Measures from its construction; SERVER is serverProcess()'s answer.
class Meter {
public:
    explicit Meter(qint64 server) : server(server), serverBefore(serverCpuMs(server)) {}
    Spent spent() const
    {
        // Another program's backend ending unreaped on a shared server can
        // take its time out of the sum: never less than nothing.
        return {watch.wallMs(), watch.cpuMs() + std::max(0.0, serverCpuMs(server) - serverBefore),
                bytesWritten() - writtenBefore};
    }

private:
    qint64 server;
    double serverBefore;
    bench::Stopwatch watch;
    qint64 writtenBefore = bytesWritten();
};

struct Moved {
    qint64 visits = 0, lines = 0, pieces = 0;
    qint64 next = 0; // the next sized piece's visits
    Spent spent;     // of every piece, summed
    double longestMs = 0;
};

// The live line tables, in-patients first: as the program's commands name
// them and as the engine underneath does.
struct LineTable {
    const char *command, *engine;
};
const LineTable kLineTables[] = {{"Billing..tbbilldailybill", "Billing__tbbilldailybill"},
                                 {"Billing..tbbillopdailyout", "Billing__tbbillopdailyout"}};

// Each kind's lines, live and archived.
QString sums(db::Connection &c)
{
    QStringList parts;
    const bench::OwnStatements own;
    for (const LineTable &t : kLineTables) {
        const QString table = QLatin1String(t.command);
        db::Recordset rs = c.execute(
            db::HandWritten(QStringLiteral("select (select count(*) from %1) + (select count(*) from %1Old) as N").arg(table)));
        parts << QStringLiteral("%1 lines").arg(rs.value(0).toLongLong());
    }
    return parts.join(QStringLiteral(", "));
}

// The figures the moves must leave as they were: per kind, every visit's
// sum of lines, live and archived together, read as one text.
QString visitSums(db::Connection &c, bool inPatient)
{
    const QString t = QLatin1String(kLineTables[inPatient ? 0 : 1].command);
    const bench::OwnStatements own;
    db::Recordset rs = c.execute(db::HandWritten(QStringLiteral(
        "select count(*) as N, sum(S) as T, sum(case when S = 0 then 1 else 0 end) as Z from "
        "(select IDNum, sum(NetAmount) as S from (select IDNum, NetAmount from %1 union all "
        "select IDNum, NetAmount from %1Old) as a group by IDNum) as v").arg(t)));
    return QStringLiteral("%1 visits, sum %2, %3 at zero")
        .arg(rs.text(QStringLiteral("N")), rs.text(QStringLiteral("T")), rs.text(QStringLiteral("Z")));
}

// Both kinds' figures, as one text.
QString figures(db::Connection &c)
{
    return visitSums(c, true) + QStringLiteral("; ") + visitSums(c, false);
}

// Runs COMMANDS through the program's own loop (reportkit::MoveInPieces,
// as the windows and zevaadmin run them: the waiting writers looked for
// and the log copied between pieces and after the last, all in the time),
// each in pieces until one moves fewer visits than asked; sized pieces
// start where the run before left them (M.next), as the windows' do. EACH
// prints a line a piece.
Moved runPieces(db::Connection &c, const QList<reportkit::PieceCommand> &commands, qint64 fixed, Moved m, bool each,
                qint64 server)
{
    reportkit::PieceLoop loop;
    loop.fixedPiece = fixed;
    loop.firstPiece = m.next;
    loop.countFirst = false;
    QElapsedTimer piece; // from the piece's command to its end
    c.setBeforeCommand([&](const QString &) { piece.start(); });
    qint64 visitsBefore = 0, linesBefore = 0;
    loop.progress = [&](const reportkit::Pieces &p) {
        const double ms = double(piece.nsecsElapsed()) / 1e6;
        ++m.pieces;
        m.longestMs = std::max(m.longestMs, ms);
        if (each)
            out() << QStringLiteral("  piece %1: %2 visits, %3 lines, %4 ms, next piece %5\n")
                         .arg(m.pieces)
                         .arg(p.visits - visitsBefore)
                         .arg(p.lines - linesBefore)
                         .arg(ms, 0, 'f', 0)
                         .arg(p.nextPiece);
        visitsBefore = p.visits;
        linesBefore = p.lines;
    };
    const Meter all(server);
    const reportkit::Pieces p = reportkit::MoveInPieces(c, commands, loop);
    const Spent run = all.spent();
    c.setBeforeCommand({});
    if (!p.ok)
        throw srv::SqlError(p.why);
    m.visits += p.visits;
    m.lines += p.lines;
    m.next = p.nextPiece;
    m.spent.ms += run.ms;
    m.spent.cpuMs += run.cpuMs;
    m.spent.written += run.written;
    return m;
}

// A line's stored columns (not the computed ones), as both halves hold them.
const QString lineColumns = QStringLiteral(
    "LineID, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, ARCode, "
    "AccountNum, RoomID, TransDate, UserID, TransCode, PostingGroup, Remarks, PackageCode, DisbursementType, "
    "DisbursementDate, ORDate, WithholdingTax, WithholdingRate, VatDivisor, DocPostingDate, DocNumber, "
    "CommissionNum, ShareNum, ConsolidatedFrom");

// Every archived line back to its live table (the bench's own undo).
void putBack(db::Connection &c)
{
    const QString &columns = lineColumns;
    // The bench's undo, not measured: with SQLite's default 2 MiB page cache a
    // million lines going back thrash the live indexes' pages through the
    // log for many minutes at 0.25.
    const bool sqlite = c.session().engine() != u"postgresql";
    if (sqlite)
        c.session().runScript(QStringLiteral("PRAGMA cache_size=-1048576"));
    const bool postgres = !sqlite;
    c.transaction([&] {
        for (const LineTable &t : kLineTables) {
            const QString table = QLatin1String(t.command);
            c.execute(db::HandWritten(QStringLiteral("insert into %1 (%2) select %2 from %1Old").arg(table, columns)));
            // PostgreSQL: emptied to no pages at all. Rows deleted leave the
            // pages, and the analysis after records them holding none, so
            // the next move's chunks were planned to scan the archive
            // whole for every visit as it filled (no hospital's archive is
            // ever emptied).
            if (postgres)
                c.session().runScript(QStringLiteral("TRUNCATE %1Old").arg(QLatin1String(t.engine)));
            else
                c.execute(db::HandWritten(QStringLiteral("delete from %1Old").arg(table)));
        }
    });
    if (sqlite) {
        c.session().runScript(QStringLiteral("PRAGMA cache_size=-2000"));
        // The undo's log copied now, not beside the next move.
        srv::engine::waitForLogCopies();
        c.session().runScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    // PostgreSQL plans the next move on the tables as they are now, not
    // as before the lines went back and forth; and the tables are vacuumed,
    // as a hospital's are long before its lines are old enough to move: the
    // lines just put back would otherwise be read from the heap to be seen
    // visible, and the archive's index would hold every line just taken
    // out of it, costs no hospital's move meets.
    // And every move starts with the undo's pages written out: a
    // checkpoint the undo left due would otherwise fall in whichever move
    // comes next (run the server with autovacuum off, too: the bench
    // vacuums itself, and a vacuum the server starts after a move's deletes
    // runs during the next one).
    if (c.session().engine() == u"postgresql") {
        c.session().runScript(QStringLiteral("VACUUM (ANALYZE) Billing__tbbilldailybill, Billing__tbbilldailybillOld, "
                                              "Billing__tbbillopdailyout, Billing__tbbillopdailyoutOld"));
        c.session().runScript(QStringLiteral("CHECKPOINT"));
    }
}

// How many lines of each kind the archive holds.
QString archivedLines(srv::Session &session)
{
    QStringList counts;
    for (const LineTable &t : kLineTables)
        counts << session.runQuery(QStringLiteral("SELECT count(*) FROM %1Old").arg(QLatin1String(t.engine))).rows.at(0).at(0).toString();
    return counts.join(QStringLiteral(" / "));
}

// The reference a move is held to: the same lines moved by hand in plain
// SQL, one transaction, into the same tables (so the same collations and
// indexes). recordMoved keeps which lines and visits the move just archived;
// plainMove moves them so, from the live tables: by line number, or every
// line of those visits by visit number (the lines are the same, a move
// taking whole visits; the figures check it).
void recordMoved(srv::Session &session)
{
    const bench::OwnStatements own;
    for (const LineTable &t : kLineTables) {
        const QString live = QLatin1String(t.engine), moved = QStringLiteral("bench_moved_") + live,
                      visits = QStringLiteral("bench_visits_") + live;
        // The visits' table takes the visit number's type and collation
        // from the archive (CREATE TABLE AS), and the IN compares through
        // the live column's own.
        session.runScript(QStringLiteral("DROP TABLE IF EXISTS %2; CREATE TEMP TABLE %2 (LineID INTEGER PRIMARY KEY); "
                                         "INSERT INTO %2 SELECT LineID FROM %1Old; "
                                         "DROP TABLE IF EXISTS %3; CREATE TEMP TABLE %3 AS SELECT DISTINCT IDNum FROM %1Old;")
                              .arg(live, moved, visits));
    }
}

Spent plainMove(srv::Session &session, bool byVisit, qint64 server)
{
    const bench::OwnStatements own;
    QString script;
    for (const LineTable &t : kLineTables) {
        const QString live = QLatin1String(t.engine);
        const QString which = byVisit ? QStringLiteral("IDNum IN (SELECT IDNum FROM bench_visits_%1)").arg(live)
                                      : QStringLiteral("LineID IN (SELECT LineID FROM bench_moved_%1)").arg(live);
        script += QStringLiteral("INSERT INTO %1Old (%3) SELECT %3 FROM %1 WHERE %2; DELETE FROM %1 WHERE %2; ")
                      .arg(live, which, lineColumns);
    }
    // The reference runs as a hand-written move would, with the server's
    // own compiling of plans (the program's sessions turn it off): its few
    // statements of hundreds of thousands of rows gain by it.
    const bool postgres = session.engine() == u"postgresql";
    if (postgres)
        session.runScript(QStringLiteral("SET jit = DEFAULT"));
    const Meter t(server);
    session.beginTransaction();
    try {
        session.runScript(script);
        session.commit();
        // The log's copy, which the commit leaves to the program's own
        // thread, counted as the move's (a plain move's commit by hand
        // makes it itself), as the move's own copies are.
        if (!postgres) {
            srv::engine::waitForLogCopies();
            session.runScript(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        }
    } catch (...) {
        session.rollback();
        if (postgres)
            session.runScript(QStringLiteral("SET jit = off"));
        throw;
    }
    const Spent spent = t.spent();
    if (postgres)
        session.runScript(QStringLiteral("SET jit = off"));
    return spent;
}

// What recordMoved kept, let go before a move (it keeps them again after):
// the program's run keeps its statements' undo in memory only on a
// connection holding no temporary tables (changing the store drops them).
void forgetMoved(srv::Session &session)
{
    const bench::OwnStatements own;
    QString drop;
    for (const LineTable &t : kLineTables)
        drop += QStringLiteral("DROP TABLE IF EXISTS bench_moved_%1; DROP TABLE IF EXISTS bench_visits_%1; ")
                    .arg(QLatin1String(t.engine));
    session.runScript(drop);
}


// The load average over the last minute and the cores, as one text.
QString machine()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    const QString load = f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().split(' ').value(0)) : QStringLiteral("?");
    return QStringLiteral("load %1, %2 cores").arg(load).arg(std::thread::hardware_concurrency());
}

// A charge slip of one line on an in-patient visit still admitted, as the
// charge window saves it (the slip number drawn, the receivable refreshed).
charges::ChargeSlip openVisitSlip(srv::Session &s)
{
    const bench::OwnStatements own;
    const srv::ResultSet v = s.runQuery(QStringLiteral(
        "SELECT IDNum, HospNum, AccountNum FROM Patient_Data__tbPatient WHERE dcrdate IS NULL ORDER BY IDNum LIMIT 1"));
    const srv::ResultSet code = s.runQuery(
        QStringLiteral("SELECT RevenueID, ItemID FROM Build_File__tbCoExam ORDER BY RevenueID, ItemID LIMIT 1"));
    const srv::ResultSet user =
        s.runQuery(QStringLiteral("SELECT employeeid FROM password__tbpasswordmain ORDER BY employeeid LIMIT 1"));
    if (v.rows.empty() || code.rows.empty() || user.rows.empty())
        throw srv::SqlError(QStringLiteral("the database holds no admitted visit, examination code or user"));
    charges::ChargeSlip slip;
    slip.admission = v.rows.front().value(0).toString().trimmed();
    slip.hospNum = v.rows.front().value(1).toString().trimmed();
    slip.employee = user.rows.front().value(0).toString().trimmed();
    charges::ChargeLine line;
    line.revenueId = code.rows.front().value(0).toString().trimmed();
    line.itemId = code.rows.front().value(1).toString().trimmed();
    line.quantity = QStringLiteral("1");
    line.amount = Currency::fromUnits(1505000); // 150.50
    line.drCr = QStringLiteral("D");
    line.account = v.rows.front().value(2).toString().trimmed();
    slip.lines << line;
    return slip;
}

struct Postings {
    std::vector<double> ms;
    double median() const { return ms.empty() ? 0 : bench::median(ms); }
    double longest() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// Posts SLIP every EVERYMS (from one start to the next; a posting longer
// than that is followed at once) while GOON says so.
Postings post(db::Connection &c, const charges::ChargeSlip &slip, int everyMs, const std::function<bool(int)> &goOn)
{
    Postings p;
    for (int i = 0; goOn(i); ++i) {
        QElapsedTimer t;
        t.start();
        c.transaction([&] { charges::postChargeSlip(c, slip); });
        p.ms.push_back(double(t.nsecsElapsed()) / 1e6);
        const qint64 rest = everyMs - t.elapsed();
        if (rest > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(rest));
    }
    return p;
}

int besideRun(const QString &source, const QString &copy, const QString &pg, const QDate &until, int everyMs,
              int alone, const QString &admin)
{
    QString database = pg;
    if (pg.isEmpty()) {
        database = copy;
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-wait")})
            QFile::remove(copy + suffix);
        if (QProcess::execute(QStringLiteral("cp"), {QStringLiteral("--reflink=auto"), source, copy}) != 0) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(source));
            return 1;
        }
    }
    const std::shared_ptr<db::Connection> c = db::Connection::open(database);
    c->setCommandTimeout(120); // as the program's start-up sets it
    const charges::ChargeSlip slip = openVisitSlip(c->session());
    out() << "beside: " << (pg.isEmpty() ? QStringLiteral("SQLite ") + copy : QStringLiteral("PostgreSQL"))
          << ", a slip on visit " << slip.admission << " every " << everyMs << " ms; " << machine() << "\n";
    const Postings before = post(*c, slip, everyMs, [&](int i) { return i < alone; });
    out() << QStringLiteral("alone: %1 postings, median %2 s, longest %3 s\n")
                 .arg(before.ms.size())
                 .arg(before.median() / 1000, 0, 'f', 3)
                 .arg(before.longest() / 1000, 0, 'f', 3);
    out().flush();
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QStringList args{QStringLiteral("transfer"), database, QStringLiteral("2000-01-01"),
                           until.toString(Qt::ISODate)};
    rusage childrenBefore{};
    ::getrusage(RUSAGE_CHILDREN, &childrenBefore);
    QElapsedTimer wall;
    wall.start();
    run.start(admin, args);
    if (!run.waitForStarted()) {
        std::fprintf(stderr, "cannot start %s\n", qPrintable(admin));
        return 1;
    }
    const Postings beside = post(*c, slip, everyMs, [&](int) { return !run.waitForFinished(0); });
    run.waitForFinished(-1);
    const double runMs = double(wall.elapsed());
    rusage childrenAfter{};
    ::getrusage(RUSAGE_CHILDREN, &childrenAfter);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    const double runCpu = seconds(childrenAfter.ru_utime) - seconds(childrenBefore.ru_utime)
        + seconds(childrenAfter.ru_stime) - seconds(childrenBefore.ru_stime);
    out() << "transfer: " << run.readAllStandardOutput().trimmed() << " (exit " << run.exitCode() << ")\n";
    QStringList each;
    for (const double ms : beside.ms)
        each << QString::number(ms / 1000, 'f', 2);
    out() << "beside the run, every posting (s): " << each.join(QLatin1Char(' ')) << "\n";
    out() << QStringLiteral("beside: %1 postings in %2 s of run (CPU %3 s), median %4 s, longest %5 s; "
                            "the longest %6 s over the longest alone; %7\n")
                 .arg(beside.ms.size())
                 .arg(runMs / 1000, 0, 'f', 1)
                 .arg(runCpu, 0, 'f', 1)
                 .arg(beside.median() / 1000, 0, 'f', 3)
                 .arg(beside.longest() / 1000, 0, 'f', 3)
                 .arg((beside.longest() - before.longest()) / 1000, 0, 'f', 3)
                 .arg(machine());
    return run.exitCode() == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString source = QStringLiteral("big.db"), copy, pg, moves = QStringLiteral("transfer,purging,closing");
    QDate until(2023, 6, 30);
    qint64 fixed = 0;
    bool keep = false, plainByVisit = false, each = false, beside = false;
    int rounds = 1, everyMs = 300, alone = 20;
    QString admin = QCoreApplication::applicationDirPath() + QStringLiteral("/../../tools/zevaadmin/zevaadmin");
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == u"--keep")
            keep = true;
        else if (a == u"--beside")
            beside = true;
        else if (a == u"--each")
            each = true;
        else if (i + 1 == args.size())
            break;
        else if (a == u"--source")
            source = args[++i];
        else if (a == u"--copy")
            copy = args[++i];
        else if (a == u"--pg")
            pg = args[++i];
        else if (a == u"--until")
            until = QDate::fromString(args[++i], QStringLiteral("MM/dd/yyyy"));
        else if (a == u"--visits")
            fixed = args[++i].toLongLong();
        else if (a == u"--moves")
            moves = args[++i];
        else if (a == u"--rounds")
            rounds = std::max(1, args[++i].toInt());
        else if (a == u"--plain")
            plainByVisit = args[++i] == u"visits";
        else if (a == u"--every")
            everyMs = std::max(1, args[++i].toInt());
        else if (a == u"--alone")
            alone = std::max(1, args[++i].toInt());
        else if (a == u"--admin")
            admin = args[++i];
    }
    if (!QFileInfo::exists(source) || !until.isValid()) {
        std::fprintf(stderr, "usage: bench_housekeeping --source big.db [--copy work.db] [--pg SETTING] "
                             "[--until MM/dd/yyyy] [--visits N] [--moves transfer,purging,closing] [--rounds N] "
                             "[--plain lines|visits] [--keep] [--each]\n"
                             "       bench_housekeeping --beside --source big.db [--copy work.db] [--pg SETTING] "
                             "[--until MM/dd/yyyy] [--every MS] [--alone N] [--admin zevaadmin]\n");
        return 2;
    }
    if (copy.isEmpty())
        copy = source + (beside ? QStringLiteral(".beside.db") : QStringLiteral(".housekeeping.db"));
    if (beside) {
        try {
            return besideRun(source, copy, pg, until, everyMs, alone, admin);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    try {
        std::shared_ptr<srv::Session> session;
        if (pg.isEmpty()) {
            if (!QFileInfo::exists(copy)
                && QProcess::execute(QStringLiteral("cp"), {QStringLiteral("--reflink=auto"), source, copy}) != 0) {
                std::fprintf(stderr, "cannot copy %s\n", qPrintable(source));
                return 1;
            }
            session = srv::Session::open(copy);
        } else {
            session = srv::Session::open(pg);
            const bool empty = [&] {
                const bench::OwnStatements own;
                return session->runQuery(QStringLiteral("SELECT LineID FROM Billing__tbbilldailybill LIMIT 1")).rows.empty();
            }();
            if (empty) {
                session.reset();
                QTextStream said(stdout), err(stderr);
                QElapsedTimer t;
                t.start();
                if (admin::copyDatabase(source, pg, said, err) != 0)
                    return 1;
                out() << "copied into PostgreSQL in " << t.elapsed() / 1000 << " s\n";
                session = srv::Session::open(pg);
            }
        }
        srv::Session &raw = *session;
        db::Connection c(session);
        c.setCommandTimeout(120); // as the program's start-up sets it
        out() << (pg.isEmpty() ? QStringLiteral("SQLite ") + copy : QStringLiteral("PostgreSQL")) << ", until "
              << until.toString(QStringLiteral("MM/dd/yyyy")) << ": " << sums(c) << "\n";
        out().flush();
        // The whole database vacuumed and analysed once, as the server's
        // own vacuum keeps a hospital's (it is off while the bench runs): a
        // database just filled would be planned on no statistics at all,
        // and every index-only read of its visits and receivable records
        // (a piece's chunks look each visit up in both) would go to the
        // table as well to see the row visible.
        if (!pg.isEmpty())
            raw.runScript(QStringLiteral("VACUUM (ANALYZE)"));
        // Whatever an earlier run left in the archive goes back first.
        putBack(c);
        const QString before = figures(c);
        out() << "figures: " << before << "\n";
        out() << "plain move: " << (plainByVisit ? "every line of the visits moved, by visit number" : "the lines moved, by line number")
              << "\n";
        const auto piece = [&](const QString &procedure) {
            return [=](qint64 n, const QString &after) {
                ProcCall call(QStringLiteral("Billing..") + procedure, {until, n});
                if (!after.isEmpty())
                    call.arg(after);
                return call;
            };
        };
        struct Move {
            QString name;
            QList<reportkit::PieceCommand> commands;
        };
        const QDate from(2000, 1, 1);
        const std::vector<Move> all{
            {QStringLiteral("transfer"),
             {[&](qint64 n, const QString &a) { return periodreports::transferPiece(true, from, until, n, a); },
              [&](qint64 n, const QString &a) { return periodreports::transferPiece(false, from, until, n, a); }}},
            {QStringLiteral("purging"), {piece(QStringLiteral("sp_Zeva_Purging"))}},
            {QStringLiteral("closing"),
             {piece(QStringLiteral("sp_ZEVA_TransferCloseInPatients")),
              piece(QStringLiteral("sp_ZEVA_TransferCloseOutPatients"))}},
        };
        // "plain SQL s": the same lines moved by hand (plainMove, by line
        // number or by visit as --plain says); "speed":
        // its time over the move's, 1.0 when the move is as fast. With
        // --rounds N each move and its plain move run N times, in the order
        // move, plain, plain, move, move, plain, ... so that a drift of the
        // machine's load over the run weighs on both alike; a row per round,
        // then the medians.
        // "CPU s": the user + system time of the process and, on
        // PostgreSQL, of the server (all of either's work; on a busy
        // machine it varies far less than the wall time); "MiB": what the
        // process wrote (on SQLite the log and the checkpoints); "CPU
        // speed": the plain move's CPU time over the move's (not on a
        // PostgreSQL server elsewhere, whose time is not seen).
        const qint64 server = serverProcess(raw);
        const bool ownCpu = pg.isEmpty() || server > 0;
        if (!pg.isEmpty())
            out() << (server > 0 ? "CPU: the bench's and the server's\n" : "CPU: the bench's only (the server is elsewhere)\n");
        const auto cpuSpeed = [ownCpu](double v, int width) {
            return ownCpu ? QStringLiteral("%1").arg(v, width, 'f', 2) : QStringLiteral("%1").arg(QStringLiteral("-"), width);
        };
        out() << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 figures  plain SQL s  CPU s    MiB  speed  CPU speed  its figures\n")
                     .arg(QStringLiteral("move"), -10).arg(QStringLiteral("visits"), 9).arg(QStringLiteral("lines"), 10)
                     .arg(QStringLiteral("pieces"), 7).arg(QStringLiteral("total s"), 9).arg(QStringLiteral("CPU s"), 7)
                     .arg(QStringLiteral("MiB"), 6).arg(QStringLiteral("lines/s"), 9)
                     .arg(QStringLiteral("longest piece s"), 16);
        out().flush();
        const QStringList asked = moves.split(u',');
        QString last;
        for (const Move &m : all)
            if (asked.contains(m.name))
                last = m.name;
        for (const Move &m : all) {
            if (!asked.contains(m.name))
                continue;
            QString archived; // the lines the first run archived, which every later run must archive
            std::vector<double> moveMs, plainMs, speeds, longest, moveCpu, plainCpu, cpuSpeeds;
            bool allSame = true;
            const auto runMove = [&](int round) {
                forgetMoved(raw);
                const Moved done = runPieces(c, m.commands, fixed, Moved(), each, server);
                const QString after = figures(c);
                if (archived.isEmpty())
                    archived = archivedLines(raw);
                recordMoved(raw);
                const bool same = after == before && archivedLines(raw) == archived;
                allSame = allSame && same;
                moveMs.push_back(done.spent.ms);
                moveCpu.push_back(done.spent.cpuMs);
                longest.push_back(done.longestMs);
                out() << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
                             .arg(rounds > 1 ? m.name + QStringLiteral("#%1").arg(round) : m.name, -10)
                             .arg(done.visits, 9).arg(done.lines, 10).arg(done.pieces, 7)
                             .arg(done.spent.ms / 1000, 9, 'f', 2).arg(done.spent.cpuMs / 1000, 7, 'f', 2)
                             .arg(double(done.spent.written) / (1 << 20), 6, 'f', 0)
                             .arg(done.spent.ms > 0 ? double(done.lines) * 1000 / done.spent.ms : 0, 9, 'f', 0)
                             .arg(done.longestMs / 1000, 16, 'f', 2)
                             .arg(same ? QStringLiteral("same") : QStringLiteral("CHANGED: ") + after);
            };
            // The plain move of the lines the first run moved, from the live
            // tables; its figures end the row of the move it is held to.
            const auto runPlain = [&] {
                const Spent plain = plainMove(raw, plainByVisit, server);
                // The reference must archive the very lines the move did.
                const QString plainAfter = figures(c);
                const bool same = plainAfter == before && archivedLines(raw) == archived;
                allSame = allSame && same;
                plainMs.push_back(plain.ms);
                plainCpu.push_back(plain.cpuMs);
                return std::pair{plain, same ? QStringLiteral("same") : QStringLiteral("DIFFERENT: ") + plainAfter};
            };
            const auto endRow = [&](const std::pair<Spent, QString> &plain) {
                speeds.push_back(moveMs.back() > 0 ? plain.first.ms / moveMs.back() : 0);
                cpuSpeeds.push_back(moveCpu.back() > 0 ? plain.first.cpuMs / moveCpu.back() : 0);
                out() << QStringLiteral(" %1 %2 %3 %4 %5 %6\n")
                             .arg(plain.first.ms / 1000, 12, 'f', 2).arg(plain.first.cpuMs / 1000, 6, 'f', 2)
                             .arg(double(plain.first.written) / (1 << 20), 6, 'f', 0)
                             .arg(speeds.back(), 6, 'f', 2).arg(cpuSpeed(cpuSpeeds.back(), 10)).arg(plain.second);
                out().flush();
            };
            for (int round = 1; round <= rounds; ++round) {
                if (round % 2 == 1) {
                    runMove(round);
                    putBack(c);
                    endRow(runPlain());
                } else {
                    const auto plain = runPlain();
                    putBack(c);
                    runMove(round);
                    endRow(plain);
                }
                if (!(keep && m.name == last && round == rounds))
                    putBack(c);
            }
            if (rounds > 1)
                out() << QStringLiteral("%1 median: move %2 s, plain SQL %3 s, speed %4; CPU move %5 s, plain %6 s, "
                                        "speed %7; longest piece %8 s, %9\n")
                             .arg(m.name)
                             .arg(bench::median(moveMs) / 1000, 0, 'f', 2)
                             .arg(bench::median(plainMs) / 1000, 0, 'f', 2)
                             .arg(bench::median(speeds), 0, 'f', 2)
                             .arg(bench::median(moveCpu) / 1000, 0, 'f', 2)
                             .arg(bench::median(plainCpu) / 1000, 0, 'f', 2)
                             .arg(cpuSpeed(bench::median(cpuSpeeds), 0))
                             .arg(*std::max_element(longest.begin(), longest.end()) / 1000, 0, 'f', 2)
                             .arg(allSame ? QStringLiteral("every run the same") : QStringLiteral("NOT ALL THE SAME"));
            if (keep && m.name == last) {
                db::Recordset kept = c.execute("select (select count(*) from Billing..tbbilldailybillOld) as I, "
                    "(select count(*) from Billing..tbbillopdailyoutOld) as O");
                out() << "kept in the archive: " << kept.text(QStringLiteral("I")) << " in-patient and "
                      << kept.text(QStringLiteral("O")) << " out-patient lines\n";
            }
            out().flush();
        }
    } catch (const srv::SqlError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
