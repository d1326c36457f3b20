/*
 * Prints the medicine benefits of the employees' accounts from one of three templates: two
 * summaries, or one account with its year and signatory. build() makes the controls and ties them
 * to their handlers, and Form_Load() then sets the starting values, so it needs the controls to
 * exist. On OK the window's state goes into a ReportRun that is handed to RunReport. The option
 * buttons decide both the template and whether the account box can be used. The signatory's title
 * has no box: it is kept in SignatoryTitle, which is shared with ConnectSignatory and read when
 * the single-account report gets its values.
 */
#include "reports/additional/frmEmployeesMeds.h"

#include "app/AppGlobals.h"
#include "app/ModAR.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Numeric.h"
#include "reports/common/ReportWindow.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;
using namespace reportkit;

namespace {
const QString kTitle = QStringLiteral("Employees Medicines");
}

frmEmployeesMeds::frmEmployeesMeds() { setKeyRules(EntryKeys | TextAndButtonsOnly | EscCloses); }

void frmEmployeesMeds::build()
{
    setCaption(kTitle);
    setClientSize(7800, 3780);
    addShadowedTitle(kTitle, 120, 60, 7560);

    auto *opts = add<QGroupBox>(QStringLiteral("fraOptions"), 120, 600, 7560, 1140);
    opts->setTitle(QStringLiteral("Report Options"));
    // The index, not the place on screen, carries the meaning: 0 is the plain summary, 2 the
    // summary per year and 1 the single account. The click handler and cmdOptions_Click test these
    // numbers.
    addAt<QRadioButton>(QStringLiteral("optOption"), 0, QStringLiteral("All Accounts (Summary)"), 240, 300, 3400, 285, opts)
        ->setChecked(true);
    addAt<QRadioButton>(QStringLiteral("optOption"), 2, QStringLiteral("All Accounts (Summary Per Year"), 3840, 300, 3600,
                        285, opts);
    addAt<QRadioButton>(QStringLiteral("optOption"), 1, QStringLiteral("Specific"), 240, 720, 1300, 285, opts);
    auto *code = addAt<QLineEdit>(QStringLiteral("txtAccount"), 0, 1560, 690, 1200, 315, opts);
    // The box and its find button start disabled to agree with option 0, which is ticked above;
    // the optOption handler enables them for "Specific".
    code->setEnabled(false);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 1, 2820, 690, 4080, 315, opts)->setReadOnly(true);
    auto *find = add<QPushButton>(QStringLiteral("cmdFind"), QStringLiteral("..."), 6960, 690, 420, 315, opts);
    find->setEnabled(false);
    find->setToolTip(QStringLiteral("Find an employees' account"));

    add<QLabel>(QStringLiteral("Lable1"), QStringLiteral("Certified by:"), 120, 1950, 1500, 285);
    addAt<QLineEdit>(QStringLiteral("txtCollector"), 0, 1680, 1920, 1200, 315)->setMaxLength(30);
    auto *name = addAt<QLineEdit>(QStringLiteral("txtCollector"), 1, 2940, 1920, 4200, 315);
    name->setMaxLength(30);
    name->setReadOnly(true);
    auto *build0 = add<QPushButton>(QStringLiteral("cmdBuild"), QStringLiteral("..."), 7200, 1920, 420, 315);
    build0->setToolTip(QStringLiteral("Find a section head"));
    add<QLabel>(QStringLiteral("Label1"), QStringLiteral("Discharge Date:"), 120, 2430, 1500, 285);
    auto *year = add<QDateEdit>(QStringLiteral("dtpReportYear"), 1680, 2400, 1500, 315);
    year->setDisplayFormat(QStringLiteral("MM/yyyy"));
    year->setCalendarPopup(true);

    add<QLabel>(QStringLiteral("lblHint"),
                QStringLiteral("Enter Account Number for specific company  or <ESC>/Cancel to exit"), 120, 3000, 4560, 600)
        ->setWordWrap(true);
    auto *ok = addAt<QPushButton>(QStringLiteral("cmdOptions"), 0, QStringLiteral("&OK"), 4800, 3000, 1380, 480);
    auto *cancel = addAt<QPushButton>(QStringLiteral("cmdOptions"), 1, QStringLiteral("&Cancel"), 6300, 3000, 1380, 480);
    ok->setFlat(true);
    cancel->setFlat(true);
    // Looking up a code, finding a signatory and cancelling must work even while the account box
    // holds a code that its check would refuse.
    setCausesValidation(find, false);
    setCausesValidation(build0, false);
    setCausesValidation(cancel, false);

    // Box 0 holds the typed code and is checked; box 1 is the read-only name that goes with it.
    onValidate(txtAccount, [this](int Index, bool &Cancel) {
        if (Index == 0)
            checkAccount(Cancel);
    });
    onClick(cmdFind, [this] { BrowseCode(*this, txtAccount(0), true); });
    ConnectSignatory(*this, txtCollector, cmdBuild, &SignatoryTitle);
    onClick(optOption, [this](int Index) {
        // Only "Specific" reads an account: the summaries leave it greyed.
        const bool specific = Index == 1;
        setEnabled(txtAccount(0), specific);
        setEnabled(cmdFind, specific);
        if (specific)
            SetFocus(txtAccount(0));
    });
    onClick(cmdOptions, [this](int Index) { cmdOptions_Click(Index); });
}

