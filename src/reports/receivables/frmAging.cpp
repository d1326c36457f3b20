/*
 * Collects a period, a company or class scope and some layout switches, and turns them into a
 * ReportRun: a template name plus an ordered list of parameters. ReportType steers the whole
 * window. Form_Activate adapts the controls to it, optOptions_Click uses it to choose between
 * printAging and printSummaryOfAccounts, and printAging compares it again to pick the template.
 * For the summary of accounts, remarks are read when the end date changes and stored when the
 * report runs, both under the same date text, so the two sides must keep one date format.
 */
#include "reports/receivables/frmAging.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/EntryFormat.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/TextFunctions.h"
#include "reports/common/ReportWindow.h"
#include "platform/runtime/ProcCall.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

using namespace forms;
using namespace reportkit;

namespace {

const QString kSummaryOfAccounts = QStringLiteral("SUMMARY OF ACCOUNTS");
const QString kDiagnosis = QStringLiteral("SUMMARY OF PATIENTS WITH DIAGNOSIS");
const QString kEmployees = QStringLiteral("AGING - EMPLOYEES");

// Asks the shell user for its connection at each call and hands back a reference, so nothing in
// this window owns or closes it.
db::Connection &conn() { return shellUser().SQLCONNECTION(); }

} // namespace

frmAging::frmAging() { setKeyRules(EntryKeys | TextAndButtonsOnly | EscCloses); }

// Conversion style 101 yields mm/dd/yyyy text, so the match is on characters and any time of day
// in ReportDate drops out. The argument needs its leading zeros: "03/05/2024" can match,
// "3/5/2024" cannot.
Statement frmAging::RemarksQuery(const QString &reportDate)
{
    return Statement("Select Remarks from Billing..tbZevaSummaryOfAccounts_Remarks where "
                     "convert(varchar(10),ReportDate,101) =  ? ",
                     {reportDate});
}

