// Opens the loyalty redemption window on the test hospital as charge entry
// does, checks a doctor's card as a clerk would and saves a picture of the
// window: loyalty_shot <file.png>

#include "tests/collections/LoyaltyFixture.h"
#include "tests/support/ProgramFixture.h"

#include "collections/CollectionForms.h"
#include "collections/frmLoyaltyCardRedeem.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "server/Server.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("shot.db"));
    testsupport::createDatabase(db, loyaltyfixture::Fixture);
    testsupport::openAsProgram(db);
    forms::ScriptedUi ui;
    registerCollectionForms();

    auto &f = forms::get<frmLoyaltyCardRedeem>();
    f.LoyaltyCode = QStringLiteral("DL");
    f.ChargeSlip = Currency::parse(QStringLiteral("1000.75"));
    f.show();
    QTimer::singleShot(500, [&] {
        forms::setValue(f.chkWithCard, 1);
        f.txtCardNo->setFocus();
        f.txtCardNo->setText(QStringLiteral("D04"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(f.txtCardNo.get(), &enter);
    });
    QTimer::singleShot(1500, [&] {
        f.window()->grab().save(file);
        QCoreApplication::exit(0);
    });
    return app.exec();
}
