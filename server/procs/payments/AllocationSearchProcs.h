#pragma once
// The receipt and patient lists of the allocation picker: receipts with
// something left to allocate (or to correct) and the visits of a receipt's
// account. Read-only.

namespace srv {
void registerAllocationSearchProcs();
}