// The name strings given here are the ones the header's Ctl and CtlArray members carry, so a
// rename has to be made in both places. Handlers are attached last, after the starting values are
// set.
void frmAging::build()
{
    setCaption(QStringLiteral("Aging Report"));
    setClientSize(6960, 4560);
    addShadowedTitle(QStringLiteral("Aging Report"), 120, 60, 6720);

    auto *period = add<QGroupBox>(QStringLiteral("Frame2"), 120, 600, 6720, 1500);
    period->setTitle(QStringLiteral("Report Period"));
    addAt<QLabel>(QStringLiteral("Label1"), 0, QStringLiteral("Start Date "), 240, 380, 1000, 285, period);
    auto *start = addAt<QDateEdit>(QStringLiteral("dtpPeriod"), 0, 1260, 350, 1700, 315, period);
    addAt<QLabel>(QStringLiteral("Label1"), 1, QStringLiteral("End Date "), 3300, 380, 1000, 285, period);
    auto *end = addAt<QDateEdit>(QStringLiteral("dtpPeriod"), 1, 4320, 350, 1700, 315, period);
    for (QDateEdit *d : {start, end}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
    }
    // Starts ticked, so the detail and hospital reports take their new-format templates unless the
    // user unticks it or a client code decides first.
    add<QCheckBox>(QStringLiteral("chkNewFormat"), QStringLiteral("New Format"), 240, 840, 1500, 285, period)
        ->setChecked(true);
    add<QCheckBox>(QStringLiteral("chkWAdd"), QStringLiteral("With Address"), 1800, 840, 1600, 285, period);
    add<QCheckBox>(QStringLiteral("chkWithCutoff"), QStringLiteral("With Cut-Off"), 3420, 840, 1500, 285, period);
    add<QCheckBox>(QStringLiteral("chkWithPF"), QStringLiteral("With Prof. Fee"), 4980, 840, 1650, 285, period);
    // The balance row is built hidden, and Form_Activate shows it for the diagnosis report, whose
    // parameters are the only ones that use it. The "0.00" gives that report a valid figure when
    // the user types nothing.
    auto *lblBal = add<QLabel>(QStringLiteral("lblBalance"), QStringLiteral("Balance >=  "), 3300, 1140, 1000, 285, period);
    auto *bal = add<QLineEdit>(QStringLiteral("txtBalance"), 4320, 1110, 1700, 315, period);
    bal->setText(QStringLiteral("0.00"));
    bal->setAlignment(Qt::AlignRight);
    lblBal->setVisible(false);
    bal->setVisible(false);

    auto *scope = add<QGroupBox>(QStringLiteral("Frame1"), 120, 2200, 6720, 1560);
    scope->setTitle(QStringLiteral("Report Options"));
    // Ticked before its click handler is attached, so optOption_Click does not run for it. The
    // disabled code rows below are therefore set by hand to match the "All" scope.
    addAt<QRadioButton>(QStringLiteral("optOption"), 0, QStringLiteral("All"), 240, 300, 1000, 285, scope)
        ->setChecked(true);
    addAt<QRadioButton>(QStringLiteral("optOption"), 1, QStringLiteral("Company"), 1500, 300, 1300, 285, scope);
    addAt<QRadioButton>(QStringLiteral("optOption"), 2, QStringLiteral("Class"), 3000, 300, 1100, 285, scope);
    auto *acct = addAt<QLineEdit>(QStringLiteral("txtAccount"), 0, 240, 700, 1400, 315, scope);
    auto *acctName = addAt<QLineEdit>(QStringLiteral("txtAccount"), 1, 1700, 700, 4320, 315, scope);
    auto *find = add<QPushButton>(QStringLiteral("cmdFind"), QStringLiteral("..."), 6080, 700, 420, 315, scope);
    auto *cls = addAt<QLineEdit>(QStringLiteral("txtClass"), 0, 240, 1100, 1400, 315, scope);
    auto *clsName = addAt<QLineEdit>(QStringLiteral("txtClass"), 1, 1700, 1100, 4320, 315, scope);
    auto *findClass = add<QPushButton>(QStringLiteral("cmdClass"), QStringLiteral("..."), 6080, 1100, 420, 315, scope);
    // Read-only, so a name cannot be typed that differs from its code.
    for (QLineEdit *e : {acctName, clsName})
        e->setReadOnly(true);
    // A name box is enabled with its code box, so Tab from the code lands on
    // a control that runs the code's check.
    for (QWidget *w : std::initializer_list<QWidget *>{acct, acctName, find, cls, clsName, findClass})
        w->setEnabled(false);
    // Going to a browse button does not trigger the check of the code box being left. Otherwise a
    // user with an empty or wrong code would get the error before reaching the list that helps to
    // correct it.
    setCausesValidation(find, false);
    setCausesValidation(findClass, false);

    // Only the summary-of-accounts layout shows these two frames.
    auto *remarks = add<QGroupBox>(QStringLiteral("fraRemarks"), 120, 2760, 2700, 900);
    remarks->setTitle(QStringLiteral("Remarks"));
    add<QTextEdit>(QStringLiteral("txtRemarks"), 120, 260, 2460, 540, remarks)->setAcceptRichText(false);
    auto *cut = add<QGroupBox>(QStringLiteral("fraCutOffType"), 2940, 2760, 3900, 900);
    cut->setTitle(QStringLiteral("Cut-Off Type"));
    // These buttons have their own parent, and Qt makes radio buttons exclusive per parent, so a
    // cut-off choice does not untick the scope chosen in optOption. printSummaryOfAccounts tests
    // only Payment and Transaction; NONE is what remains when neither is ticked.
    add<QRadioButton>(QStringLiteral("optPayment"), QStringLiteral("Payment"), 120, 380, 1250, 285, cut);
    add<QRadioButton>(QStringLiteral("optNone"), QStringLiteral("NONE"), 1400, 380, 1050, 285, cut)->setChecked(true);
    add<QRadioButton>(QStringLiteral("optTrans"), QStringLiteral("Transaction"), 2450, 380, 1400, 285, cut);
    remarks->setVisible(false);
    cut->setVisible(false);

    auto *ok = addAt<QPushButton>(QStringLiteral("optOptions"), 0, QStringLiteral("&OK    "), 3960, 3900, 1380, 480);
    auto *cancel = addAt<QPushButton>(QStringLiteral("optOptions"), 1, QStringLiteral("&Cancel"), 5460, 3900, 1380, 480);
    ok->setFlat(true);
    cancel->setFlat(true);
    // Cancel must work even while a code or the balance is invalid.
    setCausesValidation(cancel, false);

    onClick(optOption, [this](int Index) { optOption_Click(Index); });
    onClick(cmdFind, [this] { BrowseCode(*this, txtAccount(0), true); });
    onClick(cmdClass, [this] { BrowseCode(*this, txtClass(0), true); });
    // Index 1 is the name box, and leaving it checks nothing.
    onValidate(txtAccount, [this](int Index, bool &Cancel) {
        if (Index == 0)
            CheckCodePair(txtAccount(0), txtAccount(1),
                          {Lookup::Company, true, QStringLiteral("Account Code does not exist...")}, Cancel);
    });
    // The class code is checked only while the Class scope is ticked; under another scope the box
    // can be left without a look-up.
    onValidate(txtClass, [this](int Index, bool &Cancel) {
        if (Index == 0 && Ticked(optOption(2)))
            CheckCodePair(txtClass(0), txtClass(1),
                          {Lookup::BusinessClass, false, QStringLiteral("Account Code does not exist...")}, Cancel);
    });
    // Selects the text on entry, so that typing replaces the old figure instead of adding to it.
    onGotFocus(txtBalance, [this] { txtBalance->setSelection(0, Text(txtBalance).trimmed().size()); });
    onValidate(txtBalance, [this](bool &Cancel) { txtBalance_Validate(Cancel); });
    onChange(dtpPeriod, [this](int Index) { dtpPeriod_Change(Index); });
    onClick(optOptions, [this](int Index) { optOptions_Click(Index); });
}

