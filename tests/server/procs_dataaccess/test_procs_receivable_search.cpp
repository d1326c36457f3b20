// The admission, discharge and receivable searches of the procedure
// classes, called on a small database: who each list finds, and that every
// figure it shows is the sum of the visit's lines.

#include "server/Server.h"
#include "tests/support/TestEngine.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Admission 1001 (JUAN DELA CRUZ, account C001): hospital bill 3,200.10,
// fee 2,000, Medicare 700 (PHIC paid 200 of it), payments 300: balance
// 4,200.10. Its room lines run W1, W1, P5, W1.
const char *kFixture = R"SQL(
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES
 ('00001', 'DELA CRUZ', 'JUAN', 'SANTOS'), ('00002', 'SANTOS', 'ANA', NULL), ('00003', 'REYES', 'JOSE', NULL);
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, RoomID) VALUES
 ('1001', '00001', 'C001', '2022-03-01 08:00:00.000', '2022-03-15 10:00:00.000', 'W1'),
 ('1002', '00002', 'PERSONAL', '2022-03-10 08:00:00.000', NULL, 'P2'),
 ('1003', '00001', 'PERSONAL', '2021-01-01 08:00:00.000', '2021-01-05 08:00:00.000', 'W1');
INSERT INTO Patient_Data__tbPatient2 (IDNum, CreditLine) VALUES ('1002', 5000);
INSERT INTO Patient_Data__tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES
 ('P50', '00001', 'C001', '2022-03-15 10:00:00.000', '2022-03-15 12:00:00.000'),
 ('P51', '00003', 'PERSONAL', '2022-03-16 00:00:00.000', NULL);
INSERT INTO Build_File__tbCoCompany (AccountNum, Company, AccountType) VALUES
 ('PERSONAL', 'PERSONAL', 'C'), ('C001', 'ACME CORP', 'C'), ('PHIC', 'PHILHEALTH', 'P'), ('HMO1', 'BETA HMO', 'H');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, AdmissionDate, DcrDate, AccountStatus) VALUES
 ('1001', '00001', 'I', 'C001', '2022-03-01 08:00:00.000', '2022-03-15 10:00:00.000', '0'),
 ('P50', '00001', 'O', 'C001', '2022-03-15 10:00:00.000', '2022-03-15 12:00:00.000', '0'),
 ('1003', '00001', 'I', 'PERSONAL', '2021-01-01 08:00:00.000', '2021-01-05 08:00:00.000', '2');
INSERT INTO Billing__tbZevaMultipleCompanyMaster (IDNum, PrimaryAccount, Account1) VALUES ('1001', 'C001', 'HMO1');
INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP,
  TransDate, AccountNum, RoomID) VALUES
 ('1001', '00001', 'C1', 'LB', 'CBC', 'CBC', 1000.10, 'D', 'H', '2022-03-02 09:00:00.000', '', ''),
 ('1001', '00001', 'RB1', 'RM', 'W1', 'ROOM', 500, 'D', 'H', '2022-03-01 23:00:00.000', '', 'W1'),
 ('1001', '00001', 'RB2', 'RM', 'W1', 'ROOM', 500, 'D', 'H', '2022-03-02 23:00:00.000', '', 'W1'),
 ('1001', '00001', 'RB3', 'RM', 'P5', 'ROOM', 700, 'D', 'H', '2022-03-03 23:00:00.000', '', 'P5'),
 ('1001', '00001', 'RB4', 'RM', 'W1', 'ROOM', 500, 'D', 'H', '2022-03-04 23:00:00.000', '', 'W1'),
 ('1001', '00001', 'C2', 'MD', '123', 'DR. A', 2000, 'P', 'F', '2022-03-05 09:00:00.000', '', ''),
 ('1001', '00001', 'PX1', 'PX', '', 'PHIC', 300, 'C', 'M', '2022-03-15 09:00:00.000', '', ''),
 ('1001', '00001', 'PP1', 'PP', '123', 'PHIC FEE', 400, 'P', 'M', '2022-03-15 09:00:00.000', '', ''),
 ('1001', '00001', 'OR1', 'CP', '', 'PHIC PAYMENT', 200, 'C', 'S', '2022-04-01 09:00:00.000', 'PHIC', ''),
 ('1001', '00001', 'OR2', 'CP', '', 'PAYMENT', 100, 'C', 'S', '2022-04-02 09:00:00.000', 'C001', ''),
 ('1002', '00002', 'C3', 'LB', 'FBS', 'FBS', 250, 'D', 'H', '2022-03-11 09:00:00.000', '', '');
