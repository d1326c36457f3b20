// The collection figures of the single-date reports (daily collection, its
// breakdown, the payment summary) against the same day's receipts and
// ledger lines summed straight from the tables, on each side of the day's
// bounds; the date window's OK prints the shipped templates; and every
// statement those templates send reaches the large tables through an index.

#include "../receivables/QueryPlans.h"
#include "../receivables/ReceivableFixture.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/report/DataSource.h"
#include "platform/runtime/Currency.h"
#include "program/ProgramWindows.h"
#include "reports/additional/AdditionalReportForms.h"
#include "reports/additional/frmAdditionalReports.h"
#include "reports/additional/frmReportDate.h"
#include "tests/support/TestLooks.h"

#include <QDateEdit>
#include <QPushButton>

using namespace receivablefixture;
using namespace forms;

namespace {

const QString kFixture = QStringLiteral(DATE_REPORTS_FIXTURE);
const QString kAddress = QStringLiteral("12 Rizal Avenue, Quezon City");

// The report's CSV on the shared connection.
QString csvOf(const QString &templateName, const QVariantList &params)
{
    auto r = report::Report::open(QStringLiteral(ZEVA_SOURCE_DIR "/reports/REPORTS_DEFAULT/") + templateName);
    r->setCompanyName(QStringLiteral("ST. LUKE'S HOSPITAL"));
    r->setUserCode(QStringLiteral("E100"));
    r->setDatabase(QStringLiteral("Billing"));
    r->setParameterValues(params);
    report::ConnectionDataSource source(*SharedConnectionPtr());
    return QString::fromUtf8(report::csvText(*r->run(source)));
}

// The cells of the report footer's first row.
QStringList footer(const QString &csv)
{
    for (const QString &line : csv.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("RF,")))
            return csvCells(line).mid(1);
    return {};
}

// A printed amount ("1,234.56", "(1,234.56)") as a value.
Currency printed(QString cell)
{
    const bool negative = cell.startsWith(QLatin1Char('('));
    cell.remove(QLatin1Char(',')).remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    const Currency v = Currency::parse(cell);
    return negative ? -v : v;
}

// The sum of the first column of SQL, read value by value, on either engine.
Currency sumOf(const QString &sql)
{
    Currency total;
    for (const auto &row : testsupport::engineQuery(SharedConnectionPtr()->session(), sql).rows)
        total += Currency::fromVariant(row.value(0));
    return total;
}

// The lines of both line tables posted from FROM to before TO, of the
// groups and bill part given (their sign as they lower the balance).
Currency linesCredited(const QString &from, const QString &to, const QString &where)
{
    Currency total;
    for (const char *table : {"Billing__tbbilldailybill", "Billing__tbbillopdailyout"})
        total += sumOf(QStringLiteral("SELECT -NetAmount FROM %1 WHERE TransDate >= '%2' AND TransDate < '%3' AND %4")
                           .arg(QLatin1String(table), from, to, where));
    return total;
}

QString iso(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd 00:00:00.000")); }

} // namespace

class TestDateReports : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_count = 0;