void frmAging::Form_Load()
{
    const QDate today = QDate::currentDate();
    {
        // The block ties q to the two date assignments, which change the boxes dtpPeriod_Change
        // listens to. It is gone again before the captions are set.
        Quiet q(this);
        dtpPeriod(0)->setDate(today);
        dtpPeriod(1)->setDate(today);
    }
    setCaption(lblSTitle, ReportType);
    setCaption(lblTitle, ReportType);
    setCaption(QStringLiteral("Aging Report"));
}

void frmAging::Form_Activate()
{
    // An opener that lays the window out first stores the selector after the load.
    if (!ReportType.isEmpty() && Text(lblTitle) != ReportType) {
        setCaption(lblSTitle, ReportType);
        setCaption(lblTitle, ReportType);
    }
    // Upper-cased once here because the constants are in capitals; an opener may pass "Aging -
    // Employees" and still match.
    const QString type = ReportType.toUpper();
    // This report works by class only, so the other two scopes are locked and Class is ticked for
    // the user. The focus is set last: optOption_Click moves it to the class code, and this brings
    // it back to the start date.
    if (type == kDiagnosis) {
        setEnabled(optOption(0), false);
        setEnabled(optOption(1), false);
        setVisible(chkWithPF, false);
        setVisible(chkWithCutoff, false);
        setValue(optOption(2), 1);
        setVisible(lblBalance, true);
        setVisible(txtBalance, true);
        SetFocus(dtpPeriod(0));
    } else if (type == kEmployees) {
        // Only "All" is locked, so an employees' report can still be narrowed to a company. The
        // class is preset to "E", and optOption_Click makes an exception for this report so that
        // the code survives a change of scope.
        setEnabled(optOption(0), false);
        setText(txtClass(0), QStringLiteral("E"), Events::Suppress);
        setValue(optOption(2), 1);
        setValue(chkWithPF, 1);
    }
}

