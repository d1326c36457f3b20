#pragma once
// Procedures of collection work: loyalty-point redemption against a bill.

namespace srv {
void registerCollectionProcs();
}
