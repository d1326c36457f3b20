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
// would move; negative moves all.
ArchivedVisits archiveSettledVisits(ProcContext &ctx, bool inPatient, const QDate &from, const QDate &to,
                                    bool receivablesOnly, qint64 limit = -1);

// The optional last argument of the moving procedures, ARGS[I]: how many
// visits a piece moves (absent: all of them). Refused unless a whole number
// of 0 or more.
qint64 pieceLimit(const ProcContext &ctx, const QVariantList &args, int i);

} // namespace srv
