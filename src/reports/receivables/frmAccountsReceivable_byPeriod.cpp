/*
 * Lets the user pick a period, an account and a signatory, and runs the report that ReportType
 * names. build() creates the controls and wires their events, Form_Load() adapts them to the
 * report, and Form_Activate() closes up the layout once the opener has shown or hidden rows. The
 * event handlers keep the account kind, the All/Specific choice and the code box in agreement. On
 * OK, optOptions_Click() checks the period and asks reportChoice() for the template and its
 * values, read from the controls at that moment. ReportType must be set before the window loads,
 * since the headings and enabled controls are derived from it.
 */
#include "reports/receivables/frmAccountsReceivable_byPeriod.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "reports/common/ReportWindow.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;
using namespace reportkit;

namespace {

// The selectors are compared with ReportType.toUpper(), so they must be written in capitals here;
// one lower-case letter would keep a report from ever matching.
const QString kSummary = QStringLiteral("SUMMARY REPORT - ACCOUNTS RECEIVABLE");
const QString kPaymentDetailed = QStringLiteral("COMPANY PAYMENT - DETAILED");
const QString kPaymentSummary = QStringLiteral("COMPANY PAYMENT - SUMMARIZED");
const QString kHealthCare = QStringLiteral("HEALTH CARE REPORT");
const QString kCollectionSummary = QStringLiteral("AR COLLECTION - SUMMARY");
const QString kCollectionDetailed = QStringLiteral("AR COLLECTION - DETAILED");
const QString kHmo = QStringLiteral("HMO ACCOUNT RECEIVABLE REPORT");
const QString kHmoSummary = QStringLiteral("HMO ACCOUNT RECEIVABLE REPORT - SUMMARY");
const QString kLedger = QStringLiteral("ACCOUNT'S LEDGER REPORT");
const QString kAllocatedPF = QStringLiteral("PF ALLOCATED PAYMENTS");

// The untransmitted-account reports and the HMO detail share one list of values.
const QHash<QString, QString> &sevenValueTemplates()
{
    // Built on the first call, when the file-level names used as keys already exist. A further
    // report that takes the same seven values needs only a new row here, not a branch in
    // reportChoice().
    static const QHash<QString, QString> t{
        {kHmo, QStringLiteral("HMODetailedAccountReceivableReport.rpt")},
        {QStringLiteral("UNTRANSMITTED ACCOUNTS - SUMMARY"), QStringLiteral("UnTransmittedAccountsSummary.rpt")},
        {QStringLiteral("UNTRANSMITTED ACCOUNTS - DETAILED"), QStringLiteral("UnTransmittedAccountsDetailed.rpt")},
        {QStringLiteral("UNTRANSMITTED ACCOUNTS - DETAILED IN PATIENT"),
         QStringLiteral("UnTransmittedAccountsDetailedInPatient.rpt")},
        {QStringLiteral("UNTRANSMITTED ACCOUNTS - DETAILED OUT PATIENT"),
         QStringLiteral("UnTransmittedAccountsDetailedOutPatient.rpt")},
        {kAllocatedPF, QStringLiteral("DoctorsAllocatedPayment.rpt")},
    };
    return t;
}

// The longest report names do not fit the heading at its full size: the
// title and its shadow are set as large as the width allows.
void fitTitle(QLabel *title, QLabel *shadow, const QString &text)
{
    // Sizes 16 down to 11 are measured and the first that fits is kept. If none fits, the loop
    // ends at 10, which is used without measuring. The label must have its final width by now, so
    // this runs after build().
    int points = 16;
    for (; points > 10; --points) {
        QFont f = title->font();
        f.setPointSize(points);
        f.setBold(true);
        if (QFontMetrics(f).horizontalAdvance(text) <= title->width() - 4) // room for the shadow
            break;
    }
    const QString font = QStringLiteral("font-size: %1pt; font-weight: bold").arg(points);
    title->setStyleSheet(QStringLiteral("color: #000080; ") + font);
    shadow->setStyleSheet(QStringLiteral("color: #808080; ") + font);
}

} // namespace

frmAccountsReceivable_byPeriod::frmAccountsReceivable_byPeriod() { setKeyRules(EntryKeys | EscCloses); }

