#pragma once
// Procedures of company and HMO invoicing: the patients a statement may
// bill, the statement's stamps, header and extras, the invoice list, the
// receipt record and the cancellation.

namespace srv {
void registerInvoicingProcs();
}
