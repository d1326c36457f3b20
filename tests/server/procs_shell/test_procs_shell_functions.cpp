// The scalar functions read in a SELECT without FROM, called with the exact
// command texts the program sends, on a small fixture.

#include "server/Server.h"
#include "tests/support/ServerSession.h"

#include <QDate>
#include <QtTest>

namespace {

// Birth dates are filled in relative to the server's date (see init).
const char *kFixture = R"SQL(
INSERT INTO Build_File__tbCoCompany (AccountNum, Company, Class, AccountType, Status) VALUES
 ('C001', 'ACME CORP', 'CORP', 'C', 'A'),
 ('H001', 'BETA HMO', 'HMO', 'H', 'A'),
 ('H002', 'GAMMA HMO', 'HMO', 'h', 'A'),
 ('PERSONAL', 'PERSONAL', 'PERS', 'C', 'A');
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, BirthDate, SeniorCitizenID) VALUES
 ('2001', 'OLD', 'ONE', :sixty, NULL),
 ('2002', 'YOUNG', 'ONE', :almostSixty, NULL),
 ('2003', 'YOUNG', 'TWO', :young, 'SC-1234'),
 ('2004', 'YOUNG', 'THREE', :young, '  '),
 ('2005', 'NOBIRTH', 'ONE', NULL, NULL),
 ('2006', 'OLD', 'TWO', :old, NULL);
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate) VALUES
 ('200001', '2001', 'H001', '2024-03-10 08:00:00.000'),
 ('200002', '2002', 'C001', '2024-03-10 08:00:00.000'),
 ('200003', '2003', 'PERSONAL', '2024-03-10 08:00:00.000'),
 ('200004', '2004', NULL, '2024-03-10 08:00:00.000'),
 ('200005', '2005', 'H002', '2024-03-10 08:00:00.000');
INSERT INTO Patient_Data__tbPatient2 (IDNum, SeniorCitizen) VALUES
 ('200002', 0), ('200005', 1);
INSERT INTO Patient_Data__tbOutPatient (IDNum, hospnum, accountnum, admdate, SeniorCitizen) VALUES
 ('P000001', '2002', 'H001', '2024-04-01 08:00:00.000', 1),
 ('P000002', '2006', 'PERSONAL', '2024-04-01 08:00:00.000', 0),
 ('P000003', '2002', 'C999', '2024-04-01 08:00:00.000', NULL);
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate) VALUES
 ('200004', '2004', 'I', 'H001', '2024-03-10 08:00:00.000');
INSERT INTO Billing__tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, AccountNum, Status) VALUES
 ('00000021', '2024-04-01 00:00:00.000', 'C001', ''),
 ('00000022', '2024-05-01 00:00:00.000', 'C001', NULL),
 ('00000023', '2024-06-01 00:00:00.000', 'H001', 'C'),
 ('00000024', '2024-04-15 00:00:00.000', 'H001', 'C');
INSERT INTO Billing__tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum) VALUES
 ('00000021', '200002', 'C001'), ('00000022', '200002', 'C001'), ('00000023', '200002', 'H001'),
 ('00000024', '200001', 'H001'), ('00000021', 'P000001', 'H001');
INSERT INTO password__tbpasswordmain (employeeid, lastname, firstname, middlename, departmentid, PasswordHash, isActive) VALUES
 ('EMP01', 'DELA PAZ', 'ANA', 'REYES', '7', 'x', 1),
 ('EMP02', 'DELGADO', 'BEN', NULL, '2', 'x', 1);
)SQL";

// Gives midnight of the day as an SQL literal with its quotes, such as '1964-05-10 00:00:00.000',
// because the placeholders in the fixture stand without quotes.
QString isoDay(const QDate &d)
{
    return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000'");
}

} // namespace

// Each data row runs against a newly loaded fixture: init() fills in the birth dates and opens the
// database, the test sends one command, and cleanup() closes it. Expected values can therefore be
// read straight off the fixture, whatever ran before.
class TestProcsShellFunctions : public QObject {
    Q_OBJECT

private:
    testsupport::ServerSession m_db;

