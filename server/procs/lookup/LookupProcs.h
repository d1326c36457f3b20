#pragma once
// The search and look-up procedures of the shared search dialogs and pickers.

namespace srv {

// Registers every procedure of this module (called by registerProcModules).
void registerLookupProcs();

namespace lookup {
void registerPatientSearchProcedures();
void registerCodeLookupProcedures();
} // namespace lookup

} // namespace srv
