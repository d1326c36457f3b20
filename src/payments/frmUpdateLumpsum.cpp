/*
 * Changes the amount of a lump sum payment already on the server. Leaving the reference number
 * looks the payment up and fills in its stored number and amount. OK then parses the edited
 * amount, asks for confirmation, sends the update and closes the form. A failed database call
 * shows its message and leaves the form open.
 */
#include "payments/frmUpdateLumpsum.h"
#include "payments/ReceiptCommands.h"

#include "app/ModRights.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/ProcCall.h"

#include <QLabel>

using namespace forms;

frmUpdateLumpsum::frmUpdateLumpsum() { setKeyRules(EscCloses); }

// Takes the number at the start of the text and stops at a second point or any other character:
// "12.5.7" gives 12.5 and "1,500" gives 1. A trailing point gets a zero, so "5." is read as 5.0,
// and text that yields no value becomes "0".
QString frmUpdateLumpsum::AmountArgument(const QString &text)
{
    QString digits;
    bool point = false;
    for (QChar ch : text.trimmed()) {
        if (ch.isDigit())
            digits += ch;
        else if (ch == QLatin1Char('.') && !point) {
            point = true;
            digits += ch;
        } else
            break;
    }
    const auto value = Currency::fromText(digits.endsWith(QLatin1Char('.')) ? digits + QLatin1Char('0') : digits);
    return value ? value->toString() : QStringLiteral("0");
}

void frmUpdateLumpsum::build()
{
    setCaption(QStringLiteral("Update Lumpsum Payment"));
    setClientSize(5600, 2800);
    auto *title = add<QLabel>(QStringLiteral("lblTitle"), QStringLiteral("Update Lumpsum Payment"), 120, 60, 5300, 420);
    title->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold"));
    add<QLabel>(QStringLiteral("lblInstruction"), QStringLiteral("Enter Reference Number  or <ESC>/Cancel to exit"),
                120, 500, 5300, 300);
    add<QLabel>(QStringLiteral("lblRefNum"), QStringLiteral("OR #: "), 120, 1000, 1500, 300);
    add<QLineEdit>(QStringLiteral("txtRefNum"), 1700, 960, 2400, 330)->setMaxLength(20);
    add<QLabel>(QStringLiteral("lblAmount"), QStringLiteral("Current Amount: "), 120, 1450, 1500, 300);
    auto *amount = add<QLineEdit>(QStringLiteral("txtAmount"), 1700, 1410, 2400, 330);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *ok = addAt<QPushButton>(QStringLiteral("optOptions"), 0, QStringLiteral("&OK       "), 2800, 2150, 1250, 450);
    auto *cancel =
        addAt<QPushButton>(QStringLiteral("optOptions"), 1, QStringLiteral("&Cancel  "), 4150, 2150, 1250, 450);
    ok->setFlat(true);
    cancel->setFlat(true);
    // Otherwise Cancel would first run the lookup, and an unknown number would hold the user in
    // the field.
    setCausesValidation(cancel, false);
    onValidate(txtRefNum.get(), [this](bool &c) { txtRefNum_Validate(c); });
    // Codes below 32 pass so that Backspace still works. Pasted text is not checked here character
    // by character, so optOptions_Click has to parse the whole amount.
    onKeyPress(amount, [](int &k) {
        if (k >= 32 && !QStringLiteral("1234567890.").contains(QChar(k)))
            k = 0;
    });
    onClick(optOptions, [this](int i) { optOptions_Click(i); });
}

void frmUpdateLumpsum::Form_KeyPress(int &KeyAscii)
{
    QObject *c = activeControl();
    // Escape goes to the base form whatever has the focus; other keys are filtered just for text
    // boxes and buttons.
    if (KeyAscii == 27) {
        Form::Form_KeyPress(KeyAscii);
        return;
    }
    if (qobject_cast<QLineEdit *>(c) || qobject_cast<QPushButton *>(c))
        EntryKeyFilter(KeyAscii);
}

void frmUpdateLumpsum::txtRefNum_Validate(bool &Cancel)
{
    try {
        Hourglass busy;
        db::Recordset rs = shellUser().SQLCONNECTION().execute(
            ProcCall(QStringLiteral("Billing..sp_ZEVA_SearchlumpSum"), {txtRefNum->text().trimmed()}));
        if (rs.eof()) {
            // Keeps the focus in the field when no payment matches; the amount box stays as it
            // was.
            Cancel = true;
            busy.release();
            MsgBox(QStringLiteral("Document doesn't exist!"), Icon::Information, QStringLiteral("Notification"));
            return;
        }
        // The number as the server holds it replaces the typed one, and the update later sends
        // this text.
        setText(txtRefNum.get(), rs.text(QStringLiteral("RefNum")), Events::Suppress);
        setText(txtAmount.get(), Currency::fromVariant(rs.value(QStringLiteral("Amount"))).toString(),
                Events::Suppress);
    } catch (const std::exception &e) {
        Hourglass::clear();
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical, QStringLiteral("Error"));
    }
}

void frmUpdateLumpsum::optOptions_Click(int Index)
{
    if (Index == 1) {
        unload();
        return;
    }
    // A blank amount would write 0 over the payment.
    const Currency::Typed typed = Currency::fromTyped(txtAmount->text(), QStringLiteral("Amount"));
    // Blank text is tested on its own because it can parse as ok; the parser's message is added
    // just when parsing failed.
    if (txtAmount->text().trimmed().isEmpty() || !typed.ok()) {
        MsgBox(QStringLiteral("Please enter the amount of the payment!")
                   + (typed.ok() ? QString() : QStringLiteral("\n") + typed.message),
               Icon::Critical, QStringLiteral("Warning"));
        SetFocus(txtAmount.get());
        return;
    }
    // The whole typed amount: "1,500" is 1500, never the 1 before the comma.
    const QString amount = typed.value.toString();
    // One arg() call fills both places, so a "%2" inside the reference number is not replaced. The
    // amount shown comes from typed.value, which the update also gets.
    if (MsgBox(QStringLiteral("Change the amount of payment %1 to %2?").arg(txtRefNum->text().trimmed(), amount),
               Buttons::YesNo | Icon::Question, QStringLiteral("Verification"))
        != Answer::Yes)
        return;
    try {
        Hourglass busy;
        shellUser().SQLCONNECTION().execute(payments::lumpsumUpdateCommand(txtRefNum->text(), typed.value));
    } catch (const std::exception &e) {
        Hourglass::clear();
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical, QStringLiteral("Error in Saving"));
        // Leaves the form and its entries in place for another try.
        return;
    }
    MsgBox(QStringLiteral("Data successfully saved!"), Icon::Information);
    unload();
}
