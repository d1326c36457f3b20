/*
 * Lets the user choose a company, a signatory and a date range, then prints that company's
 * statement through a report template. build() makes the controls and ties their events to the
 * handlers, and Form_Load() gives the date boxes their starting values. In the account and
 * signatory pairs, box 0 holds the typed code and box 1 is the read-only partner that the check
 * receives with it. The signatory check is also handed CertifierTitle, which ReportValues() reads
 * when OK opens the report. The report is shown only after its read step returns true.
 */
#include "ledger/frmStatementOfAccountsLudoFormat.h"

#include "app/AppGlobals.h"
#include "app/ModZEVA.h"
#include "app/ModRights.h"
#include "app/ReportRead.h"
#include "app/ReportRunner.h"
#include "ledger/CompanySearch.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/ProcCall.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;

namespace {

const QString kCaption = QStringLiteral("Statement of Accounts (Ludo Format)");

db::Connection &conn() { return shellUser().SQLCONNECTION(); }

// Takes the date part of the shared CurDate value. If that value does not convert to a date and
// time, this machine's own clock is used, so the caller gets a date either way.
QDate serverToday()
{
    const auto cur = DateTimeFromVariant(QVariant(CurDate));
    return cur ? cur->date() : QDate::currentDate();
}

} // namespace

frmStatementOfAccountsLudoFormat::frmStatementOfAccountsLudoFormat() { setKeyRules(EntryKeys | EscCloses); }

// The names passed to add and addAt are the strings the Ctl and CtlArray members in the header are
// declared with, so a control must be renamed in both places.
void frmStatementOfAccountsLudoFormat::build()
{
    setCaption(kCaption);
    setClientSize(7800, 5100);
    addShadowedTitle(kCaption, 120, 60, 7500);

    auto *fra = add<QGroupBox>(QStringLiteral("Frame1"), 120, 600, 7560, 1260);
    fra->setTitle(QStringLiteral("Report Options"));
    addAt<QRadioButton>(QStringLiteral("optOption"), 0, QStringLiteral("All"), 240, 300, 1200, 285, fra);
    addAt<QRadioButton>(QStringLiteral("optOption"), 1, QStringLiteral("Specific"), 1560, 300, 1500, 285, fra);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 0, 240, 720, 1500, 315, fra);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 1, 1800, 720, 4920, 315, fra)->setReadOnly(true);
    add<QPushButton>(QStringLiteral("cmdFind"), QStringLiteral("..."), 6780, 720, 420, 315, fra);

    add<QLabel>(QStringLiteral("Label1"), QStringLiteral("Certified by:"), 120, 2010, 1320, 285);
    addAt<QLineEdit>(QStringLiteral("txtCollector"), 0, 1440, 1980, 1200, 315);
    addAt<QLineEdit>(QStringLiteral("txtCollector"), 1, 2700, 1980, 4440, 315)->setReadOnly(true);
    addAt<QPushButton>(QStringLiteral("cmdBuild"), 0, QStringLiteral("..."), 7200, 1980, 420, 315);

    auto *cut = add<QGroupBox>(QStringLiteral("Frame2"), 120, 2460, 7560, 1020);
    cut->setTitle(QStringLiteral("Cut off Date"));
    add<QLabel>(QStringLiteral("Label2"), QStringLiteral("Beginning Date: "), 240, 330, 1500, 285, cut);
    add<QDateEdit>(QStringLiteral("dtpBeginningDate"), 1800, 300, 1800, 315, cut);
    add<QLabel>(QStringLiteral("Label3"), QStringLiteral("Ending Date: "), 3840, 330, 1300, 285, cut);
    add<QDateEdit>(QStringLiteral("dtpEndingDate"), 5160, 300, 1800, 315, cut);
    // Both pickers show the same MM/dd/yyyy form that ReportValues() sends, so the user sees the
    // dates as the report receives them.
    for (QDateEdit *d : {dtpBeginningDate.get(), dtpEndingDate.get()}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
    }

    add<QLabel>(QStringLiteral("Label4"),
                QStringLiteral("Enter Account Number for specific company  or <ESC>/Cancel to exit"), 120, 3720, 4500, 630)
        ->setWordWrap(true);
    addAt<QPushButton>(QStringLiteral("optOptions"), 0, QStringLiteral("&OK    "), 4800, 3720, 1380, 480);
    auto *cancel = addAt<QPushButton>(QStringLiteral("optOptions"), 1, QStringLiteral("&Cancel"), 6300, 3720, 1380, 480);
    // Cancel must not set off validation, or a wrong code in the box being left could hold the
    // focus and block the way out.
    setCausesValidation(cancel, false);

    // The statement is for one company, so "All" is visible but cannot be chosen, and "Specific"
    // is preset without raising its click event.
    setEnabled(optOption(0), false);
    setValue(optOption(1), 1, Events::Suppress);

    onClick(optOption, [this](int Index) {
        if (Index == 1) {
            setEnabled(txtAccount(0), true);
            setEnabled(cmdFind, true);
            SetFocus(txtAccount(0));
        }
    });
    onClick(cmdFind, [this] { cmdFind_Click(); });
    onClick(cmdBuild, [this](int) { cmdBuild_Click(); });
    onValidate(txtAccount, [this](int Index, bool &Cancel) { txtAccount_Validate(Index, Cancel); });
    onValidate(txtCollector, [this](int Index, bool &Cancel) { txtCollector_Validate(Index, Cancel); });
    // Whichever box of the pair gets the focus, the code in box 0 is selected, so typing there
    // replaces the old code.
    onGotFocus(txtCollector, [this](int) { txtCollector(0)->selectAll(); });
    onClick(optOptions, [this](int Index) { optOptions_Click(Index); });
}

