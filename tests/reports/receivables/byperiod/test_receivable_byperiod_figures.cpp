// The rows behind the date-range receivable reports, on the fixture: each
// report's total is the same sum taken straight from the ledger lines, the
// account ledger brings every visit to its balance at the period's end, and
// what the procedures send reaches the large tables through an index.

#include "tests/reports/receivables/QueryPlans.h"
#include "tests/reports/receivables/byperiod/ByPeriodFixture.h"

#include "platform/runtime/Currency.h"
#include "tests/support/FixtureDatabase.h"

#include <sqlite3.h>

using namespace receivablefixture;

namespace {

// Σ of a line formula over both line tables, joined to their visits.
Currency ledgerSum(const QString &value, const QString &where)
{
    // Both pairs are summed by the same text, so VALUE and WHERE may use only the aliases l (line)
    // and p (visit) and columns that both table pairs have. WHERE must not be empty, as the
    // keyword is already in the statement. The four texts are put in by one arg call, so a percent
    // sign inside one of them is not taken for a placeholder.
    Currency total;
    for (const auto &[visits, lines] : {std::pair{"Patient_Data__tbPatient", "Billing__tbbilldailybill"},
                                        std::pair{"Patient_Data__tbOutPatient", "Billing__tbbillopdailyout"}})
        total += testsupport::columnSum(QStringLiteral("SELECT %1 FROM %2 l JOIN %3 p ON p.IDNum = l.IDNum WHERE %4")
                            .arg(value, QString::fromLatin1(lines), QString::fromLatin1(visits), where));
    return total;
}

// What a procedure returned, boiled down for comparison: the number of rows, the sum of one
// column, and that sum split by IDNum. Being a QMap, perVisit yields its keys in string order.
struct Rows {
    int count = 0;
    Currency total;
    QMap<QString, Currency> perVisit;
};

// Runs a procedure and adds up COLUMN over its rows. The result must also carry IDNum: a visit
// with several rows, as in the account ledger, gathers them under one key, while count still
// counts each row.
Rows run(const QString &command, const QString &column)
{
    db::Recordset rs = SharedConnectionPtr()->execute(db::HandWritten(command));
    Rows r;
    for (; !rs.eof(); rs.moveNext()) {
        ++r.count;
        const Currency c = Currency::fromVariant(rs.value(column));
        r.total += c;
        r.perVisit[rs.text(QStringLiteral("IDNum"))] += c;
    }
    return r;
}

// Refers to the outer alias p, so it fits only inside a statement such as ledgerSum's. It must
// stay above kPeriodVisits, which copies its value during initialization.
const QString kReceivable = QStringLiteral("EXISTS (SELECT 1 FROM Billing__tbZevaMaster z WHERE z.IDNum = p.IDNum)");
// The discharge date is bounded on both sides, the line date only at the end, because a balance as
// of June 30 includes older lines. A line of December 2023 counts for a visit discharged in
// January 2024. The end is exclusive at July 1, so June 30 at 23:00 is in and July 1 at 00:00 is
// out.
const QString kPeriodVisits = QStringLiteral("p.dcrdate >= '2024-01-01 00:00:00.000' AND p.dcrdate < '2024-07-01 00:00:00.000' "
                                             "AND l.TransDate < '2024-07-01 00:00:00.000' AND ")
    + kReceivable;
// Here the line's own date must fall in the period, whatever the visit's discharge date: payments
// are chosen by when they were posted.
const QString kPeriodLines =
    QStringLiteral("l.TransDate >= '2024-01-01 00:00:00.000' AND l.TransDate < '2024-07-01 00:00:00.000' AND l.LGRP = 'S'");

} // namespace

// Each data row holds the tail of a procedure call and the figures expected from it. Most cases
// check the result twice, against the fixed figures and against ledgerSum over the same choice, so
// a change in the fixture and a fault in a procedure show up differently.
class TestReceivableByPeriodFigures : public QObject {
    Q_OBJECT

    Database m_db;

private slots:
    void initTestCase() { ZEVA_ENGINE_OR_SKIP(); }
    void init()
    {
        // Runs before every data row, so lines added by one case never reach the next. The order
        // matters: fresh() installs the shared connection that addByPeriodRows() writes to.
        m_db.fresh();
        addByPeriodRows();
    }
    void cleanup() { SharedConnectionPtr().reset(); }

