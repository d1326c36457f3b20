#include "server/procs/collections/InterestCharge.h"

#include <limits>
#include <stdexcept>

namespace srv::collections {

namespace {

// N / D rounded half to even (N >= 0, D > 0).
__int128 divideHalfEven(__int128 n, __int128 d)
{
    __int128 q = n / d;
    const __int128 twice = (n % d) * 2;
    if (twice > d || (twice == d && (q % 2) != 0))
        ++q;
    return q;
}

} // namespace

Money simpleInterest(Money base, Money ratePercent, qint64 days)
{
    if (base <= 0 || ratePercent <= 0 || days <= 0)
        return 0;
    // base/10^4 * rate/10^4 / 100 * days / 365, in cents: * 100.
    const __int128 n = __int128(base) * ratePercent * days;
    const __int128 cents = divideHalfEven(n, __int128(365) * 100000000);
    if (cents > __int128(std::numeric_limits<Money>::max() / 100))
        throw std::overflow_error("the interest is beyond the money range");
    return Money(cents * 100);
}

qint64 daysPast(const QDate &from, const QDate &asOf)
{
    if (!from.isValid() || !asOf.isValid())
        return 0;
    const qint64 d = from.daysTo(asOf);
    return d > 0 ? d : 0;
}

} // namespace srv::collections
