#pragma once
// Doctors' commission paid: a run over a period and revenue code (and item)
// under the next number of its own counter.

namespace srv {
void registerCommissionPaidProcs();
}
