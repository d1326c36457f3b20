// The four figures of a visit from its lines, ledger group by ledger group:
// each group feeds exactly its figure, and the balance is the sum of the
// lines' net amounts. Admission 500002 starts with a room charge of 800.

#include "../partition/PartitionFixture.h"
#include "tests/support/LedgerFigures.h"

using partitionfixture::Database;

class TestVisitFigures : public QObject {
    Q_OBJECT
    Database m_db;

private slots:
    void init() { m_db.fresh(); }
    void cleanup() { SharedConnectionPtr().reset(); }

    void figuresByLedgerGroup_data()
    {
        QTest::addColumn<QString>("drCr");
        QTest::addColumn<QString>("lgrp");
        QTest::addColumn<QString>("figures"); // hospital bill | fees | Medicare | payments, after a line of 125.50
        QTest::newRow("H hospital charge") << "D" << "H" << "925.50|0.00|0.00|0.00";
        QTest::newRow("I interest") << "D" << "I" << "925.50|0.00|0.00|0.00";
        QTest::newRow("F doctor's fee") << "P" << "F" << "800.00|125.50|0.00|0.00";
        QTest::newRow("M Medicare, hospital") << "C" << "M" << "800.00|0.00|125.50|0.00";
        QTest::newRow("M Medicare, fee") << "P" << "M" << "800.00|0.00|125.50|0.00";
        QTest::newRow("S payment") << "C" << "S" << "800.00|0.00|0.00|125.50";
        QTest::newRow("S doctor payment") << "P" << "S" << "800.00|0.00|0.00|125.50";
        QTest::newRow("S deposit applied") << "D" << "S" << "800.00|0.00|0.00|-125.50";
        QTest::newRow("D discount") << "C" << "D" << "800.00|0.00|0.00|125.50";
        QTest::newRow("W withholding") << "C" << "W" << "800.00|0.00|0.00|125.50";
        QTest::newRow("A adjustment") << "C" << "A" << "800.00|0.00|0.00|125.50";
        QTest::newRow("R refund") << "D" << "R" << "800.00|0.00|0.00|-125.50";
        QTest::newRow("V VAT memo") << "P" << "V" << "800.00|0.00|0.00|0.00";
        QTest::newRow("K package memo") << "D" << "K" << "800.00|0.00|0.00|0.00";
    }
    void figuresByLedgerGroup()
    {
        QFETCH(QString, drCr);
        QFETCH(QString, lgrp);
        m_db.exec(QStringLiteral("INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, "
                                 "Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('500002', "
                                 "'200100', 'X1', 'ZZ', 'D001', 'LINE', 125.50, '%1', '%2', '', "
                                 "'2024-02-03 08:00:00.000', 'E100')")
                      .arg(drCr, lgrp)
                      .toUtf8()
                      .constData());
        const testsupport::LedgerFigures f = testsupport::ledgerFigures(QStringLiteral("500002"));
        QVERIFY(f.found);
        QFETCH(QString, figures);
        QCOMPARE(QStringLiteral("%1|%2|%3|%4")
                     .arg(f.hospitalBill.toText(2), f.profFee.toText(2), f.medicare.toText(2), f.totalPayment.toText(2)),
                 figures);
        // The balance is the sum of the lines, whatever the group.
        QCOMPARE(f.balance(),
                 Currency::fromVariant(m_db.rows(QStringLiteral("SELECT sum(NetAmount) FROM Billing__tbbilldailybill "
                                                                "WHERE IDNum = '500002'"))));
    }
};

QTEST_GUILESS_MAIN(TestVisitFigures)
#include "test_visit_figures.moc"
