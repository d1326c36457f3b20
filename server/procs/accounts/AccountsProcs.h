#pragma once
// Procedures of the receivable accounts: credit line, due date, guarantor,
// payer change, zoning, charge-slip account, credit investigation and ER
// findings of a visit.

namespace srv {
void registerAccountsProcs();
} // namespace srv
