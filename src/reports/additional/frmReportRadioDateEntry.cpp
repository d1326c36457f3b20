/*
 * Adds a radiologist choice to the common date-range window. Form_Load() fills the box from the
 * database, and inputs() adds the chosen code to what the base class collected.
 */
#include "reports/additional/frmReportRadioDateEntry.h"

#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/ProcCall.h"

#include <QComboBox>
#include <QLabel>

using namespace forms;

frmReportRadioDateEntry::frmReportRadioDateEntry() { setKeyRules(EnterAsTab | EscCloses); }

void frmReportRadioDateEntry::build()
{
    buildCommon(2760, 2160);
    add<QLabel>(QStringLiteral("lblRadiologist"), QStringLiteral("Radiologist"), 360, 1620, 1020, 285);
    auto *box = add<QComboBox>(QStringLiteral("cboRadiologists"), 1440, 1590, 3810, 315);
    box->setEditable(true);
    // The box can be typed in, but typed text is not added to its list.
    box->setInsertPolicy(QComboBox::NoInsert);
}

void frmReportRadioDateEntry::Form_Load()
{
    DateEntryWindow::Form_Load();
    // The empty first entry stands for every radiologist.
    Clear(cboRadiologists);
    AddItem(cboRadiologists, QString());
    try {
        db::Recordset rs = SharedConnectionPtr()->execute(
            ProcCall(QStringLiteral("radiology..spRadio_SearchRadiologists"), {QStringLiteral("0"), QString()}, QStringLiteral(",")));
        for (; !rs.eof(); rs.moveNext()) {
            const QString code = rs.value(QStringLiteral("code")).toString().trimmed();
            if (code.isEmpty())
                continue; // a row without a code cannot be chosen
            // Code and description share one text, such as "R01-Chest" for code "R01"; inputs()
            // hands such a text to RadiologistCode() for the code.
            AddItem(cboRadiologists, code + QLatin1Char('-') + rs.value(QStringLiteral("Description")).toString().trimmed());
        }
    } catch (const std::exception &e) {
        // A failed query does not stop the window from opening. The empty entry was added
        // beforehand, so the selection below still has an entry 0.
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
    }
    setListIndex(cboRadiologists, 0, Events::Suppress);
    setEnabled(cboRadiologists, true);
}

dateentry::Inputs frmReportRadioDateEntry::inputs()
{
    dateentry::Inputs in = DateEntryWindow::inputs();
    // Set after the base call, so that it replaces the base's value.
    in.window = dateentry::Window::Radio;
    // Read from the box as it stands: the empty entry never passes the code
    // chosen before it.
    in.radiologist = dateentry::RadiologistCode(Text(cboRadiologists));
    return in;
}
