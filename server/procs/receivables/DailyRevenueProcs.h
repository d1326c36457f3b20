#pragma once
// The daily income (revenue charges) of a period by revenue code, gross or
// net of discounts and, when asked, of the tax withheld.

namespace srv {
void registerDailyRevenueProcs();
} // namespace srv
