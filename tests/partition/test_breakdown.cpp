// The HMO / company breakdown of a visit's bill: the load and save
// procedures of the stored lines, departmental and per item.

#include "BreakdownFixture.h"
#include "PartitionFixture.h"

#include "platform/db/SharedConnection.h"
#include "platform/runtime/Currency.h"
#include "tests/support/TestEngine.h"

using breakdownfixture::kBreakdown;
using partitionfixture::Database;

namespace {

// The two coalesce calls make a NULL secondary share read as 0 and a NULL Medicare type as empty
// text, so lines saved with fewer values compare the same way. The order by LineID keeps the
// expected text stable.
const QString kStored = QStringLiteral(
    "SELECT RevenueID, ItemID, Description, Amount, PHIC, HMO, coalesce(HMO2, 0), Excess, Discount, DrCr, LGRP, "
    "Payment, coalesce(MedicareType, '') FROM Billing__tbBillHMOCharges WHERE IDNum = '500001' ORDER BY LineID");

// Turns a recordset into one text, fields joined by a bar and rows by a line break, so that a
// whole result is compared at once. An empty recordset gives an empty string.
QString rowsOf(db::Recordset rs)
{
    QStringList out;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList cols;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            // Numbers go through Currency, so an integer 5000 and a floating 5000.0 print alike;
            // other values are taken as their plain text.
            const QVariant v = rs.value(i);
            cols << (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong
                             || v.typeId() == QMetaType::Int
                         ? Currency::fromVariant(v).toString()
                         : v.toString());
        }
        out << cols.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char('\n'));
}

// The calls are the test's own texts, as the windows write them and the
// malformed ones it feeds the procedures on purpose.
db::Recordset run(const QString &sql)
{
    // Uses the shared connection, the same one on which clearAndRewriteRollsBack opens its
    // transaction, so that calls made here fall inside it.
    return SharedConnection().execute(db::HandWritten(sql));
}
} // namespace

// The save calls pass their values by position: visit, revenue code, item, description, amount,
// PHIC, HMO, excess, discount, DrCr, LGRP, payment, then optionally the Medicare type and the five
// values of the second version. In the lines accepted here the amount equals the shares, excess,
// discount and payment added up.
class TestBreakdown : public QObject {
    Q_OBJECT

    Database m_db;

private slots:
    void initTestCase() { ZEVA_ENGINE_OR_SKIP(); }
    // Qt Test runs this before each test function and each data row, so the tests do not depend on
    // their order and begin with no stored breakdown.
    void init()
    {
        m_db.fresh();
        m_db.exec(kBreakdown);
    }

