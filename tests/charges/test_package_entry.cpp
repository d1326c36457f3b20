// The package deal window on a small hospital: the package search with its
// cover marks and totals, the save (reversal of the previous deal, package
// rows, the not-charged and income-or-discount lines) checked on the ledger
// figures, the row moves between the grids, the supervisor password that
// unlocks editing, and a failing save that leaves everything as it was.
#include "tests/charges/ChargeFixture.h"
#include "tests/support/GridCuts.h"
#include "tests/support/TestLooks.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/LedgerFigures.h"
#include "tests/support/ProgramFixture.h"

#include "app/AppGlobals.h"
#include "charges/ChargeForms.h"
#include "charges/PackageDeal.h"
#include "charges/frmPackageEntry.h"
#include "charges/frmPassword.h"
#include "tests/support/SupervisorCode.h"
#include "lookup/search/SearchForms.h"
#include "lookup/search/frmSearcher.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "server/Server.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace forms;
using F = frmPackageEntry;

namespace {

// Package PKG1 costs 1,200.00 for four items worth 1,400.00; X-ray and blood
// sugar form group G1. PKG2 costs 500.00 for the blood count alone.
const char *const PackageFixture[] = {
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, WithItems, DrCr, LGRP) values ('PK', 'PACKAGE', 'N', 'D', 'K')",
    "insert into Build_File..tbCoRevenueCode (RevenueID, Revenue, WithItems, DrCr, LGRP) values ('EP', 'PACKAGE ADJUSTMENT', 'N', 'D', 'A')",
    "insert into Build_File..tbCoAdmPackage (PackageID, Package, Gender, RateF) values ('PKG1', 'NORMAL DELIVERY', '', 1200)",
    "insert into Build_File..tbCoAdmPackage (PackageID, Package, Gender, RateF) values ('PKG2', 'BLOOD COUNT', '', 500)",
    "insert into Build_File..tbcoadmpackage_items (packageid, RevenueID, ItemID, Description, Amount, Quantity, GroupCode, TotalGross) "
    "values ('PKG1', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 300, 1, '', 1200)",
    "insert into Build_File..tbcoadmpackage_items (packageid, RevenueID, ItemID, Description, Amount, Quantity, GroupCode, TotalGross) "
    "values ('PKG1', 'XR', 'CXR', 'CHEST PA', 500, 1, 'G1', 1200)",
    "insert into Build_File..tbcoadmpackage_items (packageid, RevenueID, ItemID, Description, Amount, Quantity, GroupCode, TotalGross) "
    "values ('PKG1', 'LB', 'FBS', 'FASTING BLOOD SUGAR', 200, 2, 'G1', 1200)",
    "insert into Build_File..tbcoadmpackage_items (packageid, RevenueID, ItemID, Description, Amount, Quantity, GroupCode, TotalGross) "
    "values ('PKG1', 'RM', '', 'Doctor''s room', 400, 2, '0', 1200)",
    "insert into Build_File..tbcoadmpackage_items (packageid, RevenueID, ItemID, Description, Amount, Quantity, GroupCode, TotalGross) "
    "values ('PKG2', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 300, 1, '', 500)",
};

// Ledger totals as text with two decimals, so that a failed comparison prints the amounts as a
// reader would write them.
struct Bill {
    QString hospitalBill, profFee, totalPayment, balance;
};

} // namespace

// Each test gets a new database with the same three charges on admission 5001, opens the window as
// the ledger does, works its controls and then checks three things: the grids and captions, the
// commands logged on the shared connection, and the figures the ledger draws from the stored
// lines. The amounts follow one rule. With package price P, actual charges C and package items not
// charged N, the adjustment is D = C + N - P, and the bill for the covered part comes out at P.
class TestPackageEntry : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Path of the current test's database, kept because the password test expects it in a message.
    QString file;
    int count = 0;

    db::Connection &conn() { return SharedConnection(); }

    // Reads the connection's command log, so a test must clear the log just before the action it
    // wants to look at.
    QStringList sent(const QString &prefix) { return testsupport::sentStartingWith(conn(), prefix); }

    // Returns the first column of the first row. No row gives a null variant, which toInt() turns
    // into 0, so a test that must tell the two apart checks isNull().
    QVariant scalar(const QString &sql)
    {
        db::Recordset rs = testsupport::query(conn(), sql);
        return rs.eof() ? QVariant() : rs.value(0);
    }

    // Without figures for the identifier the texts stay empty, so a comparison with an amount
    // fails instead of passing as zero.
    Bill bill(const QString &id)
    {
        const auto f = testsupport::ledgerFigures(id);
        if (!f.found)
            return {};
        return {f.hospitalBill.toText(2), f.profFee.toText(2), f.totalPayment.toText(2), f.balance().toText(2)};
    }

    // Stores a charge through the same procedure the program uses. The patient type follows from
    // the identifier, P for a consultation, and a doctor's fee is marked P where other charges are
    // marked D.
    void post(const QString &id, const QString &rev, const QString &item, const QString &amount)
    {
        const QString type = id.startsWith(QLatin1Char('P')) ? QStringLiteral("O") : QStringLiteral("I");
        const QString drCr = rev == QLatin1String("MD") ? QStringLiteral("P") : QStringLiteral("D");
        // The arguments are placed in one pass, so a percent sign inside a value is not taken for
        // a further place. Apostrophes are not doubled, so the values must not contain any.
        conn().execute(db::HandWritten(QStringLiteral("BILLING..sp_ZEVA_SaveCharges '%1', '%2', '000101', 'C90AR', '%3', '%4', '1', "
                                      "'%5', '1001', '301', '%6', '', ''")
                           .arg(type, id, rev, item, amount, drCr)));
    }

    // The ledger opens the window with its five values.
    F &open(const QString &id)
    {
        // The form is created by name, which works because initTestCase registered the forms; the
        // cast relies on that name standing for frmPackageEntry.
        Form *w = forms::form(QStringLiteral("frmPackageEntry"));
        w->setProperty("IDNum", id);
        w->setProperty("Gender", QStringLiteral("M"));
        w->setProperty("Room", QStringLiteral("301"));
        w->setProperty("HospNum", QStringLiteral("000101"));
        w->setProperty("AccountNum", QStringLiteral("PERSONAL"));
        auto &f = *static_cast<F *>(w);
        f.show();
        return f;
    }

    void search(F &f, const QString &code)
    {
        // Setting the text does not search by itself. saveNeedsAPackage depends on this to leave a
        // code in the box that was never looked up.
        setText(f.txtPackageCode, code);
        f.cmdSearch->click();
    }

    static QStringList column(FlexGrid *g, int col)
    {
        // Starts at 1 because row 0 holds the headings. A grid without charges still has one blank
        // row, so it gives a list with one empty text, not an empty list.
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r)
            out << g->TextMatrix(r, col);
        return out;
    }

