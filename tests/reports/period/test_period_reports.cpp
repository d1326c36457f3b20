// The period reports on their fixture (June 2024): the daily discharge
// proof list's dump fills only the calling user's rows and carries each
// visit's ledger figures; the figures the discharge, proof-list and
// out-patient statement templates print for a visit agree to the cent with
// the ledger; and every data command of these templates reaches the large
// tables through an index.

#include "../receivables/ReceivableFixture.h"

#include "platform/report/DataSource.h"
#include "platform/runtime/Currency.h"
#include "tests/support/LedgerFigures.h"
#include "tests/support/TestLooks.h"

#include <sqlite3.h>

#include <map>

using namespace receivablefixture;

namespace {

// The trailing space matters, because dump() appends the argument list directly behind this text,
// giving the procedure name followed by, say, '06/10/2024', '06/12/2024', 'E100'.
const QString kDump = QStringLiteral("Billing..DichargeProoflist_DumpData ");

// A visit's figures as a report prints them.
struct Printed4 {
    // The order of the fields is a contract: the template tests fill this struct by position from
    // CSV cells, so swapping two fields would compare the wrong figures without a compile error.
    // For the proof list, payments holds the sum of three separate amounts, because the ledger
    // gives one total.
    Currency hospitalBill, profFee, medicare, payments, balance;
};

// "1,234.50" and "(100.00)" as amounts.
Currency amount(QString text)
{
    // The sign has to be read before the parentheses are stripped. "(1,234.50)" becomes "1234.50"
    // and is then negated to -1234.50, while "1,234.50" only loses its comma.
    const bool negative = text.startsWith(u'(');
    text.remove(u'(').remove(u')').remove(u',');
    const Currency c = Currency::parse(text);
    return negative ? -c : c;
}

// The output and the statements come from the same run. The figure tests read csv, and the index
// test passes selects to fullScans().
struct Run {
    QString csv;
    QStringList selects; // every statement that reads (SELECT, INSERT ... SELECT) sent meanwhile
};

// Runs WORK, recording the reading statements it sends on the shared connection.
template <class Work>
QStringList traced(Work work)
{
    // Tracing belongs to one SQLite connection, so only statements WORK sends over the shared
    // connection are seen.
    sqlite3 *db = SharedConnectionPtr()->session().handle();
    QStringList out;
    // The callback is a plain C function pointer, so the lambda can capture nothing and gets the
    // list through the context argument instead. A connection holds one trace callback at a time,
    // so this one replaces any set before it.
    sqlite3_trace_v2(
        db, SQLITE_TRACE_STMT,
        [](unsigned type, void *ctx, void *p, void *) {
            // sqlite3_sql() returns the text as prepared, with its ? placeholders and without
            // bound values, which is the form fullScans() can plan again. Updates, deletes and
            // inserts of plain values are passed over.
            if (type == SQLITE_TRACE_STMT)
                if (const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(p)))
                    if (QString s = QString::fromUtf8(sql).trimmed();
                        s.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
                        || (s.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive) && s.contains(QLatin1String(" SELECT "))))
                        static_cast<QStringList *>(ctx)->append(s);
            return 0;
        },
        &out);
    work();
    // A zero mask and a null callback end the trace. The callback holds the address of the local
    // list, so it must not stay registered once this function has returned.
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    return out;
}

// Runs a shipped template on the shared connection, recording its statements.
Run runTemplate(const QString &name, const QVariantList &params,
                const std::vector<std::pair<QString, QVariantList>> &subreports = {})
{
    // Parameters are given by position, so PARAMS must follow the order the template declares. A
    // subreport takes its own list and does not share the one of the main report here.
    auto rpt = report::Report::open(QStringLiteral(REPORTS_DIR "/") + name);
    rpt->setCompanyName(QStringLiteral("ST. LUKE'S HOSPITAL"));
    rpt->setUserCode(QStringLiteral("E100"));
    rpt->setDatabase(QStringLiteral("Billing"));
    rpt->setParameterValues(params);
    for (const auto &[sub, values] : subreports)
        rpt->subreport(sub).setParameterValues(values);
    Run run;
    std::shared_ptr<report::Document> doc;
    // The data source is created and used inside the traced call, so whatever the report reads
    // while running is recorded. The document is declared outside because it is turned into CSV
    // after the trace has ended.
    run.selects = traced([&] {
        report::ConnectionDataSource source(*SharedConnectionPtr());
        doc = rpt->run(source);
    });
    run.csv = QString::fromUtf8(report::csvText(*doc));
    return run;
}

