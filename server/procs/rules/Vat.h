#pragma once
// The VAT rate the hospital's fees carry, doctors' fees among them: the
// procedures and the windows (through platform/db/ServerRules.h) take it
// from here.

#include "server/core/Money.h"

namespace srv::vat {

// The rate in percent.
inline constexpr std::int64_t kPercent = 12;

// What an amount that contains the VAT is divided by to take it out: 1.12.
inline constexpr Money kDivisor = Money((100 + kPercent) * kMoneyScale / 100);

// The VAT an amount contains (amount x 12 / 112), to the cent, half to even.
inline Money contained(Money amount)
{
    return moneyScaled(amount, kPercent, 100 + kPercent, 2, MoneyRounding::HalfEven);
}

} // namespace srv::vat
