// Shows one receivable report window on the fixture and saves a picture of
// the screen (not a test): receivables_shot <window> <file.png>
// window: aging, summary, statement, endorsement, unpaid, monthly, subsidiary,
// period (the widened summary report), rentals (KQF rentals), transfer (its
// progress at its widest), password,
// promissory, lumpsum, collector, diagnosis,
// and through the main window's commands: charges, opdstatus, ardetailed,
// slip

#include "ReceivableFixture.h"
#include "tests/support/WindowShot.h"

#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "program/commands/MainCommands.h"
#include "reports/additional/frmTransferPassword.h"
#include "reports/receivables/ReceivableForms.h"
#include "reports/receivables/frmAging.h"
#include "reports/receivables/frmListOfLumpsumPayments.h"
#include "reports/receivables/frmMonthlySummaryOfAR.h"
#include "reports/receivables/frmOPDCharges.h"
#include "reports/receivables/frmPromisoryNoteReport.h"
#include "reports/receivables/frmReportCollectorArea.h"
#include "reports/receivables/frmReportPeriod.h"
#include "reports/receivables/frmReprintSlip.h"
#include "reports/receivables/frmStatementOfAccounts.h"
#include "reports/receivables/frmSubsidiary.h"
#include "reports/receivables/frmSummaryOfPatientsDiagnosis.h"
#include "reports/receivables/frmUnpaidBills_byPeriod.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QDateEdit>
#include <QGroupBox>
#include <QScreen>
#include <QMap>
#include <QTimer>

