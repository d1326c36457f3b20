// The aging rows every aging template prints, on the fixture: each row's
// classes add up to its balance, each balance sits in the class of its age,
// and the report's total is the sum of the open balances at the as-of date
// summed straight from the ledger lines. Every statement the procedures send
// reaches the large tables through an index.

#include "QueryPlans.h"
#include "ReceivableFixture.h"

#include "platform/runtime/Currency.h"
#include "platform/runtime/ProcCall.h"
#include "tests/support/TestLooks.h"

#include <QThread>

#include <sqlite3.h>

using namespace receivablefixture;

namespace {

// One printed row of the aging. classes holds the amounts youngest first, index 0 for current up
// to 4 for 120 days, and the bucket numbers in classOfEachVisit_data index this array directly.
struct AgingRow {
    QString idNum, account;
    Currency balance;
    Currency classes[5];
};

// Runs the aging procedure and copies the whole result into a list, so callers can walk it without
// holding a recordset. args is appended as it stands after the procedure name, so the caller
// supplies the quotes and commas. A result with no rows gives an empty list, which callers have to
// catch by a count or an explicit failure.
QList<AgingRow> agingRows(const QString &args)
{
    db::Recordset rs = SharedConnectionPtr()->execute(db::HandWritten(QStringLiteral("Billing..sp_Zeva_RepAging ") + args));
    QList<AgingRow> out;
    // The order here fixes the meaning of the class indexes: entry i is read into classes[i].
    // Moving a name would shift amounts to another class, and classOfEachVisit would fail although
    // the sums still agreed.
    static const char *names[] = {"Current", "Days30", "Days60", "Days90", "Days120"};
    for (; !rs.eof(); rs.moveNext()) {
        AgingRow r;
        // Columns are fetched by name, so their order in the procedure's result does not matter
        // here, but renaming one does.
        r.idNum = rs.text(QStringLiteral("IDNum"));
        r.account = rs.text(QStringLiteral("AccountNum"));
        r.balance = Currency::fromVariant(rs.value(QStringLiteral("Balance")));
        for (int i = 0; i < 5; ++i)
            r.classes[i] = Currency::fromVariant(rs.value(QString::fromLatin1(names[i])));
        out << r;
    }
    return out;
}

// The open balance of every receivable visit discharged in the period,
// straight from the lines (no procedure, no class).
Currency ledgerTotal(const QString &from, const QString &to, const QString &lineBound, bool withFees,
                     const QString &account)
{
    // Stays zero when neither kind of visit has a matching line. Both kinds are added into the one
    // figure, because the aging lists in-patients and out-patients together.
    Currency total;
    // Each visit table is paired with the table of its own charge lines. Crossing the pairs would
    // join in-patient numbers to out-patient lines and lose the amounts.
    for (const auto &[visits, lines] : {std::pair{"Patient_Data__tbPatient", "Billing__tbbilldailybill"},
                                        std::pair{"Patient_Data__tbOutPatient", "Billing__tbbillopdailyout"}}) {
        // Both upper bounds are exclusive, so a caller passes the first instant after the last day
        // wanted. The inner join to tbZevaMaster keeps the visits that are receivables, and would
        // count a line twice if a visit had two rows there. Tables carry the double-underscore
        // names because this text goes to the engine itself, not through execute() as the
        // procedure calls do. Without fees, the BillPart condition leaves just the 'H' lines.
        const QString sql = QStringLiteral("SELECT l.NetAmount FROM %1 l JOIN %2 p ON p.IDNum = l.IDNum "
                                           "JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum "
                                           "WHERE p.dcrdate >= '%3' AND p.dcrdate < '%4' AND l.TransDate < '%5'%6%7")
                                .arg(QString::fromLatin1(lines), QString::fromLatin1(visits), from, to, lineBound,
                                     withFees ? QString() : QStringLiteral(" AND l.BillPart = 'H'"),
                                     account.isEmpty() ? QString() : QStringLiteral(" AND p.AccountNum = '%1'").arg(account));
        // The SQL is the same for both engines; the way of running it differs, as the code below
        // uses the SQLite C interface on the session's handle.
        if (testsupport::onPostgres()) {
            for (const auto &row : testsupport::engineQuery(SharedConnectionPtr()->session(), sql).rows)
                total += Currency::fromVariant(row.value(0));
            continue;
        }
        sqlite3_stmt *st = nullptr;
        // The length of -1 makes SQLite read up to the terminating zero. The temporary UTF-8 bytes
        // live until the end of this statement, which is long enough because preparing does not
        // keep a pointer to them.
        sqlite3_prepare_v2(SharedConnectionPtr()->session().handle(), sql.toUtf8().constData(), -1, &st, nullptr);
        // If preparing failed, st is still null and the loop is passed over, so this pair adds
        // nothing and the comparison in the test shows the difference. The text SQLite returns is
        // valid until the next step, hence the copy into a QString at once.
        while (st && sqlite3_step(st) == SQLITE_ROW)
            total += Currency::fromVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
        // Finalizing a null statement is a harmless no-op, so the failed case needs no branch of
        // its own. A prepared one has to be released before its connection can close fully.
        sqlite3_finalize(st);
    }
    return total;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. The tests share no results with each other: what they have in common is the fixture
// database in m_db and the shared connection used to reach it.
class TestAgingFigures : public QObject {
    Q_OBJECT

    Database m_db;

private slots:
    void initTestCase() { ZEVA_ENGINE_OR_SKIP(); }
    // Called before every data row, not just once per test. namesOfEachVisit depends on that: it
    // inserts the same visits for each of its rows and then expects to find the chosen one exactly
    // once.
    void init() { m_db.fresh(); }
    // Called after every data row, including one that failed or was skipped, so a test that
    // returns early from a QCOMPARE needs no clean-up for the connection.
    void cleanup() { SharedConnectionPtr().reset(); }

    // The quoted arguments are, in order: first day, last day, account, class, fees on or off,
    // cut-off on or off, and optionally the date the age counts from. lineBound, fees and account
    // repeat the same choices for ledgerTotal, so the two sets must be changed together.
    void classesAddUpToTheLedger_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("lineBound");
        QTest::addColumn<bool>("fees");
        QTest::addColumn<QString>("account");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("total");
        // The first instant after the as-of day. As ledgerTotal compares with "less than", lines
        // posted at any hour of 06/30 still count.
        const QString cut = QStringLiteral("2024-07-01 00:00:00.000");
        // A bound beyond any posting date of the fixture, for the rows that pass '0' as the sixth
        // argument. The total then falls from 29,662.83 to 28,885.06, so the later payment is
        // 777.77.
        const QString all = QStringLiteral("9999-12-31 23:59:59.999");
        QTest::newRow("fees, cut-off") << "'01/01/2024', '06/30/2024 23:59:59.99', '', '', '1', '1'" << cut << true << "" << 7
                                       << "29662.83";
        // Same visits as the row before, without the doctors' part: 29,662.83 - 26,162.83 =
        // 3,500.00 of fees. The row count stays 7, so no visit of the fixture owes fees alone.
        QTest::newRow("hospital bill only") << "'01/01/2024', '06/30/2024 23:59:59.99', '', '', '0', '1'" << cut << false << ""
                                            << 7 << "26162.83";
        // The payment of 07/05 counts only without the cut-off.
        QTest::newRow("no cut-off") << "'01/01/2024', '06/30/2024 23:59:59.99', '', '', '1', '0'" << all << true << "" << 7
                                    << "28885.06";
        // The account's two open visits, 11,500.00 and 4,000.25, leave out its fully paid one,
        // hence 2 rows and 15,500.25.
        QTest::newRow("one account") << "'01/01/2024', '06/30/2024', 'C001', '', '1', '1'" << cut << true << "C001" << 2
                                     << "15500.25";
        // Counting ages from the invoice may move a balance to another class but must not change
        // what is owed, so the rows and the total equal those of the first case.
        QTest::newRow("by invoice date") << "'01/01/2024', '06/30/2024', '', '', '1', '1', 'I'" << cut << true << "" << 7
                                         << "29662.83";
    }
    void classesAddUpToTheLedger()
    {
        QFETCH(QString, args);
        QFETCH(QString, lineBound);
        QFETCH(bool, fees);
        QFETCH(QString, account);
        QFETCH(int, rows);
        QFETCH(QString, total);
        const QList<AgingRow> aging = agingRows(args);
        // Checked before the loop, since an empty list would pass every check inside it.
        QCOMPARE(aging.size(), rows);
        Currency sum;
        for (const AgingRow &r : aging) {
            Currency classes;
            // A balance belongs to a single class as a whole. Without this count, a balance split
            // over two classes would still add up and go unnoticed. It also fails on a row with a
            // zero balance, which has no place among the open visits.
            int nonZero = 0;
            for (const Currency &c : r.classes) {
                classes += c;
                nonZero += c.isZero() ? 0 : 1;
            }
            // The message carries the visit number, so a failure points to the row and not just to
            // the sum.
            QVERIFY2(classes == r.balance, qPrintable(r.idNum));
            QCOMPARE(nonZero, 1);
            sum += r.balance;
        }
        // Compared twice on purpose: the literal pins the fixture's figure, and the ledger query
        // below derives it independently of the procedure. Both sides are turned to text by the
        // same toString(), so "29662.83" is not compared in a form of its own.
        QCOMPARE(sum.toString(), Currency::parse(total).toString());
        // The discharge period is fixed here, 01/01 up to but not including 07/01, so every data
        // row has to ask the procedure for the same period.
        QCOMPARE(sum.toString(), ledgerTotal(QStringLiteral("2024-01-01 00:00:00.000"), QStringLiteral("2024-07-01 00:00:00.000"),
                                             lineBound, fees, account)
                                     .toString());
    }

    // Ages counted from discharge to the as-of date: 29 days is current, 30 is not.
    void classOfEachVisit_data()
    {
        // bucket is an index into AgingRow::classes. The row at exactly 60 days guards a lower
        // limit: discharged 05/01 and seen from 06/30, it already belongs in class 2, while 46
        // days is still class 1.
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<int>("bucket");
        QTest::newRow("10 days") << "D" << "2001" << 0;
        QTest::newRow("46 days") << "D" << "2002" << 1;
        QTest::newRow("81 days") << "D" << "2003" << 2;
        QTest::newRow("102 days") << "D" << "2006" << 3;
        QTest::newRow("121 days") << "D" << "2004" << 4;
        QTest::newRow("60 days, out-patient") << "D" << "P3002" << 2;
        // The same visit as the 46-day row above. Counted from its invoice it is 5 days old and
        // moves from class 1 to class 0, which shows that the basis argument takes effect.
        QTest::newRow("invoiced 5 days ago") << "I" << "2002" << 0;
        // With no invoice date to count from, the visit keeps the class that its 81 days from
        // discharge give it, instead of dropping out or becoming current.
        QTest::newRow("never invoiced") << "I" << "2003" << 2;
    }
    void classOfEachVisit()
    {
        QFETCH(QString, basis);
        QFETCH(QString, idNum);
        QFETCH(int, bucket);
        for (const AgingRow &r : agingRows(QStringLiteral("'01/01/2024', '06/30/2024', '', '', '1', '1', '%1'").arg(basis)))
            if (r.idNum == idNum) {
                // It is enough to look at the expected class: classesAddUpToTheLedger already
                // makes sure that the other four are zero.
                QVERIFY(!r.classes[bucket].isZero());
                return;
            }
        // Reached when the loop ends without meeting the visit. Without it, a visit missing from
        // the report would count as a pass.
        QFAIL("visit not listed");
    }

    // The fully paid bill is left out of the open ones and listed alone as paid.
    void paidAndUnpaid()
    {
        // No basis or status argument is given here, so this also checks that the procedure's
        // defaults list the open bills.
        QStringList open;
        for (const AgingRow &r : agingRows(QStringLiteral("'01/01/2024', '06/30/2024', 'C001', '', '1', '1'")))
            open << r.idNum;
        // The lists are compared with their order, and 2002 comes before 2001, so the rows are not
        // sorted by visit number alone.
        QCOMPARE(open, (QStringList{"2002", "2001"}));
        QStringList paid;
        // The 'P' in the last place asks for paid bills. The two arguments before it have to be
        // written out because the arguments go by position.
        for (const AgingRow &r : agingRows(QStringLiteral("'01/01/2024', '06/30/2024', 'C001', '', '1', '1', 'D', 'A', 'P'")))
            paid << r.idNum;
        QCOMPARE(paid, QStringList{"2005"});
    }

    // Every statement of the report procedures finds its rows through an index.
    void indexesOnly_data()
    {
        // Each row is a whole command with its own mix of filters, because leaving out or giving
        // an account, a class or a basis can lead to a different statement and so to a different
        // plan.
        QTest::addColumn<QString>("command");
        QTest::newRow("all accounts") << "Billing..sp_Zeva_RepAging '01/01/2024', '06/30/2024', '', '', '1', '1'";
        QTest::newRow("one account") << "Billing..sp_Zeva_RepAging '01/01/2024', '06/30/2024', 'C001', '', '1', '0'";
        QTest::newRow("one class") << "Billing..sp_Zeva_RepAging '01/01/2024', '06/30/2024', '', 'CORP', '1', '1', 'I', 'O'";
        QTest::newRow("paid") << "Billing..sp_Zeva_RepAging '01/01/2024', '06/30/2024', 'C001', '', '1', '1', 'D', 'A', 'P'";
        QTest::newRow("summary of accounts") << "Billing..sp_Zeva_RepSummaryOfAccounts '06/28/2024', ''";
        QTest::newRow("summary, one account") << "Billing..sp_Zeva_RepSummaryOfAccounts '06/28/2024', 'C001'";
        QTest::newRow("working table") << "Billing..sp_ZEVA_SummaryOfAccounts_Balance_DumpTable '06/28/2024', '06/28/2024 23:59:59.99', '', 'E100'";
        QTest::newRow("recompute") << "Billing..sp_BILLING_RepAgingRecompute_ByAccount '01/01/2024', '06/30/2024', 'C001'";
        // The diagnosis summary, as the aging window and as the monthly window open it.
        QTest::newRow("diagnosis, one class") << "Billing..sp_Zeva_RepDiagnosisSummary '01/01/2024', '06/30/2024', "
                                                 "'12 Rizal Avenue', 'CORP', 4000";
        QTest::newRow("diagnosis, one account") << "Billing..sp_Zeva_RepDiagnosisSummary '06/01/2024', '06/30/2024', "
                                                   "'C001', '12 Rizal Avenue', NULL";
        // The report-period window's procedures.
        QTest::newRow("period visits") << "Billing..sp_Zeva_RepPeriodVisits '01/01/2024', '06/30/2024', '1', 'P', '100'";
        QTest::newRow("per-patient schedule") << "BILLING..sp_ZEVA_Load_ReceivableSchedule_Cutoff_Current '01/01/2024', "
                                                 "'06/30/2024','06/30/2024','E100'";
        QTest::newRow("transfer in-patients") << "Billing..sp_ZEVA_TransferTransactions_InPatient '02/01/2024', '02/29/2024'";
        QTest::newRow("transfer out-patients") << "Billing..sp_ZEVA_TransferTransactions_OutPatient '02/01/2024', '02/29/2024'";
    }
    void indexesOnly()
    {
        QFETCH(QString, command);
        if (testsupport::onPostgres())
            QSKIP("the embedded server's query plans; PostgreSQL plans its own");
        // An empty list means success. All findings are joined into one message, so a single run
        // shows every statement to look at and not just the first.
        const QStringList failures = fullScansOf(command);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }

    // Where the embedded server reads the two kinds of visit side by side,
    // every visit is listed once, as read on one connection inside an open
    // transaction.
    void sideBySideListsEveryVisitOnce()
    {
        // Visit numbers ending in a digit and in a letter.
        for (const char *id : {"2009", "2010A"}) {
            const QString v = QString::fromLatin1(id);
            SharedConnectionPtr()->execute(db::HandWritten(QStringLiteral(
                "INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) "
                "VALUES ('%1', '0001', 'C001', '03/01/2024', '03/05/2024', 'ASTHMA')").arg(v)));
            SharedConnectionPtr()->execute(db::HandWritten(QStringLiteral(
                "INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) "
                "VALUES ('%1', '0001', 'I', 'C001', '03/05/2024')").arg(v)));
            SharedConnectionPtr()->execute(db::HandWritten(QStringLiteral(
                "INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, "
                "DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('%1', '0001', 'C9AR', 'LB', 'CBC', "
                "'COMPLETE BLOOD COUNT', 500, 'D', 'H', '', '03/02/2024 08:00', 'E100')").arg(v)));
        }
        const QString args = QStringLiteral("'01/01/2024', '06/30/2024', '', '', '1', '0'");
        // Turns each row into one text such as "2009|C001|" followed by its balance, so that two
        // whole results can be compared, order included, and a difference can be read in the
        // message.
        auto listed = [](const QList<AgingRow> &rows) {
            QStringList out;
            for (const AgingRow &r : rows)
                out << r.idNum + QLatin1Char('|') + r.account + QLatin1Char('|') + r.balance.toString();
            return out;
        };
        m_db.clearCommands();
        // Null on PostgreSQL, where there is no SQLite handle. The tracing parts below are then
        // passed over, and the comparison of the two lists still runs.
        sqlite3 *db = testsupport::onPostgres() ? nullptr : SharedConnectionPtr()->session().handle();
        Captured c;
        // SQLite reports to capture the statements started on this handle alone. A statement run
        // on another connection leaves no text in c, and the check below builds on that.
        if (db)
            sqlite3_trace_v2(db, SQLITE_TRACE_STMT, capture, &c);
        const QStringList sideBySide = listed(agingRows(args));
        if (db) {
            // Tracing is taken off before any check, because a failing check returns from the test
            // at once and c, a local variable, would be gone while SQLite still held its address.
            sqlite3_trace_v2(db, 0, nullptr, nullptr);
            // The out-patients, the first kind read, go to the second connection.
            if (QThread::idealThreadCount() > 1)
                QVERIFY2(c.sql.filter(QStringLiteral("FROM Patient_Data__tbOutPatient p")).isEmpty(),
                         "the kinds were not read side by side");
        }
        // Rows written in an open transaction cannot be seen from another connection, so a reader
        // inside one must stay on its own. That makes this the plain sequential result to measure
        // the first list against.
        SharedConnectionPtr()->beginTrans();
        const QStringList oneConnection = listed(agingRows(args));
        SharedConnectionPtr()->rollbackTrans();
        // Seven visits of the fixture and the two inserted above. A visit read by both readers
        // would make it more, one read by neither would make it less.
        QVERIFY2(sideBySide.size() == 9, qPrintable(sideBySide.join(QLatin1Char('\n'))));
        // The word boundary after 500 accepts "500" and "500.00" but not "5000". The bars are
        // escaped, since a bare one would mean "or" in the pattern.
        QCOMPARE(sideBySide.filter(QRegularExpression(QStringLiteral("^(2009|2010A)\\|C001\\|500\\b"))).size(), 2);
        // Also compares the order, so merging the two kinds must give the sequence that a single
        // reader gives.
        QCOMPARE(sideBySide, oneConnection);
    }

    // Names are read once per patient and matched back to each visit: two
    // visits of one patient both carry the name, and a visit whose patient
    // number has no patient lists the texts of no name (", " trimmed).
    // Expected: "LastName, FirstName MiddleName" and "Housestreet Barangay
    // Town" with the blanks of missing parts trimmed, as the aging writes them.
    void namesOfEachVisit_data()
    {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::newRow("first visit of a patient") << "3001" << "RAMOS, ANA" << "ILOILO";
        QTest::newRow("second visit, same patient") << "3002" << "RAMOS, ANA" << "ILOILO";
        QTest::newRow("no such patient") << "3003" << "," << "";
    }
    void namesOfEachVisit()
    {
        QFETCH(QString, idNum);
        QFETCH(QString, name);
        QFETCH(QString, address);
        // Just H3000 gets a patient row. H3999, used for visit 3003 below, is left without one to
        // make the case of the missing patient.
        SharedConnectionPtr()->execute("INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Town) "
            "VALUES ('H3000', 'RAMOS', 'ANA', NULL, 'ILOILO')");
        // All three visits go in for every data row, although each row checks one of them.
        // Otherwise the second visit of the same patient would never be listed beside the first.
        for (const auto &[visit, patient] : {std::pair{"3001", "H3000"}, std::pair{"3002", "H3000"},
                                             std::pair{"3003", "H3999"}}) {
            const QString v = QString::fromLatin1(visit), h = QString::fromLatin1(patient);
            SharedConnectionPtr()->execute(db::HandWritten(QStringLiteral(
                "INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) "
                "VALUES ('%1', '%2', 'C001', '03/01/2024', '03/05/2024', '')").arg(v, h)));
            SharedConnectionPtr()->execute(db::HandWritten(QStringLiteral(
                "INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) "
                "VALUES ('%1', '%2', 'I', 'C001', '03/05/2024')").arg(v, h)));
            SharedConnectionPtr()->execute(db::HandWritten(QStringLiteral(
                "INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Amount, "
                "DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('%1', '%2', 'C9AR', 'LB', 'CBC', "
                "'COMPLETE BLOOD COUNT', 500, 'D', 'H', '', '03/02/2024 08:00', 'E100')").arg(v, h)));
        }
        db::Recordset rs = SharedConnectionPtr()->execute(
            ProcCall(QStringLiteral("Billing..sp_Zeva_RepAging"), {QStringLiteral("01/01/2024"), QStringLiteral("06/30/2024"),
                                                                   QString(), QString(), QStringLiteral("1"), QStringLiteral("0")}));
        int found = 0;
        for (; !rs.eof(); rs.moveNext()) {
            if (rs.text(QStringLiteral("IDNum")) != idNum)
                continue;
            // Counting matters because the comparisons below run only for a matching row: 0 would
            // mean the visit was lost, and 2 that matching the names had doubled it.
            ++found;
            QCOMPARE(rs.text(QStringLiteral("PatientName")), name);
            QCOMPARE(rs.text(QStringLiteral("Address")), address);
        }
        QCOMPARE(found, 1);
    }

    // A list long enough to be sorted in parts comes out in the one order:
    // by company, account, name (in capitals) and visit, every visit once.
    // Names of one family share their first eight letters, and one account
    // holds visits in other letter case.
    void longListInOrder()
    {
        // Must stay large enough for the list to be sorted in parts; with a small number the test
        // would still pass but no longer reach that path.
        constexpr int kVisits = 24000;
        // Yields i from 1 to 24000: the last step starts from 23999. A WITH clause belongs to a
        // single statement, so this text is put in front of each of the four inserts.
        const QString n = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                              .arg(kVisits);
        // Gives 500001 to 524000. All have six digits, so ordering them as text is the same as
        // ordering them as numbers.
        const QString id = QStringLiteral("CAST(500000 + i AS TEXT)");
        // Spreads the visits evenly, 8,000 to each spelling. For i = 5 the account is 'c002', the
        // last name 'dela cruza', the first name 'P5' and the charge 105.
        const QString account = QStringLiteral("CASE i % 3 WHEN 0 THEN 'C001' WHEN 1 THEN 'C002' ELSE 'c002' END");
        // A date-time as each engine takes it from a SELECT.
        auto at = [](const char *iso) {
            return testsupport::onPostgres() ? QStringLiteral("TIMESTAMP '%1'").arg(QLatin1String(iso))
                                             : QStringLiteral("'%1'").arg(QLatin1String(iso));
        };
        const QString admitted = at("2024-03-01 00:00:00.000"), discharged = at("2024-03-05 00:00:00.000"),
                      posted = at("2024-03-02 08:00:00.000");
        // The texts go to the engine as one script, with the engine's own table names. Each arg()
        // applies to the literal just before it, not to the joined text. The charge is 100 + i %
        // 50, so 100 to 149 and never zero, which keeps every visit open and in the list.
        SharedConnectionPtr()->session().runScript(
            n + QStringLiteral("INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName, MiddleName) "
                               "SELECT 'H' || %1, CASE i % 4 WHEN 0 THEN 'DELA CRUZ' WHEN 1 THEN 'dela cruza' "
                               "WHEN 2 THEN 'DELA CRUZ-LIM' ELSE 'SY' END, 'P' || CAST(i % 7 AS TEXT), NULL FROM n;\n")
                    .arg(id)
            + n + QStringLiteral("INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) "
                                 "SELECT %1, 'H' || %1, %2, %3, %4, '' FROM n;\n")
                      .arg(id, account, admitted, discharged)
            + n + QStringLiteral("INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) "
                                 "SELECT %1, 'H' || %1, 'I', %2, %3 FROM n;\n")
                      .arg(id, account, discharged)
            + n + QStringLiteral("INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, "
                                 "Amount, DrCr, LGRP, AccountNum, TransDate, UserID) SELECT %1, 'H' || %1, 'C9AR', 'LB', "
                                 "'CBC', 'COMPLETE BLOOD COUNT', 100 + i % 50, 'D', 'H', '', %2, 'E100' FROM n;\n")
                      .arg(id, posted));
        // Company and name are stored in capitals because the list ignores their letter case.
        // Account and visit number are kept as read, since their case counts in the order.
        struct Listed {
            QString company, account, name, idNum;
        };
        QList<Listed> rows;
        db::Recordset rs = SharedConnectionPtr()->execute(
            ProcCall(QStringLiteral("Billing..sp_Zeva_RepAging"), {QStringLiteral("01/01/2024"), QStringLiteral("06/30/2024"),
                                                                   QString(), QString(), QStringLiteral("1"), QStringLiteral("0")}));
        for (; !rs.eof(); rs.moveNext())
            rows << Listed{rs.text(QStringLiteral("Company")).toUpper(), rs.text(QStringLiteral("AccountNum")),
                           rs.text(QStringLiteral("PatientName")).toUpper(), rs.text(QStringLiteral("IDNum"))};
        // More than, not equal to: the fixture's own visits are listed too. It also proves that
        // the inserts took effect before the order is judged.
        QVERIFY2(rows.size() > kVisits, qPrintable(QString::number(rows.size())));
        QSet<QString> seen;
        for (const Listed &r : rows)
            seen << r.idNum;
        // A set drops repeats, so equal sizes mean that no visit is listed twice.
        QCOMPARE(seen.size(), rows.size());
        QList<Listed> sorted = rows;
        // Accounts of one company in the order of their numbers as stored.
        std::stable_sort(sorted.begin(), sorted.end(), [](const Listed &x, const Listed &y) {
            // compare() gives zero for equal texts, which falls through to the next key; any other
            // result decides. It goes by character codes, so 'C002' comes before 'c002' and the
            // two are not mixed.
            if (const int c = x.company.compare(y.company))
                return c < 0;
            if (const int c = x.account.compare(y.account))
                return c < 0;
            // After the shared "DELA CRUZ" the next character decides: the comma, then the hyphen,
            // then the letter A. So DELA CRUZ comes first, DELA CRUZ-LIM second and DELA CRUZA
            // last.
            if (const int c = x.name.compare(y.name))
                return c < 0;
            // Many visits share a name, so the visit number settles the tie. As it is unique, just
            // one order is right and the comparison below can ask for it row by row.
            return x.idNum < y.idNum;
        });
        // The visit number alone is compared because it identifies a row; the other fields serve
        // the message.
        for (qsizetype i = 0; i < rows.size(); ++i)
            QVERIFY2(rows[i].idNum == sorted[i].idNum,
                     qPrintable(QStringLiteral("row %1: %2 %3 %4, where %5 %6 %7 belongs")
                                    .arg(i)
                                    .arg(rows[i].account, rows[i].name, rows[i].idNum, sorted[i].account,
                                         sorted[i].name, sorted[i].idNum)));
    }

    // A converted database holds some visit and patient numbers with a
    // trailing blank: '9900004 ' is the visit 9900004 wherever it is read.
    // Its lines: 1,500.00 hospital charge and 600.00 doctor's fee on 06/02,
    // a payment of 250.00 on 06/28; discharged 04/20, invoiced 06/26.
    // As of 06/30 it owes 1,500 + 600 - 250 = 1,850.00 (1,250.00 without the
    // fee), 71 days from discharge (60-89) or 4 from the invoice (current).
    // C001's summary on 06/28 adds to the fixture's 16,000.25 (2001 11,500.00,
    // 2002 4,000.25, 2005 0, 2007 500.00): before the day 16,000.25 + 2,100.00,
    // paid that day 250.00, at its end 16,000.25 + 1,850.00.
    void visitNumbersWithTrailingBlanks_data()
    {
        // Each row picks result rows by key in keyColumn and compares one column of them. An
        // expected text with a decimal point is taken as an amount, so "00000003" is compared as
        // text and keeps its zeros.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("keyColumn");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("expected");
        const QString aging = QStringLiteral("Billing..sp_Zeva_RepAging '01/01/2024', '06/30/2024', '', '', '1', '1'");
        // The marker stands for the basis, filled in per row with D or I, so the same visit can be
        // asked for by discharge and by invoice.
        const QString statement = QStringLiteral("Billing..sp_Zeva_RepAging '01/01/2024', '06/30/2024', 'C001', '', '1', '1', '%1', '1'");
        const QString diagnosis = QStringLiteral("Billing..sp_Zeva_RepDiagnosisSummary '01/01/2024', '06/30/2024', 'C001', '', NULL");
        const QString summary = QStringLiteral("Billing..sp_Zeva_RepSummaryOfAccounts '06/28/2024', 'C001'");
        const QString id = QStringLiteral("9900004");
        QTest::newRow("aging: diagnosis") << aging << "IDNum" << id << "Diagnosis" << "TYPHOID FEVER";
        QTest::newRow("aging: patient's name") << aging << "IDNum" << id << "PatientName" << "REYES, JOSE";
        QTest::newRow("aging: balance") << aging << "IDNum" << id << "Balance" << "1850.00";
        QTest::newRow("aging: 60 days") << aging << "IDNum" << id << "Days60" << "1850.00";
        QTest::newRow("aging: fee part") << aging << "IDNum" << id << "ProfFee" << "600.00";
        QTest::newRow("aging without fees")
            << QStringLiteral("Billing..sp_Zeva_RepAging '01/01/2024', '06/30/2024', '', '', '0', '1'") << "IDNum" << id
            << "Balance" << "1250.00";
        QTest::newRow("statement by discharge") << statement.arg(QLatin1Char('D')) << "IDNum" << id << "Days60" << "1850.00";
        QTest::newRow("statement by discharge: diagnosis")
            << statement.arg(QLatin1Char('D')) << "IDNum" << id << "Diagnosis" << "TYPHOID FEVER";
        QTest::newRow("statement by invoice") << statement.arg(QLatin1Char('I')) << "IDNum" << id << "Current" << "1850.00";
        QTest::newRow("statement by invoice: number")
            << statement.arg(QLatin1Char('I')) << "IDNum" << id << "InvoiceNumber" << "00000003";
        QTest::newRow("diagnosis summary") << diagnosis << "IDNum" << id << "Diagnosis" << "TYPHOID FEVER";
        QTest::newRow("summary of accounts: before the day") << summary << "AccountNum" << "C001" << "BeginningBalance"
                                                             << "18100.25";
        QTest::newRow("summary of accounts: payments") << summary << "AccountNum" << "C001" << "Payments" << "250.00";
        QTest::newRow("summary of accounts: balance") << summary << "AccountNum" << "C001" << "Balance" << "17850.25";
    }
    void visitNumbersWithTrailingBlanks()
    {
        QFETCH(QString, command);
        QFETCH(QString, keyColumn);
        QFETCH(QString, key);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        for (const QString &s : {
                 // The patient number has a trailing blank as well, and no patient is added here.
                 // The expected name can therefore come only from a patient already in the
                 // fixture, matched in spite of the blank.
                 QStringLiteral("INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) "
                                "VALUES ('9900004 ', '0002 ', 'C001', '04/15/2024', '04/20/2024', 'TYPHOID FEVER')"),
                 QStringLiteral("INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) "
                                "VALUES ('9900004 ', '0002 ', 'I', 'C001', '04/20/2024')"),
                 QStringLiteral("INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, "
                                "Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('9900004 ', '0002 ', 'C10AR', 'LB', "
                                "'CBC', 'COMPLETE BLOOD COUNT', 1500, 'D', 'H', '', '06/02/2024 09:00', 'E100')"),
                 QStringLiteral("INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, "
                                "Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('9900004 ', '0002 ', 'C10AR', 'MD', "
                                "'D001', 'REYES, JOSE M.', 600, 'P', 'F', '', '06/02/2024 09:00', 'E100')"),
                 QStringLiteral("INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, "
                                "Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('9900004 ', '0002 ', 'OR10', 'CP', "
                                "'', 'PAYMENT', 250, 'C', 'S', '', '06/28/2024 10:00', 'E100')"),
                 QStringLiteral("INSERT INTO Billing..tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, Sender, Officer, AccountNum, "
                                "PatientType, Total, UserID, Status) VALUES ('00000003', '06/26/2024', 'ROSA L. BAUTISTA', "
                                "'JUAN LUNA', 'C001', 'I', 1850, 'E100', '')"),
                 QStringLiteral("INSERT INTO Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum, Company, HospBill, "
                                "ProfFee, Amount) VALUES ('00000003', '9900004 ', 'C001', 'ACME CORPORATION', 1250, 600, 1850)")})
            SharedConnectionPtr()->execute(db::HandWritten(s));
        db::Recordset rs = SharedConnectionPtr()->execute(db::HandWritten(command));
        QStringList found;
        for (; !rs.eof(); rs.moveNext()) {
            // Trimmed because this test is about finding the visit, and leaves open whether the
            // procedure returns the number with its blank.
            if (rs.text(keyColumn).trimmed() != key)
                continue;
            // An amount compared as money, whatever text the engine gives it.
            const bool amount = expected.contains(QLatin1Char('.'));
            found << (amount ? Currency::fromVariant(rs.value(column)).toString() : rs.text(column).trimmed());
        }
        const bool amount = expected.contains(QLatin1Char('.'));
        // Comparing the whole list also asks for exactly one row. If a blank kept the visit from
        // matching, the list would be empty; if it were matched twice, there would be two entries.
        QCOMPARE(found, QStringList{amount ? Currency::parse(expected).toString() : expected});
    }

    // A diagnosis is free text of any length, written by other programs: a
    // visit with one of 4,000 letters that do not compress (more than an
    // index entry on PostgreSQL may hold) is saved, and the aging lists it
    // whole, with its balance (1,500.00 charged, nothing paid).
    void longDiagnosisListedWhole()
    {
        QString text;
        // A fixed start value gives the same text on every run, so a failure can be repeated.
        quint32 x = 12345;
        for (int k = 0; k < 4000; ++k) {
            // The product wraps at 32 bits, which is defined for an unsigned type and is part of
            // the generator. The first step gives 3554416254.
            x = x * 1103515245u + 12345u;
            // Uses the upper half, as the low bits of such a generator repeat after short cycles.
            // For the first value, 3554416254 >> 16 is 54236, which 26 divides evenly, so the text
            // begins with A. Capital letters alone also mean that no quote can end the SQL literal
            // early.
            text += QChar(u'A' + (x >> 16) % 26);
        }
        for (const QString &s : {
                 QStringLiteral("INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate, Diagnosis) "
                                "VALUES ('9900005', '0003', 'C001', '04/15/2024', '04/20/2024', '%1')")
                     .arg(text),
                 QStringLiteral("INSERT INTO Billing..tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate) "
                                "VALUES ('9900005', '0003', 'I', 'C001', '04/20/2024')"),
                 QStringLiteral("INSERT INTO Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, "
                                "Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('9900005', '0003', 'C11AR', 'LB', "
                                "'CBC', 'COMPLETE BLOOD COUNT', 1500, 'D', 'H', '', '06/02/2024 09:00', 'E100')")})
            SharedConnectionPtr()->execute(db::HandWritten(s));
        db::Recordset rs = SharedConnectionPtr()->execute(
            db::HandWritten(QStringLiteral("Billing..sp_Zeva_RepAging '01/01/2024', '06/30/2024', '', '', '1', '1'")));
        QStringList found;
        for (; !rs.eof(); rs.moveNext())
            if (rs.text(QStringLiteral("IDNum")).trimmed() == QLatin1String("9900005"))
                found << rs.text(QStringLiteral("Diagnosis")).trimmed()
                      << Currency::fromVariant(rs.value(QStringLiteral("Balance"))).toString();
        // One pair of entries, so the visit is listed once; a diagnosis cut short anywhere would
        // differ from text.
        QCOMPARE(found, (QStringList{text, Currency::parse(QStringLiteral("1500.00")).toString()}));
    }

    // The summary of accounts agrees with the aging: the balance at the end
    // of the day is the ledger's.
    void summaryOfAccounts()
    {
        // The procedure takes a day and an account but no first day, so bills discharged before
        // the aging's period count here too. The empty account asks for all of them.
        db::Recordset rs = SharedConnectionPtr()->execute(
            ProcCall(QStringLiteral("Billing..sp_Zeva_RepSummaryOfAccounts"), {QStringLiteral("06/30/2024"), QString()}));
        Currency total;
        QStringList accounts;
        for (; !rs.eof(); rs.moveNext()) {
            accounts << rs.text(QStringLiteral("AccountNum"));
            total += Currency::fromVariant(rs.value(QStringLiteral("Balance")));
        }
        // The order is part of the check, and so is the absence of repeats: each account is summed
        // into a single row.
        QCOMPARE(accounts, (QStringList{"C001", "C002", "E001", "H001", "PERSONAL"}));
        // Every discharged receivable up to the day: the period's 29,662.83 and 500.00 of 2023.
        QCOMPARE(total.toString(), Currency::parse(QStringLiteral("30162.83")).toString());
    }
};

// Supplies main() and runs the class. The moc file is included after it because a class with
// Q_OBJECT that is declared in a .cpp file needs its generated code in the same translation unit.
QTEST_MAIN(TestAgingFigures)
#include "test_aging_figures.moc"
