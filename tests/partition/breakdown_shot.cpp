// Saves pictures of the three breakdown windows on the test fixture, with
// shares stored for some lines: breakdown_shot <folder>
#include "BreakdownFixture.h"
#include "PartitionFixture.h"

#include "partition/frmSOABreakDownPartition.h"
#include "partition/frmSOABreakDownPartitionVer2.h"
#include "partition/frmSOABreakdownPerItem.h"
#include "partition/PartitionForms.h"
#include "partition/frmTransferAccount.h"

#include <QApplication>
#include <QDir>

namespace {
// W can be any form with these four public fields, a show(), a window() and an unload(); a form
// lacking one of them fails to compile here.
template <class W>
void shoot(const QString &file)
{
    // Taken by reference, since the form is kept by the forms registry and not by this function.
    auto &f = forms::get<W>();
    // The fields are set before show(), so they are in place by the time the window appears. They
    // repeat the fixture's own row for this visit: patient 2001, payer C001.
    f.AdmissionNumber = QStringLiteral("500001");
    f.HospNumber = QStringLiteral("2001");
    f.AccountNum = QStringLiteral("C001");
    f.AccountName = QStringLiteral("ACME CORPORATION");
    f.show();
    // There is no exec() loop in this program, so the events posted by show() are handled here,
    // before the picture is taken.
    QApplication::processEvents();
    // The image format follows from the file's suffix, here .png.
    f.window()->grab().save(file);
    f.unload();
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Counted after QApplication is built, because it takes the options it knows out of argc and
    // argv; what is left first is the folder.
    if (argc < 2)
        return 2;
    partitionfixture::Database db;
    // Must come before the two scripts below, whose rows belong to the visit it creates.
    db.fresh();
    db.exec(breakdownfixture::kBreakdown);
    db.exec(breakdownfixture::kItems);
    // Written straight into the tables, so the figures have to balance by hand. Room: 1500 + 1000
    // + 2500 = 5000. Doctor: 1000 + 600 + 1000 and the 400 already paid = 3000. Blood count: 9500
    // + 500 discount = 10000.
    db.exec("INSERT INTO Billing__tbBillHMOCharges (IDNum, RevenueID, ItemID, Description, Amount, PHIC, HMO, HMO2, "
            "Excess, Discount, DrCr, LGRP, Payment, MedicareType, PrimaryAccount, SecondaryAccount, PrimaryInCost, "
            "SecondaryInCost) VALUES "
            "('500001', 'RM', '', 'ROOM AND BOARD', 5000, 0, 1500, 1000, 2500, 0, 'D', 'H', 0, '1', 'C001', 'H001', 150, 0),"
            "('500001', 'MD', 'D001', 'REYES, JOSE M.', 3000, 0, 1000, 600, 1000, 0, 'P', 'F', 400, NULL, 'C001', "
            "'H001', 150, 0);"
            "INSERT INTO Billing__tbBillHMOChargesDetailed (IDNum, RevenueID, ItemID, Description, Amount, PHIC, HMO, "
            "Excess, Discount, DrCr, LGRP, Payment) VALUES "
            "('500001', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 10000, 0, 9500, 0, 500, 'D', 'H', 0);");
    EmployeeCode = QStringLiteral("E100");
    registerPartitionForms();
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    shoot<frmSOABreakDownPartition>(dir.filePath(QStringLiteral("frmSOABreakDownPartition.png")));
    shoot<frmSOABreakdownPerItem>(dir.filePath(QStringLiteral("frmSOABreakdownPerItem.png")));
    shoot<frmSOABreakDownPartitionVer2>(dir.filePath(QStringLiteral("frmSOABreakDownPartitionVer2.png")));
    return 0;
}
