// Work split over the machine's cores: long reads and conversions of
// hundreds of thousands of rows.
#pragma once

#include <cstddef>
#include <functional>

namespace srv {

// Runs work(i) once for every i below count, on up to as many threads as
// the machine has cores (this one among them) and returns when all are
// done. The first exception thrown is rethrown then; the indexes not yet
// started when it was thrown are skipped.
void forEachAtOnce(std::size_t count, const std::function<void(std::size_t)> &work);

// The cores this process may run on (at least 1).
int coresAtHand();

} // namespace srv
