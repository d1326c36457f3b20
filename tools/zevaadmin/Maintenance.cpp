#include "tools/zevaadmin/Maintenance.h"
#include "tools/zevaadmin/Admin.h"

#include "platform/db/Connection.h"
#include "platform/db/ServerRules.h"
#include "platform/runtime/DateText.h"
#include "reports/additional/MaintenanceRuns.h"
#include "reports/common/HousekeepingPieces.h"
#include "reports/receivables/PeriodReports.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace admin {

namespace {

using monthdate::Maintenance;

// Set by the first Ctrl-C or SIGTERM; the second ends the program at once
// (the piece under way is then undone by the engine, every visit whole).
volatile std::sig_atomic_t g_stop = 0;
// Set once the run is over and its ending is being told: a stop then has
// nothing left to stop.
volatile std::sig_atomic_t g_over = 0;

void askedToStop(int)
{
    g_stop = 1;
    if (g_over)
        return;
    static const char said[] = "\nStopping after the piece under way (once more to end at once; that piece is then "
                               "undone, every visit whole).\n";
    [[maybe_unused]] const auto n = ::write(STDERR_FILENO, said, sizeof said - 1);
}

// "about 1 min 5 s left"
QString timeLeft(qint64 seconds)
{
    if (seconds >= 3600)
        return QStringLiteral("about %1 h %2 min left").arg(seconds / 3600).arg(seconds % 3600 / 60);
    if (seconds >= 60)
        return QStringLiteral("about %1 min %2 s left").arg(seconds / 60).arg(seconds % 60);
    return QStringLiteral("about %1 s left").arg(seconds);
}

// The day of a run as typed: ISO or as the windows show it, read as the
// program reads a date.
QDate readDate(const QString &text)
{
    return ParseDateText(text).value_or(QDate());
}

struct Options {
    QString run, database;
    QStringList rest; // the run's own arguments
    qint64 piece = 0; // visits a piece; 0: sized by time
    int restMs = 0;   // a pause between pieces
    bool count = false; // counted first, for the share done and the time left
};

// The progress line and the stop for the piece loop.
class Progress {
public:
    Progress(QTextStream &err, int restMs)
        : m_err(err), m_rest(restMs), m_tty(isatty(STDERR_FILENO))
    {
    }

    reportkit::PieceLoop loop(qint64 piece, bool count)
    {
        reportkit::PieceLoop l;
        l.fixedPiece = piece;
        // Not counted first unless asked: on PostgreSQL the count of a
        // large hospital is one command of most of a minute, which a Ctrl-C
        // cannot end. The pieces are bounded; the line tells what has moved.
        l.countFirst = count;
        l.started = [this](const reportkit::Pieces &p) {
            m_took.start();
            if (p.counted) {
                m_err << "To move: " << reportkit::VisitsAndLines(p.ofVisits, p.ofLines) << ".\n";
                m_err.flush();
            }
        };
        l.progress = [this](const reportkit::Pieces &p) { show(p); };
        l.stop = [] { return g_stop != 0; };
        return l;
    }

    // Ends the progress line on a terminal.
    void done()
    {
        if (m_tty && m_shown)
            m_err << "\n";
        m_err.flush();
    }

private:
    void show(const reportkit::Pieces &p)
    {
        const qint64 ms = std::max<qint64>(1, m_took.elapsed());
        using reportkit::Grouped;
        QString line = p.counted ? QStringLiteral("Moved %1 of %2 visits, %3 of %4 lines")
                                       .arg(Grouped(p.visits), Grouped(p.ofVisits), Grouped(p.lines), Grouped(p.ofLines))
                                 : QStringLiteral("Moved %1 so far").arg(reportkit::VisitsAndLines(p.visits, p.lines));
        const qint64 perSecond = p.lines * 1000 / ms;
        if (perSecond > 0)
            line += QStringLiteral("; %1 lines a second").arg(Grouped(perSecond));
        if (perSecond > 0 && p.counted)
            line += QStringLiteral(", ") + timeLeft((p.ofLines - p.lines) / perSecond);
        m_err << (m_tty ? QStringLiteral("\r") + line + QStringLiteral("\033[K") : line + QLatin1Char('\n'));
        m_err.flush();
        m_shown = true;
        // A rest between pieces leaves the database to the workstations; a
        // stop ends it at once.
        QElapsedTimer rest;
        rest.start();
        while (!g_stop && rest.elapsed() < m_rest)
            QThread::msleep(20);
    }

