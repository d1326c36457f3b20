/*
 * Asks for a document number, confirms with the user and has one stored procedure revoke it. Each
 * change in txtDocNum runs a numeric test that shows or hides lblStatus, and OK repeats the test
 * before it calls the server. ReportType has two roles: Form_Load shows it as the title, and
 * cmdOK_Click acts only when it names the revocation. Results and server errors both end up on
 * lblStatus through ShowStatus.
 */
#include "fees/frmReportDocNumRevoke.h"

#include "app/ModRights.h"
#include "fees/ReferralShareCommon.h"
#include "platform/db/ServerProblem.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/ProcCall.h"

using namespace forms;

frmReportDocNumRevoke::frmReportDocNumRevoke() = default;

void frmReportDocNumRevoke::build()
{
    setCaption(QStringLiteral("Revoke Document Number"));
    setClientSize(5160, 2760);
    const QString font = QStringLiteral("font-size: 12pt; font-weight: bold");
    // label2(1) is a grey copy placed 15 units right of and below the blue label2(0), which gives
    // the title its shadow. It is created first so that the blue label lies on top.
    addAt<QLabel>(QStringLiteral("label2"), 1, QString(), 135, 135, 4900, 420)
        ->setStyleSheet(QStringLiteral("color: #808080; ") + font);
    addAt<QLabel>(QStringLiteral("label2"), 0, QString(), 120, 120, 4900, 420)
        ->setStyleSheet(QStringLiteral("color: #000080; ") + font);
    auto *frame = add<QGroupBox>(QStringLiteral("frmDocNum"), QStringLiteral("Document Number Entry"), 120, 660, 4920, 1260);
    add<QLabel>(QStringLiteral("lblDocNum"), QStringLiteral("Document Number:"), 180, 390, 1800, 300, frame);
    add<QLineEdit>(QStringLiteral("txtDocNum"), 2040, 360, 2640, 330, frame);
    auto *status = add<QLabel>(QStringLiteral("lblStatus"), QString(), 180, 810, 4560, 300, frame);
    status->setStyleSheet(QStringLiteral("font-weight: bold"));
    add<QPushButton>(QStringLiteral("cmdOK"), QStringLiteral("&OK    "), 2340, 2100, 1260, 450);
    auto *cancel = add<QPushButton>(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 3720, 2100, 1260, 450);
    setCausesValidation(cancel, false);
    onChange(txtDocNum, [this] { txtDocNum_Change(); });
    onClick(cmdOK, [this] { cmdOK_Click(); });
    onClick(cmdCancel, [this] { unload(); });
}

void frmReportDocNumRevoke::Form_Load()
{
    setCaption(label2(0), ReportType);
    setCaption(label2(1), ReportType);
    setVisible(lblStatus.get(), false);
    SetFocus(txtDocNum);
}

void frmReportDocNumRevoke::ShowStatus(const QString &text)
{
    setCaption(lblStatus, text);
    setVisible(lblStatus.get(), true);
}

void frmReportDocNumRevoke::txtDocNum_Change()
{
    // Typing "12a" brings up the message; deleting the "a" hides the label again, and with it any
    // earlier result.
    if (IsNumeric(Text(txtDocNum)))
        setVisible(lblStatus.get(), false);
    else
        ShowStatus(QStringLiteral("Invalid Character!"));
}

void frmReportDocNumRevoke::cmdOK_Click()
{
    // With any other report type OK ends here, without a question or a message.
    if (ReportType.toUpper() != QLatin1String("REVOKE DOCTOR NUM"))
        return;
    const QString n = Text(txtDocNum);
    if (MsgBox(QStringLiteral("Do you really want to revoke Document Number:") + n, Buttons::YesNo | Icon::Information)
        != Answer::Yes)
        return;
    if (!IsNumeric(n)) {
        ShowStatus(QStringLiteral("Unable to Process Character!"));
        return;
    }
    try {
        Hourglass busy;
        // The server checks that the document stands, marks it revoked and
        // removes its entries in one step.
        db::Recordset rs = shellUser().SQLCONNECTION().execute(
            ProcCall(QStringLiteral("Billing..sp_ZEVA_RevokeDoctorsReferral"), {n.trimmed()}));
        // When the procedure returns no row, the typed number stands in for DocNum.
        ShowStatus(QStringLiteral("Document Number: ") + (rs.eof() ? n : rs.text(QStringLiteral("DocNum")))
                   + QStringLiteral(" Revoked."));
    } catch (const std::exception &e) {
        ShowStatus(db::ServerProblem(e));
    }
}
