// Saves a picture of the partition window with a three-payer split on the
// test fixture: partition_shot <file.png>
#include "PartitionFixture.h"

#include "partition/PartitionForms.h"
#include "partition/frmTransferAccount.h"
#include "platform/forms/Controls.h"

#include <QApplication>

// Takes the output file as its one argument and returns 2 without it.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    partitionfixture::Database db;
    db.fresh();
    EmployeeCode = QStringLiteral("E100");
    registerPartitionForms();
    // The share of H001 is 8000 = 6000 of the hospital bill + 2000 of the fees. The second row
    // assigns those 2000 to doctor D001, whose whole fee is 3000, so ProfFee1 and the per-doctor
    // amounts must be changed together.
    db.exec("INSERT INTO Billing__tbZevaMultipleCompanyMaster (IDNum, PrimaryAccount, Account1, Account1Amount, "
            "HospBill1, ProfFee1) VALUES ('500001', 'C001', 'H001', 8000, 6000, 2000);"
            "INSERT INTO Billing__tbZevaPFPartition (IDNum, ItemID, AccountNum, Amount) VALUES "
            "('500001', 'D001', 'H001', 2000);");
    auto &f = forms::get<frmTransferAccount>();
    f.HospNum = QStringLiteral("2001");
    f.AdmissionNumber = QStringLiteral("500001");
    f.show();
    // Handles the events posted by show() before the grab, as no event loop runs here.
    QApplication::processEvents();
    f.window()->grab().save(QString::fromLocal8Bit(argv[1]));
    return 0;
}