INSERT INTO Billing__tbbillopdailyout (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, DrCr, LGRP,
  TransDate, AccountNum) VALUES
 ('P50', '00001', 'C9', 'LB', 'CBC', 'CBC', 150, 'D', 'H', '2022-03-15 10:30:00.000', ''),
 ('P50', '00001', 'OR9', 'CP', '', 'PAYMENT', 150, 'C', 'S', '2022-03-15 11:00:00.000', '');
INSERT INTO Station__tbNurseDischargeNotice (idnum, BillingClerk, NoticeDate, Status) VALUES
 ('1002', 'E1', '2022-03-12 08:00:00.000', 'P'), ('1001', 'E1', '2022-03-14 08:00:00.000', 'D');
)SQL";

QString money(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("NULL") : QString::number(v.toDouble(), 'f', 2);
}

} // namespace

// Slots come in pairs: Qt Test calls the one ending in _data first, then runs its partner once for
// each row and reports it under that row's name. All of them use the session that initTestCase
// opened.
class TestProcsReceivableSearch : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Destroyed before m_dir, because members go in reverse order of declaration, so the session
    // ends before its database directory is deleted.
    std::unique_ptr<srv::Session> m_session;

    // A search is judged by its first result set; having none counts as an empty list. An SqlError
    // passes through, which refusals relies on.
    srv::ResultSet call(const QString &procedure, const QVariantList &args)
    {
        srv::ExecResult r = m_session->callProcedure(QStringLiteral("Billing..") + procedure, args);
        return r.sets.empty() ? srv::ResultSet() : r.sets.front();
    }
    // Keeps the order of the rows, so comparing the list checks the sorting too. A missing column
    // gives a question mark for each row and so cannot match real keys, but with no rows the list
    // is empty whatever the name.
    static QStringList column(const srv::ResultSet &rs, const QString &name)
    {
        const int i = int(rs.columns.indexOf(name));
        QStringList out;
        for (const auto &row : rs.rows)
            out << (i < 0 ? QStringLiteral("?") : row.value(i).toString());
        return out;
    }
    // Rows count from 0, and the row must exist: callers check the number of rows first or know it
    // from the fixture.
    static QVariant cell(const srv::ResultSet &rs, int row, const QString &name)
    {
        return rs.rows.at(size_t(row)).value(int(rs.columns.indexOf(name)));
    }

