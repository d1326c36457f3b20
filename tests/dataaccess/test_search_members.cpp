// Search members on codes, users, counters and master data, and the
// patient master record: the exact command text each sends for awkward
// input, and what the look-ups behind them answer on a small database.

#include "dataaccess/clsMaster.h"
#include "dataaccess/clsSearchProcedures.h"
#include "tests/dataaccess/MemberTest.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/TestEngine.h"

#include <QtTest>

using testsupport::FixtureDatabase;

namespace {

// The rows sit on the edges that the tests ask about. Names carry stray blanks and mixed case, to
// show which answers trim or upper-case them. The three patients cover a filled record, the birth
// date 1900-01-01 and a NULL one. The lines C1AR to C6AR surround the March commission period:
// first midnight, last minute, the midnight after, a line already tagged, another centre, and one
// in the out-patient table.
const char *const kFixture = R"SQL(
INSERT INTO Build_File__tbCoCompany (AccountNum, Company, Class, Housestreet, ZipCode, Status) VALUES
  ('C002', 'ACME TRADING', 'CORP', '1 Main St', '6000', 'A'),
  ('C001', 'ZETA FOODS', 'CORP', NULL, NULL, 'A'),
  ('C003', 'O''NEIL CORP', 'GOV', NULL, NULL, 'A'),
  ('PERSONAL', 'PERSONAL', 'PERS', NULL, NULL, 'A');
INSERT INTO Build_File__tbCoBusinessClass (Code, Classification) VALUES
  ('G', 'GOVERNMENT'), ('C', 'CORPORATE'), ('P', 'PERSONAL');
INSERT INTO Build_File__tbcoAddress (ZipCode, Town, Province) VALUES
  ('6000', 'CEBU CITY', 'CEBU'), ('6014', 'MANDAUE', 'CEBU');
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus,
  Housestreet, Barangay, Town, Province, ZipCode, TelNo, Spouse, Father, SeniorCitizenID, Employer, SSS, Occupation,
  PatientStatus, Contact) VALUES
  ('00012', ' dela cruz ', 'juan', NULL, 'm', '1950-02-03 00:00:00.000', 's', '12 Rizal', 'Lahug', 'CEBU CITY', 'CEBU',
   '6000', '555-1234', ' maria ', 'pedro', 'SC-77', 'acme', '03-123', 'clerk', NULL, ''),
  ('00013', 'SANTOS', 'ANA', 'B', 'F', '1900-01-01 00:00:00.000', 'M', NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, 'B', NULL),
  ('00014', 'REYES', 'LEA', NULL, 'F', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, '', NULL, NULL, NULL, NULL, NULL);
INSERT INTO Patient_Data__tbmaster2 (hospnum, Nationality, Religion, ContactName) VALUES
  ('00012', 'filipino', 'catholic', 'rosa');
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, billingclerk) VALUES ('12345', '00012', ' ana ');
INSERT INTO password__tbpasswordmain (employeeid, lastname, firstname, middlename, Position, departmentid, Department,
  PasswordHash) VALUES ('E1', ' dela cruz', 'juan', NULL, 'clerk', '2', 'billing', 'x');
INSERT INTO Billing__tbZevaExamCommission (CommissionNum, StartDate, EndingDate, Rundate, runtime, RevenueID) VALUES
  ('0000000007', '2021-03-01 00:00:00.000', '2021-03-31 00:00:00.000', '2021-04-01 00:00:00.000', '09:15 am', 'XR');
UPDATE Billing__tbZevaLastCommissionNum SET LastCommissionNum = '0000000007';
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP,
  TransDate, CommissionNum) VALUES
  ('12345', '00012', 'C1AR', 'XR', 'X1', 'CHEST PA', 500, 'D', 'H', '2021-03-01 00:00:00.000', NULL),
  ('12345', '00012', 'C2AR', 'XR', 'X2', 'SKULL', 700, 'D', 'H', '2021-03-31 23:59:00.000', ''),
  ('12345', '00012', 'C3AR', 'XR', 'X3', 'KNEE', 300, 'D', 'H', '2021-04-01 00:00:00.000', NULL),
  ('12345', '00012', 'C4AR', 'XR', 'X4', 'HAND', 200, 'D', 'H', '2021-03-10 00:00:00.000', '0000000006'),
  ('12345', '00012', 'C5AR', 'US', 'U1', 'WHOLE ABDOMEN', 900, 'D', 'H', '2021-03-10 00:00:00.000', NULL);
