/*
 * Registers the four charge windows with the form registry, so this must run before one is opened
 * by name.
 */
#include "charges/ChargeForms.h"

#include "charges/frmPackageEntry.h"
#include "charges/frmPassword.h"
#include "charges/frmSpecialProcedures.h"
#include "charges/frmTransactionEntry.h"

void registerChargeForms()
{
    forms::registerForm<frmTransactionEntry>();
    forms::registerForm<frmSpecialProcedures>();
    forms::registerForm<frmPackageEntry>();
    forms::registerForm<frmPassword>();
}
