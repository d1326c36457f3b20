// The T-SQL the program sends, run through the translator against a small
// schema of our own: results are checked, not only that the text parses.

#include "server/ProcRegistry.h"
#include "server/Server.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestLooks.h"

#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

namespace {

// Quote doubling, as the program's own helper does it.
QString quoted(const QString &v)
{
    // Works on a copy, as the caller still needs the plain value to compare with what comes back
    // from the table.
    QString q = v;
    // Doubling comes before the outer quotes are added; the other way round they would be doubled
    // too. A value of O'Brien becomes 'O''Brien', and a lone apostrophe becomes four of them.
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// Spells one cell the way the expected texts are written. The embedded branch of raw spells NULL
// alike, so both kinds of result can be compared with the same column.
QString render(const QVariant &v)
{
    // Tested first because toString() on a null value gives an empty text, and the tests have to
    // tell NULL from ''. The left join row expects NONE|NULL, for example.
    if (v.isNull())
        return QStringLiteral("NULL");
    // Fifteen significant digits hide the binary remainder of a double: 0.1 + 0.2 prints as 0.3
    // and not as 0.30000000000000004. The 'g' format also drops trailing zeros, so 1500.0 prints
    // as 1500.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// Puts a whole result set on one line: cells joined by |, rows by ;, in the order they came.
// Nothing is escaped, so a ; inside a value looks like a row end; the expected "LOGIN;" is one
// cell with its own semicolon. No rows at all and one row with one empty cell both give an empty
// text.
QString render(const srv::ResultSet &set)
{
    QStringList rows;
    for (const auto &row : set.rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << render(v);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char(';'));
}

// Tables are written under the engine's names, database and table joined by two underscores, so
// Billing..VEND in a command is Billing__VEND here. The rows are chosen for the cases below:
// NULLs, untrimmed text such as ' r5 ', a lower-case 'del rosario' and times late in the day.
// Changing a row changes expected results. Keep the form "CREATE TABLE name", because initTestCase
// searches this text for it to learn which tables to drop.
const char *Fixture = R"sql(
CREATE TABLE Patient_Data__tbHospitalInfo (Company TEXT COLLATE TSQL, Address1 TEXT COLLATE TSQL, isAllowManual INTEGER);
INSERT INTO Patient_Data__tbHospitalInfo VALUES ('ST. LUKE', 'MANILA', NULL);
CREATE TABLE Billing__tbBilling_UserLogin (logsequence INTEGER, EmployeeID TEXT COLLATE TSQL, Remarks TEXT COLLATE TSQL, LogOutDate DATETIME COLLATE TSQLDATE);
INSERT INTO Billing__tbBilling_UserLogin VALUES (6, 'E01', 'OLD;', '2022-03-01 08:00:00.000'), (7, 'E01', 'LOGIN;', NULL);
CREATE TABLE Billing__tbFinancialUserSettings (UserID TEXT COLLATE TSQL, FormType TEXT COLLATE TSQL, SOA INTEGER);
INSERT INTO Billing__tbFinancialUserSettings VALUES ('E01', '3', 1), ('E01', '1', 0);
CREATE TABLE Patient_Data__tbPatient (IDNum TEXT COLLATE TSQL, HospNum TEXT COLLATE TSQL, isMultiple INTEGER, BadDebt INTEGER, isPHIC INTEGER, dcrdate DATETIME COLLATE TSQLDATE, ardate DATETIME COLLATE TSQLDATE);
INSERT INTO Patient_Data__tbPatient VALUES ('1001', 'H1', 1, 0, 0, '2022-03-15 10:30:00.000', '2022-03-20 00:00:00.000'), ('1002', 'H2', NULL, 0, 0, '2022-03-16 00:00:00.000', NULL);
CREATE TABLE Patient_Data__tbOutPatient (IDNum TEXT COLLATE TSQL, HospNum TEXT COLLATE TSQL, dcrdate DATETIME COLLATE TSQLDATE, ardate DATETIME COLLATE TSQLDATE, Remarks TEXT COLLATE TSQL);
INSERT INTO Patient_Data__tbOutPatient VALUES ('P77', 'H1', '2022-03-15 23:59:00.000', '2022-04-01 00:00:00.000', NULL);
CREATE TABLE Patient_Data__tbPatient2 (IDNum TEXT COLLATE TSQL, PackageID TEXT COLLATE TSQL, CreditLine MONEY, Remarks TEXT COLLATE TSQL, SeniorCitizen INTEGER);
INSERT INTO Patient_Data__tbPatient2 VALUES ('1001', 'PK1', 5000.5, 'OK', 0), ('1002', 'NONE', 0, NULL, 0);
CREATE TABLE Build_File__tbCoAdmPackage (PackageID TEXT COLLATE TSQL, Package TEXT COLLATE TSQL);
INSERT INTO Build_File__tbCoAdmPackage VALUES ('PK1', 'MATERNITY');
CREATE TABLE Build_File__tbcoadmpackage_items (packageid TEXT COLLATE TSQL, TotalGross MONEY);
INSERT INTO Build_File__tbcoadmpackage_items VALUES ('PK1', 1500.25);
CREATE TABLE Billing__tbZevaBSNum (BSNum INTEGER, BSIPDNum INTEGER, BSOPDNum INTEGER);
INSERT INTO Billing__tbZevaBSNum VALUES (12, NULL, 3);
CREATE TABLE Billing__tbBillChargeSlip (LastChargeSlipNumber INTEGER);
CREATE TABLE Billing__tbBillHMOCharges (IDNum TEXT COLLATE TSQL, Amount MONEY, SecondaryAccount TEXT COLLATE TSQL);
INSERT INTO Billing__tbBillHMOCharges VALUES ('1001', 100.10, NULL), ('1001', 200.20, 'C2'), ('1002', 0, NULL);
CREATE TABLE Billing__CardTransaction (CardNumber TEXT COLLATE TSQL, Points INTEGER);
INSERT INTO Billing__CardTransaction VALUES ('C1', 10), ('C1', 15), ('C2', 1);
CREATE TABLE Billing__tbZevaPromisory (IDNum TEXT COLLATE TSQL, PnNumber TEXT COLLATE TSQL, TCT INTEGER);
INSERT INTO Billing__tbZevaPromisory VALUES ('1001', '00000009', 0), ('1002', '00000010', 0);
CREATE TABLE Billing__tbBillRefundVoucherNumber (LastRVNum INTEGER);
INSERT INTO Billing__tbBillRefundVoucherNumber VALUES (41);
CREATE TABLE Billing__tbzevaautoreceivablelog (lastlog DATETIME COLLATE TSQLDATE);
INSERT INTO Billing__tbzevaautoreceivablelog VALUES ('2022-03-14 00:00:00.000');
CREATE TABLE Billing__tbZevaRemittanceLog (Transdate DATETIME COLLATE TSQLDATE, DocNum TEXT COLLATE TSQL, RemittanceDate DATETIME COLLATE TSQLDATE, UserID TEXT COLLATE TSQL);
CREATE TABLE Billing__tbDoctorLastNum (DocNum INTEGER);
CREATE TABLE Billing__tbDoctorsReferralHeader (ID INTEGER PRIMARY KEY, DocNum TEXT COLLATE TSQL, UserID TEXT COLLATE TSQL, StartDate DATETIME COLLATE TSQLDATE, EndDate DATETIME COLLATE TSQLDATE, Stamp DATETIME COLLATE TSQLDATE, Status TEXT COLLATE TSQL);
INSERT INTO Billing__tbDoctorsReferralHeader VALUES (1, '7', 'E01', NULL, NULL, NULL, 'P');
CREATE TABLE Billing__TbDoctorsReferral (DocNum TEXT COLLATE TSQL, DoctorID TEXT COLLATE TSQL);
INSERT INTO Billing__TbDoctorsReferral VALUES ('7', 'D1'), ('7', 'D2'), ('8', 'D1');
CREATE TABLE Billing__tbZevaCommissionNumber (LastCommissionNum INTEGER);
INSERT INTO Billing__tbZevaCommissionNumber VALUES (NULL);
CREATE TABLE Billing__tbZevaCommission (CommissionNum TEXT COLLATE TSQL, RunDate DATETIME COLLATE TSQLDATE, ItemID TEXT COLLATE TSQL);
INSERT INTO Billing__tbZevaCommission VALUES ('0000000001', '2022-03-05 14:05:09.000', NULL);
CREATE TABLE Billing__tbCashassessment (Refnum TEXT COLLATE TSQL, RevenueID TEXT COLLATE TSQL, ORNumber TEXT COLLATE TSQL, RecordStatus TEXT COLLATE TSQL, isPartial INTEGER);
INSERT INTO Billing__tbCashassessment VALUES ('A1', 'RM', NULL, '0', 0), ('A1', '28', '', '0', 0), ('A1', 'WT', 'OR9', '1', 0), ('A2', '28', NULL, '0', 0);
CREATE TABLE Billing__tbBillRentalAssessLog (ReportDate DATETIME COLLATE TSQLDATE, Amount MONEY);
INSERT INTO Billing__tbBillRentalAssessLog VALUES ('2022-03-31 00:00:00.000', 10), ('2022-04-01 00:00:00.000', 20);
CREATE TABLE Billing__tbZevaSummaryOfAccounts_Remarks (ReportDate DATETIME COLLATE TSQLDATE, Remarks TEXT COLLATE TSQL);
INSERT INTO Billing__tbZevaSummaryOfAccounts_Remarks VALUES ('2022-03-15 16:00:00.000', 'CLOSED');
CREATE TABLE Build_File__tbcoAddress (ZipCode TEXT COLLATE TSQL, Town TEXT COLLATE TSQL, Province TEXT COLLATE TSQL);
INSERT INTO Build_File__tbcoAddress VALUES ('1000', 'ERMITA', 'MANILA'), ('2000', 'SAN JOSE', NULL);
CREATE TABLE Build_File__tbCoDoctor (DoctorID TEXT COLLATE TSQL, LastName TEXT COLLATE TSQL, FirstName TEXT COLLATE TSQL, MiddleName TEXT COLLATE TSQL);
INSERT INTO Build_File__tbCoDoctor VALUES ('123', 'DELA CRUZ', 'JUAN', 'P'), ('124', 'DE LEON', 'ANA', NULL), ('125', 'SANTOS', 'JOSE', 'R'), ('126', 'del rosario', 'LIZA', 'M');
CREATE TABLE Build_File__tbCoDoctorBill (DoctorBillID INTEGER, Description TEXT COLLATE TSQL);
INSERT INTO Build_File__tbCoDoctorBill VALUES (12, 'PF'), (13, 'RF');
CREATE TABLE Billing__tbbilldailybill (idnum TEXT COLLATE TSQL, revenueid TEXT COLLATE TSQL, itemid TEXT COLLATE TSQL, transdate DATETIME COLLATE TSQLDATE, refnum TEXT COLLATE TSQL, amount MONEY, userid TEXT COLLATE TSQL);
INSERT INTO Billing__tbbilldailybill VALUES ('1001', 'LB', 'X1', '2022-03-15 09:00:00.000', ' r5 ', 1234.5, 'E01'), ('1001', 'LB', 'X1', '2022-03-16 09:00:00.000', 'R5', 1234.5, 'E01');
CREATE TABLE password__tbpasswordmain (employeeid TEXT COLLATE TSQL, lastname TEXT COLLATE TSQL, firstname TEXT COLLATE TSQL, middlename TEXT COLLATE TSQL, Password TEXT COLLATE TSQL, departmentid TEXT COLLATE TSQL);
INSERT INTO password__tbpasswordmain VALUES (' e01 ', ' Reyes ', 'Ana', 'Cruz', ' secret ', '2'), ('E02', 'Lim', 'Bo', NULL, 'x', '5');
CREATE TABLE Station__tbNurseDischargeNotice (idnum TEXT COLLATE TSQL);
INSERT INTO Station__tbNurseDischargeNotice VALUES ('1001'), ('1002');
CREATE TABLE Billing__VEND (Code TEXT COLLATE TSQL, Name TEXT COLLATE TSQL);
INSERT INTO Billing__VEND VALUES ('V1', 'ACME');
CREATE TABLE Billing__tbNotes (ID INTEGER, Note TEXT COLLATE TSQL, Amount MONEY, Due DATETIME COLLATE TSQLDATE, Flag INTEGER);
)sql";

} // namespace

// Checks the translator by its results. initTestCase replaces the tables named in Fixture with its
// own and registers three scalar functions; the tests then send T-SQL through the session and read
// the effect either from the returned rows or through raw, which bypasses the translator. The
// dialect rows are rolled back, while hostileValues and undoubledQuoteFailsWhole keep their writes
// to tbNotes and therefore empty that table before they start.
class TestTranslator : public QObject {
    Q_OBJECT

private:
    // Stands before m_session so that it is destroyed after it, with the session already closed.
    QTemporaryDir m_dir;
    // One session serves all tests, so whatever it remembers from one command is there for the
    // next; cachedShapesFollowTheirValues depends on that.
    std::unique_ptr<srv::Session> m_session;