// Both dates start at today and cannot go past it, so an untouched form covers a single day.
void frmStatementOfAccountsLudoFormat::Form_Load()
{
    const QDate today = serverToday();
    for (QDateEdit *d : {dtpBeginningDate.get(), dtpEndingDate.get()}) {
        d->setDate(today);
        d->setMaximumDate(today);
    }
    CertifierTitle.clear();
}

// The callback puts the focus on the code box and runs the check that leaving the box would run.
// The local cancel flag is dropped because no focus change is waiting to be refused.
void frmStatementOfAccountsLudoFormat::cmdFind_Click()
{
    RunBrowseLookup([this] {
        SetFocus(txtAccount(0));
        bool cancel = false;
        txtAccount_Validate(0, cancel);
    });
}

// Checks at once whatever the signatory code box holds, through the same routine that runs on
// leaving the box.
void frmStatementOfAccountsLudoFormat::cmdBuild_Click()
{
    SetFocus(txtCollector(0));
    bool cancel = false;
    txtCollector_Validate(0, cancel);
}

void frmStatementOfAccountsLudoFormat::txtAccount_Validate(int Index, bool &Cancel)
{
    // Box 1 is read-only and holds no code, so only box 0 is checked.
    if (Index != 0)
        return;
    if (!ledger::CheckAccountBox(ledger::CodeKind::Company, txtAccount(0), txtAccount(1)))
        Cancel = true;
}

void frmStatementOfAccountsLudoFormat::txtCollector_Validate(int Index, bool &Cancel)
{
    if (Index != 0)
        return;
    // Passing the address of CertifierTitle lets one lookup serve both the name box and the title
    // that the report prints.
    if (!ledger::FillCodePair(ledger::CodeKind::SectionHead, txtCollector(0), txtCollector(1), &CertifierTitle))
        Cancel = true;
}

// The template takes these values by position, so their order must stay in step with it. The
// company name and address are looked up again from the trimmed code instead of being read from
// the name box, and are sent in capitals.
QVariantList frmStatementOfAccountsLudoFormat::ReportValues()
{
    const QString code = Text(txtAccount(0)).trimmed();
    const AccountRecord account = LookUpAccount(conn(), code);
    return {code,
            dtpBeginningDate->date().toString(QStringLiteral("MM/dd/yyyy")),
            dtpEndingDate->date().toString(QStringLiteral("MM/dd/yyyy")),
            Address1,
            Text(txtCollector(1)),
            CertifierTitle,
            account.company.toUpper(),
            account.address.toUpper()};
}

void frmStatementOfAccountsLudoFormat::optOptions_Click(int Index)
{
    // One runner carries the report from open() through the read to show(), so it is declared
    // outside the inner block.
    ReportRunner runner;
    if (Index == 1) {
        unload();
        return;
    }
    if (Index != 0)
        return;
    // ReportValues() is evaluated inside this try as well, so a failed account lookup ends in the
    // same message box as a failed open.
    try {
        {
            Hourglass busy;
            runner.open(ReportFolder + QStringLiteral("\\StatementOfAccountLudoFormat.rpt"), ReportValues());
        }
        // When the read returns false nothing is shown and the form stays open, so the options can
        // be changed and OK pressed again.
        if (ReadOrTellStopped(runner, conn()))
            runner.show(false, QStringLiteral("Statement of Account(Ludo Format)"), false, true);
    } catch (const std::exception &e) {
        // The wait cursor is cleared before the message box, which waits for the user to answer.
        Hourglass::clear();
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
    }
}
