// Shows the statement-of-account options of a fixture visit and saves a
// picture of the screen (not a test):
//   soa_shot <hosp> <adm> <file.png> [multiple | picker | dates | format <n> | dept | menu | ludo]
// "picker" and "dates" show the department picker and the date window over
// the options; "format <n>" previews statement format n; "dept" the
// executive-plan department statement; "ludo" the Ludo-format company statement window.

#include "LedgerFixture.h"

#include "ledger/LedgerForms.h"
#include "ledger/frmDepartmentPicker.h"
#include "ledger/frmPatientsLedger.h"
#include "ledger/frmStatementOfAccountOptions.h"
#include "ledger/frmStatementOfAccountsLudoFormat.h"
#include "platform/forms/Controls.h"
#include "reports/additional/AdditionalReportForms.h"
#include "reports/additional/frmReportDateEntry.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

// Each mode queues one action at 300 ms and the picture is taken by a later timer, so a modal
// window opened by the action is still standing when the screen is grabbed.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    QTemporaryDir dir;
    auto cn = db::Connection::open(dir.filePath(QStringLiteral("shot.db")));
    ledgerfixture::Database::exec(cn, ledgerfixture::kFixture);
    // Two statements in one text. The 20,000 charge of 300002 is fully shared out: HMO 12,000 +
    // HMO2 3,000 + Excess 5,000, with nothing under PHIC or Discount.
    ledgerfixture::Database::exec(
        cn, "INSERT INTO Build_File__tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES "
            "('LB', 'LABORATORY', 'D', 'H'), ('RM', 'ROOM AND BOARD', 'D', 'H'), ('XR', 'X-RAY', 'D', 'H');"
            "INSERT INTO Billing__tbBillHMOCharges (IDNum, RevenueID, ItemID, Description, Amount, PHIC, HMO, HMO2, "
            "Excess, Discount, DrCr, LGRP, Payment) VALUES ('300002', 'LB', 'CBC', 'LABORATORY', 20000, 0, 12000, 3000, "
            "5000, 0, 'D', 'H', 0);");
    SharedConnectionPtr() = cn;
    EmployeeCode = QStringLiteral("E100");
    // These globals are set before the options window is fetched and shown, so it finds them from
    // the start.
    ClientName = QStringLiteral("ZZZ");
    Address1 = QStringLiteral("12 Rizal Avenue, Quezon City");
    isHMOTabular = true;
    isHMOItemized = true;
    isSOAColumnar = true;
    registerLedgerForms();
    registerAdditionalReportForms();
    const QString file = QString::fromLocal8Bit(argv[3]);
    const QString mode = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    auto &f = forms::get<frmStatementOfAccountOptions>();
    f.HospNum = QString::fromLocal8Bit(argv[1]);
    f.AdmissionNumber = QString::fromLocal8Bit(argv[2]);
    if (mode == QLatin1String("multiple")) {
        // Without a WHERE this marks every admission. The payer names below fit visit 300002,
        // whose accounts are H001 and C001.
        ledgerfixture::Database::exec(cn, "UPDATE Patient_Data__tbPatient SET isMultiple = 1");
        f.PrimaryCompany = QStringLiteral("MEDICARD HMO");
        f.Company1 = QStringLiteral("ACME CORPORATION");
    }
    // Holds references to file and app, which live until main returns. Unloading the windows first
    // also closes a modal one that is still open.
    auto shoot = [&] {
        QApplication::primaryScreen()->grabWindow(0).save(file);
        forms::unloadAll();
        app.quit();
    };
    // Statement previews get 6000 ms, other modes 2500. With the action at 300 ms, that leaves
    // 5700 or 2200 ms to draw.
    QTimer::singleShot(mode == QLatin1String("format") || mode == QLatin1String("dept") ? 6000 : 2500, shoot);
    f.show();
    if (mode == QLatin1String("picker"))
        QTimer::singleShot(300, [] { forms::get<frmDepartmentPicker>().showModal(); });
    else if (mode == QLatin1String("dates"))
        QTimer::singleShot(300, [&] {
            auto &d = forms::get<frmReportDateEntry>();
            // The opener is set first, as showModal() does not return until the window closes.
            d.Opener = &f;
            d.showModal();
        });
    else if (mode == QLatin1String("format") && argc > 5) {
        // A text that is not a number gives 0, so option 0 is chosen. Without a number at all this
        // branch is skipped and the plain options are pictured.
        const int n = QString::fromLocal8Bit(argv[5]).toInt();
        QTimer::singleShot(300, [&f, n] { forms::setValue(f.optOptions(n), 1); });
    } else if (mode == QLatin1String("dept"))
        QTimer::singleShot(300, [&f] { f.mnuSOAByDeptPackage->trigger(); });
    else if (mode == QLatin1String("menu"))
        QTimer::singleShot(300, [&f] { f.cmdSpecificDept->click(); });
    else if (mode == QLatin1String("ludo"))
        QTimer::singleShot(300, [] { forms::get<frmStatementOfAccountsLudoFormat>().showModal(); });
    return app.exec();
}
