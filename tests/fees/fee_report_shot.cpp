// Opens the doctors' fee report window on the fee fixture as the "New" fee
// collection command does, fills the user, certifier and category, and saves
// a picture of the screen and of the window: fee_report_shot <screen.png>
// [window.png] [report type]

#include "tests/support/ProgramFixture.h"

#include "app/AppGlobals.h"
#include "fees/FeeForms.h"
#include "fees/frmMedicalFeeCollection.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "tests/support/FixtureFile.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Loads the fee fixture into a throwaway database, opens the fee report window on it, and lets two
// timers do the rest once the event loop runs: the first fills the fields, the second saves the
// pictures and ends the program. The exit code is 2 without a screen path and 1 when the fixture
// yields no statements.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    // Deleted with its contents when main returns, so it has to outlive the event loop.
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("shot.db"));
    {
        // The block ends this loading connection's scope before the program opens the same file.
        auto c = db::Connection::open(db);
        const QStringList batches =
            testsupport::fixtureFileStatements(QStringLiteral(ZEVA_SOURCE_DIR "/reports/golden/fee_reports_fixture.sql"));
        if (batches.isEmpty())
            return 1;
        for (const QString &batch : batches)
            c->execute(db::HandWritten(batch));
    }
    testsupport::openAsProgram(db);
    testsupport::wireComponents();
    EmployeeCode = QStringLiteral("1001");
    forms::ScriptedUi ui;
    registerFeeReportForms();

    // The type is the third argument, so choosing one means giving the window picture's path too.
    const QString type = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("Medical Fee Collection");
    auto &f = forms::get<frmMedicalFeeCollection>();
    f.setReportType(type);
    // Any other text, even a different letter case, takes the doctor branch below.
    const bool fee = type == QLatin1String("Medical Fee Collection");
    forms::setVisible(fee ? f.ctl<QWidget>(QStringLiteral("fraCategory")) : f.ctl<QWidget>(QStringLiteral("chkWBalances")),
                      true);
    if (fee)
        f.setReportForm(QStringLiteral("NEW"));
    f.show();
    QTimer::singleShot(500, [&] {
        if (fee) {
            forms::setText(f.txtUser(0), QStringLiteral("1002"));
            forms::setText(f.txtUser(1), QStringLiteral("CRUZ, LINA B."));
            forms::setText(f.txtCollector(0), QStringLiteral("S1"));
            forms::setText(f.txtCollector(1), QStringLiteral("ANA REYES"));
            forms::setText(f.txtDocCategoryID, QStringLiteral("1"));
            forms::setText(f.txtDocCategory, QStringLiteral("SURGEON"));
        } else {
            forms::setText(f.txtDoctor(0), QStringLiteral("D001"));
            forms::setText(f.txtDoctor(1), QStringLiteral("DR. REYES, JOSE"));
        }
    });
    // Both delays start before the loop runs, leaving about a second after the filling for the
    // window to repaint.
    QTimer::singleShot(1500, [&] {
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(argv[1]));
        if (argc > 2)
            f.window()->grab().save(QString::fromLocal8Bit(argv[2]));
        QCoreApplication::exit(0);
    });
    return app.exec();
}