// Enables the row of the chosen scope and empties the others. The clearing matters because
// printAging reads both codes whatever the scope: a company typed before switching back to "All"
// would otherwise still filter the report.
void frmAging::optOption_Click(int Index)
{
    const bool company = Index == 1, cls = Index == 2;
    setEnabled(txtAccount(0), company);
    setEnabled(cmdFind, company);
    setEnabled(txtAccount(1), company);
    setEnabled(txtClass(0), cls);
    setEnabled(cmdClass, cls);
    setEnabled(txtClass(1), cls);
    if (!company)
        ClearCodePair(txtAccount(0), txtAccount(1));
    // Employees' aging keeps its class code even under the Company scope, since the "E" set in
    // Form_Activate still has to reach the parameters.
    if (!cls && ReportType.toUpper() != kEmployees)
        ClearCodePair(txtClass(0), txtClass(1));
    // Must follow the enabling above, because Qt gives no focus to a disabled widget.
    if (company)
        SetFocus(txtAccount(0));
    else if (cls)
        SetFocus(txtClass(0));
}

// A valid amount is written back in the AmountText form. A blank or unreadable one brings the
// message, resets the box to "0.00" and sets Cancel to hold the user there; the reset value passes
// on the next attempt.
void frmAging::txtBalance_Validate(bool &Cancel)
{
    const Currency::Typed v = Currency::fromTyped(Text(txtBalance), QStringLiteral("Balance"), 4);
    // The blank test stands apart from ok(), so an empty box is refused whatever fromTyped makes
    // of it.
    if (v.ok() && !Text(txtBalance).trimmed().isEmpty()) {
        setText(txtBalance, AmountText(v.value), Events::Suppress);
        return;
    }
    MsgBox(QStringLiteral("Invalid number!"), Icon::Critical);
    setText(txtBalance, QStringLiteral("0.00"), Events::Suppress);
    Cancel = true;
}

void frmAging::dtpPeriod_Change(int Index)
{
    // The remarks belong to the summary of accounts' report date only.
    if (Index != 1 || !Visible(fraRemarks))
        return;
    // Overwrites what is in the box, including remarks typed but not yet printed, since only
    // printSummaryOfAccounts stores them. The date to be printed should be chosen before the
    // remarks are typed.
    db::Recordset rs = conn().execute(RemarksQuery(Mdy(dtpPeriod(1)->date())));
    // A date without remarks shows none, so they are never saved under it by mistake.
    setText(txtRemarks, rs.eof() ? QString() : rs.text(QStringLiteral("Remarks")), Events::Suppress);
}

// Index 0 is OK and index 1 is Cancel.
void frmAging::optOptions_Click(int Index)
{
    if (Index == 1) {
        unload();
        return;
    }
    // Leaves before the period check because this report uses the end date alone, so a start date
    // later than it does not matter.
    if (ReportType.toUpper() == kSummaryOfAccounts) {
        printSummaryOfAccounts();
        return;
    }
    // The period is checked only while the start box is showing; a user could not correct a date
    // that is hidden.
    if (Visible(dtpPeriod(0)) && !CheckReportPeriod(dtpPeriod(0)->date(), dtpPeriod(1)->date()))
        return;
    printAging();
}

