#pragma once
// The aging classes of every receivable aging report, defined here only:
// a balance lies wholly in the class of its age, so the classes of a row
// always add up to its balance.

#include "server/core/Money.h"

#include <QDate>
#include <array>

namespace srv::aging {

// Days counted from the date the account ages from (discharge or invoice)
// to the as-of date: under 30 current, then 30-59, 60-89, 90-119, 120 on.
// A date after the as-of date, or none, counts as current.
enum Bucket { Current = 0, Days30, Days60, Days90, Days120, BucketCount };

Bucket bucketOf(const QDate &agesFrom, const QDate &asOf);

// The class as the ledger windows and the consolidated statement number it:
// 1 current to 5 for 120 days on, by the same edges; 0 for no date or a
// date after the as-of date.
int classNumber(const QDate &agesFrom, const QDate &asOf);

// The column names the report procedures give the classes, in order.
extern const std::array<const char *, BucketCount> kBucketColumns;

// BALANCE placed in its class: every other class holds 0.
std::array<Money, BucketCount> spread(Money balance, Bucket bucket);

} // namespace srv::aging