    // The receivables of the period's discharges, as of its end.
    void receivablesAgreeWithTheLedger_data()
    {
        // args follows the two dates in the call. where is appended to kPeriodVisits, so it is
        // either empty or starts with " AND".
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("where"); // the same choice straight on the lines
        QTest::addColumn<bool>("open");     // visits that owe nothing left out
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("total");
        // A visit with a null AccountNum fails this test too, since a comparison with null is not
        // true in SQL.
        const QString company = QStringLiteral(" AND p.AccountNum <> 'PERSONAL'");
        // A visit counts as billed once one of its invoices has a Status other than 'C'. coalesce
        // turns a null Status into an empty text; without it, null <> 'C' would not be true and
        // such an invoice would be overlooked.
        const QString notBilled = QStringLiteral(
            " AND NOT EXISTS (SELECT 1 FROM Billing__tbZevaInvoiceDetail d JOIN Billing__tbZevaInvoiceMaster i "
            "ON i.InvoiceNumber = d.InvoiceNumber WHERE d.IDNum = p.IDNum AND coalesce(i.Status, '') <> 'C')");
        // The choices below add up to this one: personal 200.00 in 1 row and every company
        // 27362.33 in 6 rows make 27562.33 in 7.
        QTest::newRow("every account") << "'', 3, 'A'" << "" << true << 7 << "27562.33";
        QTest::newRow("personal") << "'', 1, 'A'" << " AND p.AccountNum = 'PERSONAL'" << true << 1 << "200.00";
        QTest::newRow("personal by selector") << "'PERSONAL', 3, 'A'" << " AND p.AccountNum = 'PERSONAL'" << true << 1
                                              << "200.00";
        QTest::newRow("every company") << "'', 2, 'A'" << company << true << 6 << "27362.33";
        QTest::newRow("one company") << "'C001', 2, 'A'" << " AND p.AccountNum = 'C001'" << true << 2 << "15000.25";
        QTest::newRow("business class") << "'CORP', 3, 'A'"
                                        << " AND p.AccountNum IN (SELECT AccountNum FROM Build_File__tbCoCompany WHERE Class = 'CORP')"
                                        << true << 4 << "18350.00";
        QTest::newRow("HMO accounts") << "'', 0, 'H'" << " AND p.AccountNum = 'H001'" << true << 1 << "7777.77";
        QTest::newRow("untransmitted") << "'', 0, 'U'" << company + notBilled << true << 4 << "22511.83";
        QTest::newRow("untransmitted in-patients") << "'', 0, 'U', 'I'" << company + notBilled << true << 4 << "22511.83";
        // This choice must come back empty, so the ledger side is given a condition that no line
        // meets and both sums are zero.
        QTest::newRow("untransmitted out-patients") << "'', 0, 'U', 'O'" << company + notBilled + " AND 1 = 0" << true << 0
                                                    << "0.00";
        // The health-care list keeps the settled bill.
        QTest::newRow("every visit of a company") << "'C001', 2, 'C'" << " AND p.AccountNum = 'C001'" << false << 3
                                                  << "15000.25";
    }
    void receivablesAgreeWithTheLedger()
    {
        QFETCH(QString, args);
        QFETCH(QString, where);
        QFETCH(bool, open);
        QFETCH(int, rows);
        QFETCH(QString, total);
        const Rows r = run(QStringLiteral("Billing..sp_Zeva_RepReceivablesByPeriod '01/01/2024', '06/30/2024', ") + args,
                           QStringLiteral("Balance"));
        QCOMPARE(r.count, rows);
        // Parsing the expected text and printing it again gives both sides the same format.
        QCOMPARE(r.total.toString(), Currency::parse(total).toString());
        QCOMPARE(r.total.toString(), ledgerSum(QStringLiteral("l.NetAmount"), kPeriodVisits + where).toString());
        // The total could agree while two visits are wrong by opposite amounts, so each visit is
        // also compared alone, with all its lines up to the period's end.
        for (auto it = r.perVisit.cbegin(); it != r.perVisit.cend(); ++it) {
            // With open set, a visit at zero must not be listed. For C001 the open list has 2
            // visits and the full list 3, both totalling 15000.25: the third visit owes nothing,
            // and that is why its data row sets open to false.
            QVERIFY2(!open || !it.value().isZero(), qPrintable(it.key()));
            QCOMPARE(it.value().toString(),
                     ledgerSum(QStringLiteral("l.NetAmount"),
                               QStringLiteral("l.IDNum = '%1' AND l.TransDate < '2024-07-01 00:00:00.000'").arg(it.key()))
                         .toString());
        }
        // Hospital and fee parts split the balance exactly.
        db::Recordset rs = SharedConnectionPtr()->execute(
            db::HandWritten(QStringLiteral("Billing..sp_Zeva_RepReceivablesByPeriod '01/01/2024', '06/30/2024', ") + args));
        // run() keeps a single column, so the procedure is called again to read three amounts side
        // by side. They are compared row by row, as a difference in one row could otherwise be
        // hidden by another.
        for (; !rs.eof(); rs.moveNext())
            QCOMPARE((Currency::fromVariant(rs.value(QStringLiteral("HospitalBalance")))
                      + Currency::fromVariant(rs.value(QStringLiteral("FeeBalance"))))
                         .toString(),
                     Currency::fromVariant(rs.value(QStringLiteral("Balance"))).toString());
    }