private slots:
    void initTestCase()
    {
        // Registration is needed once per run; the search forms are included because an unknown
        // package code opens frmHelpSearch.
        registerChargeForms();
        registerSearchForms();
    }

    void init()
    {
        // Forms and the settings below are global to the program, so what the last test left must
        // go before a new database is opened.
        resetForms();
        // The counter gives each test its own file, so no test sees lines posted by another.
        file = dir.filePath(QStringLiteral("p%1.db").arg(++count));
        testsupport::createDatabase(file, chargefixture::Fixture, PackageFixture);
        testsupport::openAsProgram(file);
        ClientName.clear();
        isChargeUnusedPackageItems = false;
        ModifyPackageGranted = false;
        // The program keeps a hash of the supervisor code, not the code itself. The blank at the
        // start belongs to the code.
        ModifyPackagePassword = testsupport::supervisorCodeHash(QStringLiteral(" KOLMIRT"));
        // The admission's charges: two package items and a doctor's fee.
        post("5001", "LB", "CBC", "300");
        // The X-ray is charged at 550 while the package lists it at 500, so totals taken from the
        // wrong grid show up.
        post("5001", "XR", "CXR", "550");
        post("5001", "MD", "D01", "1000");
        // Drops the commands of the set-up, so that the log holds what the test itself causes.
        conn().clearCommandLog();
    }

    void cleanup()
    {
        // Qt runs cleanup() after a failed test as well, so open windows and a granted unlock do
        // not reach the next one.
        resetForms();
        components::releaseAll();
        isChargeUnusedPackageItems = false;
        ModifyPackageGranted = false;
    }

    // --- the search ---------------------------------------------------------

    void searchMarksCoveredItemsAndCompares()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("5001"));
        QVERIFY(f.isInPatient());
        // The comparison is hidden until a search has produced two totals to compare.
        QVERIFY(!Visible(f.LblPackage));
        search(f, QStringLiteral("pkg1"));
        QCOMPARE(Text(f.txtPackageCode), QStringLiteral("PKG1"));
        QCOMPARE(Text(f.txtPackageName), QStringLiteral("NORMAL DELIVERY"));
        FlexGrid *list = f.grdDetails;
        // Blood count by its code, X-ray and blood sugar through group G1.
        QCOMPARE(column(list, 2), (QStringList{"CBC", "FBS", "", "CXR"}));
        // Blood sugar was never charged, but it shares group G1 with the charged X-ray, and one
        // charge of a group covers the whole group. The room's group code 0 does not act as a
        // group, so the room stays unmarked.
        QCOMPARE(column(list, 0), (QStringList{"*", "*", "", "*"}));
        // Amount is the figure for the whole line: blood sugar has quantity 2 and still shows
        // 200.00.
        QCOMPARE(column(list, 4), (QStringList{"300.00", "200.00", "400.00", "500.00"}));
        FlexGrid *actual = f.grdPackage;
        QCOMPARE(column(actual, 2), (QStringList{"CBC", "CXR"}));
        QCOMPARE(column(actual, 9), (QStringList{"", "G1"}));
        // The charge with a group is coloured, the one without is not.
        actual->setRow(2);
        actual->setCol(3);
        // CellBackColor reads the current cell, so row and column have to be set before each
        // colour check.
        QCOMPARE(actual->CellBackColor(), QColor(255, 128, 128));
        list->setRow(2);
        list->setCol(3);
        QCOMPARE(list->CellBackColor(), QColor(0, 255, 255));
        QVERIFY(list->CellFontBold());

        QCOMPARE(Caption(f.lblPackageDeal), QStringLiteral("1,200.00"));
        // 300 for the blood count and 550 for the X-ray. The doctor's fee of 1,000 is not in the
        // package and is left out.
        QCOMPARE(Caption(f.lblActualPackage), QStringLiteral("850.00"));
        // The room's 400.00 is the one package line not covered by a charge. With it D = 850 + 400
        // - 1,200 = 50.00, the figure in the next check.
        QCOMPARE(Text(f.txtNotCharged), QStringLiteral("400.00"));
        QCOMPARE(Text(f.txtDiscount), QStringLiteral("50.00"));
        QVERIFY(Visible(f.LblPackage));
        QCOMPARE(Caption(f.LblPackage), QStringLiteral("Package Deal Income"));
        // This compares the price with the actual charges alone: 1,200 - 850 = 350. The uncharged
        // room does not enter into it, which is why it differs from the 50.00 above.
        QCOMPARE(Caption(f.LblPackageDiff), QStringLiteral("PK P350.00"));
        QVERIFY(ui.messages().isEmpty());

        QVERIFY(!Visible(f.picBreakdown));
        f.cmdBreakdown->click();
        QVERIFY(Visible(f.picBreakdown));
    }

    void comparisonLabels_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("diff");
        // Charges above the price show as PO: 1,500 - 1,200 = 300. Charges below it show as PK
        // with the difference turned round, so the figure is never negative.
        QTest::newRow("above the package") << "1500" << "Package Deal Discount" << "PO P300.00";
        QTest::newRow("below the package") << "1000" << "Package Deal Income" << "PK P200.00";
        // Equal totals fall on the income side, with a difference of zero.
        QTest::newRow("equal") << "1200" << "Package Deal Income" << "PK P0.00";
    }
    void comparisonLabels()
    {
        QFETCH(QString, actual);
        QFETCH(QString, label);
        QFETCH(QString, diff);
        // The consultation has no charges from init(), so this single one is the whole actual
        // total.
        post("P7001", "LB", "CBC", actual);
        auto &f = open(QStringLiteral("P7001"));
        QVERIFY(!f.isInPatient());
        search(f, QStringLiteral("PKG1"));
        QCOMPARE(Caption(f.LblPackage), label);
        QCOMPARE(Caption(f.LblPackageDiff), diff);
    }

    // Figures of a thousand and more show with separators in the grids, the
    // totals and the comparison, and go to the procedures as plain figures.
    // PKG3 costs 65,000.00 for one blood count of 12,000.00, charged in
    // full: income P - C = 65,000 - 12,000 = 53,000.00; D = C + N - P =
    // 12,000 + 0 - 65,000 = -53,000.00, so the bill is the package amount.
    void bigFiguresShowSeparators()
    {
        ScriptedUi ui;
        conn().execute("insert into Build_File..tbCoAdmPackage (PackageID, Package, Gender, RateF) "
                                      "values ('PKG3', 'MATERNITY', '', 65000)");
        conn().execute("insert into Build_File..tbcoadmpackage_items (packageid, RevenueID, ItemID, "
                                      "Description, Amount, Quantity, GroupCode, TotalGross) values ('PKG3', 'LB', "
                                      "'CBC', 'COMPLETE BLOOD COUNT', 12000, 1, '', 65000)");
        post("P7002", "LB", "CBC", "12000");
        auto &f = open(QStringLiteral("P7002"));
        search(f, QStringLiteral("PKG3"));
        QCOMPARE(column(f.grdDetails, 4), QStringList{"12,000.00"});
        QCOMPARE(column(f.grdPackage, 4), QStringList{"12,000.00"});
        QCOMPARE(Caption(f.lblPackageDeal), QStringLiteral("65,000.00"));
        QCOMPARE(Caption(f.lblActualPackage), QStringLiteral("12,000.00"));
        QCOMPARE(Caption(f.LblPackage), QStringLiteral("Package Deal Income"));
        QCOMPARE(Caption(f.LblPackageDiff), QStringLiteral("PK P53,000.00"));
        QCOMPARE(Text(f.txtActual), QStringLiteral("65,000.00"));
        QCOMPARE(Text(f.txtDiscount), QStringLiteral("-53,000.00"));
        conn().clearCommandLog();
        f.Command2->click();
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Data successfully saved!")});
        // The blank and apostrophe at the end of the prefix keep out spPre_SavePackageUnused,
        // whose name begins the same way.
        const QStringList rows = sent(QStringLiteral("BILLING..spPre_SavePackage '"));
        QCOMPARE(rows.size(), 3);
        QVERIFY2(rows.at(0).contains(QLatin1String("'COMPLETE BLOOD COUNT', '12000.00', '1'")), qPrintable(rows.at(0)));
        // After the charge come two summary rows under the package's name: the actual total of
        // 12,000 and the income of 53,000.
        QCOMPARE(rows.mid(1), (QStringList{
                                  "BILLING..spPre_SavePackage 'P7002', '', '', 'MATERNITY', '12000.00', '', 'PKG3', '', '', ''",
                                  "BILLING..spPre_SavePackage 'P7002', '', '', 'MATERNITY', '53000.00', '', 'PKG3', '', '', ''"}));
        // The negative adjustment raises the bill: 12,000 + 53,000 = 65,000.
        QCOMPARE(bill(QStringLiteral("P7002")).balance, QStringLiteral("65000.00"));
    }

    // --- the save -----------------------------------------------------------

    void saveSendsTheDealInOrder()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("5001"));
        search(f, QStringLiteral("PKG1"));
        conn().clearCommandLog();
        f.Command2->click();
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Data successfully saved!")});
        QVERIFY(!f.isLoaded());
        QStringList calls;
        // The log can hold other statements too, so just the procedure calls of the save are
        // compared, in the order they were sent.
        for (const auto &e : conn().commandLog())
            if (e.sql.startsWith(QLatin1String("BILLING..sp"), Qt::CaseInsensitive))
                calls << e.sql;
        const QStringList expected{
            "BILLING..spPre_SavePDeal_Reverse '5001', '1001'",
            "BILLING..spPre_ClearPackageUnused '5001'",
            "BILLING..spPre_SavePackageUnused '5001', 'RM', '', 'Doctor''s room', '400.00', '2', 'PKG1' ",
            "BILLING..spPre_ClearPackage '5001'",
        };
        // Four calls for the reversal and the unused items, two charge rows, two summary rows, two
        // ledger lines and the closing call make eleven.
        QCOMPARE(calls.size(), 11);
        QCOMPARE(calls.mid(0, 4), expected);
        // The charge row keeps C90AR, the number under which the charge was posted, while the new
        // ledger lines below carry C1AR, drawn by this save.
        QVERIFY(calls.at(4).startsWith(QLatin1String(
            "BILLING..spPre_SavePackage '5001', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', '300.00', '1', 'PKG1', 'C90AR', '', '")));
        // The last argument is the charge's own time, which varies from run to run, so its form is
        // checked and not its value.
        QVERIFY(QRegularExpression(QStringLiteral("'\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d'$")).match(calls.at(4)).hasMatch());
        QCOMPARE(calls.mid(6),
                 (QStringList{
                     "BILLING..spPre_SavePackage '5001', '', '', 'NORMAL DELIVERY', '850.00', '', 'PKG1', '', '', ''",
                     "BILLING..spPre_SavePackage '5001', '', '', 'NORMAL DELIVERY', '350.00', '', 'PKG1', '', '', ''",
                     "BILLING..sp_ZEVA_SaveCharges 'I', '5001' , '000101', 'C1AR', 'PK', '', '1', '400.00', '1001', "
                     "'301', 'D', '','', 'PERSONAL','PK','PKG1'",
                     "BILLING..sp_ZEVA_SaveCharges 'I', '5001' , '000101', 'C1AR', 'EP', '', '1', '50.00', '1001', "
                     "'301', 'D', '','', 'PERSONAL','PK','PKG1'",
                     "BILLING..sp_Bill_SavePackage 'PKG1','5001'"}));
        // The bill is the package amount plus the doctor's fee outside it.
        const Bill b = bill(QStringLiteral("5001"));
        // 1,850 of charges, plus 400 not charged, minus the adjustment of 50, gives 2,200: the
        // package price of 1,200 and the fee of 1,000.
        QCOMPARE(b.balance, QStringLiteral("2200.00"));
        QCOMPARE(b.profFee, QStringLiteral("1000.00"));
        QCOMPARE(scalar("select PackageID from Patient_Data..tbPatient2 where IDNum = '5001'").toString(),
                 QStringLiteral("PKG1"));
        // One row of type U, for the room, the single item not covered.
        QCOMPARE(scalar("select count(*) from Billing..tbPackage_Transaction where IDNum = '5001' and RowType = 'U'")
                     .toInt(),
                 1);
    }

    void chargingUnusedItemsOneByOne()
    {
        ScriptedUi ui;
        // With this setting each uncovered item is posted under its own revenue code, in place of
        // the single PK line for their sum.
        isChargeUnusedPackageItems = true;
        auto &f = open(QStringLiteral("5001"));
        search(f, QStringLiteral("PKG1"));
        conn().clearCommandLog();
        f.Command2->click();
        const QStringList lines = sent(QStringLiteral("BILLING..sp_ZEVA_SaveCharges"));
        // The room goes in with quantity 2.00 and 400.00, its amount for the line and not for one
        // unit, so the bill is the same 2,200 as with the PK line.
        QCOMPARE(lines,
                 (QStringList{"BILLING..sp_ZEVA_SaveCharges 'I', '5001' , '000101', 'C1AR', 'RM', '', '2.00', "
                              "'400.00', '1001', '301', 'D', '','', 'PERSONAL','PK','PKG1'",
                              "BILLING..sp_ZEVA_SaveCharges 'I', '5001' , '000101', 'C1AR', 'EP', '', '1', '50.00', "
                              "'1001', '301', 'D', '','', 'PERSONAL','PK','PKG1'"}));
        QCOMPARE(bill(QStringLiteral("5001")).balance, QStringLiteral("2200.00"));
    }

    // A second deal on the same admission reverses the first: the ledger holds
    // the actual charges and the second deal only.
    void chargedAgainReversesTheFirst()
    {
        ScriptedUi ui;
        {
            auto &f = open(QStringLiteral("5001"));
            search(f, QStringLiteral("PKG1"));
            f.Command2->click();
            QVERIFY(!f.isLoaded());
        }
        QCOMPARE(bill(QStringLiteral("5001")).balance, QStringLiteral("2200.00"));
        {
            auto &f = open(QStringLiteral("5001"));
            search(f, QStringLiteral("PKG2"));
            // PKG2 holds just the blood count, so the X-ray drops out of the actual charges and
            // joins the amounts outside the package.
            QCOMPARE(column(f.grdPackage, 2), QStringList{"CBC"});
            // D = 300 + 0 - 500 = -200, so this save adds 200 to the bill.
            QCOMPARE(Text(f.txtDiscount), QStringLiteral("-200.00"));
            f.Command2->click();
            QVERIFY(!f.isLoaded());
        }
        // CBC 300 + 200 make the package's 500; the X-ray and the fee stay.
        const Bill b = bill(QStringLiteral("5001"));
        // 500 for the package, 550 for the X-ray and 1,000 for the fee. Had the first deal stayed,
        // its 400 - 50 = 350 would still be on top.
        QCOMPARE(b.balance, QStringLiteral("2050.00"));
        QCOMPARE(b.profFee, QStringLiteral("1000.00"));
        // The net effect of the first deal on the ledger must be nothing.
        QCOMPARE(scalar("select sum(NetAmount) from Billing..tbbilldailybill where IDNum = '5001' and PackageCode = 'PKG1'")
                     .toDouble(),
                 0.0);
        QCOMPARE(scalar("select PackageID from Patient_Data..tbPatient2 where IDNum = '5001'").toString(),
                 QStringLiteral("PKG2"));
        QCOMPARE(scalar("select count(*) from Billing..tbPackage_Transaction where IDNum = '5001' and PackageCode = 'PKG1'")
                     .toInt(),
                 0);
        // Each save drew one number.
        QCOMPARE(scalar("select LastChargeSlipNumber from Billing..tbBillChargeSlip").toInt(), 2);

        // A third reversal on its own finds nothing left to undo.
        conn().execute("BILLING..spPre_SavePDeal_Reverse '5001', '1001'");
        // This call still has the second deal to undo: 2,050 - 200 leaves 1,850, the three
        // original charges. The repeated call after it is the one that must change nothing.
        QCOMPARE(bill(QStringLiteral("5001")).balance, QStringLiteral("1850.00"));
        conn().execute("BILLING..spPre_SavePDeal_Reverse '5001', '1001'");
        QCOMPARE(bill(QStringLiteral("5001")).balance, QStringLiteral("1850.00"));
    }

    void consultationUsesItsOwnReversal()
    {
        ScriptedUi ui;
        post("P7001", "LB", "CBC", "300");
        auto &f = open(QStringLiteral("P7001"));
        search(f, QStringLiteral("PKG2"));
        conn().clearCommandLog();
        f.Command2->click();
        // The prefix fits the reversal for admissions and the one for consultations, so the check
        // also fails if both were sent.
        QCOMPARE(sent(QStringLiteral("BILLING..spPre_SavePDeal")),
                 QStringList{"BILLING..spPre_SavePDealOut_Reverse 'P7001', '1001'"});
        // The loop would pass on an empty list; the balance after it shows that the income line
        // was posted, since 300 + 200 = 500.
        for (const QString &line : sent(QStringLiteral("BILLING..sp_ZEVA_SaveCharges")))
            QVERIFY(line.startsWith(QLatin1String("BILLING..sp_ZEVA_SaveCharges 'O', 'P7001' ,")));
        QCOMPARE(bill(QStringLiteral("P7001")).balance, QStringLiteral("500.00"));
    }

    // The column searched tells whether the typed code itself is looked up. Where it is false,
    // PKG1 is searched first and the code box is changed afterwards, so the box no longer agrees
    // with the loaded grids.
    void saveNeedsAPackage_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("searched");
        QTest::newRow("code box emptied after the search") << "" << false;
        QTest::newRow("unknown code") << "NONE" << true;
        QTest::newRow("code typed after the search") << "PKG2" << false;
    }
    void saveNeedsAPackage()
    {
        QFETCH(QString, typed);
        QFETCH(bool, searched);
        ScriptedUi ui;
        auto &f = open(QStringLiteral("5001"));
        if (!searched) {
            search(f, QStringLiteral("PKG1"));
            setText(f.txtPackageCode, typed);
        } else {
            // An unknown code opens the help window as a modal one, so the script that closes it
            // must be in place before the search starts.
            forms::ModalScript modal;
            modal.on(QStringLiteral("frmHelpSearch"), [](Form &w) { w.unload(); });
            search(f, typed);
        }
        if (typed.isEmpty())
            setText(f.txtPackageCode, QString());
        conn().clearCommandLog();
        f.Command2->click();
        QCOMPARE(ui.texts().size(), 1);
        QVERIFY(ui.texts().first().contains(QLatin1String("package")));
        QVERIFY(f.isLoaded());
        // The refusal has to come before the first command, the reversal included, or an earlier
        // deal would be lost.
        QVERIFY(sent(QStringLiteral("BILLING..sp")).isEmpty());
        // No charge slip number is drawn for a refused save either.
        QVERIFY(scalar("select LastChargeSlipNumber from Billing..tbBillChargeSlip").isNull());
    }

    // The database refuses the income line after the reversal, the package
    // rows and the not-charged line were written: nothing of it stays.
    void failureLeavesThePreviousDeal()
    {
        ScriptedUi ui;
        {
            // A deal has to be on file first, so that the failing save has something to reverse
            // and then to restore.
            auto &f = open(QStringLiteral("5001"));
            search(f, QStringLiteral("PKG1"));
            f.Command2->click();
        }
        // Count and sum together show a row that was lost, added or changed in amount.
        const auto rows = [&] {
            return QStringLiteral("%1/%2")
                .arg(scalar("select count(*) from Billing..tbPackage_Transaction where IDNum = '5001'").toInt())
                .arg(scalar("select sum(Amount) from Billing..tbPackage_Transaction where IDNum = '5001'").toDouble());
        };
        const QString before = rows();
        const int lines = scalar("select count(*) from Billing..tbbilldailybill where IDNum = '5001'").toInt();
        // The trigger is set on the SQLite handle directly, under the name the table has there. It
        // looks for EP lines of PKG2, so the reversal of PKG1's own EP line still goes through and
        // the failure comes late in the save.
        sqlite3_exec(conn().session().handle(),
                     "CREATE TRIGGER refuse_ep BEFORE INSERT ON Billing__tbbilldailybill WHEN NEW.RevenueID = 'EP' "
                     "AND NEW.PackageCode = 'PKG2' BEGIN SELECT RAISE(ABORT, 'disk quota exceeded'); END",
                     nullptr, nullptr, nullptr);
        // Forgets the message of the first, successful save.
        ui.clear();
        auto &f = open(QStringLiteral("5001"));
        search(f, QStringLiteral("PKG2"));
        f.Command2->click();
        QCOMPARE(ui.texts().size(), 1);
        QVERIFY(ui.texts().first().contains(QLatin1String("not saved")));
        QVERIFY(ui.texts().first().contains(QLatin1String("disk quota exceeded")));
        QVERIFY(f.isLoaded());
        // The transaction must be closed after the failure, or later work on the shared connection
        // would end up inside it.
        QVERIFY(!conn().inTransaction());
        QCOMPARE(bill(QStringLiteral("5001")).balance, QStringLiteral("2200.00"));
        QCOMPARE(scalar("select count(*) from Billing..tbbilldailybill where IDNum = '5001'").toInt(), lines);
        QCOMPARE(rows(), before);
        QCOMPARE(scalar("select PackageID from Patient_Data..tbPatient2 where IDNum = '5001'").toString(),
                 QStringLiteral("PKG1"));
        // The number drawn by the failed save is given back with the rest, so the count stays at
        // 1.
        QCOMPARE(scalar("select LastChargeSlipNumber from Billing..tbBillChargeSlip").toInt(), 1);
    }

    void blankRowsAreSkippedAndAmountsChecked()
    {
        package::Deal d;
        // Builds the deal by hand and calls the package functions directly; no window takes part.
        d.idNum = QStringLiteral("5001");
        d.packageCode = QStringLiteral("PKG1");
        // Units are ten-thousandths, so 12,000,000 of them make 1,200.00.
        d.packageAmount = Currency::fromUnits(12000000);
        // Stands for the blank row an empty grid keeps; it must not turn into a command.
        d.items.push_back({});
        d.actual.push_back({});
        d.actual.push_back({"LB", "CBC", "COMPLETE BLOOD COUNT", "300.00", "1", "", "", "3/7/2024 2:05:09 PM", ""});
        // An empty result means that the deal can be saved; otherwise the text says what is wrong.
        QCOMPARE(package::CheckDeal(d), QString());
        const QStringList cmds = texts(package::SaveCommands(d, QStringLiteral("C5AR")));
        QCOMPARE(cmds.filter(QStringLiteral("spPre_SavePackageUnused")).size(), 0);
        const QStringList rows = cmds.filter(QStringLiteral("spPre_SavePackage '"));
        QCOMPARE(rows.size(), 3); // the charge and the two summary rows
        // The time comes from the grid in the short 12-hour form and is sent with leading zeros
        // and a 24-hour clock: 2:05:09 PM becomes 14:05:09.
        QVERIFY(rows.first().endsWith(QLatin1String("'03/07/2024 14:05:09'")));
        d.actual.back().amount = QStringLiteral("ABC");
        QVERIFY(package::CheckDeal(d).contains(QLatin1String("not a number")));
    }

    // --- row moves ----------------------------------------------------------

    void rowMovesBetweenTheGrids()
    {
        auto &f = open(QStringLiteral("5001"));
        search(f, QStringLiteral("PKG1"));
        FlexGrid *actual = f.grdPackage;
        FlexGrid *other = f.MSHFlexGrid1;
        // The other charges hold their blank row: the first drop takes it.
        actual->setRow(2);
        // A double click works on the current row, so the tests set the row and emit the signal
        // without a real mouse position.
        emit actual->DblClick();
        QCOMPARE(column(actual, 2), QStringList{"CBC"});
        QCOMPARE(column(other, 2), QStringList{"CXR"});
        QCOMPARE(column(other, 9), QStringList{"G1"});
        QCOMPARE(Caption(f.lblActualPackage), QStringLiteral("300.00"));
        // This total is shown as a plain number, without the two decimals the other captions have.
        QCOMPARE(Caption(f.Label3), QStringLiteral("550"));
        // C falls to 300 while N stays at 400: 300 + 400 - 1,200 = -500. Moving the X-ray away
        // does not make its group count as uncharged.
        QCOMPARE(Text(f.txtDiscount), QStringLiteral("-500.00"));
        // The only actual charge leaves a blank row behind.
        actual->setRow(1);
        emit actual->DblClick();
        QCOMPARE(column(other, 2), (QStringList{"CXR", "CBC"}));
        // The heading and one blank row remain.
        QCOMPARE(actual->Rows(), 2);
        QCOMPARE(column(actual, 2), QStringList{""});
        QCOMPARE(Caption(f.lblActualPackage), QStringLiteral("0.00"));
        // Returning writes over that blank row, with its group code.
        other->setRow(1);
        // Taking the X-ray out of a list of two removes its row, so the blood count moves up to
        // row 1 and is the row the next return takes.
        emit other->DblClick();
        QCOMPARE(column(actual, 2), QStringList{"CXR"});
        QCOMPARE(column(actual, 9), QStringList{"G1"});
        QCOMPARE(column(other, 2), QStringList{"CBC"});
        // A return to a grid with a charge adds a row; row 1 of the other
        // charges is emptied in place.
        other->setRow(1);
        emit other->DblClick();
        QCOMPARE(column(actual, 2), (QStringList{"CXR", "CBC"}));
        QCOMPARE(column(other, 2), QStringList{""});
        // Back at 300 + 550: the moves lose no amount and count none twice, though the rows now
        // stand in another order.
        QCOMPARE(Caption(f.lblActualPackage), QStringLiteral("850.00"));
    }

    // Long descriptions show from their start in each of the three grids
    // (the package's items, the charges in the package, the other charges):
    // whole where the window has room, else cut at their right end, the
    // whole text in the cell's tool tip. The charged X-ray is moved to the
    // other charges so that each grid holds a long text.
    void longDescriptionsShownFromTheirStart()
    {
        ScriptedUi ui;
        const QString item = QStringLiteral("COMPLETE BLOOD COUNT WITH PLATELET COUNT AND AUTOMATED DIFFERENTIAL");
        const QString charge = QStringLiteral("CHEST PA AND LATERAL VIEWS, PORTABLE, WITH THE RADIOLOGIST READING");
        // The texts are changed before the window opens, since the search copies them into the
        // grids. Lengthening just the stored rows also leaves the command path of the save out of
        // this test.
        testsupport::query(conn(), QStringLiteral("update Build_File..tbcoadmpackage_items set Description = '%1' "
                                                  "where ItemID = 'CBC'")
                                       .arg(item));
        testsupport::query(conn(), QStringLiteral("update Billing..tbbilldailybill set Description = '%1' "
                                                  "where IDNum = '5001' and ItemID = 'CXR'")
                                       .arg(charge));
        auto &f = open(QStringLiteral("5001"));
        search(f, QStringLiteral("PKG1"));
        FlexGrid *actual = f.grdPackage;
        actual->setRow(2);
        emit actual->DblClick();
        QCOMPARE(column(f.MSHFlexGrid1, 2), QStringList{"CXR"});
        QTest::qWait(50); // the fits after the events in hand
        for (const QString &text : {item, charge})
            QVERIFY2(testsupport::gridShows(f.window(), text), qPrintable(text));
        // Lists the offending cells, so a failure names them all at once and not just the first.
        const QStringList wrong = testsupport::cellsNotShownFromTheirStart(f.window());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
        QVERIFY(ui.messages().isEmpty());
    }

    // Esc does nothing: a move made and not saved stays, whichever box Esc
    // is pressed in, and nothing is asked.
    void escKeepsTheMoves()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("5001"));
        // Focus can be given only in an active window, and the loop below moves it from control to
        // control.
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        search(f, QStringLiteral("PKG1"));
        FlexGrid *actual = f.grdPackage;
        actual->setRow(2);
        emit actual->DblClick();
        QCOMPARE(column(f.MSHFlexGrid1, 2), QStringList{"CXR"});
        for (QWidget *w : {static_cast<QWidget *>(actual), static_cast<QWidget *>(f.MSHFlexGrid1),
                           static_cast<QWidget *>(f.txtPackageCode)}) {
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Escape);
            // Leaves time for a reaction that is queued and not carried out within the key press.
            QTest::qWait(150);
        }
        QVERIFY(f.isShown());
        QCOMPARE(column(f.grdPackage, 2), QStringList{"CBC"});
        QCOMPARE(column(f.MSHFlexGrid1, 2), QStringList{"CXR"});
        QVERIFY(ui.messages().isEmpty());
    }

    void moveNeverWritesOverACharge()
    {
        auto &f = open(QStringLiteral("5001"));
        search(f, QStringLiteral("PKG1"));
        f.Command1->click();
        FlexGrid *other = f.MSHFlexGrid1;
        // Load All leaves the doctor's fee, the one charge not in the package.
        QCOMPARE(column(other, 2), QStringList{"D01"});
        FlexGrid *actual = f.grdPackage;
        actual->setRow(1);
        emit actual->DblClick();
        // The fee already fills row 1, so the charge gets a new row; in rowMovesBetweenTheGrids
        // the first move could use the blank one.
        QCOMPARE(column(other, 2), (QStringList{"D01", "CBC"}));
        QCOMPARE(column(actual, 2), QStringList{"CXR"});
    }

    void rightClickResetsTheRow()
    {
        auto &f = open(QStringLiteral("5001"));
        search(f, QStringLiteral("PKG1"));
        FlexGrid *actual = f.grdPackage;
        actual->setRow(2);
        // The click lands near the grid's corner, so the row it resets is the current row set
        // before it, not one under the pointer.
        QTest::mouseClick(actual->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        actual->setRow(2);
        actual->setCol(3);
        // Row and column are set again above, so this reads the intended cell wherever the click
        // left the current one.
        QCOMPARE(actual->CellBackColor(), QColor(255, 255, 255));
        QCOMPARE(actual->TextMatrix(2, 6), QStringLiteral("0"));
    }

    // --- the password gate ----------------------------------------------------

    void passwordGate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enterKey");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<bool>("codeSet");
        QTest::newRow("right") << " KOLMIRT" << false << true << true;
        QTest::newRow("lower case") << " kolmirt" << true << true << true;
        // Letter case is ignored but blanks are not: leaving out the one in front or adding one
        // behind is refused.
        QTest::newRow("without the leading blank") << "KOLMIRT" << false << false << true;
        QTest::newRow("trailing blank") << " KOLMIRT " << true << false << true;
        QTest::newRow("no code set") << " KOLMIRT" << true << false << false;
    }
    void passwordGate()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enterKey);
        QFETCH(bool, granted);
        QFETCH(bool, codeSet);
        if (!codeSet)
            ModifyPackagePassword.clear();
        ScriptedUi ui;
        ModifyPackageGranted = true; // from an earlier grant: loading the dialog withdraws it
        auto &f = open(QStringLiteral("5001"));
        search(f, QStringLiteral("PKG1"));
        f.cmdModify->click();
        // The click on cmdModify has already returned here, so the dialog does not hold up its
        // caller and can be worked from the test.
        auto &dlg = forms::get<frmPassword>();
        QVERIFY(dlg.isShown());
        QCOMPARE(dlg.window()->windowTitle(), QStringLiteral("Password Entry"));
        QVERIFY(!ModifyPackageGranted);
        setText(dlg.txtPassword, typed);
        if (enterKey)
            QTest::keyClick(static_cast<QLineEdit *>(dlg.txtPassword), Qt::Key_Return);
        else
            dlg.cmdOK->click();
        QCOMPARE(ModifyPackageGranted, granted);
        QCOMPARE(ModifyPackageAllowed, granted);
        QCOMPARE(Visible(f.lblNote), granted);
        // A refusal leaves the dialog open with an emptied box for another try; a grant closes it.
        QCOMPARE(dlg.isLoaded(), !granted);
        if (!granted) {
            // arg(file) belongs to the second text alone, the one that names the database in the
            // command for the administrator.
            QCOMPARE(ui.texts(),
                     QStringList{codeSet ? QStringLiteral("Unauthorized access!\nThe code typed is not the package code.")
                                         : QStringLiteral("No package code is set, so package editing cannot be "
                                                          "unlocked.\nAn administrator sets one with: zevaadmin "
                                                          "password %1 package").arg(file)});
            QCOMPARE(ui.last().title, QStringLiteral("MESSAGE"));
            QCOMPARE(Text(dlg.txtPassword), QString());
            dlg.cmdCancel->click();
            QVERIFY(!dlg.isLoaded());
            QVERIFY(!ModifyPackageGranted);
        }
    }

    void editingOnlyOnceGranted()
    {
        auto &f = open(QStringLiteral("5001"));
        search(f, QStringLiteral("PKG1"));
        FlexGrid *actual = f.grdPackage;
        actual->setRow(1);
        actual->setCol(4);
        // Without the grant a click on an amount must not open the edit box.
        emit actual->Click();
        QVERIFY(!Visible(f.txtEntry));

        // Set directly, since passwordGate covers the way through the dialog.
        ModifyPackageGranted = true;
        actual->setCol(3);
        emit actual->Click();
        QVERIFY(!Visible(f.txtEntry)); // only amount and quantity
        actual->setCol(4);
        emit actual->Click();
        QVERIFY(Visible(f.txtEntry));
        QCOMPARE(Text(f.txtEntry), QStringLiteral("300.00"));
        setText(f.txtEntry, QStringLiteral("ABC"));
        QTest::keyClick(static_cast<QLineEdit *>(f.txtEntry), Qt::Key_Return);
        // The edit box writes any text into the cell; the check for a number comes later, at the
        // save.
        QCOMPARE(actual->TextMatrix(1, 4), QStringLiteral("ABC"));
        QCOMPARE(Caption(f.lblActualPackage), QStringLiteral("550.00")); // "ABC" counts 0
        // Up from row 1 stays on row 1; Down moves to the next charge.
        QTest::keyClick(static_cast<QLineEdit *>(f.txtEntry), Qt::Key_Up);
        QCOMPARE(actual->Row(), 1);
        QTest::keyClick(static_cast<QLineEdit *>(f.txtEntry), Qt::Key_Down);
        QCOMPARE(actual->Row(), 2);
        QCOMPARE(Text(f.txtEntry), QStringLiteral("550.00"));
        QTest::keyClick(static_cast<QLineEdit *>(f.txtEntry), Qt::Key_Down);
        QCOMPARE(actual->Row(), 2);

        // An amount that is no number is refused at the save: nothing posted.
        ScriptedUi ui;
        conn().clearCommandLog();
        f.Command2->click();
        QCOMPARE(ui.texts().size(), 1);
        QVERIFY(ui.texts().first().contains(QLatin1String("not a number")));
        // Nothing at all was sent, so the bad amount was found before the reversal of an earlier
        // deal could begin.
        QVERIFY(sent(QStringLiteral("BILLING..sp")).isEmpty());
    }
};

// This main builds an application with widgets, which the windows under test need, so a display or
// an offscreen platform plugin has to be present.
QTEST_MAIN(TestPackageEntry)
#include "test_package_entry.moc"
