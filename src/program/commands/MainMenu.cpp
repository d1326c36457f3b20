/*
 * Turns an indented text into the menu bar's lines and answers lookups about the items and the
 * toolbar keys. The text is the one source of the menu: the parser's lines go to the caller as
 * they are, and a lookup index is built from the same lines on first use. The item lookups read
 * that index; the key lookups use two fixed tables of their own and do not consult the menu. The
 * tables and the index are built once and then stay as they are, so no call has to come before
 * another.
 */
#include "program/commands/MainMenu.h"

#include "platform/forms/Form.h"

#include <QHash>

namespace commands {

namespace {

// The menu bar as designed: two blanks of indent per level, then
// name|caption, and |H for an item hidden in the design. An item followed by
// deeper lines is a submenu. "name(i)" is element i of a menu array.
const char *const MenuTree = R"(
mnuFile|&File
  mnuMasterFile|Masterfile
    mnuCompanyProfileNew|New
    mnuCompanyProfileSelect|Edit
    mnuBlocklist|Blocklist/Revoke Blocklisting
    mnuConsolidatedPatientsAR|Consolidated Patient's AR
  mnuConfinement|&Confinement/consultation
    mnuManualPostingNew|&New
    mnuManualPostingSelect|&Edit
    mnuSOA|Statement of Account
    mnuPatientsLedger|&Patient's Ledger
    mnuUpdateOfAccountNumber|Update of Account Number
    mnuPartitionAccount|Partition Account
  mnuSalaryDeduction|Salary Deduction
  mnuUserSettings|User Settings
  mnuPrinterSetup|Printer Setup
  mnuExit|Exit
mnuVerification|&Verification
mnuAllocationOfPayment|&Payment Allocation
  mnuSubAllocationOfPayment|Allocation of Payment
  mnuBatchPayment|Batch (per Invoice) Payment Allocation
  mnuAdjustmentCorrection|Adjustment/Correction
  mnuDepositToPF|Apply Deposit to Professional Fees
mnuRental|&Rental
  mnuAssess|Batch Assess Doctor Rentals
  mnuElectric|Charge Electric Bill
  mnuRentals|Rental Report
mnuRental2|Rental
  mnuAssess2|Batch Assess Doctor Rentals
  mnuElectric2|Charge Electric Bill
  mnuIndividualAssess|Individual Assessment
  mnuPayment|Post Partial Payment
  mnuRevoke|Revoke Assessment
  mnuRentalReport|Rental Report
  mnuMonthlyRental|Monthy Report
mnuReports|&Reports
  mnuSummaryofAccts|Summary of Accounts
  mnuQO|Quality Objective Report
    mnuPosting|Post Aging Data
    mnuGenQA|Generate Report
      mnuQAPart1|QA Part 1
      mnuQAPart2|QA Part 2
      mnuCompanyAging|Company Aging
  mnuAccountsReceivable|Accounts Receivable
    mnuAccountsReceivableSummary|Summary
    mnuAccountsReceivableDetail|Detail
    mnuAccountsReceivableByClassification|By Classification
    mnuMonthlySummaryOfUnpaidBills|Monthly Summary
    mnuARVer1|NRQ Ver 01
      mnuARVer1Summary|Summary
      mnuARVer1Detailed|Detailed
    mnuARVer02|NRQ Ver 02
      mnuARVer2Summary|Summary
      mnuARVer2Detailed|Detailed
    mnuAgingSeparator|-
    mnuAgingSchedule|Schedule
      mnuAgingSchedulebyYear|By Year
      mnuAgingScheduleByMonth|By Month
        mnuAgingScheduleByMonthDetailed|Detailed
        mnuAgingScheduleByMonthSummarized|Summarized
      mnuAgingScheduleByAging|By Aging
  mnuAging|Aging
    mnuAgingDetailed(1)|Detailed
    mnuAgingDetailed(2)|Summary
    mnuAgingDetailed(3)|Fiscal Year
      mnuFiscal(1)|Summary
      mnuFiscal(2)|Breakdown
    mnuAgingEmployees|Employees
    mnuKQFAging|KQF Format
  mnuCollection|Collection Reports
    mnuDailyColectionReport|Daily Collection Report|H
    mnuBreakdownOfDailyCollection|Breakdown of Daily Collection|H
    mnuPaymentSummaryReport|Payment Allocation Summary
    mnuPaymentAllocationVerification|Payment Allocation Verification
    mnuUnallocatedCollection|Unallocated Collection
    mnuDoubtfulAccountPayments|Doubtful Account Payments
    mnuBadDebtAccountpayments|Bad Debt Account Payments
    mnuScheduleOfCollections|Schedule of Collections|H
    mnuMedicalFeeCollectionMain|Medical Fee Collection
      mnuMedicalFeeCollectionReport|New
      mnuMedicalFeeCollectionReportReprint|Reprint
    mnuPerformanceCollectionReport|Performance Collection Report|H
    mnuBreakdownAnalysis|Breakdown Analysis|H
    mnuSeparatorCollection|-
    mnuCompanyPayment|Company Payment
      mnuCompanyPaymentDetail|Detail
      mnuCompanyPaymentSummary|Summary
    mnuOverCollection|Overall Collection
      mnuOverCollectionDetail|Detail
      mnuOverCollectionSummary|Summary
      mnuOverCollectionSeparator|-
      mnuOverCollectionByYear|By Year
      mnuOverCollectionByMonth|By Month
    mnuARCollection|AR Collection
      mnuARCollectionSummary|Summary
      mnuARCollectionDetailed|Detailed
    mnuHospBill|Hospital Bill Allocated Payments
      mnuHBPayments|Summary
      mnuHBPaymentsDetailed|Detailed
    mnuAllocatedPF|PF Allocated Payments
  mnuStatement|Statement Of Account
    mnuOpenItems|Open Items
      mnuInpatientOpenIems|In Patient
      mnuOutPatientOpenItems|Out Patient
      mnuAllOpenItems|All
    mnuStatementOfAccount|Overall Statement of Accounts
      mnuInPatientSOA|In Patient
      mnuOutPatientSOA|Out Patient
      mnuAllSOA|All
      mnuOverallSOAPersonal|All Personal
    mnuSummaryOfUnpaidBills|Summary of Unpaid Bills
      mnuSOAInPatient|In Patient
      mnuSOAOutPatient|Out Patient
      mnuSOAAll|All
      mnuUnpaidNoNegative|No Negative Amounts
      mnuUnpaidBillsbyPeriod|by Period
      mnusep|-
      mnuUnpaidbyInvoice|by Invoice Number
    mnuAgingbyCompany|Aging by Company|H
    mnuSummaryReport|Summary Report|H
      mnuSummaryReportCompany|Company
      mnuSummaryReportPersonal|Personal
    mnuOPDCharges|Daily Charges
    mnuRefund|Refund
    mnuEmployeesReport|Employees Report
      mnuEmployees|Employees
      mnuEmployeesPayments|Employees Payments
      mnuEmployeesMeds|Employees Medicines
    mnuSOALudoFormat|Statement of Accounts-LUDO format|H
    mnuKRN|KRN Format
    mnuTransaction|Transaction Report
    mnuAccountLedger|Account's Ledger
    mnuSubsidiary|Subsidiary Ledger|H
      mnuUnpaid|Unpaid
      mnuFullyPaid|Fully Paid
  mnuInvoicing|Transmittal
    mnuInvoicingIn|In Patient|H
    mnuInvoicingOut|Out Patient|H
    mnuInvoicingAll|All|H
    mnuInvoicingNew|New
    mnuInvoicingReprint|Reprint
    mnuInvoiceCancellation|Cancellation
    mnuEndorsementSeparator|-
    mnuTrans|Transmittal Report
      mnuEndorsementSummary|Summary
      mnuTransDetailed|Detailed
    HMOAR|HMO AR Report
      HMOARSum|Summary
      mnuHMOARReport|Detailed
    mnuUnTransmittedAccount|UnTransmitted Accounts
      mnuUnTransmittedSummary|Summary
      mnuUnTransmittedDetailed|Detailed
    mnuTransSOA|List of Transmitted SOA|H
      mnuTransSOASummary|Summary
      mnuTransSOADetailed|Detailed
    mnuTransAging|Aging (Transmitted Account)
      mnuAgingTransmittal|Summary
      mnuTransAgingDetailed|Detailed
    mnuHMOLedger|HMO Ledger (Transmitted Accounts)|H
    mnuAgingOld|Aging (from Old Version)|H
      mnuAgingbyCompanyOPDInvoice|Aging by Company (OPD Invoice)
      mnuAgingbyCompanyWithInvoice|Aging by Company w/ Invoice
  mnuDoctorReports|Doctor Reports
    mnuCharges|Doctors Charges
      mnuOCDetailed|Detailed
      mnuDoctorsCharges|Summary
    mnuOutstandingDoctorCharges|Outstanding Charges
    mnuOC|Outstanding Charges|H
    mnuPaymentstoDoctor|Payments to Doctor
    mnuDoctorCommissionLaboratory|Laboratory|H
    mnuDoctorCommissionPT|Physical Therapy|H
    mnuDoctorsCommission|Commission|H
      mnuDoctorCommissionOthers|New|H
      mnuDoctorCommissionReprint|Reprint|H
    mnuDisbursement|Disbursement
      mnuDetails|Details
      mnuSummary|Summary
      mnuBank|Bank Copy
        mnuSupport|Supporting Copy
        mnuATM|ATM Diskette
      mnuPosted|Posted Transactions|H
    mnuLocalPosting|Post Local Copy (Per Doctor)
    mnuAcct|Accounting Report
    mnuWTAX|WithHolding Tax Report
      mnuConso|Consolidated PF Disbursement
      mnuForm2307|FORM 2307
    mnuPFPatientLedger(0)|PF Patient's Ledger
    mnuPFPatientLedger(1)|PF AR Report
  mnuOtherS|Others
    mnuMonthlyCensus|Monthly Census
    mnuOPDSOABatch|OPD SOA ( Batch )
      mnuOPDSOABatchDetailed|Detailed
      mnuOPDSOABatchSummary|Summary
    mnuProoflist|Daily Discharges Prooflist
    mnuReceivableDischargesMain|Receivable Discharges
      mnuReceivableDischargesFortheDay|Detailed
      mnuReceivableDischargesSummary|Summary
    mnuOutPatientAccountStatus|Out-Patient Account Status
    mnuSeparator|-
    mnuPaymentReport|Collection Report
    mnuScheduleofDiscountReport|Schedule of Discount
    mnuSummaryofDiscount|Summary of Discount
    mnuPromisoryNote|Promisory Note
    mnuSpecialProcedues|Special Procedures
    mnuMultipleCompany|Multiple Company
    mnuRefundVoucher|Refund Voucher
    mnuMedicareBalances|Medicare Balances
    mnuCoMakerReport|Co-Maker
    mnuLumpsum|AR Collection List
    mnuDischarges|Total Discharges per Company
    mnuFringeBenefit|Fringe Benefit
    mnuOtherSeparator|-
    mnuListOfPostedTransactions|List of Posted Transactions
    mnuMedicalStaffBenefits|List of Medical Staff Benefits
    mnuBlocklistedPatients|List of Blocklisted Patients
    mnuSummaryOfPatientWDiagnosis|Summary of Patients w/ Diagnosis
    mnuCollectorsArea|Collector's Assigned Area|H
    mnuExtensionInPatient|Monthly Extension - In Patient|H
    mnuExtensionOut|Monthly Extension - Out Patient|H
    mnuPersonalAccountsWithBalances|Personal Accounts With Balances
    mnuPersonalAccounts5tUp|Personal Accounts 5,000 and Up
    mnuQMSHCReport|Hospital Health Care
    mnusep13|-
    mnuReportComparative|Comparative Credit and Collection Report|H
    mnuIncomeComp|Income of All Companies
      mnuIncomeInDetailed|[Inpatient] Income All Companies
      mnuIncomeInSummary|[Inpatient] Income All Companies Summary
      mnuIncomeOutSummary|[Outpatient]Income All Companies
  mnuChargeInterest|Charge Interest Rate
  mnuAdditionalReport|Additional Reports
mnuBTQ|&BTQ Reports|H
  mnuReceivableMovement|Receivable Movement
  mnusep14|-
  mnuBTQReceivableAging|Receivable Aging
  mnusep1|-
  mnuCommission|Commission Report
mnuZevaMaintenanceMenu|&Maintenance
  mnuCompanyInfo|Company Info
  mnuInquiryOfGuarantor|Inquiry of Guarantor
  mnuReprintSlip|Reprint Charge Slip|H
  mnuORCollectionEntry|OR Collection Entry|H
  mnuReceivablesWNoAccountNumber|Receivables W/ no Account #|H
  mnuReturnedMedicines|Returned Medicines|H
  mnuUpdateLumpsumPayment|Update Lumpsum Payment|H
  mnuBuildFile|Build File
    mnuBuildCoMaker|Co Maker
    mnuARInfo|AR Info
    mnuSectionHeads|Section Heads
    mnuCollectors|Collectors
    mnuDoctor|Doctor
  mnuEmpDept|Update Employee's Department
  mnuUnpost|Unpost Posted Disbursement
  mnuUpdateAccount|Update Chargeslip Account issued in Pharmacy/CSR
)";

} // namespace

