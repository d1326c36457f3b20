#include "dataaccess/clsUpdateProcedures.h"

clsUpdateProcedures &UpdateProcedures()
{
    static clsUpdateProcedures instance;
    return instance;
}
