/*
 * Holds the one shared object for writing new rows in a function-local static.
 */
#include "dataaccess/clsInsertProcedures.h"

clsInsertProcedures &InsertProcedures()
{
    static clsInsertProcedures instance;
    return instance;
}
