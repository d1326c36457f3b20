#pragma once
// The engine a test run uses. By default the embedded server on a file; a
// test registered with zeva_test(... ENGINES both) runs a second time with
// ZEVA_ENGINE=postgresql, on a database copied from a schema template in the
// cluster ZEVA_TEST_PG names (scripts/test.sh starts one), or from a
// template of the test's fixture. Without a cluster that run is skipped with
// a message, never passed as if tested.
//
// A test's PostgreSQL databases go away as its files do: each belongs to the
// test function that made it (one made in initTestCase to the whole
// program) and is dropped once that test has ended and nothing is connected
// to it; whatever is left is dropped when the program ends, its tests passed
// or failed. Every name starts with the program's process and machine
// ("t<pid>_<host>_"), so the databases of a program that was killed or
// crashed are dropped by the next test program that makes one.

#include "server/Server.h"
#include "server/core/PgSchema.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QString>
#include <QSysInfo>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <QtTest>
#include <vector>

#include <libpq-fe.h>
#include <unistd.h>

namespace testsupport {

inline bool onPostgres()
{
    return qEnvironmentVariable("ZEVA_ENGINE") == QLatin1String("postgresql");
}

// The message the skipped PostgreSQL run prints (ctest reports it as skipped).
inline const char *noClusterMessage()
{
    return "no PostgreSQL test cluster (ZEVA_TEST_PG unset; scripts/test.sh starts one)";
}

namespace detail {

inline QString serverSetting(const QString &dbname)
{
    return qEnvironmentVariable("ZEVA_TEST_PG") + QStringLiteral(" dbname=") + dbname;
}

// The database a setting made by serverSetting names ("" for a file).
inline QString databaseOf(const QString &setting)
{
    const qsizetype at = setting.lastIndexOf(QStringLiteral(" dbname="));
    return at < 0 ? QString() : setting.mid(at + 8).trimmed();
}

inline bool runOn(PGconn *c, const QByteArray &sql, QString *error)
{
    PGresult *r = PQexec(c, sql.constData());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok && error)
        *error = QString::fromUtf8(PQresultErrorMessage(r));
    PQclear(r);
    return ok;
}

// The first column of every row of SQL (none when it fails).
inline QStringList column(PGconn *c, const QByteArray &sql)
{
    QStringList out;
    PGresult *r = PQexec(c, sql.constData());
    if (PQresultStatus(r) == PGRES_TUPLES_OK)
        for (int i = 0; i < PQntuples(r); ++i)
            out << QString::fromUtf8(PQgetvalue(r, i, 0));
    PQclear(r);
    return out;
}

// A connection to the cluster's maintenance database; none ends the run.
inline PGconn *adminConnection()
{
    PGconn *admin = PQconnectdb(serverSetting(QStringLiteral("postgres")).toUtf8().constData());
    if (PQstatus(admin) != CONNECTION_OK)
        qFatal("PostgreSQL test cluster: %s", PQerrorMessage(admin));
    return admin;
}

// The schema is created once per cluster: a template database named after
// the schema's checksums, copied for each test database.
inline QString templateName()
{
    static const QString name = [] {
        QCryptographicHash h(QCryptographicHash::Sha1);
        for (const srv::pg::Script &s : srv::pg::schemaScripts())
            h.addData(s.checksum.toLatin1());
        return QStringLiteral("zeva_template_") + QString::fromLatin1(h.result().toHex().left(12));
    }();
    return name;
}

// "<host>": four letters of this machine's name, so a cluster shared by two
// machines never takes the other's process numbers for its own (the golden
// report runner, cmake/ReportGoldenRun.cmake, names its databases alike).
inline QString hostTag()
{
    static const QString tag = QString::fromLatin1(
        QCryptographicHash::hash(QSysInfo::machineHostName().toUtf8(), QCryptographicHash::Md5).toHex().left(4));
    return tag;
}

// "t<pid>_<host>_": how every database this program makes begins.
inline QString ownPrefix()
{
    return QStringLiteral("t%1_%2_").arg(::getpid()).arg(hostTag());
}

// Drops the databases left by test programs of this machine that are no
// longer running (killed, crashed or stopped by qFatal). Once per program,
// under the cluster-wide lock the template is made under.
inline void dropLeftovers(PGconn *admin)
{
    static const QRegularExpression made(QStringLiteral("^t([0-9]+)_([0-9a-f]{4})_"));
    for (const QString &name : column(admin, "SELECT datname FROM pg_database WHERE datname ~ '^t[0-9]+_'")) {
        const QRegularExpressionMatch m = made.match(name);
        if (!m.hasMatch() || m.captured(2) != hostTag())
            continue;
        const pid_t pid = pid_t(m.captured(1).toLongLong());
        if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        runOn(admin, ("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)").toUtf8(), nullptr);
    }
}

// The test function (and data row) running now; "" outside a test
// function, in initTestCase and cleanupTestCase: the whole program.
inline QString currentTest()
{
    const char *fn = QTest::currentTestFunction();
    if (!fn || !qstrcmp(fn, "initTestCase") || !qstrcmp(fn, "initTestCase_data") || !qstrcmp(fn, "cleanupTestCase"))
        return QString();
    const char *tag = QTest::currentDataTag();
    return QString::fromUtf8(fn) + QLatin1Char('/') + QString::fromUtf8(tag ? tag : "");
}

// The databases this program made and not yet dropped, each with the test
// that made it (see the top of this file).
class MadeDatabases {
public:
    static MadeDatabases &instance()
    {
        static MadeDatabases made;
        return made;
    }
    void add(const QString &name, const QString &test)
    {
        std::lock_guard lock(m_mutex);
        m_made.push_back({name, test});
    }
    // Drops those of tests that have ended that nothing is connected to
    // now; the others wait for the next call (a session closed a moment ago
    // may still be going away).
    void dropEnded(PGconn *admin)
    {
        std::lock_guard lock(m_mutex);
        const QString now = currentTest();
        std::erase_if(m_made, [&](const Made &m) {
            if (m.test.isEmpty() || m.test == now)
                return false;
            const QByteArray busy = "SELECT 1 FROM pg_stat_activity WHERE datname = '" + m.name.toUtf8() + "'";
            return column(admin, busy).isEmpty()
                && runOn(admin, ("DROP DATABASE IF EXISTS " + m.name).toUtf8(), nullptr);
        });
    }
    // Drops NAME now (waiting a moment for sessions that are closing);
    // false when it is still in use, and it is kept for later.
    bool drop(PGconn *admin, const QString &name)
    {
        std::lock_guard lock(m_mutex);
        if (!runOn(admin, ("DROP DATABASE IF EXISTS " + name).toUtf8(), nullptr))
            return false;
        std::erase_if(m_made, [&](const Made &m) { return m.name == name; });
        return true;
    }
    // NAME is gone (renamed).
    void forget(const QString &name)
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_made, [&](const Made &m) { return m.name == name; });
    }
    // The program ends: every database it made goes, whatever still holds it.
    ~MadeDatabases()
    {
        if (m_made.empty())
            return;
        PGconn *admin = PQconnectdb(serverSetting(QStringLiteral("postgres")).toUtf8().constData());
        if (PQstatus(admin) == CONNECTION_OK)
            for (const Made &m : m_made)
                runOn(admin, ("DROP DATABASE IF EXISTS " + m.name + " WITH (FORCE)").toUtf8(), nullptr);
        PQfinish(admin);
    }

