/*
 * Looks up an official receipt by its number and lets the clerk change its account, collector and
 * date. Leaving the number box runs LoadReceipt, which fills the other fields. After that each
 * field is checked by its own validate handler, which either completes the entry or sets Cancel to
 * keep the clerk in the field. For account and collector, box 0 holds the code that is saved and
 * box 1 the name shown beside it. Save sends the four values in one transaction and closes the
 * window only when that succeeds.
 */
#include "payments/frmORDataCorrection.h"

#include "app/AppGlobals.h"
#include "app/ModZEVA.h"
#include "app/ModRights.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/Numeric.h"
#include "platform/forms/SaveRun.h"
#include "platform/runtime/ProcCall.h"

#include <QGroupBox>
#include <QLabel>

using namespace forms;

namespace {

db::Connection &conn() { return shellUser().SQLCONNECTION(); }

billing::clsSearch &searcher()
{
    // The shared server object's search is used when there is one; otherwise this function keeps a
    // search object of its own.
    if (BillingServer)
        return BillingServer->clsSearch;
    // The search object is built on the address of ref, so ref has to be static and outlive it.
    // Refreshing ref on each call lets the one object follow the current shared connection.
    static std::shared_ptr<db::Connection> ref;
    static std::unique_ptr<billing::clsSearch> own;
    ref = SharedConnectionPtr();
    if (!own)
        own = std::make_unique<billing::clsSearch>(&ref);
    return *own;
}

QDate today()
{
    // CurDate decides what counts as today; the computer's clock is used only when CurDate cannot
    // be read as a date.
    const auto cur = DateTimeFromVariant(QVariant(CurDate));
    return cur ? cur->date() : QDate::currentDate();
}

} // namespace

frmORDataCorrection::frmORDataCorrection() { setKeyRules(EscCloses); }

void frmORDataCorrection::build()
{
    setCaption(QStringLiteral("OR Data Correction Entry"));
    setClientSize(7400, 5000);
    auto *title = add<QLabel>(QStringLiteral("lblTitle"), QStringLiteral("OR Data Correction Entry"), 120, 60, 7100, 420);
    title->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold"));
    add<QLabel>(QStringLiteral("lblInstruction"), QStringLiteral("Type the Official Receipt or <ESC>/Close to exit"), 120,
                480, 7100, 300);
    auto cap = [this](const QString &name, const QString &caption, int y) {
        add<QLabel>(name, caption, 120, y + 40, 1300, 260);
    };
    cap(QStringLiteral("lblORNum"), QStringLiteral(" OR Number"), 900);
    auto *orNum = add<QLineEdit>(QStringLiteral("txtORNum"), 1450, 900, 1800, 300);
    orNum->setMaxLength(20);
    cap(QStringLiteral("lblORDate"), QStringLiteral(" OR Date"), 1300);
    auto *date = add<QDateEdit>(QStringLiteral("txtORDate"), 1450, 1300, 1800, 300);
    date->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    date->setCalendarPopup(true);
    cap(QStringLiteral("lblAccount"), QStringLiteral(" Account #"), 1700);
    addAt<QLineEdit>(QStringLiteral("txtAccount"), 0, 1450, 1700, 1400, 300);
    // The lookup buttons use index 0 for the collector and 2 for the account; there is no button
    // 1.
    auto *b2 = addAt<QPushButton>(QStringLiteral("cmdBuild"), 2, QStringLiteral("..."), 2870, 1700, 360, 300);
    auto *accName = addAt<QLineEdit>(QStringLiteral("txtAccount"), 1, 3250, 1700, 4000, 300);
    accName->setReadOnly(true);
    // The name boxes are skipped by the keyboard, since their text comes only from the receipt or
    // from a successful code check.
    accName->setFocusPolicy(Qt::NoFocus);
    cap(QStringLiteral("lblCollector"), QStringLiteral(" Collector"), 2100);
    addAt<QLineEdit>(QStringLiteral("txtCollector"), 0, 1450, 2100, 1400, 300);
    auto *b0 = addAt<QPushButton>(QStringLiteral("cmdBuild"), 0, QStringLiteral("..."), 2870, 2100, 360, 300);
    auto *colName = addAt<QLineEdit>(QStringLiteral("txtCollector"), 1, 3250, 2100, 4000, 300);
    colName->setReadOnly(true);
    colName->setFocusPolicy(Qt::NoFocus);
    for (auto *b : {b0, b2}) {
        // Pressing a lookup button must not validate the field being left; cmdBuild_Click starts
        // the wanted check itself.
        setCausesValidation(b, false);
        b->setFocusPolicy(Qt::ClickFocus);
    }

    auto *fra = add<QGroupBox>(QStringLiteral("fraFiles"), 120, 2600, 7150, 1000);
    fra->setTitle(QStringLiteral("Transaction Files"));
    const char *files[3][2] = {{"txtTotalRecords", " Total Records"}, {"txtOPDRecords", " OPD Records"},
                               {"txtInpRecords", " Inpt Records"}};
    for (int i = 0; i < 3; ++i) {
        auto *l = new QLabel(QString::fromLatin1(files[i][1]), fra);
        place(l, 120 + i * 2350, 300, 1300, 260);
        auto *t = add<QLineEdit>(QString::fromLatin1(files[i][0]), 1400 + i * 2350, 280, 850, 300, fra);
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
    }

    auto *save = addAt<QPushButton>(QStringLiteral("optOptions"), 0, QStringLiteral("&Save   "), 4500, 4100, 1300, 480);
    auto *cancel = addAt<QPushButton>(QStringLiteral("optOptions"), 1, QStringLiteral("&Cancel  "), 5900, 4100, 1300, 480);
    save->setFlat(true);
    cancel->setFlat(true);
    // Without this, an unknown OR number would hold the clerk in its box and Cancel could not be
    // reached.
    setCausesValidation(cancel, false);

    // Only the code boxes, index 0, are validated; the handlers fill the names at index 1.
    onValidate(txtORNum.get(), [this](bool &c) { txtORNum_Validate(c); });
    onValidate(txtAccount(0), [this](bool &c) { txtAccount_Validate(c); });
    onValidate(txtCollector(0), [this](bool &c) { txtCollector_Validate(c); });
    onValidate(txtORDate.get(), [this](bool &c) { txtORDate_Validate(c); });
    onGotFocus(txtAccount(0), [this] { txtAccount(0)->selectAll(); });
    onGotFocus(txtCollector(0), [this] { txtCollector(0)->selectAll(); });
    onClick(cmdBuild, [this](int i) { cmdBuild_Click(i); });
    onClick(optOptions, [this](int i) { optOptions_Click(i); });
}