// Shows one window on the fixture database and saves a picture of it, in one of two ways. Names
// found in commandOf run the real main-window command inside the event loop, and a script fills
// the modal window, takes the picture and closes it. The other names fetch a form, set by hand
// what a command would have set and hand it to showAndGrab(). Too few arguments or an unknown name
// end with 2.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    receivablefixture::Database db;
    db.fresh();
    receivablefixture::programGlobals(QStringLiteral("KQF"));
    registerReceivableForms();
    const QString which = QString::fromLocal8Bit(argv[1]);
    const QString file = QString::fromLocal8Bit(argv[2]);
    // Windows a main-window command lays out: shown by the command itself.
    const QMap<QString, QString> commandOf = {{QStringLiteral("charges"), QStringLiteral("mnuOPDCharges")},
                                              {QStringLiteral("opdstatus"), QStringLiteral("mnuOutPatientAccountStatus")},
                                              {QStringLiteral("ardetailed"), QStringLiteral("mnuARVer1Detailed")},
                                              {QStringLiteral("slip"), QStringLiteral("mnuReprintSlip")}};
    if (commandOf.contains(which)) {
        forms::registerForm<frmOPDCharges>();
        forms::registerForm<frmReprintSlip>();
        // Lives in this block together with the callbacks, so it is still there while app.exec()
        // runs below.
        forms::ModalScript modal;
        auto grab = [&](forms::Form &f) {
            // The delay gives the modal window time to appear and paint. The timer fires while the
            // window's own loop is running.
            QTimer::singleShot(900, [&] {
                // Window 0 stands for the whole screen, so the picture shows the report window as
                // it sits there.
                QApplication::primaryScreen()->grabWindow(0).save(file);
                // Closing comes after the picture is saved and is what lets the command return,
                // which then leads to app.quit().
                f.unload();
            });
        };
        modal.onLoop(QStringLiteral("frmReprintSlip"), [&](forms::Form &f) {
            // Set with its events on, unlike the boxes of the charges window, so the reference
            // number is handled as typed.
            forms::setText(static_cast<frmReprintSlip &>(f).txtRefNum, QStringLiteral("C1AR"));
            grab(f);
        });
        modal.onLoop(QStringLiteral("frmOPDCharges"), [&](forms::Form &w) {
            auto &f = static_cast<frmOPDCharges &>(w);
            // The command decides which pair of boxes is usable, and the enabled state tells
            // which. Companies use box 0 for the code and 1 for the name. For a class the order is
            // reversed: the code is in box 3 and the name in box 2.
            if (f.txtAccount(0)->isEnabled()) {
                forms::setText(f.txtAccount(0), QStringLiteral("C001"), forms::Events::Suppress);
                forms::setText(f.txtAccount(1), QStringLiteral("ACME CORPORATION"), forms::Events::Suppress);
            } else {
                forms::setText(f.txtAccount(3), QStringLiteral("CORP"), forms::Events::Suppress);
                forms::setText(f.txtAccount(2), QStringLiteral("CORPORATE"), forms::Events::Suppress);
            }
            forms::setText(f.txtCollector(0), QStringLiteral("S01"), forms::Events::Suppress);
            forms::setText(f.txtCollector(1), QStringLiteral("ANA REYES"), forms::Events::Suppress);
            grab(w);
        });
        // A zero timer starts the command once the event loop is running. Called before exec(),
        // quit() would have no effect and the program would not end.
        QTimer::singleShot(0, [&] {
            commands::RunMainCommand(commandOf.value(which));
            app.quit();
        });
        return app.exec();
    }
    forms::Form *shown = nullptr;
    if (which == QLatin1String("aging") || which == QLatin1String("summary")) {
        auto &f = forms::get<frmAging>();
        if (which == QLatin1String("summary")) {
            // Runs before the lines below, so that hiding "All" and setting the selector have the
            // last word over what it sets up.
            commands::InitializefrmAging();
            forms::setVisible(f.optOption(0), false);
            f.ReportType = QStringLiteral("SUMMARY OF ACCOUNTS");
        } else {
            f.ReportType = QStringLiteral("Aging - Detail Report");
            forms::setVisible(f.chkWAdd, false);
        }
        shown = &f;
    } else if (which == QLatin1String("statement") || which == QLatin1String("endorsement")) {
        auto &f = forms::get<frmStatementOfAccounts>();
        // The same form serves both names. For the endorsement its Frame3 is also shown in place
        // of Frame2.
        f.ReportType = which == QLatin1String("statement") ? QStringLiteral("A") : QStringLiteral("Endorsement");
        if (which == QLatin1String("endorsement")) {
            forms::setVisible(f.Frame3, true);
            forms::setVisible(f.Frame2, false);
        }
        shown = &f;
    } else if (which == QLatin1String("unpaid")) {
        shown = &forms::get<frmUnpaidBills_byPeriod>();
    } else if (which == QLatin1String("monthly")) {
        auto &f = forms::get<frmMonthlySummaryOfAR>();
        // The list names its element type because labels and date pickers are different pointer
        // types, from which the compiler could not deduce a common one.
        for (QWidget *w : std::initializer_list<QWidget *>{f.Label1(2), f.Label1(3), f.dtpPeriod(0), f.dtpPeriod(1)})
            forms::setVisible(w, true);
        f.ReportType = QStringLiteral("Monthly Summary of AR");
        shown = &f;
    } else if (which == QLatin1String("subsidiary")) {
        // Replaces the client before the form is fetched and shown, so the window opens under this
        // name.
        ClientName = QStringLiteral("HQTNB");
        shown = &forms::get<frmSubsidiary>();
    } else if (which == QLatin1String("period") || which == QLatin1String("rentals")) {
        auto &f = forms::get<frmReportPeriod>();
        if (which == QLatin1String("period")) {
            f.ReportType = QStringLiteral("Summary Report - Accounts Receivable");
            // No command runs on this path, so the wider layout of the summary report is set here
            // by hand.
            f.setWidth(9315);
            forms::setValue(f.optCompany, 1);
            forms::setText(f.txtAccount(0), QStringLiteral("C001"), forms::Events::Suppress);
            forms::setText(f.txtAccount(1), QStringLiteral("ACME CORPORATION"), forms::Events::Suppress);
        } else {
            f.ReportType = QStringLiteral("KQF Rentals");
            // The two frames belonging to the rentals report are made visible by hand for the same
            // reason.
            forms::setVisible(f.fraRentals, true);
            forms::setVisible(f.fraFooter, true);
        }
        shown = &f;
    } else if (which == QLatin1String("transfer")) {
        // The transfer's progress at its widest: a large hospital's figures
        // and a stop under way.
        auto &f = forms::get<frmReportPeriod>();
        f.ReportType = QStringLiteral("Transfer Old Transactions");
        // Loads the form now, so that its loading is over before the progress controls are changed
        // and cannot undo them.
        f.load();
        for (QWidget *w : std::initializer_list<QWidget *>{f.lblProgress, f.prgTransfer, f.cmdStop})
            forms::setVisible(w, true);
        // No transfer runs. The caption is a made-up text of three lines with large figures, to
        // show how much room the label needs.
        forms::setCaption(f.lblProgress, QStringLiteral("Transferred 9,876,543 visits\n(98,765,432 lines)\n"
                                                        "Stopping after this piece..."));
        f.prgTransfer->setValue(125);
        // Disabled to match the caption's last line, as if a stop had already been asked for.
        forms::setEnabled(f.cmdStop, false);
        shown = &f;
    } else if (which == QLatin1String("password")) {
        auto &f = forms::get<frmTransferPassword>();
        f.FormType = QStringLiteral("Transfer Old Transactions");
        shown = &f;
    } else if (which == QLatin1String("promissory")) {
        shown = &forms::get<frmPromisoryNoteReport>();
    } else if (which == QLatin1String("lumpsum")) {
        shown = &forms::get<frmListOfLumpsumPayments>();
    } else if (which == QLatin1String("collector")) {
        auto &f = forms::get<frmReportCollectorArea>();
        // Place, district and limit are set with events suppressed, so the limit keeps the
        // formatted text 1,000.00 as given.
        forms::setText(f.txtBarangay(0), QStringLiteral("Quezon City"), forms::Events::Suppress);
        forms::setText(f.txtBarangay(1), QStringLiteral("San Roque"), forms::Events::Suppress);
        forms::setText(f.txtBalanceLimit, QStringLiteral("1,000.00"), forms::Events::Suppress);
        shown = &f;
    } else if (which == QLatin1String("diagnosis")) {
        auto &f = forms::get<frmSummaryOfPatientsDiagnosis>();
        forms::setText(f.txtAccount(0), QStringLiteral("C001"), forms::Events::Suppress);
        forms::setText(f.txtAccount(1), QStringLiteral("ACME CORPORATION"), forms::Events::Suppress);
        shown = &f;
    }
    // Reached with null when no branch knew the name. Command windows do not come this far, as
    // their branch returns from app.exec().
    if (!shown)
        return 2;
    return testsupport::showAndGrab(*shown, file);
}
