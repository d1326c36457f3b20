#pragma once
// The split of a visit's bill among its payers and the doctors' fee lines
// moved to them.

namespace srv {
void registerPartitionProcs();
// The HMO / company breakdown lines (called by registerPartitionProcs).
void registerBreakdownProcs();
}
