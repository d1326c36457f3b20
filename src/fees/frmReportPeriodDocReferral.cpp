/*
 * Takes a start and end date and opens one of several reports for that period, or posts the
 * period's referral discounts first. Both action buttons lead to Run, which checks the dates,
 * turns ReportType into a Selector and branches on it. Whether a click prints or posts depends on
 * which button is visible, and that follows the Summary and Detailed options. PostReferral asks
 * the server whether the period is already posted before it writes anything. Every path that
 * produces a report ends in Print, which opens and shows it and reports its errors.
 */
#include "fees/frmReportPeriodDocReferral.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "app/ReportRunner.h"
#include "fees/ReferralShareCommon.h"
#include "platform/db/ServerProblem.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/EnterMovesOn.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

using namespace forms;

namespace {

const QString kReferralDetailed = QStringLiteral("Doctors Referral Discount Detailed Report");
const QString kOutstanding = QStringLiteral("Doctors Outstanding Patient Bill");

db::Connection &conn() { return shellUser().SQLCONNECTION(); }

} // namespace

frmReportPeriodDocReferral::frmReportPeriodDocReferral() = default;

void frmReportPeriodDocReferral::build()
{
    setCaption(QStringLiteral("Report Period"));
    setClientSize(5520, 3480);
    const QString font = QStringLiteral("font-size: 12pt; font-weight: bold");
    addAt<QLabel>(QStringLiteral("Label2"), 1, QString(), 135, 135, 5250, 420)
        ->setStyleSheet(QStringLiteral("color: #808080; ") + font);
    addAt<QLabel>(QStringLiteral("Label2"), 0, QString(), 120, 120, 5250, 420)
        ->setStyleSheet(QStringLiteral("color: #000080; ") + font);
    // Each pass makes one row, 420 units below the last: the date boxes sit at 720 and 1140, with
    // their labels 30 lower. Index 0 is the start date and index 1 the end date, an order the rest
    // of the class relies on.
    for (int i = 0; i < 2; ++i) {
        add<QLabel>(QStringLiteral("lblPeriod%1").arg(i), i == 0 ? QStringLiteral(" Start Date") : QStringLiteral(" End Date"),
                    240, 750 + i * 420, 1200, 300);
        auto *d = addAt<QDateEdit>(QStringLiteral("dtpPeriod"), i, 1500, 720 + i * 420, 1800, 330);
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
        forms::EnterMovesOn(*this, d);
    }
    auto *frame = add<QGroupBox>(QStringLiteral("fraRentals"), QStringLiteral("Report Type"), 240, 1620, 5040, 720);
    add<QRadioButton>(QStringLiteral("optSummary"), QStringLiteral("Summary"), 240, 300, 1800, 300, frame);
    add<QRadioButton>(QStringLiteral("optDetailed"), QStringLiteral("Detailed"), 2400, 300, 1800, 300, frame);
    // Both buttons occupy the same spot, so just one of them may be visible at a time. The two
    // option handlers below swap them: Summary shows cmdOkTrans, Detailed shows cmdPostTrans.
    add<QPushButton>(QStringLiteral("cmdOkTrans"), QStringLiteral("Ok"), 1860, 2640, 1800, 450);
    add<QPushButton>(QStringLiteral("cmdPostTrans"), QStringLiteral("Post Transaction "), 1860, 2640, 1800, 450);
    auto *cancel = add<QPushButton>(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 3780, 2640, 1500, 450);
    setCausesValidation(cancel, false);

    onClick(optSummary, [this] {
        setVisible(cmdOkTrans.get(), true);
        setVisible(cmdPostTrans.get(), false);
    });
    onClick(optDetailed, [this] {
        setVisible(cmdPostTrans.get(), true);
        setVisible(cmdOkTrans.get(), false);
    });
    onClick(cmdOkTrans, [this] { cmdOkTrans_Click(); });
    onClick(cmdPostTrans, [this] { cmdPostTrans_Click(); });
    onClick(cmdCancel, [this] { unload(); });
}

void frmReportPeriodDocReferral::Form_Load()
{
    const QDate today = QDate::currentDate();
    dtpPeriod(0)->setDate(today);
    dtpPeriod(1)->setDate(today);
    setCaption(Label2(0), ReportType);
    setCaption(Label2(1), ReportType);
    // Summary is the starting choice. The buttons are set here as well, so the opening state does
    // not depend on the option's click handler having run.
    setValue(optSummary.get(), 1);
    setVisible(cmdOkTrans.get(), true);
    setVisible(cmdPostTrans.get(), false);
}

frmReportPeriodDocReferral::Selector frmReportPeriodDocReferral::selector() const
{
    // The whole text must match apart from case. A report type that is misspelt or has extra
    // blanks falls through to Referral, the one selector that can post.
    const QString t = ReportType.toUpper();
    if (t == QLatin1String("DOCTORS RECEIVABLE"))
        return Selector::DoctorsReceivable;
    if (t == QLatin1String("AGING WITH INVOICE NUMBER"))
        return Selector::AgingWithInvoice;
    if (t == QLatin1String("AGING BY DCR DATE"))
        return Selector::AgingByDcrDate;
    return Selector::Referral;
}

bool frmReportPeriodDocReferral::PeriodIsValid()
{
    const QDate start = dtpPeriod(0)->date(), end = dtpPeriod(1)->date();
    // Today is the latest end date allowed, and a period of a single day (start equal to end)
    // passes.
    if (end > QDate::currentDate() || start > end) {
        MsgBox(QStringLiteral("Invalid Report Period..."));
        SetFocus(dtpPeriod(start > end ? 1 : 0));
        return false;
    }
    return true;
}