// The names given here must match those the Ctl and CtlArray members carry in the header, because
// the members reach their controls by name. The index given to addAt() is the one the handlers
// receive.
void frmAccountsReceivable_byPeriod::build()
{
    const QString title = QStringLiteral("Accounts Receivable");
    setCaption(title);
    setClientSize(7800, 5520);
    addShadowedTitle(title, 120, 60, 7560);

    // The period; the ledger report also sorts, three reports offer the fees.
    auto *dates = addPeriodFrame(QStringLiteral("Cut Off Date"), 600, 1380);
    // The sort frame (760 to 1300) and the fee box (860 to 1145) take the same place inside the
    // period frame, so only one of them can be shown at a time. Both start hidden.
    auto *sort = add<QGroupBox>(QStringLiteral("fraSort"), 240, 760, 4200, 540, dates);
    sort->setTitle(QStringLiteral("SORT BY"));
    add<QRadioButton>(QStringLiteral("optAdmission"), QStringLiteral("Admission"), 150, 230, 1700, 285, sort)
        ->setChecked(true);
    add<QRadioButton>(QStringLiteral("optTransDate"), QStringLiteral("Transaction Date"), 1950, 230, 2150, 285, sort);
    sort->setVisible(false);
    add<QCheckBox>(QStringLiteral("chkPF"), QStringLiteral("With Professional Fee"), 240, 860, 2800, 285, dates)
        ->setVisible(false);

    auto *opts = add<QGroupBox>(QStringLiteral("Frame2"), 120, 2100, 7560, 2340);
    opts->setTitle(QStringLiteral("Report Options"));
    // Radio buttons of one parent are one choice, nested frames included:
    // the account kinds lie over the options frame, not inside it.
    auto *kinds = add<QGroupBox>(QStringLiteral("fraOptions"), 360, 2340, 7080, 540);
    add<QRadioButton>(QStringLiteral("optAll"), QStringLiteral("All"), 150, 230, 1200, 285, kinds)->setChecked(true);
    add<QRadioButton>(QStringLiteral("optCompany"), QStringLiteral("Company"), 1500, 230, 1500, 285, kinds);
    add<QRadioButton>(QStringLiteral("optPersonal"), QStringLiteral("Personal"), 3150, 230, 1500, 285, kinds);
    add<QRadioButton>(QStringLiteral("optBC"), QStringLiteral("Business Class"), 4800, 230, 2100, 285, kinds);
    kinds->setVisible(false);
    addAt<QRadioButton>(QStringLiteral("optOption"), 0, QStringLiteral("All"), 240, 900, 1100, 285, opts)
        ->setChecked(true);
    addAt<QRadioButton>(QStringLiteral("optOption"), 1, QStringLiteral("Specific"), 1440, 900, 1300, 285, opts);
    add<QCheckBox>(QStringLiteral("chkBC"), QStringLiteral("By Business Class"), 3000, 900, 2400, 285, opts)
        ->setVisible(false);
    // The name box follows the code box in the tab order and takes the
    // focus, so leaving the code with Tab runs its check.
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 0, 240, 1260, 1400, 315, opts);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 1, 1700, 1260, 5160, 315, opts)->setReadOnly(true);
    auto *find = add<QPushButton>(QStringLiteral("cmdFind"), QStringLiteral("..."), 6920, 1260, 420, 315, opts);
    addAt<QLabel>(QStringLiteral("Lable1"), 0, QStringLiteral("Certified by:"), 240, 1770, 1200, 285, opts);
    addAt<QLineEdit>(QStringLiteral("txtCollector"), 0, 1440, 1740, 1200, 315, opts);
    addAt<QLineEdit>(QStringLiteral("txtCollector"), 1, 2700, 1740, 4160, 315, opts)->setReadOnly(true);
    auto *build0 = addAt<QPushButton>(QStringLiteral("cmdBuild"), 0, QStringLiteral("..."), 6920, 1740, 420, 315, opts);
    // Pressing a lookup button must not run the check of the box being left; otherwise a
    // half-typed code would stand in the way of opening the list meant to find it.
    setCausesValidation(find, false);
    setCausesValidation(build0, false);

    addAt<QLabel>(QStringLiteral("Label3"), 2,
                  QStringLiteral("Enter Account Number for specific company  or <ESC>/Cancel to exit"), 120, 4620, 4560,
                  600)
        ->setWordWrap(true);
    auto *ok = addAt<QPushButton>(QStringLiteral("optOptions"), 0, QStringLiteral("&OK"), 4800, 4620, 1380, 480);
    auto *cancel = addAt<QPushButton>(QStringLiteral("optOptions"), 1, QStringLiteral("&Cancel"), 6300, 4620, 1380, 480);
    ok->setFlat(true);
    cancel->setFlat(true);
    // Cancel skips the check too, so the user can leave with an unknown code still in the box.
    setCausesValidation(cancel, false);

    onClick(optAll, [this] { accountKind_Click(false); });
    onClick(optPersonal, [this] { accountKind_Click(false); });
    onClick(optCompany, [this] { accountKind_Click(true); });
    onClick(optBC, [this] { accountKind_Click(true); });
    // A code typed as a company is no business class, nor the reverse.
    onClick(chkBC, [this] { ClearCodePair(txtAccount(0), txtAccount(1)); });
    onClick(optOption, [this](int Index) { optOption_Click(Index); });
    SpecificOpensCode(*this, optOption, txtAccount(0), cmdFind);
    // Entering either account box chooses Specific. The name box is not disabled along with the
    // code box, so it can still take the focus under All or Personal; the enabled test keeps
    // Specific from being chosen there.
    onGotFocus(txtAccount, [this](int) {
        if (Enabled(optOption(1)))
            setValue(optOption(1), 1);
    });
    onValidate(txtAccount, [this](int Index, bool &Cancel) { txtAccount_Validate(Index, Cancel); });
    onClick(cmdFind, [this] { BrowseCode(*this, txtAccount(0), false); });
    ConnectSignatory(*this, txtCollector, cmdBuild, nullptr);
    for (QDateEdit *d : {dtpBeginningDate.get(), dtpEndingDate.get()})
        EnterMovesOn(*this, d);
    onClick(optOptions, [this](int Index) { optOptions_Click(Index); });
}

