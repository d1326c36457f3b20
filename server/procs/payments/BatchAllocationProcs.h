#pragma once
// Batch allocation of a company receipt over an invoice's visits: the
// invoice and receipt checks, the user's working rows (one invoice per user
// at a time) and the doctors' fee postings made from them. Deposits applied
// to doctors' fees: the list of deposits and an admission's fee balances.

namespace srv {
void registerBatchAllocationProcs();
void registerDepositProcs();
}
