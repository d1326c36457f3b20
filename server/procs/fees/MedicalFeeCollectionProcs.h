#pragma once
// Fee-collection runs: the check of a period and category already
// reported, and the save that records a run under its control number.

namespace srv {
void registerMedicalFeeCollectionProcs();
}