    // The lines as the ledger gives them, departments in order with the
    // PHIC record first; saved shares load back on the same lines.
    void loadSaveLoadBack()
    {
        const QString hosp = QStringLiteral("Billing..sp_BILLING_LoadHospCharges_Columns '500001'");
        const QString fees = QStringLiteral("Billing..sp_BILLING_LoadProfessionalFees '500001'");
        // The PHIC credit of 1200 is a line of its own with an amount of 0, ahead of the
        // laboratory, which has the same Medicare type 3. The 500 on the laboratory line is its
        // discount.
        QCOMPARE(rowsOf(run(hosp)),
                 QStringLiteral("1|0|0|RM|ROOM AND BOARD|5000|0|0|0||D|H\n"
                                "3|1|1200|||0|0|0|0||C|M\n"
                                "3|0|0|LB|LABORATORY|10000|500|0|0||D|H"));
        // The 400 paid to D001 and the 0.25 discount of D002 come from the ledger rows in
        // kBreakdown, not from a saved breakdown.
        QCOMPARE(rowsOf(run(fees)),
                 QStringLiteral("MD|REYES, JOSE M.|400|3000|0|0|0|0|D001|P|F\n"
                                "MD|CRUZ, ANA B.|0|2000.25|0.25|0|0|0|D002|P|F"));

        run(QStringLiteral("Billing..sp_BILLING_ClearPxHMO '500001'"));
        // The excess is what the share leaves: 5000 - 1500 = 3500.
        run(QStringLiteral("BILLING..sp_BILLING_SaveHMO  '500001' ,  'RM' ,  '' ,  'ROOM AND BOARD' ,  '5000.00' ,  "
                           "'0.00' ,  '1500.00' ,  '3500.00' ,  '0.00' ,  'D',  'H',  '0',  '1'"));
        run(QStringLiteral("BILLING..sp_BILLING_SaveHMO  '500001' ,  'LB' ,  '' ,  'LABORATORY' ,  '10000.00' ,  "
                           "'0.00' ,  '9500.00' ,  '0.00' ,  '500.00' ,  'D',  'H',  '0',  '3'"));
        // A fee line's payment counts too: 3000 - 1000 - 400 = 1600. The share is written with a
        // thousands comma on purpose and must still be stored as 1000. This call stops at twelve
        // values, without a Medicare type.
        run(QStringLiteral("BILLING..sp_BILLING_SaveHMO  '500001' ,  'MD' ,  'D001' ,  'REYES, JOSE M.' ,  "
                           "'3000.00' ,  '0.00' ,  '1,000.00' ,  '1600.00' ,  '0.00' ,  'P',  'F',   '400.00'"));
        // Only the share column changes. The excess is not among the loaded columns, so it is
        // checked through kStored below.
        QCOMPARE(rowsOf(run(hosp)),
                 QStringLiteral("1|0|0|RM|ROOM AND BOARD|5000|0|1500|0||D|H\n"
                                "3|1|1200|||0|0|0|0||C|M\n"
                                "3|0|0|LB|LABORATORY|10000|500|9500|0||D|H"));
        QCOMPARE(rowsOf(run(fees)),
                 QStringLiteral("MD|REYES, JOSE M.|400|3000|0|0|1000|0|D001|P|F\n"
                                "MD|CRUZ, ANA B.|0|2000.25|0.25|0|0|0|D002|P|F"));
        QCOMPARE(m_db.rows(kStored),
                 QStringLiteral("RM||ROOM AND BOARD|5000|0|1500|0|3500|0|D|H|0|1\n"
                                "LB||LABORATORY|10000|0|9500|0|0|500|D|H|0|3\n"
                                "MD|D001|REYES, JOSE M.|3000|0|1000|0|1600|0|P|F|400|"));

        // The second version's line: the secondary share, accounts and costs.
        run(QStringLiteral("Billing..sp_BILLING_ClearPxHMO '500001'"));
        QCOMPARE(m_db.rows(kStored), QString());
        // Eighteen values: the secondary share of 1000 also lowers the excess, 5000 - 1500 - 1000
        // = 2500.
        run(QStringLiteral("BILLING..sp_BILLING_SaveHMO  '500001' ,  'RM' ,  '' ,  'ROOM AND BOARD' ,  '5000.00' ,  "
                           "'0.00' ,  '1500.00' ,  '2500.00' ,  '0.00' ,  'D',  'H',  '0',  '1',  '1000.00',  'H001',  "
                           "'C001', 150, 0"));
        // Only the first line is compared, as the room is the only one saved again after the
        // clear.
        QCOMPARE(rowsOf(run(hosp)).section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("1|0|0|RM|ROOM AND BOARD|5000|0|1500|1000||D|H"));
        QCOMPARE(m_db.rows(QStringLiteral("SELECT PrimaryAccount, SecondaryAccount, PrimaryInCost, SecondaryInCost "
                                          "FROM Billing__tbBillHMOCharges")),
                 QStringLiteral("H001|C001|150|0"));
    }

