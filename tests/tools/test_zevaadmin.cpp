// zevaadmin on a small fixture database: commands from a file or standard
// input printed as CSV, the integrity check with the server's collations,
// a backup taken while another connection is writing, the users and their
// passwords.

#include "demo/DemoData.h"
#include "platform/components/login/clsCurrentUser.h"
#include "app/SupervisorCodes.h"
#include "tools/zevaadmin/Admin.h"
#include "tools/zevaadmin/Users.h"

#include "server/Server.h"
#include "server/core/Passwords.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <csignal>
#include <thread>

#include "tests/tools/ZevaadminRun.h"

#include <poll.h>
#include <pty.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testsupport::Run;
using testsupport::zevaadmin;

// The stored hashes: each user's, the user-settings password's under
// "settings" and each supervisor code's under its name.
QMap<QString, QString> storedHashes(const QString &db)
{
    auto s = srv::Session::open(db);
    QMap<QString, QString> hashes;
    for (const auto &row : s->runQuery(QStringLiteral("SELECT employeeid, PasswordHash FROM password__tbpasswordmain")).rows)
        hashes.insert(row[0].toString(), row[1].toString());
    const srv::Rows settings = s->runQuery(QStringLiteral("SELECT ReceivablePassword, CommissionPassword, "
                                                          "MaintenancePassword, ModifyPackagePassword "
                                                          "FROM Patient_Data__tbHospitalInfo")).rows;
    const char *const owners[] = {"settings", "commission", "maintenance", "package"};
    for (int i = 0; i < 4; ++i)
        hashes.insert(QString::fromLatin1(owners[i]), settings.empty() ? QString() : settings.front().value(i).toString());
    return hashes;
}

