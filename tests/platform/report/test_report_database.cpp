// The engine reading through the database connection, and the exporter's
// command line: re-pointed locations, parameters that stay data, errors that
// reach the caller.

#include "platform/db/Connection.h"
#include "platform/report/DataSource.h"
#include "platform/report/Error.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace report;

namespace {
// Runs reports through a db::Connection and starts the rptexport program as a separate process.
// init() gives each test function and each data row a new database file in a new directory,
// holding three receipts, R1 to R3. The in-process tests wrap that connection in a
// ConnectionDataSource and check the rows printed, the SQL in the command log or the Error raised.
// The exporter test takes only the directory and judges the program by its exit code and standard
// error.
const QString dataDir = QStringLiteral(ZEVA_SOURCE_DIR "/tests/platform/report/data");
const QString exporter = QStringLiteral(ZEVA_BINARY_DIR "/tools/rptexport/rptexport");
} // namespace

class TestReportDatabase : public QObject {
    Q_OBJECT

private slots:
    void init();
    void repointedTablesRead();
    void apostropheParameterMatchesData();
    void procedureOrQueryErrorReachesCaller();
    void exporterErrors_data();
    void exporterErrors();

private:
    // Declared before the connection so that it is destroyed after it: members go in reverse
    // order, and the directory takes the database file with it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<db::Connection> m_conn;
};

void TestReportDatabase::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_conn = db::Connection::open(m_dir->filePath(QStringLiteral("r.db")));
    // R1 and R2 belong to user E1 and add up to 300.30. R3 alone is 300.30 too, but under E2, so a
    // total proves nothing without its row count. O'BRIEN and OBRIEN differ by the apostrophe
    // alone.
    const char *rows[] = {
        "('R1', '01/03/2024', 100.10, 'C1', 'O''BRIEN', 'E1')",
        "('R2', '01/04/2024', 200.20, 'C1', 'OBRIEN', 'E1')",
        "('R3', '01/05/2024', 300.30, 'C2', 'O''BRIEN', 'E2')",
    };
    for (const char *r : rows)
        m_conn->execute(db::HandWritten(QStringLiteral("INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, UserID) VALUES ")
                        + QLatin1String(r)));
}

void TestReportDatabase::repointedTablesRead()
{
    auto r = Report::open(dataDir + QStringLiteral("/collections.rpt"));
    r->setParameterValues({QStringLiteral("01/01/2024"), QStringLiteral("01/31/2024"), QStringLiteral("X")});
    r->setUserCode(QStringLiteral("E1"));
    ConnectionDataSource src(*m_conn);
    // Designed against another database: unusable until re-pointed.
    QVERIFY_THROWS_EXCEPTION(Error, r->run(src));
    r->setDatabase(QStringLiteral("Billing"));
    auto doc = r->run(src);
    // All three receipts are dated inside the January period, so it is the user code that brings
    // the rows from 3 down to 2.
    QCOMPARE(doc->detailCount, 2LL);
    const QByteArray csv = csvText(*doc);
    QVERIFY2(csv.contains("RF,2,300.30\n"), csv.constData());
    QVERIFY(m_conn->commandLog().last().sql.contains(QStringLiteral("FROM Billing..tbCashORMaster")));
    QVERIFY(m_conn->commandLog().last().sql.contains(QStringLiteral("UserID = 'E1'")));
}

void TestReportDatabase::apostropheParameterMatchesData()
{
    auto t = parseTemplate(QStringLiteral("parameter Payor text\ntable R Billing..tbCashORMaster\nquery\n"
                                          "SELECT RefNum FROM {R} WHERE PayorName = {?Payor} ORDER BY RefNum\nend\n"
                                          "band detail\n field x=0 w=10 = RefNum\n"),
                           QStringLiteral("payor"));
    Report r(t);
    ConnectionDataSource src(*m_conn);
    r.setParameterValues({QStringLiteral("O'BRIEN")});
    QCOMPARE(csvText(*r.run(src)), QByteArray("D,R1\nD,R3\n"));
    // A value built to break out of the literal finds nothing and changes nothing.
    r.setParameterValues({QStringLiteral("x' OR '1'='1")});
    // The template has no band but the detail, so a command that matches no row gives an empty
    // CSV, without even a heading line.
    QCOMPARE(csvText(*r.run(src)), QByteArray());
    r.setParameterValues({QStringLiteral("x'; DELETE FROM Billing..tbCashORMaster; --")});
    QCOMPARE(csvText(*r.run(src)), QByteArray());
    // Counted directly on the connection, because an empty CSV would look the same whether or not
    // the DELETE had run.
    QCOMPARE(m_conn->execute("SELECT COUNT(*) AS N FROM Billing..tbCashORMaster").value(QStringLiteral("N")).toInt(), 3);
}

void TestReportDatabase::procedureOrQueryErrorReachesCaller()
{
    auto t = parseTemplate(QStringLiteral("table R Billing..tbNoSuchTable\nquery\nSELECT * FROM {R}\nend\n"), QStringLiteral("bad"));
    Report r(t);
    ConnectionDataSource src(*m_conn);
    try {
        r.run(src);
        QFAIL("no error");
    } catch (const Error &e) {
        // Only the engine's own prefix is compared; the database's words after it may vary. An
        // exception of another type is not caught here and fails the test.
        QVERIFY2(e.message().startsWith(QStringLiteral("The report's data command failed: ")), qPrintable(e.message()));
    }
}

void TestReportDatabase::exporterErrors_data()
{
    // The message is looked for as a part of standard error, not as the whole of it. In these rows
    // exit code 1 goes with a template, parameter or subreport that the report refuses, and 2 with
    // an option that the program does not know.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QString tpl = dataDir + QStringLiteral("/collections.rpt");
    QTest::newRow("missing template") << QStringList{"--template", dataDir + "/Nope.rpt"} << 1 << "Report template not found: ";
    QTest::newRow("wrong parameter type") << QStringList{"--template", tpl, "--param", "31/31/2024"} << 1
                                          << "Parameter field StartDate (1) of report collections expects a date, not \"31/31/2024\"";
    QTest::newRow("unknown subreport") << QStringList{"--template", tpl, "--subparam", "HospitalBill", "1"} << 1
                                       << "has no subreport named \"HospitalBill\"";
    QTest::newRow("unknown option") << QStringList{"--template", tpl, "--bogus"} << 2 << "unknown option --bogus";
}

void TestReportDatabase::exporterErrors()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    if (!QFileInfo::exists(exporter))
        QSKIP("rptexport is not built");
    QProcess p;
    // The program gets e.db, not the r.db that init() filled, so none of these cases may lean on
    // the three receipts.
    p.start(exporter, QStringList{"--db", m_dir->filePath(QStringLiteral("e.db"))} + args);
    QVERIFY(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode(), exitCode);
    QVERIFY2(err.contains(message), qPrintable(err));
}

QTEST_MAIN(TestReportDatabase)
#include "test_report_database.moc"