void frmAccountsReceivable_byPeriod::Form_Load()
{
    setCaption(lblSTitle, ReportType);
    setCaption(lblTitle, ReportType);
    fitTitle(lblTitle, lblSTitle, ReportType);
    const QDate today = ServerToday();
    {
        Quiet q(this);
        for (QDateEdit *d : {dtpBeginningDate.get(), dtpEndingDate.get()}) {
            d->setMaximumDate(today);
            d->setDate(today);
        }
    }
    const QString type = ReportType.toUpper();
    if (type == kHealthCare)
        setEnabled(optOption(0), false); // stays chosen
    if (type == kPaymentDetailed || type == kPaymentSummary || type == kSummary)
        setVisible(chkPF, true);
    // Hiding the All button does not untick it. Until Specific is chosen, accountSelector() still
    // answers an empty code for these two reports.
    if (type == kHmo || type == kHmoSummary) {
        setVisible(optOption(0), false);
        setEnabled(optOption(0), false);
    }
    // build() ticks optAll for every report, even where the account kinds stay hidden, so the
    // report name has to be tested as well. Without that test the other reports would lose their
    // Specific choice.
    if (type == kSummary && Ticked(optAll)) {
        setEnabled(optOption(1), false);
        setEnabled(txtAccount(0), false);
        setEnabled(cmdFind, false);
    }
}

