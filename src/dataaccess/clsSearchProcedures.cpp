/*
 * Holds the one shared object for look-ups and searches in a function-local static.
 */
#include "dataaccess/clsSearchProcedures.h"

clsSearchProcedures &SearchProcedures()
{
    static clsSearchProcedures instance;
    return instance;
}
