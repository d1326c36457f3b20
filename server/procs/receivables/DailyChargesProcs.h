#pragma once
// The charge lines of a period per payer, behind the daily charges reports.

namespace srv {
void registerDailyChargesProcs();
} // namespace srv