    QTextStream &m_err;
    int m_rest;
    bool m_tty;
    bool m_shown = false;
    QElapsedTimer m_took;
};

// The days the database keeps run from 1753-01-01 to 9999-12-31, and a
// day runs to the next midnight: the last day a run can take is the one
// before.
bool dayTheDatabaseTakes(const QDate &day)
{
    return day >= QDate(1753, 1, 1) && day < QDate(9999, 12, 31);
}

// What a run takes after the database, for a reason that says it.
QString runArguments(const QString &run)
{
    if (run == u"transfer")
        return QStringLiteral("DATABASE FROM TO");
    if (run == u"purge")
        return QStringLiteral("DATABASE DAY");
    return QStringLiteral("DATABASE in|out DAY");
}

QString runName(const Options &o)
{
    if (o.run == u"transfer")
        return QStringLiteral("The transfer of old transactions");
    if (o.run == u"purge")
        return QStringLiteral("Purging");
    const QString kind = o.rest.value(0) == u"in" ? QStringLiteral("in-patient") : QStringLiteral("out-patient");
    return o.run == u"close" ? QStringLiteral("The %1s' closing transfer").arg(kind)
                             : QStringLiteral("The recomputation of the %1 receivables").arg(kind);
}

// What a run that ended before its end says, and its status. RECOMPUTED:
// the records a recomputation saved before its move (-1: no recomputation).
int told(const Options &o, const reportkit::Pieces &p, qint64 recomputed, QTextStream &out, QTextStream &err)
{
    const QString moved = reportkit::VisitsAndLines(p.visits, p.lines);
    const QString saved = recomputed < 0
        ? QString()
        : QStringLiteral(" after the recomputation was saved (") + reportkit::Grouped(recomputed)
            + (recomputed == 1 ? QStringLiteral(" record recomputed)") : QStringLiteral(" records recomputed)"));
    if (!p.ok) {
        err << runName(o) << " failed" << saved << ".\n"
            << reportkit::MoveFailedText(p, QStringLiteral("the same command"), o.database) << "\n";
        return 1;
    }
    if (p.stopped) {
        out << runName(o) << " was stopped" << saved << ": " << moved
            << (p.counted ? QStringLiteral(" of ") + reportkit::VisitsAndLines(p.ofVisits, p.ofLines) : QString())
            << " moved to the archive, each visit whole. Running the same command again finishes it.\n";
        return 3;
    }
    return 0;
}

} // namespace

bool isMaintenanceRun(const QString &name)
{
    return name == u"transfer" || name == u"purge" || name == u"close" || name == u"recompute";
}

QString maintenanceUsage()
{
    return QStringLiteral(
        "  zevaadmin transfer DATABASE FROM TO      move the visits settled FROM to TO to the archive: discharged,\n"
        "                                           their lines adding up to nothing, the discharge or the last\n"
        "                                           line, whichever came later, in the period (so period after\n"
        "                                           period moves each visit once)\n"
        "  zevaadmin purge DATABASE DAY             purge the zero accounts as of DAY\n"
        "  zevaadmin close DATABASE in|out DAY      the closing transfer of the settled in- or out-patient accounts\n"
        "  zevaadmin recompute DATABASE in|out DAY  recompute the in- or out-patient receivables as of DAY, then\n"
        "                                           their closing transfer\n"
        "    Days as YYYY-MM-DD or MM/DD/YYYY. They go in pieces of whole visits, a line of progress after\n"
        "    each; Ctrl-C or SIGTERM stops after the piece under way, and the same command again finishes.\n"
        "    A workstation waiting to save goes before the next piece.\n"
        "    --piece VISITS  visits a piece (by default sized to about two seconds each, a quarter of a\n"
        "                    second while workstations save)\n"
        "    --rest MS       a pause after each piece\n"
        "    --count         count what will move first, for the share done and the time left (on PostgreSQL\n"
        "                    a large hospital's count takes a minute or more, and Ctrl-C waits for it)\n"
        "    Exit status: 0 finished, 1 failed, 2 not understood, 3 stopped before the end.\n");
}

void catchStops()
{
    g_stop = 0;
    g_over = 0;
    struct sigaction a {};
    a.sa_handler = askedToStop;
    sigemptyset(&a.sa_mask);
    a.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &a, nullptr);
    sigaction(SIGTERM, &a, nullptr);
}

