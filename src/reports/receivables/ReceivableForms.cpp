/*
 * Makes fifteen report windows known to the form registry, with one template call for each window
 * class. The class is the template argument, so its header must be included here: a new window
 * needs both an include and a call.
 */
#include "reports/receivables/ReceivableForms.h"

#include "reports/receivables/frmAccountsReceivable_byPeriod.h"
#include "reports/receivables/frmAging.h"
#include "reports/receivables/frmListOfLumpsumPayments.h"
#include "reports/receivables/frmMonthlySummaryOfAR.h"
#include "reports/receivables/frmOPDCharges.h"
#include "reports/receivables/frmOpenItemsReport.h"
#include "reports/receivables/frmPromisoryNoteReport.h"
#include "reports/receivables/frmRefund.h"
#include "reports/receivables/frmReportCollectorArea.h"
#include "reports/receivables/frmReportPeriod.h"
#include "reports/receivables/frmReprintSlip.h"
#include "reports/receivables/frmStatementOfAccounts.h"
#include "reports/receivables/frmSubsidiary.h"
#include "reports/receivables/frmSummaryOfPatientsDiagnosis.h"
#include "reports/receivables/frmUnpaidBills_byPeriod.h"

void registerReceivableForms()
{
    // These first ten calls name the same classes, in the same order, as
    // registerReceivableWindows(). The two lists are kept separately, so a window added to or
    // dropped from one does not change in the other. The five calls further down appear in this
    // function only.
    forms::registerForm<frmAging>();
    forms::registerForm<frmStatementOfAccounts>();
    forms::registerForm<frmUnpaidBills_byPeriod>();
    forms::registerForm<frmMonthlySummaryOfAR>();
    forms::registerForm<frmSubsidiary>();
    forms::registerForm<frmReportPeriod>();
    forms::registerForm<frmPromisoryNoteReport>();
    forms::registerForm<frmListOfLumpsumPayments>();
    forms::registerForm<frmReportCollectorArea>();
    forms::registerForm<frmSummaryOfPatientsDiagnosis>();
    // Open items and confinement balances; refunds.
    forms::registerForm<frmOpenItemsReport>();
    forms::registerForm<frmRefund>();
    // Receivable reports for a date range.
    forms::registerForm<frmAccountsReceivable_byPeriod>();
    // The daily charges and the charge-slip reprint.
    forms::registerForm<frmOPDCharges>();
    forms::registerForm<frmReprintSlip>();
}
