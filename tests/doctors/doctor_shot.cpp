// Opens the doctor window on the test hospital as the main window does,
// finds a doctor by typing, starts editing the rental values and saves a
// picture of the screen and of the window: doctor_shot <screen.png> [window.png]

#include "tests/doctors/DoctorFixture.h"
#include "tests/support/ProgramFixture.h"

#include "app/AppGlobals.h"
#include "doctors/DoctorForms.h"
#include "doctors/frmDoctorBF.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "server/Server.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("shot.db"));
    {
        auto session = srv::Session::open(db);
        for (const QString &sql : doctorfixture::statements())
            session->execute(sql);
    }
    testsupport::openAsProgram(db);
    EmployeeCode = QStringLiteral("1001");
    forms::ScriptedUi ui;
    registerDoctorForms();

    auto &f = forms::get<frmDoctorBF>();
    f.show();
    QTimer::singleShot(500, [&] {
        f.txtSearch->setFocus();
        QTest::keyClicks(f.txtSearch.get(), QStringLiteral("ab"));
        f.cmdRentalEdit->click();
    });
    QTimer::singleShot(1500, [&] {
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(argv[1]));
        if (argc > 2)
            f.window()->grab().save(QString::fromLocal8Bit(argv[2]));
        QCoreApplication::exit(0);
    });
    return app.exec();
}
