#pragma once
// Procedures of the patient's ledger and statements.

namespace srv {
void registerLedgerProcs();
void registerStatementProcs();
void registerSummaryProcs();
} // namespace srv
