#pragma once
// The look-up and count procedures behind the procedure classes' members:
// companies, business classes, patients, addresses, users, counters,
// commission runs, code lists, exam locks, and the counts of pending
// requests, bills, discharges, duplicate postings and receivables.

namespace srv {

// Registers every procedure of this module (called by registerProcModules).
void registerDataAccessProcs();

namespace dataaccess {
void registerCodeSearchProcedures();
void registerCountProcedures();
void registerAccountStatusProcedures();
void registerTransactionProcedures();
void registerAdmissionProcedures();
void registerCommissionProcedures();
void registerReceivableSearchProcedures();
void registerDocumentProcedures();
void registerRecordWriteProcedures();
void registerAccountWriteProcedures();
} // namespace dataaccess

} // namespace srv
