#include "charges/ChargeForms.h"

#include "charges/frmSpecialProcedures.h"
#include "charges/frmTransactionEntry.h"

void registerChargeForms()
{
    forms::registerForm<frmTransactionEntry>();
    forms::registerForm<frmSpecialProcedures>();
}