int runMaintenance(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // From the first moment: a stop while the database is still opening is
    // a stop as any other.
    if (g_stop == 0)
        catchStops();
    // Whatever ends the run, a stop after it is not announced.
    struct Over {
        ~Over() { g_over = 1; }
    } over;
    Options o;
    QStringList plain;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == u"--count") {
            o.count = true;
        } else if (a == u"--piece" || a == u"--rest") {
            bool ok = false;
            const qint64 n = args.value(i + 1).toLongLong(&ok);
            if (!ok || n < (a == u"--piece" ? 1 : 0) || n > 10000000) {
                err << a << " takes a whole number" << (a == u"--piece" ? " of 1 or more" : " of 0 or more") << ".\n";
                return 2;
            }
            if (a == u"--piece")
                o.piece = n;
            else
                o.restMs = int(n);
            ++i;
        } else if (a.startsWith(QLatin1String("--"))) {
            err << "Unknown option " << a << ": the runs take --piece VISITS, --rest MS and --count. Nothing was "
                << "changed.\n";
            return 2;
        } else {
            plain << a;
        }
    }
    o.run = plain.value(0);
    o.database = plain.value(1);
    o.rest = plain.mid(2);
    const bool inOut = o.run == u"close" || o.run == u"recompute";
    const qsizetype wanted = o.run == u"purge" ? 1 : 2;
    if (!isMaintenanceRun(o.run))
        return 2;
    if (o.database.isEmpty() || o.rest.size() != wanted) {
        err << o.run << " takes " << runArguments(o.run) << ". Nothing was changed.\n";
        return 2;
    }
    if (inOut && o.rest[0] != u"in" && o.rest[0] != u"out") {
        err << o.run << " takes in or out before the day, not \"" << o.rest[0] << "\". Nothing was changed.\n";
        return 2;
    }
    QList<QDate> days;
    for (const QString &d : inOut ? o.rest.mid(1) : o.rest) {
        days << readDate(d);
        if (!days.last().isValid()) {
            err << "\"" << d << "\" is not a day: write it as YYYY-MM-DD or MM/DD/YYYY. Nothing was changed.\n";
            return 2;
        }
        if (!dayTheDatabaseTakes(days.last())) {
            err << "\"" << d << "\" is outside the days a run can take, 1753-01-01 to 9999-12-30. Nothing was "
                << "changed.\n";
            return 2;
        }
    }
    if (o.run == u"transfer" && days[0] > days[1]) {
        err << "The period ends before it starts. Nothing was changed.\n";
        return 2;
    }
    if (!databaseThere(o.database, err))
        return 1;
    std::shared_ptr<db::Connection> conn;
    try {
        conn = db::Connection::open(o.database);
        conn->setCommandTimeout(120);
        conn->setCommandLogLimit(0);
    } catch (const db::Error &e) {
        err << e.message() << "\n";
        return 1;
    }
    Progress progress(err, o.restMs);
    const reportkit::PieceLoop loop = progress.loop(o.piece, o.count);
    reportkit::Pieces p;
    QString finished;
    qint64 recomputed = -1;
    if (o.run == u"transfer") {
        QList<reportkit::PieceCommand> moves;
        for (const bool inPatient : {true, false})
            moves << [&, inPatient](qint64 visits, const QString &after) {
                return periodreports::transferPiece(inPatient, days[0], days[1], visits, after);
            };
        p = reportkit::MoveInPieces(*conn, moves, loop);
        finished = reportkit::VisitsAndLines(p.visits, p.lines) + QStringLiteral(" moved to the archive.");
    } else if (o.run == u"close") {
        const Maintenance run = o.rest[0] == u"in" ? Maintenance::RecomputeIn : Maintenance::RecomputeOut;
        p = reportkit::MoveInPieces(*conn, {maintenance::Move(run, days[0])}, loop);
        finished = reportkit::VisitsAndLines(p.visits, p.lines) + QStringLiteral(" moved to the archive.");
    } else {
        const Maintenance run = o.run == u"purge" ? Maintenance::Purging
            : o.rest[0] == u"in"                  ? Maintenance::RecomputeIn
                                                  : Maintenance::RecomputeOut;
        try {
            // The recomputation is saved before its move begins: said at
            // once, in records, and told again however the move ends.
            const auto computed = [&](const maintenance::Ran &ran) {
                if (run == Maintenance::Purging)
                    return;
                recomputed = ran.done.value(0).records;
                err << "Recomputed " << reportkit::Grouped(recomputed)
                    << (recomputed == 1 ? " record" : " records") << "; now the closing transfer.\n";
                err.flush();
            };
            const maintenance::Ran ran = maintenance::Run(*conn, run, days[0], QString(), loop,
                                                          maintenance::MoveOn::CallerThread, computed);
            p = ran.moved;
            finished = maintenance::Success(run, days[0], ran.done);
        } catch (const std::exception &e) {
            progress.done();
            err << runName(o) << " failed; nothing was changed: " << QString::fromUtf8(e.what()) << "\n";
            return 1;
        }
    }
    g_over = 1;
    progress.done();
    if (const int status = told(o, p, recomputed, out, err); status != 0)
        return status;
    out << runName(o) << " finished: " << finished << "\n";
    return 0;
}

} // namespace admin