// zevaadmin with a terminal for its standard input and output (as an
// administrator types at it): ANSWERS are typed in turn, each after the
// text before it has been asked. Everything the terminal showed is returned.
Run zevaadminAtTerminal(const QStringList &args, const QList<QPair<QString, QByteArray>> &answers)
{
    const QByteArray program = ZEVA_BINARY_DIR "/tools/zevaadmin/zevaadmin";
    std::vector<QByteArray> argBytes{program};
    for (const QString &a : args)
        argBytes.push_back(a.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0)
        return {};
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    QByteArray shown;
    auto readFor = [&](int ms) {
        pollfd p{master, POLLIN, 0};
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms && ::poll(&p, 1, 50) >= 0) {
            if (p.revents & POLLIN) {
                char buf[512];
                const ssize_t n = ::read(master, buf, sizeof buf);
                if (n <= 0)
                    return false;
                shown.append(buf, n);
                return true;
            }
            if (p.revents & (POLLHUP | POLLERR))
                return false;
        }
        return false;
    };
    for (const auto &[asked, typed] : answers) {
        QElapsedTimer waited;
        waited.start();
        while (!QString::fromUtf8(shown).contains(asked) && waited.elapsed() < 20000)
            if (!readFor(200) && waitpid(pid, nullptr, WNOHANG) == pid)
                break;
        if (::write(master, typed.constData(), size_t(typed.size())) < 0)
            break;
    }
    while (readFor(30000)) {
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ::close(master);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, QString::fromUtf8(shown), QString()};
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
        makeFixture(m_db);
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
        s->execute("update password..tbpasswordmain set Position = 'COMMITTED' where employeeid = '1001'");
        s->beginTransaction();
        s->execute("update password..tbpasswordmain set Position = 'NOT YET' where employeeid = '1001'");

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

    // A backup killed in the middle of its copy (SIGKILL, nothing of its
    // own runs) leaves its hidden scratch folder with part of the copy and
    // no backup; the next backup, of the same name or of the next day's,
    // removes that folder and leaves only its own, good copy.
    void killedBackupLeavesNothingAfterTheNext_data()
    {
        QTest::addColumn<QString>("next"); // the next backup's name
        QTest::newRow("the same name again") << "zeva-backup-1.db";
        QTest::newRow("the next day's name") << "zeva-backup-2.db";
    }
    void killedBackupLeavesNothingAfterTheNext()
    {
        QFETCH(QString, next);
        // About 60 MB, so the copy takes long enough to be caught in it.
        const QString source = m_dir.filePath(QStringLiteral("killed-source.db"));
        if (!QFileInfo::exists(source)) {
            QVERIFY(QFile::copy(m_db, source));
            auto s = srv::Session::open(source);
            s->runScript(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600000) "
                "INSERT INTO Billing__tbZevaDepartment (code, Description) SELECT 'ZK' || i, "
                "'WARD ' || i || ' OF THE KILLED COPY, A DESCRIPTION LONG ENOUGH TO FILL PAGES' FROM n"));
        }
        const QDir folder(m_dir.filePath(QStringLiteral("killed-%1").arg(QTest::currentDataTag())));
        QVERIFY(QDir().mkpath(folder.path()));
        const QString first = folder.filePath(QStringLiteral("zeva-backup-1.db"));
        const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

        // Killed once the copy is under way (its scratch file holds pages);
        // a machine fast enough to finish first is given another try.
        QString left;
        for (int attempt = 0; attempt < 5 && left.isEmpty(); ++attempt) {
            QFile::remove(first);
            QProcess p;
            p.start(QStringLiteral(ZEVA_BINARY_DIR "/tools/zevaadmin/zevaadmin"),
                    {QStringLiteral("backup"), source, first});
            QVERIFY(p.waitForStarted(30000));
            QString scratch;
            while (p.state() == QProcess::Running && scratch.isEmpty()) {
                for (const QFileInfo &f : folder.entryInfoList({QStringLiteral(".zeva-backup-1.db.scratch-*")}, all))
                    if (QFileInfo(f.filePath() + QStringLiteral("/zeva-backup-1.db")).size() > 0)
                        scratch = f.filePath();
                if (scratch.isEmpty())
                    QTest::qSleep(1);
            }
            if (!scratch.isEmpty())
                ::kill(pid_t(p.processId()), SIGKILL);
            p.waitForFinished(60000);
            if (!scratch.isEmpty() && p.exitStatus() == QProcess::CrashExit)
                left = scratch;
        }
        QVERIFY2(!left.isEmpty(), "no backup was caught in its copy");
        QVERIFY(!QFileInfo::exists(first));
        QVERIFY(QFileInfo(left + QStringLiteral("/zeva-backup-1.db")).size() > 0);

        const Run r = zevaadmin({QStringLiteral("backup"), source, folder.filePath(next)});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(folder.entryList(all), QStringList{next});
        QCOMPARE(zevaadmin({QStringLiteral("check"), folder.filePath(next)}).out, QStringLiteral("ok\n"));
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
            s->execute("insert into Billing..tbZevaDepartment (code, Description) values ('SAVED', 'WARD')");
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
                                           << "in 1 table: Billing__tbZevaDepartment (1 row).";
        QTest::newRow("a counter moved on") << "UPDATE Billing__tbZevaBSNum SET BSNum = 7"
                                            << "in 1 table: Billing__tbZevaBSNum (1 row).";
        QTest::newRow("a counter's row doubled") << "INSERT INTO Billing__tbZEVALastRefNum (Refnum) VALUES (0)"
                                                 << "in 1 table: Billing__tbZEVALastRefNum (2 rows).";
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
        QVERIFY2(errors.contains(QLatin1String("holds data already ") + named), qPrintable(errors));
        QCOMPARE(t->runQuery(all).rows, before);
    }

    // Copied into a database in use, the refusal counts the tables that hold
    // rows and names the first five only (one line, not sixty names).
    void copyIntoADatabaseInUseNamesAFew()
    {
        const QString target = m_dir.filePath(QStringLiteral("in-use.db"));
        QVERIFY(QFile::copy(m_db, target));
        QString text, errors;
        QTextStream out(&text), err(&errors);
        QCOMPARE(admin::copyDatabase(m_db, target, out, err), 1);
        err.flush();
        static const QRegularExpression refusal(QStringLiteral(
            "^The copy failed, nothing was written: the target database holds data already in (\\d+) tables: "
            "(\\w+ \\(\\d+ rows?\\), ){4}\\w+ \\(\\d+ rows?\\) and (\\d+) more\\. "
            "Copy into a new, empty database\\.\n$"));
        const QRegularExpressionMatch m = refusal.match(errors);
        QVERIFY2(m.hasMatch(), qPrintable(errors));
        QVERIFY(m.captured(1).toInt() > 5);
        QCOMPARE(m.captured(3).toInt(), m.captured(1).toInt() - 5);
    }

    // The users as the administrator sees them: every demo user with the
    // name, position and department the demo gives, whether each may open
    // the user settings, and "none" for a password until one is set (the
    // fixture is filled without passwords). Columns two spaces past the
    // longest entry: Name "JOSEPH R. MANALANG" (18), Position "CREDIT AND
    // COLLECTION MANAGER" (29).
    void usersListsEveryUser()
    {
        const QString db = m_dir.filePath(QStringLiteral("users.db"));
        makeFixture(db); // as the demo makes it (other tests change the shared one)
        QCOMPARE(zevaadmin({QStringLiteral("password"), db, QStringLiteral("1003")}, "x1\n").code, 0);
        QCOMPARE(zevaadmin({QStringLiteral("password"), db, QStringLiteral("package")}, "k1\n").code, 0);
        const Run r = zevaadmin({QStringLiteral("users"), db});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QStringLiteral(
            "Code  Name                Position                       Dept  Active  Settings  Password\n"
            "1001  ROMEO D. FAJARDO    CREDIT AND COLLECTION MANAGER  7     yes     yes       none\n"
            "1002  LORNA S. DIZON      RECEIVABLE CLERK               7     yes     no        none\n"
            "1003  JOSEPH R. MANALANG  RECEIVABLE CLERK               7     yes     no        set\n"
            "1004  EVELYN B. CORTEZ    BILLING CLERK                  2     yes     no        none\n"
            "1005  MARK A. SORIANO     CASHIER                        47    yes     no        none\n"
            "1006  IRENE C. LAUREL     REPORTS VIEWER                 7     yes     no        none\n"
            "User-settings password: none\n"
            "Commission code: none\n"
            "Maintenance code: none\n"
            "Package code: set\n"));
    }

    // A password read from standard input (one line, its line end not
    // part of it) is stored as the log-in checks it: an Argon2id hash with
    // the interactive limits (libsodium's: 2 passes over 64 MiB, so
    // "m=65536,t=2,p=1"), which the typed text matches and nothing else
    // does; no other user's hash changes.
    void passwordFromStandardInput_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("password");
        // What the log-in answers to the user code and that password: empty
        // when it lets the user in; a billing clerk's password matches, but
        // the department may not use this program.
        QTest::addColumn<QString>("logIn");
        const QString in, notHere = QStringLiteral("This user may not use this program.");
        QTest::newRow("a line") << "1002" << QByteArray("N3w clerk pass\n") << "N3w clerk pass" << in;
        QTest::newRow("a Windows line end") << "1002" << QByteArray("abc-123\r\n") << "abc-123" << in;
        QTest::newRow("no line end") << "1006" << QByteArray("viewer") << "viewer" << in;
        QTest::newRow("spaces kept, second line ignored") << "1001" << QByteArray(" two  words \nnext\n")
                                                          << " two  words " << in;
        QTest::newRow("letters beyond ASCII") << "1001" << QByteArray("Pe\xc3\xb1" "a-\xc3\x91\n") << "Pe\u00f1a-\u00d1"
                                              << in;
        QTest::newRow("a user code typed with spaces") << " 1004 " << QByteArray("billing\n") << "billing" << notHere;
        QTest::newRow("the user-settings password") << "settings" << QByteArray("settings 2\n") << "settings 2"
                                                    << QString();
        // The supervisor codes: typed into boxes that upper-case them, so the
        // code matches in any letter case and nothing else does.
        QTest::newRow("the commission code") << "commission" << QByteArray("x-ray.2026\n") << "x-ray.2026" << QString();
        QTest::newRow("the maintenance code") << "maintenance" << QByteArray("Maint 7\n") << "Maint 7" << QString();
        QTest::newRow("the package code") << "package" << QByteArray(" pkg\n") << " pkg" << QString();
    }
    void passwordFromStandardInput()
    {
        QFETCH(QString, who);
        QFETCH(QByteArray, input);
        QFETCH(QString, password);
        QFETCH(QString, logIn);
        const QString db = m_dir.filePath(QStringLiteral("pw-%1.db").arg(QTest::currentDataTag()));
        QVERIFY(QFile::copy(m_db, db));
        const QMap<QString, QString> before = storedHashes(db);
        const Run r = zevaadmin({QStringLiteral("password"), db, who}, input);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(!r.out.contains(password));
        const QString code = who.trimmed();
        QMap<QString, QString> after = storedHashes(db);
        const QString hash = after.take(code);
        QVERIFY2(hash.startsWith(QLatin1String("$argon2id$v=19$m=65536,t=2,p=1$")), qPrintable(hash));
        QMap<QString, QString> others = before;
        others.remove(code);
        QCOMPARE(after, others);
        if (srv::isSupervisorCode(code)) {
            QCOMPARE(r.out, QStringLiteral("The %1 code is set.\n").arg(code));
            // As the code boxes compare it: typed as given or in another
            // letter case, never with a letter more.
            QCOMPARE(supervisor::checkCode(hash, password), supervisor::CodeCheck::Matches);
            QCOMPARE(supervisor::checkCode(hash, password.toLower()), supervisor::CodeCheck::Matches);
            QCOMPARE(supervisor::checkCode(hash, password + QLatin1Char('X')), supervisor::CodeCheck::Wrong);
            return;
        }
        if (code == QLatin1String("settings")) {
            QVERIFY(srv::passwordMatches(hash, password));
            QVERIFY(!srv::passwordMatches(hash, password + QLatin1Char('\n')));
            return;
        }
        // The log-in itself takes it, and only it.
        for (const QString &typed : {password, password + QLatin1Char('!')}) {
            clsCurrentUser user;
            user.DatabaseFile = db;
            user.PasswordDeptCode = QStringLiteral("7");
            user.openDatabase();
            QString why;
            const bool right = typed == password;
            QCOMPARE(user.Login(code, typed, &why), right && logIn.isEmpty());
            QCOMPARE(why, right ? logIn : QStringLiteral("Invalid user code or password."));
        }
    }

    // A supervisor code is stored as its box compares it (trimmed,
    // upper-cased, at most as long as the box holds), and what no box can
    // type is refused with the reason: a code stored is one a box can match.
    void supervisorCodeRule_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("box");    // as typed into the box; empty: refused
        QTest::addColumn<QString>("refusal"); // why, when refused
        const QByteArray forty(40, 'k'), fortyOne(41, 'k'), million(1000000, 'm');
        QTest::newRow("spaces only") << "commission" << QByteArray("   \n") << ""
                                     << "The code is empty once its leading and trailing spaces are dropped, and no "
                                        "code box opens on an empty code. Nothing was changed.";
        QTest::newRow("a leading space") << "maintenance" << QByteArray(" abc\n") << "abc" << "";
        QTest::newRow("spaces around, typed without") << "package" << QByteArray("  Pkg 7  \n") << "PKG 7" << "";
        QTest::newRow("40 letters, as many as the box holds")
            << "maintenance" << forty + '\n' << QString::fromLatin1(forty) << "";
        QTest::newRow("41 letters") << "commission" << fortyOne + '\n' << ""
                                    << "The code is 41 characters long without its leading and trailing spaces; a "
                                       "code box holds at most 40. Nothing was changed.";
        QTest::newRow("a NUL byte") << "package" << QByteArray("ab\0cd\n", 6) << ""
                                    << "The code holds a control character, which no code box can take. Nothing was "
                                       "changed.";
        QTest::newRow("a tab") << "maintenance" << QByteArray("ab\tcd\n") << ""
                               << "The code holds a control character, which no code box can take. Nothing was "
                                  "changed.";
        // A box takes neither at the end either; trimmed first, the code
        // would be stored without it.
        QTest::newRow("a tab at the end") << "commission" << QByteArray("abcd\t\n") << ""
                                          << "The code holds a control character, which no code box can take. "
                                             "Nothing was changed.";
        QTest::newRow("a carriage return at the end, no line end")
            << "package" << QByteArray("abcd\r") << ""
            << "The code holds a control character, which no code box can take. Nothing was changed.";
        QTest::newRow("1,000,000 characters") << "maintenance" << million + '\n' << ""
                                              << "The code is 1000000 characters long without its leading and "
                                                 "trailing spaces; a code box holds at most 40. Nothing was changed.";
    }
    void supervisorCodeRule()
    {
        QFETCH(QString, who);
        QFETCH(QByteArray, input);
        QFETCH(QString, box);
        QFETCH(QString, refusal);
        const QString db = m_dir.filePath(QStringLiteral("code-%1.db").arg(QTest::currentDataTag()));
        QVERIFY(QFile::copy(m_db, db));
        const QMap<QString, QString> before = storedHashes(db);
        const Run r = zevaadmin({QStringLiteral("password"), db, who}, input);
        if (box.isEmpty()) {
            QCOMPARE(r.code, 1);
            QCOMPARE(r.err, refusal + QLatin1Char('\n'));
            QCOMPARE(storedHashes(db), before);
            return;
        }
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.out, QStringLiteral("The %1 code is set.\n").arg(who));
        // The box holds what is typed up to its length; what it holds matches.
        QVERIFY(box.size() <= supervisor::codeLength());
        const QString hash = storedHashes(db).value(who);
        QCOMPARE(supervisor::checkCode(hash, box), supervisor::CodeCheck::Matches);
        QCOMPARE(supervisor::checkCode(hash, QStringLiteral(" ") + box.toLower() + QStringLiteral(" ")),
                 supervisor::CodeCheck::Matches);
        QCOMPARE(supervisor::checkCode(hash, box + QLatin1Char('K')), supervisor::CodeCheck::Wrong);
        QCOMPARE(supervisor::checkCode(hash, QString()), supervisor::CodeCheck::Wrong);
        // Typed with a tab or a carriage return after it, no box holds it.
        QCOMPARE(supervisor::checkCode(hash, box + QLatin1Char('\t')), supervisor::CodeCheck::Wrong);
        QCOMPARE(supervisor::checkCode(hash, box + QLatin1Char('\r')), supervisor::CodeCheck::Wrong);
    }

    // What is refused changes nothing and says why.
    void passwordRefusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such user") << QStringList{"password", "DB", "9999"} << QByteArray("pw\n")
                                      << "There is no user 9999 in the database. Nothing was changed.";
        QTest::newRow("an empty password") << QStringList{"password", "DB", "1002"} << QByteArray("\n")
                                           << "An empty password is not allowed; nothing was changed.";
        // An empty line however it ends, and whatever follows it: the
        // password is the first line alone.
        QTest::newRow("an empty Windows line") << QStringList{"password", "DB", "1002"} << QByteArray("\r\n")
                                               << "An empty password is not allowed; nothing was changed.";
        QTest::newRow("an empty line, a password after it")
            << QStringList{"password", "DB", "1002"} << QByteArray("\nsecret\n")
            << "An empty password is not allowed; nothing was changed.";
        QTest::newRow("an empty user-settings password") << QStringList{"password", "DB", "settings"} << QByteArray("\n")
                                                         << "An empty password is not allowed; nothing was changed.";
        QTest::newRow("no input") << QStringList{"password", "DB", "1002"} << QByteArray()
                                  << "No password on standard input; nothing was changed.";
        // Latin-1's n with tilde, and a byte no UTF-8 text holds: stored as
        // U+FFFD each would match other bytes, and the password typed at the
        // log-in (sent as UTF-8) would not match.
        QTest::newRow("Latin-1, not UTF-8") << QStringList{"password", "DB", "1002"} << QByteArray("contrase\xf1" "a\n")
                                            << "The password is not valid UTF-8; nothing was changed.";
        QTest::newRow("a byte 0xff") << QStringList{"password", "DB", "settings"} << QByteArray("contrase\xff" "a\n")
                                     << "The password is not valid UTF-8; nothing was changed.";
        QTest::newRow("the password on the command line") << QStringList{"password", "DB", "1002", "secret"}
                                                          << QByteArray("pw\n") << "Usage:";
        QTest::newRow("no such database") << QStringList{"password", "MISSING", "1002"} << QByteArray("pw\n")
                                          << "does not exist";
        QTest::newRow("users of no such database") << QStringList{"users", "MISSING"} << QByteArray() << "does not exist";
    }
    void passwordRefusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QString, message);
        const QString db = m_dir.filePath(QStringLiteral("refused.db"));
        if (!QFileInfo::exists(db))
            QVERIFY(QFile::copy(m_db, db));
        const QString missing = m_dir.filePath(QStringLiteral("missing.db"));
        args.replaceInStrings(QStringLiteral("MISSING"), missing).replaceInStrings(QStringLiteral("DB"), db);
        const QMap<QString, QString> before = storedHashes(db);
        const Run r = zevaadmin(args, input);
        QVERIFY(r.code != 0);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(storedHashes(db), before);
        QVERIFY(!QFileInfo::exists(missing));
    }

    // At a terminal the password is asked twice and never shown: what the
    // terminal displays holds the questions, not the typed text. Two
    // different answers change nothing.
    void passwordAtTerminal_data()
    {
        QTest::addColumn<QByteArray>("again");
        QTest::addColumn<bool>("stored");
        QTest::newRow("the same twice") << QByteArray("Typed s3cret\n") << true;
        QTest::newRow("a different second") << QByteArray("Typed s3cres\n") << false;
    }
    void passwordAtTerminal()
    {
        QFETCH(QByteArray, again);
        QFETCH(bool, stored);
        const QString db = m_dir.filePath(QStringLiteral("tty-%1.db").arg(stored));
        QVERIFY(QFile::copy(m_db, db));
        const QMap<QString, QString> before = storedHashes(db);
        const Run r = zevaadminAtTerminal({QStringLiteral("password"), db, QStringLiteral("1002")},
                                          {{QStringLiteral("New password for user 1002: "), QByteArray("Typed s3cret\n")},
                                           {QStringLiteral("Type it again: "), again}});
        QVERIFY2(r.out.contains(QLatin1String("Type it again: ")), qPrintable(r.out));
        QVERIFY2(!r.out.contains(QLatin1String("s3cre")), qPrintable(r.out));
        const QString hash = storedHashes(db).value(QStringLiteral("1002"));
        if (stored) {
            QCOMPARE(r.code, 0);
            QVERIFY2(r.out.contains(QLatin1String("The password of user 1002 is set.")), qPrintable(r.out));
            QVERIFY(srv::passwordMatches(hash, QStringLiteral("Typed s3cret")));
        } else {
            QCOMPARE(r.code, 1);
            QVERIFY2(r.out.contains(QLatin1String("The two passwords differ; nothing was changed.")), qPrintable(r.out));
            QCOMPARE(storedHashes(db), before);
        }
    }

private:
    static void makeFixture(const QString &file)
    {
        auto s = srv::Session::open(file);
        s->beginTransaction();
        demo::DemoOptions options;
        options.patients = 5;
        demo::fillDemoData(*s, options);
        s->commit();
    }

    QTemporaryDir m_dir;
    QString m_db;
};

QTEST_GUILESS_MAIN(TestZevaAdmin)
#include "test_zevaadmin.moc"
