// Shows one additional report window on the receivable fixture and saves a
// picture of the screen (not a test): additional_shot <window> <file.png>
// window: aging (the aging options), unpaid (unpaid bills per invoice),
// hub, income, quarter, month, fiscal, date, posted, refund, meds, transaction

#include "tests/support/WindowShot.h"
#include "../receivables/ReceivableFixture.h"

#include "platform/forms/Controls.h"
#include "reports/additional/frmAdditionalReports.h"
#include "reports/additional/frmAgingOptions.h"
#include "reports/additional/frmEmployeesMeds.h"
#include "reports/additional/frmListOfPostedTransactions.h"
#include "reports/additional/frmTransactionReport.h"
#include "reports/additional/frmRepPeriod.h"
#include "reports/additional/frmReportDate.h"
#include "reports/additional/frmReportMonth.h"
#include "reports/additional/frmSelectQuarter.h"
#include "reports/additional/frmUnpaidbyInvoice.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    receivablefixture::Database db;
    db.fresh();
    receivablefixture::programGlobals(QStringLiteral("BTQ"));
    registerAgingOptionsForms();
    registerUnpaidbyInvoiceForms();
    registerAdditionalReportForms();
    const QString which = QString::fromLocal8Bit(argv[1]);
    const QString file = QString::fromLocal8Bit(argv[2]);
    forms::Form *shown = nullptr;
    if (which == QLatin1String("aging")) {
        auto &f = forms::get<frmAgingOptions>();
        forms::setText(f.txtFirstCompany, QStringLiteral("C001"));
        shown = &f;
    } else if (which == QLatin1String("unpaid")) {
        auto &f = forms::get<frmUnpaidbyInvoice>();
        forms::setText(f.txtAccountNum, QStringLiteral("C001"), forms::Events::Suppress);
        forms::setText(f.txtAccountName, QStringLiteral("ACME CORPORATION"), forms::Events::Suppress);
        shown = &f;
    }
    else if (which == QLatin1String("hub")) {
        // The first menu opened down to its first submenu.
        auto &f = forms::get<frmAdditionalReports>();
        f.show();
        auto *bar = f.window()->findChild<QMenuBar *>();
        QTimer::singleShot(300, bar, [bar] {
            if (QAction *first = bar->actions().value(0)) {
                bar->setActiveAction(first);
            }
        });
        shown = &f;
    } else if (which == QLatin1String("income")) {
        PeriodReportCode = QStringLiteral("8");
        auto &f = forms::get<frmRepPeriod>();
        forms::setVisible(f.Frame1, true);
        forms::setValue(f.optOption(1), 1);
        forms::setText(f.txtAccount(3), QStringLiteral("C001"), forms::Events::Suppress);
        forms::setText(f.txtAccount(2), QStringLiteral("ACME CORPORATION"), forms::Events::Suppress);
        shown = &f;
    } else if (which == QLatin1String("quarter")) {
        shown = &forms::get<frmSelectQuarter>();
    } else if (which == QLatin1String("month") || which == QLatin1String("fiscal")) {
        auto &f = forms::get<frmReportMonth>();
        if (which == QLatin1String("month")) {
            f.ReportType = QStringLiteral("Monthly Performance Collection Report");
        } else {
            f.ReportType = QStringLiteral("YEAR-END COMPARATIVE REPORT CALENDAR YEAR");
            forms::setCaption(f.Label1, QStringLiteral("Ending Date"));
            f.dtpReportDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
            forms::setVisible(f.chkCutOff, true);
            forms::setVisible(f.chkPF, true);
        }
        shown = &f;
    } else if (which == QLatin1String("date")) {
        auto &f = forms::get<frmReportDate>();
        f.ReportType = QStringLiteral("Daily Collection Report");
        shown = &f;
    } else if (which == QLatin1String("posted") || which == QLatin1String("refund")) {
        auto &f = forms::get<frmListOfPostedTransactions>();
        f.ReportType = which == QLatin1String("posted") ? QStringLiteral("List of Posted Transactions")
                                                         : QStringLiteral("Refund Voucher");
        f.show();
        forms::setText(f.txtRevenueID, QStringLiteral("LB"), forms::Events::Suppress);
        forms::setValue(f.optOption(1), 1);
        forms::setText(f.txtUserID, QStringLiteral("E100"), forms::Events::Suppress);
        shown = &f;
    } else if (which == QLatin1String("meds")) {
        auto &f = forms::get<frmEmployeesMeds>();
        f.show();
        forms::setValue(f.optOption(1), 1);
        forms::setText(f.txtAccount(0), QStringLiteral("E001"), forms::Events::Suppress);
        forms::setText(f.txtAccount(1), QStringLiteral("HOSPITAL EMPLOYEES"), forms::Events::Suppress);
        forms::setText(f.txtCollector(0), QStringLiteral("S01"), forms::Events::Suppress);
        forms::setText(f.txtCollector(1), QStringLiteral("ANA REYES"), forms::Events::Suppress);
        shown = &f;
    } else if (which == QLatin1String("transaction")) {
        auto &f = forms::get<frmTransactionReport>();
        f.show();
        forms::setValue(f.optOption(2), 1);
        forms::setText(f.txtClass(0), QStringLiteral("CORP"), forms::Events::Suppress);
        forms::setText(f.txtClass(1), QStringLiteral("CORPORATE"), forms::Events::Suppress);
        shown = &f;
    }
    if (!shown)
        return 2;
    return testsupport::showAndGrab(*shown, file);
}
