/*
 * Gathers an account, an interest rate and a discharge period, stages the matching unpaid bills
 * and passes the same values on to the interest list. Form_Load fills in the defaults,
 * txtAccount_Validate settles the code and name, also for cmdFind_Click, and optOptions_Click does
 * the rest. Its checks run in turn, and the first that fails shows a message, moves the focus and
 * leaves the window open. Staging has to succeed before frmInterest is filled and shown; if the
 * command throws, the method returns with the entries still on screen.
 */
#include "collections/frmUnpaidBill.h"
#include "collections/InterestCharging.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "collections/frmInterest.h"
#include "ledger/CompanySearch.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/ProcCall.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

using namespace forms;

namespace {

const QString kImportant = QStringLiteral("IMPORTANT");

// Cuts blanks at the front and keeps those at the end: "  C100 " becomes "C100 ". A text of blanks
// gives an empty string, since the loop stops at the size.
QString withoutLeadingBlanks(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return text.mid(i);
}

} // namespace

Currency frmUnpaidBill::LeadingNumber(const QString &text)
{
    // Anchored at the start, so digits further on are not picked up. The second alternative admits
    // a number without a leading digit: from " .75 x" it takes " .75". Being static, the pattern
    // is built once.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const auto m = number.match(text);
    if (!m.hasMatch())
        return Currency();
    // The match includes the blanks before the number, hence the trim. Text that Currency refuses
    // becomes zero, which optOptions_Click then treats as a missing rate.
    return Currency::fromText(m.captured(0).trimmed()).value_or(Currency());
}

frmUnpaidBill::frmUnpaidBill() { setKeyRules(EscCloses); }

void frmUnpaidBill::build()
{
    setCaption(QStringLiteral("Unpaid Bills"));
    setClientSize(7440, 3600);
    addShadowedTitle(QStringLiteral("Load Patient's with Unpaid Bills"), 240, 120, 6960);

    add<QLabel>(QStringLiteral("lblAccount"), QStringLiteral("Account: "), 240, 810, 1560, 285);
    // Element 0 of txtAccount holds the code and element 1, added below, the name. Both run the
    // same validation handler.
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 0, 1800, 780, 1500, 315);
    add<QPushButton>(QStringLiteral("cmdFind"), QStringLiteral("..."), 3330, 780, 420, 315);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 1, 3780, 780, 3420, 315);
    add<QLabel>(QStringLiteral("lblRate"), QStringLiteral("Interest Rate: "), 240, 1290, 1560, 285);
    add<QLineEdit>(QStringLiteral("txtRate"), 1800, 1260, 1100, 315)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    add<QLabel>(QStringLiteral("lblPercent"), QStringLiteral("%"), 2960, 1290, 300, 285);
    add<QLabel>(QStringLiteral("lblPeriod"), QStringLiteral("Discharge Date: "), 240, 1770, 1560, 285);
    // Both date boxes are built alike and differ in name and left edge: 1800 for the start, 3780
    // for the end.
    for (const char *name : {"dtpStartDate", "dtpEndDate"}) {
        const bool start = QLatin1String(name) == QLatin1String("dtpStartDate");
        auto *d = add<QDateEdit>(QString::fromLatin1(name), start ? 1800 : 3780, 1740, 1560, 315);
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
    }
    add<QLabel>(QStringLiteral("lblTo"), QStringLiteral("to"), 3450, 1770, 300, 285);

    addAt<QPushButton>(QStringLiteral("optOptions"), 0, QStringLiteral("&OK"), 4080, 2700, 1500, 480)->setDefault(true);
    auto *cancel = addAt<QPushButton>(QStringLiteral("optOptions"), 1, QStringLiteral("&Cancel"), 5700, 2700, 1500, 480);
    // Without this, clicking Cancel while an unknown code is in the box would first run the
    // account check, which reports the error and holds the focus.
    setCausesValidation(cancel, false);

    onValidate(txtAccount, [this](int Index, bool &Cancel) { txtAccount_Validate(Index, Cancel); });
    onClick(cmdFind, [this] { cmdFind_Click(); });
    onClick(optOptions, [this](int Index) { optOptions_Click(Index); });
}

