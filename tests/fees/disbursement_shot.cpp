// Opens the disbursement window on the test hospital as the main window's
// "Summary" command does, lists the card payments of November 2026 and saves
// a picture of the screen and of each tab (and of the consolidated report
// window):
// disbursement_shot <screen.png> [folder for the tabs]

#include "tests/fees/DisbursementFixture.h"

#include "app/AppGlobals.h"
#include "fees/FeeForms.h"
#include "fees/frmAcctConso.h"
#include "fees/frmPerDoctorPerOR.h"
#include "tests/support/Testing.h"
#include "program/commands/MainCommands.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QTemporaryDir dir;
    QString file;
    if (!disbfixture::openHospital(dir.filePath(QStringLiteral("shot.db")), file))
        return 1;
    ClientName = QStringLiteral("KQF");
    forms::ScriptedUi ui;
    registerDisbursementForms();
    commands::RunMainCommand(QStringLiteral("mnuSummary"));
    auto &f = forms::get<frmPerDoctorPerOR>();
    for (int i = 0; i < 6; i += 2) {
        f.dtpReportDate(i)->setDate(QDate(2026, 11, 1));
        f.dtpReportDate(i + 1)->setDate(QDate(2026, 11, 30));
    }
    f.cmdGenerate->click();
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QTimer::singleShot(400, [&] {
        f.SSTab1->setCurrentIndex(1);
    });
    QTimer::singleShot(1200, [&] {
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(argv[1]));
        if (!folder.isEmpty()) {
            for (int t = 0; t < 3; ++t) {
                f.SSTab1->setCurrentIndex(t);
                f.window()->grab().save(folder + QStringLiteral("/disbursement-tab%1.png").arg(t));
            }
            commands::RunMainCommand(QStringLiteral("mnuConso"));
            auto &c = forms::get<frmAcctConso>();
            c.window()->grab().save(folder + QStringLiteral("/consolidated.png"));
        }
        QCoreApplication::exit(0);
    });
    return app.exec();
}
