#pragma once
// A test's own statements: its fixture, the rows it reads to check a
// figure, the commands it sends. The watch over the live line tables
// (server/core/LineWatch.h) holds what the program runs, a window's SQL
// and a procedure's; a test's own statement is not the program's. The
// helpers here and the test fixtures built on them (ServerSession,
// FixtureDatabase, ProgramFixture) say so for every statement they run, so
// a test body calls them and holds no mark of its own. What a procedure
// runs stays watched whoever calls it.

#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "server/core/LineWatch.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace testsupport {

// The one mark: held by the helpers while a statement of the test's runs.
class TestLooks : public srv::linewatch::Unwatched {
public:
    TestLooks() : Unwatched(srv::linewatch::Reader::Test) {}
};

// The test's own SQL on C, the program's connection (the text as the test
// writes it) or an engine's session (a command of its own): what it gives.
template <class Connection>
auto query(Connection &c, const QString &sql)
{
    const TestLooks own;
    if constexpr (requires { c.execute(db::HandWritten(sql)); })
        return c.execute(db::HandWritten(sql));
    else
        return c.execute(sql);
}

// The first cell of SQL's first row on the program's connection (null for none).
inline QVariant valueOf(db::Connection &c, const QString &sql)
{
    db::Recordset rs = query(c, sql);
    return rs.eof() ? QVariant() : rs.value(0);
}

// Every row of SQL on the program's connection: cells joined by '|', a
// NULL cell as NULLTEXT.
inline QStringList rowsOf(db::Connection &c, const QString &sql, const QString &nullText = QString())
{
    QStringList out;
    for (db::Recordset rs = query(c, sql); !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i)
            cells << (rs.value(i).isNull() ? nullText : rs.value(i).toString());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Engine SQL of the test's own straight to a session (no translation):
// the rows of one query, or a script run.
inline srv::ResultSet engineQuery(srv::Session &s, const QString &sql)
{
    const TestLooks own;
    return s.runQuery(sql);
}
inline void engineScript(srv::Session &s, const QString &sql)
{
    const TestLooks own;
    s.runScript(sql);
}

// The message C (the program's connection or an engine's session) refuses
// the test's own COMMAND with, "" when it runs.
template <class Connection>
QString errorOf(Connection &c, const QString &command)
{
    try {
        query(c, command);
    } catch (const db::Error &e) {
        return e.message();
    } catch (const srv::SqlError &e) {
        return e.message();
    }
    return QString();
}

// An engine session a test holds: what it sends through -> is its own (the
// mark held to the end of the statement); session() is the session as the
// program holds it.
class OwnSession {
public:
    class Marked {
    public:
        explicit Marked(srv::Session *s) : m_session(s) {}
        srv::Session *operator->() const { return m_session; }

    private:
        TestLooks m_own;
        srv::Session *m_session;
    };

    OwnSession() = default;
    OwnSession(std::unique_ptr<srv::Session> s) : m_session(std::move(s)) {}
    OwnSession &operator=(std::unique_ptr<srv::Session> s)
    {
        m_session = std::move(s);
        return *this;
    }
    Marked operator->() const { return Marked(m_session.get()); }
    srv::Session &session() const { return *m_session; }
    srv::Session &operator*() const { return *m_session; }
    explicit operator bool() const { return bool(m_session); }
    void reset() { m_session.reset(); }
    srv::Session *get() const { return m_session.get(); }

private:
    std::unique_ptr<srv::Session> m_session;
};

// The program's connection for a test that sends only its own commands
// on it: every statement through it is the test's.
class OwnConnection {
public:
    explicit OwnConnection(db::Connection &c) : m_connection(c) {}
    db::Recordset execute(const db::Command &command) const
    {
        const TestLooks own;
        return m_connection.execute(command);
    }
    db::Connection &connection() const { return m_connection; }

private:
    db::Connection &m_connection;
};

} // namespace testsupport
