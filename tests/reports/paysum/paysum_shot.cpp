// Shows the payment summary and over-all collection window on the
// receivable fixture and saves a picture of the screen (not a test):
// paysum_shot <payment|detailed|month> <file.png>

#include "tests/support/WindowShot.h"
#include "../receivables/ReceivableFixture.h"

#include "platform/forms/Controls.h"
#include "reports/additional/AdditionalReportForms.h"
#include "reports/additional/frmPaymentSummary.h"

#include <QApplication>
#include <QLineEdit>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Both the selector and the picture's file name are needed; without them the program ends with
    // code 2 before a database is made.
    if (argc < 3)
        return 2;
    receivablefixture::Database db;
    db.fresh();
    receivablefixture::programGlobals(QStringLiteral("KQF"));
    CurDate = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    registerAdditionalReportForms();
    const QString which = QString::fromLocal8Bit(argv[1]);
    // ReportType is set on the form before it is shown, because the load chooses title, options
    // and preset period from it.
    auto &f = forms::get<frmPaymentSummary>();
    if (which == QLatin1String("payment")) {
        f.ReportType = QStringLiteral("Payment Summary Report");
        // Code and name are put in with events suppressed, so filling the boxes starts no look-up.
        forms::setText(f.txtAccount(0), QStringLiteral("C001"), forms::Events::Suppress);
        forms::setText(f.txtAccount(1), QStringLiteral("ACME CORPORATION"), forms::Events::Suppress);
    } else if (which == QLatin1String("detailed")) {
        f.ReportType = QStringLiteral("Over All Collection Report");
    } else if (which == QLatin1String("month")) {
        f.ReportType = QStringLiteral("Over All Collection By Month");
    } else {
        // An unknown selector ends with the same code as missing arguments, and no window is
        // shown.
        return 2;
    }
    return testsupport::showAndGrab(f, QString::fromLocal8Bit(argv[2]));
}
