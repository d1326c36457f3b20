#include "reports/common/HousekeepingPieces.h"

#include "platform/db/Connection.h"
#include "platform/db/ServerRules.h"
#include "platform/forms/SaveRun.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Format.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <algorithm>
#include <memory>
#include <thread>

namespace reportkit {

qint64 nextPieceVisits(qint64 piece, qint64 ms, qint64 aimMs)
{
    // Toward the aim from either side, at most doubling: a piece left at
    // half the aim pays a piece's fixed cost (the index pages every piece
    // writes again) twice as often.
    constexpr qint64 largest = 20000;
    const qint64 next = ms > 0 ? piece * aimMs / ms : piece * 2;
    return std::clamp<qint64>(next, 1, std::min(largest, piece * 2));
}

namespace {

// Lets writers waiting for the database go before the next piece, a slice
// at a time so a stop is not held up; true when one was there.
bool yieldedToWriters(db::Connection &conn, const std::function<bool()> &stopped)
{
    // Bounded: a workstation holding a transaction open for long (on
    // PostgreSQL seen as writing) does not stop the run.
    constexpr int sliceMs = 250, slices = 20;
    bool seen = false;
    for (int i = 0; i < slices && !stopped(); ++i) {
        if (!conn.session().yieldToWriters(sliceMs))
            break;
        seen = true;
    }
    return seen;
}

} // namespace

Pieces MoveInPieces(db::Connection &conn, const QList<PieceCommand> &moves, const PieceLoop &loop)
{
    Pieces p;
    const auto stopped = [&] { return loop.stop && loop.stop(); };
    // Since when others last wrote beside the run (invalid: not yet).
    QElapsedTimer shared;
    // What there is to move, counted first for the progress.
    p.counted = loop.countFirst;
    for (const PieceCommand &move : moves) {
        p.ok = p.ok && (!p.counted || forms::SaveInTransaction(conn, &p.why, [&] {
            db::Recordset rs = conn.execute(move(0, QString()));
            p.ofVisits += rs.value(QStringLiteral("Records")).toLongLong();
            p.ofLines += rs.value(QStringLiteral("Lines")).toLongLong();
        }));
    }
    if (!p.ok || (p.counted && p.ofVisits == 0))
        return p;
    if (loop.started)
        loop.started(p);
    qint64 piece = loop.fixedPiece > 0 ? loop.fixedPiece : loop.firstPiece > 0 ? loop.firstPiece : kFirstPieceVisits;
    for (const PieceCommand &move : moves) {
        QString after; // where the last piece ended
        for (bool more = true; more;) {
            if (yieldedToWriters(conn, stopped)) {
                // The next piece short at once: the workstation saves again soon.
                if (!shared.isValid() && loop.fixedPiece <= 0)
                    piece = std::max<qint64>(1, piece / 8);
                shared.start();
            }
            if (stopped()) {
                p.stopped = true;
                return p;
            }
            QElapsedTimer took;
            took.start();
            qint64 visits = 0, lines = 0;
            p.ok = forms::SaveInTransaction(conn, &p.why, [&] {
                db::Recordset rs = conn.execute(move(piece, after));
                visits = rs.value(QStringLiteral("Records")).toLongLong();
                lines = rs.value(QStringLiteral("Lines")).toLongLong();
                after = rs.text(QStringLiteral("Next"));
            });
            if (!p.ok)
                return p;
            p.visits += visits;
            p.lines += lines;
            // A piece ends at its count or at the visits it may read, so
            // one that moved nothing may still have more after it.
            more = !after.isEmpty();
            // Short pieces for a while after the last writer seen, then
            // back toward the aim of a run alone.
            constexpr qint64 sharedForMs = 10000;
            const bool othersWrite = shared.isValid() && shared.elapsed() < sharedForMs;
            if (loop.fixedPiece <= 0)
                p.nextPiece = piece =
                    nextPieceVisits(piece, took.elapsed(), othersWrite ? kSharedPieceAimMs : kPieceAimMs);
            // Visits settled meanwhile at other workstations move too.
            if (p.counted) {
                p.ofVisits = std::max(p.ofVisits, p.visits);
                p.ofLines = std::max(p.ofLines, p.lines);
            }
            if (loop.progress)
                loop.progress(p);
            // The log copied into the database outside the pieces (a slow
            // disk holds up no piece's commit), a stop breaking it off.
            if (more && !db::tidyLog(conn.session(), false, stopped)) {
                p.stopped = true;
                return p;
            }
        }
    }
    // What the last pieces left in the log, unless stopped meanwhile (the
    // log keeps it; a later checkpoint copies it).
    db::tidyLog(conn.session(), true, stopped);
    return p;
}

Pieces MoveInPiecesAside(db::Connection &conn, const QList<PieceCommand> &moves, const PieceLoop &loop)
{
    Pieces p;
    // Opened, used and closed on the run's thread: a connection serves the
    // thread that made it. The pieces are CONN's own work moved aside, so
    // CONN's command hook runs before each of their commands as well.
    const db::Connection::Another another = conn.another(db::Connection::Hook::Kept);
    QList<db::Connection::LogEntry> sent;
    // The thread hands every step over to this one through queued calls to
    // RELAY, in the order they happen; the end comes after them.
    QObject relay;
    QEventLoop waiting;
    PieceLoop aside;
    aside.fixedPiece = loop.fixedPiece;
    aside.firstPiece = loop.firstPiece;
    aside.countFirst = loop.countFirst;
    aside.stop = loop.stop;
    const auto onCallerThread = [&relay](const std::function<void(const Pieces &)> &f, const Pieces &now) {
        if (f)
            QMetaObject::invokeMethod(&relay, [f, now] { f(now); }, Qt::QueuedConnection);
    };
    aside.started = [&](const Pieces &now) { onCallerThread(loop.started, now); };
    aside.progress = [&](const Pieces &now) { onCallerThread(loop.progress, now); };
    std::thread worker([&] {
        try {
            const std::shared_ptr<db::Connection> own = db::Connection::open(another);
            try {
                p = MoveInPieces(*own, moves, aside);
            } catch (const std::exception &e) {
                p.ok = false;
                p.why = QString::fromUtf8(e.what());
            }
            sent = own->commandLog();
        } catch (const db::Error &e) {
            p.ok = false;
            p.why = e.message();
        }
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    waiting.exec();
    worker.join();
    conn.appendLog(sent);
    return p;
}

QString MoveFailedText(const Pieces &p, const QString &what, const QString &database)
{
    const QString before = p.visits > 0 ? VisitsAndLines(p.visits, p.lines) + QStringLiteral(" had been moved whole before it; ")
                                        : QStringLiteral("Nothing had been moved; ");
    if (!db::isPostgresSetting(database) && p.why.contains(QLatin1String("disk is full"), Qt::CaseInsensitive))
        return QStringLiteral("The disk that holds ") + database + QStringLiteral(" is full: free space on it, then run ")
            + what + QStringLiteral(" again. ") + before + QStringLiteral("no visit was moved in part.");
    const QString cause = p.why.isEmpty() ? QString() : QStringLiteral("\n\n") + p.why;
    // Refused at its first piece, the command itself may be what is wrong
    // (a day the server does not take): running it again is no remedy.
    if (p.visits == 0)
        return QStringLiteral("Nothing was moved: the database is as it was.") + cause;
    return before + QStringLiteral("no visit was moved in part. Once the cause below is put right, running ") + what
        + QStringLiteral(" again goes on from there.") + cause;
}

QString Grouped(qint64 n) { return Format(Currency::fromUnits(n), QStringLiteral("#,##0")); }

QString VisitsAndLines(qint64 visits, qint64 lines)
{
    return Grouped(visits) + (visits == 1 ? QStringLiteral(" visit (") : QStringLiteral(" visits (")) + Grouped(lines)
           + (lines == 1 ? QStringLiteral(" line)") : QStringLiteral(" lines)"));
}

} // namespace reportkit
