/*
 * Shows three radio buttons and a Print button, and opens a report filtered by the chosen button.
 * WhatReport, set before the form loads, supplies the caption and decides whether Print does
 * anything. Print turns the radio choice into a code through GetReportType and passes it to the
 * report as a parameter.
 */
#include "accounts/frmReports.h"

#include "app/AppGlobals.h"
#include "app/ReportRunner.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"

#include <QGroupBox>

using namespace forms;

frmReports::frmReports() = default;

void frmReports::build()
{
    setCaption(QStringLiteral("Report Viewing"));
    setClientSize(4200, 2700);
    // The radio buttons share this frame as parent, which is what makes Qt treat them as one
    // exclusive group.
    auto *frame = add<QGroupBox>("fraOptions", "", 120, 120, 3960, 1560);
    add<QRadioButton>("optAll", "Active and InActive", 240, 300, 3000, 285, frame)->setChecked(true);
    add<QRadioButton>("optActive", "Active ", 240, 690, 3000, 285, frame);
    add<QRadioButton>("optInactive", "Inactive Only", 240, 1080, 3000, 285, frame);
    add<QPushButton>("cmdPrint", "&Print", 1560, 1920, 1200, 420);
    auto *cancel = add<QPushButton>("cmdExit", "&Cancel", 2880, 1920, 1200, 420);
    setCausesValidation(cancel, false);
    onClick(cmdPrint, [this] { cmdPrint_Click(); });
    onClick(cmdExit, [this] { unload(); });
}

void frmReports::Form_Load()
{
    // A blank WhatReport keeps the caption set in build().
    if (!WhatReport.trimmed().isEmpty())
        setCaption(WhatReport);
}

QString frmReports::GetReportType()
{
    if (Value(optActive))
        return QStringLiteral("8");
    if (Value(optInactive))
        return QStringLiteral("9");
    // "All" is the fallthrough, so it is also the answer when neither other button is on.
    return QStringLiteral("1");
}

QString frmReports::GetRevenueType()
{
    if (Value(optActive))
        return QStringLiteral("2");
    if (Value(optInactive))
        return QStringLiteral("3");
    // Inactive is "3" here but "9" in GetReportType, so the codes are not interchangeable.
    return QStringLiteral("1");
}

QString frmReports::GetRoomType()
{
    if (Value(optActive))
        return QStringLiteral("2");
    if (Value(optInactive))
        return QStringLiteral("9");
    return QStringLiteral("1");
}

void frmReports::cmdPrint_Click()
{
    ReportRunner runner;
    // The match is exact, including case: "Company" would return without opening anything.
    if (WhatReport != QLatin1String("COMPANY"))
        return;
    Hourglass busy;
    // The heading names the hospital the program is configured for.
    const QVariantList params{Address1, Company, QString(), GetReportType()};
    // The parameters are passed as an ordered list with the status code fourth, so the blank third
    // entry has to stay.
    runner.open(ReportFolder + QStringLiteral("\\listcompany.rpt"), params);
    runner.show(false, QStringLiteral("List of Company"), false, true);
}
