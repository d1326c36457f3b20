/*
 * Fills the window registry in one straight pass, with no condition and no result checked. Most
 * windows come in through a register function that their subsystem declares, so this code does not
 * name their classes. A few receivable and daily-charge forms are instead registered here by type
 * through forms::registerForm, which is why their own headers are included. A window that neither
 * route reaches is not registered by this pass.
 */
#include "app/ProgramWindows.h"

#include "accounts/AccountsWindows.h"
#include "accounts/MasterFileCommon.h"
#include "app/frmMain.h"
#include "charges/ChargeForms.h"
#include "charges/discounts/DiscountForms.h"
#include "collections/CollectionForms.h"
#include "collections/NoteForms.h"
#include "collections/RefundInterestForms.h"
#include "invoicing/InvoiceWindows.h"
#include "doctors/DoctorForms.h"
#include "fees/DisbursementForms.h"
#include "fees/ReferralShareForms.h"
#include "fees/commission/CommissionForms.h"
#include "fees/frmMedicalFeeCollection.h"
#include "employees/EmployeeForms.h"
#include "ledger/frmPatientsLedger.h"
#include "lookup/frmUtilities.h"
#include "lookup/search/frmSearcher.h"
#include "partition/frmTransferAccount.h"
#include "payments/PaymentForms.h"
#include "rentals/RentalForms.h"
#include "reports/additional/frmAdditionalReports.h"
#include "reports/additional/frmAgingOptions.h"
#include "reports/additional/frmPaymentSummary.h"
#include "reports/additional/frmMovementOptions.h"
#include "reports/additional/frmQO.h"
#include "reports/additional/frmUploadCCReport.h"
#include "reports/additional/frmIncomeReportDate.h"
#include "reports/additional/frmReportDateEntry.h"
#include "reports/additional/frmUnpaidbyInvoice.h"
#include "reports/receivables/ReceivableWindows.h"
#include "reports/receivables/frmOpenItemsReport.h"
#include "reports/receivables/frmRefund.h"
#include "reports/receivables/frmAccountsReceivable_byPeriod.h"
#include "reports/receivables/frmOPDCharges.h"
#include "reports/receivables/frmReprintSlip.h"

void registerProgramWindows()
{
    // Nothing is caught between these calls, so an exception from one would leave the windows
    // after it unregistered.
    registerMainWindows();
    registerSearchForms();
    registerLedgerForms();
    registerAccountsWindows();
    registerMasterFileForms();
    registerChargeForms();
    registerDiscountForms();
    registerPartitionForms();
    registerPaymentForms();
    registerReportDateForms();
    registerCollectionForms();
    registerNoteForms();
    registerRefundInterestForms();
    registerInvoicingForms();
    registerDoctorForms();
    registerRentalForms();
    registerDisbursementForms();
    registerReferralShareForms();
    registerFeeReportForms();
    registerCommissionForms();
    registerEmployeeForms();
    registerReceivableWindows();
    // Open items and confinement balances; refunds.
    forms::registerForm<frmOpenItemsReport>();
    // Registered by its class, apart from registerRefundInterestForms above: this form's header is
    // in reports/receivables, not in collections. Dropping either call as a duplicate of the other
    // would lose windows.
    forms::registerForm<frmRefund>();
    registerListWindow();
    // Receivable reports for a date range.
    forms::registerForm<frmAccountsReceivable_byPeriod>();
    registerAgingOptionsForms();
    registerMovementOptionsForms();
    registerQOForms();
    registerUploadCCReportForms();
    registerUnpaidbyInvoiceForms();
    registerPaymentSummaryForms();
    // The daily income (revenue charges).
    registerIncomeReportDateForms();
    // The daily charges and the charge-slip reprint.
    forms::registerForm<frmOPDCharges>();
    // Registering by type needs the class itself, so a form added in this way also needs its
    // header among the includes above.
    forms::registerForm<frmReprintSlip>();
    registerAdditionalReportForms();
}
