// The HMO / company breakdown of a visit's bill: the load and save
// procedures of the stored lines, and the window driven by its grids.

#include "PartitionFixture.h"

#include "app/SharedConnection.h"
#include "platform/runtime/Currency.h"

using partitionfixture::Database;

namespace {
// Departments, a Medicare line for the lab department, a discount on the lab
// and a doctor's payment and discount on top of the partition fixture.
const char *kBreakdown = R"SQL(
INSERT INTO Build_File__tbCoRevenueCode (RevenueID, ItemName, Revenue, DrCr, LGRP, MedicareType) VALUES
 ('RM', 'ROOM', 'ROOM AND BOARD', 'D', 'H', '1'),
 ('LB', 'LABORATORY', 'LABORATORY', 'D', 'H', '3'),
 ('PX', 'PHIC HOSPITAL', 'PHIC HOSPITAL', 'C', 'M', '3'),
 ('MD', 'DOCTOR', 'DOCTORS FEE', 'P', 'F', NULL);
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES
 ('500001', '2001', 'PH1', 'PX', '', 'PHIC', 1200, 'C', 'M', 'P001', '2024-01-10 09:00:00.000', 'E100'),
 ('500001', '2001', 'OR2', 'FP', 'D001', 'PAYMENT', 400, 'P', 'S', '', '2024-01-10 09:00:00.000', 'E100'),
 ('500001', '2001', 'DS1', 'FD', 'D002', 'DISCOUNT', 0.25, 'P', 'D', '', '2024-01-10 09:00:00.000', 'E100');
INSERT INTO Billing__tbBillDiscountPerRevenue (IDNum, DiscountRefNum, DiscountCode, AccountNum, RevenueID, Gross, Discount) VALUES
 ('500001', 'DS0', 'SC', '', 'LB', 10000, 500);
)SQL";

const QString kStored = QStringLiteral(
    "SELECT RevenueID, ItemID, Description, Amount, PHIC, HMO, coalesce(HMO2, 0), Excess, Discount, DrCr, LGRP, "
    "Payment, coalesce(MedicareType, '') FROM Billing__tbBillHMOCharges WHERE IDNum = '500001' ORDER BY LineID");

