#pragma once
// The one mover of settled visits into the archive line tables, shared by
// the transfer of old transactions, purging and the closing transfers.

#include "server/ProcRegistry.h"

#include <QDate>
#include <QString>

#include <optional>

namespace srv {

struct ArchivedVisits {
    qint64 visits = 0;
    qint64 lines = 0;
    qint64 read = 0; // visits read
    // Where the next piece goes on: "<I|O>|<discharge>|<visit>", empty when
    // every visit of the kind was read (the run's end for the kind).
    QString next;
};

// Moves every line of each settled visit of the kind discharged by the end
// of TO and settled in the period from FROM (no lower bound when invalid)
// to TO into the kind's archive table, a whole visit at a time
// (store::archiveSettledPiece): its lines add up to nothing, none lies
// after TO, and its discharge or its last line, whichever came later, lies
// in the period. So a visit discharged in one period and settled by a line
// in the next is the next period's, and transfers period after period take
// what one over all of them takes. RECEIVABLES_ONLY keeps to the visits
// registered as receivable accounts. Open visits and visits with later
// postings stay whole, so no figure of a live account changes.
// LIMIT bounds the visits moved, the first by discharge: a piece of a long
// run that each call of the procedure commits on its own, so a run stopped
// between pieces goes on where it stopped; 0 moves nothing and counts what
// would move; negative moves all. A piece reads at most READS visits
// (absent: store::settledReadLimit of LIMIT), and its `next` says where to
// go on, also when it moved nothing. AFTER, a piece's `next`, starts past
// the visits an earlier piece of the run passed over (empty: from the
// first; a key of the other kind: the whole kind when it comes after, none
// before).
ArchivedVisits archiveSettledVisits(ProcContext &ctx, bool inPatient, const QDate &from, const QDate &to,
                                    bool receivablesOnly, qint64 limit = -1, const QString &after = QString(),
                                    std::optional<qint64> reads = std::nullopt);

// The optional arguments of the moving procedures: ARGS[I], how many
// visits a piece moves (absent: all of them), refused unless a whole
// number of 0 or more; ARGS[I + 1], where the piece goes on (the last
// piece's `Next`), refused unless such a key.
qint64 pieceLimit(const ProcContext &ctx, const QVariantList &args, int i);
QString pieceAfter(const ProcContext &ctx, const QVariantList &args, int i);
// Whether a piece going on after AFTER has passed every visit of the kind.
bool pastKind(const QString &after, bool inPatient);

} // namespace srv
