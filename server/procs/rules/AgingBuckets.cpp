/*
 * Sorts receivables into five aging classes by whole days from one date to another, with one set
 * of edges behind both the enum and the numbered form.
 */
#include "server/procs/rules/AgingBuckets.h"

namespace srv::aging {

// Indexed by Bucket, so the order must follow the enum.
const std::array<const char *, BucketCount> kBucketColumns = {"Current", "Days30", "Days60", "Days90",
                                                              "Days120"};

Bucket bucketOf(const QDate &agesFrom, const QDate &asOf)
{
    if (!agesFrom.isValid() || !asOf.isValid())
        return Current;
    const qint64 days = agesFrom.daysTo(asOf);
    // Negative counts pass here too, making a later date Current.
    if (days < 30)
        return Current;
    if (days < 60)
        return Days30;
    if (days < 90)
        return Days60;
    if (days < 120)
        return Days90;
    return Days120;
}

int classNumber(const QDate &agesFrom, const QDate &asOf)
{
    // Tested before bucketOf, which would turn a future date into class 1.
    if (!agesFrom.isValid() || !asOf.isValid() || agesFrom.daysTo(asOf) < 0)
        return 0;
    return 1 + int(bucketOf(agesFrom, asOf));
}

std::array<Money, BucketCount> spread(Money balance, Bucket bucket)
{
    std::array<Money, BucketCount> out{};
    out[bucket] = balance;
    return out;
}

} // namespace srv::aging
