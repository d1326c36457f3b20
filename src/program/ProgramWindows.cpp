#include "program/ProgramWindows.h"

#include "accounts/AccountsWindows.h"
#include "app/TopServices.h"
#include "charges/ChargeForms.h"
#include "charges/discounts/DiscountForms.h"
#include "collections/CollectionForms.h"
#include "collections/NoteForms.h"
#include "collections/RefundInterestForms.h"
#include "doctors/DoctorForms.h"
#include "employees/EmployeeForms.h"
#include "fees/DisbursementForms.h"
#include "fees/ReferralShareForms.h"
#include "fees/commission/CommissionForms.h"
#include "fees/frmMedicalFeeCollection.h"
#include "invoicing/InvoiceWindows.h"
#include "ledger/frmPatientsLedger.h"
#include "lookup/frmUtilities.h"
#include "lookup/search/frmSearcher.h"
#include "partition/PartitionForms.h"
#include "partition/frmTransferAccount.h"
#include "payments/PaymentForms.h"
#include "program/commands/CommandState.h"
#include "program/commands/MainCommands.h"
#include "program/frmMain.h"
#include "rentals/RentalForms.h"
#include "reports/additional/frmAdditionalReports.h"
#include "reports/additional/frmAgingOptions.h"
#include "reports/additional/frmIncomeReportDate.h"
#include "reports/additional/frmMovementOptions.h"
#include "reports/additional/frmPaymentSummary.h"
#include "reports/additional/frmQO.h"
#include "reports/additional/frmReportDateEntry.h"
#include "reports/additional/frmUnpaidbyInvoice.h"
#include "reports/additional/frmUploadCCReport.h"
#include "reports/receivables/ReceivableWindows.h"
#include "reports/receivables/frmAccountsReceivable_byPeriod.h"
#include "reports/receivables/frmOPDCharges.h"
#include "reports/receivables/frmOpenItemsReport.h"
#include "reports/receivables/frmRefund.h"
#include "reports/receivables/frmReprintSlip.h"

void InstallTopServices()
{
    top::Install({commands::FindAdditionalReportCommand, commands::IsAvailable, commands::RunCommand,
                  commands::SetItemEnabled, commands::ApplyCommandStates});
}

void registerProgramWindows()
{
    InstallTopServices();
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
    forms::registerForm<frmReprintSlip>();
    registerAdditionalReportForms();
}
