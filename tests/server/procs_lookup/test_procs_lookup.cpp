// The search and look-up procedures, called with the command text the
// windows send, on a fresh database with a small fixture.

#include "server/Server.h"
#include "tests/support/ServerSession.h"

#include <QDate>
#include <QtTest>


namespace {

// Expected lists in the test tables are worked out by hand from these rows, so changing one can
// alter many results. Several rows are there for an edge: admission 100004 points to hospital
// number 9999, which has no master row; 1005 is stored in lower case; 1006 has neither a visit nor
// a birth date; 1007 has a letter beyond ASCII; doctor bill 3 carries the code '0012' beside two
// items under '12'; and company code c001 repeats C001 in another case.
const char *kFixture = R"SQL(
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Housestreet, Town, AccountNum) VALUES
 ('1001', 'DELA CRUZ', 'JUAN', 'SANTOS', 'M', '1975-03-09 00:00:00.000', '12 RIZAL ST', 'MAKATI', NULL),
 ('1002', 'DELA CRUZ', 'MARIA', 'REYES', 'F', '1980-07-15 00:00:00.000', NULL, NULL, NULL),
 ('1003', 'DELGADO', 'PEDRO', NULL, 'M', '1990-01-01 00:00:00.000', NULL, NULL, 'C002'),
 ('1004', 'SANTOS', 'ANA', 'LIM', 'F', '1975-03-20 00:00:00.000', NULL, NULL, NULL),
 ('1005', 'reyes', 'jose', NULL, 'M', '2001-11-30 00:00:00.000', NULL, NULL, NULL),
 ('1006', 'DELMAR', 'ROSA', NULL, 'F', NULL, NULL, NULL, NULL),
 ('1007', 'PEÑA', 'LUZ', NULL, 'F', NULL, NULL, NULL, NULL);
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, BillingDate, isMultiple) VALUES
 ('100001', '1001', 'PERSONAL', '2024-01-05 08:00:00.000', '2024-01-10 12:00:00.000', '2024-01-10 12:00:00.000', 0),
 ('100002', '1001', 'C001', '2024-06-01 09:30:00.000', NULL, NULL, 1),
 ('100003', '1003', 'C002', '2024-02-01 10:00:00.000', '2024-02-03 10:00:00.000', NULL, 0),
 ('100004', '9999', 'PERSONAL', '2024-02-02 10:00:00.000', NULL, NULL, 0);
INSERT INTO Patient_Data__tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate, billingdate) VALUES
 ('P000001', '1001', 'PERSONAL', '2024-03-03 08:00:00.000', '2024-03-03 11:00:00.000', NULL),
 ('P000002', '1002', 'C001', '2024-04-04 08:00:00.000', NULL, NULL),
 ('12345B', '1004', 'PERSONAL', '2024-05-05 08:00:00.000', NULL, NULL),
 ('P000003', '1007', 'PERSONAL', '2024-05-06 08:00:00.000', NULL, NULL);
INSERT INTO Build_File__tbCoCompany (AccountNum, Company, Status) VALUES
 ('PERSONAL', 'PERSONAL', 'A'), ('C001', 'ACME CORP', 'A'), ('C002', 'BETA HMO', 'A');
INSERT INTO Billing__tbZevaMultipleCompanyMaster (IDNum, PrimaryAccount, Account1, Account2, Account3) VALUES
 ('100002', 'C001', 'C002', 'c001', ''),
 ('100003', 'C002', 'X999', NULL, NULL);
INSERT INTO Build_File__tbCoDoctorBill (DoctorBillID, DoctorID, Description, Amount) VALUES
 (1, '12', 'CONSULTATION', 500), (2, '12', 'CONFINEMENT VISIT', 800), (3, '0012', 'PROCEDURE FEE', 1500),
 (4, '15', 'CONSULTATION', 600);
INSERT INTO Build_File__tbCoAdmPackage (PackageID, Package, Gender, RateF) VALUES
 ('PK01', 'APPENDECTOMY PACKAGE', '', 45000), ('PK02', 'NORMAL DELIVERY PACKAGE', 'F', 30000),
 ('PK03', 'CIRCUMCISION PACKAGE', 'M', 5000);
INSERT INTO Build_File__tbCoExam (RevenueID, ItemID, Description, SectionID, RateE, RateF) VALUES
 ('LB', 'CBC', 'COMPLETE BLOOD COUNT', 'HEM', 250, 300), ('LB', 'FBS', 'FASTING BLOOD SUGAR', 'CHEM', 150, 180);
INSERT INTO Build_File__tbCoSection (SectionID, RevenueID, SectionName) VALUES
 ('HEM', 'LB', 'HEMATOLOGY'), ('CHEM', 'LB', 'CHEMISTRY');
INSERT INTO Build_File__tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES
 ('123', 'DELOS SANTOS', 'ARIEL', 'M'), ('124', 'DELGADO', 'BEN', NULL), ('200', 'ANG', 'CARLO', 'T');
INSERT INTO Build_File__tbCoRevenueCode (RevenueID, ItemName) VALUES ('LB', 'LABORATORY'), ('XR', 'X-RAY');
INSERT INTO Build_File__tbCoDocCategory (CategoryID, Category) VALUES ('1', 'SURGEON'), ('2', 'INTERNIST');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, AccountNum) VALUES ('100001', '1001', 'PERSONAL');
)SQL";

// Order and letter case both count, because the whole list is compared with the result's headers.
// The tests then read cells by these positions: 1 is the admission number, 8 the account code, 9
// IN or OUT and 10 the payer's name.
const QStringList kListColumns = {"HospNum",   "IDNum",   "LastName",    "FirstName",  "MiddleName",
                                  "AdmDate",   "dcrDate", "BillingDate", "AccountNum", "PatientType", "Company"};

// Reads each cell as text, so NULL and empty text look the same in the returned list. A test that
// needs the difference has to call isNull on the cell itself.
QStringList column(const srv::ResultSet &rs, int index)
{
    QStringList out;
    for (const auto &row : rs.rows)
        out << row.value(index).toString();
    return out;
}

