// The commission run's writes: the exact commands, and the run end to end
// on a small database: two users' working tables kept apart, only fully
// paid admissions tagged, the counter moving forward only.

#include "app/AppGlobals.h"
#include "dataaccess/clsAccountStatus.h"
#include "dataaccess/clsDeleteProcedures.h"
#include "dataaccess/clsInsertProcedures.h"
#include "dataaccess/clsUpdateProcedures.h"
#include "tests/dataaccess/MemberTest.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/TestEngine.h"

#include <QtTest>

using testsupport::FixtureDatabase;

namespace {

// The rows sit on the edges the run must tell apart. X1 falls in the last minute of March and X0
// at midnight on 1 April. Admission 1001 owes 500 + 500 and has paid 1000, so its balance is 0;
// 1002 owes 500 and has paid 499.99, which leaves 0.01. E2 already has a working row, and the
// counter stands at 7 so that 8 is the next number.
const char *const kFixture = R"SQL(
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum) VALUES ('1001', '00001'), ('1002', '00002');
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP,
  TransDate) VALUES
  ('1001', '00001', 'X1', 'XR', 'X1', 'CHEST PA', 500, 'D', 'H', '2021-03-31 23:59:00.000'),
  ('1001', '00001', 'X0', 'XR', 'X1', 'CHEST PA', 500, 'D', 'H', '2021-04-01 00:00:00.000'),
  ('1001', '00001', 'OR1', 'CP', '', 'PAYMENT', 1000, 'C', 'S', '2021-04-02 00:00:00.000'),
  ('1002', '00002', 'X2', 'XR', 'X1', 'CHEST PA', 500, 'D', 'H', '2021-03-10 00:00:00.000'),
  ('1002', '00002', 'OR2', 'CP', '', 'PAYMENT', 499.99, 'C', 'S', '2021-03-11 00:00:00.000');
INSERT INTO Billing__tbZevaReceivableVelmor (IDNum, EmployeeID) VALUES ('1002', 'E2');
INSERT INTO password__tbpasswordmain (employeeid, lastname, firstname, PasswordHash) VALUES ('E1', 'LIM', 'ROSA', '-'),
  ('E2', 'CRUZ', 'JOSE', '-');
UPDATE Billing__tbZevaLastCommissionNum SET LastCommissionNum = '0000000007';
)SQL";

} // namespace

// The text cases and the end-to-end run share one database object. The text cases run first and
// really write, so the end-to-end run builds its own copy before it checks any rows.
class TestCommissionWrites : public QObject {
    Q_OBJECT

