// The writes behind the procedure classes' documents, records, postings and
// account settings, called on a small database: what each stores, what it
// refuses (and that a refusal leaves nothing written), counters that only
// move forward, and working tables kept per user.

#include "server/Server.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestLooks.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Calls the stored procedures through one open session on a temporary database, then reads the
// tables back to see what was written. initTestCase opens the session and loads the rows below;
// the test slots share both, and Qt Test runs them in the order they are declared, so what one
// slot writes is still there for the next. call runs a procedure and lets its SqlError through to
// the refusal checks, while value and money turn a follow-up query into text to compare. Admission
// 1001 is open and has a receivable record; 1002 was discharged on 5 March 2022.
const char *kFixture = R"SQL(
INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName) VALUES ('00001', 'DELA CRUZ', 'JUAN'),
 ('00002', 'SANTOS', 'ANA');
INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) VALUES
 ('1001', '00001', 'PERSONAL', '2022-03-01 08:00:00.000', NULL),
 ('1002', '00002', 'PERSONAL', '2022-03-01 08:00:00.000', '2022-03-05 08:00:00.000');
INSERT INTO Patient_Data__tbOutPatient (IDNum, hospnum, accountnum, admdate, dcrdate) VALUES
 ('P50', '00001', 'PERSONAL', '2022-03-15 10:00:00.000', NULL),
 ('P51', '00002', 'PERSONAL', '2022-03-15 11:00:00.000', NULL),
 ('P52', '00002', 'PERSONAL', '2022-03-16 09:00:00.000', NULL);
INSERT INTO Build_File__tbCoCompany (AccountNum, Company, AccountType) VALUES ('PERSONAL', 'PERSONAL', 'C'),
 ('C001', 'ACME CORP', 'C');
INSERT INTO Build_File__tbCoRoom (RoomID, RoomRate) VALUES ('W1', 800);
INSERT INTO Build_File__tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES ('LB', 'LABORATORY', 'D', 'H');
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum) VALUES ('1001', '00001', 'I', 'PERSONAL');
INSERT INTO Billing__tbZevaWorkSOALines (EmployeeID, SOALineNumber, SOALine) VALUES ('E2', 1, 'THEIRS');
INSERT INTO password__tbpasswordmain (employeeid, lastname, firstname, PasswordHash, isActive) VALUES
 ('E1', 'REYES', 'LUZ', 'x', 1), ('E2', 'BAUTISTA', 'NOEL', 'x', 1);
)SQL";

} // namespace

// Nothing is reset between slots, so a new call must not disturb totals counted elsewhere. The sum
// in postings, for instance, covers every ledger line of 1001, and the discharge count covers the
// whole out-patient table.
class TestProcsAccountWrites : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed first: the session is gone before the temporary
    // directory that holds its database is removed.
    std::unique_ptr<srv::Session> m_session;

    // Hands back only the first result set, or an empty one when the procedure returns none, so a
    // write without output can be called the same way as a search. Errors are not caught here; the
    // refusal checks depend on that.
    srv::ResultSet call(const QString &procedure, const QVariantList &args)
    {
        srv::ExecResult r = m_session->callProcedure(QStringLiteral("Billing..") + procedure, args);
        return r.sets.empty() ? srv::ResultSet() : r.sets.front();
    }
    // Reads the first row only, its cells joined by a bar, so two counters of 10 and 20 come back
    // as 10|20. A query that finds several rows is judged by its first one.
    QString value(const QString &sql)
    {
        const srv::ExecResult r = [&] {
            return testsupport::query(*m_session, sql);
        }();
        // An empty answer gets its own text, so a missing row cannot pass for an empty or NULL
        // cell, and front() is not reached on an empty list.
        if (r.sets.empty() || r.sets.front().rows.empty())
            return QStringLiteral("no row");
        QStringList cells;
        // A null QVariant turns into an empty string, so NULL is spelled out to keep it apart from
        // a stored empty text.
        for (const QVariant &v : r.sets.front().rows.front())
            cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        return cells.join(QLatin1Char('|'));
    }
    // Fixes the figure at two decimals, so 1734.5 and 1734.50 compare equal as text. The query
    // must return a row, since nothing is checked before front(); a sum without GROUP BY does so
    // even over no lines. A NULL would read as 0.00.
    QString money(const QString &sql)
    {
        const srv::ExecResult r = [&] {
            return testsupport::query(*m_session, sql);
        }();
        return QString::number(r.sets.front().rows.front().front().toDouble(), 'f', 2);
    }

