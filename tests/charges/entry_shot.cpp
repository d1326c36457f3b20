// Opens charge entry on the test hospital, types a few lines as a clerk
// would and saves a picture of the screen: entry_shot <file.png>

#include "tests/charges/ChargeFixture.h"
#include "tests/support/ProgramFixture.h"

#include "app/AppGlobals.h"
#include "charges/ChargeForms.h"
#include "charges/frmTransactionEntry.h"
#include "platform/components/picker/PickList.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "tests/support/Testing.h"
#include "server/Server.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Sets up the database and the window first, then leaves the typing and the picture to two timers
// that fire inside the event loop.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Checked after QApplication is built, because that takes Qt's own options out of argc and
    // argv.
    if (argc < 2)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("shot.db"));
    testsupport::createDatabase(db, chargefixture::Fixture);
    testsupport::openAsProgram(db);
    testsupport::wireComponents();
    // Answers a pick list at once with -1, so that none waits for a person to choose.
    components::setPickHandler([](const components::PickList &) { return -1; });
    forms::ScriptedUi ui;
    registerChargeForms();

    forms::Form *w = forms::form(QStringLiteral("frmTransactionEntry"));
    w->setProperty("HospNum", QStringLiteral("000101"));
    w->setProperty("AdmissionNumber", QStringLiteral("5001"));
    w->setProperty("FormType", QStringLiteral("Transaction Entry"));
    auto &f = *static_cast<frmTransactionEntry *>(w);
    f.show();
    QTimer::singleShot(600, [&] {
        // An empty entry presses Return without typing, which leaves that step's text as it is.
        // The last entry gets no Return, so the picture shows a code still being typed.
        const QStringList typed{"RM", "", "", "1500", "", "XR", "CXR", "", "", "", "", "MD", "D01", "", "", "1000",
                                "", "LB", "CB"};
        for (const QString &t : typed) {
            QLineEdit *e = f.txtRevenueEntry;
            e->selectAll();
            QTest::keyClicks(e, t);
            // Compares addresses, not texts, so an equal text earlier in the list would still get
            // its Return.
            if (&t != &typed.last())
                QTest::keyClick(e, Qt::Key_Return);
        }
    });
    QTimer::singleShot(2000, [&] {
        // Window 0 stands for the whole screen, so lists and other windows that are open appear in
        // the picture too.
        QGuiApplication::primaryScreen()->grabWindow(0).save(file);
        QCoreApplication::exit(0);
    });
    return app.exec();
}
