// Shows the patient's ledger of a fixture visit and saves a picture of the
// screen (not a test): ledger_shot <hosp> <adm> <file.png> [certification|reports]

#include "LedgerFixture.h"

#include "ledger/frmCertification.h"
#include "ledger/frmPatientsLedger.h"
#include "platform/forms/Controls.h"

#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    QTemporaryDir dir;
    auto cn = db::Connection::open(dir.filePath(QStringLiteral("shot.db")));
    ledgerfixture::Database::exec(cn, ledgerfixture::kFixture);
    SharedConnectionPtr() = cn;
    EmployeeCode = QStringLiteral("E100");
    registerLedgerForms();
    const QString file = QString::fromLocal8Bit(argv[3]);
    const QString extra = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    auto &f = forms::get<frmPatientsLedger>();
    f.HospNum = QString::fromLocal8Bit(argv[1]);
    f.AdmissionNumber = QString::fromLocal8Bit(argv[2]);
    QTimer::singleShot(800, [&] {
        if (extra == QLatin1String("reports")) {
            QToolButton *b = f.cmdOptions(4);
            f.mnuReports()->popup(b->mapToGlobal(QPoint(0, b->height())));
        }
        QTimer::singleShot(600, [&] {
            QApplication::primaryScreen()->grabWindow(0).save(file);
            forms::unloadAll();
            app.quit();
        });
    });
    if (extra == QLatin1String("certification")) {
        QTimer::singleShot(300, [&] { f.cmdOptions(1)->click(); });
    }
    f.show();
    return app.exec();
}