// The plan lines of SQL that read a large table whole (by its name or alias).
QStringList fullScans(sqlite3 *db, const QString &sql)
{
    // The pattern is anchored at both ends, so a longer name that merely contains one of these
    // does not count. Names have the double-underscore form of the statements as sent, not the
    // Billing..table form of the hand-written SQL. A table missing from this list is never
    // reported.
    static const QRegularExpression largeTable(QStringLiteral(
        "^(Billing__tbbilldailybill|Billing__tbbillopdailyout|Patient_Data__tbPatient|Patient_Data__tbOutPatient|"
        "Billing__tbZevaMaster|Patient_Data__tbMaster|Billing__tbCashORMaster|Billing__tbCashassessment|"
        "Billing__TbDoctorsReferral|Billing__tbZevaSpecialProcedure|Billing__tbZevaCommission|"
        "Billing__tbZevaWorkDischargeProofList)$"),
        QRegularExpression::CaseInsensitiveOption);
    // Captures a table name and the word after it, with quotes and AS optional:
    // "Billing__tbbilldailybill" AS "l" yields the table name and l. Without an alias the next
    // keyword, such as WHERE, is captured instead, which does no harm because no plan line names
    // it as a table.
    static const QRegularExpression aliasOf(QStringLiteral("\"?\\b(\\w+__\\w+)\"?\\s+(?:AS\\s+)?\"?(\\w+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QSet<QString> large;
    // Both the name and the alias are kept, in lower case, because a plan line may show a table
    // only by its alias.
    for (auto it = aliasOf.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        if (largeTable.match(m.captured(1)).hasMatch())
            large << m.captured(1).toLower() << m.captured(2).toLower();
    }
    // EXPLAIN QUERY PLAN describes the statement without carrying it out, so an INSERT ... SELECT
    // can be checked without adding rows. The placeholders can stay unbound.
    const QByteArray text = ("EXPLAIN QUERY PLAN " + sql).toUtf8();
    sqlite3_stmt *st = nullptr;
    // A statement that cannot be prepared comes back as a finding, so a caller that expects an
    // empty list fails instead of passing it unchecked.
    if (sqlite3_prepare_v2(db, text.constData(), -1, &st, nullptr) != SQLITE_OK)
        return {QStringLiteral("cannot plan: ") + sql};
    QStringList scans;
    // SQLite writes SCAN for a table it walks from end to end and SEARCH for one it enters by a
    // key or index. A walk along a whole index is also a SCAN and so counts too.
    static const QRegularExpression scan(QStringLiteral("^SCAN (\\w+)(?: AS (\\w+))?"));
    while (sqlite3_step(st) == SQLITE_ROW) {
        // The fourth column of the plan's rows holds the readable detail; the ones before it are
        // numbers that link the steps.
        const QString detail = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
        const auto m = scan.match(detail);
        // Scans of other tables are accepted. When the line has no AS part the second capture is
        // empty, and the set holds no empty name.
        if (m.hasMatch() && (large.contains(m.captured(1).toLower()) || large.contains(m.captured(2).toLower())))
            scans << detail;
    }
    sqlite3_finalize(st);
    return scans;
}

// The proof list filled for the days and user ARGS give, as the rows write them.
void dump(const QString &args)
{
    // ARGS is the ready SQL argument list, quotes included. A refusal by the procedure reaches the
    // caller as an exception, which proofListRefusesIncompleteArguments() relies on.
    SharedConnectionPtr()->execute(db::HandWritten(kDump + args));
}

QString rows(const QString &sql)
{
    // Joining the rows with line breaks lets a test compare a whole result, order included, with
    // one literal such as "2001\nP3001".
    return testsupport::rowsOf(*SharedConnectionPtr(), sql).join(u'\n');
}

// A failing QVERIFY2 or QCOMPARE returns from this helper only, not from the test that called it,
// so the tests call it as their last step. Amounts are compared as text, so a failure message
// shows the figures themselves.
void compareWithLedger(const std::map<QString, Printed4> &printed, const QStringList &expectedVisits)
{
    QStringList visits;
    for (const auto &[idNum, p] : printed) {
        visits << idNum;
        const testsupport::LedgerFigures ledger = testsupport::ledgerFigures(idNum);
        QVERIFY2(ledger.found, qPrintable(idNum));
        QCOMPARE(p.hospitalBill.toString(), ledger.hospitalBill.toString());
        QCOMPARE(p.profFee.toString(), ledger.profFee.toString());
        QCOMPARE(p.medicare.toString(), ledger.medicare.toString());
        QCOMPARE(p.payments.toString(), ledger.totalPayment.toString());
        QCOMPARE(p.balance.toString(), ledger.balance().toString());
    }
    // The loop checks only visits that were printed; this line catches missing or extra ones,
    // including an empty map. The map yields its keys in sorted order, so the expected list must
    // be sorted as well, with "2003" before "P3001".
    QCOMPARE(visits, expectedVisits);
}

} // namespace

class TestPeriodReports : public QObject {
    Q_OBJECT

    Database m_db;

private slots:
    // Qt Test calls this before each test function and again for each of its data rows, so no test
    // sees rows another one wrote. The _data functions run outside this pair and therefore only
    // build tables of values.
    void init() { m_db.fresh(); }
    void cleanup() { SharedConnectionPtr().reset(); }

    // The dump's figures of each visit are the ledger's, and the parts add up.
    void proofListFiguresAreTheLedgers()
    {
        // Both end days count: the replacement test below finds 2001 and P3001 on 06/10 and 2002
        // and P3002 on 06/11, so 2003 has to come from 06/12.
        dump(QStringLiteral("'06/10/2024', '06/12/2024', 'E100'"));
        db::Recordset rs = SharedConnectionPtr()->execute("SELECT IDNum, Amount1, Amount2, Amount3, Amount4, Amount5, Amount6, Amount7 "
            "FROM Billing..tbZevaWorkDischargeProofList WHERE EmployeeID = 'E100' ORDER BY IDNum");
        std::map<QString, Printed4> printed;
        for (; !rs.eof(); rs.moveNext()) {
            Printed4 p;
            p.hospitalBill = Currency::fromVariant(rs.value(1));
            p.profFee = Currency::fromVariant(rs.value(2));
            p.medicare = Currency::fromVariant(rs.value(3));
            // Amount4 to Amount6 are separate parts of what was credited to the visit. Only their
            // sum can be compared with the ledger's total payment.
            p.payments = Currency::fromVariant(rs.value(4)) + Currency::fromVariant(rs.value(5))
                         + Currency::fromVariant(rs.value(6));
            p.balance = Currency::fromVariant(rs.value(7));
            printed[rs.value(0).toString()] = p;
        }
        compareWithLedger(printed, {"2001", "2002", "2003", "P3001", "P3002"});
    }

    // A new dump replaces the user's earlier rows and leaves another user's alone.
    void proofListReplacesOnlyTheUsersRows()
    {
        // A second user on file prints it too.
        SharedConnectionPtr()->execute("insert into password..tbpasswordmain (employeeid, lastname, "
                                                      "firstname, PasswordHash) values ('E200', 'LUNA', 'PAZ', 'x')");
        // The order gives each check its force. E100 fills 06/11, E200 fills the same day, then
        // E100 fills 06/10. Had E100's old rows stayed, 2002 and P3002 would still be listed for
        // E100; had the delete ignored the user, E200's list would be empty.
        dump(QStringLiteral("'06/11/2024', '06/11/2024', 'E100'"));
        dump(QStringLiteral("'06/11/2024', '06/11/2024', 'E200'"));
        dump(QStringLiteral("'06/10/2024', '06/10/2024', 'E100'"));
        const QString sql = QStringLiteral("SELECT IDNum FROM Billing..tbZevaWorkDischargeProofList "
                                           "WHERE EmployeeID = '%1' ORDER BY IDNum");
        QCOMPARE(rows(sql.arg(QStringLiteral("E100"))), QStringLiteral("2001\nP3001"));
        QCOMPARE(rows(sql.arg(QStringLiteral("E200"))), QStringLiteral("2002\nP3002"));
    }

    // Incomplete arguments are refused and change nothing.
    void proofListRefusesIncompleteArguments_data()
    {
        // Each row spoils exactly one argument and leaves the other two valid, so a refusal can be
        // traced to that argument. In the last row 31 is no month, whichever way day and month are
        // read.
        QTest::addColumn<QString>("args");
        QTest::newRow("no user") << "'06/10/2024', '06/10/2024', ''";
        QTest::newRow("no first day") << "'', '06/10/2024', 'E100'";
        QTest::newRow("no last day") << "'06/10/2024', '', 'E100'";
        QTest::newRow("not a date") << "'06/10/2024', '31/31/2024', 'E100'";
    }
    void proofListRefusesIncompleteArguments()
    {
        QFETCH(QString, args);
        // Rows for 06/11 are stored first, so that there is something to lose. The refused calls
        // name 06/10 where their dates are valid, so a refill would show as different visits or
        // report dates.
        dump(QStringLiteral("'06/11/2024', '06/11/2024', 'E100'"));
        const QString before = rows(QStringLiteral("SELECT IDNum, ReportDate FROM Billing..tbZevaWorkDischargeProofList ORDER BY IDNum"));
        bool refused = false;
        try {
            dump(args);
        } catch (const std::exception &) {
            refused = true;
        }
        QVERIFY(refused);
        QCOMPARE(rows(QStringLiteral("SELECT IDNum, ReportDate FROM Billing..tbZevaWorkDischargeProofList ORDER BY IDNum")),
                 before);
    }

    // What the discharge templates print for each visit is the ledger's, to the cent.
    void dischargeFiguresAgreeWithTheLedger_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<bool>("proofList");
        QTest::newRow("detailed discharges") << "ReceivableDischarges.rpt" << false;
        QTest::newRow("proof list") << "ReceivableDischarges_KQFProoflist.rpt" << true;
    }
    void dischargeFiguresAgreeWithTheLedger()
    {
        QFETCH(QString, templateName);
        QFETCH(bool, proofList);
        const QString first = QStringLiteral("06/10/2024"), last = QStringLiteral("06/12/2024");
        QVariantList params{first, last};
        std::vector<std::pair<QString, QVariantList>> subs;
        // The work table is filled for the same days and user that the template then receives. The
        // SUMMARY subreport also takes the user, while ADJUSTMENT takes the days alone.
        if (proofList) {
            dump(QStringLiteral("'%1', '%2', 'E100'").arg(first, last));
            params << QStringLiteral("E100");
            subs = {{QStringLiteral("SUMMARY"), {first, last, QStringLiteral("E100")}},
                    {QStringLiteral("ADJUSTMENT"), {first, last}}};
        }
        const Run run = runTemplate(templateName, params, subs);
        std::map<QString, Printed4> printed;
        for (const QString &line : run.csv.split(u'\n')) {
            const QStringList c = csvCells(line);
            // value(0) gives an empty string for a line without cells, so blank lines are skipped
            // like headers and footers. Cell 0 is the row tag, which puts the visit's id in cell 1
            // and shifts the columns listed below by one: the proof list's bill is cell 5, its
            // balance cell 11.
            if (c.value(0) != QLatin1String("D"))
                continue;
            Printed4 p;
            if (proofList) { // id, name, type, discharged, bill, fees, Medicare, discounts, adjustments, payments, balance
                p = {amount(c.at(5)), amount(c.at(6)), amount(c.at(7)),
                     amount(c.at(8)) + amount(c.at(9)) + amount(c.at(10)), amount(c.at(11))};
            } else { // id, name, type, admitted, discharged, bill, fees, Medicare, payments, balance
                p = {amount(c.at(6)), amount(c.at(7)), amount(c.at(8)), amount(c.at(9)), amount(c.at(10))};
            }
            printed[c.at(1)] = p;
        }
        compareWithLedger(printed, {"2001", "2002", "2003", "P3001", "P3002"});
    }

    // Each out-patient statement of the batch closes with the visit's ledger figures.
    void outPatientStatementsAgreeWithTheLedger_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::newRow("detailed") << "OPDSOA_BatchDetailed.rpt";
        QTest::newRow("summarized") << "OPDSOA_BatchSummary.rpt";
    }
    void outPatientStatementsAgreeWithTheLedger()
    {
        QFETCH(QString, templateName);
        // The order is address, tax number, telephone, first day, last day. The period is all of
        // June, yet only the out-patient visits P3001 and P3002 are expected.
        const Run run = runTemplate(templateName, {QStringLiteral("12 Rizal Avenue"), QStringLiteral("000-123"),
                                                   QStringLiteral("8723-0101"), QStringLiteral("06/01/2024"),
                                                   QStringLiteral("06/30/2024")});
        std::map<QString, Printed4> printed;
        // Carries the visit from its group header to its group footer, since the id is taken from
        // the former and the figures from the latter.
        QString visit;
        for (const QString &line : run.csv.split(u'\n')) {
            const QStringList c = csvCells(line);
            // The id is what follows the first ": " in the header's cell 5, so a cell ending in ":
            // P3001" yields P3001.
            if (c.value(0) == QLatin1String("GH:Visit"))
                visit = c.value(5).section(QStringLiteral(": "), 1);
            else if (c.value(0) == QLatin1String("GF:Visit"))
                printed[visit] = {amount(c.at(1)), amount(c.at(2)), amount(c.at(3)), amount(c.at(4)), amount(c.at(5))};
        }
        compareWithLedger(printed, {"P3001", "P3002"});
    }

    // The plan check sees a whole-table read of a line table, named as the
    // server sends it (quoted, with an alias).
    void scanCheckSeesAWholeTableRead()
    {
        // Guards the check itself: if fullScans() stopped recognising aliases or plan lines it
        // would return nothing, and indexesOnly() would pass for any statement. The first query
        // filters on a column that gives no index access and yields one scan; the second filters
        // on RefNum and yields none.
        sqlite3 *db = SharedConnectionPtr()->session().handle();
        QCOMPARE(fullScans(db, QStringLiteral("SELECT \"l\".\"Amount\" FROM \"Billing__tbbilldailybill\" AS \"l\" "
                                              "WHERE \"l\".\"Description\" = ?")).size(), 1);
        QVERIFY(fullScans(db, QStringLiteral("SELECT \"l\".\"Amount\" FROM \"Billing__tbbilldailybill\" AS \"l\" "
                                             "WHERE \"l\".\"RefNum\" = ?")).isEmpty());
    }

    // Every data command of the period templates finds its rows through an index.
    void indexesOnly_data()
    {
        QTest::addColumn<QString>("templateName");
        // The values are positional and differ by template, so templates share a loop only if they
        // take the same list in the same order.
        QTest::addColumn<QVariantList>("params");
        const QVariant s = QStringLiteral("06/01/2024"), e = QStringLiteral("06/30/2024");
        const QVariant co = QStringLiteral("ST. LUKE'S HOSPITAL"), ad = QStringLiteral("12 Rizal Avenue");
        const QVariant tin = QStringLiteral("000-123"), tel = QStringLiteral("8723-0101");
        const QVariant user = QStringLiteral("ROSA L. BAUTISTA");
        for (const char *t : {"ReceivableDischarges.rpt", "ReceivableDischarges_CutOff.rpt"})
            QTest::newRow(t) << QString::fromLatin1(t) << QVariantList{s, e};
        for (const char *t : {"ReceivableDischargesSummaryrpt.rpt", "ReceivableDischargesSummaryrpt_CutOff.rpt"})
            QTest::newRow(t) << QString::fromLatin1(t) << QVariantList{s, e, user, user};
        QTest::newRow("proof list") << "ReceivableDischarges_KQFProoflist.rpt" << QVariantList{s, e, QStringLiteral("E100")};
        for (const char *t : {"OPDSOA_BatchDetailed.rpt", "OPDSOA_BatchSummary.rpt"})
            QTest::newRow(t) << QString::fromLatin1(t) << QVariantList{ad, tin, tel, s, e};
        for (const char *t : {"UnallocatedPayments.rpt", "DoubtfulPayments.rpt", "BadDebtPayments.rpt"})
            QTest::newRow(t) << QString::fromLatin1(t) << QVariantList{s, e};
        QTest::newRow("collection") << "ScheduleOfCollection.rpt" << QVariantList{s, e, ad};
        QTest::newRow("census") << "MonthlyCensus.rpt" << QVariantList{s, e, ad};
        QTest::newRow("special procedures") << "SpecialProcedures.rpt" << QVariantList{s, e, user};
        QTest::newRow("senior") << "SeniorCitizenRptAccount.rpt" << QVariantList{s, QString(), e};
        for (const char *t : {"ScheduleofDiscounts.rpt", "SummaryofDiscounts.rpt"})
            QTest::newRow(t) << QString::fromLatin1(t) << QVariantList{s, e, QStringLiteral("ALL"), co, ad};
        for (const char *t : {"LabDoctorsCommisionPaid.rpt", "PTDoctorsCommisionPaid.rpt"})
            QTest::newRow(t) << QString::fromLatin1(t) << QVariantList{s, e, co, ad, user};
        for (const char *t : {"UnAllocatedCashLumpSum.rpt", "DoctorsPostedReferralSummary.rpt",
                              "DoctorsPostedReferralDetailed.rpt", "RentalDetailed.rpt", "RentalSummary.rpt",
                              "RentalMonthlyReport.rpt", "FringeBenefitDetails.rpt", "FringeBenefitSummary.rpt"})
            QTest::newRow(t) << QString::fromLatin1(t) << QVariantList{s, e, co, ad};
        // These two also take a date after the company name, passed as a real QDate, while the
        // period's days are passed as text.
        for (const char *t : {"OPDSOA_AssessDetailedRentals.rpt", "OPDSOA_AssessSummaryRentals.rpt"})
            QTest::newRow(t) << QString::fromLatin1(t) << QVariantList{ad, tin, tel, s, e, co, QDate(2024, 7, 5)};
    }
    void indexesOnly()
    {
        QFETCH(QString, templateName);
        QFETCH(QVariantList, params);
        std::vector<std::pair<QString, QVariantList>> subs;
        QStringList statements;
        // The match is case-sensitive and picks only the proof list template. Its dump is traced
        // as well, so the procedure's own reads are held to the same rule as the template's. With
        // two patient types the expected count is 1 + 2 × 2 = 5; another number means the dump's
        // statements have changed and this check needs another look.
        if (templateName.contains(QLatin1String("Prooflist"))) {
            subs = {{QStringLiteral("SUMMARY"), params}, {QStringLiteral("ADJUSTMENT"), params.mid(0, 2)}};
            statements = traced([] {
                dump(QStringLiteral("'06/01/2024', '06/30/2024', 'E100'"));
            });
            // The check that the user is on file; per patient type the fill
            // and the read of the split visits.
            QCOMPARE(statements.size(), 5);
        }
        // Appended to the dump's statements, if there are any, so both go through the same plan
        // check.
        statements += runTemplate(templateName, params, subs).selects;
        QStringList failures;
        // The trace is over by now, so the EXPLAIN statements are not recorded themselves.
        // Failures are gathered rather than stopping at the first, so one run names every
        // offending statement along with its scans.
        for (const QString &sql : std::as_const(statements))
            if (const QStringList scans = fullScans(SharedConnectionPtr()->session().handle(), sql); !scans.isEmpty())
                failures << scans.join(QLatin1String("; ")) + QLatin1String("\n    ") + sql;
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }
};

// The generated .moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(TestPeriodReports)
#include "test_period_reports.moc"