    // Plain engine SQL; our own tables are written in the embedded server's
    // words and converted for PostgreSQL.
    QString raw(const QString &sql)
    {
        // Each path inside this block returns, so the sqlite3 calls below run on the embedded
        // engine only.
        if (testsupport::onPostgres()) {
            QString text = sql;
            // Callers compare the count of catalogue entries before and after a test, so it does
            // not matter that the two catalogues hold different numbers of them.
            text.replace(QStringLiteral("sqlite_master"), QStringLiteral("pg_class"));
            if (text.startsWith(QLatin1String("DROP TABLE")))
                text += QStringLiteral(" CASCADE"); // the full schema's views go with our stand-in tables
            // Errors come back as a text starting with ERROR instead of being thrown, so a
            // QCOMPARE on the result shows the message next to what was expected.
            try {
                // Splits reading from writing: a select returns rows, all other text is run as a
                // script. Trimming matters for texts with leading line breaks, since the test
                // looks at the first word.
                if (!text.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive)) {
                    m_session->runScript(srv::pg::convertSchema(text));
                    // Empty means success, the same answer the embedded branch gives for
                    // statements without rows.
                    return QString();
                }
                return render(m_session->runQuery(text));
            } catch (const srv::SqlError &e) {
                return QStringLiteral("ERROR ") + e.message();
            }
        }
        char *err = nullptr;
        QStringList rows;
        // The lambda captures nothing, so it converts to the plain function pointer that
        // sqlite3_exec takes; the row list reaches it through the void pointer instead.
        auto cb = [](void *out, int n, char **values, char **) -> int {
            QStringList cells;
            // SQLite hands a NULL column over as a null pointer. It has to be tested here, because
            // fromUtf8 would turn it into an empty text.
            for (int i = 0; i < n; ++i)
                cells << (values[i] ? QString::fromUtf8(values[i]) : QStringLiteral("NULL"));
            static_cast<QStringList *>(out)->append(cells.join(QLatin1Char('|')));
            // Any other value would make sqlite3_exec stop after this row and report an abort.
            return 0;
        };
        // sqlite3_exec runs all statements in the text one after another, so the whole fixture
        // fits in one call. It uses the session's own connection, which lets a check see rows that
        // the open transaction has not committed.
        if (sqlite3_exec(m_session->handle(), sql.toUtf8().constData(), cb, &rows, &err) != SQLITE_OK) {
            // Copied before the next line releases the buffer, which SQLite allocated and which
            // must go back through sqlite3_free.
            const QString message = QString::fromUtf8(err);
            sqlite3_free(err);
            return QStringLiteral("ERROR ") + message;
        }
        return rows.join(QLatin1Char(';'));
    }

private slots:
    // The functions are registered first, then the session is opened, then the tables are
    // replaced. The drop has to come before the create, as a table already in the database would
    // make the CREATE fail.
    void initTestCase()
    {
        // A failure here stops the run, since the database path below is built from this
        // directory.
        QVERIFY(m_dir.isValid());
        // Written like a real function of the program: it reads through the context, with a bound
        // parameter and the engine's table name rather than the T-SQL one.
        srv::registerFunction("Billing", "fn_TestName", [](srv::ProcContext &ctx, const QVariantList &a) {
            const srv::ResultSet r = ctx.query(
                "SELECT Name FROM Billing__VEND WHERE Code = ?", {a.value(0)});
            // An unknown code gives an empty text instead of NULL. 'V1' returns ACME and 'NOPE'
            // returns '', which the dialect rows expect.
            return r.rows.empty() ? QVariant(QString()) : r.rows.front().front();
        });
        // Registered under a lower-case database name and called through billing.dbo with blanks
        // in its argument list; it needs no table, so its row tests the call alone.
        srv::registerFunction("billing", "fnTestJoin", [](srv::ProcContext &, const QVariantList &a) {
            return QVariant(a.value(0).toString() + "/" + a.value(1).toString());
        });
        // The return type is spelled out because a body that only throws would be deduced as void.
        // Its message is expected back with the function's full name in front, in
        // errorsNameTheirCause.
        srv::registerFunction("Billing", "fn_TestFail", [](srv::ProcContext &, const QVariantList &) -> QVariant {
            throw srv::SqlError("no such admission");
        });
        ZEVA_ENGINE_OR_SKIP();
        m_session = srv::Session::open(testsupport::testDatabase(m_dir.filePath("translator.db")));
        // Our own small tables in place of whatever the full schema holds.
        const QRegularExpression created("CREATE TABLE (\\w+)");
        // Takes each table name out of the fixture itself, so a table added there is dropped here
        // without another list to keep. The pattern's \w+ includes underscores and therefore
        // catches the whole of Patient_Data__tbPatient.
        for (auto it = created.globalMatch(Fixture); it.hasNext();)
            QCOMPARE(raw("DROP TABLE IF EXISTS " + it.next().captured(1)), QString());
        // raw answers a successful script with an empty text, so a failed statement shows its
        // error here and stops the run before a test meets a half-built set of tables.
        QCOMPARE(raw(Fixture), QString());
    }