void frmORDataCorrection::Form_Load() { txtORDate->setDate(today()); }

void frmORDataCorrection::Form_KeyPress(int &KeyAscii)
{
    // The entry keys act only in text boxes and command buttons.
    QObject *c = activeControl();
    // Esc is handled before the control is looked at, so it works from every field, the date
    // picker included.
    if (KeyAscii == 27) {
        Form::Form_KeyPress(KeyAscii);
        return;
    }
    if (qobject_cast<QLineEdit *>(c) || qobject_cast<QPushButton *>(c))
        EntryKeyFilter(KeyAscii);
    else if (qobject_cast<QDateEdit *>(c) && KeyAscii == 13) {
        // Tab inside the picker walks its sections; Enter leaves it.
        KeyAscii = 0;
        SetFocus(txtAccount(0));
    }
}

// Returns false both when the receipt is not found and when the read fails; in either case
// txtORNum_Validate keeps the clerk in the number box. Events are suppressed while the boxes are
// filled, so loading does not set off their handlers.
bool frmORDataCorrection::LoadReceipt(const QString &ORNum)
{
    try {
        db::Recordset rs =
            conn().execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadLumpsum"), {ORNum}));
        if (rs.eof())
            return false;
        // A value missing on the receipt shows as an empty box.
        setText(txtCollector(0), rs.text(QStringLiteral("CollectorID")), Events::Suppress);
        setText(txtCollector(1), rs.text(QStringLiteral("CollectorName")), Events::Suppress);
        setText(txtAccount(0), rs.text(QStringLiteral("AccountNum")), Events::Suppress);
        setText(txtAccount(1), rs.text(QStringLiteral("Company")), Events::Suppress);
        if (const auto when = DateTimeFromVariant(rs.value(QStringLiteral("TransDate"))))
            txtORDate->setDate(when->date());
        return true;
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical, QStringLiteral("Error"));
        return false;
    }
}

void frmORDataCorrection::txtORNum_Validate(bool &Cancel)
{
    if (!LoadReceipt(txtORNum->text().trimmed())) {
        Cancel = true;
        MsgBox(QStringLiteral("OR Number does not exist!"), Icon::Information, QStringLiteral("Notification"));
    }
}