// Parameters are positional and their order differs between reports, so each list belongs to the
// templates chosen just above it. An entry cannot be moved or dropped without changing those
// templates too.
void frmAging::printAging()
{
    const QString type = ReportType.toUpper();
    const QDate s = dtpPeriod(0)->date(), e = dtpPeriod(1)->date();
    // The end date is kept in two forms. The detail, hospital, summary and employees' reports take
    // Eplus, while the diagnosis and by-age reports take the plain E.
    const QString S = Mdy(s), E = Mdy(e), Eplus = MdyEnd(e);
    const QString A = Text(txtAccount(0)).trimmed();
    const QString C = Text(txtClass(0)).trimmed();
    const QString CN = Text(txtClass(1)).trimmed();
    const bool pf = Ticked(chkWithPF), newFormat = Ticked(chkNewFormat), withAddress = Ticked(chkWAdd);
    const QString PF = Flag(pf), CO = Flag(Ticked(chkWithCutoff)), WA = Flag(withAddress);
    // These two client codes can override the user's switches in the template choices below, so
    // their tests have to stay ahead of the general ones.
    const bool tnx = ClientName == QLatin1String("TNX"), nrq = ClientName == QLatin1String("NRQ");

    ReportRun run;
    run.groupTree = true;
    // The first match wins. With neither client code, Prof. Fee and address ticked and new format
    // unticked, the choice falls through to Aging_PFWAdd_Ver2.rpt; with all three unticked it is
    // Aging_Ver2.rpt. The second client code fixes the template only when no address is wanted,
    // and otherwise follows the general rules.
    if (type == QLatin1String("AGING - DETAIL REPORT")) {
        if (tnx)
            run.templateName = QStringLiteral("Aging.rpt");
        else if (nrq && !withAddress)
            run.templateName = QStringLiteral("AgingWAdd_Ver2.rpt");
        else if (!pf)
            run.templateName = (newFormat || withAddress) ? QStringLiteral("AgingWAdd_Ver2.rpt") : QStringLiteral("Aging_Ver2.rpt");
        else if (newFormat)
            run.templateName = QStringLiteral("Aging_WAdd_Ver2_PFNew.rpt");
        else
            run.templateName = withAddress ? QStringLiteral("Aging_PFWAdd_Ver2.rpt") : QStringLiteral("Aging_PF_Ver2.rpt");
        run.params = {S, Eplus, Address1, A, C, PF, CO, WA};
        run.caption = QStringLiteral("Aging - Detail Report");
        run.exportOffer = ExportOffer::EveryClient;
    } else if (type == QLatin1String("AGING - DETAIL REPORT HOSPITAL")) {
        // New format is tested before Prof. Fee, so with both ticked the fee does not affect the
        // template, though its flag is still passed. The address switch plays no part here.
        if (tnx)
            run.templateName = QStringLiteral("Aging.rpt");
        else if (newFormat)
            run.templateName = QStringLiteral("Aging_Ver2NRQ.rpt");
        else
            run.templateName = pf ? QStringLiteral("Aging_PFWAdd_Ver2.rpt") : QStringLiteral("AgingWAdd_Ver2.rpt");
        run.params = {S, Eplus, Address1, A, C, PF, CO};
        run.caption = QStringLiteral("Aging - Detail Report New Version");
        run.exportOffer = ExportOffer::EveryClient;
    } else if (type == QLatin1String("AGING - SUMMARY REPORT")) {
        if (nrq)
            run.templateName = QStringLiteral("AgingSummary_Ver2.rpt");
        else if (tnx)
            run.templateName = QStringLiteral("AgingSummary.rpt");
        else
            run.templateName = pf ? QStringLiteral("AgingSummary_PF_Ver2.rpt") : QStringLiteral("AgingSummary_Ver2.rpt");
        // The eighth value is the employee code, where the detail report has its address flag.
        run.params = {S, Eplus, Address1, A, C, PF, CO, shellUser().employeecode()};
        run.caption = QStringLiteral("Aging - Summary Report");
        run.exportOffer = ExportOffer::EveryClient;
    } else if (type == kEmployees) {
        run.templateName = pf ? QStringLiteral("Aging_PF_Employee.rpt") : QStringLiteral("Aging_Employee_Ver2.rpt");
        run.params = {S, Eplus, Address1, A, C, PF, CO};
        run.caption = QStringLiteral("Aging - Detail Report");
        run.exportOffer = ExportOffer::ClientKQF;
    } else if (type == kDiagnosis) {
        run.templateName = QStringLiteral("SummaryOfPatientWithDiagnosis.rpt");
        // No company code is passed, but the class goes in as both code and name. The balance is
        // parsed with the same arguments as in txtBalance_Validate, so the report gets the number
        // that was accepted there.
        run.params = {S, E, Address1, C, CN, Currency::fromTyped(Text(txtBalance), QStringLiteral("Balance"), 4).value.toVariant()};
        run.caption = ReportType;
        run.groupTree = false;
        run.exportOffer = ExportOffer::ClientKQF;
    } else if (type == QLatin1String("RECEIVABLE SCHEDULE BY AGE")) {
        run.templateName = QStringLiteral("AgingByYear.rpt");
        // Here the two codes come before the address, unlike in the aging reports above.
        run.params = {S, E, A, C, Address1, shellUser().employeename()};
        run.caption = QStringLiteral("Accounts Receivable Schedule - By Aging");
        run.exportOffer = ExportOffer::ClientKQF;
    } else {
        // An unknown type has no template, so it must return before RunReport.
        NoReportFor(ReportType);
        return;
    }
    RunReport(*this, run);
}