private:
    MadeDatabases() = default;
    struct Made {
        QString name, test;
    };
    std::mutex m_mutex;
    std::vector<Made> m_made;
};

// A new database NAME copied from SOURCE (no session may be open on it),
// dropped as the top of this file says; on ADMIN, under the cluster lock.
inline void createCopy(PGconn *admin, const QString &name, const QString &source)
{
    QString error;
    // Copying the files is twice as fast as logging the copy for a database this small.
    if (!runOn(admin, ("CREATE DATABASE " + name + " TEMPLATE " + source + " STRATEGY FILE_COPY").toUtf8(), &error))
        qFatal("PostgreSQL test cluster: %s", qPrintable(error));
    MadeDatabases::instance().add(name, currentTest());
}

// A name for a new database of this program: the prefix, BASE made safe, a
// serial; at most the 63 bytes PostgreSQL keeps of a name.
inline QString newName(const QString &base)
{
    static std::atomic<int> serial = 0;
    const QString tail = QStringLiteral("_%1").arg(++serial);
    const QString safe = base.toLower().remove(QRegularExpression(QStringLiteral("[^a-z0-9_]")));
    return ownPrefix() + safe.left(63 - ownPrefix().size() - tail.size()) + tail;
}

// The cluster-wide lock: the schema template is made, and leftovers dropped,
// by one program at a time.
class ClusterLock {
public:
    explicit ClusterLock(PGconn *admin) : m_admin(admin) { runOn(m_admin, "SELECT pg_advisory_lock(7150001)", nullptr); }
    ~ClusterLock() { runOn(m_admin, "SELECT pg_advisory_unlock(7150001)", nullptr); }
    ClusterLock(const ClusterLock &) = delete;
    ClusterLock &operator=(const ClusterLock &) = delete;

private:
    PGconn *m_admin;
};