private slots:
    // A failure here keeps Qt Test from running the searches, so they can rely on an open session
    // and a loaded fixture.
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        QVERIFY(m_dir.isValid());
        m_session = srv::Session::open(testsupport::testDatabase(m_dir.filePath(QStringLiteral("search.db"))));
        QVERIFY(m_session);
        m_session->runScript(QString::fromUtf8(kFixture));
    }

    // Who each list finds, in its order.
    void lists_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("expected");
        // Function parameters can be written as bare braces, which the << operator of a test row
        // cannot take. The order of the values must follow the columns added above.
        const auto row = [](const char *name, const char *procedure, const QVariantList &args, const char *key,
                            const QStringList &expected) {
            QTest::newRow(name) << QString::fromLatin1(procedure) << args << QString::fromLatin1(key) << expected;
        };
        // The type 1 is read despite its spaces and leaves in-patients only: P50 belongs to the
        // same patient but is missing from the list.
        row("billing admissions by last name", "sp_Billing_SearchAllAdmissions", {"DELA", "", " 1 "}, "IDNum",
            {"1001", "1003"});
        // The box that held a last name above takes a hospital number here. Type 3 lists both
        // kinds of visit, latest admission first: 15 March 2022, 1 March 2022, 1 January 2021.
        row("billing admissions by hospital number", "sp_Billing_SearchAllAdmissions", {"00001", "", "3"}, "IDNum",
            {"P50", "1001", "1003"});
        // Names match in lower case, and type 2 keeps only the consultation.
        row("billing consultations by name", "sp_Billing_SearchAllAdmissions", {"dela", "juan", "2"}, "IDNum", {"P50"});
        // With both boxes empty the answer is no visits, not all of them.
        row("nothing to look for", "sp_Billing_SearchAllAdmissions", {"", "", "3"}, "IDNum", {});
        row("receivable admissions by name", "sp_Zeva_SearchAllAdmissions", {"DELA", "", "3"}, "IDNum",
            {"P50", "1001", "1003"});
        row("receivable consultations", "sp_Zeva_SearchAllAdmissions", {"00001", "", "2"}, "IDNum", {"P50"});
        row("patient's receivables", "sp_Zeva_Search_Admission_Receivables", {"00001", "", "", "1"}, "IDNum",
            {"P50", "1001", "1003"});
        // The visit number is matched without the spaces around it.
        row("one receivable", "sp_Zeva_Search_Admission_Receivables", {"", " 1001 ", "", "2"}, "IDNum", {"1001"});
        row("receivables by name", "sp_Zeva_Search_Admission_Receivables", {"DELA", "JU", "", "3"}, "IDNum",
            {"P50", "1001", "1003"});
        // Type 99 answers with a count under RecCount and no visits. Patient 00001 has three
        // visits, so the 1 shows that the visit number narrows the count as well.
        row("receivable count", "sp_Zeva_Search_Admission_Receivables", {"00001", "1001", "", "99"}, "RecCount", {"1"});
        // Admission 1001 began on 1 March and ended on the 15th. It is found for the 15th alone,
        // so the period looks at the discharge date, and a period of one day includes that day.
        row("account's receivables of a day", "sp_Zeva_Search_Receivables_Specific_Company",
            {"C001", "03/15/2022", "03/15/2022", ""}, "IDNum", {"1001", "P50"});
        // The account is matched in lower case, and the last value 1 drops the consultation P50.
        row("account's in-patient receivables", "sp_Zeva_Search_Receivables_Specific_Company",
            {"c001", "03/01/2022", "03/31/2022", "1"}, "IDNum", {"1001"});
        // Both receivables of C001 ended on 15 March, one day before this period begins.
        row("receivables of another period", "sp_Zeva_Search_Receivables_Specific_Company",
            {"C001", "03/16/2022", "03/31/2022", ""}, "IDNum", {});
        // P51 came at midnight of 16 March. It belongs to that day and must not show up here; the
        // next row finds it there, with the date written year first.
        row("consultations of a day", "sp_Zeva_Load_Outpatients_Specific_Date", {"03/15/2022"}, "IDNum", {"P50"});
        row("consultations of midnight", "sp_Zeva_Load_Outpatients_Specific_Date", {"2022-03-16"}, "IDNum", {"P51"});
        row("receivable confinements", "sp_zeva_show_list_of_confinements", {"00001"}, "IDNum",
            {"P50", "1001", "1003"});
        row("billing confinements", "sp_billing_show_list_of_confinements", {" 00001"}, "IDNum",
            {"P50", "1001", "1003"});
        // HMO1 is the further company recorded for the visit, and PHIC is the account on payment
        // line OR1. The visit's own account, C001, is passed in and left out of the answer.
        row("other payers", "sp_Zeva_Search_Other_Receivable_Accounts", {"1001", "C001"}, "AccountNum",
            {"HMO1", "PHIC"});
        row("other payers of a self-pay visit", "sp_Zeva_Search_Other_Receivable_Accounts", {"1002", "PERSONAL"},
            "AccountNum", {});
        // Of the lines of 1001, OR1 is the one that carries the account PHIC.
        row("a payer's lines", "sp_Zeva_Search_Receivable_Details", {"1001", "PHIC", "I"}, "RefNum", {"OR1"});
        // Lines with an empty account count as the visit account's own, next to OR2, which names
        // C001; OR1 belongs to PHIC and is left out. They run by date, so the room line of 1 March
        // precedes charge C1 of 2 March.
        row("the visit account's lines", "sp_Zeva_Search_Receivable_Details", {"1001", "C001", "I"}, "RefNum",
            {"RB1", "C1", "RB2", "RB3", "RB4", "C2", "PX1", "PP1", "OR2"});
        row("the consultation's lines", "sp_Zeva_Search_Receivable_Details", {"P50", "", "O"}, "RefNum",
            {"C9", "OR9"});
        // Of the three admissions, 1002 is the only one without a discharge date.
        row("in-patients still admitted", "sp_Billing_Show_Inpatient_Account_Status", {}, "IDNum", {"1002"});
        // Asked for by number, the notice is found although its status is D. The pending list in
        // the next row leaves it out and shows only 1002, whose status is P.
        row("discharge notice", "sp_billing_searchinpatientdischargenotice", {"1001"}, "IDNum", {"1001"});
        row("pending discharge notices", "sp_billing_load_discharge_notices", {}, "IDNum", {"1002"});
        // The two W1 lines in a row make one stay, but W1 after P5 is a new one. Grouping by room
        // alone would give two rows.
        row("room stays", "sp_billing_searchroomtransfer", {"1001"}, "RoomID", {"W1", "P5", "W1"});
        // Admission 1001 belongs to patient 00001, so asking for it under 00002 finds nothing and
        // raises no error.
        row("summary of another patient's admission", "sp_Zeva_Search_tbZevaReceivable", {"1001", "00002", "", "I"},
            "IDNum", {});
    }

    void lists()
    {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        QFETCH(QString, key);
        QFETCH(QStringList, expected);
        // Compares the whole list, so a visit too many, one too few or a different order fails the
        // row.
        QCOMPARE(column(call(procedure, args), key), expected);
    }

    // A search type or period the program never sends is refused, never
    // answered with some list.
    void refusals_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("args");
        QTest::newRow("table type") << "sp_Billing_SearchAllAdmissions" << QVariantList{"DELA", "", "9"};
        QTest::newRow("search type") << "sp_Zeva_Search_Admission_Receivables" << QVariantList{"00001", "", "", "7"};
        // The account and the dates are valid on their own; only their order is wrong, with 31
        // March before 1 March.
        QTest::newRow("period backwards") << "sp_Zeva_Search_Receivables_Specific_Company"
                                          << QVariantList{"C001", "03/31/2022", "03/01/2022", ""};
        QTest::newRow("no date") << "sp_Zeva_Load_Outpatients_Specific_Date" << QVariantList{"yesterday"};
        // The underpayment rows further down use the parts 1, 2 and 3; 4 is outside them.
        QTest::newRow("Medicare part") << "sp_zeva_compute_medicare_underpayment" << QVariantList{"1001", "4"};
    }

    void refusals()
    {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        // Only an SqlError counts as a refusal. A normal return, even with an empty list, fails
        // the row.
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, call(procedure, args));
    }

    // The summary's and the status list's figures are the ledger's.
    void figures()
    {
        // The account is given in lower case and still matches C001.
        const srv::ResultSet s = call(QStringLiteral("sp_Zeva_Search_tbZevaReceivable"), {"1001", "00001", "c001", "I"});
        QCOMPARE(s.rows.size(), size_t(1));
        QCOMPARE(cell(s, 0, "PatientName").toString(), QStringLiteral("DELA CRUZ, JUAN SANTOS"));
        // The laboratory charge of 1000.10 and the room lines of 500, 500, 700 and 500 make
        // 3200.10. The doctor's 2000 is kept apart as the fee.
        QCOMPARE(money(cell(s, 0, "HospitalBill")), QStringLiteral("3200.10"));
        QCOMPARE(money(cell(s, 0, "ProfFee")), QStringLiteral("2000.00"));
        // Both deductions count, 300 from PX1 and 400 from PP1.
        QCOMPARE(money(cell(s, 0, "Medicare")), QStringLiteral("700.00"));
        // The payments are 200 from PHIC and 100 from C001, whoever paid.
        QCOMPARE(money(cell(s, 0, "TotalPayment")), QStringLiteral("300.00"));
        // The bill of 3200.10 plus the fee of 2000.00 less 700.00 and 300.00 leaves 4200.10.
        QCOMPARE(money(cell(s, 0, "Balance")), QStringLiteral("4200.10"));
        // The search list must show the same balance as the summary, so the two cannot drift apart
        // unnoticed.
        const srv::ResultSet list = call(QStringLiteral("sp_Zeva_Search_Admission_Receivables"), {"", "1001", "", "2"});
        QCOMPARE(money(cell(list, 0, "Balance")), QStringLiteral("4200.10"));
        // Row 0 is 1002, the one patient still admitted: a single charge of 250, and the credit
        // line the fixture stores in tbPatient2.
        const srv::ResultSet in = call(QStringLiteral("sp_Billing_Show_Inpatient_Account_Status"), {});
        QCOMPARE(money(cell(in, 0, "Balance")), QStringLiteral("250.00"));
        QCOMPARE(money(cell(in, 0, "CreditLine")), QStringLiteral("5000.00"));
        const srv::ResultSet stays = call(QStringLiteral("sp_billing_searchroomtransfer"), {"1001"});
        // The first W1 stay has two room lines and the others one each. Its amount is therefore 2
        // times 500, and that of P5 is 700.
        QCOMPARE(column(stays, "Days"), (QStringList{"2", "1", "1"}));
        QCOMPARE(money(cell(stays, 0, "Amount")), QStringLiteral("1000.00"));
        QCOMPARE(money(cell(stays, 1, "Amount")), QStringLiteral("700.00"));
    }

    // What PhilHealth still owes: its deductions less what it paid.
    void medicareUnderpayment_data()
    {
        QTest::addColumn<QString>("visit");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expected");
        // The deductions of 300 and 400 less the 200 from PHIC leave 500.
        QTest::newRow("both parts") << "1001" << "3" << "500.00";
        // The 200 that PHIC paid comes off this part: 300 less 200 is 100. The fee part in the
        // next row keeps its full 400, so the payment is not taken off twice and the two parts add
        // up to 500.
        QTest::newRow("hospital bill") << "1001" << "1" << "100.00";
        QTest::newRow("doctors' fees") << "1001" << "2" << "400.00";
        // A visit that exists but has no deduction answers with a row of 0.00, while an unknown
        // visit answers with no row at all.
        QTest::newRow("no deduction") << "P50" << "3" << "0.00";
        QTest::newRow("unknown visit") << "9999" << "3" << "no row";
    }

    void medicareUnderpayment()
    {
        QFETCH(QString, visit);
        QFETCH(QString, type);
        QFETCH(QString, expected);
        const srv::ResultSet r = call(QStringLiteral("sp_zeva_compute_medicare_underpayment"), {visit, type});
        // The empty case is tested first because cell needs a row to read.
        QCOMPARE(r.rows.empty() ? QStringLiteral("no row") : money(cell(r, 0, "medicareunderpayment")), expected);
    }
};

// Supplies a main with a QCoreApplication and no window system. The included moc file must stay
// after the class, whose declaration it needs.
QTEST_GUILESS_MAIN(TestProcsReceivableSearch)
#include "test_procs_receivable_search.moc"