    // Every command runs in a transaction rolled back afterwards, so the
    // cases do not disturb each other.
    void dialect_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("check"); // SQLite text run afterwards; empty: the command's rows
        // A leading ~ marks the rest as a regular expression, for rows that contain the current
        // time. Without it the text must match exactly.
        QTest::addColumn<QString>("expected");

        // Section D forms, as the program sends them.
        QTest::newRow("select * plus getdate")
            << "Select *, GetDate() as CurDate From Patient_Data..tbHospitalInfo" << ""
            << "~^ST. LUKE\\|MANILA\\|NULL\\|\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$";
        QTest::newRow("isnull on a NULL bit")
            << "Select isnull(isAllowManual,0) as isAllowManual from Patient_Data..tbHospitalInfo" << "" << "0";
        // The highest logsequence in the fixture is 7, so the next one is 8.
        QTest::newRow("max + 1, two blanks")
            << "Select Max(logsequence) + 1  as LogSequence from Billing..tbBilling_UserLogin" << "" << "8";
        // 'e01' has to find 'E01', as comparison ignores case. Of that user's two rows only the
        // one without a LogOutDate remains, and the semicolon in the expected text belongs to the
        // stored remark.
        QTest::newRow("is null, trailing ;, case")
            << "Select Remarks From Billing..tbBilling_UserLogin Where EmployeeID = 'e01' and LogOutDate is null;"
            << "" << "LOGIN;";
        QTest::newRow("upper-case database")
            << "Select SOA From BILLING..tbFinancialUserSettings WHERE UserID = 'E01' and FormType = '3'" << "" << "1";
        QTest::newRow("ISNULL( x, 0) upper case")
            << "Select ISNULL( isMultiple, 0) as isMultiple FROM PATIENT_DATA..tbPatient WHERE IDNum = '1002'" << "" << "0";
        // typeof proves that the quoted '1' was stored as a number. Stored as text it would print
        // the same.
        QTest::newRow("text into a bit column")
            << "Update Patient_Data..tbPatient set BadDebt = '1' where IDNum = '1001'"
            << "select BadDebt, typeof(BadDebt) from Patient_Data__tbPatient where IDNum = '1001'" << "1|integer";
        QTest::newRow("doubled quote round-trips")
            << "Update Patient_Data..tbPatient2 Set Remarks ='ST. JUDE''S' WHERE Idnum = '1001'"
            << "select Remarks from Patient_Data__tbPatient2 where IDNum = '1001'" << "ST. JUDE'S";
        // The visit at 23:59:00 on March 15 counts only if the date and ' 23:59:59' are first
        // joined as text and the result is then read as a date.
        QTest::newRow("convert 105 between date + time text")
            << "Select hospnum, idnum from Patient_Data..tboutpatient tbOutpatient where convert(datetime, dcrdate, 105) between '03/15/2022' and '03/15/2022' + ' 23:59:59'"
            << "" << "H1|P77";
        // Patient 1002 left at exactly 00:00 on March 16, so the lower bound must be included;
        // patient 1001, at 10:30 the day before, must stay out.
        QTest::newRow("convert 105 keeps the end of the day out")
            << "Select idnum from Patient_Data..tbpatient tbpatient where convert(datetime, dcrdate, 105) between '03/16/2022' and '03/16/2022' + ' 23:59:59'"
            << "" << "1002";
        QTest::newRow("union all keeps the order")
            << "select ardate from patient_data..tbpatient where idnum = '1001' union all Select ardate from patient_data..tboutpatient where idnum = 'P77'"
            << "" << "2022-03-20 00:00:00.000;2022-04-01 00:00:00.000";
        // Package NONE has no entry in the package table, so the left join keeps the row and fills
        // the name with NULL.
        QTest::newRow("left join with aliases")
            << "select Px.PackageID, P.Package from PATIENT_DATA..tbPatient2 Px left join BUILD_FILE..tbCoAdmPackage P on Px.PackageID = P.PackageID where Px.IDNum = '1002'"
            << "" << "NONE|NULL";
        QTest::newRow("top 1 *") << "select top 1 * From Billing..tbZevaBSNum" << "" << "12|NULL|3";
        QTest::newRow("cast as varchar")
            << "Select top 1 cast(isnull(BSNum,0) as varchar) as BSNum from Billing..tbZevaBSNum"
            << "" << "12";
        QTest::newRow("cast of NULL gives 0")
            << "Select top 1 cast(isnull(BSIPDNum,0) as varchar) as BSIPDNum, cast(isnull(BSOPDNum,0) as varchar) as BSOPDNum from Billing..tbZevaBSNum"
            << "" << "0|3";
        QTest::newRow("insert with a column list")
            << "INSERT INTO BILLING..tbBillChargeSlip ( LastChargeSlipNumber ) Values ( 125 )"
            << "select LastChargeSlipNumber from Billing__tbBillChargeSlip" << "125";
        // The ||| separates two commands that run in the same transaction. The table starts empty,
        // so the INSERT supplies the row that the UPDATE then changes from 125 to 126.
        QTest::newRow("update without where, trailing blank")
            << "INSERT INTO BILLING..tbBillChargeSlip ( LastChargeSlipNumber ) Values ( 125 ) ||| UPDATE BILLING..tbBillChargeSlip SET LastChargeSlipNumber = 126 "
            << "select LastChargeSlipNumber from Billing__tbBillChargeSlip" << "126";
        // 100.10 + 200.20 must print as 300.3, without a binary remainder.
        QTest::newRow("group by having, exact money")
            << "Select sum(isnull(Amount,0)) as Amount from Billing..tbBillHMOCharges where IDNum = '1001' Group by IDNum having sum(Amount) > 0 "
            << "" << "300.3";
        // The only amount of 1002 is 0, which is not above 0, so the group drops out and no row is
        // left.
        QTest::newRow("having filters the group")
            << "Select sum(isnull(Amount,0)) as Amount from Billing..tbBillHMOCharges where IDNum = '1002' Group by IDNum having sum(Amount) > 0 "
            << "" << "";
        // An aggregate without GROUP BY yields one row even when nothing matches. The isnull sits
        // inside max and sees no rows, so it cannot replace the NULL.
        QTest::newRow("max over no rows gives one row")
            << "select max(isnull(SecondaryAccount,'')) as SecondaryAccount, max(isnull(Amount,0)) as A from Billing..tbBillHMOCharges Where IDNum = 'NONE'"
            << "" << "NULL|NULL";
        // The numbers are stored as text with leading zeros: '00000010' converts to 10, and adding
        // 1 gives 11.
        QTest::newRow("max(convert(int)) + 1")
            << "Select Max(Convert(Int, PnNumber )) + 1 as PnNumber From Billing..tbZevaPromisory" << "" << "11";
        QTest::newRow("( isnull + 1 )")
            << "SELECT ( ISNULL(LastRVNum, 0 ) + 1 ) as RVNum FROM BILLING..tbBillRefundVoucherNumber" << "" << "42";
        QTest::newRow("col = col + 1")
            << "update billing..tbbillrefundvouchernumber set lastrvnum = lastrvnum + 1"
            << "select LastRVNum from Billing__tbBillRefundVoucherNumber" << "42";
        QTest::newRow("alias without AS")
            << "select sum(Points) Points from BILLING..CardTransaction where CardNumber = 'c1'" << "" << "25";
        // The literal has to be read as a date, because '03/14/2022' and the stored '2022-03-14
        // 00:00:00.000' differ as text.
        QTest::newRow("date literal compared with a datetime")
            << "select * from billing..tbzevaautoreceivablelog where lastlog = '03/14/2022'" << ""
            << "2022-03-14 00:00:00.000";
        QTest::newRow("date literal written as ISO, no blank before (")
            << "insert into billing..tbzevaautoreceivablelog(lastlog) values ('03/15/2022')"
            << "select lastlog from Billing__tbzevaautoreceivablelog order by lastlog"
            << "2022-03-14 00:00:00.000;2022-03-15 00:00:00.000";
        // Twenty-three is the length of a stored datetime with milliseconds, which checks the form
        // of the current time without knowing it. The typed 1:05 PM must arrive as 13:05.
        QTest::newRow("getdate in values")
            << "Insert into Billing..tbZevaRemittanceLog(Transdate, DocNum, RemittanceDate, UserID) values(GetDate(), 'D1', '04/15/2022 1:05 PM', 'E01' )"
            << "select length(Transdate), DocNum, RemittanceDate from Billing__tbZevaRemittanceLog"
            << "23|D1|2022-04-15 13:05:00.000";
        QTest::newRow("positional insert")
            << "Insert into Billing..tbDoctorLastNum values(1)" << "select DocNum from Billing__tbDoctorLastNum" << "1";
        QTest::newRow("quoted number into an integer, no where")
            << "Insert into Billing..tbDoctorLastNum values(1) ||| Update Billing..tbDoctorLastNum set DocNum = '12'"
            << "select DocNum, typeof(DocNum) from Billing__tbDoctorLastNum" << "12|integer";
        // Six values are given for seven columns. The ID key is left out of the match and numbered
        // by the engine, giving 2 after the fixture's 1.
        QTest::newRow("positional insert skips the identity")
            << "Insert into Billing..tbDoctorsReferralHeader values('15','E01','03/01/2022','03/31/2022','03/31/2022 10:15:00','P')"
            << "select ID, DocNum, StartDate, Stamp, Status from Billing__tbDoctorsReferralHeader where DocNum = '15'"
            << "2|15|2022-03-01 00:00:00.000|2022-03-31 10:15:00.000|P";
        QTest::newRow("two blanks before where, mixed-case table")
            << "UPDATE Billing..TbDoctorsReferralHeader SET Status = 'C'  where DocNum = '7'"
            << "select Status from Billing__tbDoctorsReferralHeader where DocNum = '7'" << "C";
        QTest::newRow("delete from")
            << "DELETE from Billing..TbDoctorsReferral where DocNum = '7'"
            << "select DocNum from Billing__TbDoctorsReferral" << "8";
        QTest::newRow("isnull + 1 next to getdate")
            << "Select IsNull(LastCommissionNum, 0 ) + 1 as CommissionNum, GetDate() as CurDate From Billing..tbZevaCommissionNumber"
            << "" << "~^1\\|\\d{4}-";
        // Style 103 puts the day first, so 05/03 is March 5; varchar(10) then cuts the style 120
        // text down to its date.
        QTest::newRow("convert 103 reads the day first")
            << "Select convert(varchar(10), convert(datetime, '05/03/2022', 103), 120) as D from Billing..tbZevaBSNum"
            << "" << "2022-03-05";
        QTest::newRow("convert 103 writes the day first")
            << "Select convert(varchar(10), convert(datetime, '2022-03-05', 120), 103) as D from Billing..tbZevaBSNum"
            << "" << "05/03/2022";
        // The result ends in | because ItemID is NULL and isnull turns it into an empty last cell.
        QTest::newRow("convert 101 and 108")
            << "Select CommissionNum, Convert( Varchar(10), RunDate, 101) as ReportDate, Convert(Varchar(10), RunDate, 108) as ReportTime, IsNull( ItemID, '') as ItemID From Billing..tbZevaCommission Where CommissionNum = '0000000001'"
            << "" << "0000000001|03/05/2022|14:05:09|";
        QTest::newRow("text and bare number into bit/text columns")
            << "Update Billing..tbCashassessment set ORNumber = 'OR1', RecordStatus = '1', isPartial = 1 where Refnum = 'A1' and RevenueID = 'RM'"
            << "select ORNumber, RecordStatus, isPartial from Billing__tbCashassessment where RevenueID = 'RM'" << "OR1|1|1";
        QTest::newRow("in list")
            << "Update Billing..tbCashassessment set ORNumber = 'OR2', RecordStatus = '1', isPartial = 1 where Refnum = 'A1' and RevenueID in ('28','WT')"
            << "select count(*) from Billing__tbCashassessment where ORNumber = 'OR2'" << "2";
        // 'WT' already holds OR9 and stays as it was; '28' holds an empty text and is the one row
        // revoked. Row 'RM' has a NULL number but is not in the list.
        QTest::newRow("isnull(col,'') = ''")
            << "Update Billing..tbCashassessment set ORNumber = 'REVOKED', RecordStatus = 'R' where Refnum = 'A1' and RevenueID in ('28','WT') and isnull(ORNumber,'') = ''"
            << "select RevenueID from Billing__tbCashassessment where ORNumber = 'REVOKED'" << "28";
        // Seven characters of style 120 leave the year and month, so both sides read 2022-03.
        // March 31 is found and April 1 is not.
        QTest::newRow("convert 120 on a column and on a literal")
            << "Select * from Billing..tbBillRentalAssessLog where convert(varchar(7), ReportDate, 120) = convert(varchar(7), '2022-03-15', 120)"
            << "" << "2022-03-31 00:00:00.000|10";
        // The stored time is 16:00; style 101 drops it, and so the date text can match.
        QTest::newRow("convert 101 = date text, blanks")
            << "Select Remarks from Billing..tbZevaSummaryOfAccounts_Remarks where convert(varchar(10),ReportDate,101) =  '03/15/2022' "
            << "" << "CLOSED";
        QTest::newRow("text + text, NULL guarded")
            << "Select ISNULL( Town, '' ) + ', ' + ISNULL( Province, '' ) as ZipCodeDesc From Build_File..tbcoAddress Where ZipCode = '2000'"
            << "" << "SAN JOSE, ";
        QTest::newRow("bare integer against an integer column")
            << "Select * From Build_File..tbCoDoctorBill Where DoctorBillID = 12" << "" << "12|PF";
        // Sorting ignores case and puts a blank before letters, which places DE LEON and del
        // rosario ahead of DELA CRUZ. The command has no blank before the middle name, hence LIZAM
        // and JUANP.
        QTest::newRow("like prefix, order by")
            << "Select isnull(LastName,'') + ', ' + isnull(FirstName,'') + isnull(MiddleName, '') as DoctorName, DoctorID as Code From Build_File..tbCoDoctor Where LastName Like 'DE%' ORDER by LastName"
            << "" << "DE LEON, ANA|124;del rosario, LIZAM|126;DELA CRUZ, JUANP|123";
        QTest::newRow("like '%' lists every row")
            << "Select DoctorID as Code From Build_File..tbCoDoctor Where LastName Like '%' ORDER by LastName"
            << "" << "124;126;123;125";
        // Doctor 124 has no middle name, and one NULL part makes the whole joined text NULL.
        QTest::newRow("concat with NULL propagates")
            << "Select DoctorID, LastName + ', ' + MiddleName as N From Build_File..tbCoDoctor Where DoctorID = '124'"
            << "" << "124|NULL";
        QTest::newRow("constant column, alias = table name")
            << "select '' as dumm, isnull(lastname,'') + ', ' + isnull(firstname,'')  + ' ' + isnull(middlename,'') as doctorname, doctorid from build_file..tbcodoctor tbcodoctor order by lastname, firstname "
            << "" << "|DE LEON, ANA |124;|del rosario, LIZA M|126;|DELA CRUZ, JUAN P|123;|SANTOS, JOSE R|125";
        QTest::newRow("like 'x' + '%' twice")
            << "select doctorid from build_file..tbcodoctor tbcodoctor where lastname like 'de' + '%' and firstname like 'J' + '%' order by lastname, firstname "
            << "" << "123";
        // The key is stored as PK1; neither the trailing blanks nor the lower case of the argument
        // may prevent the match.
        QTest::newRow("untrimmed key")
            << "select top 1 TotalGross as PackageGross from build_file..tbcoadmpackage_items where packageid ='pk1   '" << "" << "1500.25";
        // The select list returns employeeid untouched, blanks included, while the WHERE clause
        // trims and upper-cases its own copy. left(..., 1) cuts the middle name Cruz to C.
        QTest::newRow("ltrim rtrim upper, odd case ltriM")
            << "select employeeid, ltrim(rtrim(isnull(lastname,''))) + ', ' + ltrim(rtrim(isnull(firstname,''))) + ' ' + ltrim(rtrim(left(isnull(middlename,''),1))) as patientname from password..tbpasswordmain where upper(ltrim(rtrim(employeeid))) = 'E01' And upper(ltriM(rtrim(Password))) = 'SECRET' and (departmentid = '2' or departmentid = '00') "
            << "" << " e01 |Reyes, Ana C";
        // There is no blank after the closing quote, so the literal has to end at the quote and
        // where must still be read as a keyword.
        QTest::newRow("quote followed by a keyword")
            << "update password..tbpasswordmain set password = 'NEW'where employeeid = 'E02'"
            << "select Password from password__tbpasswordmain where employeeid = 'E02'" << "NEW";
        QTest::newRow("delete without from")
            << "delete Station..tbNurseDischargeNotice where idnum = '1001'"
            << "select idnum from Station__tbNurseDischargeNotice" << "1002";
        QTest::newRow("delete every row")
            << "delete station..tbnursedischargenotice" << "select count(*) from Station__tbNurseDischargeNotice" << "0";
        // The stored refnum ' r5 ' matches 'R5' after trimming and without regard to case, and
        // 1234.50 equals 1234.5. The two fixture rows differ in their day, so the one of March 16
        // survives.
        QTest::newRow("delete with where and date between")
            << "delete billing..tbbilldailybill where idnum = '1001' and revenueid = 'LB' and itemid = 'X1' and convert(datetime,transdate,105) between '03/15/2022' and '03/15/2022' +  ' 23:59:59' and ltrim(rtrim(isnull(refnum,''))) = 'R5' and amount = 1234.50 and userid = 'E01'"
            << "select transdate from Billing__tbbilldailybill" << "2022-03-16 09:00:00.000";
        QTest::newRow("scalar function, dbo, no from")
            << "Select Billing.dbo.fn_TestName('V1') as UserName " << "" << "ACME";
        QTest::newRow("scalar function, lower-case database, blanks")
            << "Select billing.dbo.fnTestJoin( 'a','b') as J" << "" << "a/b";
        QTest::newRow("scalar function returns '' for none")
            << "Select Billing.dbo.fn_TestName( 'NOPE') as UserName" << "" << "";
        QTest::newRow("getdate without from")
            << "select getdate() as serverdate" << "" << "~^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$";