    FixtureDatabase m_db;

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        m_db.fresh(QStringLiteral("commission"), kFixture);
        // The blanks are deliberate: the expected commands carry 'E1', so the write members have
        // to trim the signed-on user's code before they place it.
        EmployeeCode = QStringLiteral(" E1 ");
    }
    // Qt Test calls this before each test function and again before each data row, so one row's
    // state does not carry over into the next.
    void init() { membertest::freshCase(m_db); }

    // Each row names the class, the member, the caller's arguments and the complete command text.
    // Spacing after commas counts, because the texts are compared as whole strings.
    void commandText_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("expected");
        // Only the dates are rewritten: 2021-03-01 becomes 03/01/2021 and 3/31/2021 gains its
        // leading zero. The number, the time and ' xr' go out as passed, with the leading blank
        // and the lower case kept.
        QTest::newRow("commission record, nothing trimmed")
            << "clsInsertProcedures" << "Commission"
            << QVariantList{"0000000008", "2021-03-01", "3/31/2021", "04/01/2021", "09:15 am", " xr"}
            << "Billing..sp_Zeva_Insert_Commission '0000000008', '03/01/2021', '03/31/2021', '04/01/2021', "
               "'09:15 am',' xr'";
        // The admission number is trimmed and its apostrophe doubled, giving 'O''1001'. The user
        // is not among the arguments; the member adds it from EmployeeCode.
        QTest::newRow("fully paid admission with the user")
            << "clsInsertProcedures" << "TbZevaReceivableVelmor" << QVariantList{" o'1001 "}
            << "Billing..sp_zeva_insert_to_tbzevaReceivableVelmor 'O''1001', 'E1'";
        // The argument list is empty, yet the command still names the user, which is what limits
        // the delete to that user's rows.
        QTest::newRow("clear the user's rows") << "clsDeleteProcedures" << "TbZevaReceivableVelmor" << QVariantList{}
                                               << "Billing..sp_Zeva_Delete_tbZevaReceivableVelmor 'E1'";
        // The blank in front of the number must survive; this member does not trim.
        QTest::newRow("last number unchanged") << "clsUpdateProcedures" << "Commission_Last_Number"
                                               << QVariantList{" 0000000008"}
                                               << "Billing..sp_Zeva_Update_LastCommissionNum ' 0000000008'";
        // The fourth argument goes out bare, as -1 without apostrophes, and the user is again
        // added at the end.
        QTest::newRow("tagging")
            << "clsUpdateProcedures" << "Transactions_To_Be_Given_Commission"
            << QVariantList{"2021-03-01", "03/31/2021", "0000000008", -1}
            << "Billing..sp_Zeva_Tag_Transactions_To_Be_Given_Commission '03/01/2021', '03/31/2021', '0000000008', -1, "
               "'E1'";
    }

    void commandText()
    {
        QFETCH(QString, owner);
        QFETCH(QString, member);
        QFETCH(QVariantList, args);
        QFETCH(QString, expected);
        // Collects the commands sent while the lambda runs. The branch on owner ends in a plain
        // else, so a row with a misspelt class name would be sent to UpdateProcedures.
        const QStringList sent = membertest::sentBy(m_db, [&] {
            if (owner == u"clsInsertProcedures")
                InsertProcedures().Write(member, args);
            else if (owner == u"clsDeleteProcedures")
                DeleteProcedures().Write(member, args);
            else
                UpdateProcedures().Write(member, args);
        });
        // Comparing with a one-element list also fails the case when a member sends a second
        // command or none.
        QCOMPARE(sent, QStringList{expected});
    }

    // The run: clear, add the fully paid, tag, record, move the counter.
    void runEndToEnd()
    {
        m_db.fresh(QStringLiteral("commission-run"), kFixture); // the text cases above wrote
        // Clearing comes first so that rows left from an earlier run of the same user cannot be
        // tagged along with this one.
        DeleteProcedures().Write(QStringLiteral("TbZevaReceivableVelmor"));
        clsAccountStatus status;
        QStringList paid;
        for (const char *adm : {"1001", "1002"}) {
            // The balance is read only after the computation has reported success. It is rounded
            // to two places before the comparison: 1001 gives 0.00 and passes, 1002 gives 0.01 and
            // does not. An overpaid admission, with a balance below zero, would pass as well.
            if (status.ComputeDebitCreditAndBalance(QString::fromLatin1(adm)) &&
                status.BalanceWithMedicalFees().roundedHalfAwayFromZero(2) <= Currency()) {
                InsertProcedures().Write(QStringLiteral("TbZevaReceivableVelmor"), {adm});
                // The same admission is added twice on purpose. The working table must still hold
                // a single E1|1001 row, which the query below checks.
                InsertProcedures().Write(QStringLiteral("TbZevaReceivableVelmor"), {adm});
                paid << QString::fromLatin1(adm);
            }
        }
        QCOMPARE(paid, QStringList{"1001"});
        // Tagging has to follow the filling of the working table, since that table says which
        // admissions of this user are fully paid.
        UpdateProcedures().Write(QStringLiteral("Transactions_To_Be_Given_Commission"),
                                 {"03/01/2021", "03/31/2021", "0000000008", 1});
        InsertProcedures().Write(QStringLiteral("Commission"),
                                 {"0000000008", "03/01/2021", "03/31/2021", "04/05/2021", "09:15 am", "XR"});
        // Moves the counter from 7 to 8, the last step, after the charges are tagged and the
        // commission is recorded.
        UpdateProcedures().Write(QStringLiteral("Commission_Last_Number"), {"0000000008"});

        // E1 has one row despite the double insert, and E2's seeded row has survived E1's
        // clearing. The ORDER BY keeps the joined text stable.
        QCOMPARE(m_db.rows(QStringLiteral("SELECT EmployeeID, IDNum FROM Billing__tbZevaReceivableVelmor "
                                          "ORDER BY EmployeeID")),
                 QStringLiteral("E1|1001\nE2|1002"));
        // The whole last day is in the period; the next day is not.
        QCOMPARE(m_db.rows(QStringLiteral("SELECT RefNum, coalesce(CommissionNum, '') FROM Billing__tbbilldailybill "
                                          "WHERE RevenueID = 'XR' ORDER BY RefNum")),
                 QStringLiteral("X0|\nX1|0000000008\nX2|"));
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT LastCommissionNum FROM Billing__tbZevaLastCommissionNum")),
                 QStringLiteral("0000000008"));
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT RevenueID FROM Billing__tbZevaExamCommission "
                                            "WHERE CommissionNum = '0000000008'")),
                 QStringLiteral("XR"));

        // A second run with the same number is refused and changes nothing.
        QVERIFY_THROWS_EXCEPTION(db::Error, UpdateProcedures().Write(QStringLiteral("Commission_Last_Number"),
                                                                     {"0000000008"}));
        // The number is given as "8" and the time differs by a minute, yet the record is still
        // refused, so neither a shorter spelling nor another time gets round the duplicate check.
        QVERIFY_THROWS_EXCEPTION(db::Error, InsertProcedures().Write(QStringLiteral("Commission"),
                                                                     {"8", "03/01/2021", "03/31/2021", "04/05/2021",
                                                                      "09:16 am", "XR"}));
        // The failed writes must leave the shared record set closed, or the next member that uses
        // it would be turned away.
        QVERIFY(!ProcedureRecordset().isOpen());
        // Clearing touches only the user's own rows.
        DeleteProcedures().Write(QStringLiteral("TbZevaReceivableVelmor"));
        // E1's row is gone and E2's is still there.
        QCOMPARE(m_db.rows(QStringLiteral("SELECT EmployeeID, IDNum FROM Billing__tbZevaReceivableVelmor")),
                 QStringLiteral("E2|1002"));
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestCommissionWrites)
#include "test_commission_writes.moc"
