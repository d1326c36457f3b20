/*
 * Registers the two disbursement windows with the forms registry by type.
 */
#include "fees/DisbursementForms.h"

#include "fees/frmAcctConso.h"
#include "fees/frmPerDoctorPerOR.h"

void registerDisbursementForms()
{
    forms::registerForm<frmPerDoctorPerOR>();
    forms::registerForm<frmAcctConso>();
}