    // The one value of a function call; a SELECT without FROM gives one row.
    QVariant call(const QString &command)
    {
        const srv::ExecResult r = m_db->execute(command);
        // The shape is checked from the outside in before front() is used, because front() on an
        // empty container is undefined behaviour. The warning names the command, which the
        // returned value alone would not tell.
        if (r.sets.size() != 1 || r.sets.front().rows.size() != 1 || r.sets.front().rows.front().size() != 1) {
            qWarning("not one value: %s", qPrintable(command));
            return QStringLiteral("<shape>");
        }
        return r.sets.front().rows.front().front();
    }

private slots:
    void initTestCase() { ZEVA_ENGINE_OR_SKIP(); }

    // Qt Test calls this before each data row, not once per test function, so the ages are worked
    // out from the current day every time.
    void init()
    {
        // The server counts age on its local date.
        const QDate today = QDate::currentDate();
        QString sql = QString::fromUtf8(kFixture);
        // The boundary pair: if today is 2024-05-10, this birth date is 1964-05-11, which turns 60
        // tomorrow, and the next one is 1964-05-10, which is 60 today. The colon belongs to the
        // searched text, so replacing ":sixty" cannot touch ":almostSixty".
        sql.replace(QStringLiteral(":almostSixty"), isoDay(today.addYears(-60).addDays(1)));
        sql.replace(QStringLiteral(":sixty"), isoDay(today.addYears(-60)));
        // Replaces both uses of the placeholder, for patients 2003 and 2004, who differ in their
        // senior ID and not in age.
        sql.replace(QStringLiteral(":young"), isoDay(today.addYears(-30)));
        sql.replace(QStringLiteral(":old"), isoDay(today.addYears(-75)));
        QVERIFY(m_db.open(QStringLiteral("functions.db"), sql));
    }
    void cleanup() { m_db.close(); }

    // The type of the expected value picks the comparison in functions(): an int is checked as a
    // flag, anything else as text. A new row for a flag must therefore give a plain int.
    void functions_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QVariant>("expected");
        const auto hmo = [](const char *id) {
            return QStringLiteral("Select Billing.dbo.fn_IsHMO('%1') as IsHMO").arg(QLatin1String(id));
        };
        const auto senior = [](const char *id) {
            return QStringLiteral("Select billing.dbo.fn_CheckIfSeniorCitizen('%1') as SeniorCitizen")
                .arg(QLatin1String(id));
        };
        const auto invoice = [](const char *id) {
            return QStringLiteral("Select Billing.dbo.fn_GetInvoiceNumber('%1') as InvoiceNumber")
                .arg(QLatin1String(id));
        };
        const auto user = [](const char *code) {
            return QStringLiteral("Select Billing.dbo.fncGetUserName( '%1') as UserName ").arg(QLatin1String(code));
        };
        // The expected text for "nothing found". It compares equal to an empty string, while
        // functions() separately refuses a NULL from the server.
        const QVariant y(QStringLiteral("Y")), n(QStringLiteral("N")), none{QString()};

        QTest::newRow("HMO admission") << hmo("200001") << y;
        // Account H002 carries the type 'h', so the match on 'H' must disregard letter case.
        QTest::newRow("HMO type in lower case") << hmo("200005") << y;
        // P000001 is in the outpatient table and not among the admissions, so the function has to
        // look in both.
        QTest::newRow("HMO consultation") << hmo("P000001") << y;
        QTest::newRow("company admission") << hmo("200002") << n;
        QTest::newRow("personal admission") << hmo("200003") << n;
        // The admission's own AccountNum is NULL; the Y can come only from H001 on its receivable
        // record.
        QTest::newRow("no visit account: receivable record's HMO") << hmo("200004") << y;
        // C999 has no company row, and the answer must still be N rather than NULL.
        QTest::newRow("account missing from the company file") << hmo("P000003") << n;
        QTest::newRow("unknown visit") << hmo("999999") << n;

