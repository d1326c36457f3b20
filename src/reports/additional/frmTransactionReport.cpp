/*
 * Builds a window that collects a date range, one of three account choices and a summary tick, and
 * turns them into one report run. build() creates the controls and connects the handlers, then
 * Form_Load() sets the dates and opens the company entry. optOption_Click() keeps the two code
 * pairs in step with the chosen option, so at most one pair is open. optOptions_Click() reads the
 * controls afresh on OK and hands RunReport() a filled ReportRun.
 */
#include "reports/additional/frmTransactionReport.h"

#include "app/AppGlobals.h"
#include "platform/forms/Controls.h"
#include "reports/common/ReportWindow.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;
using namespace reportkit;

frmTransactionReport::frmTransactionReport() { setKeyRules(EntryKeys | EscCloses); }

// Controls are created first and handlers connected last, so the preset choice below is made
// before optOption_Click() is attached. That is why the company boxes are created greyed and
// Form_Load() opens them.
void frmTransactionReport::build()
{
    const QString title = QStringLiteral("Transaction Report");
    setCaption(QString());
    setClientSize(7800, 5400);
    addShadowedTitle(title, 120, 60, 7560);

    auto *cut = add<QGroupBox>(QStringLiteral("fraCutOff"), 120, 600, 7560, 780);
    cut->setTitle(QStringLiteral("Cut off Date"));
    add<QLabel>(QStringLiteral("lblBeginning"), QStringLiteral("Beginning Date: "), 240, 360, 1500, 285, cut);
    auto *begin = add<QDateEdit>(QStringLiteral("dtpBeginningDate"), 1740, 330, 1700, 315, cut);
    add<QLabel>(QStringLiteral("lblEnding"), QStringLiteral("Ending Date: "), 3840, 360, 1300, 285, cut);
    auto *end = add<QDateEdit>(QStringLiteral("dtpEndingDate"), 5160, 330, 1700, 315, cut);
    for (QDateEdit *d : {begin, end}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
        EnterMovesOn(*this, d);
    }

    auto *opts = add<QGroupBox>(QStringLiteral("fraOptions"), 120, 1500, 7560, 1680);
    opts->setTitle(QStringLiteral("Report Options"));
    // The index is the option's meaning in the handlers: 0 self-pay, 1 company, 2 class.
    // Renumbering here means changing optOption_Click(), optOptions_Click() and the class check
    // too.
    addAt<QRadioButton>(QStringLiteral("optOption"), 0, QStringLiteral("Self-Pay"), 240, 300, 1300, 285, opts);
    addAt<QRadioButton>(QStringLiteral("optOption"), 1, QStringLiteral("Company"), 240, 720, 1300, 285, opts)
        ->setChecked(true);
    // In the account and class pairs, index 0 is the code the user types and index 1 the read-only
    // name beside it.
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 0, 1560, 690, 1200, 315, opts)->setEnabled(false);
    auto *company = addAt<QLineEdit>(QStringLiteral("txtAccount"), 1, 2820, 690, 4080, 315, opts);
    company->setReadOnly(true);
    company->setEnabled(false);
    auto *find = add<QPushButton>(QStringLiteral("cmdFind"), QStringLiteral("..."), 6960, 690, 420, 315, opts);
    find->setEnabled(false);
    find->setToolTip(QStringLiteral("Find a company"));
    addAt<QRadioButton>(QStringLiteral("optOption"), 2, QStringLiteral("Class"), 240, 1140, 1300, 285, opts);
    addAt<QLineEdit>(QStringLiteral("txtClass"), 0, 1560, 1110, 1200, 315, opts)->setEnabled(false);
    auto *klass = addAt<QLineEdit>(QStringLiteral("txtClass"), 1, 2820, 1110, 4080, 315, opts);
    klass->setReadOnly(true);
    klass->setEnabled(false);
    auto *classButton = add<QPushButton>(QStringLiteral("cmdClass"), QStringLiteral("..."), 6960, 1110, 420, 315, opts);
    classButton->setEnabled(false);
    classButton->setToolTip(QStringLiteral("Find a business class"));

    add<QLabel>(QStringLiteral("Lable1"), QStringLiteral("Certified by:"), 120, 3390, 1500, 285);
    addAt<QLineEdit>(QStringLiteral("txtCollector"), 0, 1680, 3360, 1200, 315)->setMaxLength(30);
    auto *name = addAt<QLineEdit>(QStringLiteral("txtCollector"), 1, 2940, 3360, 4200, 315);
    name->setMaxLength(30);
    name->setReadOnly(true);
    auto *build0 = add<QPushButton>(QStringLiteral("cmdBuild"), QStringLiteral("..."), 7200, 3360, 420, 315);
    build0->setToolTip(QStringLiteral("Find a section head"));
    add<QCheckBox>(QStringLiteral("chkClassSum"), QStringLiteral("Class Summary"), 1680, 3840, 2400, 285);

    addAt<QPushButton>(QStringLiteral("optOptions"), 0, QStringLiteral("&OK    "), 4800, 4620, 1380, 480);
    auto *cancel = addAt<QPushButton>(QStringLiteral("optOptions"), 1, QStringLiteral("&Cancel"), 6300, 4620, 1380, 480);
    // Moving to one of these buttons does not run the check of the box being left. A half-typed
    // code therefore holds up neither a lookup, which is there to replace it, nor Cancel.
    setCausesValidation(find, false);
    setCausesValidation(classButton, false);
    setCausesValidation(build0, false);
    setCausesValidation(cancel, false);

    ConnectCompanyCode(*this, txtAccount, cmdFind);
    // Only the code box is checked, and only while Class is ticked. The check gets Cancel by
    // reference, so it can refuse to let the user leave the box.
    onValidate(txtClass, [this](int Index, bool &Cancel) {
        if (Index == 0 && Ticked(optOption(2)))
            CheckCodePair(txtClass(0), txtClass(1),
                          {Lookup::BusinessClass, false, QStringLiteral("Account Code does not exist...")}, Cancel);
    });
    onClick(cmdClass, [this] { BrowseCode(*this, txtClass(0), false); });
    ConnectSignatory(*this, txtCollector, cmdBuild, &SignatoryTitle);
    // Choosing another option empties the pair it leaves: nothing to check.
    for (int i : {0, 1, 2})
        setCausesValidation(optOption(i), false);
    onClick(optOption, [this](int Index) { optOption_Click(Index); });
    onClick(optOptions, [this](int Index) { optOptions_Click(Index); });
}

