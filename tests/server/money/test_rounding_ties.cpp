// The half cents of the server's figures: a discount, the GSIS share and
// the VAT an amount contains go to the even cent, so a tie where half-even
// and half-up part (0.125 -> 0.12) shows a rounding done any other way
// (a double through floor(x + 0.5), a cut by trunc, half away from zero).

#include "server/core/Money.h"
#include "server/procs/store/ProcArgs.h"
#include "tests/support/ServerSession.h"

#include <QtTest>

class TestRoundingTies : public QObject {
    Q_OBJECT

    testsupport::ServerSession m_db;

private slots:
    void initTestCase() { QVERIFY(m_db.open(QStringLiteral("ties.db"))); }

    // One prepared item of CHARGES less PHIC on a laboratory line, as the
    // per-item discount reads it back: the senior discount (20 % of the
    // charges less PhilHealth), the GSIS share (10 % of the charges) and the
    // VAT the net contains (x 12 / 112), each worked by hand to the even
    // cent.
    void perItemFigures_data()
    {
        QTest::addColumn<QString>("charges");
        QTest::addColumn<QString>("phic");
        QTest::addColumn<QString>("senior");
        QTest::addColumn<QString>("gsis");
        QTest::addColumn<QString>("vat");
        // 10 % of 1.25 = 0.125: 2 is even, 0.12 (half-up 0.13); 20 % = 0.25;
        // VAT 1.25 x 12 / 112 = 0.13392... -> 0.13.
        QTest::newRow("GSIS 0.125 down to even") << "1.25" << "0" << "0.25" << "0.12" << "0.13";
        // 20 % of 1,234.375 = 246.875: 7 is odd, 246.88 (a cut gives 246.87);
        // 10 % = 123.4375 -> 123.44; VAT 14,812.5 / 112 = 132.2544... -> 132.25.
        QTest::newRow("senior 246.875 up to even") << "1234.375" << "0" << "246.88" << "123.44" << "132.25";
        // VAT 4.34 x 12 / 112 = 52.08 / 112 = 0.465 exactly: 6 is even, 0.46
        // (half-up 0.47); 20 % = 0.868 -> 0.87; 10 % = 0.434 -> 0.43.
        QTest::newRow("VAT 0.465 down to even") << "4.34" << "0" << "0.87" << "0.43" << "0.46";
        // 20 % of 0.625 = 0.125 -> 0.12 (half-up 0.13); 10 % = 0.0625 -> 0.06;
        // VAT 7.5 / 112 = 0.0669... -> 0.07.
        QTest::newRow("senior 0.125 down to even") << "0.625" << "0" << "0.12" << "0.06" << "0.07";
        // Net of PhilHealth 10 - 9.375 = 0.625: senior 0.125 -> 0.12, VAT
        // 0.07 as above; GSIS on the charges, 10 % of 10 = 1.
        QTest::newRow("senior on the net, down to even") << "10" << "9.375" << "0.12" << "1" << "0.07";
        // VAT 3.50 x 12 / 112 = 0.375: 7 is odd, 0.38; 20 % = 0.70; 10 % = 0.35.
        QTest::newRow("VAT 0.375 up to even") << "3.50" << "0" << "0.7" << "0.35" << "0.38";
    }
    void perItemFigures()
    {
        QFETCH(QString, charges);
        QFETCH(QString, phic);
        QFETCH(QString, senior);
        QFETCH(QString, gsis);
        QFETCH(QString, vat);
        const QString idNum = QStringLiteral("200001");
        m_db.exec(QStringLiteral("DELETE FROM Billing__tbBillSeniorDiscountItems;"
                                 "INSERT INTO Billing__tbBillSeniorDiscountItems (IDNum, DiscountCode, RevenueID, ItemID, "
                                 "Description, Charges, PHIC, LocationID) VALUES ('%1', 'CF', 'LB', 'IT1', 'CBC', %2, %3, '')")
                      .arg(idNum, charges, phic));
        const srv::ResultSet rs =
            m_db.call(QStringLiteral("spBilling_SearchItemsForDiscount_PerItem"), {idNum, QString(), QStringLiteral("CF")});
        QCOMPARE(rs.rows.size(), size_t(1));
        const auto figure = [&](const char *column) {
            const int at = int(rs.columns.indexOf(QString::fromLatin1(column)));
            return at < 0 ? QStringLiteral("no column") : srv::moneyText(srv::store::moneyFromColumn(rs.rows.front().at(at)));
        };
        QCOMPARE(figure("SeniorDiscount"), senior);
        QCOMPARE(figure("GSISDiscount"), gsis);
        QCOMPARE(figure("ComputedVat"), vat);
    }
};

QTEST_GUILESS_MAIN(TestRoundingTies)
#include "test_rounding_ties.moc"