// Hands the text to the parser on each call and keeps no result here. The index below goes through
// this function too, so an item added to the text reaches both the lines and the lookups without a
// second edit.
QList<forms::MenuLine> MainMenuLines() { return forms::ParseMenuTree(MenuTree); }

namespace {

// What the lookups need from the parsed lines, keyed by control name. Both members are filled in
// one pass by menuIndex() and are read-only afterwards, since it is handed out as a const
// reference.
struct MenuIndex {
    // One name per parsed line, in menu order from top to bottom. Submenus stand here beside the
    // items they hold, because the loop adds a name without looking at what kind of line it is.
    QStringList names;
    // Item name to the name of the menu directly above it, one level up and no further. Top-level
    // items have no entry, which is how ParentMenu() comes to return an empty string for them.
    QHash<QString, QString> parents;
};

// Gives access to the single index. It is built on the first call and lives until the program
// ends, so the returned reference stays valid and later calls cost no parsing.
const MenuIndex &menuIndex()
{
    // A function-local static filled by a lambda that runs at once. The language runs this
    // initialisation a single time, even if two threads make the first call together.
    static const MenuIndex index = [] {
        MenuIndex m;
        QStringList stack; // the item at each depth
        // Parents come from indentation alone. At mnuFiscal(1), depth 3, the stack is mnuReports,
        // mnuAging, mnuAgingDetailed_3, so the parent is entry 2, mnuAgingDetailed_3. At
        // mnuAgingEmployees, depth 2, the stack is cut to mnuReports, mnuAging and the parent is
        // mnuAging. A wrong indent in the text therefore moves an item to another menu.
        for (const forms::MenuLine &l : MainMenuLines()) {
            // Index 0 is a real element, as in mnuPFPatientLedger(0), so the test is >= 0; a
            // negative index means the item is no array element. Without the element name,
            // mnuFiscal(1) and mnuFiscal(2) would share one key and could not be told apart in a
            // lookup.
            const QString name = l.index >= 0 ? forms::elementName(l.name, l.index) : l.name;
            // Cuts the stack back to the ancestors of this line, dropping the previous sibling and
            // whatever lay below it. This has to come before the parent is read and the name
            // appended, as it leaves the new name to land at position l.depth.
            stack.resize(l.depth);
            // At depth 0 there is nothing above the item, and the lookup would ask for position
            // -1. Names must be unique in the text: a second line of the same name would replace
            // the parent stored for the first.
            if (l.depth > 0)
                m.parents.insert(name, stack.value(l.depth - 1));
            // Appended whether or not deeper lines follow, since the loop does not look ahead. If
            // the next line is deeper, this name is its parent; if not, the next resize removes
            // it.
            stack.append(name);
            m.names << name;
        }
        return m;
    }();
    return index;
}

} // namespace

