#pragma once
// Procedures and functions of the application shell: login log, user rights,
// number series, posting and the receivable record, master-file and code
// look-ups, account checks.

namespace srv::shell {

void registerLoginProcedures();
void registerRightsProcedures();
void registerNumberProcedures();
void registerPostingProcedures();
void registerLookupProcedures();
void registerFunctionProcedures();

} // namespace srv

namespace srv {
// Registers every procedure of the shell (called by registerAll).
void registerShellProcedures();
} // namespace srv
