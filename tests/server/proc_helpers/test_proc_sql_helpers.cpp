// The server's helpers for procedure SQL: tsql_like, dateadd, datediff and
// datepart called from a procedure's own SQL, the prefix and like
// conditions, and the shared-row query of the procedure context.

#include "server/ProcRegistry.h"
#include "server/Server.h"
#include "server/core/PgSchema.h"
#include "server/core/ProcSql.h"
#include "tests/support/TestEngine.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs the SQL and parameters it is given through the procedure context.
void registerHelpers()
{
    // The first argument is the SQL text; the others are bound to its placeholders in order. With
    // the SQL alone, mid(1) gives an empty list and the query runs without parameters.
    srv::registerProcedure("Billing", "sp_TestProcSql", 1, -1, [](srv::ProcContext &ctx, const QVariantList &a) {
        ctx.addResult(ctx.query(a.at(0).toString(), a.mid(1)));
    }, srv::ProcAccess::Writes);
    // Either argument may be empty. Both helpers append to the same two lists, so the order of the
    // calls fixes the order of conditions and of their values alike.
    srv::registerProcedure("Billing", "sp_TestPrefix", 2, 2, [](srv::ProcContext &ctx, const QVariantList &a) {
        QStringList where;
        QVariantList params;
        srv::addPrefix(where, params, QStringLiteral("Name"), a.at(0).toString());
        srv::addLike(where, params, QStringLiteral("Name"), a.at(1).toString());
        // Without any condition the text would read WHERE ORDER BY, which no engine parses; 1 = 1
        // keeps every row instead.
        if (where.isEmpty())
            where << QStringLiteral("1 = 1");
        ctx.addResult(ctx.query(QStringLiteral("SELECT Name FROM Billing__tstNames WHERE %1 ORDER BY Name")
                                    .arg(where.join(QStringLiteral(" AND "))),
                                params));
    }, srv::ProcAccess::Writes);
    // The query has no placeholder, so the optional argument becomes a parameter too many.
    // sharedRows() calls it both ways: without an argument for the rows, with one for the error.
    srv::registerProcedure("Billing", "sp_TestShared", 0, 1, [](srv::ProcContext &ctx, const QVariantList &a) {
        QVariantList params;
        if (!a.isEmpty())
            params << a.at(0);
        ctx.addResult(ctx.queryShared(
            QStringLiteral("SELECT Name AS Name, Code AS Code FROM Billing__tstNames WHERE Code >= 0 "
                           "ORDER BY Name, Code"),
            params));
    }, srv::ProcAccess::Writes);
}

} // namespace