    // Payments posted in the period, as the ledger's payment lines add up.
    void paymentsAgreeWithTheLedger_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("total");
        // These conditions go after kPeriodLines, so each starts with " AND" as well.
        QTest::newRow("collections") << "'', 'A', 0" << " AND " + kReceivable << 7 << "5300.50";
        QTest::newRow("collections of one account") << "'C001', 'A', 0" << " AND p.AccountNum = 'C001'" << 4 << "3700.00";
        QTest::newRow("company payments") << "'', 'C', 0" << " AND p.AccountNum <> 'PERSONAL'" << 6 << "5200.50";
        // Hospital part and fees complete the company payments: 4400.50 plus 800.00 is the 5200.50
        // of the row above.
        QTest::newRow("company payments, hospital bill") << "'', 'C', 1" << " AND p.AccountNum <> 'PERSONAL' AND l.BillPart = 'H'"
                                                         << 4 << "4400.50";
        QTest::newRow("doctors' fees") << "'', 'F', 0" << " AND l.BillPart = 'P'" << 2 << "800.00";
    }
    void paymentsAgreeWithTheLedger()
    {
        QFETCH(QString, args);
        QFETCH(QString, where);
        QFETCH(int, rows);
        QFETCH(QString, total);
        const Rows r = run(QStringLiteral("Billing..sp_Zeva_RepPaymentsByPeriod '01/01/2024', '06/30/2024', ") + args,
                           QStringLiteral("Amount"));
        QCOMPARE(r.count, rows);
        QCOMPARE(r.total.toString(), Currency::parse(total).toString());
        // Payments lower NetAmount in the ledger but are reported as positive amounts, so the
        // ledger sum is subtracted from zero. For C001 the lines add up to -3700.00 and the report
        // shows 3700.00.
        QCOMPARE(r.total.toString(), (Currency() - ledgerSum(QStringLiteral("l.NetAmount"), kPeriodLines + where)).toString());
    }

    // Brought forward plus the period's lines is each visit's balance at its end.
    void ledgerBringsEveryVisitToItsBalance_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<int>("rows");
        // Must be listed in string order, the order of perVisit.keys(), whatever order the report
        // uses: "P3001" comes after the numbers.
        QTest::addColumn<QStringList>("visits");
        QTest::newRow("one account, by admission") << "'C001', '', 'A'" << 10 << QStringList{"2001", "2002", "2005", "2007"};
        QTest::newRow("business class, by date") << "'', 'CORP', 'T'" << 15
                                                 << QStringList{"2001", "2002", "2003", "2005", "2007", "P3001"};
    }
    void ledgerBringsEveryVisitToItsBalance()
    {
        QFETCH(QString, args);
        QFETCH(int, rows);
        QFETCH(QStringList, visits);
        const Rows r = run(QStringLiteral("Billing..sp_Zeva_RepAccountLedger '01/01/2024', '06/30/2024', ") + args,
                           QStringLiteral("Net"));
        QCOMPARE(r.count, rows);
        QCOMPARE(r.perVisit.keys(), visits);
        // The ledger sum has no lower date limit, because the report's brought-forward amount
        // stands for the lines before January 1. Leaving that amount out of Net would break the
        // match for a visit with older lines.
        for (auto it = r.perVisit.cbegin(); it != r.perVisit.cend(); ++it)
            QCOMPARE(it.value().toString(),
                     ledgerSum(QStringLiteral("l.NetAmount"),
                               QStringLiteral("l.IDNum = '%1' AND l.TransDate < '2024-07-01 00:00:00.000'").arg(it.key()))
                         .toString());
    }

    void indexesOnly_data()
    {
        QTest::addColumn<QString>("command");
        // With lines moved to the archive dated in the period, the reports
        // that read the archive too are planned over both tables.
        QTest::addColumn<bool>("archived");
        QTest::newRow("receivables") << "Billing..sp_Zeva_RepReceivablesByPeriod '01/01/2024', '06/30/2024', '', 3, 'U'" << false;
        QTest::newRow("receivables of a class") << "Billing..sp_Zeva_RepReceivablesByPeriod '01/01/2024', '06/30/2024', 'CORP', 3, 'A'" << false;
        QTest::newRow("payments") << "Billing..sp_Zeva_RepPaymentsByPeriod '01/01/2024', '06/30/2024', '', 'A', 0" << false;
        QTest::newRow("fee payments") << "Billing..sp_Zeva_RepPaymentsByPeriod '01/01/2024', '06/30/2024', 'C001', 'F', 0" << false;
        QTest::newRow("ledger of an account") << "Billing..sp_Zeva_RepAccountLedger '01/01/2024', '06/30/2024', 'C001', ''" << false;
        QTest::newRow("ledger of a class") << "Billing..sp_Zeva_RepAccountLedger '01/01/2024', '06/30/2024', '', 'CORP'" << false;
        QTest::newRow("ledger of an account, archive")
            << "Billing..sp_Zeva_RepAccountLedger '01/01/2024', '06/30/2024', 'C001', ''" << true;
        QTest::newRow("ledger of a class, archive")
            << "Billing..sp_Zeva_RepAccountLedger '03/01/2024', '06/30/2024', '', 'CORP', 'T'" << true;
        QTest::newRow("performance collection, archive")
            << "Billing..sp_Zeva_RepPerformanceCollection '03/01/2024', '06/30/2024'" << true;
        QTest::newRow("discharge proof list, archive") << "Billing..DichargeProoflist_DumpData '01/01/2024', '06/30/2024', 'E100'"
                                                      << true;
        QTest::newRow("collectors' schedule of a zone")
            << "Billing..sp_Zeva_RepCollectorsSchedule '01/01/2024', '06/30/2024', 'Manila', 1000" << false;
    }
    void indexesOnly()
    {
        QFETCH(QString, command);
        QFETCH(bool, archived);
        if (testsupport::onPostgres())
            QSKIP("the embedded server's query plans; PostgreSQL plans its own");
        // One line goes into each archive before the statements are recorded. Its date, May 2,
        // lies inside both ranges used by the archive rows, those starting January 1 and those
        // starting March 1.
        if (archived)
            for (const char *table : {"tbbilldailybillOld", "tbbillopdailyoutOld"})
                SharedConnectionPtr()->execute(
                    db::HandWritten(QStringLiteral("INSERT INTO Billing..%1 (IDNum, HospNum, RefNum, RevenueID, Description, Amount, DrCr, "
                                   "LGRP, TransDate, AccountNum) VALUES ('9001', '99999', 'OR9', 'CP', 'PAYMENT', 10, 'C', "
                                   "'S', '2024-05-02 09:00:00.000', '')")
                        .arg(QLatin1String(table))));
        // The archives are large tables too; a filling procedure's INSERT
        // ... SELECT is planned as well.
        const QStringList failures =
            fullScansWhile([&] {
                // Only the statements sent matter here, so the returned rows are dropped. The
                // archive names passed below are needed: the pattern's word boundary keeps
                // Billing__tbbilldailybill from matching its "Old" table, and a full scan of an
                // archive would go unreported.
                SharedConnectionPtr()->execute(db::HandWritten(command));
            },
                           QStringLiteral("Billing__tbbilldailybillOld|Billing__tbbillopdailyoutOld"), true);
        // On failure the message shows the scanning plan lines, followed by the statement they
        // belong to.
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }

    // Bad arguments are refused, not read as "everything".
    void refusals_data()
    {
        // Each command has one bad argument among otherwise usable ones, so the refusal can be put
        // down to that argument: an empty date, 'X' as filter, 'Z' as kind, or 'never' as end
        // date.
        QTest::addColumn<QString>("command");
        QTest::newRow("no date") << "Billing..sp_Zeva_RepReceivablesByPeriod '', '06/30/2024', '', 3, 'A'";
        QTest::newRow("unknown filter") << "Billing..sp_Zeva_RepReceivablesByPeriod '01/01/2024', '06/30/2024', '', 3, 'X'";
        QTest::newRow("unknown kind") << "Billing..sp_Zeva_RepPaymentsByPeriod '01/01/2024', '06/30/2024', '', 'Z'";
        QTest::newRow("ledger without a date") << "Billing..sp_Zeva_RepAccountLedger '01/01/2024', 'never', '', ''";
    }
    void refusals()
    {
        QFETCH(QString, command);
        // Any exception derived from std::exception passes; its text is not compared.
        QVERIFY_THROWS_EXCEPTION(std::exception, SharedConnectionPtr()->execute(db::HandWritten(command)));
    }
};

// The test class is declared in this source file, so its generated moc code has to be included
// after it.
QTEST_MAIN(TestReceivableByPeriodFigures)
#include "test_receivable_byperiod_figures.moc"
