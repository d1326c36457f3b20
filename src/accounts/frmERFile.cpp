/*
 * Shows the findings of one consultation in a window that can only be read and closed. Form_Load
 * puts the admission number in its box, then LoadFindings fetches the patient's name and the
 * findings by that number and fills the rest.
 */
#include "accounts/frmERFile.h"

#include "accounts/AccountsCommon.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/ProcCall.h"

using namespace forms;

void frmERFile::build()
{
    const QString title = QStringLiteral("ER Findings");
    setCaption(title);
    setClientSize(8400, 6000);
    auto *t = add<QLabel>("lblTitle", title, 120, 60, 6000, 360);
    // The label takes the larger font only through setFont, so the size and weight are changed on
    // a copy first.
    QFont big = t->font();
    big.setPointSize(big.pointSize() + 5);
    big.setBold(true);
    t->setFont(big);
    add<QLabel>("lblSTitle", title, 120, 420, 6000, 240)->setStyleSheet(QStringLiteral("color: #555"));
    add<QLabel>("lblAdm", "Adm. #", 120, 810, 1450, 285);
    add<QLineEdit>("txtIDNum", 1600, 780, 1800, 315)->setReadOnly(true);
    add<QLabel>("lblName", "Patient's Name", 120, 1210, 1450, 285);
    add<QLineEdit>("txtPatientName", 1600, 1180, 6680, 315)->setReadOnly(true);
    auto *fra = add<QGroupBox>("fraFindings", "Findings", 120, 1650, 8160, 3600);
    auto *findings = add<QTextEdit>("txtFindings", 120, 300, 7920, 3180, fra);
    findings->setReadOnly(true);
    add<QPushButton>("cmdClose", "&Close", 6880, 5400, 1400, 420);
    onClick(cmdClose, [this] { unload(); });
}

void frmERFile::Form_Load()
{
    setText(txtIDNum, AdmissionNumber);
    LoadFindings();
    // Nothing here is typed into: the clerk reads and closes.
    SetFocus(cmdClose);
}

// The boxes are written after the try block, so a failed query or a number without a row leaves
// them blank rather than stale.
void frmERFile::LoadFindings()
{
    QString name, findings;
    try {
        db::Recordset rs = SharedConnection().execute(
            ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadERFindings"), {AdmissionNumber}));
        if (!rs.eof()) {
            name = rs.text(QStringLiteral("PxName"));
            findings = rs.text(QStringLiteral("Findings"));
        }
    } catch (const std::exception &e) {
        // A standard exception of whatever kind ends here as a message, so the form still opens.
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical, QStringLiteral("Error!"));
    }
    setText(txtPatientName, name);
    // Findings kept as formatted text show formatted; plain text as typed.
    if (Qt::mightBeRichText(findings))
        txtFindings->setHtml(findings);
    else
        txtFindings->setPlainText(findings);
}
