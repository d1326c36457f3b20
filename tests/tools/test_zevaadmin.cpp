// zevaadmin on a small fixture database: commands from a file or standard
// input printed as CSV, the integrity check with the server's collations,
// and a backup taken while another connection is writing.

#include "demo/DemoData.h"
#include "tools/zevaadmin/Admin.h"

#include "server/Server.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <thread>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

struct Run {
    int code = -1;
    QString out, err;
};

Run zevaadmin(const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    p.start(QStringLiteral(ZEVA_BINARY_DIR "/tools/zevaadmin/zevaadmin"), args);
    if (!p.waitForStarted())
        return {};
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The server's text collation turned round: rows written with it sit in
// the wrong places of every index ordered by the real one.
int reversed(void *, int n1, const void *p1, int n2, const void *p2)
{
    const int c = QByteArray(static_cast<const char *>(p1), n1).compare(QByteArray(static_cast<const char *>(p2), n2),
                                                                         Qt::CaseInsensitive);
    return -c;
}

} // namespace

class TestZevaAdmin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_db = m_dir.filePath(QStringLiteral("fixture.db"));
        auto s = srv::Session::open(m_db);
        s->beginTransaction();
        demo::DemoOptions options;
        options.patients = 5;
        demo::fillDemoData(*s, options);
        s->commit();
    }

    void splitsCommands_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("semicolons") << "select 1; select 2;" << QStringList{"select 1", "select 2"};
        QTest::newRow("GO lines") << "select 1\ngo\nselect 2\n  GO  \n" << QStringList{"select 1", "select 2"};
        QTest::newRow("quoted semicolon") << "select 'a;b', [x;y] from t; select \"c;\"" 
                                          << QStringList{"select 'a;b', [x;y] from t", "select \"c;\""};
        QTest::newRow("doubled quote") << "select 'it''s; fine'" << QStringList{"select 'it''s; fine'"};
        QTest::newRow("comments") << "-- note; here\nselect 1 /* a; b */;\n" << QStringList{"select 1 /* a; b */"};
        QTest::newRow("GO inside a text") << "select 'a\ngo\nb'" << QStringList{"select 'a\ngo\nb'"};
    }

    void splitsCommands()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, commands);
        QCOMPARE(admin::splitCommands(text), commands);
    }

    void sqlPrintsRowSetsAsCsv()
    {
        const QString file = m_dir.filePath(QStringLiteral("commands.sql"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("-- the manager; then a position with a comma and quotes\n"
                "select employeeid, lastname, CanEditUserSettings from password..tbpasswordmain where employeeid = '1001';\n"
                "update password..tbpasswordmain set Position = 'HEAD, \"C&C\"; ACCOUNTS' where employeeid = '1001'\n"
                "GO\n"
                "select Position, 1.5 as Rate, NULL as Nothing from password..tbpasswordmain where employeeid = '1001'\n");
        f.close();
        const Run r = zevaadmin({QStringLiteral("sql"), m_db, file});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QStringLiteral("employeeid,lastname,CanEditUserSettings\n"
                                       "1001,FAJARDO,1\n"
                                       "\n"
                                       "Position,Rate,Nothing\n"
                                       "\"HEAD, \"\"C&C\"\"; ACCOUNTS\",1.5,\n"));
        QVERIFY2(r.err.contains(QLatin1String("(1 row affected)")), qPrintable(r.err));

        // From standard input; the first failing command stops the run.
        const Run in = zevaadmin({QStringLiteral("sql"), m_db},
                                 "select count(*) as n from password..tbpasswordmain where employeeid = '1001';\n"
                                 "select * from Billing..tbNoSuchTable;\nselect 2 as two");
        QCOMPARE(in.code, 1);
        QCOMPARE(in.out, QStringLiteral("n\n1\n"));
        QVERIFY2(in.err.contains(QLatin1String("Command 2 failed: Invalid object name")), qPrintable(in.err));
    }

    void checkReadsTheServersCollations()
    {
        const QString db = m_dir.filePath(QStringLiteral("check.db"));
        QVERIFY(QFile::copy(m_db, db));
        // A stock SQLite cannot read the indexes built on the server's collations.
        sqlite3 *raw = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(db).constData(), &raw), SQLITE_OK);
        QVERIFY(sqlite3_exec(raw, "PRAGMA integrity_check", nullptr, nullptr, nullptr) != SQLITE_OK);
        QVERIFY(QString::fromUtf8(sqlite3_errmsg(raw)).contains(QLatin1String("no such collation sequence")));

        Run r = zevaadmin({QStringLiteral("check"), db});
        QCOMPARE(r.out, QStringLiteral("ok\n"));
        QCOMPARE(r.code, 0);

        // Rows written under a wrong collation break the index order.
        sqlite3_create_collation(raw, "TSQL", SQLITE_UTF8, nullptr, reversed);
        sqlite3_create_collation(raw, "TSQLDATE", SQLITE_UTF8, nullptr, reversed);
        for (const char *code : {"A1", "B2", "C3", "D4", "E5", "F6", "G7"}) {
            const QByteArray sql = QByteArray("INSERT INTO password__tbpasswordmain (employeeid, lastname, PasswordHash) "
                                              "VALUES ('") + code + "', 'X" + code + "', '-')";
            QCOMPARE(sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
        sqlite3_close(raw);
        r = zevaadmin({QStringLiteral("check"), db});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.out.contains(QLatin1String("password__tbpasswordmain")), qPrintable(r.out));
    }

    void backupWhileAnotherConnectionWrites()
    {
        const QString db = m_dir.filePath(QStringLiteral("live.db"));
        QVERIFY(QFile::copy(m_db, db));
        auto s = srv::Session::open(db);
        s->execute(QStringLiteral("update password..tbpasswordmain set Position = 'COMMITTED' where employeeid = '1001'"));
        s->beginTransaction();
        s->execute(QStringLiteral("update password..tbpasswordmain set Position = 'NOT YET' where employeeid = '1001'"));

        const QString target = m_dir.filePath(QStringLiteral("backups/live-copy.db"));
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("backups"))));
        Run r = zevaadmin({QStringLiteral("backup"), db, target});
        QCOMPARE(r.code, 0);
        s->commit();

        struct stat st {};
        QCOMPARE(stat(QFile::encodeName(target).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
        QCOMPARE(QDir(m_dir.filePath(QStringLiteral("backups"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("live-copy.db")});
        r = zevaadmin({QStringLiteral("sql"), target}, "select Position from password..tbpasswordmain where employeeid = '1001'");
        QCOMPARE(r.out, QStringLiteral("Position\nCOMMITTED\n"));
        QCOMPARE(zevaadmin({QStringLiteral("check"), target}).out, QStringLiteral("ok\n"));

        // An existing file is never overwritten.
        r = zevaadmin({QStringLiteral("backup"), db, target});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QLatin1String("exists already")), qPrintable(r.err));
    }

    // A backup is never written over the database or its files, however
    // its name reaches them.
    void backupRefusesTheDatabaseAsTarget_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("to");
        QTest::newRow("symbolic link to a log not there") << "symbolic" << "-wal";
        QTest::newRow("symbolic link to a journal not there") << "symbolic" << "-journal";
        QTest::newRow("the database's own log name") << "none" << "-wal";
    }
    void backupRefusesTheDatabaseAsTarget()
    {
        QFETCH(QString, link);
        QFETCH(QString, to);
        const QString db = m_dir.filePath(QStringLiteral("target-check.db"));
        QFile::remove(db);
        QVERIFY(QFile::copy(m_db, db));
        QString target = db + to;
        if (link == QLatin1String("symbolic")) {
            target = m_dir.filePath(QStringLiteral("backup-link.db"));
            QFile::remove(target);
            QVERIFY(QFile::link(db + to, target));
        }
        const Run r = zevaadmin({QStringLiteral("backup"), db, target});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QLatin1String("is the program's database")), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(db + to));
    }

    // The copy reads one snapshot of the source without its write lock: a
    // save on the source made while a copy of 300,000 rows is under way
    // completes at once (it waited out its 3 s and failed while the copy
    // held the lock), and the copy holds the rows as they were when it began.
    void copyLetsTheSourceBeSaved()
    {
        const QString source = m_dir.filePath(QStringLiteral("copy-source.db"));
        const QString target = m_dir.filePath(QStringLiteral("copy-target.db"));
        QVERIFY(QFile::copy(m_db, source));
        {
            auto s = srv::Session::open(source);
            s->runScript(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
                "INSERT INTO Billing__tbZevaDepartment (code, Description) SELECT 'ZD' || i, 'WARD' FROM n"));
        }
        // A new database's log holds its schema: the copy is under way once
        // the target's log has grown 2 MB past that (the copied codes).
        qint64 schemaLog = 0;
        {
            const QString fresh = m_dir.filePath(QStringLiteral("fresh.db"));
            auto f = srv::Session::open(fresh);
            schemaLog = QFileInfo(fresh + QStringLiteral("-wal")).size();
        }
        std::atomic<bool> done{false};
        int rc = -1;
        QString text, errors;
        std::thread copy([&] {
            QTextStream out(&text), err(&errors);
            rc = admin::copyDatabase(source, target, out, err);
            done = true;
        });
        QElapsedTimer waited;
        waited.start();
        while (!done && QFileInfo(target + QStringLiteral("-wal")).size() < schemaLog + (2 << 20)
               && waited.elapsed() < 60000)
            QTest::qSleep(20);
        bool savedDuringCopy = false;
        QString error;
        try {
            auto s = srv::Session::open(source);
            s->setBusyTimeout(3000);
            s->beginTransaction();
            s->execute(QStringLiteral("insert into Billing..tbZevaDepartment (code, Description) values ('SAVED', 'WARD')"));
            s->commit();
            savedDuringCopy = !done;
        } catch (const srv::SqlError &e) {
            error = e.message();
        }
        copy.join();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(rc == 0, qPrintable(errors));
        QVERIFY2(savedDuringCopy, "the save ended after the copy: it waited for the copy's lock");
        auto copied = srv::Session::open(target);
        QCOMPARE(copied->runQuery(QStringLiteral("SELECT count(*) AS n FROM Billing__tbZevaDepartment WHERE code = 'SAVED'"))
                     .rows.front().front(),
                 QVariant(0LL));
        auto live = srv::Session::open(source);
        const QString all = QStringLiteral("SELECT count(*) AS n FROM Billing__tbZevaDepartment");
        QCOMPARE(live->runQuery(all).rows.front().front().toLongLong(),
                 copied->runQuery(all).rows.front().front().toLongLong() + 1);
    }

    // The copy goes into a new database only: a target holding any row of
    // its own in a table the copy fills is refused whole and left as it
    // was; one holding no more than a new database's schema puts there (its
    // counters at zero) takes the copy.
    void copyRefusesATargetHoldingRows_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("named");
        QTest::newRow("a code of its own") << "INSERT INTO Billing__tbZevaDepartment (code, Description) VALUES ('X', 'Y')"
                                           << "Billing__tbZevaDepartment (1 rows)";
        QTest::newRow("a counter moved on") << "UPDATE Billing__tbZevaBSNum SET BSNum = 7" << "Billing__tbZevaBSNum (1 rows)";
        QTest::newRow("a counter's row doubled") << "INSERT INTO Billing__tbZEVALastRefNum (Refnum) VALUES (0)"
                                                 << "Billing__tbZEVALastRefNum (2 rows)";
        QTest::newRow("what a new database holds") << "" << "";
    }
    void copyRefusesATargetHoldingRows()
    {
        QFETCH(QString, change);
        QFETCH(QString, named);
        const QString target = m_dir.filePath(QStringLiteral("held-%1.db").arg(QTest::currentDataTag()));
        auto t = srv::Session::open(target);
        if (!change.isEmpty())
            t->runScript(change);
        const QString all = QStringLiteral("SELECT count(*) AS n, max(code) AS c FROM Billing__tbZevaDepartment");
        const srv::Rows before = t->runQuery(all).rows;
        QString text, errors;
        QTextStream out(&text), err(&errors);
        const int rc = admin::copyDatabase(m_db, target, out, err);
        err.flush();
        if (named.isEmpty()) {
            QVERIFY2(rc == 0, qPrintable(errors));
            return;
        }
        QCOMPARE(rc, 1);
        QVERIFY2(errors.contains(QLatin1String("holds data already: ") + named), qPrintable(errors));
        QCOMPARE(t->runQuery(all).rows, before);
    }

private:
    QTemporaryDir m_dir;
    QString m_db;
};

QTEST_GUILESS_MAIN(TestZevaAdmin)
#include "test_zevaadmin.moc"