private slots:
    // Qt Test runs this before the other slots and runs none of them if it fails, which is why
    // they use m_session without checking it.
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        QVERIFY(m_dir.isValid());
        m_session = srv::Session::open(testsupport::testDatabase(m_dir.filePath(QStringLiteral("writes.db"))));
        QVERIFY(m_session);
        // The script writes table names as Billing__tbZevaMaster and the queries further down as
        // Billing..tbZevaMaster; both forms reach the same tables.
        testsupport::engineScript(*m_session, QString::fromUtf8(kFixture));
    }

    // A letter is filed once per admission and then changed.
    void documents()
    {
        // The seventh value is the issue date. The update further down takes only the first six
        // kinds of value, so it has no issue date to pass.
        const QVariantList letter = {"1001", "Juan", "Blk 4", "Cebu", "03/05/2021", "14:30:00", "03/01/2021"};
        call(QStringLiteral("sp_zeva_insert_Auction_Letter"), letter);
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, call(QStringLiteral("sp_zeva_insert_Auction_Letter"), letter));
        call(QStringLiteral("sp_zeva_update_Auction_Letter"), {"1001", "Pedro", "Blk 5", "Cebu", "03/06/2021", "09:00:00"});
        const srv::ResultSet r = call(QStringLiteral("sp_zeva_search_auction_letter"), {"1001"});
        // A single row shows that the refused second insert added nothing and that the update
        // changed the filed letter in place.
        QCOMPARE(r.rows.size(), size_t(1));
        QCOMPARE(r.rows.front().value(int(r.columns.indexOf("PayeeName"))).toString(), QStringLiteral("Pedro"));
        // The issue date must survive the update, which changed the payee and sent another date, 6
        // March. Only the first ten characters are compared, which leaves out the time of day.
        QCOMPARE(r.rows.front().value(int(r.columns.indexOf("IssueDate"))).toString().left(10), QStringLiteral("2021-03-01"));
        // An unknown admission, an update of nothing, a date that is none.
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, call(QStringLiteral("sp_zeva_insert_demand_letter"), {"9999", "a", "b", "c"}));
        // Admission 1001 exists, but the only demand letter tried so far was for 9999 and was
        // refused, so there is no letter to change.
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, call(QStringLiteral("sp_zeva_update_demand_letter"), {"1001", "a", "b", "c"}));
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, call(QStringLiteral("sp_zeva_insert_absconded_letter"),
                                                     {"1001", "a", "b", "c", "someday", "15"}));
        // The letter with the unreadable date must not be stored even in part.
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Billing..tbZevaAbscondedLetter")), QStringLiteral("0"));
        // The same values with a real date are accepted, so the date alone caused the refusal
        // above.
        call(QStringLiteral("sp_zeva_insert_absconded_letter"), {"1001", "a", "b", "c", "03/05/2021", "15"});
        QCOMPARE(value(QStringLiteral("SELECT PayWithin FROM Billing..tbZevaAbscondedLetter")), QStringLiteral("15"));
    }

    // The charge slip counter draws one number at a time; the admission
    // office's counters only move forward.
    void counters()
    {
        const auto next = [&] {
            return call(QStringLiteral("sp_billing_increment_lastchargeslipnumber"), {}).rows.front().front().toLongLong();
        };
        // The starting number is not assumed; only the step from one draw to the next is checked.
        const qlonglong first = next();
        QCOMPARE(next(), first + 1);
        // Two draws leave one row, so the counter is kept in place and not as a row for each
        // number drawn.
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Billing..tbBillChargeSlip")), QStringLiteral("1"));
        call(QStringLiteral("sp_Zeva_Update_Admission_Last_Number"), {10, 20, "B"});
        // Here 9 falls below the stored 10 while 21 lies above 20. The whole call must be refused:
        // the row still reads 10|20, so the valid half was not saved on its own.
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, call(QStringLiteral("sp_Zeva_Update_Admission_Last_Number"), {9, 21, "B"}));
        QCOMPARE(value(QStringLiteral("SELECT HospNum, OPDNum FROM Patient_Data..tbAdmLastNumber")), QStringLiteral("10|20"));
    }

    // Charges and room and board are ledger lines; the receivable record
    // follows them.
    void postings()
    {
        // The 1234.5 is the amount of the whole line. The total checked below shows that the 2 in
        // front of it does not multiply it.
        call(QStringLiteral("sp_Billing_Post_Charges"), {"1001", "C1", "LB", "CBC", 2, "1234.5", "D", "W1", "E1"});
        call(QStringLiteral("sp_Billing_Post_Room_And_Board_Auto"), {"1001", "E1", 800, "W1", "03/02/2022"});
        // Repeating the same admission and day is refused, so a second automatic run cannot charge
        // the room twice.
        QVERIFY_THROWS_EXCEPTION(srv::SqlError,
                                 call(QStringLiteral("sp_Billing_Post_Room_And_Board_Auto"), {"1001", "E1", 800, "W1", "03/02/2022"}));
        // The run day's room line is dated that day's last minute (the
        // posting itself runs today): 2022-03-02 23:59, room W1 at 800.00,
        // reference "RB" + the day without dashes.
        QCOMPARE(value(QStringLiteral("SELECT RefNum, ItemID, RoomID FROM Billing..tbbilldailybill WHERE IDNum = '1001' "
                                      "AND RevenueID = 'RM' AND TransDate >= '2022-03-02 23:59:00' "
                                      "AND TransDate < '2022-03-03'")),
                 QStringLiteral("RB20220302|W1|W1"));
        // The run day, 9 March, lies after the discharge of 1002 on 5 March, so there is no stay
        // to charge for.
        QVERIFY_THROWS_EXCEPTION(srv::SqlError,
                                 call(QStringLiteral("sp_Billing_Post_Room_And_Board_Auto"), {"1002", "E1", 800, "W1", "03/09/2022"}));
        call(QStringLiteral("sp_Billing_Insert_Medicare_Payment"), {"1001", "300", "PX1"});
        // The same reference PX1 a second time is refused; if it were stored, another 300 would
        // come off the total below.
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, call(QStringLiteral("sp_Billing_Insert_Medicare_Payment"), {"1001", "300", "PX1"}));
        // Out-patient procedure on an admission, an unknown side: refused.
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, call(QStringLiteral("sp_Billing_Post_Outpatient_Charges"),
                                                     {"1001", "C2", "LB", "CBC", 1, 100, "D", "E1"}));
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, call(QStringLiteral("sp_Billing_Post_Charges"),
                                                     {"1001", "C2", "LB", "CBC", 1, 100, "X", "W1", "E1"}));
        // The charge of 1234.50 plus the room at 800.00 less the Medicare payment of 300.00 gives
        // 1734.50. The figure also proves that none of the refused calls above left a line on this
        // admission.
        QCOMPARE(money(QStringLiteral("SELECT sum(NetAmount) FROM Billing..tbbilldailybill WHERE IDNum = '1001'")),
                 QStringLiteral("1734.50"));
        // No call here sets the balance directly, so the record must have been brought up to date
        // by the postings themselves.
        QCOMPARE(money(QStringLiteral("SELECT Balance FROM Billing..tbZevaMaster WHERE IDNum = '1001'")),
                 QStringLiteral("1734.50"));
        call(QStringLiteral("sp_Billing_Post_Outpatient_Charges_Specific_Date"),
             {"P50", "C9", "LB", "CBC", 1, 150, "D", "E1", "03/15/2022"});
        // No room is passed for a consultation, and OPD is stored in its place. The range runs
        // from midnight up to the next midnight, so the line may carry any time on 15 March.
        QCOMPARE(value(QStringLiteral("SELECT RoomID FROM Billing..tbbillopdailyout WHERE IDNum = 'P50' "
                                      "AND TransDate >= '2022-03-15' AND TransDate < '2022-03-16'")),
                 QStringLiteral("OPD"));
    }

    // Discharges close open visits only; recalls reopen them.
    void dischargesAndRecalls()
    {
        // P50 and P51 came on 15 March and are closed; P52 came on the 16th and stays open, which
        // gives the count of 2. The steps below need exactly this state.
        call(QStringLiteral("sp_Zeva_Discharge_OutPatients"), {"03/15/2022"});
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM Patient_Data..tbOutPatient WHERE dcrdate IS NOT NULL")),
                 QStringLiteral("2"));
        // P50 was closed by the call above, so closing it again is refused; P52 is still open and
        // goes through.
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, call(QStringLiteral("sp_billing_discharge_outpatient"), {"P50", "1"}));
        call(QStringLiteral("sp_billing_discharge_outpatient"), {"P52", "1"});
        QVERIFY(value(QStringLiteral("SELECT ardate FROM Patient_Data..tbOutPatient WHERE IDNum = 'P52'")) !=
                QStringLiteral("NULL"));
        // P52 is discharged by now, so it is the 3 that gets the recall refused. With 2 the same
        // visit is reopened and its discharge date goes back to NULL.
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, call(QStringLiteral("sp_billing_recall_patient"), {"P52", "3"}));
        call(QStringLiteral("sp_billing_recall_patient"), {"P52", "2"});
        QCOMPARE(value(QStringLiteral("SELECT dcrdate FROM Patient_Data..tbOutPatient WHERE IDNum = 'P52'")),
                 QStringLiteral("NULL"));
        call(QStringLiteral("sp_Billing_Update_Nurse_Discharge_Notice"), {"1001", "E1", "1"});
        // Admission 1002 already has a discharge date in the fixture, so a notice for it is
        // refused.
        QVERIFY_THROWS_EXCEPTION(srv::SqlError,
                                 call(QStringLiteral("sp_Billing_Update_Nurse_Discharge_Notice"), {"1002", "E1", "1"}));
        QCOMPARE(value(QStringLiteral("SELECT BillingClerk FROM Station..tbNurseDischargeNotice WHERE idnum = '1001'")),
                 QStringLiteral("E1"));
    }

    // Settings of an account: checked, stored on the visit and its record.
    void accountSettings()
    {
        call(QStringLiteral("sp_billing_update_account"), {"1001", "C001", "1"});
        // The join reads the visit and its receivable record together, so the check fails if the
        // new account reached only one of them.
        QCOMPARE(value(QStringLiteral("SELECT p.AccountNum, z.AccountNum FROM Patient_Data..tbPatient p JOIN "
                                      "Billing..tbZevaMaster z ON z.IDNum = p.IDNum WHERE p.IDNum = '1001'")),
                 QStringLiteral("C001|C001"));
        // The visit and the account are the ones accepted above, so only the last value, 2 in
        // place of 1, can be the cause. In the next call the account NOPE is not among the
        // companies.
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, call(QStringLiteral("sp_billing_update_account"), {"1001", "C001", "2"}));
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, call(QStringLiteral("sp_billing_update_account"), {"1001", "NOPE", "1"}));
        // The fixture puts no row for 1001 into tbPatient2, so the limit must be stored even where
        // there is no earlier one to change.
        call(QStringLiteral("sp_billing_update_creditlimit"), {"1001", 15000.5});
        QCOMPARE(money(QStringLiteral("SELECT CreditLine FROM Patient_Data..tbPatient2 WHERE IDNum = '1001'")),
                 QStringLiteral("15000.50"));
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, call(QStringLiteral("sp_Billing_Update_RoomRate"), {"1001", -1}));
        call(QStringLiteral("sp_Zeva_BlockList_Status"), {"00002", "B"});
        QCOMPARE(value(QStringLiteral("SELECT PatientStatus FROM Patient_Data..tbMaster WHERE HospNum = '00002'")),
                 QStringLiteral("B"));
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, call(QStringLiteral("sp_Zeva_BlockList_Status"), {"00002", "X"}));
        call(QStringLiteral("sp_Zeva_Update_Invoice_Status"), {"1001", "C001", -1});
        call(QStringLiteral("sp_Zeva_Update_Invoice_Status"), {"1001", "C001", 0});
        // The second call must overwrite the row of the first. The count tells this, since the
        // larger of -1 and 0 would be 0 with two rows as well.
        QCOMPARE(value(QStringLiteral("SELECT count(*), max(Invoiced) FROM Billing..tbZevaInvoiceStatus")),
                 QStringLiteral("1|0"));
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, call(QStringLiteral("sp_Zeva_Update_Invoice_Status"), {"1001", "C001", 2}));
        // One flag is passed as 1 and the next as -1, yet OkeyLab and OkeyXray are both expected
        // as 1: a set flag is stored in one form, whichever way it arrives.
        call(QStringLiteral("sp_Billing_Make_Cash_Basis"), {"1001", 1, -1, 0, 0, 0, 0, 0, 0, 1, "r", 1, 0});
        QCOMPARE(value(QStringLiteral("SELECT OkeyLab, OkeyXray, OkeyUltra, OkeyCS, Remark FROM Billing..tbBillCashBasis")),
                 QStringLiteral("1|1|0|0|r"));
    }

    // Statement lines and footers belong to their user and visit.
    void recordsOfUsersAndVisits()
    {
        call(QStringLiteral("sp_billing_soa_add_line"), {"MINE", -1, "E1"});
        call(QStringLiteral("sp_billing_soa_delete_lines"), {"E1"});
        // An empty user is refused outright and does not count as a user without lines. The line
        // of E2 from the fixture must outlast both calls.
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, call(QStringLiteral("sp_billing_soa_delete_lines"), {""}));
        QCOMPARE(value(QStringLiteral("SELECT EmployeeID, SOALine FROM Billing..tbZevaWorkSOALines")),
                 QStringLiteral("E2|THEIRS"));

        // The second value comes back as Footer1 and the ninth as UserID1, so the position of each
        // value matters.
        QVariantList footer = {"1001", "LINE 1", "", "", "", "", "", "", "E1", "", "", "", "", "", ""};
        call(QStringLiteral("sp_billing_insert_inpatient_bill_footer_new"), footer);
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, call(QStringLiteral("sp_billing_insert_inpatient_bill_footer_new"), footer));
        // Only the visit number changes. P50 is an out-patient visit, so the in-patient footer is
        // refused for it.
        footer[0] = QStringLiteral("P50");
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, call(QStringLiteral("sp_billing_insert_inpatient_bill_footer_new"), footer));
        const srv::ResultSet f = call(QStringLiteral("sp_billing_search_inpatient_bill_footer"), {"1001"});
        QCOMPARE(f.rows.front().value(int(f.columns.indexOf("Footer1"))).toString(), QStringLiteral("LINE 1"));
        QCOMPARE(f.rows.front().value(int(f.columns.indexOf("UserID1"))).toString(), QStringLiteral("E1"));

        call(QStringLiteral("sp_Zeva_Insert_Endorsement"), {"INV1", "JUAN", "1001", "C001", 2500, "E1", "03/05/2022", "Q1"});
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, call(QStringLiteral("sp_Zeva_Insert_Endorsement"),
                                                     {"INV1", "JUAN", "1001", "C001", 2500, "E1", "03/05/2022", "Q1"}));
        // Both ends of the period are the endorsement's own day, 5 March, so the last day counts
        // as part of the period. The empty first and last values do not narrow the search.
        QCOMPARE(call(QStringLiteral("sp_zeva_search_endorsement"), {"", "C001", "03/05/2022", "03/05/2022", ""}).rows.size(),
                 size_t(1));
        call(QStringLiteral("sp_Zeva_Delete_Endorsement"), {"INV1", "1001", "C001"});
        // The first delete took the only match, so the same call now finds nothing and must fail,
        // not pass silently.
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, call(QStringLiteral("sp_Zeva_Delete_Endorsement"), {"INV1", "1001", "C001"}));

        // The hospital number comes last here but first in the update below.
        call(QStringLiteral("sp_Zeva_Insert_Contacts_At_TbMaster2"),
             {"EMP", "", "", "", "", "", "", "KAP", "", "", "", "", "", "", "", "", "", "00001"});
        call(QStringLiteral("sp_zeva_update_TbMaster2"), {"00001", "FILIPINO", "RC", "KAP2"});
        // The employer is not among the update's values and must stay EMP, while the captain goes
        // from KAP to KAP2.
        QCOMPARE(value(QStringLiteral("SELECT EmployerName, Nationality, BarangayCaptain FROM Patient_Data..tbmaster2 "
                                      "WHERE hospnum = '00001'")),
                 QStringLiteral("EMP|FILIPINO|KAP2"));
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, call(QStringLiteral("sp_zeva_update_TbMaster2"), {"99999", "", "", ""}));
    }
};

// Makes a main with a QCoreApplication, so the test needs no display. The moc output is included
// below it because the class with Q_OBJECT is declared in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestProcsAccountWrites)
#include "test_procs_account_writes.moc"
