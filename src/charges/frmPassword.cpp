/*
 * Builds a small password dialog and decides whether package editing is granted. OK and Enter both
 * go to CheckPassword, which compares the typed code with ModifyPackagePassword. A match closes
 * the window, raises the global ModifyPackageGranted and runs the opener's callback; a refusal
 * leaves the window open. Each load takes an earlier grant back.
 */
#include "charges/frmPassword.h"

#include "app/AppGlobals.h"
#include "app/SupervisorCodes.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>


using namespace forms;

frmPassword::frmPassword() = default;

void frmPassword::build()
{
    setCaption(QStringLiteral("Password Entry"));
    setClientSize(4440, 1680);
    auto *box = add<QFrame>("Shape1", 90, 90, 4260, 780);
    box->setFrameShape(QFrame::Box);
    box->setFrameShadow(QFrame::Sunken);
    add<QLabel>("lblPassword", "Password", 240, 330, 1000, 285);
    auto *pw = add<QLineEdit>("txtPassword", 1260, 300, 2880, 330);
    pw->setMaxLength(supervisor::codeLength());
    pw->setEchoMode(QLineEdit::Password);
    // Every typed character shows as "*".
    pw->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    auto *line = add<QFrame>("Shape2", 90, 1000, 4260, 30);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *ok = add<QPushButton>("cmdOK", "&OK", 1560, 1140, 1260, 420);
    auto *cancel = add<QPushButton>("cmdCancel", "&Cancel", 2940, 1140, 1260, 420);
    setCausesValidation(cancel, false);
    onClick(ok, [this] { CheckPassword(); });
    onClick(cancel, [this] { unload(); });
    onKeyPress(pw, [this](int &KeyAscii) {
        if (KeyAscii == 13) {
            KeyAscii = 0;
            CheckPassword();
        }
    });
}

void frmPassword::Form_Load()
{
    // An earlier grant ends here, so opening the window again and cancelling leaves the flag down.
    ModifyPackageGranted = false;
}

void frmPassword::Form_Activate()
{
    SetFocus(txtPassword);
}

bool frmPassword::PasswordMatches(const QString &storedHash, const QString &typed)
{
    return supervisor::checkCode(storedHash, typed) == supervisor::CodeCheck::Matches;
}

void frmPassword::CheckPassword()
{
    QLineEdit *pw = txtPassword;
    supervisor::CodeCheck check;
    {
        // The inner block takes the hourglass down before a message box can come up.
        Hourglass busy;
        check = supervisor::checkCode(ModifyPackagePassword, pw->text());
    }
    // The box is emptied either way, so the typed text does not stay in it.
    pw->clear();
    if (check != supervisor::CodeCheck::Matches) {
        const QString owner = QStringLiteral("package");
        MsgBox(check == supervisor::CodeCheck::NoneSet
                   ? supervisor::noCodeMessage(owner, QStringLiteral("package editing"))
                   : QStringLiteral("Unauthorized access!\n") + supervisor::wrongCodeMessage(owner),
               Icon::Exclamation, QStringLiteral("MESSAGE"));
        SetFocus(cmdCancel);
        return;
    }
    // Copied first because unload() may end the form, and the callback must still be callable
    // afterwards. The flag is raised before the call, so the opener already finds it true.
    const std::function<void()> granted = Granted;
    unload();
    ModifyPackageGranted = true;
    if (granted)
        granted();
}
