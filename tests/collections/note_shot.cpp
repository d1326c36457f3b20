// Opens the promissory note or the collection notice on the test hospital
// as the ledger does and saves a picture of the window:
//   note_shot promissory <file.png>   a stored note with two co-makers
//   note_shot owed <file.png>         a new note for what an admission owes
//                                     after Medicare, payments and discounts
//   note_shot notice <file.png>       the second collection notice
//   note_shot third <file.png>        the third notice with its doctors panel
//   note_shot hint <file.png>         a letter typed into a deduction: the
//                                     hint under the box (the whole screen)

#include "tests/collections/NoteFixture.h"
#include "tests/support/ProgramFixture.h"

#include "app/AppGlobals.h"
#include "collections/CollectionForms.h"
#include "collections/frmPromisory.h"
#include "collections/frmReminderLetter.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"

#include "tests/support/WindowShot.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString kind = QString::fromLocal8Bit(argv[1]);
    const QString file = QString::fromLocal8Bit(argv[2]);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("shot.db"));
    testsupport::createDatabase(db, notefixture::Fixture);
    testsupport::openAsProgram(db, QStringLiteral("E100"));
    if (!testsupport::wireComponents())
        return 1;
    forms::ScriptedUi ui;
    registerNoteForms();
    ClientName = QStringLiteral("DEFAULT");

    forms::Form *shown = nullptr;
    if (kind == QLatin1String("promissory") || kind == QLatin1String("hint") || kind == QLatin1String("owed")) {
        auto &f = forms::get<frmPromisory>();
        // "owed": an admission with Medicare, payments and discounts on both sides.
        f.AdmissionNumber = kind == QLatin1String("owed") ? QStringLiteral("1004") : QStringLiteral("1002");
        f.HospNum = QStringLiteral("0002");
        f.PatientName = QStringLiteral("Ms. MARIA L. REYES");
        f.show();
        if (kind == QLatin1String("hint"))
            QTimer::singleShot(500, [&f] {
                f.txtLOA->setFocus();
                f.txtLOA->selectAll();
                for (QChar c : QStringLiteral("25a")) {
                    const int key = c.isDigit() ? Qt::Key_0 + (c.toLatin1() - '0') : Qt::Key_A + (c.toLatin1() - 'a');
                    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
                    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : f.txtLOA.get(),
                                            &press);
                }
            });
        shown = &f;
    } else {
        SharedConnection().execute("Billing..sp_ZEVA_UpdateReminderDate '1001', 'A'");
        if (kind == QLatin1String("third"))
            SharedConnection().execute("Billing..sp_ZEVA_UpdateReminderDate '1001', 'B'");
        auto &f = forms::get<frmReminderLetter>();
        f.AdmissionNumber = QStringLiteral("1001");
        f.PatientName = QStringLiteral("Juan P. Dela Cruz");
        f.Address1 = QStringLiteral("5 Mabini St. San Roque");
        f.Address2 = QStringLiteral("Quezon City, Metro Manila");
        f.HospitalBill = Currency::parse(QStringLiteral("10000.50"));
        f.ConfinementDate = QStringLiteral("01/05/2024 - 01/10/2024");
        f.show();
        if (kind == QLatin1String("third"))
            QTimer::singleShot(300, [&f] { f.cmdOptions(3)->click(); });
        shown = &f;
    }
    QTimer::singleShot(1200, [&] {
        if (kind == QLatin1String("hint"))
            QApplication::primaryScreen()->grabWindow(0).save(file);
        else {
            shown->window()->grab().save(file);
            testsupport::saveScreenToo(file);
        }
        QCoreApplication::exit(0);
    });
    return app.exec();
}
