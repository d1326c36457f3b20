#pragma once
// The one mover of settled visits into the archive line tables, shared by
// the transfer of old transactions, purging and the closing transfers.

#include "server/ProcRegistry.h"

#include <QDate>
#include <QString>

namespace srv {

struct ArchivedVisits {
    qint64 visits = 0;
    qint64 lines = 0;
    // Where the next piece goes on: "<I|O>|<discharge>|<visit>" of the last
    // visit moved, empty when none was.
    QString next;
};

// Moves every line of each visit of the kind discharged from FROM (no
// lower bound when invalid) to the end of TO whose lines add up to nothing
// and none of which lies after TO into the kind's archive table, a whole
// visit at a time (store::archiveSettledPiece). RECEIVABLES_ONLY keeps to
// the visits registered as receivable accounts. Open visits and visits with
// later postings stay whole, so no figure of a live account changes.
// LIMIT bounds the visits moved, the first by discharge: a piece of a long
// run that each call of the procedure commits on its own, so a run stopped
// between pieces goes on where it stopped; 0 moves nothing and counts what
// would move; negative moves all. AFTER, a piece's `next`, starts past the
// visits an earlier piece of the run passed over (empty: from the first; a
// key of the other kind: the whole kind when it comes after, none before).
ArchivedVisits archiveSettledVisits(ProcContext &ctx, bool inPatient, const QDate &from, const QDate &to,
                                    bool receivablesOnly, qint64 limit = -1, const QString &after = QString());

// The optional arguments of the moving procedures: ARGS[I], how many
// visits a piece moves (absent: all of them), refused unless a whole
// number of 0 or more; ARGS[I + 1], where the piece goes on (the last
// piece's `Next`), refused unless such a key.
qint64 pieceLimit(const ProcContext &ctx, const QVariantList &args, int i);
QString pieceAfter(const ProcContext &ctx, const QVariantList &args, int i);
// Whether a piece going on after AFTER has passed every visit of the kind.
bool pastKind(const QString &after, bool inPatient);

} // namespace srv
