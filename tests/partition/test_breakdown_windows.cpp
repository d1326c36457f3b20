// The three HMO / company breakdown windows driven by their grids on a
// fresh database: shares typed into the grids, saved, loaded back; a save
// that fails part-way keeps the stored breakdown; the stored shares and
// remainders add up to each line and to the visit's bill.

#include "BreakdownFixture.h"
#include "PartitionFixture.h"

#include "lookup/ctlGrid.h"
#include "partition/frmSOABreakDownPartition.h"
#include "partition/frmSOABreakDownPartitionVer2.h"
#include "partition/frmSOABreakdownPerItem.h"
#include "partition/PartitionForms.h"
#include "partition/frmTransferAccount.h"
#include "platform/components/picker/PickList.h"
#include "platform/forms/Controls.h"
#include "tests/support/TestEngine.h"
#include "tests/support/Testing.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/ProcCall.h"

#include <QApplication>
#include <QLineEdit>

using namespace forms;
using partitionfixture::Database;

namespace {

// Every stored line of the visit: departmental and per item.
const QString kStored = QStringLiteral(
    "SELECT RevenueID, ItemID, Amount, Discount, PHIC, HMO, coalesce(HMO2, 0), Excess, Payment, "
    "coalesce(SecondaryAccount, ''), coalesce(PrimaryInCost, 0), coalesce(SecondaryInCost, 0) "
    "FROM Billing__tbBillHMOCharges WHERE IDNum = '500001' ORDER BY LineID");
// Detailed lines are read without HMO2, SecondaryAccount or the two incremental costs. The fixed
// order by LineID lets two snapshots of the same table be compared as plain text.
const QString kStoredItems = QStringLiteral(
    "SELECT RevenueID, ItemID, Amount, Discount, PHIC, HMO, Excess, Payment "
    "FROM Billing__tbBillHMOChargesDetailed WHERE IDNum = '500001' ORDER BY LineID");

// A share typed into a cell through the grid's editor, committed with Enter.
void typeShare(ctlGrid *g, int row, int col, const QString &text)
{
    g->setRow(row);
    g->setCol(col);
    // ShowEntry() opens the editor on the current cell, so row and column must be set before it. A
    // locked column or a department row gives no visible editor, and the check below then fails
    // with the cell's position.
    g->ShowEntry(QString());
    QLineEdit *e = g->entry();
    QVERIFY2(e->isVisible(), qPrintable(QStringLiteral("no editor on %1,%2").arg(row).arg(col)));
    // The editor may already hold the cell's old text, such as 1000.00 after a reload. Selecting
    // all makes the typed text replace it instead of being added to it.
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
}

// Row 0 is the caption row, so data rows start at 1. Cells come back as displayed, which matters
// because line rows show 5000.00 where department rows show 5,000.00.
QStringList rowTexts(ctlGrid *g, int row)
{
    QStringList out;
    for (int c = 0; c < g->Cols(); ++c)
        out << g->GetText(row, c);
    return out;
}

} // namespace

// Each test starts from init(), which rebuilds the database and the forms, so tests do not depend
// on one another's saves. A test usually creates a ScriptedUi, opens a window, types shares,
// queues the answers the save will ask for, clicks an option button, then checks messages,
// recorded commands and stored rows.
class TestBreakdownWindows : public QObject {
    Q_OBJECT

    Database m_db;

    // Opens any of the three windows on the same visit. The default payer C001 is a company;
    // passing 2001, which equals HospNumber, makes the patient the payer and locks the shares.
    template <class W>
    W &open(const QString &account = QStringLiteral("C001"))
    {
        auto &f = get<W>();
        // The four properties identify the visit and the payer, so they are set before show(); the
        // tests read the filled grids as soon as open() returns.
        f.AdmissionNumber = QStringLiteral("500001");
        f.HospNumber = QStringLiteral("2001");
        f.AccountNum = account;
        f.AccountName = QStringLiteral("ACME CORPORATION");
        f.show();
        // A failing QVERIFY leaves its function with a plain return, which does not compile in a
        // function returning W&. The void lambda takes that return; the failure is still recorded
        // and the window is returned all the same.
        [&] { QVERIFY(QTest::qWaitForWindowActive(f.window())); }();
        return f;
    }
    // Recorded commands that begin with the given text, in the order they were sent. It is a
    // prefix match: the text for SaveHMO also finds SaveHMO_Detailed and SaveHMO_Summary, and
    // ClearPxHMO also finds ClearPxHMO_PerItem, so pass the longer name when only one is meant.
    QStringList sent(const QString &start)
    {
        QStringList out;
        for (const QString &c : m_db.commands())
            if (c.startsWith(start, Qt::CaseInsensitive))
                out << c;
        return out;
    }
    // Every stored line adds up (shares, discount, PHIC, payment and the
    // remainder make its amount), and the lines make the visit's bill.
    void checkAddsUp(const QString &table)
    {
        // Each row gives the department, the group, the amount and the sum of its parts. For
        // tables ending in Detailed the constant 0 stands where HMO2 would be. For example a
        // laboratory line of 10000 with discount 500, share 8000 and remainder 1500 gives 10000 in
        // both of the last columns.
        const QString lines = m_db.rows(QStringLiteral("SELECT RevenueID, LGRP, Amount, Discount + PHIC + HMO + "
                                                       "coalesce(%1, 0) + Excess + Payment FROM %2 WHERE IDNum = '500001'")
                                            .arg(table.endsWith(QLatin1String("Detailed")) ? QStringLiteral("0")
                                                                                             : QStringLiteral("HMO2"),
                                                 table));
        Currency hosp, fees;
        for (const QString &l : lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList c = l.split(QLatin1Char('|'));
            // Both sides are parsed to Currency, so 1500 and 1500.00 compare as equal. Group F is
            // added to the doctors' fees and every other group to the hospital's total.
            QCOMPARE(Currency::parse(c.at(3)), Currency::parse(c.at(2)));
            (c.at(1) == QLatin1String("F") ? fees : hosp) += Currency::parse(c.at(2));
        }
        // The bill is read through a stored procedure and not from the lines, so it is an
        // independent figure. With no stored lines both totals stay zero and the comparison fails
        // for a visit that has charges.
        db::Recordset rs = SharedConnection().execute(
            ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadConfinementBill"), {QStringLiteral("500001")}));
        QCOMPARE(hosp, Currency::fromVariant(rs.value(QStringLiteral("HospitalBill"))));
        QCOMPARE(fees, Currency::fromVariant(rs.value(QStringLiteral("ProfFee"))));
    }

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        // Has to run before the first test, since registeredByName() asks for the windows by their
        // class names.
        registerPartitionForms();
    }
    void init()
    {
        // Forms left from an earlier test go first, before the database under them is replaced.
        // The breakdown data is then loaded into the fresh database.
        resetForms();
        m_db.fresh();
        m_db.exec(breakdownfixture::kBreakdown);
        // This code comes back as the 'E100' argument in the split and fee procedures checked by
        // departmentalSplitPosted().
        EmployeeCode = QStringLiteral("E100");
        ClientName.clear();
        ActivatePHICPNF = false;
        // Cleared last, so that sent() reports what the test itself causes and not the preparation
        // above.
        m_db.clearCommands();
    }
    void cleanup()
    {
        // The forms are released before the shared connection is dropped. The pick handler is
        // global and is set by ver2EditSaveReopen(); left in place it would answer pick lists in
        // later tests.
        resetForms();
        components::setPickHandler({});
        SharedConnectionPtr().reset();
    }