INSERT INTO Billing__tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP,
  TransDate) VALUES
  ('P100', '00013', 'C6AR', 'XR', 'X1', 'CHEST PA', 500, 'D', 'H', '2021-03-15 08:00:00.000');
INSERT INTO Build_File__tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES
  ('D1', 'DELA CRUZ', 'JOSE', 'M'), ('D2', 'Dela Rosa', 'ANA', NULL), ('D3', 'SANTOS', 'PEDRO', 'Q'),
  ('D4', 'DELA CRUZ', 'ANTON', NULL);
)SQL";

// Every row of the open search result, columns joined by "|".
QStringList rowsOf(SharedRecordset &rs, const QStringList &columns)
{
    // Callers can pass rows(...) straight in, because the shared record set is closed here. An
    // empty result gives an empty list, since eof() then holds right after moveFirst().
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (const QString &c : columns)
            cells << rs.text(c);
        out << cells.join(QLatin1Char('|'));
    }
    // Closed before the caller compares: QCOMPARE returns from the test function on a mismatch and
    // would skip a later close.
    rs.close();
    return out;
}

} // namespace

// The data-driven tests compare command text, one row per case; the others compare rows or fields
// read back from the fixture. They share one database and one open search result, so a test that
// opens a result also has to close it.
class TestSearchMembers : public QObject {
    Q_OBJECT

    FixtureDatabase m_db;

