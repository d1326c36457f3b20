// Every statement the month window's templates and filling procedures send
// reads the line, visit, receivable and patient tables through an index:
// each template runs on the month fixture with the values the window sends,
// and the plan of every SELECT the server ran is read back.

#include "platform/db/Connection.h"
#include "platform/db/SharedConnection.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"
#include "tests/reports/receivables/QueryPlans.h"
#include "tests/support/FixtureFile.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestLooks.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace receivablefixture;

namespace {

// One subreport of a template: the name passed to subreport() and its own parameter values, in the
// order the template declares them.
struct Sub {
    QString name;
    QVariantList values;
};

} // namespace

// QTest carries column values in a QVariant, so the list type has to be known to the meta-type
// system before addColumn and QFETCH use it. The macro must stand at global scope, after Sub and
// outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Sub>)

class TestMonthQueryPlans : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Plans of the SELECTs the server runs for WORK, as fullScansOf words them.
    static QStringList scansOf(const std::function<void()> &work)
    {
        sqlite3 *db = SharedConnectionPtr()->session().handle();
        Captured c;
        // SQLite calls capture as each statement starts to run on this handle, and capture
        // collects into c. Work done on another connection would leave c empty and the test would
        // pass without having looked at anything.
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, capture, &c);
        work();
        // The callback goes before c is read: it holds a pointer to this local, and a statement
        // run on the handle while the loop walks c.sql must not add to that list.
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
        QStringList failures;
        // Texts that begin with SELECT, in any letter case and after leading blanks, have their
        // plan read. Each failure carries the scans found, joined by semicolons, with the
        // statement on the next line.
        for (const QString &sql : std::as_const(c.sql))
            if (sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
                if (const QStringList scans = fullScans(db, sql, QStringLiteral("o")); !scans.isEmpty())
                    failures << scans.join(QLatin1String("; ")) + QLatin1String("\n    ") + sql;
        return failures;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString file = m_dir.filePath(QStringLiteral("month.db"));
        // The connection becomes the shared one, so the procedures, the reports and the trace all
        // work on the same SQLite handle.
        auto c = db::Connection::open(file);
        for (const QString &s : testsupport::fixtureFileStatements(QStringLiteral(MONTH_FIXTURE)))
            testsupport::query(*c, s);
        SharedConnectionPtr() = c;
    }

    void fillingProceduresReadThroughIndexes_data()
    {
        QTest::addColumn<QString>("command");
        // The end of the period is sent with its time of day, so the last day counts up to its end
        // and not just at midnight.
        QTest::newRow("comparative") << "EXEC BILLING..sp_Zeva_Load_CreditAndCollectionComparative '06/01/2024', "
                                        "'06/30/2024 23:59:59.99', 'E100'";
        QTest::newRow("fiscal breakdown") << "EXEC Billing..ZEVA_GenerateARSummaryReport '06/30/2024', 'E100', 1";
    }
    void fillingProceduresReadThroughIndexes()
    {
        QFETCH(QString, command);
        // The command runs inside the lambda, between setting and clearing the trace, so the
        // SELECTs the procedure issues are captured along with it.
        const QStringList failures = scansOf([&] {
            SharedConnectionPtr()->execute(db::HandWritten(command));
        });
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }

    // A filling procedure reads a table a fixed number of times, not once an
    // account: the comparative fills three accounts on this fixture (ALPHA,
    // BETA, PERSONAL, see CMakeLists.txt) and reads the companies once.
    void fillingProceduresReadTablesOnce_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("reads");
        QTest::newRow("comparative companies")
            << "EXEC BILLING..sp_Zeva_Load_CreditAndCollectionComparative '06/01/2024', '06/30/2024 23:59:59.99', 'E100'"
            << "Build_File__tbCoCompany" << 1;
    }
    void fillingProceduresReadTablesOnce()
    {
        QFETCH(QString, command);
        QFETCH(QString, table);
        QFETCH(int, reads);
        // The same tracing as in scansOf, but here the texts themselves are kept, as it is their
        // number that is checked.
        sqlite3 *db = SharedConnectionPtr()->session().handle();
        Captured c;
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, capture, &c);
        {
            SharedConnectionPtr()->execute(db::HandWritten(command));
        }
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
        QStringList hits;
        // A statement counts once when its text holds the table's name, however often it names it.
        // A look-up repeated for each of the three accounts would give three hits where one is
        // expected.
        for (const QString &sql : std::as_const(c.sql))
            if (sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
                && sql.contains(table, Qt::CaseInsensitive))
                hits << sql;
        QVERIFY2(hits.size() == reads, qPrintable(hits.join(QLatin1Char('\n'))));
    }

    void templatesReadThroughIndexes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QList<Sub>>("subs");
        const QString s = QStringLiteral("06/01/2024"), e = QStringLiteral("06/30/2024");
        const QString co = QStringLiteral("ST. LUKE'S HOSPITAL"), ad = QStringLiteral("12 Rizal Avenue");
        // The flags are sent as 16-bit integers, the type these parameters get here, and not as
        // bool or int.
        const QVariant on = QVariant::fromValue<qint16>(1), off = QVariant::fromValue<qint16>(0);
        QTest::newRow("extension") << "MonthlyExtension" << QVariantList{s, e, "I", "x"} << QList<Sub>{};
        QTest::newRow("extension, out") << "MonthlyExtension" << QVariantList{s, e, "O", "x"} << QList<Sub>{};
        QTest::newRow("performance") << "PerformanceCollection" << QVariantList{s, e, ad, "A", "B", "C", "D", "E"}
                                     << QList<Sub>{};
        // The main report and its two subreports each take their own list, so a statement sent by
        // a subreport is captured in the same run.
        QTest::newRow("computation") << "AgingComputation" << QVariantList{ad, e}
                                     << QList<Sub>{{"Company", {s, e, ad}}, {"Classification", {s, e}}};
        QTest::newRow("comparative") << "ReportCreditAndCollectionComparative"
                                     << QVariantList{s, e + " 23:59:59.99", "E100"} << QList<Sub>{};
        // This template gets QDate values, and the end of the period comes before its start.
        QTest::newRow("discharges") << "TotalDischargesPerCompany" << QVariantList{QDate(2024, 6, 30), co, QDate(2024, 6, 1)}
                                    << QList<Sub>{};
        QTest::newRow("year-end") << "YearEndComparativeReport" << QVariantList{"E100", e, on, off, co, ad}
                                  << QList<Sub>{};
        QTest::newRow("year-end, calendar") << "YearEndComparativeReport_Calendar"
                                            << QVariantList{"E100", e, on, on, co, ad} << QList<Sub>{};
        QTest::newRow("fiscal breakdown") << "ARSummaryReport" << QVariantList{"E100", e, "", on, co, ad}
                                          << QList<Sub>{{"Breakdown", {"E100", e, "", on}}};
        // These three take the same five values, so one loop adds them, each row named after its
        // template.
        for (const char *t : {"SummarizedYearEndComparativeReportDoctor",
                              "SummarizedYearEndComparativeReportDoctor_ByCompany", "YearEndComparativeReportDoctor"})
            QTest::newRow(t) << t << QVariantList{e, "E100", on, co, ad} << QList<Sub>{};
    }
    void templatesReadThroughIndexes()
    {
        QFETCH(QString, name);
        QFETCH(QVariantList, values);
        QFETCH(QList<Sub>, subs);
        // The template is read from the source tree by its full path, without the look-up that
        // picks a report folder.
        auto rpt = report::Report::open(QStringLiteral(ZEVA_SOURCE_DIR "/reports/REPORTS_DEFAULT/") + name
                                        + QStringLiteral(".rpt"));
        rpt->setUserCode(QStringLiteral("E100"));
        rpt->setDatabase(QStringLiteral("Billing"));
        rpt->setParameterValues(values);
        // Subreport values have to be in place before run(), which happens inside the trace below.
        // Templates without subreports have an empty list and skip this.
        for (const Sub &sub : subs)
            rpt->subreport(sub.name).setParameterValues(sub.values);
        // The data source wraps the shared connection, the one scansOf traces.
        report::ConnectionDataSource source(*SharedConnectionPtr());
        const QStringList failures = scansOf([&] { rpt->run(source); });
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }
};

// The test class is declared in a source file and not in a header, so the moc output has to be
// included here, after the class.
QTEST_MAIN(TestMonthQueryPlans)
#include "test_month_query_plans.moc"
