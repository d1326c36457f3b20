// Search members on admissions, discharges and receivables: the command
// each sends over awkward input, and what the value functions and the
// day's discharges read on a small database.

#include "dataaccess/clsSearchProcedures.h"
#include "tests/dataaccess/MemberTest.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/TestEngine.h"

#include <QtTest>

using testsupport::FixtureDatabase;

namespace {

// The discharge times sit on the edges of 15 March 2022: midnight at its start, half a second
// before its end, midnight after it, and the last second of the day before. Admission 1002 has no
// ardate and 1001 no lastupdatedar, which gives NULLs to read. The charge of 1234.567 has a third
// decimal so that the total has to be rounded.
const char *const kFixture = R"SQL(
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, dcrdate, ardate, lastupdatedar) VALUES
  ('1001', '00001', '2022-03-15 00:00:00.000', '2022-03-15 14:05:09.000', NULL),
  ('1002', '00002', '2022-03-15 23:59:59.500', NULL, '2022-03-16 08:00:00.000'),
  ('1003', '00003', '2022-03-16 00:00:00.000', NULL, NULL),
  ('1004', '00004', '2022-03-14 23:59:59.000', NULL, NULL);
INSERT INTO Patient_Data__tbOutPatient (IDNum, hospnum, dcrdate, ardate) VALUES
  ('P50', '00005', '2022-03-15 10:00:00.000', '2022-03-01 09:00:00.000');
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP,
  TransDate) VALUES
  ('1001', '00001', 'C1', 'XR', 'X1', 'CHEST PA', 1234.567, 'D', 'H', '2022-03-14 08:00:00.000'),
  ('1001', '00001', 'OR1', 'CP', '', 'PAYMENT', 100, 'C', 'S', '2022-03-14 09:00:00.000');
)SQL";

} // namespace

class TestAdmissionMembers : public QObject {
    Q_OBJECT

