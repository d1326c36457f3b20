// A person's name as every procedure writes it, "LAST, FIRST MIDDLE": the
// comma follows the last name whatever the first, blanks at either end go.
// Read through the deposit list, which names each admission's patient.

#include "server/Server.h"
#include "tests/support/ServerSession.h"

#include <QtTest>

namespace {

// One admission per patient, each with a deposit of 1,000.00 left.
const char *kFixture = R"SQL(
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES
 ('1', 'CRUZ', 'JUAN', 'SANTOS'), ('2', 'CRUZ', 'JUAN', ''), ('3', 'CRUZ', '', ''), ('4', 'CRUZ', NULL, NULL),
 ('5', 'CRUZ', '', 'SANTOS'), ('6', 'CRUZ', 'JUAN', NULL);
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate) VALUES
 ('7001', '1', 'PERSONAL', '2024-04-01 08:00:00.000'), ('7002', '2', 'PERSONAL', '2024-04-01 08:00:00.000'),
 ('7003', '3', 'PERSONAL', '2024-04-01 08:00:00.000'), ('7004', '4', 'PERSONAL', '2024-04-01 08:00:00.000'),
 ('7005', '5', 'PERSONAL', '2024-04-01 08:00:00.000'), ('7006', '6', 'PERSONAL', '2024-04-01 08:00:00.000');
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, LGRP, AccountNum, TransDate) VALUES
 ('7001', '1', 'OR1', 'DP', '', 1, 1000, 'C', 'S', 'PERSONAL', '2024-04-02 09:00:00.000'),
 ('7002', '2', 'OR2', 'DP', '', 1, 1000, 'C', 'S', 'PERSONAL', '2024-04-02 09:00:00.000'),
 ('7003', '3', 'OR3', 'DP', '', 1, 1000, 'C', 'S', 'PERSONAL', '2024-04-02 09:00:00.000'),
 ('7004', '4', 'OR4', 'DP', '', 1, 1000, 'C', 'S', 'PERSONAL', '2024-04-02 09:00:00.000'),
 ('7005', '5', 'OR5', 'DP', '', 1, 1000, 'C', 'S', 'PERSONAL', '2024-04-02 09:00:00.000'),
 ('7006', '6', 'OR6', 'DP', '', 1, 1000, 'C', 'S', 'PERSONAL', '2024-04-02 09:00:00.000');
)SQL";

} // namespace

class TestPersonNames : public QObject {
    Q_OBJECT

private:
    testsupport::ServerSession m_db;

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        QVERIFY(m_db.open(QStringLiteral("names.db"), QString::fromUtf8(kFixture)));
    }
    void cleanupTestCase() { m_db.close(); }

    // Worked by hand: LAST + ", " + FIRST + " " + MIDDLE, a missing part
    // blank, the whole trimmed.
    void nameOfPatient_data()
    {
        QTest::addColumn<QString>("admission");
        QTest::addColumn<QString>("name");
        QTest::newRow("all three") << "7001" << "CRUZ, JUAN SANTOS";
        QTest::newRow("blank middle") << "7002" << "CRUZ, JUAN";
        QTest::newRow("NULL middle") << "7006" << "CRUZ, JUAN";
        QTest::newRow("blank first and middle") << "7003" << "CRUZ,";
        QTest::newRow("NULL first and middle") << "7004" << "CRUZ,";
        // ", " + "" + " " + "SANTOS": two blanks stand between.
        QTest::newRow("blank first, a middle") << "7005" << "CRUZ,  SANTOS";
    }
    void nameOfPatient()
    {
        QFETCH(QString, admission);
        QFETCH(QString, name);
        const srv::ResultSet rs = m_db.call(QStringLiteral("sp_Zeva_LoadApplyToPF"), {admission});
        QCOMPARE(rs.rows.size(), size_t(1));
        QCOMPARE(rs.rows.front().at(2).toString(), name);
    }
};

QTEST_MAIN(TestPersonNames)
#include "test_person_names.moc"
