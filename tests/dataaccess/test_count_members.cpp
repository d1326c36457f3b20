// Count members and the revenue-centre checks: the exact command text for
// awkward input, the in/out-patient mode taken from the admission number,
// and the counts the procedures behind them give on a small database.

#include "dataaccess/clsRetrieveCountProcedures.h"
#include "dataaccess/clsTransactionValidations.h"
#include "tests/dataaccess/MemberTest.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/TestEngine.h"

#include <QtTest>

using testsupport::FixtureDatabase;

namespace {

// The dates are chosen in pairs. 1001 has a billing date but no discharge date, 1002 and 1004 the
// reverse, 1003 both and 1005 neither. 1002 and 1003 are discharged at the first and last minute
// of 5 March, 1004 at midnight after it. Out-patient 123B has its charge in a table of its own,
// and the `fixed` values cover lower case, blanks, N and NULL.
const char *const kFixture = R"SQL(
INSERT INTO Patient_Data__tbmaster2 (hospnum) VALUES ('00012');
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, dcrdate, BillingDate) VALUES
  ('1001', '00012', NULL, '2021-03-04 00:00:00.000'),
  ('1002', '00012', '2021-03-05 00:00:00.000', NULL),
  ('1003', '00012', '2021-03-05 23:59:00.000', '2021-03-05 10:00:00.000'),
  ('1004', '00012', '2021-03-06 00:00:00.000', NULL),
  ('1005', '00012', NULL, NULL);
INSERT INTO Billing__tbBillDepartmentRequest (RequestNum, IDNum, RevenueID, ItemID, Status) VALUES
  ('R1', '1001', 'XR', 'X1', 'P'), ('R2', '1001', 'LB', 'L1', 'P'), ('R3', '1001', 'LB', 'L2', 'D'),
  ('R4', '1002', 'LB', 'L2', 'P');
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, TransDate) VALUES
  ('1001', '00012', 'C1AR', 'XR', 'X1', 500, 'D', 'H', '2021-03-01 00:00:00.000'),
  ('1001', '00012', 'C1AR', 'XR', 'X2', 500, 'D', 'H', '2021-03-01 00:00:00.000'),
  ('1001', '00012', 'C2AR', 'XR', 'X1', 500, 'D', 'H', '2021-03-02 00:00:00.000');
INSERT INTO Billing__tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, LGRP, TransDate) VALUES
  ('123B', '00012', 'C9AR', 'LB', 'L1', 100, 'D', 'H', '2021-03-01 00:00:00.000');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum) VALUES ('1001', '00012');
INSERT INTO Build_File__tbCoExam (RevenueID, ItemID, Description, fixed) VALUES
  ('XR', 'A1', 'CHEST', 'y'), ('XR', 'A2', 'SKULL', ' Y '), ('XR', 'A3', 'HAND', 'N'), ('XR', 'A4', 'KNEE', NULL);
)SQL";

} // namespace

// Count members are tested twice, once for the text they send and once for the number they return;
// the validation members follow. The database is built once for all of them, so the expected
// counts hold only while no case changes its rows.
class TestCountMembers : public QObject {
    Q_OBJECT

