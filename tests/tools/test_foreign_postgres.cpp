// Another application's PostgreSQL database named to every zevaadmin
// command: refused with a message, as another program's SQLite file is
// (tests/tools/test_foreign_files), and its tables are as they were: none of
// the program's tables made in it. An empty database is made the program's
// only by create or as copy's target; every other command refuses it and
// leaves it empty; so does the program's own log-in. A backup looks without
// changing the program's database.

#include "tests/support/TestEngine.h"
#include "tests/tools/ZevaadminRun.h"

#include "platform/components/login/clsCurrentUser.h"
#include "platform/db/Connection.h"

#include <QProcess>
#include <QtTest>

using Ran = testsupport::Run;
using testsupport::zevaadmin;

class TestForeignPostgres : public QObject {
    Q_OBJECT

    // A new database of the test cluster: empty, or holding one table of
    // another application, with a row.
    QString newDatabase(bool foreign)
    {
        const QString name = testsupport::detail::newName(foreign ? QStringLiteral("foreign") : QStringLiteral("empty"));
        testsupport::pgAdmin(("CREATE DATABASE " + name).toUtf8());
        testsupport::detail::MadeDatabases::instance().add(name, testsupport::detail::currentTest());
        if (foreign)
            run(name, "CREATE TABLE invoices (id integer PRIMARY KEY, total numeric); INSERT INTO invoices VALUES (1, 12.5)");
        return name;
    }

    static void run(const QString &name, const char *sql)
    {
        PGconn *c = PQconnectdb(testsupport::pgSetting(name).toUtf8().constData());
        QString error;
        const bool ran = testsupport::detail::runOn(c, sql, &error);
        PQfinish(c);
        if (!ran)
            qFatal("%s", qPrintable(error));
    }

    static QStringList column(const QString &name, const char *sql)
    {
        PGconn *c = PQconnectdb(testsupport::pgSetting(name).toUtf8().constData());
        const QStringList values = testsupport::detail::column(c, sql);
        PQfinish(c);
        return values;
    }

    // A database of the program in a file, to copy from.
    static QString programFile(const QTemporaryDir &dir)
    {
        const QString file = dir.filePath(QStringLiteral("source.db"));
        const Ran made = zevaadmin({QStringLiteral("create"), file});
        if (made.code != 0)
            qFatal("%s", qPrintable(made.err));
        return file;
    }

    static QStringList tablesOf(const QString &name)
    {
        return column(name, "SELECT relname FROM pg_class WHERE relkind = 'r' AND relnamespace = "
                            "(SELECT oid FROM pg_namespace WHERE nspname = current_schema()) ORDER BY relname");
    }

private slots:
    void initTestCase() { testsupport::detail::skipWithoutCluster(); }

