/*
 * Asks for a reference number and prints one of two reports on it. The OK button and Enter in the
 * number box both end in cmdOK_Click, which looks the number up in the database before it opens a
 * report. The caller has to set ReportType before OK is pressed, because its text alone decides
 * which report file and caption are used.
 */
#include "payments/frmVerification.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "app/ReportRunner.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/ProcCall.h"

#include <QLabel>

using namespace forms;

frmVerification::frmVerification() { setKeyRules(EscCloses); }

void frmVerification::build()
{
    setCaption(QStringLiteral("Verification"));
    setClientSize(5600, 2400);
    auto *title = add<QLabel>(QStringLiteral("lblTitle"), QStringLiteral("Verification"), 120, 60, 5300, 420);
    title->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold"));
    add<QLabel>(QStringLiteral("lblInstruction"), QStringLiteral("Enter Reference Number  or <ESC>/Cancel to exit"),
                120, 500, 5300, 300);
    add<QLabel>(QStringLiteral("lblRefNum"), QStringLiteral("Reference #: "), 120, 1000, 1300, 300);
    add<QLineEdit>(QStringLiteral("txtRefNum"), 1450, 960, 2400, 330)->setMaxLength(20);
    add<QPushButton>(QStringLiteral("cmdOK"), QStringLiteral("&OK"), 2800, 1750, 1250, 420);
    auto *cancel = add<QPushButton>(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 4150, 1750, 1250, 420);
    setCausesValidation(cancel, false);
    // Selecting the whole number on focus lets the next typing replace it, also when cmdOK_Click
    // sends the focus back after an unknown number.
    onGotFocus(txtRefNum.get(), [this] { txtRefNum->selectAll(); });
    onClick(cmdOK.get(), [this] { cmdOK_Click(); });
    onClick(cancel, [this] { unload(); });
}

void frmVerification::Form_KeyPress(int &KeyAscii)
{
    QObject *c = activeControl();
    if (KeyAscii == 13 && c == txtRefNum.get()) {
        // KeyAscii is a reference, so the caller sees 0 instead of Enter once the click is handled
        // here.
        KeyAscii = 0;
        cmdOK_Click();
        return;
    }
    if (KeyAscii == 27) {
        Form::Form_KeyPress(KeyAscii);
        return;
    }
    if (qobject_cast<QLineEdit *>(c) || qobject_cast<QPushButton *>(c))
        EntryKeyFilter(KeyAscii);
}

void frmVerification::cmdOK_Click()
{
    ReportRunner runner;
    const QString ref = txtRefNum->text().trimmed();
    // Declared outside the try so that the catch can still release it before its message box
    // appears.
    Hourglass busy;
    try {
        {
            // The inner braces end the recordset's life before the report is opened.
            db::Recordset rs =
                shellUser().SQLCONNECTION().execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_SearchRefNum"), {ref}));
            if (rs.eof()) {
                busy.release();
                MsgBox(QStringLiteral("Document does not exist."), Icon::Information, QStringLiteral("Notification"));
                SetFocus(txtRefNum.get());
                return;
            }
        }
        // Upper-casing makes the match ignore case, so "Or Verification" picks \Verification.rpt.
        // Any other type returns without opening a report.
        const QString type = ReportType.toUpper();
        QString file, caption;
        if (type == QLatin1String("OR VERIFICATION")) {
            file = QStringLiteral("\\Verification.rpt");
            caption = QStringLiteral("Charge Slip Verification");
        } else if (type == QLatin1String("ALLOCATION VERIFICATION")) {
            file = QStringLiteral("\\AllocationVerification.rpt");
            caption = QStringLiteral("Payment Allocation Verification");
        } else {
            return;
        }
        runner.open(ReportFolder + file, {ref, Address1});
        busy.release();
        runner.show(false, caption, false, true);
    } catch (const std::exception &e) {
        busy.release();
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical, QStringLiteral("Error"));
    }
}