// A session on the maintenance database for one call; the first of the
// program drops what killed programs left, and each drops the databases of
// tests that have ended.
class Admin {
public:
    Admin() : m_conn(adminConnection())
    {
        static std::once_flag swept;
        std::call_once(swept, [this] {
            ClusterLock lock(m_conn);
            dropLeftovers(m_conn);
        });
        MadeDatabases::instance().dropEnded(m_conn);
    }
    ~Admin() { PQfinish(m_conn); }
    Admin(const Admin &) = delete;
    Admin &operator=(const Admin &) = delete;
    operator PGconn *() const { return m_conn; }

private:
    PGconn *m_conn;
};

inline bool exists(PGconn *admin, const QString &database)
{
    return !column(admin, ("SELECT 1 FROM pg_database WHERE datname = '" + database + "'").toUtf8()).isEmpty();
}

// The schema template, made when the cluster has none (under the lock).
inline QString schemaTemplate(PGconn *admin)
{
    const QString tpl = templateName();
    if (!exists(admin, tpl)) {
        QString error;
        if (!runOn(admin, ("CREATE DATABASE " + tpl).toUtf8(), &error))
            qFatal("PostgreSQL test cluster: %s", qPrintable(error));
        // Opening a session creates the schema; it closes before copies are made.
        srv::Session::open(serverSetting(tpl));
    }
    return tpl;
}

// A PostgreSQL run without a cluster ends here as skipped (ctest matches the
// message), not as a crash: a suite may open a database before
// ZEVA_ENGINE_OR_SKIP().
inline void skipWithoutCluster()
{
    if (qEnvironmentVariableIsEmpty("ZEVA_TEST_PG")) {
        std::fprintf(stdout, "SKIP   : %s\n", noClusterMessage());
        std::fflush(stdout);
        std::_Exit(0);
    }
}

// The embedded server's fixture files of this program, one per fixture
// text, in a folder that lives as long as the program; an empty name for a
// fixture whose file could not be made whole (its run failed, or left the
// file open).
struct FixtureFiles {
    QTemporaryDir dir;
    QHash<QByteArray, QString> made;
    static FixtureFiles &instance()
    {
        static FixtureFiles files;
        return files;
    }
};

} // namespace detail

// The setting of database DBNAME in the test cluster.
inline QString pgSetting(const QString &dbname) { return detail::serverSetting(dbname); }

// Runs SQL (a database made or dropped) on the test cluster's maintenance
// database; a failure ends the run.
inline void pgAdmin(const QByteArray &sql)
{
    PGconn *admin = detail::adminConnection();
    QString error;
    const bool ok = detail::runOn(admin, sql, &error);
    PQfinish(admin);
    if (!ok)
        qFatal("PostgreSQL test cluster: %s", qPrintable(error));
}

// A new, empty database with the schema for the test: on the embedded server
// FILE itself; on PostgreSQL a fresh database (its name made from FILE's base
// name) copied from the schema template.
inline QString testDatabase(const QString &file)
{
    if (!onPostgres())
        return file;
    detail::skipWithoutCluster();
    detail::Admin admin;
    const QString name = detail::newName(QFileInfo(file).completeBaseName());
    detail::ClusterLock lock(admin);
    detail::createCopy(admin, name, detail::schemaTemplate(admin));
    return detail::serverSetting(name);
}

