// The table of the main window's commands: window, settings in order, show.

#include "program/commands/MainCommands.h"

#include <QDate>

namespace commands {

namespace {

using S = Step;

// A step whose value is known when the table is built. The QVariant takes texts and numbers alike,
// so a literal such as "NEW" is stored as a string. An empty QString still makes a step that
// assigns something; leaving the step out is a different instruction.
Step P(const QString &name, const QVariant &value) { return {StepKind::Property, name, value}; }
// The tables are built once and kept, so a value that depends on the selected patient cannot be
// stored in them. The step holds an invalid QVariant and names the Source to read instead, as
// P(HospNum, Source::SelectedHospNum) does.
Step P(const QString &name, Source source) { return {StepKind::Property, name, QVariant(), source}; }
// The text reaches the window exactly as written, case and spacing included. "Account Receivable
// Report - Detailed (Version 2)" and "ACCOUNT RECEIVABLE REPORT - DETAILED" are two different
// report types, so a text must not be tidied up here alone.
Step R(const QString &value) { return P(QStringLiteral("ReportType"), value); }
// fromValue<qint16> makes the QVariant hold a 16-bit integer, where a plain int would give it
// another type. disbursement(3) thus passes the number 3, not the text "3" that R would pass. The
// cast keeps values from -32768 to 32767 intact; larger ones would be changed silently.
Step R16(int value) { return P(QStringLiteral("ReportType"), QVariant::fromValue<qint16>(qint16(value))); }
// The same 16-bit form for FormType. The rows pass 1, except mnuKRN, which passes 6.
Step FT16(int value) { return P(QStringLiteral("FormType"), QVariant::fromValue<qint16>(qint16(value))); }
// FormType as text, for windows that serve several commands. mnuSubAllocationOfPayment and
// mnuAdjustmentCorrection both open frmShowAllocation, and the "P" or "A" given here is the one
// thing that tells them apart.
Step FT(const QString &value) { return P(QStringLiteral("FormType"), value); }
// Controls are named by text, and a member of a control array by its index in brackets, as in
// "Label1(0)"; the compiler cannot notice a misspelt name. The plain literals rely on QString's
// constructor from const char *, so this file cannot be built with QT_NO_CAST_FROM_ASCII.
Step Show(const QString &control) { return {StepKind::Visible, control, true}; }
Step Hide(const QString &control) { return {StepKind::Visible, control, false}; }
// Disabling leaves the control in sight, where Hide removes it. There is no enabling counterpart,
// so a row can take a control away from the user but not give one back.
Step Disable(const QString &control) { return {StepKind::Enabled, control, false}; }
Step Cap(const QString &control, const QString &text) { return {StepKind::Caption, control, text}; }
// Used on option buttons and check boxes, with 1 to select and 0 to clear. A value can be set on a
// control that is also hidden or disabled: mnuAccountsReceivableDetail hides optOption(0) and
// clears it as well.
Step Val(const QString &control, int value) { return {StepKind::Value, control, value}; }
Step Lock(const QString &control) { return {StepKind::Locked, control, true}; }
// The one helper that fills the index member of Step, here the number of the tab. Source::Constant
// is spelled out only because index stands after source in the initializer.
Step TabOff(const QString &control, int index) { return {StepKind::TabEnabled, control, false, Source::Constant, index}; }
// Positions and sizes are in twips, 1440 to the inch, not in pixels. FormHeight(4500), for
// example, asks for 4500 / 1440 = 3.125 inches.
Step Left(const QString &control, int twips) { return {StepKind::Left, control, twips}; }
Step Top(const QString &control, int twips) { return {StepKind::Top, control, twips}; }
Step Width(const QString &control, int twips) { return {StepKind::Width, control, twips}; }
Step Height(const QString &control, int twips) { return {StepKind::Height, control, twips}; }
// Stores the format, not the date. The table lives as long as the program, so a date worked out
// here would be the day of first use and would be out of date in a session that runs past
// midnight. The format follows Qt's letters: MM is the two-digit month, while mm would mean
// minutes.
Step Today(const QString &control, const QString &format) { return {StepKind::DateToday, control, format}; }
// The name stays empty because the step is for the window itself and not for one of its controls;
// FormWidth and FormHeight do the same.
Step FormCaption(const QString &text) { return {StepKind::FormCaption, QString(), text}; }
Step FormWidth(int twips) { return {StepKind::FormWidth, QString(), twips}; }
Step FormHeight(int twips) { return {StepKind::FormHeight, QString(), twips}; }
// Sets a named value that is not a property of the target window. The rows use it for
// PeriodReportCode alone, by which the commands of frmRepPeriod differ: codes "1" to "3" are taken
// in the main table and "4" to "9" in the additional one. A new report needs a code outside both
// ranges.
Step Module(const QString &name, const QString &value) { return {StepKind::Module, name, value}; }

constexpr ShowMode Modal = ShowMode::Modal;
constexpr ShowMode Modeless = ShowMode::Modeless;

// A command with a single variant, whose key is left empty. The order of the steps is kept. The
// check defaults to none, so a row whose steps read the selected patient has to ask for
// Check::Patient or Check::PatientAndAccount itself, as the rows here with Source steps do.
Command cmd(const QString &name, const QString &target, QList<Step> steps, ShowMode show, Check check = Check::None)
{
    Command c;
    c.name = name;
    c.check = check;
    c.variants = {Variant{QString(), target, std::move(steps), show}};
    return c;
}

// Marks a copy and returns it, so it can wrap a cmd() in the middle of a row. The command keeps
// its window and steps and stays in the table; only the flag sets it apart from those a user can
// reach.
Command hidden(Command c)
{
    c.unreachable = true;
    return c;
}

// A command that has several forms. Each variant carries its own window, steps and show mode, so
// the forms need not share anything but the name: mnuAllocatedPF opens frmReportDateEntry in one
// and frmAccountsReceivable_byPeriod in the other. In the lists given here the variant without a
// key stands last; keep new keyed ones before it.
Command multi(const QString &name, QList<Variant> variants)
{
    Command c;
    c.name = name;
    c.variants = std::move(variants);
    return c;
}

// A command run by a function, with no variants. Nothing in the entry then shows which window the
// function works with, so needs names the windows and members the properties, each written as
// window.member. CIFile, for instance, lists frmCIFile and its HospNum and AdmissionNumber. These
// lists are plain text and have to be changed together with the handler.
Command hand(const QString &name, std::function<void()> handler, QStringList needs = {}, QStringList members = {})
{
    Command c;
    c.name = name;
    c.handler = std::move(handler);
    c.needs = std::move(needs);
    c.members = std::move(members);
    return c;
}

// The left list is taken by value, so an expression such as patient + QList<Step>{...} leaves the
// shared list untouched for the next row. The steps of the right-hand list come after those of the
// left.
QList<Step> operator+(QList<Step> a, const QList<Step> &b)
{
    a += b;
    return a;
}

// The disbursement window's modes.
QList<Step> disbursement(int mode)
{
    // All modes dress up one window, frmPerDoctorPerOR, and each case also passes its own number
    // as ReportType. The callers are mnuDetails 1, mnuSummary 2, mnuATM 3, mnuSupport 4, mnuPosted
    // 5, mnuAcct 6, mnuUnpost 7 and mnuLocalPosting 8. A case whose number and ReportType drift
    // apart would show the controls of one mode while telling the window it is in another.
    const QString tabs = QStringLiteral("SSTab1");
    switch (mode) {
    case 1:
        return {R16(1), Disable("optGroupWTax"), Show("fraGroupType")};
    case 2:
        return {R16(2), Show("fraCheck"), Show("fraCard"), Show("fraGroupType")};
    case 3:
        // Generating and posting are taken away for both cards and checks, which leaves the two
        // view buttons; their captions are changed to say what they are for in this mode.
        return {R16(3), Disable("Frame3"), Disable("cmdGenerate"), Disable("cmdCardPost"),
                Cap("cmdViewCard", "Export File"), Disable("cmdPostCheck"), Disable("cmdGenerateCheck"),
                Hide("Frame5"), Cap("cmdCheckView", "Export File"), Hide("cmdPost")};
    case 4:
        // Touches the same controls as mode 3. The differences are the captions of the two view
        // buttons and the ReportType, so a control added to one of these modes probably belongs in
        // the other.
        return {R16(4), Disable("Frame3"), Disable("cmdGenerate"), Disable("cmdCardPost"), Disable("cmdPostCheck"),
                Cap("cmdViewCard", "Generate Supporting Copy"), Disable("cmdGenerateCheck"), Hide("Frame5"),
                Cap("cmdCheckView", "Generate Supporting Copy"), Hide("cmdPost")};
    case 5:
        // Modes 5 to 8 all switch off tabs 1 and 2. This one also removes the date group and the
        // second date, dtpReportDate(1), from sight.
        return {TabOff(tabs, 1), TabOff(tabs, 2), Hide("optGroupDate"), Hide("cmdPost"), Hide("Label2"),
                Hide("dtpReportDate(1)"), R16(5), Show("fraReportType")};
    case 6:
        // Starts with optInPatient selected. The date group is disabled but still visible, unlike
        // in mode 5, which hides it.
        return {Hide("cmdPost"), R16(6), Show("fraReportType"), TabOff(tabs, 1), TabOff(tabs, 2),
                Show("fraTransType"), Val("optInPatient", 1), Show("fraGroupType"), Disable("optGroupDate"),
                Show("Frame10")};
    case 7:
        // Unposting is offered on cmdView under a new caption, since cmdPost is hidden. A caption
        // changes only the text on the button, so the ReportType of 7 has to go with it.
        return {Hide("fraGroupType"), Hide("cmdPost"), TabOff(tabs, 1), TabOff(tabs, 2), Show("fraTransType"),
                Cap("cmdView", "Unpost Transaction"), R16(7)};
    case 8:
        // The one mode that shows cmdPost; modes 3 to 7 hide it and modes 1 and 2 leave it alone.
        // The choice is narrowed to optLocal by selecting it and disabling optAll and optBank. In
        // the same way optReportOption(3) is selected while optReportOption(2) is disabled.
        return {R16(8), Show("cmdPost"), Disable("optAll"), Disable("optBank"), Val("optLocal", 1),
                Disable("optReportOption(2)"), Val("optReportOption(3)", 1), TabOff(tabs, 1), TabOff(tabs, 2),
                Show("fraTransType"), Val("optInPatient", 1), Disable("optGroupDate")};
    }
    // An unknown mode gives an empty list and no error: the row would still be built, but without
    // a ReportType. A new mode therefore needs its case here before a row uses it.
    return {};
}

// The report windows most commands open.
const QString RP = QStringLiteral("frmReportPeriod");
const QString ARP = QStringLiteral("frmAccountsReceivable_byPeriod");
const QString SOA = QStringLiteral("frmStatementOfAccounts");
const QString RD = QStringLiteral("frmReportDate");
// The members of mnuReportComparative spell this window name out, as in
// "frmReportMonth.ReportType". A change here has to be made there too.
const QString RM = QStringLiteral("frmReportMonth");
const QString RDE = QStringLiteral("frmReportDateEntry");
const QString MFC = QStringLiteral("frmMedicalFeeCollection");
const QString AG = QStringLiteral("frmAging");

// The window of the patient commands and the toolbar.
const QString HospNum = QStringLiteral("HospNum");
const QString AdmissionNumber = QStringLiteral("AdmissionNumber");

// Builds the main table group by group. The name of a row is also the key under which the rights
// map in CommandState.cpp and the menus refer to it, so renaming a row here alone would cut it off
// from its right.
QList<Command> buildTable()
{
    const QString PS = QStringLiteral("frmPaymentSummary");
    const QString OPD = QStringLiteral("frmOPDCharges");
    const QString DISB = QStringLiteral("frmPerDoctorPerOR");
    const QString LOOK = QStringLiteral("frmLookUp");

    // The selection that identifies a patient to a window. The property and the source have
    // different names for the second value: AdmissionNumber is filled from SelectedIDNum. The rows
    // that use this list also carry a patient check, and a new one should do the same.
    const QList<Step> patient = {P(HospNum, Source::SelectedHospNum), P(AdmissionNumber, Source::SelectedIDNum)};
    // Shared by mnuAssess and mnuAssess2, which open the same window in the same way; a change
    // here reaches both.
    const QList<Step> rentalsAssess = {Cap("Label1(0)", "Report Date"), R("Assess Rentals")};
    // Used for QA PART 1, QA PART 2 and QA AGING. These open frmReportDate as the rental
    // assessment does, but Label1(0) reads "Report Period" here and "Report Date" there.
    auto qa = [&](const QString &type) { return QList<Step>{R(type), Cap("Label1(0)", "Report Period")}; };
    // With pf true the list has five steps, with false four: chkPF is then not mentioned at all
    // and keeps the state the window gives it. The similar helper in buildAdditionalTable hides
    // the box in that case, so the two are not interchangeable.
    auto fiscal = [&](const QString &type, bool pf) {
        QList<Step> s = {R(type), Cap("Label1", "Ending Date"), Today("dtpReportDate", "MM/dd/yyyy"), Show("chkCutOff")};
        if (pf)
            s << Show("chkPF");
        return s;
    };
    // Index 1 makes the detail report and any other index the summary. aging(1) gives
    // mnuAgingDetailed_1, whose HQTNB variant opens frmStatementOfAccounts with "F" and whose
    // other two open frmAging with "Aging - Detail Report". aging(2) gives mnuAgingDetailed_2 with
    // "G" and "Aging - Summary Report". The name keeps the word Detailed for both.
    auto aging = [&](int index) {
        const bool detail = index == 1;
        const QString type = detail ? QStringLiteral("Aging - Detail Report") : QStringLiteral("Aging - Summary Report");
        QList<Step> plain = {R(type)};
        if (detail)
            plain << Hide("chkWAdd");
        // Copied after the detail step was added, so for index 1 this variant hides chkWAdd too. A
        // step meant for both frmAging variants has to be added to plain above this line.
        QList<Step> nrq = plain;
        nrq << Val("chkWithPF", 1);
        return multi(QStringLiteral("mnuAgingDetailed_%1").arg(index),
                     {Variant{QStringLiteral("HQTNB"), SOA, {R(detail ? "F" : "G")}, Modal},
                      Variant{QStringLiteral("NRQ"), AG, nrq, Modal}, Variant{QString(), AG, plain, Modal}});
    };
    // Cuts frmOPDCharges down to a smaller form. What is no longer needed is hidden, the remaining
    // text boxes, buttons and label line up at 1230, and the options move to 2400 inside a form
    // height of 3150. The figures belong together: changing the height or one of the tops alone
    // would cut controls off or break the rows. Both title labels get the same text.
    const QList<Step> opdStatus = {Hide("txtAccount(3)"), Hide("cmdBC"), Hide("txtAccount(2)"),
                                   Top("txtCollector(0)", 1230), Top("cmdBuild(0)", 1230), Top("txtCollector(1)", 1230),
                                   Hide("Lable1(2)"), Top("Lable1(0)", 1230), Hide("chkBC"), Height("Frame2", 1635),
                                   Top("optOptions(0)", 2400), Top("optOptions(1)", 2400), Top("Label3(2)", 2490),
                                   Top("Image2", 2400), Top("Shape1", 2450), FormHeight(3150),
                                   Cap("lblSTitle", "Out-Patient Account Status"),
                                   Cap("lblTitle", "Out-Patient Account Status"), R("Out-Patient Account Status")};
    // Opens the same window as the account status, but keeps its layout. chkBC is selected and
    // then disabled, so the user sees the setting and cannot change it. The titles are in mixed
    // case while the ReportType is in capitals; the two serve different ends and need not match.
    const QList<Step> arDetailed = {Hide("fraPatientType"), Cap("lblSTitle", "Account Receivable Report - Detailed"),
                                    Cap("lblTitle", "Account Receivable Report - Detailed"), Val("chkBC", 1),
                                    Disable("chkBC"), Hide("chkNewFormat"), R("ACCOUNT RECEIVABLE REPORT - DETAILED")};

    // Several rows below share a window and differ by their steps alone. mnuCompanyProfileNew
    // gives HospNum a fixed value, while mnuCompanyProfileSelect takes it from the selection and
    // so needs a patient check. mnuPayment and mnuRevoke both open frmPayment: the first shows
    // cmdSave, the second shows cmdRevoke, hides the two OR fields with their labels and locks
    // txtRevenueID. Check both rows of such a pair when the window changes.
    QList<Command> t;
    // --- File -----------------------------------------------------------
    t << cmd("mnuCompanyProfileNew", "frmPatientProfile", {P(HospNum, QString())}, Modal)
      << cmd("mnuCompanyProfileSelect", "frmPatientProfile", {P(HospNum, Source::SelectedHospNum)}, Modal, Check::Patient)
      << hand("mnuBlocklist", mnuBlocklist_Click)
      << hand("mnuConsolidatedPatientsAR", mnuConsolidatedPatientsAR_Click)
      << cmd("mnuManualPostingNew", "frmARRegistration", {}, Modeless)
      << cmd("mnuManualPostingSelect", "frmManualPosting", patient, Modal, Check::Patient)
      << cmd("mnuSOA", "frmStatementOfAccountOptions",
             patient + QList<Step>{P("AccountNum", Source::AccountNumOrHospNum)}, Modeless, Check::PatientAndAccount)
      << cmd("mnuPatientsLedger", "frmPatientsLedger",
             patient + QList<Step>{P("AccountNum", Source::SelectedAccountNum)}, Modal, Check::PatientAndAccount)
      << hand("mnuUpdateOfAccountNumber", mnuUpdateOfAccountNumber_Click, {"frmUpDateAccountNum"},
              {"frmUpDateAccountNum.HospNum", "frmUpDateAccountNum.AdmissionNumber"})
      << cmd("mnuPartitionAccount", "frmTransferAccount", patient, Modal, Check::Patient)
      << cmd("mnuSalaryDeduction", "frmSalaryDeduction", {}, Modal);
    // --- Verification and Payment Allocation ------------------------------
    t << cmd("mnuVerification", "frmVerification", {R("OR Verification")}, Modal)
      << cmd("mnuSubAllocationOfPayment", "frmShowAllocation", {FT("P")}, Modal)
      << cmd("mnuBatchPayment", "frmBatchAllocation", {}, Modal)
      << cmd("mnuAdjustmentCorrection", "frmShowAllocation", {FT("A")}, Modal)
      << cmd("mnuDepositToPF", "frmShowAllocationPF", {FT("P")}, Modal);
    // --- Rentals ------------------------------------------------------------
    t << cmd("mnuAssess", RD, rentalsAssess, Modeless)
      << cmd("mnuElectric", "frmKQFRentals", {}, Modal)
      << cmd("mnuRentals", RP, {Show("fraRentals"), Show("fraFooter"), R("KQF Rentals")}, Modeless)
      << cmd("mnuAssess2", RD, rentalsAssess, Modeless)
      << cmd("mnuElectric2", "frmRentals", {}, Modal)
      << cmd("mnuIndividualAssess", "frmIndividualAssess", {}, Modal)
      << cmd("mnuPayment", "frmPayment", {Show("cmdSave")}, Modal)
      << cmd("mnuRevoke", "frmPayment",
             {Show("cmdRevoke"), Hide("Label3"), Hide("txtORNumber"), Hide("Label4"), Hide("txtORAmount"),
              Disable("cmdSearchRevenue"), Lock("txtRevenueID")},
             Modal)
      << cmd("mnuRentalReport", RP, {Show("fraRentals"), R("Rentals")}, Modeless)
      << cmd("mnuMonthlyRental", RP, {Hide("fraRentals"), R("Monthly Rentals")}, Modeless);
    // --- BTQ Reports ----------------------------------------------------------
    t << cmd("mnuReceivableMovement", "frmMovementOptions", {}, Modal)
      << cmd("mnuBTQReceivableAging", "frmAgingOptions", {}, Modal)
      << cmd("mnuCommission", "frmCommission", {}, Modal);
    // --- Maintenance ------------------------------------------------------------
    t << cmd("mnuCompanyInfo", "frmCompanyBF", {}, Modal)
      << hand("mnuInquiryOfGuarantor", mnuInquiryOfGuarantor_Click)
      << cmd("mnuReprintSlip", "frmReprintSlip", {}, Modal)
      << cmd("mnuORCollectionEntry", "frmORDataCorrection", {}, Modal)
      << hand("mnuReceivablesWNoAccountNumber", mnuReceivablesWNoAccountNumber_Click)
      << cmd("mnuUpdateLumpsumPayment", "frmUpdateLumpsum", {}, Modal)
      << cmd("mnuBuildCoMaker", "frmCoMakerEntry", {}, Modal)
      << cmd("mnuARInfo", "frmARInfo", {}, Modal)
      << cmd("mnuSectionHeads", "frmSectionHeads", {}, Modal)
      << cmd("mnuCollectors", "frmCollectors", {}, Modal)
      << cmd("mnuDoctor", "frmDoctorBF", {}, Modal)
      << cmd("mnuEmpDept", "frmUpdateDepartment", {}, Modal)
      << cmd("mnuUnpost", DISB, disbursement(7), Modeless)
      << cmd("mnuUpdateAccount", "frmUpdateStockcardAccountNum", {}, Modeless);
    // --- Toolbar only -------------------------------------------------------------
    t << cmd("OpenZoningForSelected", "frmZoningEntry", patient, Modeless, Check::Patient)
      << cmd("OpenTransferForSelected", "frmTransferAccount", patient, Modal, Check::Patient)
      << hand("CIFile", CIFile_Click, {"frmCIFile"}, {"frmCIFile.HospNum", "frmCIFile.AdmissionNumber"})
      << hand("ER", ER_Click, {"frmERFile"}, {"frmERFile.AdmissionNumber"})
      << cmd("RevTrans", "frmIncomeReportDate", {R("Revenue Transactions")}, Modal)
      << cmd("DocDiscRef", "frmReportPeriodDocReferral", {R("DOCTOR REFERRAL DISCOUNT")}, Modal);
    // --- Procedures nothing calls ---------------------------------------------------
    t << hidden(cmd("ShowPatientProfileNew", "frmPatientProfile", {P(HospNum, QString())}, Modal))
      << hidden(cmd("LookUpListOfAREntries", LOOK, {FT("List Of AR Entries"), P("SearchCriteria", QString())}, Modal))
      << hidden(cmd("LookUpReceivableLedger", LOOK, {FT("RECEIVABLE LEDGER"), P("SearchCriteria", QString())}, Modal))
      << hidden(cmd("LookUpTransactionEntry", LOOK, {FT("Transaction Entry"), P("SearchCriteria", QString())}, Modal))
      << hidden(cmd("LookUpTransactionCorrection", LOOK,
                    {FT("Transaction Correction Entry"), P("SearchCriteria", QString())}, Modal))
      << hidden(cmd("ListOfZeroAccounts", RD, {R("List of Zero Accounts (For Purging)")}, Modal))
      << hidden(cmd("OutstandingDoctorChargesSummary", MFC, {R("OUTSTANDING DOCTOR CHARGES SUMMARY")}, Modal))
      << hidden(cmd("ListOfLumpsumPayments", "frmListOfLumpsumPayments", {}, Modal))
      << hidden(cmd("UnTransmittedDetailedInPatient", ARP, {R("UnTransmitted Accounts - Detailed In Patient")}, Modal))
      << hidden(cmd("UnTransmittedDetailedOutPatient", ARP, {R("UnTransmitted Accounts - Detailed Out Patient")}, Modal))
      << hidden(cmd("TransferPasswordPurging", "frmTransferPassword", {FT("Purging")}, Modeless))
      << hidden(cmd("TransferPasswordOldTransactions", "frmTransferPassword", {FT("Transfer Old Transactions")}, Modeless))
      << hidden(cmd("TransferPasswordRecomputeIn", "frmTransferPassword", {FT("Recompute AR - In Patient")}, Modeless))
      << hidden(cmd("TransferPasswordRecomputeOut", "frmTransferPassword", {FT("Recompute AR - Out Patient")}, Modeless));
    // Comes to the same as hidden(hand(...)). No needs or members are listed, so the entry itself
    // does not tell which windows the function uses.
    Command kestrolan = hand("RunKestrolan", RunKestrolan);
    kestrolan.unreachable = true;
    t << kestrolan;

    // --- Reports: summary, quality objective, aging -------------------------------------
    Command summary = cmd("mnuSummaryofAccts", AG,
                          InitializefrmAgingSteps() + QList<Step>{Hide("optOption(0)"), R("SUMMARY OF ACCOUNTS")}, Modal);
    // The summary row takes the shared frmAging layout first and adds its own steps after it,
    // ReportType last. Further down, rows that open one window with opposite choices write both
    // options: mnuUnpaid sets optOption(0) to 1 and optOption(1) to 0, mnuFullyPaid the reverse,
    // so neither relies on the state the window starts with. mnuProoflist has two variants that
    // differ only in the text of the ReportType.
    t << summary << cmd("mnuChargeInterest", "frmUnpaidBill", {}, Modal)
      << cmd("mnuAdditionalReport", "frmAdditionalReports", {}, Modeless)
      << cmd("mnuPosting", "frmQO", {}, Modal) << cmd("mnuQAPart1", RD, qa("QA PART 1"), Modal)
      << cmd("mnuQAPart2", RD, qa("QA PART 2"), Modal) << cmd("mnuCompanyAging", RD, qa("QA AGING"), Modal)
      << aging(1) << aging(2)
      << cmd("mnuFiscal_1", RM, fiscal("YEAR-END COMPARATIVE REPORT", true), Modal)
      << cmd("mnuFiscal_2", RM, fiscal("FISCAL AGING REPORT - BREAKDOWN", false), Modal)
      << cmd("mnuAgingEmployees", AG, {R("Aging - Employees")}, Modal)
      << cmd("mnuKQFAging", RP,
             {R("Aging Report"), Hide("Label1(0)"), Hide("dtpPeriod(0)"), Show("fraRentals"), Cap("Label1(1)", "REPORT DATE")},
             Modal);
    // --- Reports: others ----------------------------------------------------------------
    t << cmd("mnuMonthlyCensus", RP, {R("Monthly Census")}, Modal)
      << cmd("mnuOPDSOABatchDetailed", RP, {R("Detailed OPD SOA")}, Modeless)
      << cmd("mnuOPDSOABatchSummary", RP, {R("Summarized OPD SOA")}, Modeless)
      << multi("mnuProoflist", {Variant{"KQF", RP, {R("Receivable Discharges - KQF"), Hide("chkCutOff")}, Modeless},
                                Variant{QString(), RP, {R("Receivable Discharges"), Hide("chkCutOff")}, Modeless}})
      << cmd("mnuReceivableDischargesFortheDay", RP, {R("Receivable Discharges")}, Modal)
      << cmd("mnuReceivableDischargesSummary", RP, {R("Receivable Discharges Summary")}, Modeless)
      << cmd("mnuOutPatientAccountStatus", OPD, opdStatus, Modal)
      << cmd("mnuPaymentReport", PS, {R("Payment Summary Report")}, Modal)
      << cmd("mnuScheduleofDiscountReport", RP, {R("Schedule of Discount")}, Modal)
      << cmd("mnuSummaryofDiscount", RP, {R("Summary of Discount")}, Modal)
      << cmd("mnuPromisoryNote", "frmPromisoryNoteReport", {}, Modeless)
      << cmd("mnuSpecialProcedues", RP, {R("Special Procedures Report")}, Modeless)
      << cmd("mnuMultipleCompany", RP, {R("Multiple Company Patients Report")}, Modal)
      << cmd("mnuRefundVoucher", "frmListOfPostedTransactions", {R("Refund Voucher")}, Modal)
      << cmd("mnuMedicareBalances", RP, {R("Medicare Balances Report")}, Modal)
      << hand("mnuCoMakerReport", mnuCoMakerReport_Click)
      << cmd("mnuLumpsum", RP, {R("UnAllocated Lumpsum Payments")}, Modal)
      << cmd("mnuDischarges", RM, {R("Total Discharges per Company")}, Modeless)
      << cmd("mnuFringeBenefit", RP, {Show("fraRentals"), Hide("fraFooter"), R("Fringe Benefit")}, Modeless)
      << cmd("mnuListOfPostedTransactions", "frmListOfPostedTransactions", {R("List of Posted Transactions")}, Modal)
      << cmd("mnuMedicalStaffBenefits", "frmMedicalStaffBenefits", {R("Medical Staff Benefits")}, Modal)
      << hand("mnuBlocklistedPatients", mnuBlocklistedPatients_Click)
      << cmd("mnuSummaryOfPatientWDiagnosis", AG, {R("Summary of Patients with Diagnosis")}, Modal)
      << cmd("mnuCollectorsArea", "frmReportCollectorArea", {}, Modal)
      << cmd("mnuExtensionInPatient", RM, {R("Summary of Monthly Extension - In Patient")}, Modeless)
      << cmd("mnuExtensionOut", RM, {R("Summary of Monthly Extension - Out Patient")}, Modeless)
      << cmd("mnuPersonalAccountsWithBalances", RP, {R("Personal Accounts With Balances")}, Modal)
      << cmd("mnuPersonalAccounts5tUp", RP,
             {Show("lblAmount"), Show("txtAmount"), R("Personal Accounts ( 5,000.00 Up)"), FormCaption("INDIVIDUAL ACCOUNTS")},
             Modal)
      << cmd("mnuQMSHCReport", ARP, {R("Health Care Report")}, Modal)
      << hand("mnuReportComparative", mnuReportComparative_Click, {RM},
              {"frmReportMonth.ReportType", "frmReportMonth.StartDate"})
      << cmd("mnuIncomeInDetailed", "frmRepPeriod", {Module("PeriodReportCode", "1")}, Modeless)
      << cmd("mnuIncomeInSummary", "frmRepPeriod", {Module("PeriodReportCode", "2")}, Modeless)
      << cmd("mnuIncomeOutSummary", "frmRepPeriod", {Module("PeriodReportCode", "3")}, Modeless);

    // --- Reports: Accounts Receivable -----------------------------------------------------
    t << cmd("mnuAccountsReceivableSummary", RP, {R("Summary Report - Accounts Receivable"), FormWidth(9315)}, Modal)
      << cmd("mnuAccountsReceivableDetail", ARP,
             {R("Summary Report - Accounts Receivable"), Show("fraOptions"), Hide("optOption(0)"), Val("optOption(0)", 0)},
             Modal)
      << cmd("mnuAccountsReceivableByClassification", RP, {R("Accounts Receivable - By Classification")}, Modal)
      << cmd("mnuMonthlySummaryOfUnpaidBills", "frmMonthlySummaryOfAR",
             {Show("Label1(2)"), Show("Label1(3)"), Show("dtpPeriod(0)"), Show("dtpPeriod(1)"), R("Monthly Summary of AR")},
             Modal)
      << cmd("mnuARVer1Summary", RP, {R("Account Receivable Report - Summary"), Show("chkBC")}, Modal)
      << cmd("mnuARVer1Detailed", OPD, arDetailed, Modal)
      << cmd("mnuARVer2Summary", RP, {R("Account Receivable Report - Summary (Version 2)")}, Modal)
      << cmd("mnuARVer2Detailed", RP, {R("Account Receivable Report - Detailed (Version 2)")}, Modal)
      << cmd("mnuAgingSchedulebyYear", RP, {R("Schedule - By Year")}, Modal)
      << cmd("mnuAgingScheduleByMonthDetailed", RP, {R("Schedule - By Month(Detailed)")}, Modal)
      << cmd("mnuAgingScheduleByMonthSummarized", RP, {R("Schedule - By Month(Summary)")}, Modal)
      << cmd("mnuAgingScheduleByAging", AG, {R("Receivable Schedule By Age")}, Modeless);
    // --- Reports: Collection Reports -------------------------------------------------------
    t << cmd("mnuDailyColectionReport", RD, {R("Daily Collection Report")}, Modal)
      << cmd("mnuBreakdownOfDailyCollection", RD, {R("Breakdown of Daily Collection")}, Modal)
      << cmd("mnuPaymentSummaryReport", RD, {R("Payment Summary Report")}, Modal)
      << cmd("mnuPaymentAllocationVerification", "frmVerification", {R("Allocation Verification")}, Modal)
      << cmd("mnuUnallocatedCollection", RP, {R("Unallocated Collections")}, Modal)
      << cmd("mnuDoubtfulAccountPayments", RP, {R("Doubtful Account Payments")}, Modal)
      << cmd("mnuBadDebtAccountpayments", RP, {R("Bad Debt Account Payments")}, Modal)
      << cmd("mnuScheduleOfCollections", RP, {R("Schedule of Collection")}, Modal)
      << cmd("mnuMedicalFeeCollectionReport", MFC, {R("Medical Fee Collection"), Show("fraCategory"), P("ReportForm", "NEW")}, Modal)
      << cmd("mnuMedicalFeeCollectionReportReprint", MFC,
             {R("Medical Fee Collection"), Show("fraCategory"), P("ReportForm", QString())}, Modal)
      << cmd("mnuPerformanceCollectionReport", RM, {R("Monthly Performance Collection Report")}, Modal)
      << cmd("mnuBreakdownAnalysis", RD, {R("Breakdown Analysis")}, Modal)
      << cmd("mnuCompanyPaymentDetail", ARP, {R("Company Payment - Detailed")}, Modal)
      << cmd("mnuCompanyPaymentSummary", ARP, {R("Company Payment - Summarized")}, Modal)
      << cmd("mnuOverCollectionDetail", PS, {R("Over All Collection Report")}, Modeless)
      << cmd("mnuOverCollectionSummary", PS, {R("Over All Collection Summary Report")}, Modeless)
      << cmd("mnuOverCollectionByYear", PS, {R("Over All Collection By Year")}, Modeless)
      << cmd("mnuOverCollectionByMonth", PS, {R("Over All Collection By Month")}, Modeless)
      << cmd("mnuARCollectionSummary", ARP, {Hide("chkPF"), R("AR Collection - Summary")}, Modal)
      << cmd("mnuARCollectionDetailed", ARP, {Hide("chkPF"), R("AR Collection - Detailed")}, Modal)
      << cmd("mnuHBPayments", RDE, {R("ALLOCATED HOSPITAL BILL PAYMENTS"), FT16(1)}, Modal)
      << cmd("mnuHBPaymentsDetailed", RDE, {R("ALLOCATED HOSPITAL BILL PAYMENTS - DETAILED"), FT16(1)}, Modal)
      << multi("mnuAllocatedPF", {Variant{"PZV", RDE, {R("PF ALLOCATED PAYMENTS"), FT16(1)}, Modal},
                                  Variant{QString(), ARP, {Cap("Frame1", "Date of Allocation"), R("PF Allocated Payments")}, Modal}});
    // --- Reports: Statement Of Account -----------------------------------------------------
    t << cmd("mnuInpatientOpenIems", "frmOpenItemsReport", {R("I")}, Modal)
      << cmd("mnuOutPatientOpenItems", "frmOpenItemsReport", {R("O")}, Modal)
      << cmd("mnuAllOpenItems", "frmOpenItemsReport", {R("A")}, Modal)
      << cmd("mnuInPatientSOA", SOA, {R("I")}, Modal) << cmd("mnuOutPatientSOA", SOA, {R("O")}, Modal)
      << cmd("mnuAllSOA", SOA, {R("A")}, Modal)
      << cmd("mnuOverallSOAPersonal", RP, {R("Overall Statement of Accounts")}, Modal)
      << cmd("mnuSOAInPatient", "frmSummaryOfUnpaidBills", {P("PatientType", "I"), R("C")}, Modal)
      << cmd("mnuSOAOutPatient", "frmSummaryOfUnpaidBills", {P("PatientType", "O"), R("C")}, Modal)
      << cmd("mnuSOAAll", "frmSummaryOfUnpaidBills", {P("PatientType", "A"), R("C")}, Modal)
      << cmd("mnuUnpaidNoNegative", "frmSummaryOfUnpaidBills", {P("PatientType", "A"), R("P")}, Modal)
      << cmd("mnuUnpaidBillsbyPeriod", "frmUnpaidBills_byPeriod", {}, Modal)
      << cmd("mnuUnpaidbyInvoice", "frmUnpaidbyInvoice", {}, Modeless)
      << cmd("mnuAgingbyCompany", SOA, {R("C")}, Modal)
      << cmd("mnuOPDCharges", OPD,
             {Show("fraPatientType"), Cap("lblSTitle", "Daily Charges"), Cap("lblTitle", "Daily Charges"), R("CHARGES")}, Modal)
      << cmd("mnuRefund", "frmRefund", {}, Modal)
      << cmd("mnuEmployees", "frmAccountsReceivable", {}, Modal)
      << cmd("mnuEmployeesPayments", "frmEmployeesPayments", {}, Modal)
      << cmd("mnuEmployeesMeds", "frmEmployeesMeds", {}, Modal)
      << cmd("mnuSOALudoFormat", "frmStatementOfAccountsLudoFormat", {}, Modal)
      << cmd("mnuKRN", RDE, {R("KRN REPORT"), FT16(6)}, Modal)
      << cmd("mnuTransaction", "frmTransactionReport", {}, Modal)
      << cmd("mnuAccountLedger", ARP,
             {R("Account's Ledger Report"), Disable("optOption(0)"), Hide("optOption(0)"), Show("fraSort"), Show("chkBC")}, Modal)
      << cmd("mnuUnpaid", "frmSubsidiary", {Val("optOption(0)", 1), Val("optOption(1)", 0)}, Modeless)
      << cmd("mnuFullyPaid", "frmSubsidiary", {Val("optOption(0)", 0), Val("optOption(1)", 1)}, Modeless);
    // --- Reports: Transmittal -----------------------------------------------------------------
    t << cmd("mnuInvoicingIn", "frmInvoicing", {P("PatientType", "I")}, Modal)
      << cmd("mnuInvoicingOut", "frmInvoicing", {P("PatientType", "O")}, Modal)
      << cmd("mnuInvoicingAll", "frmInvoicing", {P("PatientType", "A")}, Modal)
      << cmd("mnuInvoicingNew", "frmInvoicing", {}, Modal)
      // A selector left by the unpaid-bills window would turn the reprint
      // window into a picker: reprint mode needs it empty.
      << cmd("mnuInvoicingReprint", "frmInvoiceReprinting", {R(QString())}, Modal)
      << cmd("mnuInvoiceCancellation", "frmInvoiceCancellation", {}, Modal)
      << cmd("mnuEndorsementSummary", SOA, {R("Endorsement"), Show("Frame3"), Hide("Frame2")}, Modal)
      << cmd("mnuTransDetailed", SOA, {R("Endorsement Detailed"), Show("Frame3"), Hide("Frame2")}, Modal)
      << cmd("HMOARSum", ARP, {R("HMO Account Receivable Report - Summary")}, Modal)
      << cmd("mnuHMOARReport", ARP, {R("HMO Account Receivable Report")}, Modal)
      << cmd("mnuUnTransmittedSummary", ARP, {R("UnTransmitted Accounts - Summary")}, Modal)
      << cmd("mnuUnTransmittedDetailed", ARP, {R("UnTransmitted Accounts - Detailed")}, Modal)
      << cmd("mnuTransSOASummary", RDE, {R("TRANSMITTED SOA - SUMMARY"), FT16(1)}, Modal)
      << cmd("mnuTransSOADetailed", RDE, {R("TRANSMITTED SOA - DETAILED"), FT16(1)}, Modal)
      << cmd("mnuAgingTransmittal", RDE, {R("TRANSMITTAL AGING"), FT16(1), Show("chkCutOff")}, Modal)
      << cmd("mnuTransAgingDetailed", RDE, {R("TRANSMITTAL AGING - DETAILED"), FT16(1), Show("chkCutOff")}, Modal)
      << cmd("mnuHMOLedger", RDE, {R("HMO LEDGER"), FT16(1)}, Modal)
      << cmd("mnuAgingbyCompanyOPDInvoice", SOA, {R("E")}, Modal)
      << cmd("mnuAgingbyCompanyWithInvoice", SOA, {R("D")}, Modal);
    // --- Reports: Doctor Reports ----------------------------------------------------------------
    t << cmd("mnuOCDetailed", MFC, {Show("chkWBalances"), R("DOCTOR CHARGES DETAILED")}, Modal)
      << cmd("mnuDoctorsCharges", MFC, {Show("chkWBalances"), R("Doctors Report")}, Modal)
      << cmd("mnuOutstandingDoctorCharges", MFC, {R("Outstanding Doctor Charges")}, Modal)
      << cmd("mnuPaymentstoDoctor", MFC, {R("Doctors Payment Report")}, Modal)
      << cmd("mnuDoctorCommissionLaboratory", RP, {R("Doctors Commission - Laboratory")}, Modal)
      << cmd("mnuDoctorCommissionPT", RP, {R("Doctors Commission - Physical Therapy")}, Modal)
      << cmd("mnuDoctorCommissionOthers", "frmMedicalStaffBenefits",
             {R("Doctors Commission"), P("CommissionType", "NEW")}, Modal)
      << cmd("mnuDoctorCommissionReprint", "frmMedicalStaffBenefits",
             {R("Doctors Commission"), P("CommissionType", "REPRINT")}, Modal)
      << cmd("mnuDetails", DISB, disbursement(1), Modeless) << cmd("mnuSummary", DISB, disbursement(2), Modeless)
      << cmd("mnuSupport", DISB, disbursement(4), Modeless) << cmd("mnuATM", DISB, disbursement(3), Modeless)
      << cmd("mnuPosted", DISB, disbursement(5), Modal) << cmd("mnuLocalPosting", DISB, disbursement(8), Modeless)
      << cmd("mnuAcct", DISB, disbursement(6), Modeless) << cmd("mnuConso", "frmAcctConso", {}, Modeless)
      << hand("mnuForm2307", PrintQuarterlyWithholdingTax, {"frmSelectQuarter"},
              {"frmSelectQuarter.Valid", "frmSelectQuarter.Year", "frmSelectQuarter.Quarter"})
      << cmd("mnuPFPatientLedger_0", MFC, {R("PF Patient's Ledger")}, Modal)
      << cmd("mnuPFPatientLedger_1", MFC, {R("PF AR Report")}, Modal);
    // Rows above that share a window are often told apart by one letter. frmStatementOfAccounts
    // gets I, O or A for in-patients, out-patients or all, and C, D, E, F and G from the aging
    // commands, so a new letter must be none of these. On frmSummaryOfUnpaidBills two values
    // count: mnuSOAAll and mnuUnpaidNoNegative both pass "A" as PatientType and differ by "C" and
    // "P" as ReportType.
    return t;
}


// The additional-reports window's commands, in the order of its menus.
QList<Command> buildAdditionalTable()
{
    // Three rows of the third group open this window. DocDiscRef in the main table opens it as
    // well but spells the name out, so a rename has to cover both places.
    const QString DR = QStringLiteral("frmReportPeriodDocReferral");

    // Sets closesOpener on a copy. The first group uses it up to mnuPostedtransDetailed;
    // mnuPostedCancel and the rows after it leave the flag at its default.
    auto closing = [](Command c) {
        c.closesOpener = true;
        return c;
    };
    // Brings up the third date and its label, which have to be shown together. The rows append
    // this list to a temporary QList<Step>, so the shared list stays as it is.
    const QList<Step> cutOff = {Show("dtpPeriod(2)"), Show("Label1(2)")};
    // The main table writes these two steps out in mnuEndorsementSummary and mnuTransDetailed.
    // mnuTransDetailed stands in both tables with the same steps; here it is also wrapped in
    // closing().
    const QList<Step> endorsement = {Show("Frame3"), Hide("Frame2")};
    // Codes "4" to "9" open frmRepPeriod modally with Frame1 shown. The three rows of the main
    // table that use codes "1" to "3" open it modeless and do not mention Frame1.
    auto income = [](const char *name, const char *code) {
        return cmd(name, "frmRepPeriod", {Module("PeriodReportCode", code), Show("Frame1")}, Modal);
    };
    // chkPF gets a step in either case: shown for mnuSummaryCalendarYear, which passes true, and
    // hidden for the three DOC AGING FISCAL reports, which pass false.
    auto ending = [](const QString &type, bool pf) {
        return QList<Step>{R(type), Cap("Label1", "Ending Date"), Today("dtpReportDate", "MM/dd/yyyy"), Show("chkCutOff"),
                           pf ? Show("chkPF") : Hide("chkPF")};
    };
    // The common part of both variants of mnuAgeDetailed. The NRQ variant adds chkWithPF and
    // chkNewFormat, both selected, and disables the latter so that the format cannot be changed.
    // The ReportType ends in "Hospital" and is not the one aging(1) uses.
    const QList<Step> ageDetailed = {R("Aging - Detail Report Hospital"), Hide("chkWAdd")};

    // Some names here also occur in the main table with another meaning.
    // mnuPersonalAccountsWithBalances opens frmReportMonth here and frmReportPeriod there;
    // mnuSummaryOfPatientWDiagnosis opens frmSummaryOfPatientsDiagnosis here and frmAging there.
    // The two lists must therefore stay separate, and a name identifies a command only together
    // with its table.
    QList<Command> t;
    // --- first "Reports" ---------------------------------------------------------
    t << closing(cmd("mnuUnpaidPerPatient", RP, QList<Step>{R("SCHEDULE - PER PATIENT")} << cutOff, Modal))
      << closing(cmd("mnuUnpaidPerPatientDisc", RP, QList<Step>{R("SCHEDULE - PER PATIENT DISC")} << cutOff, Modal))
      << closing(cmd("mnuEndorsementSummaryInPatient", SOA, QList<Step>{R("Endorsement IN PATIENT")} << endorsement, Modal))
      << closing(cmd("mnuEndorsementSummaryOutPatient", SOA, QList<Step>{R("Endorsement OUT PATIENT")} << endorsement, Modal))
      << closing(cmd("mnuTransDetailed", SOA, QList<Step>{R("Endorsement Detailed")} << endorsement, Modal))
      << closing(cmd("mnuUntransmittedDetailedInPatient", ARP, {R("UnTransmitted Accounts - Detailed In Patient")}, Modal))
      << closing(cmd("mnuUntransmittedDetailedOutpatient", ARP, {R("UnTransmitted Accounts - Detailed Out Patient")}, Modal))
      << closing(cmd("mnuPostedTransSummary", RP, {R("POSTED TRANSACTION SUMMARY")}, Modal))
      << closing(cmd("mnuPostedtransDetailed", RP, {R("POSTED TRANSACTION DETAILED")}, Modal))
      << cmd("mnuPostedCancel", "frmReportDocNumRevoke", {R("REVOKE DOCTOR NUM")}, Modal)
      << income("mnuInOutIncome", "4") << income("mnuInOutIncome_Summary", "5")
      << income("mnuCompanyRebateDetailed", "6") << income("mnuCompanyRebateSummary", "7")
      << income("mnuCompanyPaymentPerORDetailed", "8") << income("mnuCompanyPaymentPerORSummary", "9");
    // --- second "Reports" --------------------------------------------------------
    t << cmd("mnuDailyColectionReport", RD, {R("Daily Collection Report")}, Modal)
      << cmd("mnuBreakdownOfDailyCollection", RD, {R("Breakdown of Daily Collection")}, Modal)
      << cmd("mnuPaymentSummaryReport", RD, {R("Payment Summary Report")}, Modal)
      << cmd("mnuScheduleOfCollections", RP, {R("Schedule of Collection")}, Modal)
      << cmd("mnuMedicalFeeCollectionReport", MFC, {R("Medical Fee Collection"), P("ReportForm", "NEW"), Show("fraCategory")}, Modal)
      << cmd("mnuPerformanceCollectionReport", RM, {R("Monthly Performance Collection Report")}, Modal)
      << cmd("mnuBreakdownAnalysis", RD, {R("Breakdown Analysis")}, Modal)
      << cmd("mnuSOALudoFormat", "frmStatementOfAccountsLudoFormat", {}, Modal)
      << cmd("mnuERShare", "frmERShare", {}, Modal) << cmd("mnuERShareReprint", "frmERShareReprinting", {}, Modal)
      << cmd("mnuOBShare", "frmOBShare", {}, Modal) << cmd("mnuOBShareReprinting", "frmOBShareReprinting", {}, Modal)
      << hand("mnuInquiryOfGuarantor", mnuInquiryOfGuarantor_Click)
      << cmd("mnuListOfPostedTransactions", "frmListOfPostedTransactions", {R("List of Posted Transactions")}, Modal)
      << cmd("mnuSummaryOfPatientWDiagnosis", "frmSummaryOfPatientsDiagnosis", {}, Modal)
      << cmd("mnuCollectorsArea", "frmReportCollectorArea", {}, Modal)
      << cmd("mnuPersonalAccountsWithBalances", RM, {R("Personal Accounts With Balances")}, Modal)
      << hand("mnuReceivablesWNoAccountNumber", mnuReceivablesWNoAccountNumber_Click)
      << cmd("mnuListOfLumpsumPayments", "frmListOfLumpsumPayments", {}, Modal);
    // --- third "Reports" ---------------------------------------------------------
    t << cmd("mnuISIC", RDE, {R("ISIC Report"), FT16(1)}, Modal)
      << cmd("mnuISICVer2", RDE, {R("ISIC Report Ver 2"), FT16(1)}, Modal)
      << cmd("mnuRadRep", "frmReportRadioDateEntry", {R("Radio Report"), FT16(1)}, Modal)
      << cmd("mnuPFARSummary", MFC, {R("PF AR Report Aging")}, Modal)
      << cmd("mnuPFARDetailed", MFC, {R("PF AR Report Aging Detailed")}, Modal)
      << cmd("mnuGenDocRec", DR, {R("DOCTORS RECEIVABLE")}, Modal)
      << cmd("mnuSummaryCalendarYear", RM, ending("YEAR-END COMPARATIVE REPORT CALENDAR YEAR", true), Modal)
      << cmd("mnuDocAgingByFiscalCompany", RM, ending("DOC AGING FISCAL SUMMARY COMPANY", false), Modal)
      << cmd("mnuDocAgingByFiscalSummary", RM, ending("DOC AGING FISCAL SUMMARY", false), Modal)
      << cmd("mnuDocAgingByFiscalDetailed", RM, ending("DOC AGING FISCAL DETAILED", false), Modal)
      << cmd("mnuSeniorReport", RP, {R("SENIOR DISCOUNT REPORT")}, Modal)
      << cmd("mnuAgingwithInvoiceNumber", DR, {R("AGING WITH INVOICE NUMBER")}, Modal)
      << cmd("mnuAgingWithConfinement", DR, {R("AGING BY DCR DATE")}, Modal)
      << multi("mnuAgeDetailed",
               {Variant{QStringLiteral("NRQ"), AG,
                        ageDetailed + QList<Step>{Val("chkWithPF", 1), Val("chkNewFormat", 1), Disable("chkNewFormat")}, Modal},
                Variant{QString(), AG, ageDetailed, Modal}});
    // Rows keep the order of the window's menus, so a new command goes into its group at the place
    // it has there, not simply at the end.
    return t;
}

} // namespace

// Turns frmAging into a form with a single report date: the first date and its label are hidden
// and the second label is renamed. No ReportType is set, so the caller has to add one, as
// mnuSummaryofAccts does. Each call returns a new list that the caller may extend.
QList<Step> InitializefrmAgingSteps()
{
    // The label and the date picker share the top of 350 and sit side by side: the label runs from
    // 1900 to 1900 + 1485 = 3385 and the picker starts at 3500, a gap of 115 twips. A longer
    // caption needs a wider label, and then the picker has to move as well.
    return {FormHeight(4500),
            Hide("chkNewFormat"),
            Hide("chkWithPF"),
            Hide("chkWithCutoff"),
            Hide("chkWAdd"),
            Hide("optOption(2)"),
            Hide("cmdClass"),
            Hide("txtClass(0)"),
            Hide("txtClass(1)"),
            Hide("dtpPeriod(0)"),
            Hide("Label1(0)"),
            Cap("Label1(1)", "REPORT DATE"),
            Width("Label1(1)", 1485),
            Height("Frame2", 900),
            Height("Frame1", 1200),
            Top("Frame1", 1500),
            Left("Label1(1)", 1900),
            Left("dtpPeriod(1)", 3500),
            Top("dtpPeriod(1)", 350),
            Top("Label1(1)", 350),
            Top("optOptions(0)", 3700),
            Top("optOptions(1)", 3700),
            Show("fraRemarks"),
            Show("fraCutOffType")};
}

// The list is not changed after it is built and lives until the program ends, so callers may keep
// the reference or pointers to its commands.
const QList<Command> &CommandTable()
{
    // Built on the first call. The builder reads RP, HospNum and the other QString constants of
    // this file, which are set up at program start, so a static initializer in another file must
    // not call this: the constants might not exist yet.
    static const QList<Command> table = buildTable();
    return table;
}

// Kept apart from CommandTable because the two share some names. A search for a command of the
// additional-reports window has to start from this list.
const QList<Command> &AdditionalReportCommands()
{
    // Built on its own first call, independently of the main table, and bound by the same rule
    // about static initializers.
    static const QList<Command> table = buildAdditionalTable();
    return table;
}

} // namespace commands