// Picks the lookup by the first six characters of a code longer than four. "12345" and "123456-A"
// are looked up directly, as "12345" and "123456" are numeric; "1234" is too short and "AB1234"
// not numeric, so both go to the company search.
void frmORDataCorrection::txtAccount_Validate(bool &Cancel)
{
    const QString code = txtAccount(0)->text().trimmed();
    // A numeric code (a patient's hospital number or a numbered account) is
    // looked up as it stands; any other goes through the company search.
    if (code.size() > 4 && IsNumeric(code.left(6))) {
        try {
            const AccountRecord account = LookUpAccount(conn(), code);
            // A record counts only if its number equals the typed code, ignoring case, and it has
            // a company name. Anything else falls through to the refusal below, as a failed lookup
            // does.
            if (account.found && account.accountNum.trimmed().compare(code, Qt::CaseInsensitive) == 0
                && !account.company.trimmed().isEmpty()) {
                setText(txtAccount(1), account.company, Events::Suppress);
                return;
            }
        } catch (const std::exception &e) {
            MsgBox(QString::fromUtf8(e.what()), Icon::Critical, QStringLiteral("Error"));
        }
    } else if (searcher().SearchCompany(code)) {
        // The search leaves its answer in the search object, so it has to be copied before another
        // search is made. The typed code is replaced by the stored one.
        setText(txtAccount(0), searcher().CompanyCode, Events::Suppress);
        setText(txtAccount(1), searcher().CompanyName, Events::Suppress);
        return;
    }
    // Both boxes are emptied, so that a refused code does not stay beside the name of an earlier
    // account.
    setText(txtAccount(0), QString(), Events::Suppress);
    setText(txtAccount(1), QString(), Events::Suppress);
    MsgBox(QStringLiteral("Account Code does not exist..."), Icon::Critical);
    Cancel = true;
}

void frmORDataCorrection::txtCollector_Validate(bool &Cancel)
{
    if (searcher().SearchCollector(txtCollector(0)->text())) {
        // The typed text gives way to the stored ID and name. When nothing is found the text stays
        // as typed, ready to be corrected.
        setText(txtCollector(0), searcher().CollectorID, Events::Suppress);
        setText(txtCollector(1), searcher().CollectorName, Events::Suppress);
        return;
    }
    MsgBox(QStringLiteral("Account Code does not exist..."), Icon::Critical);
    Cancel = true;
}

void frmORDataCorrection::txtORDate_Validate(bool &Cancel)
{
    const QDate d = txtORDate->date();
    // A date picker has no empty state, so its minimum date counts as no date entered.
    if (!d.isValid() || d == txtORDate->minimumDate()) {
        MsgBox(QStringLiteral("Please enter OR Date!"), Icon::Critical, QStringLiteral("Warning"));
        Cancel = true;
        return;
    }
    // Year-first text with leading zeros sorts in calendar order: "2024/02/01" is greater than
    // "2023/12/31". Today itself is accepted.
    if (d.toString(QStringLiteral("yyyy/MM/dd")) > today().toString(QStringLiteral("yyyy/MM/dd"))) {
        MsgBox(QStringLiteral("The OR date may not be later than today!"), Icon::Critical, QStringLiteral("Warning"));
        Cancel = true;
    }
}

void frmORDataCorrection::cmdBuild_Click(int Index)
{
    QWidget *box = Index == 0 ? txtCollector(0) : txtAccount(0);
    // Putting the focus into the code box and sending Tab makes the focus leave it again, which
    // runs that box's validate handler. That check is the lookup.
    SetFocus(box);
    sendTab();
}

void frmORDataCorrection::optOptions_Click(int Index)
{
    // Index 1 is Cancel, which asks before closing; the other button saves.
    if (Index == 1) {
        if (MsgBox(QStringLiteral("Are you sure you want to exit w/o saving?"), Buttons::YesNo | Icon::Question,
                   QStringLiteral("Verification"))
            == Answer::Yes)
            unload();
        return;
    }
    // There are no field checks here: Save relies on the validate handlers that run as the focus
    // moves from field to field.
    db::Connection &c = conn();
    {
        Hourglass busy;
        // The server's message alone tells what was refused.
        if (!forms::SaveInTransaction(c, {QString(), QStringLiteral("Error in Saving")}, [&] {
                // The values are passed without names, so their order matters: receipt number,
                // account code, collector code, date.
                c.execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_UpdateORData  "),
                                   {txtORNum->text(), txtAccount(0)->text(), txtCollector(0)->text(), txtORDate->date()},
                                   QStringLiteral(",  ")));
            }))
            return;
    }
    // Reached only after a successful save, and outside the block above, so the wait cursor has
    // been released before the message appears.
    MsgBox(QStringLiteral("OR data successfully updated!"), Icon::Information, QStringLiteral("Notification"));
    unload();
}