        // Section E forms.
        QTest::newRow("bracketed three-part name")
            << "select [IDNum] from [Patient_Data].[dbo].[tbPatient] where [idnum] = '1001'" << "" << "1001";
        QTest::newRow("dbo three-part name")
            << "select IDNum from Patient_Data.dbo.tbPatient where IDNum = '1002'" << "" << "1002";
        // A name without a database is looked up in Billing, so VEND means Billing__VEND.
        QTest::newRow("bare object name lives in Billing")
            << "select Name from VEND where Code = 'v1'" << "" << "ACME";
        QTest::newRow("table name qualifies a column")
            << "select tbPatient.IDNum from Patient_Data..tbPatient where tbPatient.HospNum = 'H2'" << "" << "1002";
        // The third letter may be L or a blank, and _ demands at least one more character. DELA
        // CRUZ, DE LEON and del rosario all fit.
        QTest::newRow("like _ and [set]")
            << "select DoctorID from Build_File..tbCoDoctor where LastName like 'DE[L ]_%' order by DoctorID"
            << "" << "123;124;126";
        // The range admits 124, 125 and 126; [^d] then removes the two names starting with D in
        // either case and leaves SANTOS.
        QTest::newRow("like [^set] and range")
            << "select DoctorID from Build_File..tbCoDoctor where DoctorID like '12[4-6]' and LastName like '[^d]%'"
            << "" << "125";
        QTest::newRow("not like, not in, not between")
            << "select DoctorID from Build_File..tbCoDoctor where LastName not like 'de%' and DoctorID not in ('1', '2') and DoctorID not between '100' and '124'"
            << "" << "125";
        QTest::newRow("trailing blanks and case in =")
            << "select count(*) as n from Build_File..tbCoDoctor where LastName = 'santos   '" << "" << "1";
        // The unquoted 1500.00 keeps its two decimals when it goes into a text column, the quoted
        // ' 1500.5' loses its blank in the money column, and an empty text in a date column
        // becomes January 1, 1900.
        QTest::newRow("quoted money and blanks into money/int columns")
            << "insert into Billing..tbNotes (ID, Note, Amount, Due, Flag) values ('12', 1500.00, ' 1500.5', '', '1')"
            << "select ID, typeof(ID), Note, Amount, Due, Flag from Billing__tbNotes"
            << "12|integer|1500.00|1500.5|1900-01-01 00:00:00.000|1";
        QTest::newRow("user-typed thousands in a money text")
            << "insert into Billing..tbNotes (ID, Amount) values (1, '1,500.00')" << "select Amount from Billing__tbNotes" << "1500";
        QTest::newRow("numeric equality on money")
            << "select count(*) as n from Billing..tbbilldailybill where amount = 1234.50" << "" << "2";
        QTest::newRow("quoted number against an integer column")
            << "select Description from Build_File..tbCoDoctorBill where DoctorBillID = ' 13'" << "" << "RF";
        QTest::newRow("mixed-case keywords, double blanks")
            << "SeLeCt  Code   FROM  billing..vend  WhErE  Name =  'acme'  " << "" << "V1";
        // The operands decide what + does: two texts are joined, while a text next to a number is
        // converted, so '5' + 1 is 6 and not 51.
        QTest::newRow("number + number, text + text, text + NULL")
            << "select 1 + 2 as a, 'a' + 'b' as b, 'a' + NULL as c, '5' + 1 as d" << "" << "3|ab|NULL|6";
        // Multiplication comes first, 2 + 12 = 14, and equal ranks go left to right: 10 - 2 + 3 is
        // 11, where grouping from the right would give 5.
        QTest::newRow("precedence around +")
            << "select 2 + 3 * 4 as a, 10 - 2 + 3 as b, (1 + 2) * 3 as c, -2 + 5 as d" << "" << "14|11|9|3";
        QTest::newRow("money + money stays exact")
            << "select 0.1 + 0.2 as a, 1234.5 + 0.05 as b" << "" << "0.3|1234.55";
        // Money keeps four decimals. Cut to that, the first sum would be 0.6666, and the fifth
        // decimal of the second would be lost.
        QTest::newRow("rates with more decimals are not cut to money")
            << "select 0.333333 + 0.333333 as a, 1.5 + 0.00005 as b" << "" << "0.666666|1.50005";
        // len leaves out trailing blanks and gives 2, charindex ignores case and finds the first c
        // at position 3, and upper has to cover ñ, which lies outside ASCII.
        QTest::newRow("string functions")
            << "select len('ab  ') as a, left('abcdef', 2) as b, right('abcdef', 2) as c, substring('abcdef', 2, 3) as d, charindex('C', 'abcabc') as e, replace('a-b', '-', '+') as f, upper('peña') as g"
            << "" << "2|ab|ef|bcd|3|a+b|PEÑA";
        // All three texts mean April 3: day first under style 105, year first despite that style,
        // and month first when no style is given.
        QTest::newRow("convert 105 reads day first")
            << "select convert(datetime, '03-04-2022', 105) as a, convert(datetime, '2022-04-03 10:00', 105) as b, convert(datetime, '04/03/2022') as c"
            << "" << "2022-04-03 00:00:00.000|2022-04-03 10:00:00.000|2022-04-03 00:00:00.000";
        // January 31 plus one month has no matching day, so dateadd falls back to the last of
        // February.
        QTest::newRow("date functions")
            << "select year('03/15/2022') as y, month('2022-03-15') as m, day('03/15/2022 10:00') as d, datediff(day, '03/01/2022', '03/15/2022') as dd, dateadd(month, 1, '01/31/2022') as da"
            << "" << "2022|3|15|14|2022-02-28 00:00:00.000";
        // Card C1 has two entries and C2 one: three rows, two distinct cards, and the entries with
        // 10 and 15 points are above 5.
        QTest::newRow("case when, count(*), count(distinct)")
            << "select count(*) as n, count(distinct CardNumber) as c, sum(case when Points > 5 then 1 else 0 end) as big from Billing..CardTransaction"
            << "" << "3|2|2";
        // The two tables are cross joined, two rows by two. The average of the integers 10 and 15
        // is cut from 12.5 to 12, while money keeps its decimals: 300.30 / 2 = 150.15.
        QTest::newRow("avg as the server computes it")
            << "select avg(Points) as a, avg(Amount) as b from Billing..CardTransaction, Billing..tbBillHMOCharges where CardNumber = 'C1' and IDNum = '1001'"
            << "" << "12|150.15";
        // The referrals name D1 and D2, which are not doctors in the fixture, so an empty result
        // is the right one.
        QTest::newRow("subquery and exists")
            << "select DoctorID from Build_File..tbCoDoctor d where exists (select 1 from Billing..TbDoctorsReferral r where r.DoctorID = d.DoctorID) and DoctorID in (select DoctorID from Build_File..tbCoDoctor where LastName like 'S%')"
            << "" << "";
        QTest::newRow("order by position")
            << "select DoctorID, LastName from Build_File..tbCoDoctor order by 2 desc" << ""
            << "125|SANTOS;123|DELA CRUZ;126|del rosario;124|DE LEON";
        QTest::newRow("comment between tokens")
            << "select Code /* the code */ from Billing..VEND -- all\n" << "" << "V1";
        QTest::newRow("alias in quotes and = form")
            << "select 'x' as 'Employer Tel. No.', Total = 1 + 1" << "" << "x|2";
    }

    // Runs one row: skip if it does not apply, execute inside a transaction, collect the outcome
    // as text, roll back, compare. The skips come before the transaction is opened, so a skipped
    // row leaves none behind.
    void dialect()
    {
        QFETCH(QString, command);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        if (testsupport::onPostgres() && check.contains(QLatin1String("typeof(")))
            QSKIP("the stored type is checked on the embedded server; PostgreSQL's columns hold one type");
        // Forms the PostgreSQL translation does not give the hospital server's answer for yet.
        static const QStringList differOnPostgres = {
            "getdate in values", "positional insert skips the identity", "number + number, text + text, text + NULL",
            "string functions", "convert 105 reads day first", "avg as the server computes it"};
        // Matches by the row's tag, so renaming one of these rows in dialect_data means changing
        // the list as well.
        if (testsupport::onPostgres() && differOnPostgres.contains(QString::fromLatin1(QTest::currentDataTag())))
            QSKIP("not the hospital server's answer on PostgreSQL yet");
        m_session->beginTransaction();
        QString actual;
        try {
            // The rows are the test's own, written and read to check a translation.
            srv::ExecResult r;
            // Each command overwrites r, so the result compared is that of the last one. A text
            // without the separator splits into a list of one.
            for (const QString &c : command.split(" ||| "))
                r = testsupport::query(*m_session, c);
            // Without a check the first result set is compared, and a command that returns none
            // counts as an empty text. With a check, raw reads the tables now, while the changes
            // still exist.
            actual = check.isEmpty() ? (r.sets.empty() ? QString() : render(r.sets.front())) : raw(check);
        } catch (const srv::SqlError &e) {
            // Adds the translated SQL to the error, to show whether the translation or the engine
            // is at fault. Translating may fail for the same reason as the command did, so that
            // error is caught here as well and its text used instead.
            actual = QStringLiteral("ERROR ") + e.message() + QStringLiteral("\n  SQL: ")
                + [&] {
                      try {
                          return m_session->translate(command);
                      } catch (const srv::SqlError &t) {
                          return t.message();
                      }
                  }();
        }
        // Precedes the comparisons because those return from the function on failure and would
        // leave the transaction open for the next row.
        m_session->rollback();
        if (expected.startsWith(QLatin1Char('~'))) {
            // mid(1) removes the ~. The match may start anywhere in the text, so the rows bring
            // their own ^ and, where the end matters, $.
            const QRegularExpression re(expected.mid(1));
            QVERIFY2(re.match(actual).hasMatch(), qPrintable(actual));
        } else {
            QCOMPARE(actual, expected);
        }
    }

    // The same shape with other values must not reuse what the values shaped.
    void cachedShapesFollowTheirValues()
    {
        // Takes the first result set without checking for one, so it is meant for selects. The
        // commands below only read and need no transaction.
        auto one = [&](const QString &sql) { return render(m_session->execute(sql).sets.front()); };
        QCOMPARE(one("select Convert(Varchar(10), RunDate, 101) as a from Billing..tbZevaCommission"), QString("03/05/2022"));
        // Differs from the line above in the style number alone. A translation reused from there
        // would return 03/05/2022 instead of the time.
        QCOMPARE(one("select Convert(Varchar(10), RunDate, 108) as a from Billing..tbZevaCommission"), QString("14:05:09"));
        QCOMPARE(one("select DoctorID, LastName from Build_File..tbCoDoctor order by 1"), QString("123|DELA CRUZ;124|DE LEON;125|SANTOS;126|del rosario"));
        // The position after ORDER BY decides the sort column, so it must not be carried over from
        // the previous command: by ID the list starts with 123, by name with 124.
        QCOMPARE(one("select DoctorID, LastName from Build_File..tbCoDoctor order by 2"), QString("124|DE LEON;126|del rosario;123|DELA CRUZ;125|SANTOS"));
        QCOMPARE(one("select top 2 DoctorID from Build_File..tbCoDoctor order by DoctorID"), QString("123;124"));
        // The row count has to follow the command as well: three rows after two.
        QCOMPARE(one("select top 3 DoctorID from Build_File..tbCoDoctor order by DoctorID"), QString("123;124;125"));
        QCOMPARE(one("select Name from VEND where Code = 'V1'"), QString("ACME"));
        // Here just a compared value changes. No vendor has the code V2, so returning ACME again
        // would mean that the earlier value was kept.
        QCOMPARE(one("select Name from VEND where Code = 'V2'"), QString());
    }

    // Each value holds characters that mean something in SQL: quotes, comment marks, statement
    // ends, wildcards, parameter signs. All of them must be stored and found again as plain text.
    void hostileValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("drop table") << "'; DROP TABLE Billing__tbNotes; --";
        QTest::newRow("delete in a value") << "x'); DELETE FROM Billing__tbNotes; --";
        QTest::newRow("line comment") << "--";
        QTest::newRow("block comment") << "/*";
        QTest::newRow("block comment end") << "*/ select 1";
        QTest::newRow("semicolon") << ";";
        QTest::newRow("NUL inside") << QString::fromUtf16(u"a\u0000b");
        QTest::newRow("apostrophes") << "O'Brien's ''x''";
        QTest::newRow("lone quote") << "'";
        QTest::newRow("or 1=1") << "1' OR '1'='1";
        QTest::newRow("brackets and wildcards") << "[x]%_";
        // The quoted text is the name of an existing table, so read as an identifier it would
        // still resolve to something.
        QTest::newRow("double quotes") << "\"Billing__tbNotes\"";
        QTest::newRow("backslash") << "C:\\temp\\";
        QTest::newRow("newline and tab") << "a\nb\tc";
        // These are the ways engines write parameters. The translator puts such marks into its own
        // SQL, so those inside a value must not be counted among them.
        QTest::newRow("question mark") << "? ?1 :a @b $c";
        QTest::newRow("unicode") << "PEÑA ñ 漢字";
        QTest::newRow("exec text") << "exec Billing..sp_X 'a'";
    }

    // Sends one value through an insert, a concatenation in an update and two comparisons, then
    // reads it back and checks that nothing else in the database changed.
    void hostileValues()
    {
        QFETCH(QString, value);
        const QString before = raw("select count(*) from sqlite_master");
        // These writes are not rolled back, so the rows of the previous value are cleared first.
        m_session->execute("delete Billing..tbNotes");
        m_session->execute("insert into Billing..tbNotes (ID, Note) values (1, 'keep')");
        m_session->execute("insert into Billing..tbNotes (ID, Note) values (2, " + quoted(value) + ")");
        // Row 1 becomes 'keep' followed by the value and row 2 holds the value alone, which gives
        // the select below one row for each of its two conditions.
        m_session->execute("update Billing..tbNotes set Note = Note + " + quoted(value) + " where ID = 1");
        const srv::ExecResult r = m_session->execute(
            "select ID, Note from Billing..tbNotes where Note = " + quoted(value) + " or Note = 'keep' + " + quoted(value) + " order by ID");
        // Checked before the rows are indexed; with fewer than two, the lines below would read
        // past the end.
        QCOMPARE(int(r.sets.front().rows.size()), 2);
        QCOMPARE(r.sets.front().rows[0][1].toString(), QString("keep" + value));
        QCOMPARE(r.sets.front().rows[1][1].toString(), value);
        // The catalogue count shows that no table was created or dropped, and the row count after
        // it that no row was removed or added.
        QCOMPARE(raw("select count(*) from sqlite_master"), before);
        QCOMPARE(raw("select count(*) from Billing__tbNotes"), QString("2"));
    }

    // No value of the text reaches the SQL text: every one is a parameter.
    void literalsAreBound()
    {
        // Only translates, so the tables are not read. The command puts a literal in each kind of
        // place: the TOP count, the select list, a comparison, LIKE, IN and BETWEEN.
        const QString sql = m_session->translate(
            "select top 5 Name, 'CONST' as c, 12.5 + 1 as n from VEND where Code = 'SECRET1' and Name like 'SECRET2%' "
            "and Code in ('SECRET3', 'SECRET4') and Name between 'SECRET5' and 'SECRET6' + 'SECRET7'");
        // "SECRET" covers the seven numbered values at once, and the bare apostrophe catches any
        // other text literal that was left in place.
        for (const char *v : {"CONST", "12.5", "SECRET", "'"})
            QVERIFY2(!sql.contains(QLatin1String(v)), qPrintable(sql));
        // The eleven are the 5 of TOP, CONST, 12.5 and 1, then SECRET1 to SECRET7. The TOP count
        // is thus a parameter too. The sign counted is the one each engine uses for a parameter.
        QCOMPARE(sql.count(testsupport::onPostgres() ? QLatin1Char('$') : QLatin1Char('?')), 11);
    }

    // An apostrophe spliced without doubling breaks the command; nothing runs.
    void undoubledQuoteFailsWhole()
    {
        // Starts from one known row, since earlier tests may have left others in the table.
        m_session->execute("delete Billing..tbNotes");
        m_session->execute("insert into Billing..tbNotes (ID, Note) values (1, 'keep')");
        // Spliced in as it stands, this closes the insert and adds a complete DELETE whose
        // condition is true, so the text reads as two well-formed statements.
        const QString value = "x'); delete from Billing..tbNotes where ('1'='1";
        QVERIFY_THROWS_EXCEPTION(srv::SqlError,
                                 m_session->execute("insert into Billing..tbNotes (ID, Note) values (2, '" + value + "')"));
        // Here the -- hides the leftover quote, so the quoting is in balance and the command must
        // be refused for its second statement.
        QVERIFY_THROWS_EXCEPTION(srv::SqlError,
                                 m_session->execute("select * from Billing..tbNotes where Note = 'x'; delete from Billing..tbNotes --'"));
        // Row 1 still being there shows that no DELETE ran; the absence of row 2 shows that the
        // INSERT in front of it did not run either.
        QCOMPARE(raw("select ID, Note from Billing__tbNotes"), QString("1|keep"));
    }

    void errorsNameTheirCause_data()
    {
        QTest::addColumn<QString>("command");
        // A part of the message, not all of it, so the wording around it may change as long as the
        // cause is still named.
        QTest::addColumn<QString>("named");
        QTest::newRow("unknown procedure") << "Billing..sp_NoSuchThing 'a', 1" << "sp_NoSuchThing";
        QTest::newRow("unknown procedure with exec") << "exec Patient_Data..sp_Missing" << "Patient_Data..sp_Missing";
        QTest::newRow("unknown scalar function") << "select Billing.dbo.fn_NoSuch('a') as x" << "fn_NoSuch";
        // The function throws just "no such admission"; the name in front has to be added on the
        // way out, so that the message tells which function failed.
        QTest::newRow("failing scalar function") << "select Billing.dbo.fn_TestFail('x') as a" << "Billing.dbo.fn_TestFail: no such admission";
        QTest::newRow("unknown built-in") << "select frobnicate(1) as x" << "frobnicate";
        QTest::newRow("unknown table") << "select * from Billing..tbNoSuch" << "Billing..tbNoSuch";
        QTest::newRow("unknown database") << "select * from Nowhere..tbX" << "Nowhere";
        QTest::newRow("unknown schema") << "select * from Billing.sales.VEND" << "sales";
        QTest::newRow("unknown column") << "select NoSuchColumn from Billing..VEND" << "NoSuchColumn";
        QTest::newRow("unknown column in update") << "update Billing..VEND set Nope = 1" << "Nope";
        QTest::newRow("unsupported statement") << "drop table Billing..VEND" << "DROP";
        // The first statement is valid by itself. It is the second one that makes the command
        // unacceptable.
        QTest::newRow("a second statement") << "select 1 as a; truncate table Billing..VEND" << "One statement per command";
        QTest::newRow("a second select") << "select 1 as a; select 2 as b" << "One statement per command";
        QTest::newRow("variables") << "select @x as a" << "@x";
        QTest::newRow("top percent") << "select top 10 percent * from Billing..VEND" << "PERCENT";
        QTest::newRow("update from") << "update Billing..VEND set Name = 'x' from Billing..VEND v" << "UPDATE ... FROM";
        QTest::newRow("not a number") << "update Billing..tbNotes set Flag = 'abc'" << "abc";
        // Month first, as in the other date literals, this would be month 13 and day 45. The
        // message has to repeat the text as it was written.
        QTest::newRow("not a date") << "insert into billing..tbzevaautoreceivablelog(lastlog) values ('13/45/2022')" << "13/45/2022";
        // A number on one side makes + an addition, so 'C' must be converted and cannot be.
        QTest::newRow("text + number that is no number") << "select 'C' + 5 as x" << "'C'";
        QTest::newRow("unclosed quote") << "select 'abc" << "Unclosed quotation mark";
        // Nothing stands between the two commas. The procedure itself exists, so the message can
        // only be about the argument.
        QTest::newRow("empty argument") << "exec Billing..sp_TestEcho 'a', , 'b'" << "','";
        QTest::newRow("convert style") << "select convert(varchar(10), RunDate, 999) as x from Billing..tbZevaCommission" << "999";
        QTest::newRow("unknown data type") << "select cast(1 as geography) as x" << "geography";
    }

    // Passes when the command is refused with a message containing the named part, and the number
    // of rows in VEND is the same as before.
    void errorsNameTheirCause()
    {
        QFETCH(QString, command);
        QFETCH(QString, named);
        if (testsupport::onPostgres()
            && (QByteArray(QTest::currentDataTag()) == "text + number that is no number"
                || QByteArray(QTest::currentDataTag()) == "convert style"))
            QSKIP("not the hospital server's answer on PostgreSQL yet");
        // Without this registration the empty argument row would fail on an unknown procedure and
        // not on its argument. The body does nothing, as the call is expected to be refused.
        srv::registerProcedure("Billing", "sp_TestEcho", 0, -1, [](srv::ProcContext &, const QVariantList &) {}, srv::ProcAccess::Writes);
        const QString before = raw("select count(*) from Billing__VEND");
        try {
            m_session->execute(command);
            // Reached when nothing was thrown. QFAIL records the failure and returns, so the count
            // below is not compared in that case.
            QFAIL("the command was accepted");
        } catch (const srv::SqlError &e) {
            // Case is ignored because some rows name a keyword in capitals, such as DROP, that the
            // command wrote in small letters.
            QVERIFY2(e.message().contains(named, Qt::CaseInsensitive), qPrintable(e.message()));
        }
        // Compared after the refusal, to show that a command in error did not add or remove
        // vendors before it failed.
        QCOMPARE(raw("select count(*) from Billing__VEND"), before);
    }
};

// Each test file brings its own main, so the two have to be built as separate programs.
QTEST_GUILESS_MAIN(TestTranslator)
#include "test_translator.moc"
