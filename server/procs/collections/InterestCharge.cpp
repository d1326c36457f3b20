/*
 * Turns two dates into a day count, then that count into interest; an invalid date ends as zero
 * interest.
 */
#include "server/procs/collections/InterestCharge.h"

#include "server/core/Money.h"

namespace srv::collections {

Money simpleInterest(Money base, Money ratePercent, qint64 days)
{
    if (base <= 0 || ratePercent <= 0 || days <= 0)
        return 0;
    // base * (rate / 10^4) / 100 * days / 365, rounded once, half to even, to the cent.
    std::int64_t numerator = 0;
    // Checked because a wrapped product would give a wrong charge.
    if (__builtin_mul_overflow(ratePercent.raw(), std::int64_t(days), &numerator))
        moneyOverflow();
    // 1000.00 at 12% for 30 days: 1000 * 360 / 36500 = 9.863, so 9.86.
    return moneyScaled(base, numerator, std::int64_t(365) * 100 * kMoneyScale, 2, MoneyRounding::HalfEven);
}

qint64 daysPast(const QDate &from, const QDate &asOf)
{
    if (!from.isValid() || !asOf.isValid())
        return 0;
    const qint64 d = from.daysTo(asOf);
    return d > 0 ? d : 0;
}

} // namespace srv::collections