private slots:
    void initTestCase() { ZEVA_ENGINE_OR_SKIP(); }
    void init()
    {
        QVERIFY(m_dir.isValid());
        const QStringList statements = fixtureStatements(kFixture);
        QVERIFY(!statements.isEmpty());
        QString file;
        SharedConnectionPtr() = testsupport::openFixtureDatabase(
            m_dir.filePath(QStringLiteral("date%1.db").arg(++m_count)), statements.join(QChar(0)).toUtf8(),
            [&](const std::shared_ptr<db::Connection> &on) {
                for (const QString &s : statements)
                    testsupport::query(*on, s);
            },
            file);
        resetForms();
        programGlobals(QStringLiteral("ZZZ"));
        ReportFolder = QStringLiteral(ZEVA_SOURCE_DIR "/reports/REPORTS_DEFAULT");
        InstallTopServices();
        registerAdditionalReportForms();
    }
    void cleanup()
    {
        resetForms();
        SharedConnectionPtr().reset();
    }

    // OK of the date window prints the shipped template: the report the
    // golden file holds for the same day and hospital, with the group tree
    // for the daily collection only. The breakdown reads the collectors
    // from the settings at that moment; the fifth, not named there, is an
    // empty text.
    void windowPrintsTheTemplate_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("golden");
        QTest::addColumn<bool>("tree");
        QTest::newRow("daily collection") << "daily collection report" << "DailyCollection" << true;
        QTest::newRow("payment summary") << "Payment Summary Report" << "PaymentSummaryReport" << false;
        QTest::newRow("breakdown analysis") << "Breakdown Analysis" << "BreakdownAnalysis" << false;
        QTest::newRow("zero accounts") << "List of Zero Accounts (For Purging)" << "ListOfZeroAccounts" << false;
        QTest::newRow("QA aging") << "QA AGING" << "QA_SummaryOfAccountAging" << false;
        QTest::newRow("breakdown of collection") << "Breakdown of Daily Collection" << QString() << false;
    }
    void windowPrintsTheTemplate()
    {
        QFETCH(QString, type);
        QFETCH(QString, golden);
        QFETCH(bool, tree);
        ScriptedUi ui;
        auto &w = get<frmReportDate>();
        w.ReportType = type;
        showActive(w);
        w.dtpReportDate->setDate(QDate(2024, 3, 15));
        const Printed p = print([&] { w.cmdOptions(0)->click(); }, true);
        QVERIFY(p.shown);
        QCOMPARE(p.groupTree, tree);
        if (golden.isEmpty()) {
            const QStringList rf = footer(p.csv);
            QCOMPARE(rf.mid(rf.size() - 5), (QStringList{"JUAN DIAZ", "ROSA LIM", "ANA CRUZ", "PEDRO SY", ""}));
            QCOMPARE(rf.at(3), QStringLiteral("14,000.01"));
            return;
        }
        QFile f(QStringLiteral(ZEVA_SOURCE_DIR "/reports/golden/") + golden + QStringLiteral(".csv"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(p.csv, QString::fromUtf8(f.readAll()));
    }

    // Each report's totals against the tables, and against the figures the
    // fixture works by hand: the receipts of 00:00:00.000 and 23:59:59.999
    // are the day's, those of 23:59:59.999 before and 00:00:00.001 after are
    // not; a cancelled receipt collects nothing; two half cents make one.
    void collectionsAgreeWithTheTables_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("receipts");   // valid receipts of the day
        QTest::addColumn<QString>("cash");       // of them without a check
        QTest::addColumn<QString>("payments");   // ledger lines of payments (S)
        QTest::addColumn<QString>("applied");    // payments, discounts and tax
        QTest::newRow("report day") << QDate(2024, 3, 15) << "14,000.01" << "2,000.01" << "12,500.01" << "12,900.00";
        // OR0999 and its line at 23:59:59.999 of the day before.
        QTest::newRow("day before") << QDate(2024, 3, 14) << "100.00" << "0.00" << "100.00" << "100.00";
        // OR1005 and its line at 00:00:00.001 of the next day.
        QTest::newRow("next day") << QDate(2024, 3, 16) << "999.00" << "0.00" << "999.00" << "999.00";
    }
    void collectionsAgreeWithTheTables()
    {
        QFETCH(QDate, day);
        QFETCH(QString, receipts);
        QFETCH(QString, cash);
        QFETCH(QString, payments);
        QFETCH(QString, applied);
        const QString from = iso(day), to = iso(day.addDays(1));
        const QString mdy = day.toString(QStringLiteral("MM/dd/yyyy"));
        const QString receiptsOfDay = QStringLiteral("FROM Billing__tbCashORMaster WHERE Transdate >= '%1' AND Transdate < '%2' "
                                                     "AND coalesce(Status, '') <> 'C'")
                                          .arg(from, to);
        const Currency tableReceipts = sumOf(QStringLiteral("SELECT Amount ") + receiptsOfDay);
        const Currency tableCash = sumOf(QStringLiteral("SELECT Amount ") + receiptsOfDay
                                         + QStringLiteral(" AND coalesce(CheckNum, '') = ''"));
        QCOMPARE(tableReceipts.roundedHalfAwayFromZero(), printed(receipts));
        QCOMPARE(tableCash.roundedHalfAwayFromZero(), printed(cash));

        // Daily collection: the last amount of its footer.
        const QStringList daily = footer(csvOf(QStringLiteral("DailyCollection.rpt"), {mdy, kAddress}));
        QVERIFY(daily.size() >= 2);
        QCOMPARE(daily.at(1), receipts);

        // Breakdown: cash, check, total.
        const QStringList breakdown = footer(csvOf(QStringLiteral("BreakdownOfDailyCollection.rpt"),
                                                   {mdy, kAddress, QStringLiteral("A"), QStringLiteral("B"),
                                                    QStringLiteral("C"), QStringLiteral("D"), QString()}));
        QVERIFY(breakdown.size() >= 4);
        QCOMPARE(printed(breakdown.at(1)), tableCash.roundedHalfAwayFromZero());
        QCOMPARE(printed(breakdown.at(2)), (tableReceipts - tableCash).roundedHalfAwayFromZero());
        QCOMPARE(breakdown.at(3), receipts);

        // Payment summary: hospital, fees, discount, tax, all.
        const Currency hospital = linesCredited(from, to, QStringLiteral("LGRP = 'S' AND BillPart = 'H'"));
        const Currency fees = linesCredited(from, to, QStringLiteral("LGRP = 'S' AND BillPart = 'P'"));
        const Currency discount = linesCredited(from, to, QStringLiteral("LGRP = 'D'"));
        const Currency tax = linesCredited(from, to, QStringLiteral("LGRP = 'W'"));
        QCOMPARE((hospital + fees).roundedHalfAwayFromZero(), printed(payments));
        QCOMPARE((hospital + fees + discount + tax).roundedHalfAwayFromZero(), printed(applied));
        const QStringList summary = footer(csvOf(QStringLiteral("PaymentSummaryReport.rpt"), {mdy, kAddress}));
        QCOMPARE(summary.size(), 5);
        QCOMPARE(printed(summary.at(0)), hospital.roundedHalfAwayFromZero());
        QCOMPARE(printed(summary.at(1)), fees.roundedHalfAwayFromZero());
        QCOMPARE(printed(summary.at(2)), discount.roundedHalfAwayFromZero());
        QCOMPARE(printed(summary.at(3)), tax.roundedHalfAwayFromZero());
        QCOMPARE(summary.at(4), applied);
    }

    // The day's net in the breakdown analysis and the posted transactions is
    // the sum of every line of the day, from the tables.
    void dayNetAgreesWithTheLines_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("net");
        // 850.25 - 12,500.01 - 99.99 - 300.00 (the fixture).
        QTest::newRow("report day") << QDate(2024, 3, 15) << "(12,049.75)";
        // 1004's charges of 03/14 (250.50, fee 1,000.00), 1005's 400.00,
        // OR0999's payment of 23:59:59.999 (-100.00).
        QTest::newRow("day before") << QDate(2024, 3, 14) << "1,550.50";
    }
    void dayNetAgreesWithTheLines()
    {
        QFETCH(QDate, day);
        QFETCH(QString, net);
        const Currency lines = -linesCredited(iso(day), iso(day.addDays(1)), QStringLiteral("1 = 1"));
        QCOMPARE(lines.roundedHalfAwayFromZero(), printed(net));
        const QString mdy = day.toString(QStringLiteral("MM/dd/yyyy"));
        const QStringList analysis = footer(csvOf(QStringLiteral("BreakdownAnalysis.rpt"), {mdy, kAddress}));
        QCOMPARE(analysis.size(), 4);
        QCOMPARE(analysis.at(3), net);
        const QStringList posted = footer(csvOf(QStringLiteral("ListOfPostedTransactions.rpt"), {mdy, kAddress}));
        QCOMPARE(posted.size(), 2);
        QCOMPARE(posted.at(1), net);
    }

    // Every SELECT a template of the date window sends (its own query or the
    // procedure's) reads the line, visit, receivable, patient and receipt
    // tables through an index.
    void readsThroughIndexes_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QVariantList>("params");
        const QVariantList dateAd{QStringLiteral("03/15/2024"), kAddress};
        for (const char *t : {"PersonalAccountsWithBalances.rpt", "ListOfPostedTransactions.rpt",
                              "PaymentSummaryReport.rpt", "DailyCollection.rpt", "BreakdownAnalysis.rpt",
                              "ListOfZeroAccounts.rpt"})
            QTest::newRow(t) << QString::fromLatin1(t) << dateAd;
        QTest::newRow("BreakdownOfDailyCollection.rpt")
            << QStringLiteral("BreakdownOfDailyCollection.rpt")
            << QVariantList{QStringLiteral("03/15/2024"), kAddress, QStringLiteral("A"), QStringLiteral("B"),
                            QStringLiteral("C"), QStringLiteral("D"), QString()};
        for (const char *t : {"ZevaQAPart1.rpt", "ZevaQAPart2.rpt"})
            QTest::newRow(t) << QString::fromLatin1(t) << QVariantList{QStringLiteral("03/15/2024")};
        QTest::newRow("QA_SummaryOfAccountAging.rpt")
            << QStringLiteral("QA_SummaryOfAccountAging.rpt")
            << QVariantList{QStringLiteral("03/15/2024"), QStringLiteral("ST. LUKE'S HOSPITAL"), kAddress};
        for (const char *t : {"DiskStringReportAR.rpt", "DiskStringReportCard.rpt", "DiskStringReportCash.rpt",
                              "DiskStringReportOP.rpt"})
            QTest::newRow(t) << QString::fromLatin1(t) << QVariantList{};
    }
    void readsThroughIndexes()
    {
        QFETCH(QString, templateName);
        QFETCH(QVariantList, params);
        if (testsupport::onPostgres())
            QSKIP("the embedded server's query plans; PostgreSQL plans its own");
        const QStringList failures = fullScansWhile([&] { csvOf(templateName, params); },
                                                    QStringLiteral("o|g|Billing__tbCashORMaster|"
                                                                   "Billing__tbZevaPostedSummaryLog|"
                                                                   "Billing__tbZevaBankRemittance"));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestDateReports)
#include "test_date_reports.moc"