// Takes its list by value, so the caller's copy keeps its order. Tests wrap both the found and the
// expected keys in it when only the set of hits matters; where order is part of the result they
// compare the plain column instead.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

// Takes the difference in years and drops one while this year's birthday is still ahead. Someone
// born 2001-11-30 is 2024 - 2001 = 23, less one, so 22 on 2024-11-29, and 23 a day later. A birth
// on 29 February counts from 1 March in a common year, as 28 is still below 29.
int ageOn(const QDate &birth, const QDate &today)
{
    int age = today.year() - birth.year();
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day()))
        --age;
    return age;
}

} // namespace

// QtTest runs initTestCase first and then the slots in the order they are declared, feeding each
// test from the slot of the same name ending in _data. All of them share one database, so a test
// that adds patients or doctor bills does so in a transaction and rolls it back, or the later
// lists would gain rows.
class TestProcsLookup : public QObject {
    Q_OBJECT

private:
    // Opened once in initTestCase and used by every test after it. The arrow reaches the server
    // calls, such as execute and beginTransaction, while the dot reaches the helper's own open and
    // errorOf.
    testsupport::ServerSession m_db;

    // The test's own calls, written as the windows send them.
    srv::ResultSet run(const QString &command)
    {
        // Keeps the first result set alone. A refused command can surface here as srv::SqlError,
        // so tests that expect a refusal go through errorOf, and tests with an open transaction
        // catch the exception themselves.
        return testsupport::ServerSession::firstSet(m_db->execute(command));
    }

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        // The fixture holds a letter beyond ASCII, hence the explicit UTF-8 conversion. When this
        // check fails, QtTest runs none of the test functions, so they never meet a database
        // without its rows.
        QVERIFY(m_db.open(QStringLiteral("lookup.db"), QString::fromUtf8(kFixture)));
    }

    // The three loading procedures of the search list, as the list sends them.
    void admissionList_data()
    {
        // After the procedure name, the columns follow the order of its arguments: name, hospital
        // number, admission number. An empty text leaves that criterion out.
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hosp");
        QTest::addColumn<QString>("adm");
        QTest::addColumn<QStringList>("ids");

        const QString in = "sp_ZEVA_LoadInPatients", out = "sp_ZEVA_LoadOutPatients",
                      both = "sp_ZEVA_LoadAllAdmissions";
        // DELA matches both DELA CRUZ patients, but only 1001 has inpatient stays, so 1002 adds
        // nothing here. DELGADO begins with DEL and stays out.
        QTest::newRow("name prefix, in") << in << "DELA" << "" << "" << QStringList{"100001", "100002"};
        QTest::newRow("name prefix, out") << out << "DELA" << "" << "" << QStringList{"P000001", "P000002"};
        QTest::newRow("name prefix, both")
            << both << "DELA" << "" << "" << QStringList{"100001", "100002", "P000001", "P000002"};
        // One letter fewer lets in DELGADO and his stay 100003. DELMAR matches as well, yet has no
        // visit and so gives no row in a list of admissions.
        QTest::newRow("short prefix spans names")
            << in << "DEL" << "" << "" << QStringList{"100001", "100002", "100003"};
        QTest::newRow("lower-case text") << in << "del" << "" << "" << QStringList{"100001", "100002", "100003"};
        QTest::newRow("last, first") << both << "DELA CRUZ, MARIA" << "" << "" << QStringList{"P000002"};
        // The part after the comma is a prefix too: J finds JUAN and leaves out MARIA, who shares
        // the last name.
        QTest::newRow("last, first prefix") << both << "DELA CRUZ, J" << "" << ""
                                            << QStringList{"100001", "100002", "P000001"};
        QTest::newRow("last, first, middle") << both << "DELA CRUZ, MARIA, R" << "" << ""
                                             << QStringList{"P000002"};
        // An empty part before the comma sets no condition on the last name, so the first name
        // searches alone.
        QTest::newRow("first name only") << both << ", ANA" << "" << "" << QStringList{"12345B"};
        // A typed % or _ works as a wildcard inside the text: D%Z reaches DELA CRUZ, while DELGADO
        // and DELMAR have no Z to match.
        QTest::newRow("wildcard percent") << both << "D%Z" << "" << ""
                                          << QStringList{"100001", "100002", "P000001", "P000002"};
        QTest::newRow("wildcard underscore") << both << "_ANTOS" << "" << "" << QStringList{"12345B"};
        QTest::newRow("admission number, in") << in << "" << "" << "100003" << QStringList{"100003"};
        // 100003 is an inpatient number, so the outpatient procedure must come back empty rather
        // than look in the other table.
        QTest::newRow("admission number, out") << out << "" << "" << "100003" << QStringList{};
        QTest::newRow("admission number, both") << both << "" << "" << "100003" << QStringList{"100003"};
        // Numbers match whole, never as a prefix: 10000 is not 100001.
        QTest::newRow("admission number is whole, both") << both << "" << "" << "10000" << QStringList{};
        QTest::newRow("admission number is whole, in") << in << "" << "" << "10000" << QStringList{};
        QTest::newRow("consultation number is whole") << out << "" << "" << "P00000" << QStringList{};
        QTest::newRow("hospital number is whole") << both << "" << "100" << "" << QStringList{};
        QTest::newRow("consultation number") << both << "" << "" << "12345B" << QStringList{"12345B"};
        QTest::newRow("consultation number, lower case") << out << "" << "" << "12345b" << QStringList{"12345B"};
        QTest::newRow("hospital number, both")
            << both << "" << "1001" << "" << QStringList{"100001", "100002", "P000001"};
        QTest::newRow("hospital number, in") << in << "" << "1001" << "" << QStringList{"100001", "100002"};
        // Blanks around the number are dropped before the match. Only P000001 comes back because
        // the outpatient procedure leaves out the same patient's two stays.
        QTest::newRow("hospital number untrimmed") << out << "" << " 1001  " << "" << QStringList{"P000001"};
        // The visit must be listed although hospital number 9999 has no master row. A plain inner
        // join to the master file would lose it.
        QTest::newRow("patient missing from master") << both << "" << "9999" << "" << QStringList{"100004"};
        QTest::newRow("letter beyond ASCII") << both << "PEÑ" << "" << "" << QStringList{"P000003"};
        QTest::newRow("letter beyond ASCII, lower case") << both << "peñ" << "" << "" << QStringList{"P000003"};
        // Guards against turning the prefix into a range with an ASCII upper end: Ñ sorts after Z
        // by character code, so a range from PE to PEZ would miss PEÑA.
        QTest::newRow("prefix ends before a letter beyond ASCII") << both << "PE" << "" << "" << QStringList{"P000003"};
        QTest::newRow("no hit") << both << "ZZZ" << "" << "" << QStringList{};
        // The text contains commas of its own, so it is split like a typed name. It has to end in
        // an empty list, not in an error.
        QTest::newRow("hint text searched as a name")
            << both << "ENTER THE NAME (LAST, FIRST, MIDDLE), ADMISSION NO. OR HOSPITAL NO. (PREFIXED BY AN H)"
            << "" << "" << QStringList{};
        // With no criterion the answer is an empty list, not every admission on file. The row
        // after it holds blanks to the same rule.
        QTest::newRow("nothing to search") << both << "" << "" << "" << QStringList{};
        QTest::newRow("blanks only") << both << "   " << "  " << " " << QStringList{};
        // Criteria narrow each other: DELA alone finds 1001 and 1002, and the hospital number
        // leaves only the visit of 1002.
        QTest::newRow("criteria combine") << both << "DELA" << "1002" << "" << QStringList{"P000002"};
    }

    void admissionList()
    {
        QFETCH(QString, procedure);
        QFETCH(QString, name);
        QFETCH(QString, hosp);
        QFETCH(QString, adm);
        QFETCH(QStringList, ids);
        // All four texts go into one arg call, which fills the markers in a single pass; chained
        // calls would scan the inserted text again and could take a typed % with a digit for a
        // marker. The texts are placed between quotes as they are, so a new row with an apostrophe
        // would have to double it.
        const srv::ResultSet rs =
            run(QStringLiteral("Billing..%1 '%2','%3','%4'").arg(procedure, name, hosp, adm));
        // Checked for rows without hits as well, so an empty result must still carry its full set
        // of headers.
        QCOMPARE(rs.columns, kListColumns);
        // Only the set of admissions is compared here; the two row-value tests below check the
        // order.
        QCOMPARE(sorted(column(rs, 1)), sorted(ids));
    }

    void admissionListRowValues()
    {
        const srv::ResultSet rs = run("Billing..sp_ZEVA_LoadAllAdmissions '','1001',''");
        // The count is cast because QCOMPARE wants both sides to be of the same type.
        QCOMPARE(rs.rows.size(), size_t(3));
        // Latest visit first within one patient.
        QCOMPARE(column(rs, 1), (QStringList{"100002", "P000001", "100001"}));
        // The dates 2024-06-01, 2024-03-03 and 2024-01-05 put the outpatient visit between the two
        // stays, so the two kinds are merged by date and not listed one after the other. That
        // makes row 2 the oldest stay, 100001, and row 0 the open one, 100002.
        const auto &adm = rs.rows.at(2);
        QCOMPARE(adm.at(0).toString(), QStringLiteral("1001"));
        QCOMPARE(adm.at(2).toString(), QStringLiteral("DELA CRUZ"));
        QCOMPARE(adm.at(3).toString(), QStringLiteral("JUAN"));
        QCOMPARE(adm.at(4).toString(), QStringLiteral("SANTOS"));
        // Only the day is compared, which leaves the form of the time part free.
        QVERIFY(adm.at(5).toString().startsWith("2024-01-05"));
        QVERIFY(adm.at(6).toString().startsWith("2024-01-10"));
        QCOMPARE(adm.at(8).toString(), QStringLiteral("PERSONAL"));
        QCOMPARE(adm.at(9).toString(), QStringLiteral("IN"));
        QCOMPARE(adm.at(10).toString(), QStringLiteral("PERSONAL"));
        const auto &open = rs.rows.at(0);
        QVERIFY(open.at(6).isNull()); // not discharged
        QCOMPARE(open.at(8).toString(), QStringLiteral("C001"));
        QCOMPARE(open.at(10).toString(), QStringLiteral("ACME CORP")); // the payer's name beside its code
        QCOMPARE(rs.rows.at(1).at(9).toString(), QStringLiteral("OUT"));
    }

    void nameListRowValues()
    {
        const srv::ResultSet rs = run("Billing..sp_ZEVA_LoadAllAdmissions 'DEL','',''");
        // Each row is folded into one text, so a mismatch in order or in any of the six cells
        // shows up in a single comparison. DELA CRUZ sorts before DELGADO, and JUAN before MARIA
        // within the same last name.
        QStringList seen;
        for (const auto &r : rs.rows)
            seen << QStringList{r.at(0).toString(), r.at(1).toString(), r.at(3).toString(),
                                r.at(4).toString(), r.at(8).toString(), r.at(9).toString()}
                        .join(QLatin1Char('|'));
        // By name, then the patient's latest visit first; a missing middle name stays empty.
        QCOMPARE(seen, (QStringList{"1001|100002|JUAN|SANTOS|C001|IN", "1001|P000001|JUAN|SANTOS|PERSONAL|OUT",
                                    "1001|100001|JUAN|SANTOS|PERSONAL|IN", "1002|P000002|MARIA|REYES|C001|OUT",
                                    "1003|100003|PEDRO||C002|IN"}));
        // Joining the cells hid whether the middle name was NULL or empty, so the last row, PEDRO
        // of 1003, is asked directly.
        QVERIFY(rs.rows.back().at(4).isNull());
    }

    void admissionListRefusals_data()
    {
        QTest::addColumn<QString>("command");
        // The procedure takes three values; a fourth has to be refused and not silently ignored.
        QTest::newRow("four values") << "Billing..sp_ZEVA_LoadInPatients 'A','','',''";
    }

    void admissionListRefusals()
    {
        QFETCH(QString, command);
        // The message must name the procedure, so an error that does not say which call failed is
        // not enough.
        QVERIFY(m_db.errorOf(command).contains("sp_ZEVA_LoadInPatients", Qt::CaseInsensitive));
    }

    // The patient picker binds the result by position.
    void consultations_data()
    {
        // A single text serves for both kinds of search: 1001 is matched as a hospital number,
        // DELA as a name prefix, and a comma splits last from first name.
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("hospital number") << "1001" << QStringList{"100001", "100002", "P000001"};
        QTest::newRow("hospital number untrimmed") << "1002 " << QStringList{"P000002"};
        QTest::newRow("last name") << "DELA" << QStringList{"100001", "100002", "P000001", "P000002"};
        QTest::newRow("last, first") << "DELA CRUZ, MARIA" << QStringList{"P000002"};
        QTest::newRow("unknown number") << "4242" << QStringList{};
        QTest::newRow("empty") << "" << QStringList{};
    }

    void consultations()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, ids);
        const srv::ResultSet rs =
            run(QStringLiteral("Billing..sp_ZEVA_Load_AllConsultationsInAndOut '%1'").arg(search));
        // The layout differs from the admission lists: the admission number sits at position 8
        // here, not 1, with the account code just before it.
        QCOMPARE(rs.columns.size(), 10);
        QCOMPARE(rs.columns.at(0), QStringLiteral("HospNum"));
        QCOMPARE(rs.columns.at(7), QStringLiteral("AccountNum"));
        QCOMPARE(rs.columns.at(8), QStringLiteral("IDNum"));
        QCOMPARE(sorted(column(rs, 8)), sorted(ids));
    }

    void consultationPositions()
    {
        // Hospital number 1002 has a single visit, so the row is certain without relying on any
        // order.
        const srv::ResultSet rs = run("Billing..sp_ZEVA_Load_AllConsultationsInAndOut '1002'");
        QCOMPARE(rs.rows.size(), size_t(1));
        const auto &row = rs.rows.front();
        QCOMPARE(row.at(0).toString(), QStringLiteral("1002")); // grid column 1
        QCOMPARE(row.at(7).toString(), QStringLiteral("C001"));  // grid column 8
        QCOMPARE(row.at(8).toString(), QStringLiteral("P000002")); // grid column 9
    }

    void masterFile_data()
    {
        // Rows hold the whole command, since the three arguments (name, hospital number, admission
        // number) are tried one at a time.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("hospNums");
        QTest::newRow("name") << "Billing..sp_ZEVA_LoadMasterFile 'DELA', '', ''" << QStringList{"1001", "1002"};
        // DELMAR, 1006, is expected here although the admission lists leave her out: this search
        // returns patients, with or without a visit.
        QTest::newRow("prefix") << "Billing..sp_ZEVA_LoadMasterFile 'DEL', '', ''"
                                << QStringList{"1001", "1002", "1003", "1006"};
        // The stored name is reyes, so the match has to ignore case on the stored side and not
        // only raise the typed text.
        QTest::newRow("stored in lower case") << "Billing..sp_ZEVA_LoadMasterFile 'REY', '', ''" << QStringList{"1005"};
        QTest::newRow("by hospital number") << "Billing..sp_ZEVA_LoadMasterFile '', '1004', ''" << QStringList{"1004"};
        // The admission number is traced to its patient: stay 100003 belongs to 1003.
        QTest::newRow("by admission number") << "Billing..sp_ZEVA_LoadMasterFile '', '', '100003'" << QStringList{"1003"};
        QTest::newRow("no hit") << "Billing..sp_ZEVA_LoadMasterFile 'XYZ', '', ''" << QStringList{};
        QTest::newRow("empty") << "Billing..sp_ZEVA_LoadMasterFile '', '', ''" << QStringList{};
    }

    void masterFile()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, hospNums);
        const srv::ResultSet rs = run(command);
        QCOMPARE(rs.columns, (QStringList{"HospNum", "LastName", "FirstName", "MiddleName", "BirthDate",
                                          "AccountNum"}));
        QCOMPARE(sorted(column(rs, 0)), sorted(hospNums));
    }

    void masterFileAccount()
    {
        const srv::ResultSet rs = run("Billing..sp_ZEVA_LoadMasterFile 'DEL', '', ''");
        // Compared unsorted, which fixes the order by name and also makes sure the accounts
        // checked next belong to the expected patients.
        QCOMPARE(column(rs, 0), (QStringList{"1001", "1002", "1003", "1006"}));
        // Latest visit's account, the master file's own when it has one.
        QCOMPARE(column(rs, 5), (QStringList{"C001", "C001", "C002", ""}));
    }

    void masterSearch_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QStringList>("hospNums");
        // Ages are worked out from the current date, so the expected patients stay right as the
        // years pass. On 2024-06-01, for example, the patient born in 1990 is 34 and the one born
        // in 2001 is 22.
        const QDate today = QDate::currentDate();
        const int pedro = ageOn(QDate(1990, 1, 1), today);
        const int jose = ageOn(QDate(2001, 11, 30), today);
        // Arguments run last name, first name, middle name, sex, hospital number, birth date,
        // lowest age, highest age. Two zeros mean that age is no criterion.
        QTest::newRow("last name") << "'DELA CRUZ','','','','','',0,0" << QStringList{"1001", "1002"};
        QTest::newRow("last name prefix") << "'DEL','','','','','',0,0"
                                          << QStringList{"1001", "1002", "1003", "1006"};
        QTest::newRow("last and first") << "'DELA CRUZ','MA','','','','',0,0" << QStringList{"1002"};
        QTest::newRow("middle name") << "'DELA CRUZ','','SAN','','','',0,0" << QStringList{"1001"};
        QTest::newRow("sex") << "'DEL','','','F','','',0,0" << QStringList{"1002", "1006"};
        // SANTOS belongs to 1004, yet 1003 is expected: a hospital number overrides the name
        // instead of being combined with it.
        QTest::newRow("hospital number wins") << "'SANTOS','','','','1003','',0,0" << QStringList{"1003"};
        QTest::newRow("hospital number alone") << "'','','','','1005','',0,0" << QStringList{"1005"};
        QTest::newRow("birth year") << "'','','','','','1975',0,0" << QStringList{"1001", "1004"};
        // The birth date may stop after the year or the month. March 1975 fits both the 9th and
        // the 20th, so two patients match until the next row adds the day.
        QTest::newRow("birth year and month") << "'','','','','','1975.03',0,0" << QStringList{"1001", "1004"};
        QTest::newRow("full birth date") << "'','','','','','1975.03.09',0,0" << QStringList{"1001"};
        // A leading dot leaves the year open, so .07 finds a July birthday of any year.
        QTest::newRow("month without year") << "'','','','','','.07',0,0" << QStringList{"1002"};
        QTest::newRow("age equal") << QStringLiteral("'','','','','','',%1,%1").arg(pedro) << QStringList{"1003"};
        QTest::newRow("age between")
            << QStringLiteral("'','','','','','',%1,%2").arg(jose).arg(pedro) << QStringList{"1003", "1005"};
        // The higher age is given first and the same two patients are expected, so the bounds must
        // be put in order before the search.
        QTest::newRow("age between reversed")
            << QStringLiteral("'','','','','','',%1,%2").arg(pedro).arg(jose) << QStringList{"1003", "1005"};
        QTest::newRow("name and age") << QStringLiteral("'DEL','','','','','',%1,%1").arg(pedro)
                                      << QStringList{"1003"};
        QTest::newRow("no hit") << "'NOBODY','','','','','',0,0" << QStringList{};
        // With every criterion empty the search returns nobody, not the whole master file.
        QTest::newRow("nothing to search") << "'','','','','','',0,0" << QStringList{};
    }

    void masterSearch()
    {
        QFETCH(QString, args);
        QFETCH(QStringList, hospNums);
        const srv::ResultSet rs = run("Patient_Data..sp_Adm_MasterPatientSearch " + args);
        // Position 3 is the key that the comparison of hits reads below.
        QCOMPARE(rs.columns.value(3), QStringLiteral("HospNum"));
        QCOMPARE(rs.columns, (QStringList{"LastName", "FirstName", "MiddleName", "HospNum", "Sex",
                                          "BirthDate", "Age", "Address"}));
        QCOMPARE(sorted(column(rs, 3)), sorted(hospNums));
    }

    void masterSearchRow()
    {
        const srv::ResultSet rs = run("Patient_Data..sp_Adm_MasterPatientSearch 'DELA CRUZ','JUAN','','M','','',0,0");
        QCOMPARE(rs.rows.size(), size_t(1));
        const auto &r = rs.rows.front();
        QCOMPARE(r.at(3).toString(), QStringLiteral("1001"));
        // The fixture stores no age for this patient, so the number must come from the birth date,
        // by the same birthday rule as ageOn.
        QCOMPARE(r.at(6).toLongLong(), qlonglong(ageOn(QDate(1975, 3, 9), QDate::currentDate())));
        // Street and town are joined by one blank into a single address.
        QCOMPARE(r.at(7).toString(), QStringLiteral("12 RIZAL ST MAKATI"));
    }

    void masterSearchRefusals_data()
    {
        QTest::addColumn<QString>("args");
        // Every row also gives a last name, which alone would be a valid search, so the refusal
        // can only come from the bad value. A month of 13 is refused, whereas a day the calendar
        // lacks, such as 1975.02.30, is accepted and finds nobody, as sharedSqlForms shows.
        QTest::newRow("birth date not a date") << "'A','','','','','19x5',0,0";
        QTest::newRow("month out of range") << "'A','','','','','1975.13',0,0";
        QTest::newRow("negative age") << "'A','','','','','',-5,0";
        QTest::newRow("age not a number") << "'A','','','','','','ten',0";
    }

    void masterSearchRefusals()
    {
        QFETCH(QString, args);
        QVERIFY(m_db.errorOf("Patient_Data..sp_Adm_MasterPatientSearch " + args)
                         .contains("sp_Adm_MasterPatientSearch", Qt::CaseInsensitive));
    }

    void multipleCompany_data()
    {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QStringList>("companies");
        QTest::addColumn<QStringList>("codes");
        // The accounts on file are C001, C002, c001 and an empty text. The third repeats the first
        // once case is ignored and the empty one is dropped, which leaves two.
        QTest::newRow("partition, duplicates once")
            << "100002" << QStringList{"ACME CORP", "BETA HMO"} << QStringList{"C001", "C002"};
        // X999 has no company row, so the code itself stands in for the name and the payer is not
        // lost from the list.
        QTest::newRow("code not on file") << "100003" << QStringList{"BETA HMO", "X999"}
                                          << QStringList{"C002", "X999"};
        // P000002 has no row in the multiple-company table; the account of the visit itself, C001,
        // is returned instead.
        QTest::newRow("no partition yet") << "P000002" << QStringList{"ACME CORP"} << QStringList{"C001"};
        QTest::newRow("unknown admission") << "777" << QStringList{} << QStringList{};
    }

    void multipleCompany()
    {
        QFETCH(QString, idNum);
        QFETCH(QStringList, companies);
        QFETCH(QStringList, codes);
        const srv::ResultSet rs = run(QStringLiteral("billing..sp_Zeva_SearchMultipleCompany '%1'").arg(idNum));
        QCOMPARE(rs.columns, (QStringList{"Company", "code"}));
        // Names and codes are compared unsorted, so their order counts and each name stays beside
        // its own code.
        QCOMPARE(column(rs, 0), companies);
        QCOMPARE(column(rs, 1), codes);
    }

    void doctorBill_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("one item") << "'12', 'CONS'" << QStringList{"1"};
        // Items come back by description, CONFINEMENT VISIT before CONSULTATION, which is why 2
        // stands before 1. Item 4 has a matching description but belongs to doctor 15.
        QTest::newRow("several items") << "'12', 'CON'" << QStringList{"2", "1"};
        // Item 3 is stored under '0012' and still counts as doctor 12's, so doctor codes are
        // compared as numbers and not as text.
        QTest::newRow("all of the doctor's items") << "'12', ''" << QStringList{"2", "1", "3"};
        QTest::newRow("other doctor") << "'15', 'CON'" << QStringList{"4"};
        QTest::newRow("no item") << "'12', 'XRAY'" << QStringList{};
        // A numeric text is taken as the item's number rather than as the start of a description.
        QTest::newRow("item id typed") << "'12', '3'" << QStringList{"3"};
    }

    void doctorBill()
    {
        QFETCH(QString, args);
        QFETCH(QStringList, ids);
        const srv::ResultSet rs = run("Build_File..sp_Bui_SearchDoctorBill " + args);
        QCOMPARE(rs.columns.value(2), QStringLiteral("DoctorBillID"));
        QCOMPARE(column(rs, 2), ids);
    }

    void doctorBillRefusesBadDoctor()
    {
        // A doctor code that is no number is an error, unlike an unknown item, which gives an
        // empty list.
        QVERIFY(m_db.errorOf("Build_File..sp_Bui_SearchDoctorBill 'AB', 'CON'")
                         .contains("sp_Bui_SearchDoctorBill", Qt::CaseInsensitive));
    }

    void admPackage_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QStringList>("codes");
        // The first argument picks the mode: '1' looks up one exact code, '2' lists packages.
        // Gender applies in both, and a package with an empty gender suits everyone.
        QTest::newRow("exact code") << "'1', 'PK01','M'" << QStringList{"PK01"};
        QTest::newRow("exact code, lower case") << "'1', 'pk03','M'" << QStringList{"PK03"};
        QTest::newRow("exact code, other gender") << "'1', 'PK02','M'" << QStringList{};
        // APP begins a package name but is no code, and mode '1' tries neither names nor prefixes.
        QTest::newRow("exact code unknown") << "'1', 'APP','M'" << QStringList{};
        // The typed APP does not narrow the list: CIRCUMCISION PACKAGE is expected too. Gender is
        // what removes PK02 here and PK03 in the next row.
        QTest::newRow("list for male") << "'2', 'APP','M'" << QStringList{"PK01", "PK03"};
        QTest::newRow("list for female") << "'2', 'APP','F'" << QStringList{"PK01", "PK02"};
        // Without a gender nothing is filtered out. The order follows the package name, so PK03,
        // CIRCUMCISION, comes before PK02, NORMAL DELIVERY.
        QTest::newRow("list, gender unknown") << "'2', '',''" << QStringList{"PK01", "PK03", "PK02"};
    }

    void admPackage()
    {
        QFETCH(QString, args);
        QFETCH(QStringList, codes);
        const srv::ResultSet rs = run("Build_file.dbo.Help_SearchAdmPackage " + args);
        QCOMPARE(rs.columns.value(0), QStringLiteral("code"));
        QCOMPARE(rs.columns.value(1), QStringLiteral("Description"));
        QCOMPARE(column(rs, 0), codes);
    }

    void admPackageRate()
    {
        // The code carries a trailing blank that must not spoil the exact match. The package has
        // no gender of its own, so F is accepted as M was above.
        const srv::ResultSet rs = run("Build_file.dbo.Help_SearchAdmPackage '1', 'PK01 ','F'");
        QCOMPARE(rs.rows.size(), size_t(1));
        QCOMPARE(rs.rows.front().at(1).toString(), QStringLiteral("APPENDECTOMY PACKAGE"));
        QCOMPARE(rs.rows.front().at(2).toDouble(), 45000.0);
        // Only modes '1' and '2' are used by the lists; a third must be refused, not answered with
        // an empty result.
        QVERIFY(m_db.errorOf("Build_file.dbo.Help_SearchAdmPackage '3', 'PK01','F'")
                         .contains("Help_SearchAdmPackage", Qt::CaseInsensitive));
    }

    void examsAndSections()
    {
        srv::ResultSet rs = run("Build_file.dbo.Help_SearchExams '1', 'LB', 'CBC'");
        QCOMPARE(rs.rows.size(), size_t(1));
        // The rate is found by its header, so the column may move but must keep its name.
        QCOMPARE(rs.rows.front().at(rs.columns.indexOf("RateE")).toDouble(), 250.0);
        QCOMPARE(run("Build_file.dbo.Help_SearchExams '1', 'LB', 'XYZ'").rows.size(), size_t(0));
        QCOMPARE(run("Build_file.dbo.Help_SearchSection '1', 'HEM', 'LB' ").rows.size(), size_t(1));
        // The section exists, but under LB. Code and revenue centre must both fit.
        QCOMPARE(run("Build_file.dbo.Help_SearchSection '1', 'HEM', 'XR' ").rows.size(), size_t(0));
        rs = run("Build_file.dbo.Help_SearchSection '2', '', 'LB'");
        // Sorted by section name: CHEMISTRY comes first although HEMATOLOGY was inserted before
        // it.
        QCOMPARE(column(rs, 1), (QStringList{"CHEMISTRY", "HEMATOLOGY"}));
    }

    void updateProfFee()
    {
        // Fees are sent as quoted text and must arrive as numbers, decimals included. This update
        // runs outside a transaction, so the new fees on CBC stay in the shared database for the
        // tests that follow.
        run("Build_file..sp_Update_ProfFee 'LB',  'CBC',  '100',  '200.5',  '0',  '0',  '0' ");
        srv::ResultSet rs = run("Select ProfFeeA, ProfFeeB From Build_File..tbCoExam Where ItemID = 'CBC'");
        QCOMPARE(rs.rows.size(), size_t(1));
        QCOMPARE(rs.rows.front().at(0).toDouble(), 100.0);
        QCOMPARE(rs.rows.front().at(1).toDouble(), 200.5);
        // An item that is not on file has to raise an error; an update that touched no row would
        // otherwise look like a success.
        QVERIFY(m_db.errorOf("Build_file..sp_Update_ProfFee 'LB',  'NONE',  '1',  '1',  '1',  '1',  '1' ")
                         .contains("sp_Update_ProfFee", Qt::CaseInsensitive));
        QVERIFY(m_db.errorOf("Build_file..sp_Update_ProfFee 'LB',  'CBC',  'abc',  '1',  '1',  '1',  '1' ")
                         .contains("sp_Update_ProfFee", Qt::CaseInsensitive));
    }

    // The look-up list of doctors, revenue codes and categories sends plain
    // statements; a numeric text is a code, any other text a name prefix.
    void lookupStatements_data()
    {
        // Each statement selects the code as its second column, and the expected codes are listed
        // in the order the ORDER BY gives.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("codes");
        const QString doctor = "Select isnull(LastName,'') + ', ' + isnull(FirstName,'') + isnull(MiddleName, '') "
                               "as DoctorName, DoctorID as Code From Build_File..tbCoDoctor";
        const QString revenue = "Select isnull(ItemName,'') as ItemName, RevenueID as Code From Build_File..tbCoRevenueCode";
        const QString category = "Select isnull(Category,'') as ItemName, CategoryID as Code From Build_File..tbCoDocCategory";
        QTest::newRow("doctor by code") << doctor + " Where DoctorID = '123' ORDER by LastName" << QStringList{"123"};
        // DELGADO sorts before DELOS SANTOS, so 124 precedes 123 although its code is higher.
        QTest::newRow("doctor by name") << doctor + " Where LastName Like 'DEL%' ORDER by LastName"
                                        << QStringList{"124", "123"};
        QTest::newRow("every doctor") << doctor + " Where LastName Like '%' ORDER by LastName"
                                      << QStringList{"200", "124", "123"};
        QTest::newRow("doctor wildcard") << doctor + " Where LastName Like '_NG%' ORDER by LastName"
                                         << QStringList{"200"};
        QTest::newRow("revenue by name") << revenue + " Where ItemName Like 'X%' ORDER by ItemName" << QStringList{"XR"};
        // The code is typed in lower case and stored as LB, so equality has to ignore case just as
        // the name search does.
        QTest::newRow("revenue by code") << revenue + " Where RevenueID = 'lb' ORDER by ItemName" << QStringList{"LB"};
        QTest::newRow("category list") << category + " Where Category Like '%' ORDER by Category"
                                       << QStringList{"2", "1"};
        QTest::newRow("category none") << category + " Where Category Like 'Q%' ORDER by Category" << QStringList{};
    }

    void lookupStatements()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, codes);
        const srv::ResultSet rs = run(sql);
        QCOMPARE(rs.columns.value(1), QStringLiteral("Code"));
        QCOMPARE(column(rs, 1), codes);
    }

    void doctorNameFormat()
    {
        // Doctor 124 has no middle name. In T-SQL, joining NULL with + gives NULL, so without the
        // isnull around it the whole name would be lost and not just its last part.
        const srv::ResultSet rs = run(
            "Select isnull(LastName,'') + ', ' + isnull(FirstName,'') + isnull(MiddleName, '') as DoctorName, "
            "DoctorID as Code From Build_File..tbCoDoctor Where DoctorID = '124' ORDER by LastName");
        QCOMPARE(rs.rows.size(), size_t(1));
        QCOMPARE(rs.rows.front().at(0).toString(), QStringLiteral("DELGADO, BEN"));
    }

    // The pickers' single-row reads.
    void pickerStatements_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("count");
        // Only 100001 has a row in this table. Stay 100002 exists as an admission but not here, so
        // the next row must count zero.
        QTest::newRow("receivable exists") << "Select * from Billing..tbZevaMaster where IDNum = '100001'" << 1;
        QTest::newRow("not receivable") << "Select * from Billing..tbZevaMaster where IDNum = '100002'" << 0;
        QTest::newRow("patient exists") << "Select hospNum from Patient_Data..tbMaster where HospNum = '1003'" << 1;
        QTest::newRow("patient missing") << "Select hospNum from Patient_Data..tbMaster where HospNum = '4242'" << 0;
        // Trailing blanks in the compared value must not matter: 'C001  ' still finds C001.
        QTest::newRow("company untrimmed") << "select * from BUILD_FILE..tbCoCompany where AccountNum = 'C001  '" << 1;
        QTest::newRow("fee item") << "Select * From Build_File..tbCoDoctorBill Where DoctorBillID = 2" << 1;
        QTest::newRow("fee item missing") << "Select * From Build_File..tbCoDoctorBill Where DoctorBillID = 99" << 0;
    }

    void pickerStatements()
    {
        QFETCH(QString, sql);
        QFETCH(int, count);
        QCOMPARE(int(run(sql).rows.size()), count);
    }

    // Searches written in the SQL both engines share: the typed wildcard goes
    // through tsql_like, birth dates are ranges or date parts, a birth date
    // that is no date leaves the stored age, and a doctor code "0012" is 12
    // without converting codes that are no number.
    void sharedSqlForms_data()
    {
        // The key's position depends on the procedure: 3 for the hospital number in the patient
        // search, 2 for the item number in the doctor's bill search.
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("keyColumn");
        QTest::addColumn<QStringList>("keys");
        const QString master = "Patient_Data..sp_Adm_MasterPatientSearch ";
        QTest::newRow("wildcard in the last name") << master + "'ZZ_IRTH','','','','','',0,0" << 3
                                                   << QStringList{"9101", "9102", "9103"};
        QTest::newRow("wildcard after the head") << master + "'ZZB%H','','','','','',0,0" << 3
                                                 << QStringList{"9101", "9102", "9103"};
        // With the year left open, month and day must both fit. Of the March births, 1001 is on
        // the 9th, while 1004 is on the 20th and 9103 on the 31st.
        QTest::newRow("month and day without year") << master + "'','','','','','.03.09',0,0" << 3
                                                    << QStringList{"1001"};
        // 30 February can match no one, and the search has to say so with an empty list instead of
        // failing on the conversion.
        QTest::newRow("day the calendar lacks") << master + "'','','','','','1975.02.30',0,0" << 3
                                                << QStringList{};
        // 9101 has an empty birth date and 9102 the word unknown. Reading a month from either must
        // not stop the search before it reaches 9103.
        QTest::newRow("month search passes texts that are no date")
            << master + "'ZZBIRTH','','','','','.03',0,0" << 3 << QStringList{"9103"};
        QTest::newRow("last day of a year") << master + "'ZZBIRTH','','','','','1999',0,0" << 3
                                            << QStringList{"9103"};
        const QString doctor = "Build_File..sp_Bui_SearchDoctorBill ";
        // '000' is zero, but the empty code of item 92 is not, although T-SQL turns an empty text
        // into 0 when it converts it to a number.
        QTest::newRow("doctor 0") << doctor + "'0', ''" << 2 << QStringList{"91"};
        // '012 ' equals 12 despite the zero and the blank. 'A12' ends in the same digits and must
        // neither match nor raise a conversion error.
        QTest::newRow("doctor 12 with zeros, not A12") << doctor + "'12', 'ZZ'" << 2 << QStringList{"93"};
    }

    void sharedSqlForms()
    {
        QFETCH(QString, command);
        QFETCH(int, keyColumn);
        QFETCH(QStringList, keys);
        if (testsupport::onPostgres())
            QSKIP("the fixture stores texts that are no date in a date column, which PostgreSQL refuses");
        // The odd rows live only inside this transaction; left behind, they would show up in later
        // searches.
        m_db->beginTransaction();
        for (const char *sql : {
                 "INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, BirthDate, Age) VALUES "
                 "('9101', 'ZZBIRTH', 'EMPTY', '', 44), ('9102', 'ZZBIRTH', 'TEXT', 'unknown', 50), "
                 "('9103', 'ZZBIRTH', 'DATE', '1999-03-31 23:59:59.000', NULL)",
                 "INSERT INTO Build_File__tbCoDoctorBill (DoctorBillID, DoctorID, Description, Amount) VALUES "
                 "(91, '000', 'ZERO', 1), (92, '', 'EMPTY CODE', 1), (93, '012 ', 'ZZ PADDED', 1), "
                 "(94, 'A12', 'ZZ LETTERED', 1)"}) {
            m_db->runScript(QString::fromUtf8(sql));
        }
        srv::ResultSet rs;
        QString error;
        // The error is kept as text and checked after the rollback. A failing QVERIFY returns from
        // the function at once, so a check placed before the rollback would leave the transaction
        // open for the next test.
        try {
            rs = run(command);
        } catch (const srv::SqlError &e) {
            error = e.message();
        }
        m_db->rollback();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(sorted(column(rs, keyColumn)), sorted(keys));
    }

    void storedAgeWhenBirthDateIsNoDate()
    {
        // The rows below put an empty text and a word into the birth date, which only an engine
        // with loose column types will store.
        if (testsupport::onPostgres())
            QSKIP("a date column holds only dates on PostgreSQL");
        m_db->beginTransaction();
        m_db->runScript(QStringLiteral(
            "INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, BirthDate, Age) VALUES "
            "('9101', 'ZZBIRTH', 'EMPTY', '', 44), ('9102', 'ZZBIRTH', 'TEXT', 'unknown', 50)"));
        srv::ResultSet rs;
        QString error;
        try {
            rs = run("Patient_Data..sp_Adm_MasterPatientSearch 'ZZBIRTH','','','','','',0,0");
        } catch (const srv::SqlError &e) {
            error = e.message();
        }
        m_db->rollback();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Order counts here: with equal last names the first name decides, EMPTY before TEXT. It
        // also ties the ages in the next check to the right patients.
        QCOMPARE(column(rs, 3), (QStringList{"9101", "9102"}));
        QCOMPARE(column(rs, 6), (QStringList{"44", "50"}));
    }

    // An age search finds patients through a birth-date range: the birthdays
    // on either side of the range's ends decide who is in.
    void ageSearchAtBirthdays()
    {
        // Read once, so that the birth dates inserted and the ages checked at the end rest on the
        // same day.
        const QDate today = QDate::currentDate();
        struct Born {
            const char *hosp;
            QDate birth;
        };
        // With today as 2024-06-15, age 40 covers births from 1983-06-16 to 1984-06-15. 9203 and
        // 9201 sit exactly on those two ends, 9204 and 9202 one day outside them, so a bound that
        // is off by a day changes the result.
        const Born born[] = {
            {"9201", today.addYears(-40)},                // 40 today
            {"9202", today.addYears(-40).addDays(1)},     // 40 tomorrow: 39
            {"9203", today.addYears(-41).addDays(1)},     // 41 tomorrow: 40
            {"9204", today.addYears(-41)},                // 41 today
            {"9205", today.addYears(-35)},                // 35
        };
        m_db->beginTransaction();
        for (const Born &b : born) {
            // The stored age is set to 0 for all five, so a hit can only come from the birth date.
            const QString sql = QStringLiteral("INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, "
                                               "BirthDate, Age) VALUES ('%1', 'ZZAGE', 'X', '%2', 0)")
                                    .arg(QLatin1String(b.hosp), b.birth.toString("yyyy-MM-dd 00:00:00.000"));
            m_db->runScript(sql);
        }
        // A stored age counts when the birth date is no date.
        m_db->runScript(QStringLiteral("INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, "
                                       "BirthDate, Age) VALUES ('9206', 'ZZAGE', 'Y', NULL, 40)"));
        QStringList forty, range;
        QString error;
        try {
            // The first search uses equal bounds and so tests both edges of one year of age. The
            // second opens the lower bound to 36, which lets in 9202 at 39 and still keeps out
            // 9205 at 35.
            forty = column(run("Patient_Data..sp_Adm_MasterPatientSearch '','','','','','',40,40"), 3);
            range = column(run("Patient_Data..sp_Adm_MasterPatientSearch '','','','','','',36,40"), 3);
        } catch (const srv::SqlError &e) {
            error = e.message();
        }
        m_db->rollback();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Checks the test's own dates before judging the server: both ends of the range must
        // really be 40 by the birthday rule in ageOn.
        QVERIFY(ageOn(born[0].birth, today) == 40 && ageOn(born[2].birth, today) == 40);
        // Only the 92 numbers are kept, because fixture patients drift into these ages as time
        // passes; the one born on 1990-01-01, for example, is 36 from the start of 2026.
        QCOMPARE(sorted(forty.filter(QRegularExpression("^92"))), (QStringList{"9201", "9203", "9206"}));
        QCOMPARE(sorted(range.filter(QRegularExpression("^92"))), (QStringList{"9201", "9202", "9203", "9206"}));
    }
};

// The guiless form starts a core application without a display, which is enough for database
// calls. The moc file is included below because the Q_OBJECT class is declared in this source file
// and not in a header.
QTEST_GUILESS_MAIN(TestProcsLookup)
#include "test_procs_lookup.moc"
