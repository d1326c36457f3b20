#pragma once
// The procedure modules of the embedded server. Static libraries drop
// objects nobody references, so registration is an explicit call: each
// module declares its register function here and adds its call below.

namespace srv {

// each module adds its register function here
void registerShellProcedures();
void registerLookupProcs();
void registerLedgerProcs();
void registerAccountsProcs();
void registerChargeProcs();
void registerMasterFileProcs();
void registerPartitionProcs();
void registerPaymentProcs();
void registerDiscountProcs();
void registerBatchAllocationProcs();
void registerDepositProcs();
void registerCollectionProcs();
void registerPromissoryProcs();
void registerNoticeProcs();
void registerRefundProcs();
void registerInterestProcs();
void registerInvoicingProcs();
void registerDoctorProcs();
void registerRentalProcs();
void registerDataAccessProcs();
void registerDisbursementProcs();
void registerReferralProcs();
void registerShareProcs();
void registerMedicalFeeCollectionProcs();
void registerEmployeeProcs();
void registerReceivableReportProcs();
void registerBankRemittanceProcs();
void registerDischargeProofListProcs();
void registerPeriodReportProcs();
void registerCommissionPaidProcs();
void registerOpenItemProcs();
// the receivable reports for a date range
void registerReceivableByPeriodProcs();
void registerUnpaidInvoiceProcs();
// The daily charges of the receivable accounts.
void registerDailyChargesProcs();
// The daily income by revenue code.
void registerDailyRevenueProcs();
// The maintenance runs of the date window.
void registerMaintenanceProcs();
// The month window's filling and year-end procedures.
void registerMonthReportProcs();
// The receivable movement, the posted aging summaries, the upload list.
void registerAdditionalReportProcs();
// Posted transactions, refund vouchers, employees' medicines, transactions by revenue.
void registerPostedReportProcs();

inline void registerProcModules()
{
    // each module adds its register call here
    registerShellProcedures();
    registerLookupProcs();
    registerLedgerProcs();
    registerAccountsProcs();
    registerChargeProcs();
    registerMasterFileProcs();
    registerPartitionProcs();
    registerPaymentProcs();
    registerDiscountProcs();
    registerBatchAllocationProcs();
    registerDepositProcs();
    registerCollectionProcs();
    registerPromissoryProcs();
    registerNoticeProcs();
    registerRefundProcs();
    registerInterestProcs();
    registerInvoicingProcs();
    registerDoctorProcs();
    registerRentalProcs();
    registerDataAccessProcs();
    registerDisbursementProcs();
    registerReferralProcs();
    registerShareProcs();
    registerMedicalFeeCollectionProcs();
    registerEmployeeProcs();
    registerReceivableReportProcs();
    registerBankRemittanceProcs();
    registerDischargeProofListProcs();
    registerPeriodReportProcs();
    registerCommissionPaidProcs();
    registerOpenItemProcs();
    // the receivable reports for a date range
    registerReceivableByPeriodProcs();
    registerUnpaidInvoiceProcs();
    registerDailyChargesProcs();
    registerDailyRevenueProcs();
    registerMaintenanceProcs();
    registerMonthReportProcs();
    registerAdditionalReportProcs();
    registerPostedReportProcs();
}

} // namespace srv