void frmUnpaidBill::Form_Load()
{
    setText(txtAccount(0), QStringLiteral("PERSONAL"), Events::Suppress);
    setText(txtAccount(1), QStringLiteral("PERSONAL ACCOUNTS"), Events::Suppress);
    // A rate of 0 counts as not entered, so OK is refused until the user types one.
    setText(txtRate, QStringLiteral("0"), Events::Suppress);
    dtpStartDate->setDate(QDate::currentDate());
    dtpEndDate->setDate(QDate::currentDate());
}

void frmUnpaidBill::txtAccount_Validate(int Index, bool &Cancel)
{
    // Whichever of the two boxes is left, the code in element 0 is what gets checked.
    Q_UNUSED(Index)
    const QString code = Text(txtAccount(0));
    if (IsNumeric(code))
        return;
    // Compared exactly, with no trimming or change of case, so "personal" goes on to the company
    // search.
    if (code == QLatin1String("PERSONAL")) {
        setText(txtAccount(1), QStringLiteral("PERSONAL"), Events::Suppress);
        return;
    }
    billing::clsSearch &s = ledger::CompanySearch();
    if (s.SearchCompany(code.trimmed())) {
        setText(txtAccount(0), s.CompanyCode, Events::Suppress);
        setText(txtAccount(1), s.CompanyName, Events::Suppress);
        return;
    }
    // Both boxes are emptied so that no name stays beside a rejected code; OK also refuses an
    // empty code.
    setText(txtAccount(0), QString(), Events::Suppress);
    setText(txtAccount(1), QString(), Events::Suppress);
    MsgBox(QStringLiteral("Account Code does not exist..."), Icon::Critical);
    SetFocus(txtAccount(0));
    Cancel = true;
}

void frmUnpaidBill::cmdFind_Click()
{
    // The code is put in by the lookup, not typed, so the check is called by hand. Its cancel
    // result is dropped because there is no move of focus to hold back.
    RunBrowseLookup([this] {
        SetFocus(txtAccount(0));
        bool cancel = false;
        txtAccount_Validate(0, cancel);
    });
}

void frmUnpaidBill::optOptions_Click(int Index)
{
    if (Index == 1) {
        unload();
        return;
    }
    if (Index != 0)
        return;
    const Currency rate = LeadingNumber(Text(txtRate));
    if (rate.isZero()) {
        MsgBox(QStringLiteral("Please enter the Interest Rate."), Icon::Information, kImportant);
        SetFocus(txtRate);
        return;
    }
    if (Text(txtAccount(0)).trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please enter the Company Account to be generated."), Icon::Information, kImportant);
        SetFocus(txtAccount(0));
        return;
    }
    // A period that ends before it starts would stage nothing and show an
    // empty list as if the account owed nothing.
    if (dtpEndDate->date() < dtpStartDate->date()) {
        MsgBox(QStringLiteral("The discharge period ends (%1) before it starts (%2). Please correct the dates.")
                   .arg(dtpEndDate->date().toString(QStringLiteral("MM/dd/yyyy")),
                        dtpStartDate->date().toString(QStringLiteral("MM/dd/yyyy"))),
               Icon::Exclamation, kImportant);
        SetFocus(dtpEndDate);
        return;
    }
    const QString account = withoutLeadingBlanks(Text(txtAccount(0)));
    const QString start = dtpStartDate->date().toString(QStringLiteral("MM/dd/yyyy"));
    const QString end = dtpEndDate->date().toString(QStringLiteral("MM/dd/yyyy"));
    // The hourglass lives inside the try block, so it is gone before the catch block shows its
    // message.
    try {
        Hourglass busy;
        shellUser().SQLCONNECTION().execute(collections::stageUnpaidBillsCommand(
            account, shellUser().employeecode(), dtpStartDate->date(), dtpEndDate->date()));
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
        return;
    }
    // The fields are set before showModal, so the list has them when it opens. The account is the
    // same string the staging command received. unload follows once the modal window has returned.
    auto &f = get<frmInterest>();
    f.Interest = rate;
    f.AccountNum = account;
    f.AccountName = withoutLeadingBlanks(Text(txtAccount(1)));
    f.StartDate = start;
    f.EndDate = end;
    f.showModal();
    unload();
}
