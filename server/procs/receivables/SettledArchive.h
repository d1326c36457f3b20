#pragma once
// The one mover of settled visits into the archive line tables, shared by
// the transfer of old transactions, purging and the closing transfers.

#include "server/ProcRegistry.h"

#include <QDate>
#include <QString>

namespace srv {

struct ArchivedVisits {
    int visits = 0;
    int lines = 0;
};

// Moves every line of each visit of the kind discharged from FROM (no
// lower bound when invalid) to the end of TO whose lines add up to nothing
// and none of which lies after TO into the kind's archive table, through
// the one mover (store::moveLines, which refuses what it must), recorded as
// OPERATION of PROC. RECEIVABLES_ONLY keeps to the visits registered as
// receivable accounts. Open visits and visits with later postings stay
// whole, so no figure of a live account changes.
ArchivedVisits archiveSettledVisits(ProcContext &ctx, const QString &proc, const QString &operation, bool inPatient,
                                    const QDate &from, const QDate &to, bool receivablesOnly);

} // namespace srv