void frmTransactionReport::Form_Load()
{
    // ConnectSignatory() was given this string's address in build(), so it is emptied in place at
    // load, and a title from an earlier use does not carry over.
    SignatoryTitle.clear();
    const QDate today = ServerToday();
    for (QDateEdit *d : {static_cast<QDateEdit *>(dtpBeginningDate), static_cast<QDateEdit *>(dtpEndingDate)}) {
        // The maximum goes first because QDateEdit keeps its date within its range. If the window
        // is loaded again a day later, yesterday's maximum would otherwise hold the new date back.
        d->setMaximumDate(today);
        d->setDate(today);
    }
    // "Company" is chosen: its entry opens with it (a click on the option
    // already chosen changes nothing, so it would stay greyed). The focus
    // stays on the dates.
    for (QWidget *w : {static_cast<QWidget *>(txtAccount(0)), static_cast<QWidget *>(txtAccount(1)),
                       static_cast<QWidget *>(cmdFind)})
        setEnabled(w, true);
}

// Empties and greys the pairs that do not belong to the chosen option. With Index 2, for example,
// the account pair is cleared and greyed with its button, and the class pair opens. With Index 0
// both pairs are cleared and greyed and the focus is left alone.
void frmTransactionReport::optOption_Click(int Index)
{
    const bool company = Index == 1, klass = Index == 2;
    if (!company)
        ClearCodePair(txtAccount(0), txtAccount(1));
    if (!klass)
        ClearCodePair(txtClass(0), txtClass(1));
    setEnabled(txtAccount(0), company);
    setEnabled(txtAccount(1), company);
    setEnabled(cmdFind, company);
    setEnabled(txtClass(0), klass);
    setEnabled(txtClass(1), klass);
    setEnabled(cmdClass, klass);
    // Comes after the enabling above: a disabled Qt widget cannot take the focus.
    if (company)
        SetFocus(txtAccount(0));
    else if (klass)
        SetFocus(txtClass(0));
}

// Index 1 closes the window without a report; OK goes on to build the run from what the controls
// hold now.
void frmTransactionReport::optOptions_Click(int Index)
{
    if (Index == 1) {
        unload();
        return;
    }
    const QString begin = Mdy(dtpBeginningDate->date()), end = Mdy(dtpEndingDate->date());
    const bool selfPay = Ticked(optOption(0));
    // Self-pay travels as this flag, with both codes empty; the company and class choices send "N"
    // and are told apart by which code is filled.
    const QString flag = selfPay ? QStringLiteral("Y") : QStringLiteral("N");
    // Only the chosen option's pair counts: a code left from another choice is no selection.
    const bool company = Ticked(optOption(1)), klass = Ticked(optOption(2));
    const QString companyCode = company ? Text(txtAccount(0)) : QString();
    const QString companyName = company ? Text(txtAccount(1)) : QString();
    const QString classCode = klass ? Text(txtClass(0)) : QString();
    const QString className = klass ? Text(txtClass(1)) : QString();
    ReportRun run;
    // The tick changes only the template; both templates get the same parameters and the same
    // subreport.
    run.templateName = Ticked(chkClassSum) ? QStringLiteral("TransactionReportbyRevenue_Summary.rpt")
                                           : QStringLiteral("TransactionReportbyRevenue.rpt");
    // The values carry no names, so their order matters. For a company the list is begin, end,
    // address, "N", company code, empty, company name, empty. The subreport's list is shorter,
    // without the address and the names, and has to be kept in step separately.
    run.params = {begin, end, Address1, flag, companyCode, classCode, companyName, className};
    run.subreports = {{QStringLiteral("Summary"), {begin, end, flag, companyCode, classCode}}};
    run.closesWindow = true;
    run.caption = QStringLiteral("Transaction Report");
    RunReport(*this, run);
}
