// The test databases of the PostgreSQL runs go away as their tests end, so
// the test cluster stays small however many tests run: a database belongs to
// the test function that made it and is dropped once that test is over, the
// rest when the program ends (its tests passed or failed), and those of a
// program that was killed by the next test program that makes one. The
// programs checked are this one, started again in a child mode.

#include "server/Server.h"
#include "tests/support/TestEngine.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>

namespace {

// The names of the cluster's databases that WHERE picks ($1 is VALUE).
QStringList databases(const char *where, const QString &value)
{
    PGconn *admin = PQconnectdb(testsupport::pgSetting(QStringLiteral("postgres")).toUtf8().constData());
    QStringList out;
    if (PQstatus(admin) == CONNECTION_OK) {
        const QByteArray v = value.toUtf8();
        const char *values[] = {v.constData()};
        PGresult *r = PQexecParams(admin,
                                   QByteArray("SELECT datname FROM pg_database WHERE ") + where + " ORDER BY datname",
                                   1, nullptr, values, nullptr, nullptr, 0);
        for (int i = 0; i < PQntuples(r); ++i)
            out << QString::fromUtf8(PQgetvalue(r, i, 0));
        PQclear(r);
    }
    PQfinish(admin);
    return out;
}

QStringList databasesStartingWith(const QString &prefix) { return databases("starts_with(datname, $1)", prefix); }

bool exists(const QString &setting)
{
    return !databases("datname = $1", setting.mid(setting.lastIndexOf(QStringLiteral("dbname=")) + 7)).isEmpty();
}

const QByteArray FixtureKey = "marks";

// "t<pid>_": how the databases of process PID begin.
QString prefixOf(qint64 pid)
{
    return QStringLiteral("t%1_").arg(pid);
}

// A table with one row written through a session on SETTING.
void writeRow(const QString &setting, const QString &value)
{
    auto s = srv::Session::open(setting);
    s->runScript(QStringLiteral("CREATE TABLE IF NOT EXISTS Billing__tstMarks (Mark TEXT);"
                                "INSERT INTO Billing__tstMarks VALUES ('%1')")
                     .arg(value));
}

QString marks(const QString &setting)
{
    auto s = srv::Session::open(setting);
    QStringList out;
    for (const auto &row : s->runQuery(QStringLiteral("SELECT Mark FROM Billing__tstMarks ORDER BY Mark")).rows)
        out << row.value(0).toString();
    return out.join(QLatin1Char(','));
}

} // namespace

// The child run: what one test program does with its databases, one case
// failing on purpose.
class ChildRun : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_whole, m_first;
    const QByteArray m_key = FixtureKey;

private slots:
    void initTestCase() { m_whole = testsupport::testDatabase(m_dir.filePath(QStringLiteral("whole.db"))); }
    void first()
    {
        m_first = testsupport::testDatabase(m_dir.filePath(QStringLiteral("first.db")));
        srv::Session::open(m_first); // opened and closed, as a test does
    }
    // The next database made drops those of tests that have ended; one of
    // the whole program stays.
    void nextDropsTheEnded()
    {
        testsupport::testDatabase(m_dir.filePath(QStringLiteral("second.db")));
        QVERIFY(!exists(m_first));
        QVERIFY(exists(m_whole));
    }
    void failsHoldingOne()
    {
        const QString held = testsupport::testDatabase(m_dir.filePath(QStringLiteral("held.db")));
        new std::unique_ptr<srv::Session>(srv::Session::open(held)); // still open when the program ends
        QFAIL("failing on purpose");
    }
    // A fixture that fails is not kept as the template: the next test with
    // the same fixture fills it again.
    void brokenFixture()
    {
        testsupport::testDatabase(m_dir.filePath(QStringLiteral("broken.db")), m_key, [](const QString &setting) {
            writeRow(setting, QStringLiteral("half"));
            QFAIL("fixture failing on purpose");
        });
    }
    void fixtureAfterBroken()
    {
        const QString db = testsupport::testDatabase(m_dir.filePath(QStringLiteral("whole.db")), m_key,
                                                     [](const QString &setting) { writeRow(setting, QStringLiteral("whole")); });
        QCOMPARE(marks(db), QStringLiteral("whole"));
    }
};