void frmReportPeriodDocReferral::Print(const QString &file, const QVariantList &params, const QString &caption,
                                       bool tree)
{
    ReportRunner runner;
    try {
        {
            // The inner block ends the Hourglass once the report is open, so it no longer covers
            // the time the report is on show.
            Hourglass busy;
            runner.open(ReportFolder + QStringLiteral("\\") + file, params);
        }
        runner.show(tree, caption, false, true);
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
    }
}

void frmReportPeriodDocReferral::PrintDoctorsReceivable()
{
    // The template follows the option button, not the button clicked. With Detailed chosen the
    // click arrives through cmdPostTrans, yet it still only prints.
    const bool summary = Ticked(optSummary.get());
    Print(summary ? QStringLiteral("DoctorOutstandingBalanceSummary.rpt") : QStringLiteral("DoctorOutstandingBalanceDetailed.rpt"),
          {fees::ReportDate(dtpPeriod(0)->date()), fees::ReportDate(dtpPeriod(1)->date()), QStringLiteral("[ALL]")},
          kOutstanding, true);
}

void frmReportPeriodDocReferral::PrintAging(Selector s)
{
    // Both aging templates take the same seven parameters by position: the two dates, Address1,
    // three empty strings and "0".
    Print(s == Selector::AgingWithInvoice ? QStringLiteral("AgingWAdd_Ver2_ByDrcrDate.rpt")
                                          : QStringLiteral("AgingWAdd_Ver2_New.rpt"),
          {fees::ReportDate(dtpPeriod(0)->date()), fees::ReportDate(dtpPeriod(1)->date()), Address1, QString(), QString(),
           QString(), QStringLiteral("0")},
          kOutstanding, true);
}

// "Ok" and "Post Transaction " differ for the referral discounts alone:
// the summary is printed, the detailed posted. The other reports only print
// (an aging report never posts referral discounts).
void frmReportPeriodDocReferral::Run(bool post)
{
    if (!PeriodIsValid())
        return;
    // The selector is tested before the post flag, so PostReferral is reached for
    // Selector::Referral alone, even though cmdPostTrans is also visible for the other reports
    // once Detailed is chosen.
    const Selector s = selector();
    if (s == Selector::DoctorsReceivable)
        PrintDoctorsReceivable();
    else if (s != Selector::Referral)
        PrintAging(s);
    else if (post)
        PostReferral();
    else
        Print(QStringLiteral("DoctorsReferralDiscountReportSummary.rpt"),
              {fees::ReportDate(dtpPeriod(0)->date()), fees::ReportDate(dtpPeriod(1)->date()), QString(),
               QStringLiteral("1")},
              QStringLiteral("Doctors Referral Discount Summary Report"), false);
}

void frmReportPeriodDocReferral::cmdOkTrans_Click() { Run(false); }
void frmReportPeriodDocReferral::cmdPostTrans_Click() { Run(true); }

// Posts the period unless it already has a document number, then prints the detailed report. At
// most one of posted and number gets a value: posted for an existing document, number for one just
// created.
void frmReportPeriodDocReferral::PostReferral()
{
    // Both dates are converted once, so the check, the posting and the report work on the same
    // period.
    const QString start = fees::ReportDate(dtpPeriod(0)->date()), end = fees::ReportDate(dtpPeriod(1)->date());
    QString posted, number;
    try {
        Hourglass busy;
        db::Recordset rs =
            conn().execute(ProcCall(QStringLiteral("Billing.dbo.[ZEVA_CheckIfPosted]"), {start, end}, QStringLiteral(",")));
        // A row means the period is posted already. Its DocNum is kept for the question below and
        // the posting call is skipped, so asking for the same period again creates no second
        // document.
        if (!rs.eof()) {
            posted = rs.text(QStringLiteral("DocNum"));
        } else {
            // The number, the header and the entries are written together
            // on the server, which refuses a period already posted.
            rs = conn().execute(ProcCall(QStringLiteral("Billing..sp_ZEVA_PostDoctorsReferral"),
                                         {start, end, shellUser().employeecode()}));
            number = rs.eof() ? QString() : rs.text(QStringLiteral("DocNum"));
        }
    } catch (const std::exception &e) {
        // Returning here keeps the report from opening after a failed check or posting. Printing
        // is done outside this try block, so a report that fails after a successful posting is not
        // announced as "Nothing was posted."
        MsgBox(QStringLiteral("Nothing was posted. ") + db::ServerProblem(e), Icon::Critical);
        return;
    }
    if (!posted.isEmpty()) {
        const Answer a = MsgBox(QStringLiteral("This Date Range has been Posted by Document Number: ") + posted
                                    + QStringLiteral("\nClick YES to REPRINT and NO to VIEW."),
                                Buttons::YesNo | Icon::Information);
        // For a posted period the third parameter stays empty and the fourth carries the answer:
        // "0" for Yes (reprint), "1" for No (view). Either answer opens the report.
        Print(QStringLiteral("DoctorsReferralDiscountReportDetailed.rpt"),
              {start, end, QString(), a == Answer::Yes ? QStringLiteral("0") : QStringLiteral("1")}, kReferralDetailed,
              false);
        return;
    }
    // A fresh posting passes its new document number third and leaves the fourth parameter empty,
    // the reverse of the call above.
    Print(QStringLiteral("DoctorsReferralDiscountReportDetailed.rpt"), {start, end, number, QString()}, kReferralDetailed,
          false);
}
