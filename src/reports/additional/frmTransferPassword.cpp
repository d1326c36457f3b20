/*
 * Asks for the maintenance password and, when it matches, opens the window that belongs to the run
 * named in FormType. The caller sets FormType before the user presses Ok. cmdOption_Click() does
 * the work for both buttons and for Enter: it checks the code, closes this window, picks the
 * target and passes the run's name on.
 */
#include "reports/additional/frmTransferPassword.h"

#include "app/AppGlobals.h"
#include "app/ModControls.h"
#include "app/SupervisorCodes.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>


using namespace forms;

frmTransferPassword::frmTransferPassword() = default;

// Reduces the check to yes or no: a code that was not set gives false just as a wrong one does.
// cmdOption_Click() calls checkCode() itself because it needs to tell the two apart in its
// message.
bool frmTransferPassword::PasswordMatches(const QString &storedHash, const QString &typed)
{
    return supervisor::checkCode(storedHash, typed) == supervisor::CodeCheck::Matches;
}

void frmTransferPassword::build()
{
    setCaption(QStringLiteral("Password"));
    setClientSize(4320, 1500);
    add<QLabel>(QStringLiteral("lblPassword"), QStringLiteral("Password"), 180, 300, 900, 285);
    auto *pw = add<QLineEdit>(QStringLiteral("txtPassword"), 1140, 270, 3000, 315);
    pw->setMaxLength(supervisor::codeLength());
    pw->setEchoMode(QLineEdit::Password);
    pw->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    addAt<QPushButton>(QStringLiteral("cmdOption"), 0, QStringLiteral("&Ok"), 1440, 840, 1300, 420);
    auto *cancel = addAt<QPushButton>(QStringLiteral("cmdOption"), 1, QStringLiteral("&Cancel"), 2840, 840, 1300, 420);
    setCausesValidation(cancel, false);
    onClick(cmdOption, [this](int Index) { cmdOption_Click(Index); });
    // Enter in the box is Ok.
    onKeyPress(pw, [this](int &KeyAscii) {
        if (KeyAscii == 13) {
            // Zeroed so that the key counts as handled and the box does not process Enter as well.
            KeyAscii = 0;
            cmdOption_Click(0);
        }
    });
}

void frmTransferPassword::Form_Activate() { SetFocus(txtPassword); }

void frmTransferPassword::cmdOption_Click(int Index)
{
    if (Index == 1) {
        unload();
        return;
    }
    if (Index != 0)
        return;
    const supervisor::CodeCheck check = supervisor::checkCode(MaintenancePassword, Text(txtPassword));
    // Either failure keeps the window open for another try. The button pressed in the message
    // makes no difference, as its result is not read.
    if (check != supervisor::CodeCheck::Matches) {
        const QString owner = QStringLiteral("maintenance");
        MsgBox(check == supervisor::CodeCheck::NoneSet
                   ? supervisor::noCodeMessage(owner, QStringLiteral("the maintenance runs"))
                   : QStringLiteral("Invalid Password!\n") + supervisor::wrongCodeMessage(owner),
               Buttons::OKCancel | Icon::Information);
        // Selected, so the right code typed next replaces the wrong one.
        SetFocus(txtPassword);
        SelectAllText(txtPassword);
        return;
    }
    // Copied before unload(), so the choice below does not depend on what closing does to this
    // window's fields.
    const QString type = FormType;
    unload();
    QString target;
    if (type == QLatin1String("Transfer Old Transactions"))
        target = QStringLiteral("frmReportPeriod");
    else if (type == QLatin1String("Purging") || type == QLatin1String("Recompute AR - In Patient")
             || type == QLatin1String("Recompute AR - Out Patient"))
        target = QStringLiteral("frmReportDate");
    // A name that matched none of the texts above leaves the target empty, and the method ends
    // with this window closed and no other opened. The comparison is case-sensitive, so "purging"
    // would end here.
    Form *f = target.isEmpty() ? nullptr : forms::form(target);
    if (!f)
        return;
    // Set before showModal(), which returns only once the window is closed. Going through the
    // property name spares this code the headers of the target windows.
    f->setProperty("ReportType", type);
    f->showModal();
}