        QTest::newRow("60 today") << senior("200001") << QVariant(1);
        // One day short of 60 with a stored mark of 0, so neither the age nor the mark makes this
        // patient senior.
        QTest::newRow("60 tomorrow, stored 0") << senior("200002") << QVariant(0);
        // Aged 30 and without a stored mark; the ID SC-1234 alone is enough.
        QTest::newRow("young with a senior ID") << senior("200003") << QVariant(1);
        // The ID on file is two spaces, which must count as no ID.
        QTest::newRow("young, blank senior ID") << senior("200004") << QVariant(0);
        // With no birth date there is no age to count, so the mark of 1 decides.
        QTest::newRow("no birth date, admission marked") << senior("200005") << QVariant(1);
        QTest::newRow("consultation marked though under 60") << senior("P000001") << QVariant(1);
        // Age outweighs the stored mark: a 0 does not take the status from someone who is 75.
        QTest::newRow("75, stored 0") << senior("P000002") << QVariant(1);
        QTest::newRow("consultation, mark NULL, under 60") << senior("P000003") << QVariant(0);
        QTest::newRow("unknown visit not senior") << senior("999999") << QVariant(0);

        // Visit 200002 is on three invoices: 21 of April, 22 of May and 23 of June. The last has
        // Status 'C' and drops out, leaving 22 as the newest. Its Status is NULL, so NULL has to
        // count as open just as '' does.
        QTest::newRow("newest open invoice, newer cancelled one ignored") << invoice("200002") << QVariant("00000022");
        QTest::newRow("only a cancelled invoice") << invoice("200001") << none;
        // The visit's account is H001 but invoice 21 belongs to C001, so the lookup must go by the
        // visit and not require the accounts to match.
        QTest::newRow("invoice under another account") << invoice("P000001") << QVariant("00000021");
        QTest::newRow("never invoiced") << invoice("200003") << none;

        // The middle name REYES is cut to its initial and a full stop.
        QTest::newRow("known user") << user("EMP01") << QVariant("DELA PAZ, ANA R.");
        // A NULL middle name must neither turn the whole name into NULL, as plain SQL
        // concatenation would, nor leave a trailing space or full stop.
        QTest::newRow("known user, no middle name") << user("EMP02") << QVariant("DELGADO, BEN");
        QTest::newRow("unknown user") << user("EMP99") << none;
        QTest::newRow("empty code") << user("") << none;
    }
    void functions()
    {
        QFETCH(QString, command);
        QFETCH(QVariant, expected);
        const QVariant v = call(command);
        if (expected.typeId() == QMetaType::Int) {
            // toInt() on a NULL gives 0, so without this check a NULL would pass for the flag 0.
            QVERIFY2(!v.isNull(), "a flag, not NULL");
            QCOMPARE(v.toInt(), expected.toInt());
        } else {
            // Likewise toString() on a NULL gives an empty string, which would match the rows that
            // expect ''.
            QVERIFY2(!v.isNull(), "'' rather than NULL");
            QCOMPARE(v.toString(), expected.toString());
        }
    }

    // The column names the callers read.
    void columnNames_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("column");
        QTest::newRow("IsHMO") << "Select Billing.dbo.fn_IsHMO('200001') as IsHMO" << "IsHMO";
        QTest::newRow("SeniorCitizen") << "Select billing.dbo.fn_CheckIfSeniorCitizen('200001') as SeniorCitizen"
                                       << "SeniorCitizen";
        QTest::newRow("InvoiceNumber") << "Select Billing.dbo.fn_GetInvoiceNumber('200002') as InvoiceNumber"
                                       << "InvoiceNumber";
        QTest::newRow("UserName") << "Select Billing.dbo.fncGetUserName( 'EMP01') as UserName " << "UserName";
    }
    void columnNames()
    {
        QFETCH(QString, command);
        QFETCH(QString, column);
        // Goes to the session directly because call() hands back the value alone and drops the
        // column names.
        const srv::ExecResult r = m_db->execute(command);
        QCOMPARE(int(r.sets.size()), 1);
        // Comparing whole lists also proves that there is exactly one column, and the spelling
        // must match to the letter case.
        QCOMPARE(r.sets.front().columns, QStringList{column});
    }
};

QTEST_GUILESS_MAIN(TestProcsShellFunctions)
#include "test_procs_shell_functions.moc"
