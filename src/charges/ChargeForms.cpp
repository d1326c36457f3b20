#include "charges/ChargeForms.h"

#include "charges/frmTransactionEntry.h"

void registerChargeForms()
{
    forms::registerForm<frmTransactionEntry>();
}