class TestTestDatabases : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Starts this program in MODE as P.
    static bool startChild(QProcess &p, const QByteArray &mode)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZEVA_TESTDB_CHILD"), QString::fromLatin1(mode));
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {});
        return p.waitForStarted();
    }

    // This program in MODE; its output in OUT, its process id returned.
    static qint64 runChild(const QByteArray &mode, QString *out = nullptr, int *exitCode = nullptr)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        if (!startChild(p, mode))
            return -1;
        const qint64 pid = p.processId();
        p.waitForFinished(300000);
        if (out)
            *out = QString::fromUtf8(p.readAll());
        if (exitCode)
            *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return pid;
    }

private slots:
    void initTestCase() { ZEVA_ENGINE_OR_SKIP(); }

    // Passing or failing, a program leaves none of its databases behind.
    void programLeavesNothing()
    {
        QString out;
        int code = 0;
        const qint64 pid = runChild("run", &out, &code);
        QVERIFY(pid > 0);
        QVERIFY2(out.contains(QLatin1String("PASS   : ChildRun::nextDropsTheEnded()")), qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("PASS   : ChildRun::fixtureAfterBroken()")), qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("FAIL!  : ChildRun::failsHoldingOne()")), qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("FAIL!  : ChildRun::brokenFixture()")), qPrintable(out));
        QCOMPARE(code, 2); // the two failures
        QCOMPARE(databasesStartingWith(prefixOf(pid)), QStringList());
    }

    // A killed program's databases are dropped by the next program that
    // makes one, while a running program's are kept.
    void killedProgramsDatabasesGoNextRun()
    {
        // Made first: this program has swept already, the child below sweeps.
        const QString mine = testsupport::testDatabase(m_dir.filePath(QStringLiteral("mine.db")));
        // The child stops itself once its databases are made: while it is
        // stopped it is still running, so no test program beside this one
        // may sweep them before they are counted.
        QProcess child;
        QVERIFY(startChild(child, "killed"));
        const qint64 killed = child.processId();
        QByteArray said;
        while (!said.contains("made\n") && child.waitForReadyRead(300000))
            said += child.readAllStandardOutput();
        QVERIFY2(said.contains("made\n"), said.constData());
        QCOMPARE(databasesStartingWith(prefixOf(killed)).size(), 2); // the fixture's template and its copy
        child.kill();
        QVERIFY(child.waitForFinished(300000));
        runChild("make one");
        QCOMPARE(databasesStartingWith(prefixOf(killed)), QStringList());
        QVERIFY(exists(mine));
    }

    // Copies of one fixture come from a template of the program's, filled
    // once; each copy is a database of its own.
    void fixtureFilledOnce()
    {
        const QByteArray key = FixtureKey;
        int filled = 0;
        const auto fill = [&filled](const QString &setting) {
            ++filled;
            writeRow(setting, QStringLiteral("fixture"));
        };
        const QString a = testsupport::testDatabase(m_dir.filePath(QStringLiteral("a.db")), key, fill);
        writeRow(a, QStringLiteral("only a"));
        const QString b = testsupport::testDatabase(m_dir.filePath(QStringLiteral("b.db")), key, fill);
        QCOMPARE(filled, 1);
        QCOMPARE(marks(a), QStringLiteral("fixture,only a"));
        QCOMPARE(marks(b), QStringLiteral("fixture"));
        QCOMPARE(databasesStartingWith(testsupport::detail::ownPrefix() + QStringLiteral("fixture_")).size(), 1);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray mode = qgetenv("ZEVA_TESTDB_CHILD");
    if (mode == "killed") {
        auto s = srv::Session::open(testsupport::testDatabase(
            QStringLiteral("killed.db"), FixtureKey, [](const QString &setting) { writeRow(setting, QStringLiteral("fixture")); }));
        std::fputs("made\n", stdout);
        std::fflush(stdout);
        std::raise(SIGSTOP); // killed by the parent once it has counted
        return 0;
    }
    if (mode == "make one") {
        testsupport::testDatabase(QStringLiteral("one.db"));
        return 0;
    }
    if (mode == "run") {
        ChildRun child;
        return QTest::qExec(&child, argc, argv);
    }
    TestTestDatabases t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_test_databases.moc"
