/*
 * Adds the cut-off box and the ISIC options to the common date-range window. Form_Load() shows or
 * hides the ISIC controls by ReportType, and inputs() later uses their visibility to decide
 * whether their ticks count.
 */
#include "reports/additional/frmReportDateEntry.h"

#include "platform/forms/Controls.h"

#include <QCheckBox>
#include <QRadioButton>

using namespace forms;

frmReportDateEntry::frmReportDateEntry() { setKeyRules(EnterAsTab | EscCloses); }

void frmReportDateEntry::build()
{
    buildCommon(3120, 2520);
    // The transmittal-aging commands show it before the window opens.
    add<QCheckBox>(QStringLiteral("chkCutOff"), QStringLiteral("with Cut-Off"), 3420, 780, 1860, 285)->setVisible(false);
    add<QCheckBox>(QStringLiteral("chkDepartment"), QStringLiteral("Department"), 3420, 1200, 1860, 285);
    add<QRadioButton>(QStringLiteral("optPaidISIC"), QStringLiteral("Paid ISIC"), 360, 1710, 1500, 285);
    add<QRadioButton>(QStringLiteral("optPostedISIC"), QStringLiteral("Posted ISIC"), 1920, 1710, 1600, 285);
    add<QRadioButton>(QStringLiteral("optUnpaidISIC"), QStringLiteral("Unpaid ISIC"), 3600, 1710, 1600, 285);
}

void frmReportDateEntry::Form_Load()
{
    // The base class loads first; the lines after it adjust the window it has prepared.
    DateEntryWindow::Form_Load();
    setValue(optPaidISIC, 1, Events::Suppress);
    // The department box and the status serve "ISIC Report" only.
    const bool isic = ReportType == QLatin1String("ISIC Report");
    for (QObject *c : {static_cast<QObject *>(chkDepartment.get()), static_cast<QObject *>(optPaidISIC.get()),
                       static_cast<QObject *>(optPostedISIC.get()), static_cast<QObject *>(optUnpaidISIC.get())})
        setVisible(c, isic);
    // The first pair repeats what build() gave buildCommon(), so a change there belongs here too.
    // The smaller pair closes the gap left by the hidden options.
    if (isic)
        placeButtons(3120, 2520);
    else
        placeButtons(2340, 1740);
}

dateentry::Inputs frmReportDateEntry::inputs()
{
    dateentry::Inputs in = DateEntryWindow::inputs();
    // A box the command left hidden counts as clear.
    in.cutOff = Visible(chkCutOff) && Ticked(chkCutOff);
    // One button can answer for the group because Form_Load() shows or hides all four controls
    // together. Other reports get no department and the status "0".
    const bool isic = Visible(optPaidISIC);
    in.department = isic && Ticked(chkDepartment);
    in.isicStatus = isic ? dateentry::IsicStatus(Ticked(optPaidISIC), Ticked(optPostedISIC))
                         : QStringLiteral("0");
    return in;
}
