// Opens the package deal window on the test hospital, searches a package,
// and saves pictures of it and of the password dialog: package_shot <folder>

#include "tests/charges/ChargeFixture.h"
#include "tests/support/ProgramFixture.h"

#include "app/AppGlobals.h"
#include "charges/ChargeForms.h"
#include "charges/frmPackageEntry.h"
#include "charges/frmPassword.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "server/Server.h"

#include "tests/support/WindowShot.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Prepares a database with one package and three charges, then lets three timers search the
// package, save its picture and save the password dialog's picture. Their order matters, because
// each step uses the window state left by the one before.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("shot.db"));
    {
        // The braces end the use of this session before openAsProgram opens the same file for the
        // program.
        auto session = srv::Session::open(db);
        for (const char *sql : chargefixture::Fixture)
            session->execute(QString::fromLatin1(sql));
        // The item rows name no columns, so their values must follow the table's own column order.
        // The amounts add up to 300 + 500 + 200 + 400 = 1,400 against a package price of 1,200.
        for (const char *sql :
             {"insert into Build_File..tbCoAdmPackage (PackageID, Package, Gender, RateF) values ('PKG1', 'NORMAL DELIVERY', '', 1200)",
              "insert into Build_File..tbcoadmpackage_items values ('PKG1', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 300, 1, '', 1200)",
              "insert into Build_File..tbcoadmpackage_items values ('PKG1', 'XR', 'CXR', 'CHEST PA', 500, 1, 'G1', 1200)",
              "insert into Build_File..tbcoadmpackage_items values ('PKG1', 'LB', 'FBS', 'FASTING BLOOD SUGAR', 200, 2, 'G1', 1200)",
              "insert into Build_File..tbcoadmpackage_items values ('PKG1', 'RM', '', 'ROOM AND BOARD', 400, 1, '0', 1200)"})
            session->execute(QString::fromLatin1(sql));
    }
    // Signed in as a user on file: the server stores no line by anyone else.
    testsupport::openAsProgram(db);
    // Each text fills the single place %1 with four arguments at once: revenue code, item,
    // quantity and amount. The quotes are part of the text for that reason.
    for (const char *line : {"'LB', 'CBC', '1', '300'", "'XR', 'CXR', '1', '550'", "'RM', '', '1', '1500'"})
        SharedConnection().execute(
            db::HandWritten(QStringLiteral("BILLING..sp_ZEVA_SaveCharges 'I', '5001', '000101', 'C90AR', %1, '1001', '301', 'D', '', ''")
                .arg(QString::fromLatin1(line))));
    forms::ScriptedUi ui;
    registerChargeForms();

    forms::Form *w = forms::form(QStringLiteral("frmPackageEntry"));
    // The window gets its values before show(), as the ledger would hand them over.
    w->setProperty("IDNum", QStringLiteral("5001"));
    w->setProperty("Gender", QStringLiteral("M"));
    w->setProperty("Room", QStringLiteral("301"));
    w->setProperty("HospNum", QStringLiteral("000101"));
    w->setProperty("AccountNum", QStringLiteral("PERSONAL"));
    auto &f = *static_cast<frmPackageEntry *>(w);
    f.show();
    QTimer::singleShot(400, [&] {
        forms::setText(f.txtPackageCode, QStringLiteral("PKG1"));
        // The search must come first, since the buttons after it work on the charges and totals
        // that it loads.
        f.cmdSearch->click();
        f.Command1->click();
        f.cmdBreakdown->click();
    });
    QTimer::singleShot(1200, [&] {
        f.window()->grab().save(out.filePath(QStringLiteral("package.png")));
        testsupport::saveScreenToo(out.filePath(QStringLiteral("package.png")));
        // Clicked after the pictures of the package window are saved, so that the password dialog
        // does not cover them.
        f.cmdModify->click();
    });
    QTimer::singleShot(1800, [&] {
        // Fetches the dialog that the click on cmdModify opened; the 600 ms between the two timers
        // give it time to be drawn.
        forms::get<frmPassword>().window()->grab().save(out.filePath(QStringLiteral("password.png")));
        QCoreApplication::exit(0);
    });
    return app.exec();
}
