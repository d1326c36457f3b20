/*
 * Holds the one shared object for removing rows in a function-local static.
 */
#include "dataaccess/clsDeleteProcedures.h"

clsDeleteProcedures &DeleteProcedures()
{
    static clsDeleteProcedures instance;
    return instance;
}
