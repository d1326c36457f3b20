#include "reports/additional/AdditionalReportForms.h"

#include "reports/additional/frmAdditionalReports.h"
#include "reports/additional/frmAgingOptions.h"
#include "reports/additional/frmEmployeesMeds.h"
#include "reports/additional/frmIncomeReportDate.h"
#include "reports/additional/frmListOfPostedTransactions.h"
#include "reports/additional/frmMovementOptions.h"
#include "reports/additional/frmPaymentSummary.h"
#include "reports/additional/frmQO.h"
#include "reports/additional/frmRepPeriod.h"
#include "reports/additional/frmReportDate.h"
#include "reports/additional/frmReportDateEntry.h"
#include "reports/additional/frmReportMonth.h"
#include "reports/additional/frmReportRadioDateEntry.h"
#include "reports/additional/frmSelectQuarter.h"
#include "reports/additional/frmTransactionReport.h"
#include "reports/additional/frmTransferPassword.h"
#include "reports/additional/frmUnpaidbyInvoice.h"
#include "reports/additional/frmUploadCCReport.h"

void registerAdditionalReportForms()
{
    forms::registerForm<frmAdditionalReports>();
    // The income period, the quarter, the month and the single-date windows.
    forms::registerForm<frmRepPeriod>();
    forms::registerForm<frmSelectQuarter>();
    forms::registerForm<frmReportMonth>();
    forms::registerForm<frmReportDate>();
    forms::registerForm<frmListOfPostedTransactions>();
    forms::registerForm<frmEmployeesMeds>();
    forms::registerForm<frmTransactionReport>();
    // The password before a transfer, purge or recompute run (the command
    // table opens it; it opens the period window by name).
    forms::registerForm<frmTransferPassword>();
    // The date-range windows of the receivable reports.
    forms::registerForm<frmReportDateEntry>();
    forms::registerForm<frmReportRadioDateEntry>();
    // The cut-off option windows and the KQF reports.
    forms::registerForm<frmAgingOptions>();
    forms::registerForm<frmMovementOptions>();
    forms::registerForm<frmQO>();
    forms::registerForm<frmUploadCCReport>();
    forms::registerForm<frmUpdateCCReportItem>();
    forms::registerForm<frmUnpaidbyInvoice>();
    forms::registerForm<frmPaymentSummary>();
    // The daily income (revenue charges).
    forms::registerForm<frmIncomeReportDate>();
}
