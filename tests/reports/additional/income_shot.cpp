// Shows the daily income window on the receivable fixture and the income
// lines and saves a picture of the screen (not a test):
// income_shot <kqf|other> <file.png>. For KQF, code "28" looked up, so the
// net/gross frame and the tax box show.

#include "tests/support/WindowShot.h"
#include "../receivables/ReceivableFixture.h"

#include "platform/components/registry/Components.h"
#include "platform/forms/Controls.h"
#include "reports/additional/AdditionalReportForms.h"
#include "reports/additional/frmIncomeReportDate.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    receivablefixture::Database db;
    db.fresh({QStringLiteral(DAILY_REVENUE_FIXTURE)});
    const QString which = QString::fromLocal8Bit(argv[1]);
    const QString file = QString::fromLocal8Bit(argv[2]);
    receivablefixture::programGlobals(which == QLatin1String("kqf") ? QStringLiteral("KQF") : QStringLiteral("HQTNB"));
    BillingServer = std::make_shared<clsBilling>();
    BillingServer->InitConnection(SharedConnection().connectionString());
    registerAdditionalReportForms();
    auto &f = forms::get<frmIncomeReportDate>();
    f.ReportType = QStringLiteral("Revenue Transactions");
    f.show();
    if (which == QLatin1String("kqf")) {
        forms::setValue(f.optButton(1), 1);
        forms::setText(f.txtRevenue(0), QStringLiteral("28"), forms::Events::Suppress);
        f.cmdHelp(0)->click();
        forms::setValue(f.optNet, 1);
    }
    return testsupport::showAndGrab(f, file);
}
