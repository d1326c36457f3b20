/*
 * Registers the seven ledger window classes in one call, which must run before code that holds
 * just a window's name, such as the patient's ledger opening frmStatementOfAccountOptions, asks
 * forms::form for it.
 */
#include "ledger/LedgerForms.h"

#include "ledger/frmCertification.h"
#include "ledger/frmDepartmentPicker.h"
#include "ledger/frmPatientsLedger.h"
#include "ledger/frmStatementOfAccountOptions.h"
#include "ledger/frmStatementOfAccountsLudoFormat.h"
#include "ledger/frmSummaryOfUnpaidBills.h"

void registerLedgerForms()
{
    forms::registerForm<frmPatientsLedger>();
    forms::registerForm<frmCertification>();
    forms::registerForm<frmStatementOfAccountOptions>();
    forms::registerForm<frmStatementOfAccountViewing>();
    forms::registerForm<frmDepartmentPicker>();
    forms::registerForm<frmSummaryOfUnpaidBills>();
    forms::registerForm<frmStatementOfAccountsLudoFormat>();
}
