/*
 * Asks for a password and opens the user-settings window when it matches. Enter in the box drives
 * it: the text is checked against ReceivablePassword, and a match sets the settings window's
 * FormType, closes this window and shows the other modally.
 */
#include "app/frmUserPassword.h"

#include "app/AppGlobals.h"
#include "app/frmUserSettings.h"
#include "platform/db/ServerRules.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"

#include <QLabel>
#include <QLineEdit>


using namespace forms;

frmUserPassword::frmUserPassword() = default;

void frmUserPassword::build()
{
    setCaption(QStringLiteral("User Settings Password"));
    setClientSize(4200, 900);
    add<QLabel>(QStringLiteral("lblPassword"), QStringLiteral("Password"), 180, 300, 900, 285);
    auto *pw = add<QLineEdit>(QStringLiteral("txtPassword"), 1140, 270, 2880, 315);
    pw->setEchoMode(QLineEdit::Password);
    // Every typed character shows as the middle dot.
    pw->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 183; }"));
    onKeyPress(pw, [this](int &KeyAscii) { txtPassword_KeyPress(KeyAscii); });
}

void frmUserPassword::Form_Activate() { SetFocus(txtPassword); }

bool frmUserPassword::PasswordMatches(const QString &storedHash, const QString &typed)
{
    return db::passwordMatches(storedHash, typed);
}

void frmUserPassword::txtPassword_KeyPress(int &KeyAscii)
{
    if (KeyAscii != 13)
        return;
    KeyAscii = 0;
    QLineEdit *pw = txtPassword;
    const bool match = PasswordMatches(ReceivablePassword, pw->text());
    if (!match) {
        MsgBox(QStringLiteral("Invalid Password!"), Icon::Critical, QStringLiteral("Warning!"));
        // Emptied after a mismatch, so the next try starts from a blank box.
        setText(pw, QString());
        SetFocus(pw);
        return;
    }
    setText(pw, QString());
    auto &settings = forms::get<frmUserSettings>();
    // Must be set before showModal: the settings window's Form_Load picks its tab from FormType
    // and disables all tabs for a value it doesn't know.
    settings.FormType = QStringLiteral("ZEVA");
    unload();
    settings.showModal();
}
