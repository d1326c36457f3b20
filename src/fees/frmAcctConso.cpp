/*
 * Takes a remittance date, a report period and two layout choices, and lets
 * disbreports::consolidatedReport turn them into a template and its parameters. The OK handler
 * then opens, exports and shows that report in turn. The window stays open afterwards, so the same
 * entries can be used for another report.
 */
#include "fees/frmAcctConso.h"

#include "app/AppGlobals.h"
#include "app/ReportRunner.h"
#include "fees/DisbursementReports.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;

namespace {
const QString kDate = QStringLiteral("MM/dd/yyyy");
}

void frmAcctConso::build()
{
    setCaption(QStringLiteral("Disbursement - Accounting Report (Consolidated)"));
    setClientSize(6600, 3300);
    // The indexes do not follow the screen order: 1 is the remittance date, 0 the start of the
    // period and 2 its end. cmdSave_Click relies on this numbering.
    const auto date = [this](int index, int left, int top) {
        auto *d = addAt<QDateEdit>(QStringLiteral("dtpReportDate"), index, left, top, 1560, 315);
        d->setDisplayFormat(kDate);
        d->setCalendarPopup(true);
    };
    add<QLabel>("lblRemittance", "Remittance Date", 240, 270, 1500, 255);
    date(1, 1800, 240);
    add<QLabel>("lblReportDate", "Report Date:", 240, 750, 1500, 255);
    date(0, 1800, 720);
    add<QLabel>("lblTo", "to", 3480, 750, 300, 255);
    date(2, 3840, 720);
    auto *type = add<QGroupBox>("fraReportType", "Report Type", 240, 1200, 6120, 1020);
    add<QRadioButton>("optDetailed", "Detailed", 240, 300, 1800, 300, type);
    add<QRadioButton>("optSummary", "Summary", 2160, 300, 1800, 300, type)->setChecked(true);
    add<QCheckBox>("chkGroupbyTax", "Group by WTax", 240, 660, 2400, 300, type);
    auto *ok = add<QPushButton>("cmdSave", "&OK", 3480, 2460, 1320, 480);
    auto *cancel = add<QPushButton>("cmdCancel", "&Cancel", 4980, 2460, 1320, 480);
    onClick(ok, [this] { cmdSave_Click(); });
    onClick(cancel, [this] { cmdCancel_Click(); });
}

void frmAcctConso::Form_Load()
{
    for (int i : {0, 1, 2})
        dtpReportDate(i)->setDate(QDate::currentDate());
    SetFocus(dtpReportDate(1));
}

void frmAcctConso::cmdSave_Click()
{
    ReportRunner runner;
    const auto day = [this](int i) { return dtpReportDate(i)->date().toString(kDate); };
    // Passes the remittance date first, then the start and end of the period, hence the order 1,
    // 0, 2.
    const disbreports::Plan plan =
        disbreports::consolidatedReport(Ticked(optDetailed), Ticked(chkGroupbyTax), day(1), day(0), day(2), Company);
    const QString file = ReportFolder + QStringLiteral("\\") + plan.templ;
    try {
        // Declared inside the try, so it is gone, and the pointer back to normal, before the
        // handler shows its message.
        Hourglass busy;
        runner.open(file, plan.params);
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The report cannot be opened.\n") + QString::fromUtf8(e.what()), Icon::Exclamation);
        return;
    }
    // A failed export is only reported. The report is already open, so it is still shown below.
    try {
        runner.exportToExcel(file, ExportQuestion::File, 21);
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The report was not exported.\n") + QString::fromUtf8(e.what()), Icon::Exclamation);
    }
    try {
        runner.show(false, QStringLiteral("P. S. Disbursements"), false, true);
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The report cannot be shown.\n") + QString::fromUtf8(e.what()), Icon::Exclamation);
    }
}

void frmAcctConso::cmdCancel_Click() { unload(); }
