// The whole screen with the commission window refusing a wrong access code
// typed and entered (not a test): commission_code_shot <file.png> [none].
// With "none" the hospital has no commission code and the window says so.

#include "tests/fees/commission/CommissionFixture.h"

#include "fees/commission/CommissionAccess.h"
#include "fees/commission/CommissionForms.h"
#include "fees/commission/frmCommission.h"
#include "tests/support/SupervisorCode.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    const bool none = argc > 2 && QByteArray(argv[2]) == "none";
    QTemporaryDir dir;
    if (!commissionfixture::openHospital(dir.filePath(QStringLiteral("shot.db"))))
        return 1;
    registerCommissionForms();
    CommissionPassword = none ? QString() : testsupport::supervisorCodeHash(QStringLiteral("BRISKO.ORG"));

    auto &f = forms::get<frmCommission>();
    f.show();
    QTimer::singleShot(300, [&] {
        QLineEdit *box = f.txtPassword;
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("brisko.com"));
        QTimer::singleShot(800, [file] {
            QApplication::primaryScreen()->grabWindow(0).save(file);
            if (QWidget *box = QApplication::activeModalWidget())
                box->close();
            QTimer::singleShot(300, [] { QCoreApplication::exit(0); });
        });
        QTest::keyClick(box, Qt::Key_Return); // the message stays up until closed above
    });
    return app.exec();
}
