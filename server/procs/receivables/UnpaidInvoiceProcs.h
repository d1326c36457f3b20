#pragma once
// The unpaid bills of a company account's statements (invoices), all of
// them or one: what each billed payer still owes on each visit; the aging
// of the statements sent and the HMO ledger, of the same payers' figures.

namespace srv {
void registerUnpaidInvoiceProcs();
} // namespace srv