// Every position is worked out from constants, not from where a control stands now, so repeated
// activation gives the same layout. With no optional row, the period frame is 860 high, the
// options frame starts at 600 + 860 + 120 = 1580, the buttons at 1580 + 1500 + 180 = 3260, and the
// window is 4160 high. With the fee box and the account kinds these become 1260, 1980, 4320 and
// 5220.
void frmAccountsReceivable_byPeriod::Form_Activate()
{
    // The openers show or hide the sort, fee and account-kind rows; the
    // frames close up around what is shown.
    auto top = [](QWidget *w, int twips) { place(w, Left(w), twips, Width(w), Height(w)); };
    auto height = [](QWidget *w, int twips) { place(w, Left(w), Top(w), Width(w), twips); };
    const int frame1 = Visible(fraSort) ? 1380 : Visible(chkPF) ? 1260 : 860;
    height(Frame1, frame1);
    const int frame2Top = 600 + frame1 + 120;
    const int kinds = Visible(fraOptions) ? 660 : 0;
    top(Frame2, frame2Top);
    height(Frame2, 1500 + kinds);
    // The account kinds are a child of the window, so their top includes that of the options
    // frame. The controls moved below are children of that frame and are placed relative to it.
    top(fraOptions, frame2Top + 240);
    for (QWidget *w : std::initializer_list<QWidget *>{optOption(0), optOption(1), chkBC})
        top(w, 240 + kinds);
    for (QWidget *w : std::initializer_list<QWidget *>{txtAccount(0), txtAccount(1), cmdFind})
        top(w, 600 + kinds);
    for (QWidget *w : std::initializer_list<QWidget *>{txtCollector(0), txtCollector(1), cmdBuild(0)})
        top(w, 1080 + kinds);
    top(Lable1(0), 1110 + kinds);
    const int bottom = frame2Top + 1500 + kinds + 180;
    for (QWidget *w : std::initializer_list<QWidget *>{Label3(2), optOptions(0), optOptions(1)})
        top(w, bottom);
    setClientSize(7800, bottom + 900);
}

// All and Personal pass false, Company and Business Class pass true. The code is cleared on every
// change, so a company code is not carried over as a class code. This matters for All too:
// Specific may stay ticked while disabled, and accountSelector() then still reads the code box.
void frmAccountsReceivable_byPeriod::accountKind_Click(bool specificAllowed)
{
    setEnabled(optOption(1), specificAllowed);
    setEnabled(txtAccount(0), specificAllowed);
    setEnabled(cmdFind, specificAllowed);
    ClearCodePair(txtAccount(0), txtAccount(1));
}

// The code box is enabled before it is given the focus, because a disabled control cannot take it.
// Going back to All clears code and name, so no old account reaches the report.
void frmAccountsReceivable_byPeriod::optOption_Click(int Index)
{
    const bool specific = Index == 1;
    setEnabled(txtAccount(0), specific);
    setEnabled(cmdFind, specific);
    if (!specific)
        ClearCodePair(txtAccount(0), txtAccount(1));
    else
        SetFocus(txtAccount(0));
}

void frmAccountsReceivable_byPeriod::txtAccount_Validate(int Index, bool &Cancel)
{
    // Only the code box is checked; the name box is read-only.
    if (Index != 0)
        return;
    // Either control can mark the code as a business class: the check box, or the button among the
    // account kinds. Anything else is looked up as a company.
    if (Ticked(chkBC) || Ticked(optBC))
        CheckCodePair(txtAccount(0), txtAccount(1),
                      {Lookup::BusinessClass, false, QStringLiteral("Business Code does not exist...")}, Cancel);
    else
        CheckCodePair(txtAccount(0), txtAccount(1), {Lookup::Company, true, QStringLiteral("Account Code does not exist...")},
                      Cancel);
}

// Answers "PERSONAL", the code as typed, or an empty string for all accounts. Personal is tested
// first and so wins over whatever All/Specific shows.
QString frmAccountsReceivable_byPeriod::accountSelector() const
{
    if (Ticked(optPersonal))
        return QStringLiteral("PERSONAL");
    return Ticked(optOption(1)) ? Text(txtAccount(0)) : QString();
}

// 1 is personal and 2 is company; 3 covers both All and Business Class. The selector passed along
// with it carries the class code, if one was entered.
int frmAccountsReceivable_byPeriod::accountKind() const
{
    if (Ticked(optPersonal))
        return 1;
    return Ticked(optCompany) ? 2 : 3;
}

