#pragma once
// The engine a test run uses. By default the embedded server on a file; a
// test registered with zeva_test(... ENGINES both) runs a second time with
// ZEVA_ENGINE=postgresql, on a database copied from a schema template in the
// cluster ZEVA_TEST_PG names (scripts/test.sh starts one). Without a cluster
// that run is skipped with a message, never passed as if tested.

#include "server/Server.h"
#include "server/core/PgSchema.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <QtTest>

#include <libpq-fe.h>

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

inline bool runOn(PGconn *c, const QByteArray &sql, QString *error)
{
    PGresult *r = PQexec(c, sql.constData());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok && error)
        *error = QString::fromUtf8(PQresultErrorMessage(r));
    PQclear(r);
    return ok;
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

} // namespace detail

// The setting of database DBNAME in the test cluster.
inline QString pgSetting(const QString &dbname) { return detail::serverSetting(dbname); }

// Runs SQL (a database made or dropped) on the test cluster's maintenance
// database; a failure ends the run.
inline void pgAdmin(const QByteArray &sql)
{
    PGconn *admin = PQconnectdb(pgSetting(QStringLiteral("postgres")).toUtf8().constData());
    if (PQstatus(admin) != CONNECTION_OK)
        qFatal("PostgreSQL test cluster: %s", PQerrorMessage(admin));
    QString error;
    const bool ok = detail::runOn(admin, sql, &error);
    PQfinish(admin);
    if (!ok)
        qFatal("PostgreSQL test cluster: %s", qPrintable(error));
}

// A new, empty database with the schema for the test: on the embedded server
// FILE itself; on PostgreSQL a fresh database (its name made from FILE's base
// name and the process) copied from the schema template.
inline QString testDatabase(const QString &file)
{
    if (!onPostgres())
        return file;
    if (qEnvironmentVariableIsEmpty("ZEVA_TEST_PG")) {
        // A suite that opens a database before ZEVA_ENGINE_OR_SKIP() ends here
        // as skipped (ctest matches the message), not as a crash.
        std::fprintf(stdout, "SKIP   : %s\n", noClusterMessage());
        std::fflush(stdout);
        std::_Exit(0);
    }
    PGconn *admin = PQconnectdb(detail::serverSetting(QStringLiteral("postgres")).toUtf8().constData());
    if (PQstatus(admin) != CONNECTION_OK)
        qFatal("PostgreSQL test cluster: %s", PQerrorMessage(admin));
    // One process at a time makes the template; the others wait and reuse it.
    QString error;
    detail::runOn(admin, "SELECT pg_advisory_lock(7150001)", &error);
    const QString tpl = detail::templateName();
    PGresult *r = PQexec(admin, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(tpl).toUtf8());
    const bool haveTemplate = PQntuples(r) > 0;
    PQclear(r);
    if (!haveTemplate) {
        if (!detail::runOn(admin, ("CREATE DATABASE " + tpl).toUtf8(), &error))
            qFatal("PostgreSQL test cluster: %s", qPrintable(error));
        // Opening a session creates the schema; it closes before copies are made.
        srv::Session::open(detail::serverSetting(tpl));
    }
    static int serial = 0;
    const QString name = QStringLiteral("t_%1_%2_%3")
                             .arg(QFileInfo(file).completeBaseName().toLower().remove(QRegularExpression("[^a-z0-9_]")))
                             .arg(QCoreApplication::applicationPid())
                             .arg(++serial);
    detail::runOn(admin, ("DROP DATABASE IF EXISTS " + name).toUtf8(), nullptr);
    // Copying the files is twice as fast as logging the copy for a database this small.
    if (!detail::runOn(admin, ("CREATE DATABASE " + name + " TEMPLATE " + tpl + " STRATEGY FILE_COPY").toUtf8(), &error))
        qFatal("PostgreSQL test cluster: %s", qPrintable(error));
    detail::runOn(admin, "SELECT pg_advisory_unlock(7150001)", nullptr);
    PQfinish(admin);
    return detail::serverSetting(name);
}

} // namespace testsupport

// First line of a test's initTestCase: the PostgreSQL run without a cluster skips.
#define ZEVA_ENGINE_OR_SKIP()                                                                      \
    do {                                                                                           \
        if (testsupport::onPostgres() && qEnvironmentVariableIsEmpty("ZEVA_TEST_PG"))              \
            QSKIP(testsupport::noClusterMessage());                                                \
    } while (false)
