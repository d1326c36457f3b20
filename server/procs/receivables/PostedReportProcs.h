#pragma once
// The posted transactions, the refund-voucher summary, the employees'
// medicine benefits and the transactions by revenue, with the sections of a
// department.

namespace srv {
void registerPostedReportProcs();
} // namespace srv
