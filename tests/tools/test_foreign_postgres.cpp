// Another application's PostgreSQL database named to every zevaadmin
// command: refused with a message, as another program's SQLite file is
// (tests/tools/test_foreign_files), and its tables are as they were: none of
// the program's tables made in it. An empty database is the program's to
// make its own.

#include "tests/support/TestEngine.h"
#include "tests/tools/ZevaadminRun.h"

#include <QProcess>
#include <QtTest>

using Ran = testsupport::Run;
using testsupport::zevaadmin;

class TestForeignPostgres : public QObject {
    Q_OBJECT

    // A new database of the test cluster holding one table of another
    // application, with a row.
    QString foreignDatabase()
    {
        const QString name = testsupport::detail::newName(QStringLiteral("foreign"));
        testsupport::pgAdmin(("CREATE DATABASE " + name).toUtf8());
        testsupport::detail::MadeDatabases::instance().add(name, testsupport::detail::currentTest());
        PGconn *c = PQconnectdb(testsupport::pgSetting(name).toUtf8().constData());
        QString error;
        const bool made = testsupport::detail::runOn(
            c, "CREATE TABLE invoices (id integer PRIMARY KEY, total numeric); INSERT INTO invoices VALUES (1, 12.5)",
            &error);
        PQfinish(c);
        if (!made)
            qFatal("%s", qPrintable(error));
        return name;
    }

    static QStringList tablesOf(const QString &name)
    {
        PGconn *c = PQconnectdb(testsupport::pgSetting(name).toUtf8().constData());
        const QStringList tables = testsupport::detail::column(
            c, "SELECT relname FROM pg_class WHERE relkind = 'r' AND relnamespace = "
               "(SELECT oid FROM pg_namespace WHERE nspname = current_schema()) ORDER BY relname");
        PQfinish(c);
        return tables;
    }

private slots:
    void initTestCase() { testsupport::detail::skipWithoutCluster(); }

    // Every command, DB standing for the foreign database; INPUT its
    // standard input.
    void refusedByEveryCommand_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("sql") << QStringList{"sql", "DB"} << QByteArray("SELECT 1");
        QTest::newRow("check") << QStringList{"check", "DB"} << QByteArray();
        QTest::newRow("users") << QStringList{"users", "DB"} << QByteArray();
        QTest::newRow("password") << QStringList{"password", "DB", "settings"} << QByteArray("secret-1\n");
        QTest::newRow("backup") << QStringList{"backup", "DB", "TARGET"} << QByteArray();
        QTest::newRow("copy from it") << QStringList{"copy", "DB", "TARGET"} << QByteArray();
        QTest::newRow("transfer") << QStringList{"transfer", "DB", "2024-01-01", "2024-03-31"} << QByteArray();
        QTest::newRow("purge") << QStringList{"purge", "DB", "2024-03-31"} << QByteArray();
        QTest::newRow("close") << QStringList{"close", "DB", "in", "2024-03-31"} << QByteArray();
        QTest::newRow("recompute") << QStringList{"recompute", "DB", "out", "2024-03-31"} << QByteArray();
    }
    void refusedByEveryCommand()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        const QString name = foreignDatabase();
        QTemporaryDir dir;
        args.replaceInStrings(QStringLiteral("TARGET"), dir.filePath(QStringLiteral("target.db")));
        args.replaceInStrings(QStringLiteral("DB"), testsupport::pgSetting(name));
        const Ran r = zevaadmin(args, input);
        QVERIFY2(r.code == 1, qPrintable(QStringLiteral("exit %1: %2 %3").arg(r.code).arg(r.out, r.err)));
        QVERIFY2(r.err.contains(QLatin1String("is not a database of this program")), qPrintable(r.err));
        QCOMPARE(tablesOf(name), QStringList{QStringLiteral("invoices")});
    }

    // An empty database is made the program's by the first command.
    void emptyDatabaseMadeOurs()
    {
        const QString name = testsupport::detail::newName(QStringLiteral("empty"));
        testsupport::pgAdmin(("CREATE DATABASE " + name).toUtf8());
        testsupport::detail::MadeDatabases::instance().add(name, testsupport::detail::currentTest());
        const Ran r = zevaadmin({QStringLiteral("sql"), testsupport::pgSetting(name)}, "SELECT 1 AS one");
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(tablesOf(name).contains(QStringLiteral("zeva_schema_version")));
    }
};

QTEST_GUILESS_MAIN(TestForeignPostgres)
#include "test_foreign_postgres.moc"