// The values are matched to the template by position, so their number and order in each branch
// must agree with that template. The method only reads the controls and changes nothing.
frmAccountsReceivable_byPeriod::Choice frmAccountsReceivable_byPeriod::reportChoice() const
{
    const QString type = ReportType.toUpper();
    const QString B = Mdy(dtpBeginningDate->date()), E = Mdy(dtpEndingDate->date());
    const QString selector = accountSelector();
    const QString certifier = Text(txtCollector(1));
    const QString preparer = shellUser().employeename();
    Choice c;
    // The group tree is on unless a branch turns it off, the opposite of the default in Choice.
    c.groupTree = true;
    if (type == kSummary) {
        c.templateName = Ticked(chkPF) ? QStringLiteral("AccountsReceivableDetail_WithPF.rpt")
                                       : QStringLiteral("AccountsReceivableDetail.rpt");
        c.params = {B, E, selector, Address1, accountKind()};
    } else if (type == kPaymentDetailed || type == kPaymentSummary) {
        c.templateName = type == kPaymentDetailed ? QStringLiteral("CompanyPaymentDetailed.rpt")
                                                  : QStringLiteral("CompanyPaymentSummary.rpt");
        // The fee flag is reversed: a ticked box sends 0, an unticked one sends 1.
        c.params = {B, E, selector, Ticked(chkPF) ? 0 : 1};
    } else if (type == kHealthCare) {
        c.templateName = QStringLiteral("HealthCare.rpt");
        c.params = {B, E, selector, Text(txtAccount(1)).trimmed(), QMSHCLimit.toVariant()};
        c.groupTree = false;
    } else if (type == kCollectionSummary || type == kCollectionDetailed) {
        c.templateName = type == kCollectionSummary ? QStringLiteral("rptARCollectionSummary.rpt")
                                                    : QStringLiteral("rptARCollectionDetailed.rpt");
        c.params = {B, E, selector, Company};
        c.groupTree = type == kCollectionDetailed;
    } else if (type == kHmoSummary) {
        c.templateName = QStringLiteral("HMOAccountReceivableSummary.rpt");
        c.params = {B, E, selector, Text(txtAccount(1)), Company, Address1, certifier, preparer};
        c.groupTree = false;
    } else if (type == kLedger) {
        const bool byClass = Ticked(chkBC);
        c.templateName = Ticked(optAdmission) ? QStringLiteral("AccountLedgerReport.rpt")
                                              : QStringLiteral("AccountLedgerReport_TransDate.rpt");
        // Company code and class code have separate places, and at most one is filled. With "By
        // Business Class" ticked and code X, the third value is empty and the fourth is X;
        // unticked with Specific chosen, the third is X and the fourth is empty.
        c.params = {B,
                    E,
                    byClass ? QString() : selector,
                    byClass ? Text(txtAccount(0)).trimmed() : QString(),
                    Company,
                    Address1,
                    Text(txtAccount(1)),
                    certifier.toUpper(),
                    preparer.toUpper(),
                    shellUser().employeecode()};
        // Of the reports here, only the ledger sets this; optOptions_Click() turns it into
        // ExportOffer::EveryClient.
        c.everyClientExports = true;
    } else if (sevenValueTemplates().contains(type)) {
        c.templateName = sevenValueTemplates().value(type);
        c.params = {B, E, selector, Company, Address1, certifier.toUpper(), preparer.toUpper()};
        c.groupTree = type != kHmo;
    }
    // A selector that matched no branch leaves the template name empty, which the caller takes as
    // "no such report".
    return c;
}

// Index 1 is Cancel, index 0 is OK. For OK the order matters: the period is checked before the
// values are collected, and the template name is tested before anything is run, so a refused
// period or an unknown selector leaves the window open.
void frmAccountsReceivable_byPeriod::optOptions_Click(int Index)
{
    if (Index == 1) {
        unload();
        return;
    }
    // A period that ends before it begins would print an empty report as if
    // nothing had happened in it.
    if (!CheckReportPeriod(dtpBeginningDate->date(), dtpEndingDate->date(), ServerToday()))
        return;
    const Choice c = reportChoice();
    if (c.templateName.isEmpty()) {
        NoReportFor(ReportType);
        return;
    }
    ReportRun run;
    run.templateName = c.templateName;
    run.params = c.params;
    run.groupTree = c.groupTree;
    // The caption is the selector as the opener wrote it, not the upper-cased form used for
    // comparing.
    run.caption = ReportType;
    run.exportOffer = c.everyClientExports ? ExportOffer::EveryClient : ExportOffer::ClientKQF;
    RunReport(*this, run);
}