// Qt Test runs the slots in the order they are declared, and the tests share one table.
// sharedRows() inserts two more rows, so it has to stay after prefixAndLike(), whose case without
// conditions expects just the six names of initTestCase().
class TestProcSqlHelpers : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir and so destroyed before it: the session is closed by the time the
    // directory is removed.
    std::unique_ptr<srv::Session> m_session;

    // Runs SQL through sp_TestProcSql and returns the first cell of the first row. A null QVariant
    // comes back for a NULL cell and also when there is no result set or no row.
    QVariant value(const QString &sql, const QVariantList &params)
    {
        QVariantList args{sql};
        args += params;
        const srv::ExecResult r = m_session->callProcedure(QStringLiteral("Billing..sp_TestProcSql"), args);
        if (r.sets.empty() || r.sets.front().rows.empty())
            return QVariant();
        return r.sets.front().rows.front().value(0);
    }

    // The first column of the first result set, in row order. The result must hold a set, as
    // front() is taken unchecked; a set without rows gives an empty list.
    QStringList names(const srv::ExecResult &r)
    {
        QStringList out;
        for (const auto &row : r.sets.front().rows)
            out << row.value(0).toString();
        return out;
    }

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        registerHelpers();
        QVERIFY(m_dir.isValid());
        m_session = srv::Session::open(testsupport::testDatabase(m_dir.filePath(QStringLiteral("helpers.db"))));
        QVERIFY(m_session);
        // The later expectations count on these rows: two names differ only in case, one has a
        // letter beyond ASCII, and one holds an underscore, which is also a wildcard. Codes run
        // from 1 without gaps because sharedRows() uses them as list indexes.
        for (const char *sql : {"CREATE TABLE Billing__tstNames (Name TEXT COLLATE TSQL, Code INTEGER)",
                                "CREATE INDEX Billing__tstNames_Name ON Billing__tstNames (Name)",
                                "INSERT INTO Billing__tstNames VALUES ('DELA CRUZ', 1), ('dela cruz', 2), "
                                "('DELGADO', 3), ('PEÑA', 4), ('SANTOS', 5), ('DEL_MAR', 6)"})
            m_session->runScript(testsupport::onPostgres() ? srv::pg::convertSchema(QString::fromUtf8(sql))
                                                           : QString::fromUtf8(sql));
    }

    // A null expected value stands for SQL NULL; functions() compares the others as text.
    void functions_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("like, case-insensitive") << "SELECT tsql_like(?, ?) AS m" << QVariantList{"peña", "PE_A%"}
                                               << QVariant(1);
        QTest::newRow("like, set") << "SELECT tsql_like(?, ?) AS m" << QVariantList{"B12", "[A-C]1[^3]"}
                                   << QVariant(1);
        QTest::newRow("like, no match") << "SELECT tsql_like(?, ?) AS m" << QVariantList{"SANTOS", "DEL%"}
                                        << QVariant(0);
        // The escape character makes the underscore literal, so DEL_MAR matches. In the next row
        // DELGADO has a G in that place and does not.
        QTest::newRow("like, escape") << "SELECT tsql_like(?, ?, ?) AS m" << QVariantList{"DEL_MAR", "DEL!_%", "!"}
                                      << QVariant(1);
        QTest::newRow("like, escaped wildcard is literal")
            << "SELECT tsql_like(?, ?, ?) AS m" << QVariantList{"DELGADO", "DEL!_%", "!"} << QVariant(0);
        QTest::newRow("like, NULL") << "SELECT tsql_like(?, ?) AS m" << QVariantList{QVariant(), "%"} << QVariant();
        // Matches DELA CRUZ, dela cruz, DELGADO and DEL_MAR, hence 4.
        QTest::newRow("like as a condition")
            << "SELECT count(*) AS n FROM Billing__tstNames WHERE tsql_like(Name, ?)" << QVariantList{"del%"}
            << QVariant(4);
        // February 2024 has no 31st, so the day is cut to the 29th while the time of day stays.
        QTest::newRow("dateadd keeps the month end")
            << "SELECT dateadd('month', 1, ?) AS d" << QVariantList{"2024-01-31 10:00:00.000"}
            << QVariant("2024-02-29 10:00:00.000");
        // The written form is read month first: 1 March less a day is 29 February. Read day first,
        // it would give 2 January.
        QTest::newRow("dateadd days, written form")
            << "SELECT dateadd('day', -1, ?) AS d" << QVariantList{"03/01/2024"} << QVariant("2024-02-29 00:00:00.000");
        // Only one second lies between the two, but it crosses one New Year, so the result is 1.
        QTest::newRow("datediff counts boundaries")
            << "SELECT datediff('year', ?, ?) AS n" << QVariantList{"2023-12-31 23:59:59.000", "2024-01-01"}
            << QVariant(1);
        // One day to 31 January, 29 through February and one to 1 March make 31; the eight hours
        // add nothing.
        QTest::newRow("datediff days") << "SELECT datediff('dd', ?, ?) AS n"
                                       << QVariantList{"2024-01-30", "2024-03-01 08:00:00.000"} << QVariant(31);
        QTest::newRow("datepart month") << "SELECT datepart('month', ?) AS n" << QVariantList{"3/15/2024"}
                                        << QVariant(3);
        QTest::newRow("datepart of NULL") << "SELECT datepart('year', ?) AS n" << QVariantList{QVariant()}
                                          << QVariant();
        // The first parameter only fills the one-row derived table. 1 January plus 30 days is
        // midnight of 31 January, a millisecond after the value compared with, so the row counts.
        QTest::newRow("dateadd compared with a date column")
            << "SELECT count(*) AS n FROM (SELECT ? AS d) AS v WHERE dateadd('day', 30, ?) > ?"
            << QVariantList{1, "2024-01-01", "2024-01-30 23:59:59.999"} << QVariant(1);
    }

    void functions()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(QVariant, expected);
        const QVariant v = value(sql, params);
        // Checked apart because a null QVariant turns into an empty string, which the text
        // comparison below could not tell from a real empty text.
        if (expected.isNull()) {
            QVERIFY2(v.isNull(), qPrintable(v.toString()));
            return;
        }
        // Compared as text, so the integer type the engine returns need not be the int of the
        // expected value.
        QCOMPARE(v.toString(), expected.toString());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QString>("message");
        QTest::newRow("no date") << "SELECT datepart('month', ?) AS n" << QVariantList{"unknown"} << "Conversion failed";
        QTest::newRow("unknown part") << "SELECT dateadd('fortnight', 1, ?) AS d" << QVariantList{"2024-01-01"}
                                      << "Unknown date part";
        QTest::newRow("escape of two characters")
            << "SELECT tsql_like(?, ?, ?) AS m" << QVariantList{"A", "A", "!!"} << "ESCAPE";
    }

    // If nothing is thrown, error stays empty and cannot contain the expected fragment, so a call
    // that wrongly succeeds fails the test.
    void refusals()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(QString, message);
        QString error;
        try {
            value(sql, params);
        } catch (const srv::SqlError &e) {
            error = e.message();
        }
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    void prefixAndLike_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("prefix, any case") << "dela" << "" << QStringList{"DELA CRUZ", "dela cruz"};
        // The underscore takes any one character: DELGADO has G and then A. DELA CRUZ has a space
        // after its A, and DEL_MAR has an M where the second A is needed.
        QTest::newRow("prefix with a wildcard") << "DEL_A" << "" << QStringList{"DELGADO"};
        QTest::newRow("wildcard first") << "%RU" << "" << QStringList{"DELA CRUZ", "dela cruz"};
        // Asks for an A as the last letter but one, which only DEL_MAR has.
        QTest::newRow("like alone") << "" << "%A_" << QStringList{"DEL_MAR"};
        QTest::newRow("like, letters beyond ASCII") << "" << "%ña" << QStringList{"PEÑA"};
        // The prefix leaves four names, and of these only DELGADO ends in O.
        QTest::newRow("both") << "DEL" << "%O" << QStringList{"DELGADO"};
        QTest::newRow("nothing asked") << "" << ""
                                       << QStringList{"DEL_MAR", "DELA CRUZ", "dela cruz", "DELGADO", "PEÑA",
                                                      "SANTOS"};
    }

    void prefixAndLike()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, pattern);
        QFETCH(QStringList, expected);
        const srv::ExecResult r =
            m_session->callProcedure(QStringLiteral("Billing..sp_TestPrefix"), {prefix, pattern});
        QStringList got = names(r);
        // Both lists are sorted by the same rule, so the test does not depend on where the
        // engine's collation puts DEL_MAR among the other names.
        got.sort(Qt::CaseInsensitive);
        expected.sort(Qt::CaseInsensitive);
        QCOMPARE(got, expected);
    }

    // Equal text cells down the list share one string; the values are those
    // of a plain query.
    void sharedRows()
    {
        // With code 5 this makes three equal names. They sort last of the eight rows, at indexes 5
        // to 7, ordered by code.
        m_session->runScript(QStringLiteral("INSERT INTO Billing__tstNames VALUES ('SANTOS', 7), ('SANTOS', 8)"));
        const srv::ExecResult r = m_session->callProcedure(QStringLiteral("Billing..sp_TestShared"), {});
        const auto &rows = r.sets.front().rows;
        QCOMPARE(r.sets.front().columns, (QStringList{"Name", "Code"}));
        QCOMPARE(rows.size(), size_t(8));
        const auto &a = rows.at(5), &b = rows.at(6), &c = rows.at(7);
        QCOMPARE(a.at(0).toString(), QStringLiteral("SANTOS"));
        QCOMPARE(c.at(1).toLongLong(), 8LL);
        // isSharedWith compares the string data blocks, not the letters; equal but separately
        // stored texts would fail here.
        QVERIFY(b.at(0).toString().isSharedWith(a.at(0).toString()));
        QVERIFY(c.at(0).toString().isSharedWith(a.at(0).toString()));
        // A text equal to the one above only under the collation ("DELA CRUZ",
        // "dela cruz") keeps its own letters: each row's name is the one
        // inserted with its code. (Rows may share a text block; that is
        // storage, not the value.)
        const QStringList inserted{{}, "DELA CRUZ", "dela cruz", "DELGADO", QStringLiteral("PEÑA"),
                                   "SANTOS", "DEL_MAR", "SANTOS", "SANTOS"};
        // The code is the index into the list, whose entry 0 is a filler since no row has code 0.
        // Code 6, for example, must come with DEL_MAR.
        for (const auto &row : rows)
            QCOMPARE(row.at(0).toString(), inserted.at(int(row.at(1).toLongLong())));

        // The argument reaches a query without a placeholder, and the mismatch has to arrive as an
        // SqlError that mentions the parameters.
        QString error;
        try {
            m_session->callProcedure(QStringLiteral("Billing..sp_TestShared"), {1});
        } catch (const srv::SqlError &e) {
            error = e.message();
        }
        QVERIFY2(error.contains(QLatin1String("parameters")), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestProcSqlHelpers)
#include "test_proc_sql_helpers.moc"
