#include "server/procs/ProcModules.h"

#include "server/ProcRegistry.h"
#include "server/core/Registry.h"
#include "server/procs/store/LineTables.h"

#include <mutex>

namespace srv {

// The engine asks for its procedures when a session opens (ProcRegistry.h);
// the list of modules stands here, above the areas, so the engine includes
// none of them.
void registerAll()
{
    static std::once_flag once;
    std::call_once(once, [] {
        registerCoreProcedures();
        registerProcModules();
        store::watchLineTables();
    });
}

} // namespace srv