    // Each row but the first balances, or would if the bad value read as zero, so that it is
    // refused for its own reason and not for its sum.
    void saveRefused_data()
    {
        QTest::addColumn<QString>("call");
        const QString head = QStringLiteral("BILLING..sp_BILLING_SaveHMO '500001', 'RM', '', 'ROOM', ");
        // 5000 - 1500 leaves 3500, not 3000.
        QTest::newRow("excess not the remainder") << head + QStringLiteral("'5000', '0', '1500', '3000', '0', 'D', 'H', '0', '1'");
        // -1 + 5001 still makes 5000, so only the sign is wrong.
        QTest::newRow("negative share") << head + QStringLiteral("'5000', '0', '-1', '5001', '0', 'D', 'H', '0', '1'");
        QTest::newRow("not a number") << head + QStringLiteral("'5000', '0', 'abc', '5000', '0', 'D', 'H', '0', '1'");
        // Calls with 12, 13 and 18 values are accepted elsewhere in this test; 14 falls between
        // the two versions.
        QTest::newRow("fourteen values") << head + QStringLiteral("'5000', '0', '0', '5000', '0', 'D', 'H', '0', '1', '0'");
        QTest::newRow("unknown visit")
            << QStringLiteral("BILLING..sp_BILLING_SaveHMO '999', 'RM', '', 'ROOM', '5000', '0', '0', '5000', '0', 'D', 'H', '0', '1'");
    }
    void saveRefused()
    {
        QFETCH(QString, call);
        QVERIFY_THROWS_EXCEPTION(db::Error, run(call));
        // The table was empty before the call, so a refused line must leave nothing behind.
        QCOMPARE(m_db.rows(kStored), QString());
    }
    // Clear and rewrite in one transaction: a line refused part-way keeps
    // the stored breakdown as it was.
    void clearAndRewriteRollsBack()
    {
        // Saved outside the transaction, so it is the state the rollback has to return to.
        const QString good = QStringLiteral(
            "BILLING..sp_BILLING_SaveHMO '500001', 'RM', '', 'ROOM', '5000', '0', '1500', '3500', '0', 'D', 'H', '0', '1'");
        run(good);
        const QString before = m_db.rows(kStored);
        db::Connection &c = SharedConnection();
        c.beginTrans();
        run(QStringLiteral("Billing..sp_BILLING_ClearPxHMO '500001'"));
        // A balanced line, 2000 + 3000 = 5000, so it is accepted and the rollback has a real
        // change to undo. The copy is needed because replace() alters the string it is called on.
        run(QString(good).replace(QStringLiteral("'1500', '3500'"), QStringLiteral("'2000', '3000'")));
        // 10000 - 1500 leaves 8500, so an excess of 1 is refused.
        QVERIFY_THROWS_EXCEPTION(db::Error, run(QStringLiteral(
            "BILLING..sp_BILLING_SaveHMO '500001', 'LB', '', 'LAB', '10000', '0', '1,500.00', '1', '0', 'D', 'H', '0', '3'")));
        // Undoes both the clear and the rewritten room line; the exception alone is not relied on
        // to do so.
        c.rollbackTrans();
        QCOMPARE(m_db.rows(kStored), before);
    }
    // Per item: one line per charged item with the item's discount, the
    // doctors' lines as in the departmental load; saved shares load back,
    // and the summary sums the items per revenue code and per doctor.
    void perItemLoadSaveSummary()
    {
        // Adds the urinalysis of 500 with no discount, and a discount record of 500 against the
        // blood count.
        m_db.exec(breakdownfixture::kItems);
        const QString hosp = QStringLiteral("Billing..sp_BILLING_LoadHospCharges_Columns_PerItem '500001'");
        const QString fees = QStringLiteral("Billing..sp_BILLING_LoadProfessionalFees_PerItem '500001'");
        QCOMPARE(rowsOf(run(hosp)), QStringLiteral("RM|ROOM AND BOARD|R101|ROOM 101|5000|0|0|0|D|H\n"
                                                   "LB|LABORATORY|CBC|COMPLETE BLOOD COUNT|10000|500|0|0|D|H\n"
                                                   "LB|LABORATORY|UA|URINALYSIS|500|0|0|0|D|H"));
        // The order matters: the old lines are cleared first, and the summary comes last because
        // it adds up the detailed lines saved before it. The remainders are 10000 - 9000 - 500 =
        // 500 for the blood count, 500 - 500 = 0 for the urinalysis and 3000 - 2600 - 400 = 0 for
        // the doctor.
        const QStringList calls = {
            QStringLiteral("Billing..sp_BILLING_ClearPxHMO_PerItem '500001'"),
            QStringLiteral("BILLING..sp_BILLING_SaveHMO_Detailed  '500001' ,  'LB' ,  'CBC' ,  'COMPLETE BLOOD COUNT' ,  "
                           "'10000.00' ,  '0.00' ,  '9000.00' ,  '500.00' ,  '500.00' ,  'D',  'H',  '0',  ''"),
            QStringLiteral("BILLING..sp_BILLING_SaveHMO_Detailed  '500001' ,  'LB' ,  'UA' ,  'URINALYSIS' ,  "
                           "'500.00' ,  '0.00' ,  '500.00' ,  '0.00' ,  '0.00' ,  'D',  'H',  '0',  ''"),
            QStringLiteral("BILLING..sp_BILLING_SaveHMO_Detailed  '500001' ,  'MD' ,  'D001' ,  'REYES, JOSE M.' ,  "
                           "'3000.00' ,  '0.00' ,  '2600.00' ,  '0.00' ,  '0.00' ,  'P',  'F',   '400.00'"),
            QStringLiteral("Billing..sp_BILLING_SaveHMO_Summary '500001'")};
        for (const QString &c : calls)
            run(c);
        // Skips the room line, for which no share was saved.
        QCOMPARE(rowsOf(run(hosp)).section(QLatin1Char('\n'), 1),
                 QStringLiteral("LB|LABORATORY|CBC|COMPLETE BLOOD COUNT|10000|500|0|9000|D|H\n"
                                "LB|LABORATORY|UA|URINALYSIS|500|0|0|500|D|H"));
        QCOMPARE(rowsOf(run(fees)), QStringLiteral("MD|REYES, JOSE M.|400|3000|0|0|2600|0|D001|P|F\n"
                                                   "MD|CRUZ, ANA B.|0|2000.25|0.25|0|0|0|D002|P|F"));
        // The departmental lines are another breakdown: untouched.
        QCOMPARE(m_db.rows(kStored), QString());
        // The two laboratory items become one row: 10000 + 500 = 10500 charged and 9000 + 500 =
        // 9500 shared, with excess and discount of 500 each from the blood count. The room and the
        // second doctor have no row, as their lines were not saved.
        QCOMPARE(m_db.rows(QStringLiteral("SELECT RevenueID, Description, Amount, PHIC, HMO, Excess, Discount, Payment "
                                          "FROM Billing__tbBillHMOSummary WHERE IDNum = '500001' ORDER BY RevenueID")),
                 QStringLiteral("LB|LABORATORY|10500|0|9500|500|500|0\n"
                                "MD|REYES, JOSE M.|3000|0|2600|0|0|400"));
        // A remainder that is not what the share leaves is refused.
        QVERIFY_THROWS_EXCEPTION(
            db::Error, run(QStringLiteral("BILLING..sp_BILLING_SaveHMO_Detailed '500001', 'LB', 'UA', 'URINALYSIS', "
                                          "'500', '0', '100', '500', '0', 'D', 'H', '0', ''")));
        // One clear has to empty both the detailed lines and the summary drawn from them.
        run(QStringLiteral("Billing..sp_BILLING_ClearPxHMO_PerItem '500001'"));
        QCOMPARE(m_db.rows(QStringLiteral("SELECT count(*) FROM Billing__tbBillHMOChargesDetailed")), QStringLiteral("0"));
        QCOMPARE(m_db.rows(QStringLiteral("SELECT count(*) FROM Billing__tbBillHMOSummary")), QStringLiteral("0"));
    }

