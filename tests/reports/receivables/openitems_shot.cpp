// Shows the open-items or refund window on the fixture and saves a picture
// of the screen (not a test): openitems_shot <window> <file.png>
// window: openitems, confinement, refund

#include "tests/support/WindowShot.h"
#include "ReceivableFixture.h"

#include "platform/forms/Controls.h"
#include "reports/receivables/frmOpenItemsReport.h"
#include "reports/receivables/frmRefund.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

// Builds the fixture database, fills in the window named by the first argument and passes it to
// showAndGrab(), whose result becomes the exit code. The window is set up completely before it is
// shown. Missing arguments or an unknown name end the program with 2.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    receivablefixture::Database db;
    db.fresh();
    receivablefixture::programGlobals(QStringLiteral("KQF"));
    forms::registerForm<frmOpenItemsReport>();
    forms::registerForm<frmRefund>();
    const QString which = QString::fromLocal8Bit(argv[1]);
    const QString file = QString::fromLocal8Bit(argv[2]);
    forms::Form *shown = nullptr;
    // Fills a code box and its name box directly. Events are suppressed so that the two texts go
    // in as given, without the boxes' handlers reacting.
    auto names = [](QLineEdit *code, QLineEdit *name, const char *c, const char *n) {
        forms::setText(code, QLatin1String(c), forms::Events::Suppress);
        forms::setText(name, QLatin1String(n), forms::Events::Suppress);
    };
    if (which == QLatin1String("openitems") || which == QLatin1String("confinement")) {
        auto &f = forms::get<frmOpenItemsReport>();
        if (which == QLatin1String("confinement")) {
            // The selector and the hospital number are set before the window is shown, so it opens
            // for that patient.
            f.ReportType = QStringLiteral("Confinement Balances");
            f.HospNum = QStringLiteral("0001");
        } else {
            f.ReportType = QStringLiteral("I");
            forms::setText(f.txtRate, QStringLiteral("12.5"));
            names(f.txtAccount(0), f.txtAccount(1), "C001", "ACME CORPORATION");
        }
        names(f.txtCollector(0), f.txtCollector(1), "S01", "ANA REYES");
        shown = &f;
    } else if (which == QLatin1String("refund")) {
        auto &f = forms::get<frmRefund>();
        names(f.txtAccount(0), f.txtAccount(1), "C001", "ACME CORPORATION");
        forms::setValue(f.chkDateRange, 1);
        shown = &f;
    }
    // Still null when the first argument matched none of the names.
    if (!shown)
        return 2;
    return testsupport::showAndGrab(*shown, file);
}