void frmAging::printSummaryOfAccounts()
{
    // The report date is the end date; the start date is not read.
    const QString D = Mdy(dtpPeriod(1)->date()), Dplus = MdyEnd(dtpPeriod(1)->date());
    const QString A = Text(txtAccount(0)).trimmed();
    const QString user = shellUser().employeecode(), userName = shellUser().employeename();
    const bool payment = Ticked(optPayment);
    const QString remarks = Text(txtRemarks);

    ReportRun run;
    run.caption = QStringLiteral("Summary of Accounts");
    run.exportOffer = ExportOffer::ClientKQF;
    // The payment cut-off takes its figures by way of a table that run.fill loads first. The
    // account code therefore goes to that procedure and not to the report, while the user code
    // goes to both.
    if (payment) {
        run.templateName = QStringLiteral("SummaryOfAccountsCompanyBeginBal_withDumpTable.rpt");
        run.params = {Company, Address1, D, userName, user, Dplus};
        run.subreports = {{QStringLiteral("Balance"), {D, user, Dplus}}};
    } else {
        // Under the Company scope, Transaction gives SummaryOfAccountsCompany.rpt and NONE gives
        // the PFPayment one. Under other scopes both give SummaryOfAccounts.rpt.
        if (Ticked(optOption(1)))
            run.templateName = Ticked(optTrans) ? QStringLiteral("SummaryOfAccountsCompany.rpt")
                                                   : QStringLiteral("SummaryOfAccountsCompanyPFPayment.rpt");
        else
            run.templateName = QStringLiteral("SummaryOfAccounts.rpt");
        // The date is passed twice on purpose of position, first and sixth here, first and fourth
        // in the subreport, so neither is a spare.
        run.params = {D, Dplus, A, Company, Address1, D, userName};
        run.subreports = {{QStringLiteral("Balance"), {D, Dplus, A, D}}};
    }
    // Captures the locals by reference, so it has to run before this function returns. An empty
    // remarks box stores nothing, which also means that clearing the text does not remove remarks
    // already kept for the date.
    run.fill = [&] {
        // Remarks are kept under the report date in the one form the look-up reads.
        if (!remarks.isEmpty())
            conn().execute(ProcCall(QStringLiteral(" Billing..sp_Zeva_InsertSummaryofAccounts"), {D, remarks}));
        if (payment)
            conn().execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_SummaryOfAccounts_Balance_DumpTable"),
                                    {D, Dplus, A, user}));
    };
    RunReport(*this, run);
}
