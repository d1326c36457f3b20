/*
 * Registers the two commission windows with the form registry in one call.
 */
#include "fees/commission/CommissionForms.h"

#include "fees/commission/frmCommission.h"
#include "fees/commission/frmMedicalStaffBenefits.h"

void registerCommissionForms()
{
    forms::registerForm<frmCommission>();
    forms::registerForm<frmMedicalStaffBenefits>();
}
