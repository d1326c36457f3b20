/*
 * Picks a month, keeps its first and last day as text for the opener, and runs the report chosen
 * by ReportType. Cancel empties both texts, so an opener can tell it from OK.
 */
#include "reports/additional/frmReportMonth.h"

#include "platform/forms/Controls.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>

using namespace forms;

frmReportMonth::frmReportMonth() = default;

void frmReportMonth::build()
{
    buildCommon(2880, 900, 2160, QStringLiteral("MM/yyyy"));
    add<QLabel>(QStringLiteral("Label1"), QStringLiteral("Report Month"), 240, 920, 1620, 285);
    add<QCheckBox>(QStringLiteral("chkCutOff"), QStringLiteral("with Cut-off"), 1920, 1380, 1500, 285)->setVisible(false);
    add<QCheckBox>(QStringLiteral("chkPF"), QStringLiteral("Exclude PF"), 3420, 1380, 1300, 285)->setVisible(false);
}

void frmReportMonth::Form_Load()
{
    {
        Quiet q(this);
        dtpReportDate->setDate(QDate::currentDate());
    }
    showSelector();
}

monthdate::Inputs frmReportMonth::inputs()
{
    monthdate::Inputs in = MonthDateWindow::inputs();
    // Ticks are read whether or not the box is visible.
    in.cutOff = Ticked(chkCutOff);
    in.pf = Ticked(chkPF);
    return in;
}

void frmReportMonth::cancel()
{
    m_start.clear();
    m_end.clear();
    unload();
}

void frmReportMonth::ok()
{
    const monthdate::Inputs in = inputs();
    QDate start, end;
    // Stored before runRow(), so the bounds are already in place if the window closes during the
    // run.
    monthdate::MonthBounds(in.picked, start, end);
    m_start = reportkit::Mdy(start);
    m_end = reportkit::Mdy(end);
    // Without a matching report the window simply closes, leaving the bounds for the opener.
    if (!runRow(monthdate::monthCase, in))
        unload();
}