// Returns the list by value. QStringList shares its data until one side changes it, so the call is
// cheap and a caller may alter its own list without touching the index.
QStringList MenuItemNames() { return menuIndex().names; }

// An unknown name gives an empty string just as a top-level item does, so the result does not tell
// whether the item exists. Repeated calls climb to the top: mnuSupport, mnuBank, mnuDisbursement,
// mnuDoctorReports, mnuReports, then the empty string that ends the walk.
QString ParentMenu(const QString &item) { return menuIndex().parents.value(item); }

// Looks the key up exactly, case included. Some results are no menu items, such as
// OpenTransferForSelected or CIFile, so ParentMenu() gives an empty string for them.
// PatientProfile and ManualPosting have no entry: a press on the button itself runs nothing, and
// their commands hang on the drop-down entries.
QString CommandOfKey(const QString &key)
{
    // The keys must match those in the main window's button table letter for letter, and the
    // values must be names its command dispatch knows. Two keys lead to items hidden in the menu's
    // design: ORDataCorrection to mnuORCollectionEntry and ChargeSlip to mnuReprintSlip.
    static const QHash<QString, QString> map = {
        {QStringLiteral("ORDataCorrection"), QStringLiteral("mnuORCollectionEntry")},
        {QStringLiteral("Verification"), QStringLiteral("mnuVerification")},
        {QStringLiteral("ChargeSlip"), QStringLiteral("mnuReprintSlip")},
        {QStringLiteral("ConsolidatedAR"), QStringLiteral("mnuConsolidatedPatientsAR")},
        {QStringLiteral("Blocklist"), QStringLiteral("mnuBlocklist")},
        {QStringLiteral("UpdateAccount"), QStringLiteral("mnuUpdateOfAccountNumber")},
        {QStringLiteral("Zoning"), QStringLiteral("OpenZoningForSelected")},
        {QStringLiteral("PxLedger"), QStringLiteral("mnuPatientsLedger")},
        {QStringLiteral("CIFile"), QStringLiteral("CIFile")},
        {QStringLiteral("ER"), QStringLiteral("ER")},
        {QStringLiteral("Registration"), QStringLiteral("mnuManualPostingNew")},
        {QStringLiteral("Transfer"), QStringLiteral("OpenTransferForSelected")},
        {QStringLiteral("RevTrans"), QStringLiteral("RevTrans")},
        {QStringLiteral("DocDiscRef"), QStringLiteral("DocDiscRef")},
    };
    // A missing key yields a default QString, which is empty; callers test for that instead of
    // treating it as an error.
    return map.value(key);
}

// The counterpart for entries in a button's drop-down, kept apart from the button keys. A button
// key passed here finds nothing, and neither does a drop-down key passed to CommandOfKey().
QString CommandOfMenuKey(const QString &key)
{
    // Key and command names differ for the first pair: PatientProfileNew runs
    // mnuCompanyProfileNew. ManualPostingNew leads to the same command as the Registration button,
    // so a change to that command shows in both places.
    static const QHash<QString, QString> map = {
        {QStringLiteral("PatientProfileNew"), QStringLiteral("mnuCompanyProfileNew")},
        {QStringLiteral("PatientProfileSelect"), QStringLiteral("mnuCompanyProfileSelect")},
        {QStringLiteral("ManualPostingNew"), QStringLiteral("mnuManualPostingNew")},
        {QStringLiteral("ManualPostingSelect"), QStringLiteral("mnuManualPostingSelect")},
    };
    return map.value(key);
}

} // namespace commands