QString rowsOf(db::Recordset rs)
{
    QStringList out;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList cols;
        for (int i = 0; i < rs.fieldCount(); ++i) {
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

db::Recordset run(const QString &sql)
{
    return SharedConnection().execute(sql);
}
} // namespace

class TestBreakdown : public QObject {
    Q_OBJECT

    Database m_db;

private slots:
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
        QCOMPARE(rowsOf(run(hosp)),
                 QStringLiteral("1|0|0|RM|ROOM AND BOARD|5000|0|0|0||D|H\n"
                                "3|1|1200|||0|0|0|0||C|M\n"
                                "3|0|0|LB|LABORATORY|10000|500|0|0||D|H"));
        QCOMPARE(rowsOf(run(fees)),
                 QStringLiteral("MD|REYES, JOSE M.|400|3000|0|0|0|0|D001|P|F\n"
                                "MD|CRUZ, ANA B.|0|2000.25|0.25|0|0|0|D002|P|F"));

        run(QStringLiteral("Billing..sp_BILLING_ClearPxHMO '500001'"));
        run(QStringLiteral("BILLING..sp_BILLING_SaveHMO  '500001' ,  'RM' ,  '' ,  'ROOM AND BOARD' ,  '5000.00' ,  "
                           "'0.00' ,  '1500.00' ,  '3500.00' ,  '0.00' ,  'D',  'H',  '0',  '1'"));
        run(QStringLiteral("BILLING..sp_BILLING_SaveHMO  '500001' ,  'LB' ,  '' ,  'LABORATORY' ,  '10000.00' ,  "
                           "'0.00' ,  '9500.00' ,  '0.00' ,  '500.00' ,  'D',  'H',  '0',  '3'"));
        run(QStringLiteral("BILLING..sp_BILLING_SaveHMO  '500001' ,  'MD' ,  'D001' ,  'REYES, JOSE M.' ,  "
                           "'3000.00' ,  '0.00' ,  '1,000.00' ,  '1600.00' ,  '0.00' ,  'P',  'F',   '400.00'"));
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
        run(QStringLiteral("BILLING..sp_BILLING_SaveHMO  '500001' ,  'RM' ,  '' ,  'ROOM AND BOARD' ,  '5000.00' ,  "
                           "'0.00' ,  '1500.00' ,  '2500.00' ,  '0.00' ,  'D',  'H',  '0',  '1',  '1000.00',  'H001',  "
                           "'C001', 150, 0"));
        QCOMPARE(rowsOf(run(hosp)).section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("1|0|0|RM|ROOM AND BOARD|5000|0|1500|1000||D|H"));
        QCOMPARE(m_db.rows(QStringLiteral("SELECT PrimaryAccount, SecondaryAccount, PrimaryInCost, SecondaryInCost "
                                          "FROM Billing__tbBillHMOCharges")),
                 QStringLiteral("H001|C001|150|0"));
    }

    void saveRefused_data()
    {
        QTest::addColumn<QString>("call");
        const QString head = QStringLiteral("BILLING..sp_BILLING_SaveHMO '500001', 'RM', '', 'ROOM', ");
        QTest::newRow("excess not the remainder") << head + QStringLiteral("'5000', '0', '1500', '3000', '0', 'D', 'H', '0', '1'");
        QTest::newRow("negative share") << head + QStringLiteral("'5000', '0', '-1', '5001', '0', 'D', 'H', '0', '1'");
        QTest::newRow("not a number") << head + QStringLiteral("'5000', '0', 'abc', '5000', '0', 'D', 'H', '0', '1'");
        QTest::newRow("fourteen values") << head + QStringLiteral("'5000', '0', '0', '5000', '0', 'D', 'H', '0', '1', '0'");
        QTest::newRow("unknown visit")
            << QStringLiteral("BILLING..sp_BILLING_SaveHMO '999', 'RM', '', 'ROOM', '5000', '0', '0', '5000', '0', 'D', 'H', '0', '1'");
    }
    void saveRefused()
    {
        QFETCH(QString, call);
        QVERIFY_THROWS_EXCEPTION(db::Error, run(call));
        QCOMPARE(m_db.rows(kStored), QString());
    }
    // Clear and rewrite in one transaction: a line refused part-way keeps
    // the stored breakdown as it was.
    void clearAndRewriteRollsBack()
    {
        const QString good = QStringLiteral(
            "BILLING..sp_BILLING_SaveHMO '500001', 'RM', '', 'ROOM', '5000', '0', '1500', '3500', '0', 'D', 'H', '0', '1'");
        run(good);
        const QString before = m_db.rows(kStored);
        db::Connection &c = SharedConnection();
        c.beginTrans();
        c.execute(QStringLiteral("Billing..sp_BILLING_ClearPxHMO '500001'"));
        c.execute(QString(good).replace(QStringLiteral("'1500', '3500'"), QStringLiteral("'2000', '3000'")));
        QVERIFY_THROWS_EXCEPTION(db::Error, c.execute(QStringLiteral(
            "BILLING..sp_BILLING_SaveHMO '500001', 'LB', '', 'LAB', '10000', '0', '1,500.00', '1', '0', 'D', 'H', '0', '3'")));
        c.rollbackTrans();
        QCOMPARE(m_db.rows(kStored), before);
    }
    // The lines add up to the visit's bill: charge lines to the hospital
    // bill, fee lines to the doctors' fees, as the ledger sums them.
    void linesSumToTheBill()
    {
        Currency hosp, fees;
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
        QCOMPARE(fees.toString(), QStringLiteral("5000.25"));
    }
};

QTEST_MAIN(TestBreakdown)
#include "test_breakdown.moc"
