#pragma once
// Procedures of the discount window (types, rates, the lines a discount is
// computed on, the saved details and the discount postings) and of the
// consolidation of a consultation into an admission.

namespace srv {
void registerDiscountProcs();
void registerConsolidationProcs();
}
