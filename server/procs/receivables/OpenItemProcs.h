#pragma once
// Procedures behind the open-items, confinement-balances and refund reports.

namespace srv {
void registerOpenItemProcs();
} // namespace srv
