#pragma once
// The split of a visit's bill among its payers and the doctors' fee lines
// moved to them.

namespace srv {
void registerPartitionProcs();
}
