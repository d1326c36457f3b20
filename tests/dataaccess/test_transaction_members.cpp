// Search members on transactions and charges: the exact commands each
// sends for every branch (in-patient, out-patient, merged consultation,
// a selector out of range) over awkward input.

#include "dataaccess/clsSearchProcedures.h"
#include "tests/dataaccess/MemberTest.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/TestEngine.h"

#include <QtTest>

using testsupport::FixtureDatabase;

namespace {

// Patient 1001 is a plain in-patient, 1002 one whose OPDIdnum ' p77 ' ties the consultation P77 to
// the stay, and P50 a consultation on its own. Out-patient lines go in a table of their own. The
// times mark the edge of a day: C1 falls in the last second of 15 March, C2 on the midnight that
// follows. 1002 has no room line, which the room-charge search needs.
const char *const kFixture = R"SQL(
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, OPDIdnum) VALUES
  ('1001', '00001', NULL), ('1002', '00002', ' p77 ');
UPDATE Patient_Data__tbPatient SET AdmDate = '2022-03-10 08:00:00.000';
INSERT INTO Patient_Data__tbOutPatient (IDNum, hospnum) VALUES ('P50', '00005'), ('P77', '00002');
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP,
  TransDate, UserID) VALUES
  ('1001', '00001', 'F1', 'MD', 'D1', 'DR ONE', 3000, 'P', 'F', '2022-03-14 07:00:00.000', 'E1'),
  ('1001', '00001', 'R1', 'RM', 'W1', 'WARD', 800, 'D', 'H', '2022-03-14 08:00:00.000', 'E1'),
  ('1001', '00001', 'C1', 'XR', 'X1', 'CHEST PA', 500, 'D', 'H', '2022-03-15 23:59:59.000', 'E2'),
  ('1001', '00001', 'C2', 'XR', 'X2', 'SKULL', 700, 'D', 'H', '2022-03-16 00:00:00.000', 'E1'),
  ('1001', '00001', 'OR1', 'CP', '', 'PAYMENT', 100, 'C', 'S', '2022-03-16 09:00:00.000', 'E1'),
  ('1002', '00002', 'C8', 'LB', 'L1', 'CBC', 300, 'D', 'H', '2022-03-15 08:00:00.000', 'E1');
INSERT INTO Billing__tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP,
  TransDate, UserID) VALUES
  ('P77', '00002', 'C7', 'LB', 'L2', 'FBS', 150, 'D', 'H', '2022-03-01 08:00:00.000', 'E1'),
  ('P50', '00005', 'C5', 'XR', 'X1', 'CHEST PA', 500, 'D', 'H', '2022-03-15 08:00:00.000', 'E1');
)SQL";

// The look-up that several members send first for an in-patient. Its answer, P77 for 1002 and
// nothing for 1001, decides between the merged command and the plain one.
const QString kLookup1001 = QStringLiteral("Billing..sp_Billing_Search_Matching_OPDNumber_At_TbPatient '1001'");
const QString kLookup1002 = QStringLiteral("Billing..sp_Billing_Search_Matching_OPDNumber_At_TbPatient '1002'");

} // namespace

// One table of cases pins the commands and their order, a second the rows that come back. The last
// two tests take selectors that are out of range or no number at all.
class TestTransactionMembers : public QObject {
    Q_OBJECT