    // The statement options open the windows by class name and set the
    // four properties by name.
    void registeredByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("departmental") << QStringLiteral("frmSOABreakDownPartition");
        QTest::newRow("per item") << QStringLiteral("frmSOABreakdownPerItem");
        QTest::newRow("second version") << QStringLiteral("frmSOABreakDownPartitionVer2");
    }
    void registeredByName()
    {
        QFETCH(QString, name);
        Form *f = forms::form(name);
        QVERIFY(f);
        QCOMPARE(QString::fromLatin1(f->metaObject()->className()), name);
        // setProperty() returns true only for a property declared in the class. For an unknown
        // name Qt adds a dynamic property and returns false, so a renamed or undeclared property
        // is caught here.
        for (const char *p : {"AdmissionNumber", "HospNumber", "AccountNum", "AccountName"})
            QVERIFY2(f->setProperty(p, QStringLiteral("X")), p);
        QCOMPARE(f->property("HospNumber").toString(), QStringLiteral("X"));
    }

    // One number reader: grouped, plain and padded texts are the same amount.
    void oneNumberReader_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("amount");
        QTest::newRow("grouped") << "1,500.00" << "1500";
        QTest::newRow("plain") << "1500" << "1500";
        QTest::newRow("padded") << " 1500.50 " << "1500.5";
        QTest::newRow("negative") << "-12.25" << "-12.25";
        // Text that is not wholly a number counts as zero, not as its leading digits: 1,5x gives
        // neither 1 nor 15. This is the reader's rule only; the grid editor refuses such text with
        // a message, as entryRefused() shows.
        QTest::newRow("no number") << "1,5x" << "0";
        QTest::newRow("empty") << "" << "0";
    }
    void oneNumberReader()
    {
        QFETCH(QString, text);
        QFETCH(QString, amount);
        QCOMPARE(frmSOABreakdownBase::Amount(text).toString(), amount);
    }

    // Departments under their captions with the PHIC record on the header,
    // ">>" lines below, one empty row; balances and shares in the boxes.
    void departmentalOpens()
    {
        // Created before the window, so that any message raised while opening is caught. The
        // comparison of ui.texts() with an empty list further down shows that opening is silent.
        ScriptedUi ui;
        auto &f = open<frmSOABreakDownPartition>();
        QCOMPARE(f.caption(), QStringLiteral("Statement of Account"));
        ctlGrid *h = f.grdHospCharges;
        // One caption row, two department rows, two line rows and the empty row make six.
        QCOMPARE(h->Rows(), 6);
        // Column 2 is the amount, 3 the discount, 4 PHIC, 5 the HMO share and 6 the remainder.
        // Department rows leave column 0 empty and carry grouped figures; line rows carry the code
        // and plain figures.
        QCOMPARE(rowTexts(h, 1), (QStringList{"", "ROOM AND BOARD", "5,000.00", "", "", "0.00", "5,000.00", "", "", "",
                                              "1"}));
        QCOMPARE(rowTexts(h, 2), (QStringList{"RM", ">>ROOM AND BOARD", "5000.00", "0.00", "", "0.00", "5000.00", "",
                                              "D", "H", "1"}));
        // PHIC stands on the department row only: 10,000 less 1,200 PHIC and the line's 500
        // discount leaves 8,300. The line below it knows nothing of PHIC and shows 10,000 less
        // 500, which is 9,500.
        QCOMPARE(rowTexts(h, 3), (QStringList{"", "LAB/X-RAY/OTHERS", "10,000.00", "", "1200.00", "0.00", "8,300.00",
                                              "", "", "", "3"}));
        QCOMPARE(rowTexts(h, 4).mid(0, 7),
                 (QStringList{"LB", ">>LABORATORY", "10000.00", "500.00", "", "0.00", "9500.00"}));
        QCOMPARE(rowTexts(h, 5).join(QString()), QString());
        ctlGrid *p = f.grdProfFee;
        // The caption row and two doctors; unlike the hospital grid there is no empty row at the
        // end.
        QCOMPARE(p->Rows(), 3);
        // The remainder in column 7 is 3000.00 less the 400.00 already paid. Column 6 is the HMO
        // share and column 8 the doctor's code that is sent on saving.
        QCOMPARE(rowTexts(p, 1), (QStringList{"MD", "REYES, JOSE M.", "3000.00", "400.00", "0.00", "0.00", "0.00",
                                              "2600.00", "D001", "P", "F"}));
        // What is open: the hospital's 10,000.00 + 5,000.00 less the
        // payment 3,000.00 and PHIC 1,200.00 = 10,800.00; the doctors'
        // 3,000.00 + 2,000.25 less the payment 400.00 and discount 0.25 =
        // 4,600.00; with no share typed all of it, 15,400.00, is left over.
        QCOMPARE(Text(f.txtHospitalBill), QStringLiteral("10,800.00"));
        QCOMPARE(Text(f.txtProfFee), QStringLiteral("4,600.00"));
        QCOMPARE(Text(f.txtHMOAmount), QStringLiteral("0.00"));
        QCOMPARE(Text(f.txtExcess), QStringLiteral("15,400.00"));
        // The payer is a company, so a second one may be ticked, but the secondary's frame stays
        // disabled until that is done. NoStoredSplit is true because no split has been saved for
        // this visit yet.
        QVERIFY(Enabled(f.chkMultipleCompany));
        QVERIFY(!f.fraSecondary->isEnabled());
        QVERIFY(f.NoStoredSplit);
        QCOMPARE(ui.texts(), QStringList());
        // A department header row takes no entry.
        h->setRow(3);
        h->setCol(5);
        h->ShowEntry(QString());
        QVERIFY(!h->entry()->isVisible());
    }

    // Shares typed into both grids: lines, department rows and totals
    // follow each entry; a fee share of 1,500.00 counts 1500 everywhere.
    // Saved, the window reopens with the same shares; every stored line
    // adds up and the lines make the visit's bill.
    void departmentalEditSaveReopen()
    {
        ScriptedUi ui;
        auto &f = open<frmSOABreakDownPartition>();
        typeShare(f.grdHospCharges, 2, 5, QStringLiteral("1500"));
        typeShare(f.grdHospCharges, 4, 5, QStringLiteral("8000"));
        typeShare(f.grdProfFee, 1, 6, QStringLiteral("1500"));
        ctlGrid *h = f.grdHospCharges;
        // An entry is rewritten with thousands separators, while the remainder worked out beside
        // it stays plain: 5000 less 1500 shows as 3500.00. Code that reads these cells must accept
        // both forms.
        QCOMPARE(h->GetText(2, 5), QStringLiteral("1,500.00"));
        QCOMPARE(h->GetText(2, 6), QStringLiteral("3500.00"));
        QCOMPARE(h->GetText(1, 5), QStringLiteral("1,500.00")); // the department row follows
        QCOMPARE(h->GetText(1, 6), QStringLiteral("3,500.00"));
        QCOMPARE(h->GetText(3, 6), QStringLiteral("300.00")); // 10,000 less PHIC 1,200, 8,000 and 500
        QCOMPARE(f.grdProfFee->GetText(1, 6), QStringLiteral("1,500.00"));
        // 3000.00 less the payment of 400.00 and the share of 1500.00.
        QCOMPARE(f.grdProfFee->GetText(1, 7), QStringLiteral("1100.00"));
        // 1,500 for the room and 8,000 for the laboratory. The department rows repeat these shares
        // and must not be added again. With the fee share of 1,500 the HMO total becomes 11,000.
        QCOMPARE(Text(f.txtPrimaryHB), QStringLiteral("9,500.00"));
        QCOMPARE(Text(f.txtPrimaryPF), QStringLiteral("1,500.00"));
        QCOMPARE(Text(f.txtHMOAmount), QStringLiteral("11,000.00"));
        // The rest of what is open: 10,800.00 - 9,500.00 = 1,300.00, and
        // with 4,600.00 - 1,500.00 = 3,100.00 of the fees, 4,400.00.
        QCOMPARE(Text(f.txtSecondaryHB), QStringLiteral("1,300.00"));
        QCOMPARE(Text(f.txtExcess), QStringLiteral("4,400.00"));

        // The answer is queued before the click because the question is asked while the click is
        // being handled.
        ui.answer(Answer::No); // not several companies
        f.optOptions(0)->click();
        QCOMPARE(ui.texts(), (QStringList{"Does the patient belongs to multiple companies?", "Data successfully saved!"}));
        // A successful save unloads the window, so the reopening below has to take its figures
        // from the database.
        QVERIFY(!f.isLoaded());
        QCOMPARE(sent(QStringLiteral("Billing..sp_BILLING_ClearPxHMO")),
                 QStringList{QStringLiteral("Billing..sp_BILLING_ClearPxHMO '500001'")});
        // Only real lines are sent, in grid order and without the ">>" mark; department rows are
        // left out. After the amount come the share, the remainder and the discount. The
        // laboratory remainder is 10000 - 8000 - 500 = 1500, not the 300 of its department row,
        // because PHIC is not taken off the line.
        QCOMPARE(sent(QStringLiteral("BILLING..sp_BILLING_SaveHMO")),
                 (QStringList{
                     "BILLING..sp_BILLING_SaveHMO  '500001' ,  'RM' ,  '' ,  'ROOM AND BOARD' ,  '5000.00' ,  '0.00' ,  "
                     "'1500.00' ,  '3500.00' ,  '0.00' ,  'D',  'H',  '0',  '1'",
                     "BILLING..sp_BILLING_SaveHMO  '500001' ,  'LB' ,  '' ,  'LABORATORY' ,  '10000.00' ,  '0.00' ,  "
                     "'8000.00' ,  '1500.00' ,  '500.00' ,  'D',  'H',  '0',  '3'",
                     "BILLING..sp_BILLING_SaveHMO  '500001' ,  'MD' ,  'D001' ,  'REYES, JOSE M.' ,  '3000.00' ,  "
                     "'0.00' ,  '1500.00' ,  '1100.00' ,  '0.00' ,  'P',  'F',   '400.00'",
                     "BILLING..sp_BILLING_SaveHMO  '500001' ,  'MD' ,  'D002' ,  'CRUZ, ANA B.' ,  '2000.25' ,  "
                     "'0.00' ,  '0.00' ,  '2000.00' ,  '0.25' ,  'P',  'F',   '0.00'"}));
        // The answer No keeps the split from being posted; the breakdown lines are saved either
        // way.
        QCOMPARE(sent(QStringLiteral("Billing..sp_ZEVA_MultipleCompany")), QStringList());
        checkAddsUp(QStringLiteral("Billing__tbBillHMOCharges"));

        auto &g = open<frmSOABreakDownPartition>();
        // Loaded shares show without separators, so the cell typed as 1,500.00 reads 1500.00 here
        // although the amount is the same.
        QCOMPARE(g.grdHospCharges->GetText(2, 5), QStringLiteral("1500.00"));
        QCOMPARE(g.grdHospCharges->GetText(4, 5), QStringLiteral("8000.00"));
        QCOMPARE(g.grdProfFee->GetText(1, 6), QStringLiteral("1500.00"));
        QCOMPARE(g.grdProfFee->GetText(1, 7), QStringLiteral("1100.00"));
        QCOMPARE(Text(g.txtHMOAmount), QStringLiteral("11,000.00"));
    }

    // Several companies: the patient is proposed as the secondary account;
    // after Yes to the direct partition the split and the fee moves are
    // posted with the lines. Reopened unchanged, only the lines are saved.
    void departmentalSplitPosted()
    {
        ScriptedUi ui;
        auto &f = open<frmSOABreakDownPartition>();
        typeShare(f.grdHospCharges, 2, 5, QStringLiteral("5000"));
        typeShare(f.grdProfFee, 1, 6, QStringLiteral("2000"));
        // Answers are used in the order the questions come: the second question, on the direct
        // partition, follows the Yes to several companies.
        ui.answer(Answer::Yes); // several companies
        ui.answer(Answer::Yes); // partition directly
        f.optOptions(2)->click(); // Save/Print saves as Save does
        QCOMPARE(ui.texts(), (QStringList{"Does the patient belongs to multiple companies?",
                                          "Do you want to directly partition the allocated amounts?",
                                          "Data successfully saved!"}));
        QCOMPARE(sent(QStringLiteral("Billing..sp_ZEVA_MultipleCompany")),
                 // The secondary takes the rest of what is open: 10,800.00 -
                 // 5,000.00 = 5,800.00 and 4,600.00 - 2,000.00 = 2,600.00.
                 QStringList{"Billing..sp_ZEVA_MultipleCompany '500001', 'C001', '2001','','','','', 7000, 8400, 0, "
                             "0, 0, 0, 'E100', 5000, 5800, 0, 0, 0, 0, 2000, 2600, 0, 0, 0, 0"});
        // Each doctor's remainder moves to the patient's account 2001: 3000 - 400 - 2000 = 600 for
        // D001 and 2000.25 - 0.25 = 2000 for D002. Together they make the 2,600 that the split
        // gives the secondary for fees.
        QCOMPARE(sent(QStringLiteral("Billing..sp_ZEVA_UpdateAccountProfessionalFees")),
                 (QStringList{"Billing..sp_ZEVA_UpdateAccountProfessionalFees '500001', 'D001', '2001', 'C001', 600.00, "
                              "'E100'",
                              "Billing..sp_ZEVA_UpdateAccountProfessionalFees '500001', 'D002', '2001', 'C001', 2000.00, "
                              "'E100'"}));
        QCOMPARE(m_db.rows(QStringLiteral("SELECT PrimaryAccount, Account1, PrimaryAccountAmount, Account1Amount "
                                          "FROM Billing__tbZevaMultipleCompanyMaster WHERE IDNum = '500001'")),
                 QStringLiteral("C001|2001|7000|8400"));

        // Without this the commands of the first save would still be found by sent(), and the
        // checks for an empty list below would fail.
        m_db.clearCommands();
        auto &g = open<frmSOABreakDownPartition>();
        // The stored split is found on loading; it ticks the box and fills in the account. The
        // excess is the secondary's 8,400, which is the open 15,400 less the primary's 7,000.
        QVERIFY(!g.NoStoredSplit);
        QCOMPARE(Value(g.chkMultipleCompany), 1);
        QCOMPARE(Text(g.txtAccount), QStringLiteral("2001"));
        QCOMPARE(Text(g.txtExcess), QStringLiteral("8,400.00"));
        QCOMPARE(g.grdHospCharges->GetText(2, 5), QStringLiteral("5000.00"));
        g.optOptions(0)->click();
        QCOMPARE(ui.texts().last(), QStringLiteral("Data successfully saved!"));
        // Two hospital lines and two doctors' lines.
        QCOMPARE(sent(QStringLiteral("BILLING..sp_BILLING_SaveHMO")).size(), 4);
        QCOMPARE(sent(QStringLiteral("Billing..sp_ZEVA_MultipleCompany")), QStringList());
        QCOMPARE(sent(QStringLiteral("Billing..sp_ZEVA_UpdateAccountProfessionalFees")), QStringList());
    }

    // Entries the grid refuses with a message, leaving the cell as it was;
    // a row without a line keeps no share.
    void entryRefused_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("cell");
        QTest::newRow("negative") << 2 << "-5" << "An HMO share may not be negative." << "0.00";
        // The limit itself is allowed: departmentalSplitPosted() types exactly 5000 into this
        // line. One cent more is refused, and the message names what is left.
        QTest::newRow("beyond the line")
            << 2 << "5000.01" << "The shares may not exceed what is left of the line (5,000.00)." << "0.00";
        QTest::newRow("no number") << 2 << "1-2" << "Please check the amount entered!\nHMO/Comp: \"1-2\" is not an amount "
                                                    "(digits, one decimal point, commas between thousands)." << "0.00";
        // A third decimal is refused and not rounded, so the stored share is what the user typed.
        QTest::newRow("finer than a cent") << 2 << "10.005" << "Please check the amount entered!\nHMO/Comp: \"10.005\" has "
                                                             "more than 2 decimals." << "0.00";
        // Row 5 is the empty row at the end of the grid. Nothing is said, and the cell stays blank
        // and does not become 0.00.
        QTest::newRow("empty row") << 5 << "100" << "" << "";
    }
    void entryRefused()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, cell);
        ScriptedUi ui;
        auto &f = open<frmSOABreakDownPartition>();
        ctlGrid *h = f.grdHospCharges;
        // typeShare() is not used here because it insists on a visible editor, which a row without
        // a line need not offer.
        h->setRow(row);
        h->setCol(5);
        h->ShowEntry(QString());
        QTest::keyClicks(h->entry(), typed);
        QTest::keyClick(h->entry(), Qt::Key_Return);
        // Where a message is expected it must be the only one; an empty expected text means no
        // message at all.
        QCOMPARE(ui.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(h->GetText(row, 5), cell);
        // A refused entry must not reach the totals either, even though the cell was being edited.
        QCOMPARE(Text(f.txtHMOAmount), QStringLiteral("0.00"));
    }

    // With the patient's own account as the payer no share can be typed.
    void personalPayerLocksShares_data()
    {
        QTest::addColumn<bool>("ver2");
        QTest::newRow("departmental") << false;
        QTest::newRow("second version") << true;
    }
    void personalPayerLocksShares()
    {
        QFETCH(bool, ver2);
        ScriptedUi ui;
        // The two windows are different types, so one branch is cast to the common base to give
        // the conditional expression a single reference type. Account 2001 equals the HospNumber
        // set by open().
        frmSOABreakdownBase &f = ver2 ? static_cast<frmSOABreakdownBase &>(open<frmSOABreakDownPartitionVer2>(
                                            QStringLiteral("2001")))
                                      : open<frmSOABreakDownPartition>(QStringLiteral("2001"));
        QVERIFY(!Enabled(f.chkMultipleCompany));
        // Every column except column 0 is checked in both grids, so neither a primary nor a
        // secondary share can be typed.
        for (ctlGrid *g : {f.grdHospCharges.get(), f.grdProfFee.get()})
            for (int c = 1; c < g->Cols(); ++c)
                QVERIFY2(g->columnLocked(c), qPrintable(QString::number(c)));
    }

    // A save that fails part-way (the database refuses the doctors' lines
    // after the clearing and the charge lines) keeps the stored breakdown
    // as it was, says so, and the window stays open with its entries.
    void failedSaveKeepsStoredBreakdown_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("departmental") << QStringLiteral("frmSOABreakDownPartition");
        QTest::newRow("per item") << QStringLiteral("frmSOABreakdownPerItem");
        QTest::newRow("second version") << QStringLiteral("frmSOABreakDownPartitionVer2");
    }
    void failedSaveKeepsStoredBreakdown()
    {
        QFETCH(QString, window);
        const bool perItem = window == QLatin1String("frmSOABreakdownPerItem");
        // The per item grid has extra columns for the item, which moves the share from column 5 to
        // 7. It also has no department rows, so the room line is row 1 and not row 2.
        const int hmoCol = perItem ? 7 : 5;
        const int row = perItem ? 1 : 2; // the room line
        ScriptedUi ui;
        // The explicit return type lets one lambda hand back three different windows as their
        // common base, so the steps below are the same for each.
        auto openIt = [&]() -> frmSOABreakdownBase & {
            if (perItem)
                return open<frmSOABreakdownPerItem>();
            if (window == QLatin1String("frmSOABreakDownPartitionVer2"))
                return open<frmSOABreakDownPartitionVer2>();
            return open<frmSOABreakDownPartition>();
        };
        frmSOABreakdownBase &f = openIt();
        // The second version does not ask about several companies on saving; the box in the window
        // decides. An answer is queued only for the two windows that ask.
        const bool asks = window != QLatin1String("frmSOABreakDownPartitionVer2");
        typeShare(f.grdHospCharges, row, hmoCol, QStringLiteral("1000"));
        if (asks)
            ui.answer(Answer::No); // not several companies
        f.optOptions(0)->click();
        QCOMPARE(ui.texts().last(), QStringLiteral("Data successfully saved!"));
        const QString table = perItem ? kStoredItems : kStored;
        // Snapshot of the first, successful save. The test ends by comparing the table with this
        // text.
        const QString before = m_db.rows(table);
        QVERIFY(before.contains(QStringLiteral("1000")));

        // Set up only after the first save has gone through. The condition lets hospital lines in
        // and refuses group F, so the failure comes when part of the new breakdown is already
        // written. The detailed table needs its own refusal because the per item window writes its
        // lines there.
        m_db.refuseWrites(QStringLiteral("refuse_fee"), QStringLiteral("INSERT"), QStringLiteral("Billing__tbBillHMOCharges"),
                           QStringLiteral("NEW.LGRP = 'F'"), QStringLiteral("disk full"));
        m_db.refuseWrites(QStringLiteral("refuse_fee_item"), QStringLiteral("INSERT"),
                          QStringLiteral("Billing__tbBillHMOChargesDetailed"),
                           QStringLiteral("NEW.LGRP = 'F'"), QStringLiteral("disk full"));
        frmSOABreakdownBase &g = openIt();
        QCOMPARE(g.grdHospCharges->GetText(row, hmoCol), QStringLiteral("1000.00"));
        typeShare(g.grdHospCharges, row, hmoCol, QStringLiteral("2000"));
        if (asks)
            ui.answer(Answer::No);
        g.optOptions(0)->click();
        // The user sees both the window's own wording and the reason given by the database.
        QVERIFY(ui.texts().last().startsWith(QStringLiteral("There was an error in saving the data!")));
        QVERIFY(ui.texts().last().contains(QStringLiteral("disk full"), Qt::CaseInsensitive));
        QVERIFY(g.isLoaded());
        // The entry is still there to be saved again, shown as typed with separators and not
        // reloaded as 1000.00.
        QCOMPARE(g.grdHospCharges->GetText(row, hmoCol), QStringLiteral("2,000.00"));
        // Equal text means that the clearing was undone together with the hospital lines written
        // before the refusal.
        QCOMPARE(m_db.rows(table), before);
    }

    // Per item: one row per charged item (no department rows) and a blank
    // row after them; the shares typed are stored line by line with the
    // summary last, and load back.
    void perItemEditSaveReopen()
    {
        // The extra items must be in the database before the window opens and reads them.
        m_db.exec(breakdownfixture::kItems);
        ScriptedUi ui;
        auto &f = open<frmSOABreakdownPerItem>();
        QCOMPARE(f.caption(), QStringLiteral("Statement of Account per Item"));
        // This window has no Save/Print option; index 2 exists in the departmental window.
        QVERIFY(!f.optOptions.exists(2));
        ctlGrid *h = f.grdHospCharges;
        // The caption row, three items and the blank row.
        QCOMPARE(h->Rows(), 5);
        // The line takes 500.00 discount off 10000.00 and leaves 9500.00 in column 8. Columns 2
        // and 3 name the item, and column 7 holds the share.
        QCOMPARE(rowTexts(h, 2), (QStringList{"LB", "LABORATORY", "CBC", "COMPLETE BLOOD COUNT", "10000.00", "500.00",
                                              "0.00", "0.00", "9500.00", "CBC", "D", "H", ""}));
        QCOMPARE(rowTexts(h, 4).join(QString()), QString());
        QCOMPARE(f.grdProfFee->GetText(1, 9), QStringLiteral("2600.00"));
        // 10,000.00 + 500.00 + 5,000.00 less the payment 3,000.00 and PHIC
        // 1,200.00.
        QCOMPARE(Text(f.txtHospitalBill), QStringLiteral("11,300.00"));

        // This takes the whole remainder of the line, 10000.00 less 500.00, so column 8 falls to
        // exactly 0.00. The fee share of 2600 does the same for the first doctor.
        typeShare(h, 2, 7, QStringLiteral("9500"));
        typeShare(h, 3, 7, QStringLiteral("250.5"));
        typeShare(f.grdProfFee, 1, 8, QStringLiteral("2600"));
        QCOMPARE(h->GetText(2, 8), QStringLiteral("0.00"));
        QCOMPARE(f.grdProfFee->GetText(1, 9), QStringLiteral("0.00"));
        // 9,500.00 + 250.50 for the hospital; the fee share of 2,600.00 brings the HMO total to
        // 12,350.50.
        QCOMPARE(Text(f.txtPrimaryHB), QStringLiteral("9,750.50"));
        QCOMPARE(Text(f.txtHMOAmount), QStringLiteral("12,350.50"));
        QCOMPARE(Text(f.txtSecondaryHB), QStringLiteral("1,549.50")); // 11,300.00 - 9,750.50

        ui.answer(Answer::No);
        f.optOptions(0)->click();
        QCOMPARE(ui.texts(), (QStringList{"Does the patient belongs to multiple companies?", "Data successfully saved!"}));
        const QStringList saves = sent(QStringLiteral("BILLING..sp_BILLING_SaveHMO_Detailed"));
        // Three items and then two doctors, so index 1 is the second item and index 3 the first
        // doctor. The blank row sends nothing.
        QCOMPARE(saves.size(), 5);
        QCOMPARE(saves.at(1), QStringLiteral("BILLING..sp_BILLING_SaveHMO_Detailed  '500001' ,  'LB' ,  'CBC' ,  "
                                             "'COMPLETE BLOOD COUNT' ,  '10000.00' ,  '0.00' ,  '9500.00' ,  '0.00' ,  "
                                             "'500.00' ,  'D',  'H',  '0',  ''"));
        QCOMPARE(saves.at(3), QStringLiteral("BILLING..sp_BILLING_SaveHMO_Detailed  '500001' ,  'MD' ,  'D001' ,  "
                                             "'REYES, JOSE M.' ,  '3000.00' ,  '0.00' ,  '2600.00' ,  '0.00' ,  "
                                             "'0.00' ,  'P',  'F',   '400.00'"));
        const QStringList all = m_db.commands();
        // indexOf() gives -1 when the command was not sent, hence the check before its neighbour
        // is read. The item lines are cleared first and the departmental lines directly after
        // them.
        const int clearItems = int(all.indexOf(QStringLiteral("Billing..sp_BILLING_ClearPxHMO_PerItem '500001'")));
        QVERIFY(clearItems >= 0);
        QCOMPARE(all.at(clearItems + 1), QStringLiteral("Billing..sp_BILLING_ClearPxHMO '500001'"));
        QCOMPARE(sent(QStringLiteral("Billing..sp_BILLING_SaveHMO_Summary")),
                 QStringList{QStringLiteral("Billing..sp_BILLING_SaveHMO_Summary '500001'")});
        // The summary call carries only the visit number and no figures, so it has to follow the
        // last detailed line.
        QVERIFY(all.indexOf(QStringLiteral("Billing..sp_BILLING_SaveHMO_Summary '500001'")) > all.indexOf(saves.last()));
        checkAddsUp(QStringLiteral("Billing__tbBillHMOChargesDetailed"));
        QCOMPARE(m_db.rows(QStringLiteral("SELECT sum(HMO) FROM Billing__tbBillHMOSummary WHERE IDNum = '500001'")),
                 QStringLiteral("12350.5"));

        auto &g = open<frmSOABreakdownPerItem>();
        QCOMPARE(g.grdHospCharges->GetText(2, 7), QStringLiteral("9500.00"));
        QCOMPARE(g.grdHospCharges->GetText(3, 7), QStringLiteral("250.50"));
        QCOMPARE(g.grdProfFee->GetText(1, 8), QStringLiteral("2600.00"));
        QCOMPARE(Text(g.txtHMOAmount), QStringLiteral("12,350.50"));
    }

    // Second version: both HMO shares per line, the secondary's once its
    // company is found; the department row subtracts both shares and
    // follows each entry; incremental costs count in the total excess; the
    // 18-value lines load back with the secondary account and the costs.
    void ver2EditSaveReopen()
    {
        ScriptedUi ui;
        auto &f = open<frmSOABreakDownPartitionVer2>();
        ctlGrid *h = f.grdHospCharges;
        QCOMPARE(h->GetText(0, 6), QStringLiteral("Secondary HMO"));
        QVERIFY(h->columnLocked(6));
        // The incremental box keeps its plain text, while the total beside it is formatted with
        // two decimals.
        QCOMPARE(Text(f.txtPrimaryIncremental), QStringLiteral("0"));
        QCOMPARE(Text(f.txtTotalIncremental), QStringLiteral("0.00"));
        setValue(f.chkMultipleCompany, 1);
        QVERIFY(f.fraSecondary->isEnabled());
        // The departmental window proposes the patient, 2001, in this place; here the account
        // stays empty and column 6 stays locked until a company is picked.
        QCOMPARE(Text(f.txtAccount), QString()); // no personal account proposed
        // Stands in for the user at the pick list: it returns the index of the row whose first
        // value is H001, or -1 if the list has no such row. It must be set before cmdBuild is
        // clicked.
        components::setPickHandler([](const components::PickList &list) {
            for (int i = 0; i < list.rows.size(); ++i)
                if (list.rows.at(i).value(0) == QLatin1String("H001"))
                    return i;
            return -1;
        });
        f.cmdBuild->click();
        QCOMPARE(Text(f.txtAccount), QStringLiteral("H001"));
        QCOMPARE(Text(f.txtCompany), QStringLiteral("MEDICARD HMO"));
        // Finding the account unlocks the secondary share in both grids: column 6 for the hospital
        // and column 7 for the fees.
        QVERIFY(!h->columnLocked(6));
        QVERIFY(!f.grdProfFee->columnLocked(7));

        typeShare(h, 2, 5, QStringLiteral("1500"));
        typeShare(h, 2, 6, QStringLiteral("1000"));
        typeShare(f.grdProfFee, 1, 7, QStringLiteral("600"));
        // 5000 - 1500 - 1000 = 2500. In the fee grid 3000 less the payment of 400 and the share of
        // 600 leaves 2000.
        QCOMPARE(h->GetText(2, 7), QStringLiteral("2500.00"));
        QCOMPARE(rowTexts(h, 1).mid(1, 7), (QStringList{"ROOM AND BOARD", "5,000.00", "", "", "1,500.00", "1,000.00",
                                                        "2,500.00"}));
        QCOMPARE(f.grdProfFee->GetText(1, 8), QStringLiteral("2000.00"));
        setText(f.txtPrimaryIncremental, QStringLiteral("150"));
        QCOMPARE(Text(f.txtTotalIncremental), QStringLiteral("150.00"));
        // In this window txtHMOAmount is the primary's total alone and txtExcess the secondary's,
        // 1,000 + 600 = 1,600. In the departmental window txtExcess is what the primary leaves
        // open.
        QCOMPARE(Text(f.txtHMOAmount), QStringLiteral("1,500.00"));
        QCOMPARE(Text(f.txtExcess), QStringLiteral("1,600.00"));
        // Sum of the line remainders: 2,500 for the room and 9,500 for the untouched laboratory
        // line. The fees give 2,000 + 2,000 = 4,000, and with the incremental 150 the total excess
        // is 16,150.
        QCOMPARE(Text(f.txtHBExcess), QStringLiteral("12,000.00"));
        QCOMPARE(Text(f.txtPFExcess), QStringLiteral("4,000.00"));
        QCOMPARE(Text(f.txtTotalExcess), QStringLiteral("16,150.00"));

        f.optOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{"Data successfully saved!"});
        const QStringList saves = sent(QStringLiteral("BILLING..sp_BILLING_SaveHMO"));
        QCOMPARE(saves.size(), 4);
        // The five values at the end are the secondary share, the primary and secondary accounts
        // and the two incremental costs. Fee lines carry the same five after the payment and an
        // empty value.
        QCOMPARE(saves.at(0), QStringLiteral("BILLING..sp_BILLING_SaveHMO  '500001' ,  'RM' ,  '' ,  'ROOM AND BOARD' ,  "
                                             "'5000.00' ,  '0.00' ,  '1500.00' ,  '2500.00' ,  '0.00' ,  'D',  'H',  "
                                             "'0',  '1',  '1000.00',  'C001',  'H001', 150, 0"));
        QCOMPARE(saves.at(2), QStringLiteral("BILLING..sp_BILLING_SaveHMO  '500001' ,  'MD' ,  'D001' ,  "
                                             "'REYES, JOSE M.' ,  '3000.00' ,  '0.00' ,  '0.00' ,  '2000.00' ,  '0.00' ,  "
                                             "'P',  'F',   '400.00', '', '600.00',  'C001', 'H001',  150, 0"));
        checkAddsUp(QStringLiteral("Billing__tbBillHMOCharges"));

        // The account now comes from the stored lines, so the secondary column is open at once,
        // without the pick list.
        auto &g = open<frmSOABreakDownPartitionVer2>();
        QCOMPARE(Value(g.chkMultipleCompany), 1);
        QCOMPARE(Text(g.txtAccount), QStringLiteral("H001"));
        QCOMPARE(Text(g.txtPrimaryIncremental), QStringLiteral("150"));
        QCOMPARE(Text(g.txtSecondIncremental), QStringLiteral("0"));
        QCOMPARE(g.grdHospCharges->GetText(2, 6), QStringLiteral("1000.00"));
        QCOMPARE(g.grdProfFee->GetText(1, 7), QStringLiteral("600.00"));
        QVERIFY(!g.grdHospCharges->columnLocked(6));
        QCOMPARE(Text(g.txtTotalExcess), QStringLiteral("16,150.00"));

        // Unticking drops the secondary account and its shares.
        setValue(g.chkMultipleCompany, 0);
        QCOMPARE(Text(g.txtAccount), QString());
        QCOMPARE(g.grdHospCharges->GetText(2, 6), QStringLiteral("0.00"));
        // The secondary's 1000 returns to the remainder: 5000 - 1500 = 3500. The primary's share
        // is kept.
        QCOMPARE(g.grdHospCharges->GetText(2, 7), QStringLiteral("3500.00"));
        QCOMPARE(g.grdHospCharges->GetText(1, 6), QStringLiteral("0.00"));
        QVERIFY(g.grdHospCharges->columnLocked(6));
        QCOMPARE(Text(g.txtExcess), QStringLiteral("0.00"));
        m_db.clearCommands();
        g.optOptions(0)->click();
        // The line is stored with a zero secondary share and an empty secondary account, but the
        // primary's incremental cost of 150 stays. The commands were cleared before the click, so
        // first() belongs to this save.
        QVERIFY(sent(QStringLiteral("BILLING..sp_BILLING_SaveHMO")).first().endsWith(
            QStringLiteral("'0.00',  'C001',  '', 150, 0")));
    }

    // A ticked box needs a secondary account other than the primary:
    // nothing is cleared or written.
    void secondaryAccountNeeded()
    {
        ScriptedUi ui;
        auto &f = open<frmSOABreakDownPartitionVer2>();
        // Ticked without picking a company, which leaves txtAccount empty.
        setValue(f.chkMultipleCompany, 1);
        f.optOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{"Please indicate the secondary account of the patient."});
        QCOMPARE(ui.last().title, QStringLiteral("IMPORTANT"));
        QVERIFY(f.isLoaded());
        // The check on the account comes before the clearing, so a refused save leaves the stored
        // breakdown untouched. The prefix match covers the per item clearing as well.
        QCOMPARE(sent(QStringLiteral("Billing..sp_BILLING_ClearPxHMO")), QStringList());
    }
};

// Supplies main() with a QApplication, which the windows need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestBreakdownWindows)
#include "test_breakdown_windows.moc"
