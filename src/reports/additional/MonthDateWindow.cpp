/*
 * Lays out the controls that the month and single-date windows share, and runs the report that a
 * lookup function finds for them. A derived class supplies ok, and can pass inputs and its own
 * lookup to runRow. buildCommon has to come before inputs and showSelector, because these reach
 * for controls that it creates.
 */
#include "reports/additional/MonthDateWindow.h"

#include "app/AppGlobals.h"
#include "app/ModAR.h"
#include "app/ModRights.h"
#include "platform/forms/Controls.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

using namespace forms;

monthdate::Inputs MonthDateWindow::inputs()
{
    monthdate::Inputs in;
    in.reportType = ReportType;
    in.picked = dtpReportDate->date();
    in.userCode = shellUser().employeecode();
    in.company = Company;
    in.address = Address1;
    return in;
}

void MonthDateWindow::buildCommon(int height, int top, int buttons, const QString &format)
{
    setCaption(QStringLiteral("Report"));
    setClientSize(4800, height);
    const QString title = QStringLiteral("font-size: 11pt; font-weight: bold; ");
    const QString design = QStringLiteral("OR Data Correction Entry");
    // The grey copy lies 15 units right of and below the blue one and is added first, so the blue
    // text is drawn over it as a shadowed title.
    auto *shadow = addAt<QLabel>(QStringLiteral("Label2"), 1, design, 135, 135, 4560, 600);
    shadow->setStyleSheet(title + QStringLiteral("color: #808080"));
    auto *head = addAt<QLabel>(QStringLiteral("Label2"), 0, design, 120, 120, 4560, 600);
    head->setStyleSheet(title + QStringLiteral("color: #000080"));
    for (QLabel *l : {shadow, head}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
    }
    auto *d = add<QDateEdit>(QStringLiteral("dtpReportDate"), 1920, top, 2400, 315);
    d->setDisplayFormat(format);
    d->setCalendarPopup(true);
    auto *okButton = addAt<QPushButton>(QStringLiteral("cmdOptions"), 0, QStringLiteral("&OK    "), 1920, buttons, 1320, 480);
    auto *cancelButton = addAt<QPushButton>(QStringLiteral("cmdOptions"), 1, QStringLiteral("&Cancel"), 3360, buttons, 1320, 480);
    okButton->setFlat(true);
    cancelButton->setFlat(true);
    setCausesValidation(cancelButton, false);
    onClick(cmdOptions, [this](int Index) { Index == 0 ? ok() : cancel(); });
}

void MonthDateWindow::showSelector()
{
    setCaption(Label2(0), ReportType);
    setCaption(Label2(1), ReportType);
}

// Takes the inputs by value because the collector names are filled into this copy only; the
// caller's inputs stay as they were.
bool MonthDateWindow::runRow(const Finder &find, monthdate::Inputs in)
{
    auto c = find(in);
    if (c && c->needsCollectors) {
        LoadCollectors();
        in.collectors = {FirstCollector, SecondCollector, ThirdCollector, FourthCollector, FifthCollector};
        // The first answer already holds its parameters, built with empty names. Only a second
        // lookup puts the loaded names into the report.
        c = find(in);
    }
    if (!c)
        return false;
    reportkit::RunReport(*this, c->run);
    return true;
}
