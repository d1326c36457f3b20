#pragma once
// One server session on a database of its own, for tests that speak to the
// server alone (the server and Qt Core only, so a test that links only
// arserver can use it): a temporary folder holds the file, or TestEngine.h
// makes a fresh PostgreSQL database; the fixture runs straight in the
// engine, and reads go straight to it, so checks do not depend on the
// translator. Whatever the test sends through it is the test's own
// (TestLooks.h). Beside it, the figures of a result added up by key, as the
// report tests compare them.

#include "server/Server.h"
#include "server/core/Money.h"
#include "server/procs/store/ProcArgs.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestLooks.h"

#include <QTemporaryDir>
#include <QVariantList>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace testsupport {

class ServerSession {
public:
    // A new database NAME ("guards.db") in a folder of its own, FIXTURE run
    // on it; false when it could not be made (QVERIFY it).
    [[nodiscard]] bool open(const QString &name, const QString &fixture = QString())
    {
        m_session.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid())
            return false;
        if (fixture.isEmpty()) {
            m_session = srv::Session::open(m_setting = testDatabase(m_dir->filePath(name)));
            return bool(m_session);
        }
        m_session = openWithFixture(
            m_dir->filePath(name), fixture.toUtf8(), [](const QString &s) { return srv::Session::open(s); },
            [&](const std::unique_ptr<srv::Session> &on) { engineScript(*on, fixture); },
            m_setting);
        return bool(m_session);
    }
    // A database file that is there (a copy a test made), opened as it stands.
    [[nodiscard]] bool openFile(const QString &file)
    {
        m_session.reset();
        m_dir.reset();
        m_session = srv::Session::open(m_setting = file);
        return bool(m_session);
    }
    // The same database opened again, as the program's next start opens it.
    [[nodiscard]] bool reopen()
    {
        m_session.reset();
        m_session = srv::Session::open(m_setting);
        return bool(m_session);
    }
    void close()
    {
        m_session.reset();
        m_dir.reset();
    }
    // The database file, or the PostgreSQL database (for a second session).
    QString setting() const { return m_setting; }

    // The session as the program holds it: what runs on it is watched.
    srv::Session &session() { return *m_session; }
    // A statement of the test's own.
    OwnSession::Marked operator->() { return OwnSession::Marked(m_session.get()); }

    // Every row of SQL; a query that fails warns and gives none.
    static std::vector<QVariantList> rowsOf(srv::Session &s, const QString &sql)
    {
        try {
            return engineQuery(s, sql).rows;
        } catch (const srv::SqlError &e) {
            qWarning("query failed: %s", qPrintable(e.message()));
            return {};
        }
    }
    std::vector<QVariantList> rows(const QString &sql) { return rowsOf(*m_session, sql); }
    // The rows of SQL as one text: cells joined with '|' (NULL as "NULL"),
    // rows sorted and joined with ';', so a probe reads the same whatever
    // order the engine returns. A query that fails throws.
    QString rowsText(const QString &sql)
    {
        QStringList rows;
        for (const auto &row : engineQuery(*m_session, sql).rows) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            rows << cells.join(QLatin1Char('|'));
        }
        rows.sort();
        return rows.join(QLatin1Char(';'));
    }
    // The first cell of the first row (null for none).
    QVariant value(const QString &sql)
    {
        const auto r = rows(sql);
        return r.empty() || r.front().isEmpty() ? QVariant() : r.front().front();
    }
    // Fixture changes go straight to the engine; a failure fails the test.
    void exec(const QString &sql)
    {
        try {
            engineScript(*m_session, sql);
        } catch (const srv::SqlError &e) {
            QFAIL(qPrintable(e.message()));
        }
    }
    // The message COMMAND is refused with ("" when it runs).
    QString errorOf(const QString &command) { return testsupport::errorOf(*m_session, command); }
    // COMMAND must run.
    void run(const QString &command)
    {
        const QString error = errorOf(command);
        QVERIFY2(error.isEmpty(), qPrintable(command + QStringLiteral(": ") + error));
    }
    // The first result set of PROCEDURE (a Billing procedure) called with
    // ARGS, as a report reads it; empty when it gives none.
    static srv::ResultSet callOn(srv::Session &s, const QString &procedure, const QVariantList &args)
    {
        return firstSet(s.callProcedure(QStringLiteral("Billing..") + procedure, args));
    }
    srv::ResultSet call(const QString &procedure, const QVariantList &args)
    {
        return callOn(*m_session, procedure, args);
    }
    static srv::ResultSet firstSet(const srv::ExecResult &r)
    {
        return r.sets.empty() ? srv::ResultSet() : r.sets.front();
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<srv::Session> m_session;
    QString m_setting;
};

// "key=sum key=sum ..." of RS: column VALUE added up per trimmed text of
// column KEY (every row under "" when KEY is -1), keys in order, each sum as
// the server writes money. KEEP, when given, picks the rows counted.
inline QString sumsByKey(const srv::ResultSet &rs, int key, int value,
                         const std::function<bool(const QVariantList &)> &keep = {})
{
    std::map<QString, srv::Money> sums;
    for (const auto &row : rs.rows)
        if (!keep || keep(row))
            sums[key < 0 ? QString() : row.at(key).toString().trimmed()] += srv::store::moneyFromColumn(row.at(value));
    QStringList out;
    for (const auto &[name, sum] : sums)
        out << name + u'=' + srv::moneyText(sum);
    return out.join(u' ');
}

} // namespace testsupport
