#pragma once
// Allocation of one receipt to a visit: the posting lines, the counter lines
// of the account side and the AR posting date of a receipt.

#include "server/ProcRegistry.h"
#include "server/procs/shell/ShellArgs.h"

namespace srv {
void registerAllocationProcs();
// What the receipt's 'S' lines (both line tables) have taken from it.
shell::Money receiptAllocated(ProcContext &ctx, const QString &refNum);
}
