// Shows the statement-of-account options of a fixture visit and saves a
// picture of the screen (not a test): soa_shot <hosp> <adm> <file.png> [multiple]

#include "LedgerFixture.h"

#include "ledger/frmPatientsLedger.h"
#include "ledger/frmStatementOfAccountOptions.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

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
    ClientName = QStringLiteral("ZZZ");
    registerLedgerForms();
    const QString file = QString::fromLocal8Bit(argv[3]);
    auto &f = forms::get<frmStatementOfAccountOptions>();
    f.HospNum = QString::fromLocal8Bit(argv[1]);
    f.AdmissionNumber = QString::fromLocal8Bit(argv[2]);
    if (argc > 4) {
        ledgerfixture::Database::exec(cn, "UPDATE Patient_Data__tbPatient SET isMultiple = 1");
        f.PrimaryCompany = QStringLiteral("MEDICARD HMO");
        f.Company1 = QStringLiteral("ACME CORPORATION");
    }
    QTimer::singleShot(900, [&] {
        QApplication::primaryScreen()->grabWindow(0).save(file);
        forms::unloadAll();
        app.quit();
    });
    f.show();
    return app.exec();
}