    FixtureDatabase m_db;

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        m_db.fresh(QStringLiteral("transactions"), kFixture);
    }
    void init() { membertest::freshCase(m_db); }

    void commandText_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariantList>("args");
        // A list, since a search can send two commands (the look-up first), one, or none; an empty
        // list checks that the server isn't reached.
        QTest::addColumn<QStringList>("expected");
        const QString least = QStringLiteral(
            "Billing..sp_Search_For_Patient_Transactions_In_Billing_Tables_With_Room_And_Doctor_As_Least_Priority ");
        // The blank before 1002 is the caller's: this statement sends the number as passed, though
        // the look-up before it trims it.
        const QString soaMerged = QStringLiteral(
            "Billing..sp_Search_For_Patient_Transactions_In_Billing_Tables_Detailed_Consolidated ' 1002','P77'");
        const QString dept = QStringLiteral("Billing..sp_Search_For_Patient_Transactions_Specific_Department ");
        const auto row = [](const char *name, const char *member, const QVariantList &args, const QStringList &sent) {
            QTest::newRow(name) << QString::fromLatin1(member) << args << sent;
        };
        // The first argument is trimmed; the second keeps its blanks and lower case, with the
        // apostrophe doubled.
        row("underpayment", "Medicare_UnderPayment_Total", {" 1001 ", " x'1 "},
            {"Billing..sp_zeva_compute_medicare_underpayment '1001', ' x''1 '"});
        // P50 is recognised as an out-patient even in lower case with a blank, and skips the
        // look-up. The last figure carries both selector and kind of patient: selector 1 sends 1
        // for in-patients and 2 for out-patients, selector 5 sends 3 and 4.
        row("soa 1 out-patient lower case", "Transactions_For_SOA", {" p50", "xr", 1}, {least + "'P50',2"});
        row("soa 1 in-patient", "Transactions_For_SOA", {"1001 ", "", 1}, {kLookup1001, least + "'1001',1"});
        row("soa 1 merged keeps the number as passed", "Transactions_For_SOA", {" 1002", "", 1},
            {kLookup1002, soaMerged});
        row("soa 5 merged same text", "Transactions_For_SOA", {" 1002", "", 5}, {kLookup1002, soaMerged});
        row("soa 5 in-patient", "Transactions_For_SOA", {"1001", "", 5}, {kLookup1001, least + "'1001',3"});
        row("soa 5 out-patient", "Transactions_For_SOA", {"P50", "", 5}, {least + "'P50',4"});
        // 1002 has a linked consultation, so a look-up would find P77; selector 4 sends the plain
        // department search instead, with 1 or 2 for the kind of patient.
        row("soa 4 never looks up", "Transactions_For_SOA", {"1002", " lb ", 4}, {dept + "'1002','LB',1"});
        row("soa 4 out-patient", "Transactions_For_SOA", {"p50", "o'x", 4}, {dept + "'P50','O''X',2"});
        // 2 lies between accepted selectors but has no command of its own: nothing is sent, not
        // even the look-up.
        row("soa 2 sends nothing", "Transactions_For_SOA", {"1001", "", 2}, {});
        row("soa -1 sends nothing", "Transactions_For_SOA", {"1001", "", -1}, {});
        row("doctor transactions", "Doctor_Transactions", {"o'1"},
            {"Billing..sp_Zeva_Search_Doctor_Transactions 'O''1'"});
        // -1 picks the plain procedure and 0 the one ending in _All; 1 is out of range and sends
        // nothing. The encoder's name keeps its blanks and lower case.
        row("encoder own", "Charges_Under_Encoder", {" 1001", " ana ", -1},
            {"Billing..sp_Zeva_List_All_Charges_Under_Encoder '1001', ' ana '"});
        row("encoder all", "Charges_Under_Encoder", {"1001", "", 0},
            {"Billing..sp_Zeva_List_All_Charges_Under_Encoder_All '1001', ''"});
        row("encoder out of range", "Charges_Under_Encoder", {"1001", "ana", 1}, {});
        row("reference own", "Charges_Under_Reference_Number", {"1001", " cs'1", -1},
            {"Billing..sp_Zeva_List_All_Charges_Under_Reference_Number '1001', ' cs''1'"});
        row("reference all", "Charges_Under_Reference_Number", {"1001", "CS1", 0},
            {"Billing..sp_Zeva_List_All_Charges_Under_Reference_Number_All '1001', 'CS1'"});
        row("date own", "Charges_Under_Transaction_Date", {"1001", "2022-03-15", -1},
            {"Billing..sp_Zeva_List_All_Charges_Under_Transaction_Date '1001', '03/15/2022'"});
        row("date all", "Charges_Under_Transaction_Date", {"1001", "3/5/2022", 0},
            {"Billing..sp_Zeva_List_All_Charges_Under_Transaction_Date_All '1001', '03/05/2022'"});
        // With -1 the centre is dropped, so xr is missing from the text. Selectors 0 to 4 and 100
        // each choose a procedure and send the centre in upper case.
        row("revenue -1 sends no centre", "Charges_Under_Revenue_Center", {"1001", "xr", -1},
            {"Billing..sp_Zeva_List_All_Charges_Revenue_Center '1001'"});
        row("revenue 0", "Charges_Under_Revenue_Center", {"1001", " xr ", 0},
            {"Billing..sp_Zeva_List_All_Charges_Under_Revenue_Center_All '1001', 'XR'"});
        row("revenue 1", "Charges_Under_Revenue_Center", {"1001", "xr", 1},
            {"Billing..sp_Zeva_List_All_Charges_Under_Revenue_Center_Charges '1001', 'XR'"});
        row("revenue 2", "Charges_Under_Revenue_Center", {"1001", "xr", 2},
            {"Billing..sp_Zeva_List_All_Charges_Under_Revenue_Center_Credit '1001', 'XR'"});
        row("revenue 3", "Charges_Under_Revenue_Center", {"1001", "xr", 3},
            {"Billing..sp_Zeva_List_All_Charges_Under_Revenue_Center_Medicare '1001', 'XR'"});
        row("revenue 4", "Charges_Under_Revenue_Center", {"1001", "xr", 4},
            {"Billing..sp_Zeva_List_All_Charges_Under_Revenue_Center_ProfFee '1001', 'XR'"});
        row("revenue 100", "Charges_Under_Revenue_Center", {"1001", "xr", 100},
            {"Billing..sp_Zeva_List_All_Charges_Under_Revenue_Center '1001', 'XR'"});
        row("revenue 5 sends nothing", "Charges_Under_Revenue_Center", {"1001", "xr", 5}, {});
        // The out-patient test trims in every member (a lower-case number
        // with a blank is still a consultation, and no look-up is made).
        row("minimum out-patient as typed", "Transactions_Minimum_Data", {" p50"},
            {"Billing..sp_transactions_with_doctor_related_entries ' p50',2"});
        // The look-up gets the number trimmed, the search itself as typed, so the two texts differ
        // by a blank.
        row("minimum in-patient as typed", "Transactions_Minimum_Data", {"1001 "},
            {kLookup1001, "Billing..sp_transactions_with_doctor_related_entries '1001 ',1"});
        // Once merged, the same member trims: " 1002" goes out as '1002', next to the linked
        // number.
        row("minimum merged", "Transactions_Minimum_Data", {" 1002"},
            {kLookup1002, "Billing..sp_Transactions_With_Doctor_Related_Entries_Consolidated '1002', 'P77'"});
        row("department out-patient", "Transactions_Specific_Department", {" p50", "lb"}, {dept + "'P50','LB',2"});
        row("department in-patient", "Transactions_Specific_Department", {"1001", "lb"},
            {kLookup1001, dept + "'1001','LB',1"});
        // The merged case shows in the 3 that replaces 1 or 2; P77 isn't passed on.
        row("department merged sends 3, no number", "Transactions_Specific_Department", {"1002", "lb"},
            {kLookup1002, dept + "'1002','LB',3"});
        row("one reference", "Transaction_Given_Reference_Number", {" cs'9 "},
            {"Billing..sp_Search_For_Patient_Transactions_In_Billing_Tables_Specific_RefNum 'CS''9'"});
        row("duplicate out-patient", "Duplicate_Department_Posting", {"p50", "cs1", "lb"},
            {"Billing..sp_Search_For_Duplicate_Deparment_Posting_In_Billing_Tables 'P50','CS1','LB',2"});
        // 1002 is merged in other searches, but this one and the department order below make no
        // look-up and send 1.
        row("duplicate in-patient", "Duplicate_Department_Posting", {"1002", "cs1", "lb"},
            {"Billing..sp_Search_For_Duplicate_Deparment_Posting_In_Billing_Tables '1002','CS1','LB',1"});
        row("department order out-patient", "Transactions_Order_By_Department", {"p50"},
            {"Billing..sp_Search_For_Patient_Transactions_In_Billing_Tables_Order_By_Department 'P50',2"});
        row("department order in-patient", "Transactions_Order_By_Department", {"1002"},
            {"Billing..sp_Search_For_Patient_Transactions_In_Billing_Tables_Order_By_Department '1002',1"});
        row("room log date", "Room_And_Board_Logs", {"2022-03-15"},
            {"select * from billing..tbbillautoroomlog where lastlog = '03/15/2022'"});
        row("no room and board", "Patients_With_No_Room_Accomodation_Charges", {"2022-03-15"},
            {"Billing..sp_Billing_Find_No_Room_and_Board '03/15/2022'"});
        // P50 goes through the look-up here too. It has no linked number, so the plain command
        // follows, with the sort number unquoted.
        row("varying sort looks up even an out-patient", "Transactions_Varying_Sort", {"p50", 2},
            {"Billing..sp_Billing_Search_Matching_OPDNumber_At_TbPatient 'P50'",
             "Billing..sp_Search_For_Patient_Transactions_In_Billing_Tables 'P50',2"});
        // The sort number isn't held to a range: -3 goes out as it is.
        row("varying sort negative", "Transactions_Varying_Sort", {"1001", -3},
            {kLookup1001, "Billing..sp_Search_For_Patient_Transactions_In_Billing_Tables '1001',-3"});
        row("varying sort merged", "Transactions_Varying_Sort", {"1002", 2},
            {kLookup1002,
             "Billing..sp_Search_For_Patient_Transactions_In_Billing_Tables_Varying_Sort_Consolidated '1002', 'P77',2"});
    }

    void commandText()
    {
        QFETCH(QString, member);
        QFETCH(QVariantList, args);
        QFETCH(QStringList, expected);
        clsSearchProcedures &sp = SearchProcedures();
        // The underpayment total is a single value and is read by Value(); the other members in
        // the table go through Rows().
        const bool value = member == u"Medicare_UnderPayment_Total";
        QCOMPARE(membertest::sentBy(m_db, [&] {
                     if (value)
                         sp.Value(member, args);
                     else
                         sp.Rows(member, args);
                 }),
                 expected);
        // A selector that sends nothing can still leave an open, empty result, so those rows need
        // the close as well.
        SearchRecordset().close();
    }

    // What the procedures behind the members answer: the references of
    // the rows, in order.
    void answers_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariantList>("args");
        // The expected references are joined by blanks into one text, which makes their order part
        // of the check.
        QTest::addColumn<QString>("refs");
        const auto row = [](const char *name, const char *member, const QVariantList &args, const char *refs) {
            QTest::newRow(name) << QString::fromLatin1(member) << args << QString::fromLatin1(refs);
        };
        // Not by date: F1 and R1 are the two earliest lines and still come last, the room before
        // the doctor.
        row("statement: doctors and room last", "Transactions_For_SOA", {"1001", "", 1}, "C1 C2 OR1 R1 F1");
        // C7 belongs to P77 and C8 to 1002; merging brings both into one list.
        row("statement merged", "Transactions_For_SOA", {"1002", "", 5}, "C7 C8");
        row("statement one department", "Transactions_For_SOA", {"1001", "xr", 4}, "C1 C2");
        row("department with merged visit", "Transactions_Specific_Department", {"1002", "lb"}, "C7 C8");
        row("doctors", "Doctor_Transactions", {"1001"}, "F1");
        // E1 entered four lines on 1001. -1 keeps the two with DrCr 'D', and 0 in the next row
        // brings F1 and OR1 as well. C1 was entered by E2 and is in neither.
        row("charges of an encoder", "Charges_Under_Encoder", {"1001", "E1", -1}, "R1 C2");
        row("every line of an encoder", "Charges_Under_Encoder", {"1001", "E1", 0}, "F1 R1 C2 OR1");
        // C1 at 23:59:59 on 15 March is in; C2, one second later, belongs to the 16th.
        row("a whole day, its last second included", "Charges_Under_Transaction_Date", {"1001", "3/15/2022", 0},
            "C1");
        row("one reference", "Transaction_Given_Reference_Number", {"c5"}, "C5");
        // The answer is the other reference in the same department: C1 itself is left out, and C2,
        // also XR, is reported.
        row("duplicate department", "Duplicate_Department_Posting", {"1001", "C1", "XR"}, "C2");
        row("department order", "Transactions_Order_By_Department", {"p50"}, "C5");
        row("revenue centre credits", "Charges_Under_Revenue_Center", {"1001", "cp", 2}, "OR1");
        // Sort 3 goes by the reference text, so R1 comes last although it is the second line by
        // time.
        row("varying sort by reference", "Transactions_Varying_Sort", {"1001", 3}, "C1 C2 F1 OR1 R1");
        row("varying sort merged", "Transactions_Varying_Sort", {"1002", 1}, "C7 C8");
        // Both in-patients were admitted on 10 March. 1001 has the RM line R1 on the 14th, which
        // leaves 1002.
        row("no room charge on the day", "Patients_With_No_Room_Accomodation_Charges", {"2022-03-14"}, "1002");
    }

    void answers()
    {
        QFETCH(QString, member);
        QFETCH(QVariantList, args);
        QFETCH(QString, refs);
        SharedRecordset &rs = SearchProcedures().Rows(member, args);
        QStringList got;
        // The room search lists patients, not charges, and has to be read by IDNum.
        const QString column = member == u"Patients_With_No_Room_Accomodation_Charges" ? QStringLiteral("IDNum")
                                                                                      : QStringLiteral("RefNum");
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            got << rs.text(column);
        // Closed ahead of the comparison, which returns from the function when it fails.
        rs.close();
        QCOMPARE(got.join(QLatin1Char(' ')), refs);
    }

    // An unknown selector opens on no rows, never on the earlier result.
    void outOfRangeSelectorOpensNoRows()
    {
        // 7 has no procedure behind it. The result is open with no rows, so a caller can loop over
        // it as usual.
        SharedRecordset &rs = SearchProcedures().Rows(QStringLiteral("Charges_Under_Revenue_Center"), {"1001", "xr", 7});
        QVERIFY(rs.isOpen());
        QCOMPARE(rs.recordCount(), 0L);
        rs.close();
    }

    // A number that is no number never reaches the server.
    void badSelectorSendsNothing()
    {
        // The look-up goes out before the sort number is turned into text, so it is the one
        // command in the list. Sent as typed, "2, 3" would have added an argument to the second
        // command.
        QCOMPARE(membertest::sentBy(m_db,
                                    [&] {
                                        SearchProcedures().Rows(QStringLiteral("Transactions_Varying_Sort"),
                                                                {"1001", "2, 3"});
                                    }),
                 QStringList{kLookup1001});
        // Unlike the out-of-range number above, which gives an open empty result, a text that is
        // no number leaves nothing open.
        QVERIFY(!SearchRecordset().isOpen());
    }
};

// Gives this file a main() of its own, so it runs as a separate program from the other tests and
// needs no display.
QTEST_GUILESS_MAIN(TestTransactionMembers)
#include "test_transaction_members.moc"