    // Every command on both kinds of database not the program's, DB standing
    // for it, SOURCE for a database of the program in a file; INPUT the
    // command's standard input.
    void refusedByEveryCommand_data()
    {
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        const struct {
            const char *name;
            QStringList args;
            QByteArray input;
            bool empty; // refused when empty too (create and copy into it make it ours)
        } commands[] = {
            {"sql", {"sql", "DB"}, "SELECT 1", true},
            {"check", {"check", "DB"}, {}, true},
            {"users", {"users", "DB"}, {}, true},
            {"password", {"password", "DB", "settings"}, "secret-1\n", true},
            {"backup", {"backup", "DB", "TARGET"}, {}, true},
            {"copy from it", {"copy", "DB", "TARGET"}, {}, true},
            {"copy into it", {"copy", "SOURCE", "DB"}, {}, false},
            {"create", {"create", "DB"}, {}, false},
            {"transfer", {"transfer", "DB", "2024-01-01", "2024-03-31"}, {}, true},
            {"purge", {"purge", "DB", "2024-03-31"}, {}, true},
            {"close", {"close", "DB", "in", "2024-03-31"}, {}, true},
            {"recompute", {"recompute", "DB", "out", "2024-03-31"}, {}, true},
        };
        for (const auto &c : commands) {
            QTest::addRow("%s, another application's", c.name) << true << c.args << c.input;
            if (c.empty)
                QTest::addRow("%s, empty", c.name) << false << c.args << c.input;
        }
    }
    void refusedByEveryCommand()
    {
        QFETCH(bool, foreign);
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        const QString name = newDatabase(foreign);
        QTemporaryDir dir;
        if (args.contains(QStringLiteral("SOURCE")))
            args.replaceInStrings(QStringLiteral("SOURCE"), programFile(dir));
        args.replaceInStrings(QStringLiteral("TARGET"), dir.filePath(QStringLiteral("target.db")));
        args.replaceInStrings(QStringLiteral("DB"), testsupport::pgSetting(name));
        const Ran r = zevaadmin(args, input);
        QVERIFY2(r.code == 1, qPrintable(QStringLiteral("exit %1: %2 %3").arg(r.code).arg(r.out, r.err)));
        QVERIFY2(r.err.contains(foreign ? QLatin1String("is not a database of this program")
                                        : QLatin1String("is empty: it holds nothing of this program, and it was left "
                                                        "as it was. Make it the program's database with zevaadmin "
                                                        "copy (a database moved into it) or zevaadmin create")),
                 qPrintable(r.err));
        QCOMPARE(tablesOf(name), foreign ? QStringList{QStringLiteral("invoices")} : QStringList());
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("target.db"))));
    }

    // The commands that say so make an empty database the program's; after
    // them the others take it, and a second create changes nothing.
    void emptyDatabaseMadeOurs_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("create") << QStringList{"create", "DB"};
        QTest::newRow("copy into it") << QStringList{"copy", "SOURCE", "DB"};
    }
    void emptyDatabaseMadeOurs()
    {
        QFETCH(QStringList, args);
        const QString name = newDatabase(false);
        const QString db = testsupport::pgSetting(name);
        QTemporaryDir dir;
        if (args.contains(QStringLiteral("SOURCE")))
            args.replaceInStrings(QStringLiteral("SOURCE"), programFile(dir));
        args.replaceInStrings(QStringLiteral("DB"), db);
        Ran r = zevaadmin(args);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(tablesOf(name).contains(QStringLiteral("zeva_schema_version")));
        r = zevaadmin({QStringLiteral("sql"), db}, "SELECT 1 AS one");
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.out, QStringLiteral("one\n1\n"));
        const QStringList before = column(name, "SELECT file || checksum || applied FROM zeva_schema_version ORDER BY file");
        r = zevaadmin({QStringLiteral("create"), db});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QLatin1String("is there already; nothing was changed")), qPrintable(r.err));
        QCOMPARE(column(name, "SELECT file || checksum || applied FROM zeva_schema_version ORDER BY file"), before);
    }

    // The program's own log-in refuses an empty database and another
    // application's, saying which and how an empty one is made the
    // program's, and makes no table in it; the program's database it opens.
    void refusedByTheLogIn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("refusal"); // empty: opened
        QTest::newRow("empty") << QStringLiteral("empty")
                               << QStringLiteral("is empty: it holds nothing of this program, and it was left as it "
                                                 "was. Make it the program's database with zevaadmin copy (a "
                                                 "database moved into it) or zevaadmin create (a new one).");
        QTest::newRow("another application's")
            << QStringLiteral("foreign") << QStringLiteral("is not a database of this program");
        QTest::newRow("the program's, made by create") << QStringLiteral("ours") << QString();
    }
    void refusedByTheLogIn()
    {
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        const QString name = newDatabase(kind == u"foreign");
        const QString db = testsupport::pgSetting(name);
        if (kind == u"ours")
            QVERIFY(zevaadmin({QStringLiteral("create"), db}).code == 0);
        const QStringList before = tablesOf(name);
        clsCurrentUser user;
        user.DatabaseFile = db;
        QString said;
        try {
            user.openDatabase();
        } catch (const db::Error &e) {
            said = e.message();
        }
        if (refusal.isEmpty()) {
            // A database made by create has no users yet: the log-in says so.
            QVERIFY2(said.contains(QLatin1String("has no users")), qPrintable(said));
        } else {
            QVERIFY2(said.contains(refusal), qPrintable(said));
            QVERIFY2(!said.contains(QLatin1String("password=")), qPrintable(said));
        }
        QCOMPARE(tablesOf(name), before);
    }

    // A backup of the program's database only looks at it: a schema record
    // a session would bring up to date (a script's checksum not the
    // program's) is as it was after the backup, and the backup is written.
    void backupChangesNothing()
    {
        const QString name = newDatabase(false);
        const QString db = testsupport::pgSetting(name);
        QVERIFY(zevaadmin({QStringLiteral("create"), db}).code == 0);
        run(name, "UPDATE zeva_schema_version SET checksum = 'older' WHERE file = (SELECT min(file) FROM "
                  "zeva_schema_version)");
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("zeva.dump"));
        const Ran r = zevaadmin({QStringLiteral("backup"), db, target});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(QFileInfo(target).size() > 0);
        QCOMPARE(column(name, "SELECT count(*) FROM zeva_schema_version WHERE checksum = 'older'"),
                 QStringList{QStringLiteral("1")});
    }
};

QTEST_GUILESS_MAIN(TestForeignPostgres)
#include "test_foreign_postgres.moc"
