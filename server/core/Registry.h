#pragma once
// Lookup side of the procedure registry (server/ProcRegistry.h).

#include "server/ProcRegistry.h"

namespace srv {

struct ProcEntry {
    QString database;
    QString name;
    int minArgs = 0;
    int maxArgs = -1;
    ProcFn fn;
    ProcAccess access = ProcAccess::Writes;
    QString label; // "Billing..sp_X", made once: every call names its procedure
};

struct FuncEntry {
    QString database;
    QString name;
    FuncFn fn;
};

// The database as it is spelled in table names ("billing" -> "Billing");
// empty when the name is no database of the server.
QString canonicalDatabase(const QString &name);

const ProcEntry *findProcedure(const QString &database, const QString &name);
// Changes whenever a procedure is registered: a pointer found earlier holds
// while it is unchanged (callers cache it instead of looking up per call).
quint64 procedureGeneration();
const FuncEntry *findFunction(const QString &database, const QString &name);
// Every registered procedure (the query-plan test walks the read-only ones).
std::vector<const ProcEntry *> allProcedures();

// The SQLite function name under which a scalar function is callable.
QString sqlFunctionName(const FuncEntry &f);

// Registers what the core offers itself (nothing the program names yet).
void registerCoreProcedures();

} // namespace srv