    // Shorthand for a search by member name. The braces at the call build QVariants, so 1 and "1"
    // arrive as a number and a string, and a test has to pass the type it means. The reference is
    // to the shared record set, to be closed by rowsOf() or by hand.
    SharedRecordset &rows(const char *member, const QVariantList &args = {})
    {
        return SearchProcedures().Rows(QString::fromLatin1(member), args);
    }

private slots:
    // QtTest runs this once, ahead of the test functions. The engine check stands before the
    // fixture is built, so a run that stops there builds no database.
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        m_db.fresh(QStringLiteral("search"), kFixture);
    }

    // QtTest calls init() before each test function and again before each data row. Tests that
    // compare m_db.commands() with a whole list count on the log holding nothing from an earlier
    // case.
    void init() { membertest::freshCase(m_db); }

    // The text each member sends, piece by piece as the server expects it.
    void commandText_data()
    {
        membertest::commandTextColumns();
        const auto row = membertest::commandTextRow;
        row("admission counter", "Admission_Last_Number", {}, "Billing..sp_Zeva_Search_Admission_Last_Number");
        row("charge-slip counter", "Charge_Slip_Last_Number", {}, "Billing..sp_Billing_Get_LastChargeSlipNumber");
        // The comparison is exact, so the blank at the end of this command, and of the one for the
        // stations below, belongs to the expected text.
        row("company counter keeps its blank", "Company_Last_Number", {},
            "Build_File..sp_Bui_Find_Company_Last_Number ");
        row("server date", "Server_Date", {}, "select getdate() as serverdate");
        row("commission counter", "Commission_Last_Number", {}, "Billing..sp_zeva_search_lastcommissionnum");
        // Lower case and outer blanks go out untouched here, unlike the codes further down, which
        // are trimmed and upper-cased.
        row("commission number unchanged", "Commission", {" 00000012a "},
            "Billing..sp_zeva_search_commission_information ' 00000012a '");
        row("commission number apostrophe", "Commission", {"o'hara"},
            "Billing..sp_zeva_search_commission_information 'o''hara'");
        // Both ways of typing a date end as month/day/year with leading zeros: 3/5/2021 is read
        // month first and becomes 03/05/2021, and 2021-03-31 becomes 03/31/2021.
        row("commission range dates", "Commission_Covered_By_Date_Range", {"3/5/2021", "2021-03-31", 1},
            "Billing..sp_Zeva_Commission_Covered_By_Date_Range '03/05/2021', '03/31/2021', 1");
        // Text that is no date isn't rejected: there is no month 31, so 31/31/2021 goes out as
        // typed, and an empty date as ''. The selector -2 passes through as well.
        row("commission range no dates", "Commission_Covered_By_Date_Range", {"31/31/2021", "", -2},
            "Billing..sp_Zeva_Commission_Covered_By_Date_Range '31/31/2021', '', -2");
        row("stations keep their blank", "Stations", {}, "Billing..sp_billing_load_stations ");
        // The number is sent bare, the code in quotes after trimming and upper-casing: " xr "
        // becomes 'XR'. The spacing after commas differs between members and is compared too.
        row("rates", "Rates", {2, " xr "}, "Billing..sp_Load_Rates 2,'XR'");
        row("receivable rates", "Rates_AR", {"lb"}, "Billing..sp_Zeva_Load_Rates 'LB'");
        row("revenue centres", "Revenue_Centers", {}, "Billing..sp_billing_load_tbcorevenuecode");
        row("active revenue centres", "Revenue_Centers_Active", {}, "Billing..sp_Billing_Load_Active_Revenue_Centers");
        row("revenue centre item", "Revenue_Center_Items", {" xr", "ct'1 ", 2},
            "Billing..sp_display_revenue_center_item 'XR','CT''1', 2");
        row("item status negative type", "Item_Status", {"us", "a1", -1},
            "Billing..sp_billing_see_exam_status 'US','A1',-1");
        row("rooms", "Rooms_Varying_Sort", {3}, "Billing..sp_billing_load_rooms 3");
        row("companies, empty text", "Accounts", {"", 3}, "Billing..sp_billing_searchcompany '', 3");
        row("company apostrophe", "Accounts", {" acme's ", 1}, "Billing..sp_billing_searchcompany 'ACME''S', 1");
        row("business classes", "Business_Class", {"", "1"}, "Build_File..sp_Bui_Search_BusinessClass '', '1'");
        row("business class trimmed type", "Business_Class", {" gov ", " 3 "},
            "Build_File..sp_Bui_Search_BusinessClass 'GOV', '3'");
        // The type comes in as the string "99" yet goes out without quotes, while Business_Class
        // above quotes its type.
        row("hospital number bare type", "HospitalNumber", {"00012 ", "", "", "99"},
            "Billing..sp_billing_searchhospnum '00012', '', '',99");
        row("hospital number lower case", "HospitalNumber", {" ab1", " x ", "y'", "1"},
            "Billing..sp_billing_searchhospnum 'AB1', 'X', 'Y''',1");
        row("zip code", "ZipCode", {" 6000 ", "", 3}, "Billing..sp_billing_searchzipcode '6000', '', 3");
        // The status is trimmed and upper-cased, the type isn't: its leading blank survives inside
        // the quotes.
        row("civil status type unchanged", "CivilStatus", {"s", " 1"}, "Billing..sp_zeva_searchcivilstatus 'S', ' 1'");
        row("nationality", "Nationality", {"filipino", 1}, "Billing..sp_zeva_searchnationality 'FILIPINO', 1");
        row("religion empty", "Religion", {"", -4}, "Billing..sp_zeva_searchreligion '', -4");
        row("master file", "Master_File", {" 00012 ", "", 1}, "Billing..sp_Zeva_SearchTbMaster '00012','',1");
        row("user details", "UserID_Details", {" e1"}, "Billing..sp_zeva_search_password 'E1'");
        row("doctors", "Doctors", {},
            "select '' as dumm, isnull(lastname,'') + ', ' + isnull(firstname,'')  + ' ' + isnull(middlename,'') "
            "as doctorname, doctorid from build_file..tbcodoctor tbcodoctor order by lastname, firstname ");
        // Type 1 is an exact match on the doctor's code. The second argument has no part in the
        // statement for types 1 and 2.
        row("doctor by code", "Doctor", {"d1 ", "ignored", 1},
            "select isnull(lastname,'') as lastname, isnull(firstname,'') as firstname, isnull(middlename,'') as "
            "middlename from build_file..tbcodoctor tbcodoctor where doctorid = 'D1'");
        row("doctor by last name keeps case", "Doctor", {" Dela ", "ignored", 2},
            "select '' as dumm, isnull(lastname,'') + ', ' + isnull(firstname,'')  + ' ' + isnull(middlename,'') "
            "as doctorname, doctorid from build_file..tbcodoctor tbcodoctor where lastname like 'Dela' + '%' order "
            "by lastname, firstname ");
        // With type 3 the two names are treated differently: o'brien keeps its lower case, as in
        // type 2, while ana becomes ANA. Both lose their outer blanks, and the % added in the SQL
        // makes each a match on the beginning of the name.
        row("doctor by both names", "Doctor", {" o'brien", " ana ", 3},
            "select '' as dumm, isnull(lastname,'') + ', ' + isnull(firstname,'')  + ' ' + isnull(middlename,'') "
            "as doctorname, doctorid from build_file..tbcodoctor tbcodoctor where lastname like 'o''brien' + '%' "
            "and firstname like 'ANA' + '%' order by lastname, firstname ");
        // The tail shared by both user statements. One arg() call fills %1 and %2 together, so a %
        // sign in the first value isn't taken for a placeholder. The capitals in ltriM and And
        // matter, as the comparison is case-sensitive.
        const QString user = QStringLiteral(
            "from password..tbpasswordmain where upper(ltrim(rtrim(employeeid))) = '%1' And "
            "upper(ltriM(rtrim(Password))) = '%2' and (departmentid = '2' or departmentid = '00') ");
        row("billing user", "Billing_User", {" e1 ", "pass'w"},
            "select employeeid, ltrim(rtrim(isnull(lastname,''))) + ', ' + ltrim(rtrim(isnull(firstname,''))) + ' ' "
            "+ ltrim(rtrim(isnull(middlename,''))) as patientname, ltrim(rtrim(isnull(lastname,''))) as lastname, "
            "ltrim(rtrim(isnull(firstname,''))) as firstname, ltrim(rtrim(left(isnull(middlename,''),1))) as "
            "middlename "
                + user.arg("E1", "PASS''W"));
        // An empty password doesn't drop its condition; the statement then compares with ''.
        row("user id", "UserId", {"e1", ""}, "select employeeid " + user.arg("E1", ""));
    }
    void commandText()
    {
        QFETCH(QString, member);
        QFETCH(QVariantList, args);
        QFETCH(QString, expected);
        // The result is closed inside the lambda, while sentBy() still collects. The list of one
        // item means that the search sends exactly one command and that closing adds none.
        QCOMPARE(membertest::sentBy(m_db, [&] { SearchProcedures().Rows(member, args).close(); }),
                 QStringList{expected});
        QVERIFY(!SearchRecordset().isOpen());
    }

    // The five user-detail functions send the same command and differ in the value they return
    // from its answer. The argument " e1' " tests trimming, upper-casing and doubling together: it
    // ends as 'E1'''.
    void valueFunctionText_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected");
        for (const char *m : {"Password_Last_Name", "Password_First_Name", "Password_Middle_Name",
                              "Password_Position", "Password_Department"})
            QTest::newRow(m) << QString::fromLatin1(m) << " e1' " << "Billing..sp_zeva_search_password 'E1'''";
        QTest::newRow("billing clerk") << "Billing_Clerk" << " 123b "
                                       << "Select billingclerk from Patient_Data..tbpatient where idnum = '123B'";
    }
    void valueFunctionText()
    {
        QFETCH(QString, member);
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        // Neither E1' nor 123B is in the fixture, so the value is empty: a search without a match
        // gives "" rather than an error.
        QCOMPARE(SearchProcedures().Value(member, {argument}).toString(), QString());
        QCOMPARE(m_db.commands(), QStringList{expected});
        QVERIFY(!SearchRecordset().isOpen());
    }

    // What the callers read: the user's details, upper-cased, one call each.
    void valueFunctions()
    {
        QCOMPARE(SearchProcedures().Value(QStringLiteral("Password_Last_Name"), {" e1 "}).toString(), "DELA CRUZ");
        // The middle name of E1 is NULL and the user "nobody" below has no row at all; both read
        // as "".
        QCOMPARE(SearchProcedures().Value(QStringLiteral("Password_Middle_Name"), {"e1"}).toString(), "");
        QCOMPARE(SearchProcedures().Value(QStringLiteral("Password_Department"), {"e1"}).toString(), "BILLING");
        QCOMPARE(SearchProcedures().Value(QStringLiteral("Password_Position"), {"nobody"}).toString(), "");
        QCOMPARE(SearchProcedures().Value(QStringLiteral("Billing_Clerk"), {"12345"}).toString(), "ANA");
        QVERIFY(!SearchRecordset().isOpen());
    }

    // The company list: every company for an empty text, name first and
    // account second, by name; a typed text resolves by code or by name.
    void companies()
    {
        QCOMPARE(rowsOf(rows("Accounts", {"", 3}), {"Company", "AccountNum"}),
                 (QStringList{"ACME TRADING|C002", "O'NEIL CORP|C003", "PERSONAL|PERSONAL", "ZETA FOODS|C001"}));
        SharedRecordset &list = rows("Accounts", {"", 3});
        // rowsOf() reads by name and can't see positions, so the field order is checked on the
        // open result, which then has to be closed by hand.
        QCOMPARE(list.rows().fieldName(0), QStringLiteral("Company"));
        QCOMPARE(list.rows().fieldName(1), QStringLiteral("AccountNum"));
        list.close();
        // Type 3 matches the beginning of the name: PERSONAL and ZETA FOODS also contain an A, but
        // ACME TRADING alone starts with one.
        QCOMPARE(rowsOf(rows("Accounts", {" a", 3}), {"AccountNum"}), QStringList{"C002"});
        QCOMPARE(rowsOf(rows("Accounts", {"c001", 1}), {"AccountNum", "Company"}), QStringList{"C001|ZETA FOODS"});
        QCOMPARE(rowsOf(rows("Accounts", {"o'neil corp", 2}), {"AccountNum"}), QStringList{"C003"});
        // Type 1 goes by account code, so a company's name finds nothing, and that is an empty
        // result, not an error.
        QCOMPARE(rowsOf(rows("Accounts", {"ZETA FOODS", 1}), {"AccountNum"}), QStringList{});
        // An unknown type does raise db::Error, and the check after it makes sure that the failed
        // search leaves no result open.
        QVERIFY_THROWS_EXCEPTION(db::Error, rows("Accounts", {"", 7}));
        QVERIFY(!SearchRecordset().isOpen());
    }

    void businessClasses()
    {
        // Type 1 lists the classes by classification, not in the order they were inserted (G, C,
        // P). Types 2 and 3 below look up by code and by classification.
        QCOMPARE(rowsOf(rows("Business_Class", {"", "1"}), {"Classification", "code"}),
                 (QStringList{"CORPORATE|C", "GOVERNMENT|G", "PERSONAL|P"}));
        QCOMPARE(rowsOf(rows("Business_Class", {"g", "2"}), {"code"}), QStringList{"G"});
        QCOMPARE(rowsOf(rows("Business_Class", {"personal", "3"}), {"code"}), QStringList{"P"});
    }

    void patientAndZipCode()
    {
        // The stored last name ' dela cruz ' is trimmed but keeps its case here, whereas clsMaster
        // upper-cases it.
        QCOMPARE(rowsOf(rows("HospitalNumber", {"00012", "", "", "99"}),
                        {"PatientName", "Housestreet", "Barangay", "ZipCode"}),
                 // No middle name: the name ends after the first, no blank.
                 QStringList{"dela cruz, juan|12 Rizal|Lahug|6000"});
        QCOMPARE(rowsOf(rows("HospitalNumber", {"99999", "", "", "99"}), {"PatientName"}), QStringList{});
        QCOMPARE(rowsOf(rows("ZipCode", {"6014", "", 3}), {"Town", "Province"}), QStringList{"MANDAUE|CEBU"});
    }

    // The commission run: the last number, a run by its number, and the
    // untagged exam lines of the period (both whole end days) and centre.
    void commissions()
    {
        QCOMPARE(rowsOf(rows("Commission_Last_Number"), {"LastCommissionNum"}), QStringList{"0000000007"});
        SharedRecordset &run = rows("Commission", {"0000000007"});
        QCOMPARE(run.recordCount(), 1L);
        QCOMPARE(run.text("runtime"), QStringLiteral("09:15 am"));
        QCOMPARE(run.text("RevenueID"), QStringLiteral("XR"));
        QVERIFY(!run.value("EndingDate").isNull());
        run.close();
        // Sent as typed; the look-up ignores the blanks around it.
        QCOMPARE(rowsOf(rows("Commission", {" 0000000007 "}), {"RevenueID"}), QStringList{"XR"});
        QCOMPARE(rowsOf(rows("Commission", {"0000000008"}), {"RevenueID"}), QStringList{});
        // Selector 1 takes centre XR. C1AR at midnight on 1 March and C2AR at 23:59 on 31 March
        // are inside; C3AR, at midnight on 1 April, is out. C2AR has '' as its commission number
        // and counts as untagged, like NULL, while C4AR carries 0000000006 and is dropped. C6AR
        // comes from the out-patient table.
        QCOMPARE(rowsOf(rows("Commission_Covered_By_Date_Range", {"03/01/2021", "03/31/2021", 1}), {"IDNum", "RefNum"}),
                 (QStringList{"12345|C1AR", "12345|C2AR", "P100|C6AR"}));
        // Selector 2 gives the US line, C5AR; selector 3 below matches none of the fixture's
        // lines.
        QCOMPARE(rowsOf(rows("Commission_Covered_By_Date_Range", {"3/1/2021", "3/31/2021", 2}), {"RefNum"}),
                 QStringList{"C5AR"});
        QCOMPARE(rowsOf(rows("Commission_Covered_By_Date_Range", {"3/1/2021", "3/31/2021", 3}), {"RefNum"}),
                 QStringList{});
    }

    // Civil status, nationality and religion have no code file: the values
    // the master file holds.
    void valuesInUse()
    {
        // Patient 00014 has no civil status, and the list leaves that NULL out. The values keep
        // the case in which they are stored, M and s.
        QCOMPARE(rowsOf(rows("CivilStatus", {"", "1"}), {"CivilStatus"}), (QStringList{"M", "s"}));
        QCOMPARE(rowsOf(rows("CivilStatus", {" s ", "2"}), {"CivilStatus"}), QStringList{"s"});
        // The fixture's one religion is in Patient_Data__tbmaster2, and this list still comes back
        // empty.
        QCOMPARE(rowsOf(rows("Religion", {"", 1}), {"Religion"}), QStringList{});
        QVERIFY_THROWS_EXCEPTION(db::Error, rows("Nationality", {"", 3}));
    }

    void doctors()
    {
        QCOMPARE(rowsOf(rows("Doctor", {" d3", "", 1}), {"lastname", "firstname", "middlename"}),
                 QStringList{"SANTOS|PEDRO|Q"});
        // The match ignores case, so dela finds both DELA CRUZ and Dela Rosa. Last name, then
        // first name sets the order: ANTON (D4), JOSE (D1), then Rosa (D2).
        QCOMPARE(rowsOf(rows("Doctor", {"dela", "", 2}), {"doctorid"}), (QStringList{"D4", "D1", "D2"}));
        QCOMPARE(rowsOf(rows("Doctor", {"DELA C", "jo", 3}), {"doctorname"}), QStringList{"DELA CRUZ, JOSE M"});
        QCOMPARE(rowsOf(rows("Doctors"), {"doctorid"}), (QStringList{"D4", "D1", "D2", "D3"}));
    }

    // The user statements compare a clear password, which is never stored
    // (only its hash): they find nobody rather than let anyone in.
    void userStatementsFindNobody()
    {
        // E1 is in the fixture with department 2, so the code and department conditions could be
        // met and the password condition is the one under test. No rows or a db::Error both pass.
        for (const char *member : {"Billing_User", "UserId"}) {
            try {
                QCOMPARE(rows(member, {"E1", "x"}).recordCount(), 0L);
            } catch (const db::Error &) {
            }
            // Stands outside the try block, so that it also runs after an exception.
            SearchRecordset().close();
        }
    }

    // The master record, in full: trimmed and upper-cased, NULL as "",
    // the second part where the first has nothing, no birth date as "0".
    void masterRecordInFull()
    {
        clsMaster m;
        QVERIFY(m.OpenMasterFile(QStringLiteral(" 00012 "), false));
        QVERIFY(!SearchRecordset().isOpen());
        QCOMPARE(m_db.commands(), QStringList{"Billing..sp_Zeva_SearchTbMaster '00012','',1"});
        QCOMPARE(m.HospitalNumber, QStringLiteral("00012"));
        QCOMPARE(m.LastName, QStringLiteral("DELA CRUZ"));
        QCOMPARE(m.MiddleName, QString());
        QCOMPARE(m.Town, QStringLiteral("CEBU"));
        QCOMPARE(m.Sex, QStringLiteral("M"));
        QCOMPARE(m.BirthDate, QStringLiteral("02/03/1950"));
        QCOMPARE(m.Nationality, QStringLiteral("FILIPINO"));
        QCOMPARE(m.ContactName, QStringLiteral("ROSA"));
        QCOMPARE(m.Spouse, QStringLiteral("MARIA"));
        QCOMPARE(m.SpouseName, m.Spouse);
        QCOMPARE(m.FatherName, QStringLiteral("PEDRO"));
        QCOMPARE(m.EmployerName, QStringLiteral("ACME"));
        QCOMPARE(m.SSSGSISNum, QStringLiteral("03-123"));
        // The flag follows SeniorCitizenID: SC-77 sets it, and the NULL of patient 00013 clears it
        // on the next read of the same object.
        QVERIFY(m.SeniorCitizen);
        QCOMPARE(m.PatientStatus, QString());

        QVERIFY(m.OpenMasterFile(QStringLiteral("00013"), false));
        // 1900-01-01 counts as no birth date, like the NULL of patient 00014 further down.
        QCOMPARE(m.BirthDate, QStringLiteral("0"));
        // Patient 00013 has no row in Patient_Data__tbmaster2; the record is found all the same,
        // with this field empty.
        QCOMPARE(m.Nationality, QString());
        QVERIFY(!m.SeniorCitizen);
        QCOMPARE(m.PatientStatus, QStringLiteral("B"));
        QVERIFY(m.OpenMasterFile(QStringLiteral("00014"), false));
        QCOMPARE(m.BirthDate, QStringLiteral("0"));
        QCOMPARE(m.Spouse, QString());
    }

    void masterRecordCoreOnly()
    {
        clsMaster m;
        QVERIFY(m.OpenMasterFile(QStringLiteral("00012"), false));
        // The true asks for the core fields only. The full read before it fills the others, so
        // that it shows whether they are left alone; a caller who mixes both reads on one object
        // holds fields of two patients.
        QVERIFY(m.OpenMasterFile(QStringLiteral("00013"), true));
        QCOMPARE(m.LastName, QStringLiteral("SANTOS"));
        QCOMPARE(m.Housestreet, QString());
        // The full fields keep the earlier patient's values.
        QCOMPARE(m.Nationality, QStringLiteral("FILIPINO"));
        QCOMPARE(m.BirthDate, QStringLiteral("02/03/1950"));
    }

    // No patient: false, and nothing of the patient read before is left.
    void masterRecordNotFound()
    {
        // The object is filled first, so that empty fields afterwards prove a reset and not just a
        // new object.
        clsMaster m;
        QVERIFY(m.OpenMasterFile(QStringLiteral("00012"), false));
        QVERIFY(!m.OpenMasterFile(QStringLiteral("99999"), false));
        QVERIFY(!SearchRecordset().isOpen());
        QCOMPARE(m.LastName, QString());
        QCOMPARE(m.Nationality, QString());
        QVERIFY(!m.SeniorCitizen);
    }
};

// Makes a main() with a QCoreApplication, which needs no display. The .moc file has to be included
// after it because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestSearchMembers)
#include "test_search_members.moc"
