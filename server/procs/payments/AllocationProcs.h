#pragma once
// Allocation of one receipt to a visit: the posting lines, the counter lines
// of the account side and the AR posting date of a receipt.

#include "server/ProcRegistry.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

#include <QHash>

namespace srv {
void registerAllocationProcs();
// What the receipt's 'S' lines (both line tables and their archives) have
// taken from it.
store::Money receiptAllocated(ProcContext &ctx, const QString &refNum);
// Each doctor's open fee on the visit that the account owes, doctor code
// (upper case) -> amount; doctors without a fee line are absent. A visit
// without a partition owes every open fee to whichever account pays it;
// with one, a secondary payer owes the parts moved to it less what it paid,
// the primary the rest.
QHash<QString, store::Money> accountDoctorFees(ProcContext &ctx, const store::Visit &visit, const QString &account);
}