    FixtureDatabase m_db;

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        m_db.fresh(QStringLiteral("counts"), kFixture);
    }

    // Needed before each row because revenueCenterNames and examLocking compare the whole command
    // log, which must not hold commands from an earlier case.
    void init() { membertest::freshCase(m_db); }

    void commandText_data()
    {
        // The columns and the row helper come from MemberTest.h. No owner column is needed, since
        // every row goes through clsRetrieveCountProcedures.
        membertest::commandTextColumns();
        const auto row = membertest::commandTextRow;
        row("pending requests", "Pending_Request", {" 123b "},
            "Billing..sp_billing_searchpendingrequests_screen_only '123B'");
        row("closed bills", "Admission_With_Closed_Bills", {}, "Billing..sp_Billing_Admissions_With_Closed_Bills");
        row("open bills", "Discharges_With_Open_Bills", {}, "Billing..sp_Billing_Discharges_With_Open_Bills");
        row("day m/d/yyyy", "Billing_Discharges_For_The_Day", {"3/5/2021"},
            "Billing..sp_Billing_Discharges_For_The_Day_Count '03/05/2021'");
        // The time part is dropped and the ISO date is turned round, so both spellings of the day
        // give the same command.
        row("day iso with time", "Billing_Discharges_For_The_Day", {"2021-03-05 10:00"},
            "Billing..sp_Billing_Discharges_For_The_Day_Count '03/05/2021'");
        // Text that is no date is not refused: it goes out as typed, with its apostrophe doubled
        // so that the literal stays closed.
        row("day that is no date", "Billing_Discharges_For_The_Day", {"o'clock"},
            "Billing..sp_Billing_Discharges_For_The_Day_Count 'o''clock'");
        // The last value is the patient mode, worked out from the admission number: 123B gives 2
        // for out-patient, the plain number 12345 in the next row gives 1. The caller does not
        // pass it.
        row("revenue duplicate out-patient", "Duplicate_Revenue_Center_Posting_In_Billing_Tables", {" 123b ", " xr"},
            "Billing..sp_Search_For_Duplicate_Revenue_Center_Posting_In_Billing_Tables '123B','XR',2");
        row("revenue duplicate in-patient", "Duplicate_Revenue_Center_Posting_In_Billing_Tables", {"12345", "lb"},
            "Billing..sp_Search_For_Duplicate_Revenue_Center_Posting_In_Billing_Tables '12345','LB',1");
        // An empty admission number falls to the in-patient mode, 1.
        row("revenue duplicate blanks", "Duplicate_Revenue_Center_Posting_In_Billing_Tables", {"", ""},
            "Billing..sp_Search_For_Duplicate_Revenue_Center_Posting_In_Billing_Tables '','',1");
        // A leading T also means out-patient, and here the mode is sent inside apostrophes. The
        // slip and revenue codes are put in upper case, while the item keeps its blanks and its
        // case, ' x1 '.
        row("exam duplicate T number", "Duplicate_Exam_Posting_In_Billing_Tables", {"T100", "c1ar", "xr", " x1 "},
            "Billing..sp_Search_For_Duplicate_Exam_Posting_In_Billing_Tables 'T100', 'C1AR', 'XR', ' x1 ','2'");
        // The mode must be taken after trimming and upper-casing; tested on the raw " t100", the
        // leading T would be missed.
        row("exam duplicate lower t", "Duplicate_Exam_Posting_In_Billing_Tables", {" t100", "", "", ""},
            "Billing..sp_Search_For_Duplicate_Exam_Posting_In_Billing_Tables 'T100', '', '', '','2'");
        row("exam duplicate apostrophe", "Duplicate_Exam_Posting_In_Billing_Tables", {"12345", "", "", "o'k"},
            "Billing..sp_Search_For_Duplicate_Exam_Posting_In_Billing_Tables '12345', '', '', 'o''k','1'");
        // The caller gives only the first two values. The closing '' and '99' belong to the
        // member's own text.
        row("receivable", "Receivable", {" 0001 ", "12345"},
            "Billing..sp_Zeva_Search_Admission_Receivables '0001', '12345','','99'");
        // This member sends a plain select and no procedure call, but its argument is trimmed and
        // quoted in the same way.
        row("hospital number", "Hospital_Number", {" 00012 "},
            "select hospnum from patient_data..tbmaster2 where hospnum = '00012'");
    }
    void commandText()
    {
        QFETCH(QString, member);
        QFETCH(QVariantList, args);
        QFETCH(QString, expected);
        QCOMPARE(membertest::sentBy(m_db, [&] { clsRetrieveCountProcedures().Count(member, args); }),
                 QStringList{expected});
        // Count reads through the shared ProcedureRecordset and has to close it before it returns.
        QVERIFY(!ProcedureRecordset().isOpen());
    }

    void counts_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<double>("expected");
        // Takes plain literals and converts the member name to QString, because QFETCH needs the
        // exact type the column was declared with.
        const auto row = [](const char *name, const char *member, const QVariantList &args, double n) {
            QTest::newRow(name) << QString::fromLatin1(member) << args << n;
        };
        // R1 and R2 count. R3 has status D and R4 belongs to another admission.
        row("pending", "Pending_Request", {"1001"}, 2);
        row("none pending", "Pending_Request", {"1005"}, 0);
        // Only 1001 counts: billed but not discharged. 1003 is billed too, but it has a discharge
        // date.
        row("closed bills", "Admission_With_Closed_Bills", {}, 1);
        // 1002 and 1004 are discharged without a billing date; 1003 has both dates and drops out.
        row("open bills", "Discharges_With_Open_Bills", {}, 2);
        // Both 00:00 and 23:59 on 5 March count, while 1004, at midnight on the 6th, does not.
        row("discharges of the day, both ends", "Billing_Discharges_For_The_Day", {"03/05/2021"}, 2);
        row("no discharges that day", "Billing_Discharges_For_The_Day", {"2021-03-07"}, 0);
        // Charge lines are counted, not slips: two lines on C1AR and one on C2AR make 3.
        row("revenue posted", "Duplicate_Revenue_Center_Posting_In_Billing_Tables", {"1001", "xr"}, 3);
        // 123b is put in upper case, read as an out-patient number, and found in the out-patient
        // charge table.
        row("revenue posted out-patient", "Duplicate_Revenue_Center_Posting_In_Billing_Tables", {"123b", "lb"}, 1);
        // 1001 has LB requests but no LB charge, and a request is not a posting.
        row("revenue not posted", "Duplicate_Revenue_Center_Posting_In_Billing_Tables", {"1001", "lb"}, 0);
        // X1 is also on slip C2AR, so a result of 1 shows that the slip number takes part in the
        // search.
        row("exam on the slip", "Duplicate_Exam_Posting_In_Billing_Tables", {"1001", "c1ar", "xr", "X1"}, 1);
        row("exam not on the slip", "Duplicate_Exam_Posting_In_Billing_Tables", {"1001", "c3ar", "xr", "X1"}, 0);
        row("receivable", "Receivable", {"00012", "1001"}, 1);
        row("no receivable", "Receivable", {"00012", "1002"}, 0);
        row("hospital number", "Hospital_Number", {"00012"}, 1);
        row("unknown hospital number", "Hospital_Number", {"00099"}, 0);
    }
    void counts()
    {
        QFETCH(QString, member);
        QFETCH(QVariantList, args);
        QFETCH(double, expected);
        QCOMPARE(clsRetrieveCountProcedures().Count(member, args), expected);
        QVERIFY(!ProcedureRecordset().isOpen());
    }

    void revenueCenterNames_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("trimmed lower case") << " xr " << "XRAY DEPARTMENT";
        QTest::newRow("CT") << "CT" << "CT-SCAN DEPARTMENT";
        QTest::newRow("AU") << "au" << "AUDIOMETRY DEPARTMENT";
        // A code outside the list gives an empty name and no error.
        QTest::newRow("outside the list") << "MD" << "";
        QTest::newRow("empty") << "" << "";
    }
    void revenueCenterNames()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QCOMPARE(clsTransactionValidations().ReturnRevenueCenterName(code), name);
        // The names come from the program itself; no command may reach the server.
        QCOMPARE(m_db.commands().size(), 0);
    }

    // The table type follows the revenue code; the answer is the first
    // row's `fixed` read as "Y" in any case and with blanks.
    void examLocking_data()
    {
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<bool>("locked");
        QTest::newRow("y") << " xr " << " a1 " << "sp_billing_see_exam_status 'XR','A1',2" << true;
        // The stored value is ' Y ', so blanks have to be removed before the comparison.
        QTest::newRow("blank Y") << "XR" << "a2" << "sp_billing_see_exam_status 'XR','A2',2" << true;
        QTest::newRow("N") << "xr" << "A3" << "sp_billing_see_exam_status 'XR','A3',2" << false;
        // NULL reads as not locked, the same as N.
        QTest::newRow("NULL") << "xr" << "A4" << "sp_billing_see_exam_status 'XR','A4',2" << false;
        // No exam row matches, which also gives false. The apostrophe in the item is doubled after
        // upper-casing.
        QTest::newRow("no row, CS") << "cs" << "x'1" << "sp_billing_see_exam_status 'CS','X''1',14" << false;
        QTest::newRow("CC") << "CC" << "" << "sp_billing_see_exam_status 'CC','',20" << false;
        QTest::newRow("group of 10") << "09" << "1" << "sp_billing_see_exam_status '09','1',10" << false;
        // A code with no table type of its own falls to 11, and so does the empty code in the next
        // row.
        QTest::newRow("other code") << "zz" << "1" << "sp_billing_see_exam_status 'ZZ','1',11" << false;
        QTest::newRow("empty code") << "" << "" << "sp_billing_see_exam_status '','',11" << false;
    }
    void examLocking()
    {
        QFETCH(QString, revenue);
        QFETCH(QString, item);
        QFETCH(QString, sent);
        QFETCH(bool, locked);
        clsTransactionValidations v;
        // Set beforehand to show that ReturnExamLocking leaves both flags alone: ItemsFound must
        // still be true afterwards and ActiveItemsFound still false.
        v.ItemsFound = true;
        QCOMPARE(v.ReturnExamLocking(revenue, item), locked);
        QCOMPARE(m_db.commands(), QStringList{sent});
        // This look-up uses SearchRecordset, not the ProcedureRecordset of the count members, and
        // must close it as well.
        QVERIFY(!SearchRecordset().isOpen());
        QVERIFY(v.ItemsFound);
        QVERIFY(!v.ActiveItemsFound);
    }
};

QTEST_GUILESS_MAIN(TestCountMembers)
#include "test_count_members.moc"
