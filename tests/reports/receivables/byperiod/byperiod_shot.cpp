// Shows the receivable report window for a date range as a main-window
// command opens it and saves a picture of the screen (not a test):
// byperiod_shot <summary|ledger|hmo|outpatient> <file.png>

#include "tests/reports/receivables/ReceivableFixture.h"
#include "tests/support/WindowShot.h"

#include "platform/forms/Controls.h"
#include "program/commands/MainCommands.h"
#include "reports/receivables/frmAccountsReceivable_byPeriod.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

// Takes the report kind and the picture path from the command line and returns 2 when either is
// missing. The fixture database and globals are set up first, because the window works on the
// shared connection. For "outpatient" the window is shown directly. The other kinds run a
// main-window command, and a script registered beforehand fills in the window that command opens
// and takes the picture.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    receivablefixture::Database db;
    db.fresh();
    receivablefixture::programGlobals(QStringLiteral("KQF"));
    forms::registerForm<frmAccountsReceivable_byPeriod>();
    const QString which = QString::fromLocal8Bit(argv[1]);
    const QString file = QString::fromLocal8Bit(argv[2]);
    // Any word other than "ledger" or "hmo", a mistyped one included, ends at
    // mnuAccountsReceivableDetail.
    const QString command = which == QLatin1String("ledger") ? QStringLiteral("mnuAccountLedger")
                            : which == QLatin1String("hmo")  ? QStringLiteral("mnuHMOARReport")
                                                             : QStringLiteral("mnuAccountsReceivableDetail");
    forms::ModalScript modal;
    // This kind goes through no menu command, so ReportType is set by hand, before the window is
    // shown, and main returns without using the modal script.
    if (which == QLatin1String("outpatient")) {
        auto &f = forms::get<frmAccountsReceivable_byPeriod>();
        f.ReportType = QStringLiteral("UnTransmitted Accounts - Detailed Out Patient");
        return testsupport::showAndGrab(f, file);
    }
    // Registered before RunMainCommand, which opens the window: a handler added after that call
    // would come too late to fill it in.
    modal.onLoop(QStringLiteral("frmAccountsReceivable_byPeriod"), [&](forms::Form &w) {
        auto &f = static_cast<frmAccountsReceivable_byPeriod &>(w);
        if (which == QLatin1String("summary")) {
            f.optCompany->click();
            forms::setValue(f.chkPF, 1);
        }
        forms::setValue(f.optOption(1), 1);
        forms::setText(f.txtAccount(0), which == QLatin1String("hmo") ? QStringLiteral("H001") : QStringLiteral("C001"),
                       forms::Events::Suppress);
        forms::setText(f.txtAccount(1),
                       which == QLatin1String("hmo") ? QStringLiteral("MEDICARD HMO") : QStringLiteral("ACME CORPORATION"),
                       forms::Events::Suppress);
        forms::setText(f.txtCollector(0), QStringLiteral("S01"), forms::Events::Suppress);
        forms::setText(f.txtCollector(1), QStringLiteral("ANA REYES"), forms::Events::Suppress);
        testsupport::grabScreenLater(file, 900, false);
    });
    commands::RunMainCommand(command);
    return 0;
}
