#pragma once
// Receipt maintenance: a receipt's collector, account and date, lump-sum
// amounts and the reference-number check of the verification prints.

namespace srv {
void registerPaymentProcs();
}