    FixtureDatabase m_db;

private slots:
    // The rows are loaded once and shared by all cases, which only search them.
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        m_db.fresh(QStringLiteral("admissions"), kFixture);
    }
    void init() { membertest::freshCase(m_db); }

    // The texts are compared letter for letter, so spacing and the case of keywords count too.
    // Most numbers and codes are expected trimmed and upper-cased; the rows marked unchanged pin
    // the arguments that must go out as typed.
    void commandText_data()
    {
        membertest::commandTextColumns();
        const auto row = membertest::commandTextRow;
        // One row covers three steps: the blanks around 1001 go, acme's is upper-cased, and its
        // apostrophe is doubled to stay inside the quotes.
        row("other accounts", "Other_Receivable_Accounts", {" 1001 ", "acme's"},
            "Billing..sp_Zeva_Search_Other_Receivable_Accounts '1001', 'ACME''S'");
        row("out-patients of a day unchanged", "Outpatient_Admitted_On", {" 3/15/2022 "},
            "Billing..sp_Zeva_Load_Outpatients_Specific_Date ' 3/15/2022 '");
        // Both spellings of a date, 2022-03-01 and 3/31/22, must come out as month/day/year with
        // four digits, the short year 22 as 2022. The last argument keeps its blanks.
        row("receivables of a company", "Receivables_Specific_Account_Number", {" c001", "2022-03-01", "3/31/22", " a "},
            "Billing..sp_Zeva_Search_Receivables_Specific_Company 'C001', '03/01/2022', '03/31/2022', ' a '");
        // There is no blank after the second comma, unlike after the others, and the comparison
        // depends on it.
        row("admission receivable separators", "Admission_Receivable", {"00012", "1001", "", "99"},
            "Billing..sp_Zeva_Search_Admission_Receivables '00012', '1001','', '99'");
        // The day is a half-open range, from its midnight up to but not including the next one, so
        // a discharge at any time of day is found.
        row("out-patients discharged, whole day", "Outpatients_Discharged_At_Date", {"2022-03-15"},
            "Select hospnum, idnum, admdate, dcrdate, billingdate, '' as roomid, accountnum from "
            "Patient_Data..tboutpatient tbOutpatient where dcrdate >= '03/15/2022' and "
            "dcrdate < dateadd(day, 1, '03/15/2022')");
        row("in-patients discharged, whole day", "Inpatients_Discharged_At_Date", {"3/15/2022"},
            "Select idnum from Patient_Data..tbpatient tbpatient where dcrdate >= '03/15/2022' and "
            "dcrdate < dateadd(day, 1, '03/15/2022')");
        // Compares lastlog for equality, without the day range of the discharge searches.
        row("receivable log", "Automatic_Outpatient_Receivable_Log", {"2022-03-15"},
            "select * from billing..tbzevaautoreceivablelog where lastlog = '03/15/2022'");
        // The table type is trimmed but stays in lower case, whereas the details row below expects
        // the same value as 'IP'.
        row("summary keeps table type case", "Receivable_Summary", {"1001", "00001", "c001", " ip "},
            "Billing..sp_Zeva_Search_tbZevaReceivable '1001', '00001', 'C001', 'ip'");
        row("details", "Receivable_Details", {"1001", "c001", "ip"},
            "Billing..sp_Zeva_Search_Receivable_Details '1001', 'C001', 'IP'");
        row("in-patients' status", "Inpatients_Account_Status", {}, "Billing..sp_Billing_Show_Inpatient_Account_Status");
        row("room transfer", "Room_Transfer", {"1001"}, "Billing..sp_billing_searchroomtransfer '1001'");
        // Names are upper-cased and an empty one is still sent as '', which keeps the later
        // arguments in place.
        row("billing admissions type unchanged", "Billing_Admissions", {"dela cruz", "", " 1 "},
            "Billing..sp_Billing_SearchAllAdmissions 'DELA CRUZ', '', ' 1 '");
        row("receivable admissions", "Receivable_Admissions", {"o'neil", "x", "2"},
            "Billing..sp_Zeva_SearchAllAdmissions 'O''NEIL', 'X', '2'");
        row("receivable confinements", "List_of_AR_Confinements", {"00001"},
            "Billing..sp_zeva_show_list_of_confinements '00001'");
        row("billing confinements", "List_of_Billing_Confinements", {"00001"},
            "Billing..sp_billing_show_list_of_confinements '00001'");
        row("pending requests", "Pending_Request", {"1001"},
            "Billing..sp_billing_searchpendingrequests_screen_only '1001'");
        row("discharge notice", "Discharge_Notice_Details", {"1001"},
            "Billing..sp_billing_searchinpatientdischargenotice '1001'");
        row("discharge notices", "Discharge_Notices", {}, "Billing..sp_billing_load_discharge_notices");
        row("receivable total", "Receivable_Total", {" 1001"},
            "Billing..sp_Zeva_Search_Admission_Receivable_Total '1001'");
        // One statement asks both patient tables, so the cleaned number with its doubled
        // apostrophe has to appear in each half.
        row("receivable date", "Receivable_Date", {"p'50"},
            "select ardate from patient_data..tbpatient where idnum = 'P''50' union all "
            "Select ardate from patient_data..tboutpatient where idnum = 'P''50'");
        row("last update", "Last_Updated_AR", {"1001"},
            "select lastupdatedar from patient_data..tbpatient where idnum = '1001' union all "
            "Select lastupdatedar from patient_data..tboutpatient where idnum = '1001'");
        row("merged consultation", "Matching_OPDNumber_In_Inpatient_Table", {" 1001 "},
            "Billing..sp_Billing_Search_Matching_OPDNumber_At_TbPatient '1001'");
        row("merged admission", "Matching_IDNumber_In_Inpatient_Table", {" p77 "},
            "Billing..sp_Billing_Search_Matching_IDNumber_At_TbPatient 'P77'");
    }

    void commandText()
    {
        QFETCH(QString, member);
        QFETCH(QVariantList, args);
        QFETCH(QString, expected);
        clsSearchProcedures &sp = SearchProcedures();
        // Members that return a single value are told apart by the start of their name; all others
        // go through Rows. The full prefixes matter, since Receivable_Summary and
        // Receivable_Details return rows. A new value member in the table needs a prefix listed
        // here.
        const bool value = member.startsWith(u"Receivable_Total") || member.startsWith(u"Receivable_Date") ||
                           member.startsWith(u"Last_Updated") || member.startsWith(u"Matching");
        // The one-element list also fails a member that sends a second command. A refused command
        // passes, as sentBy swallows the error.
        QCOMPARE(membertest::sentBy(m_db,
                                    [&] {
                                        if (value)
                                            sp.Value(member, args);
                                        else
                                            sp.Rows(member, args);
                                    }),
                 QStringList{expected});
        // Rows leaves its result open for the caller, so it is closed here.
        SearchRecordset().close();
    }

    // A missing date, whether the column is NULL or the admission unknown, reads as empty text,
    // but the total of an unknown admission reads as 0. For 1001 the total is 1234.567 - 100 =
    // 1134.567, given as 1134.57. The lower-case p50 must still find P50, which only the
    // out-patient table holds.
    void values_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("admission");
        QTest::addColumn<QString>("expected");
        QTest::newRow("date and time") << "Receivable_Date" << "1001" << "03/15/2022 14:05:09";
        QTest::newRow("NULL date") << "Receivable_Date" << "1002" << "";
        QTest::newRow("out-patient date") << "Receivable_Date" << "p50" << "03/01/2022 09:00:00";
        QTest::newRow("no admission") << "Last_Updated_AR" << "9999" << "";
        QTest::newRow("last update") << "Last_Updated_AR" << "1002" << "03/16/2022 08:00:00";
        QTest::newRow("total to the cent") << "Receivable_Total" << "1001" << "1134.57";
        QTest::newRow("total of no admission") << "Receivable_Total" << "9999" << "0";
    }

    // Unlike Rows, Value must leave the shared record set closed once it has its answer.
    void values()
    {
        QFETCH(QString, member);
        QFETCH(QString, admission);
        QFETCH(QString, expected);
        QCOMPARE(SearchProcedures().Value(member, {admission}).toString(), expected);
        QVERIFY(!SearchRecordset().isOpen());
    }

    // The whole day and nothing of the next: 23:59:59.5 is in, midnight
    // after is out.
    void dischargesOfADay()
    {
        SharedRecordset &rs = SearchProcedures().Rows(QStringLiteral("Inpatients_Discharged_At_Date"), {"03/15/2022"});
        QStringList ids;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            ids << rs.text(QStringLiteral("idnum"));
        // Closed before the next search, because the record set is shared between members.
        rs.close();
        // The statement has no ORDER BY, so the order of the rows is not fixed and is settled
        // here.
        ids.sort();
        QCOMPARE(ids, (QStringList{"1001", "1002"}));
        SharedRecordset &out = SearchProcedures().Rows(QStringLiteral("Outpatients_Discharged_At_Date"), {"2022-03-15"});
        QCOMPARE(out.recordCount(), 1L);
        QCOMPARE(out.text(QStringLiteral("idnum")), QStringLiteral("P50"));
        out.close();
    }
};

// No GUI is needed. The moc include has to follow the class it is generated from.
QTEST_GUILESS_MAIN(TestAdmissionMembers)
#include "test_admission_members.moc"