    // The lines add up to the visit's bill: charge lines to the hospital
    // bill, fee lines to the doctors' fees, as the ledger sums them.
    void linesSumToTheBill()
    {
        Currency hosp, fees;
        // The PHIC line adds 0 here, since its 1200 is in a separate column; the total is 5000 +
        // 10000 = 15000.
        for (db::Recordset rs = run(QStringLiteral("Billing..sp_BILLING_LoadHospCharges_Columns '500001'")); !rs.eof();
             rs.moveNext())
            hosp += Currency::fromVariant(rs.value(QStringLiteral("Amount")));
        for (db::Recordset rs = run(QStringLiteral("Billing..sp_BILLING_LoadProfessionalFees '500001'")); !rs.eof();
             rs.moveNext())
            fees += Currency::fromVariant(rs.value(QStringLiteral("Amount")));
        db::Recordset bill = run(QStringLiteral("Billing..sp_ZEVA_ComputeCompleteHospitalBill_NoDeductions '500001'"));
        db::Recordset fee = run(QStringLiteral("Billing..sp_ZEVA_ComputeConfinementMedicalFee_NoDeductions '500001'"));
        QCOMPARE(hosp.toString(), Currency::fromVariant(bill.value(0)).toString());
        QCOMPARE(fees.toString(), Currency::fromVariant(fee.value(0)).toString());
        // A fixed figure besides the comparison above, which would also hold if both sides came
        // out as zero.
        QCOMPARE(fees.toString(), QStringLiteral("5000.25"));
    }
};

// The moc output is included below because the Q_OBJECT class is declared in this source and not
// in a header.
QTEST_MAIN(TestBreakdown)
#include "test_breakdown.moc"