void frmEmployeesMeds::Form_Load()
{
    // The signatory's boxes start empty: so does its title.
    SignatoryTitle.clear();
    // One reading of the date serves as both the upper limit and the starting value, so no later
    // date can be picked.
    const QDate today = ServerToday();
    dtpReportYear->setMaximumDate(today);
    dtpReportYear->setDate(today);
}

void frmEmployeesMeds::checkAccount(bool &Cancel)
{
    // The existence check comes first. The class test below is meant for a code that passed it, so
    // a refusal here ends the method with Cancel already set.
    CheckCodePair(txtAccount(0), txtAccount(1), {Lookup::Company, true, QStringLiteral("Account Code does not exist...")},
                  Cancel);
    // A numeric code is accepted without a class test: "1234" passes here, while "ABC" goes on and
    // must belong to class "S".
    if (Cancel || IsNumeric(Text(txtAccount(0))))
        return;
    if (GetCompanyClass(Text(txtAccount(0))).toString() == QLatin1String("S"))
        return;
    // The code and its name are both emptied before the message, so a refused account does not
    // stay in the window. Setting Cancel afterwards reports the failed check to the caller.
    ClearCodePair(txtAccount(0), txtAccount(1));
    MsgBox(QStringLiteral("This option is only allowed for Employees Medicines Benefits!"), Icon::Information);
    Cancel = true;
}

void frmEmployeesMeds::cmdOptions_Click(int Index)
{
    if (Index == 1) {
        unload();
        return;
    }
    ReportRun run;
    run.caption = kTitle;
    run.closesWindow = false;
    run.exportOffer = ExportOffer::None;
    if (Ticked(optOption(1))) {
        const QString code = Text(txtAccount(0)).trimmed();
        const QString signatory = Text(txtCollector(1));
        // The box shows month and year, but the report gets the year alone: 03/2024 is passed as
        // "2024".
        const QString year = dtpReportYear->date().toString(QStringLiteral("yyyy"));
        run.templateName = QStringLiteral("EmployeesMeds.rpt");
        // The account's name and address are looked up when fill is called, while the code,
        // signatory and year are copies taken from the boxes now. The lambda holds run by
        // reference, so it must not be called after this method has returned.
        run.fill = [&run, code, signatory, year, this] {
            const AccountInfo acct = AccountName(code);
            run.params = {code, Address1, signatory, SignatoryTitle, acct.name.toUpper(), acct.address.toUpper(), year};
        };
    } else {
        // Option 0 is the fallback: whatever is neither "Specific" nor the summary per year prints
        // the plain summary.
        run.templateName = Ticked(optOption(2)) ? QStringLiteral("EmployeesMeds_SummaryPerYear.rpt")
                                                    : QStringLiteral("EmployeesMeds_Summary.rpt");
        // The summaries take a single value; the account, the signatory and the date in the window
        // have no effect on them.
        run.params = {Address1};
    }
    RunReport(*this, run);
}
