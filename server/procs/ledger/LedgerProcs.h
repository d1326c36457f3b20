#pragma once
// Procedures of the patient's ledger and statements.

namespace srv {
void registerLedgerProcs();
} // namespace srv
