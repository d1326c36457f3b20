#pragma once
// The moves of housekeeping (the transfer of old transactions, purging, the
// closing transfers) go in pieces of whole visits, each piece its own
// transaction well inside the command time-out: a large hospital's move of
// years cannot finish within one command, a stop, a failure or a lost
// workstation leaves every visit moved whole or not at all, a second run
// goes on where the first ended, and other workstations get the database
// between pieces. Every window that sends a move goes through this loop.

#include "platform/runtime/ProcCall.h"

#include <QList>
#include <QString>
#include <functional>

namespace db {
class Connection;
}

namespace reportkit {

// The visits of the next piece after one of PIECE visits took MS: pieces
// aim at AIMMS, about two seconds, well inside the connection's time-out;
// visits differ in length.
constexpr qint64 kPieceAimMs = 2000;
// The aim while workstations write beside the run: a save that waits for
// a piece waits well under a second.
constexpr qint64 kSharedPieceAimMs = 250;
qint64 nextPieceVisits(qint64 piece, qint64 ms, qint64 aimMs = kPieceAimMs);
// A run's first piece is sized before the run has seen a writer or timed a
// piece: small, so a save that comes during it waits a fraction of a
// second, and the pieces after it double while nobody waits until they
// take about AIMMS (a few pieces more than starting at the size of a run
// alone, each cheap).
constexpr qint64 kFirstPieceVisits = 32;

// The command of one piece of a move: at most VISITS visits (0: nothing
// moved, what would move counted), going on after AFTER (the `Next` the
// piece before answered; empty: from the first). The procedure answers one
// row: `Records` (visits), `Lines` and `Next` (empty: the move is done).
using PieceCommand = std::function<ProcCall(qint64 visits, const QString &after)>;

// Where a move in pieces stands.
struct Pieces {
    qint64 visits = 0, lines = 0;     // moved so far
    qint64 ofVisits = 0, ofLines = 0; // to move (counted first; visits settled meanwhile add)
    bool counted = true;              // false: not counted first, OF* unknown
    bool ok = true;                   // false: a piece failed (WHY), the pieces before it stay
    bool stopped = false;             // the user stopped it after a piece
    QString why;
    qint64 nextPiece = 0;             // the visits the next piece would have taken (sized runs)
};

struct PieceLoop {
    qint64 fixedPiece = 0; // > 0: every piece this many visits
    // > 0: the first piece's visits, as a run just before on the same
    // database left them (its nextPiece): the closing transfers of in- and
    // out-patients run one after the other, and the second need not start
    // small again.
    qint64 firstPiece = 0;
    // Counting first reads every visit of the run once more before the
    // first piece, in one command that no stop can end: on a large
    // hospital that is most of a minute. Without it the progress knows
    // only what has moved. Only the administrator's tool asks for it.
    bool countFirst = false;
    std::function<void(const Pieces &)> started;  // before the first piece (counted: something to move)
    std::function<void(const Pieces &)> progress; // after every piece
    std::function<bool()> stop;                   // asked between pieces
};

// Counts what MOVES would move (when asked to), then sends them in order, each in pieces
// until a piece answers no `Next`, each piece in its own transaction on
// CONN. Before each piece a writer waiting for the database goes first,
// and while others write the pieces stay short. Everything runs on the
// caller's thread.
Pieces MoveInPieces(db::Connection &conn, const QList<PieceCommand> &moves, const PieceLoop &loop = {});

// The same loop for a window: the pieces go on a thread of their own, on a
// connection of their own to CONN's database, while the caller's thread
// goes on handling its events (a click is answered during a piece). LOOP's
// started and progress are called on the caller's thread as pieces end;
// its stop is asked on the run's thread between pieces, so it reads only
// what is safe to read there (an atomic flag the window sets). Returns
// when the run has ended; what was sent joins CONN's command log.
Pieces MoveInPiecesAside(db::Connection &conn, const QList<PieceCommand> &moves, const PieceLoop &loop = {});

// What a failed move tells below the run's own heading, every window's and
// the tool's: what had moved whole before the failure, that no visit moved
// in part, and that running WHAT ("it", "the transfer", "the same command")
// again goes on from there once the cause is put right (a refusal comes
// again until then), then the cause. A move that failed before anything
// moved says only that and the cause: a refusal of its first piece may be
// of the command itself, and the same command again would fail again. A full disk is said as one: the
// engine's words name no file and no remedy. DATABASE: as it was opened
// (Connection::setting); PostgreSQL words its own, and its setting is never
// shown.
QString MoveFailedText(const Pieces &p, const QString &what, const QString &database);

// "1,234 visits (5,678 lines)".
QString VisitsAndLines(qint64 visits, qint64 lines);
// "1,234": a count as every message shows it.
QString Grouped(qint64 n);

} // namespace reportkit
