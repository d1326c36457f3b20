/*
 * Prints the monthly summary of unpaid bills from a period and a typed PhilHealth amount.
 * Form_Load sets the dates to today, showTitle puts the opener's ReportType into the title at load
 * and again at activation, and cmdOptions_Click gathers the parameters on OK.
 */
#include "reports/receivables/frmMonthlySummaryOfAR.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "platform/forms/Controls.h"
#include "reports/common/ReportWindow.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

using namespace forms;
using namespace reportkit;

frmMonthlySummaryOfAR::frmMonthlySummaryOfAR() = default;

// Only the value is taken and the parse status is dropped, so unreadable text counts as 0 without
// any message.
Currency frmMonthlySummaryOfAR::PhilHealthAmount(const QString &text)
{
    // The leading amount: "1,500.00" is 1500 (its separators are part of it),
    // "1500.50 pesos" 1500.5, a text without a leading number 0.
    return Currency::fromTyped(text, QStringLiteral("PhilHealth"), 4, Currency::TypedRule::LeadingAmount).value;
}

void frmMonthlySummaryOfAR::build()
{
    const QString title = QStringLiteral("Monthly Summary of A/R");
    setCaption(title);
    setClientSize(5400, 3300);
    // The title pair: Label2(1) is the grey shadow under Label2(0).
    const QString font = QStringLiteral("font-size: 16pt; font-weight: bold");
    addAt<QLabel>(QStringLiteral("Label2"), 1, title, 135, 75, 5160, 420)->setStyleSheet(QStringLiteral("color: #808080; ") + font);
    addAt<QLabel>(QStringLiteral("Label2"), 0, title, 120, 60, 5160, 420)->setStyleSheet(QStringLiteral("color: #000080; ") + font);

    addAt<QLabel>(QStringLiteral("Label1"), 3, QStringLiteral(" Start Date"), 360, 720, 1400, 285)->setVisible(false);
    auto *start = addAt<QDateEdit>(QStringLiteral("dtpPeriod"), 0, 1860, 690, 1800, 315);
    addAt<QLabel>(QStringLiteral("Label1"), 2, QStringLiteral(" End Date"), 360, 1140, 1400, 285)->setVisible(false);
    // The end date and the report month below share one place, at top 1110, so only one of them
    // can sensibly be shown at a time.
    auto *end = addAt<QDateEdit>(QStringLiteral("dtpPeriod"), 1, 1860, 1110, 1800, 315);
    addAt<QLabel>(QStringLiteral("Label1"), 0, QStringLiteral("Report Month"), 360, 1140, 1400, 285)->setVisible(false);
    auto *month = add<QDateEdit>(QStringLiteral("dtpReportDate"), 1860, 1110, 1800, 315);
    // All three boxes start hidden. A hidden box still holds a date, and cmdOptions_Click reads
    // the two period boxes whether they show or not.
    for (QDateEdit *d : {start, end, month}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
        d->setVisible(false);
    }
    addAt<QLabel>(QStringLiteral("Label1"), 1, QStringLiteral("Philheatlth"), 360, 1560, 1400, 285);
    add<QLineEdit>(QStringLiteral("txtPhilHealth"), 1860, 1530, 1800, 315)->setAlignment(Qt::AlignRight);
    addAt<QPushButton>(QStringLiteral("cmdOptions"), 0, QStringLiteral("&OK"), 2400, 2520, 1260, 480)->setFlat(true);
    auto *cancel = addAt<QPushButton>(QStringLiteral("cmdOptions"), 1, QStringLiteral("&Cancel"), 3780, 2520, 1260, 480);
    cancel->setFlat(true);
    // Lets the user leave whatever the amount box contains.
    setCausesValidation(cancel, false);
    onClick(cmdOptions, [this](int Index) { cmdOptions_Click(Index); });
}

void frmMonthlySummaryOfAR::Form_Load()
{
    const QDate today = QDate::currentDate();
    dtpReportDate->setDate(today);
    dtpPeriod(0)->setDate(today);
    dtpPeriod(1)->setDate(today);
    showTitle();
}

void frmMonthlySummaryOfAR::Form_Activate() { showTitle(); }

// The opener may store the title after its first touch has loaded the window.
void frmMonthlySummaryOfAR::showTitle()
{
    // Without a ReportType the title given in build stays.
    if (ReportType.isEmpty())
        return;
    // Both labels need the same text, or the grey shadow would show a different title behind the
    // front one.
    setCaption(Label2(0), ReportType);
    setCaption(Label2(1), ReportType);
}

void frmMonthlySummaryOfAR::cmdOptions_Click(int Index)
{
    if (Index == 1) {
        unload();
        return;
    }
    ReportRun run;
    run.templateName = QStringLiteral("UnpaidBillsMonthlySummary.rpt");
    // The order is fixed by the template. The amount goes in as a number, so "1,500.00" arrives as
    // 1500 and an empty box as 0.
    run.params = {Mdy(dtpPeriod(0)->date()), Mdy(dtpPeriod(1)->date()), Address1,
                  PhilHealthAmount(Text(txtPhilHealth)).toVariant(), shellUser().employeename()};
    run.caption = QStringLiteral("Monthly Summary of Charges");
    RunReport(*this, run);
}