// A new database for the test that holds a fixture. On the embedded server
// FILE, with FILL(FILE) run on it. On PostgreSQL a copy of a template of
// this program's that FILL filled the first time (FILL is given the
// template's setting and closes what it opens; KEY, the fixture's text,
// names the template): a copy costs what a copy of the empty schema does, so
// the fixture's statements are not sent again for every test. The template
// is the whole program's, dropped when it ends, so the cluster holds only
// those of the programs running.
inline QString testDatabase(const QString &file, const QByteArray &key, const std::function<void(const QString &)> &fill)
{
    if (!onPostgres()) {
        fill(file);
        return file;
    }
    detail::skipWithoutCluster();
    detail::Admin admin;
    const QString tpl = detail::ownPrefix() + QStringLiteral("fixture_")
        + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
    if (!detail::exists(admin, tpl)) {
        // Filled under the test's own name and renamed when whole; a fixture
        // that fails (or a test failed already) leaves the test this
        // database, as filled so far, and no template.
        const QString part = detail::newName(QFileInfo(file).completeBaseName());
        {
            detail::ClusterLock lock(admin);
            detail::createCopy(admin, part, detail::schemaTemplate(admin));
        }
        fill(detail::serverSetting(part));
        if (QTest::currentTestFailed())
            return detail::serverSetting(part);
        QString error;
        if (!detail::runOn(admin, ("ALTER DATABASE " + part + " RENAME TO " + tpl).toUtf8(), &error))
            qFatal("PostgreSQL test cluster: %s", qPrintable(error));
        detail::MadeDatabases::instance().forget(part);
        detail::MadeDatabases::instance().add(tpl, QString());
    }
    const QString name = detail::newName(QFileInfo(file).completeBaseName());
    detail::createCopy(admin, name, tpl);
    return detail::serverSetting(name);
}

// A new database for the test holding what RUN(connection) writes, opened
// with OPEN(setting) (a session or a connection); its setting in SETTING.
// The database is a copy of a template RUN filled once per program (KEY, the
// fixture's text, names it): on the embedded server a file, copied before it
// is opened (a new file's schema costs more than the copy), on PostgreSQL a
// database.
template <class Open, class Run>
auto openWithFixture(const QString &file, const QByteArray &key, Open open, Run run, QString &setting)
{
    if (!onPostgres()) {
        setting = file;
        auto &files = detail::FixtureFiles::instance();
        if (!files.made.contains(key)) {
            QString made = files.dir.filePath(QStringLiteral("fixture%1.db").arg(files.made.size()));
            const bool failedBefore = QTest::currentTestFailed();
            {
                auto c = open(made);
                run(c);
            }
            // Closed, the file holds every row; otherwise each test fills its own.
            if (!files.dir.isValid() || QTest::currentTestFailed() != failedBefore
                || QFile::exists(made + QStringLiteral("-wal")))
                made.clear();
            files.made.insert(key, made);
        }
        if (const QString made = files.made.value(key); !made.isEmpty() && QFile::copy(made, file))
            return open(file);
        auto c = open(file);
        run(c);
        return c;
    }
    setting = testDatabase(file, key, [&](const QString &tpl) {
        auto c = open(tpl);
        run(c);
    });
    return open(setting);
}

// A new database copied from the test database SOURCE (a setting
// testDatabase or this gave; nothing may be connected to it), named after
// BASE; dropped as testDatabase's are.
inline QString copyOfTestDatabase(const QString &source, const QString &base)
{
    detail::Admin admin;
    const QString name = detail::newName(base);
    detail::createCopy(admin, name, detail::databaseOf(source));
    return detail::serverSetting(name);
}

// Drops the test database SETTING now, for a test that makes many in turn;
// one still in use after a moment is left to be dropped later. Nothing to do
// on the embedded server (the file goes with its folder).
inline void dropTestDatabase(const QString &setting)
{
    const QString name = detail::databaseOf(setting);
    if (!onPostgres() || name.isEmpty())
        return;
    detail::Admin admin;
    detail::MadeDatabases::instance().drop(admin, name);
}

} // namespace testsupport

// First line of a test's initTestCase: the PostgreSQL run without a cluster skips.
#define ZEVA_ENGINE_OR_SKIP()                                                                      \
    do {                                                                                           \
        if (testsupport::onPostgres() && qEnvironmentVariableIsEmpty("ZEVA_TEST_PG"))              \
            QSKIP(testsupport::noClusterMessage());                                                \
    } while (false)
