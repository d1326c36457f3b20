/*
 * Fans one registration call out to six shell groups in fixed order; a new group is added here.
 */
#include "server/procs/shell/ShellProcs.h"

namespace srv {

void registerShellProcedures()
{
    shell::registerLoginProcedures();
    shell::registerRightsProcedures();
    shell::registerNumberProcedures();
    shell::registerPostingProcedures();
    shell::registerLookupProcedures();
    shell::registerFunctionProcedures();
}

} // namespace srv
