/*
 * Registers ten receivable report windows with the form registry, one template call for each
 * class. Every class named in a call needs its header above, so a window is added with an include
 * and a call together. registerReceivableForms() names these ten as well and has its own list to
 * keep in step.
 */
#include "reports/receivables/ReceivableWindows.h"

#include "reports/receivables/frmAging.h"
#include "reports/receivables/frmListOfLumpsumPayments.h"
#include "reports/receivables/frmMonthlySummaryOfAR.h"
#include "reports/receivables/frmPromisoryNoteReport.h"
#include "reports/receivables/frmReportCollectorArea.h"
#include "reports/receivables/frmReportPeriod.h"
#include "reports/receivables/frmStatementOfAccounts.h"
#include "reports/receivables/frmSubsidiary.h"
#include "reports/receivables/frmSummaryOfPatientsDiagnosis.h"
#include "reports/receivables/frmUnpaidBills_byPeriod.h"

void registerReceivableWindows()
{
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
}
