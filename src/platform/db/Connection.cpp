/*
 * Runs commands on a server session and wraps their results for row-by-row reading. A Connection
 * checks the calling thread, sends the text, logs the outcome and rethrows server errors as
 * db::Error, so callers need not know the server's own exception type. The Recordset it returns
 * owns the result sets and keeps two positions, the current set and the row within it, which the
 * reading methods share.
 */
#include "platform/db/Connection.h"
#include "platform/db/KeptAside.h"
#include "server/core/KeptAside.h"

namespace db {

// ---- Recordset -----------------------------------------------------------

Recordset::Recordset(std::vector<srv::ResultSet> sets, long long rowsAffected)
    : m_sets(std::move(sets)), m_rowsAffected(rowsAffected)
{
}

// Null once the sets are used up or when the command gave none; the other readers rely on this to
// report no rows and no columns.
const srv::ResultSet *Recordset::currentSet() const
{
    return m_set < m_sets.size() ? &m_sets[m_set] : nullptr;
}

// Moves the rows out without copying. An empty set stays in its place, so eof turns true while
// nextRecordset still finds the following sets.
srv::ResultSet Recordset::takeCurrentSet()
{
    if (m_set >= m_sets.size())
        return srv::ResultSet();
    srv::ResultSet taken = std::move(m_sets[m_set]);
    m_sets[m_set] = srv::ResultSet();
    m_row = 0;
    return taken;
}

bool Recordset::eof() const
{
    const srv::ResultSet *s = currentSet();
    return !s || m_row >= s->rows.size();
}

void Recordset::moveNext()
{
    if (eof())
        throw NoCurrentRecord();
    ++m_row;
}

void Recordset::moveFirst()
{
    m_row = 0;
}

long Recordset::recordCount() const
{
    const srv::ResultSet *s = currentSet();
    return s ? long(s->rows.size()) : 0;
}

int Recordset::fieldCount() const
{
    const srv::ResultSet *s = currentSet();
    return s ? int(s->columns.size()) : 0;
}

// The range check also protects the dereference: without a current set fieldCount is 0, so no
// index passes.
QString Recordset::fieldName(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw Error(QStringLiteral("Column %1 is out of range.").arg(index));
    return currentSet()->columns[index];
}

// With duplicate column names the leftmost wins; later ones can be reached only by index.
int Recordset::column(const QString &name) const
{
    const srv::ResultSet *s = currentSet();
    if (s)
        for (int i = 0; i < s->columns.size(); ++i)
            if (s->columns[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
    return -1;
}

bool Recordset::hasField(const QString &name) const
{
    return column(name) >= 0;
}

QVariant Recordset::value(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw Error(QStringLiteral("Column %1 is out of range.").arg(index));
    // Checked after the column, so a wrong index is reported as such even when there is no current
    // row.
    if (eof())
        throw NoCurrentRecord();
    return currentSet()->rows[m_row][index];
}

QVariant Recordset::value(const QString &name) const
{
    const int i = column(name);
    if (i < 0)
        throw Error(QStringLiteral("Item cannot be found in the collection: unknown column '%1'.")
                        .arg(name));
    return value(i);
}

bool Recordset::isNull(const QString &name) const
{
    return value(name).isNull();
}

// NULL and an empty string both come back empty; isNull tells them apart.
QString Recordset::text(const QString &name) const
{
    const QVariant v = value(name);
    return v.isNull() ? QString() : v.toString();
}

bool Recordset::nextRecordset()
{
    if (m_set >= m_sets.size())
        return false;
    // Steps past the last set too, after which eof is true and recordCount is 0. With two sets,
    // the first call returns true and the second false.
    ++m_set;
    m_row = 0;
    return m_set < m_sets.size();
}

// ---- Connection ----------------------------------------------------------

Connection::Connection(std::shared_ptr<srv::Session> session) : m_session(std::move(session))
{
    if (!m_session)
        throw Error(QStringLiteral("No database session."));
    m_session->setCommandTimeout(m_timeout * 1000);
}

std::shared_ptr<Connection> Connection::open(const QString &databaseFile)
{
    try {
        auto c = std::make_shared<Connection>(std::shared_ptr<srv::Session>(srv::Session::open(databaseFile)));
        c->m_setting = databaseFile;
        return c;
    } catch (const srv::SqlError &e) {
        throw Error(e.message());
    }
}

// A connection built directly on a session has no stored setting, so the session's file name
// stands in.
QString Connection::setting() const
{
    return m_setting.isEmpty() ? m_session->fileName() : m_setting;
}

// Copies the settings into a plain value rather than sharing the session, so a second connection
// can be opened from it elsewhere, for instance on another thread.
Connection::Another Connection::another(Hook hook) const
{
    return Another{setting(), m_timeout, m_logLimit, hook == Hook::Kept ? m_beforeCommand : nullptr};
}

std::shared_ptr<Connection> Connection::open(const Another &another)
{
    auto c = open(another.setting);
    c->setCommandTimeout(another.timeout);
    c->setCommandLogLimit(another.logLimit);
    c->m_beforeCommand = another.beforeCommand;
    return c;
}

std::shared_ptr<void> *keptAside(Connection &conn)
{
    return srv::keptAside(conn.session());
}

// Throws before anything reaches the session, so callers must run it as their first step.
void Connection::ownThreadOnly() const
{
    if (std::this_thread::get_id() != m_thread)
        throw Error(QStringLiteral("A database connection was used from a thread other than the one it serves; "
                                   "nothing was sent. Work on another thread opens a connection of its own."));
}

Recordset Connection::execute(const Command &command)
{
    ownThreadOnly();
    const QString sql = command.text();
    // Runs outside the try block: an exception thrown by the hook reaches the caller unchanged,
    // and the command is neither sent nor logged.
    if (m_beforeCommand)
        m_beforeCommand(sql);
    try {
        srv::ExecResult r = m_session->execute(sql);
        log(LogEntry{sql, true, QString()});
        return Recordset(std::move(r.sets), r.rowsAffected);
    } catch (const srv::SqlError &e) {
        log(LogEntry{sql, false, e.message()});
        throw Error(e.message());
    } catch (const std::exception &e) {
        // Other standard exceptions are logged and converted as well, so a failed command leaves
        // its log entry before the throw.
        const QString message = QString::fromUtf8(e.what());
        log(LogEntry{sql, false, message});
        throw Error(message);
    }
}

// Calls the procedure without arguments and returns only its output value; any result sets are
// discarded.
QVariant Connection::executeWithOutput(const QString &procedure)
{
    ownThreadOnly();
    try {
        srv::ExecResult r = m_session->callProcedure(procedure, {});
        log(LogEntry{procedure, true, QString()});
        return r.output;
    } catch (const srv::SqlError &e) {
        log(LogEntry{procedure, false, e.message()});
        throw Error(e.message());
    }
}

namespace {
// Gives the transaction calls the same error conversion as execute, but without a log entry.
template <typename F>
void guarded(F f)
{
    try {
        f();
    } catch (const srv::SqlError &e) {
        throw Error(e.message());
    }
}
} // namespace

void Connection::beginTrans()
{
    ownThreadOnly();
    guarded([&] { m_session->beginTransaction(); });
}

void Connection::commitTrans()
{
    ownThreadOnly();
    guarded([&] { m_session->commit(); });
}

void Connection::rollbackTrans()
{
    ownThreadOnly();
    guarded([&] { m_session->rollback(); });
}

bool Connection::inTransaction() const
{
    return m_session->inTransaction();
}

void Connection::setCommandTimeout(int seconds)
{
    // Kept in seconds while the session takes milliseconds: 30 is passed on as 30000, and a
    // negative value becomes 0.
    m_timeout = std::max(0, seconds);
    m_session->setCommandTimeout(m_timeout * 1000);
}

QString Connection::connectionString() const
{
    return QStringLiteral("Provider=ZevaServer;Data Source=%1").arg(m_session->fileName());
}

} // namespace db
