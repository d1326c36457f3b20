#pragma once
// The database access layer the windows use: text commands on one shared
// connection, row sets read by column name.

#include "platform/db/Command.h"
#include "server/Server.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <type_traits>
#include <memory>
#include <thread>

namespace db {

class Error : public std::runtime_error {
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Reading a column where the row set has no current row (before the first
// row or after the last): callers that expect it can catch it by type.
class NoCurrentRecord : public Error {
public:
    NoCurrentRecord()
        : Error(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted.")) {}
};

// A client-side row set: forward reading, exact record count, columns by
// name (any letter case). A command may return several row sets.
class Recordset {
public:
    Recordset() = default;
    explicit Recordset(std::vector<srv::ResultSet> sets, long long rowsAffected = 0);

    bool eof() const;
    void moveNext();
    void moveFirst();
    long recordCount() const;
    long long rowsAffected() const { return m_rowsAffected; }

    int fieldCount() const;
    QString fieldName(int index) const;
    bool hasField(const QString &name) const;
    // The value of a column of the current row; an unknown name throws Error.
    QVariant value(const QString &name) const;
    QVariant value(int index) const;
    bool isNull(const QString &name) const;
    QString text(const QString &name) const; // NULL reads as ""

    // Moves to the next row set of a multi-set result; false when none.
    bool nextRecordset();
    const srv::ResultSet *currentSet() const;
    // Hands the current row set over to the caller (no copy); the record set
    // then reads as empty at its end.
    srv::ResultSet takeCurrentSet();

private:
    int column(const QString &name) const;
    std::vector<srv::ResultSet> m_sets;
    size_t m_set = 0;
    size_t m_row = 0;
    long long m_rowsAffected = 0;
};

// A connection serves the thread that made it: a session is used from one
// thread (the embedded engine is opened without SQLite's own locking), so a
// command, a transaction or a look at the session from any other thread is
// refused. Work on another thread opens its own (Another, openAnother).
class Connection {
public:
    explicit Connection(std::shared_ptr<srv::Session> session);
    static std::shared_ptr<Connection> open(const QString &databaseFile);
    // What a connection of its own to the same database is opened with:
    // taken here, handed by value to the thread that opens it (open()).
    struct Another {
        QString setting;
        int timeout = 30;
        int logLimit = 5000;
        std::function<void(const QString &sql)> beforeCommand;
    };
    // Whether the other connection runs this one's command hook too (on
    // its own thread): only for work that stands in for this connection's
    // own, paced or interleaved by whoever set the hook; a read beside it
    // leaves the hook here.
    enum class Hook { Left, Kept };
    // This connection's database, time-out and log limit; the hook as HOOK says.
    Another another(Hook hook = Hook::Left) const;
    static std::shared_ptr<Connection> open(const Another &another);
    // The database as it was opened (a PostgreSQL setting with its
    // password), or the session's file when made from a session.
    QString setting() const;
    // A connection of its own to the same database (another()): work on a
    // thread of its own, since a session serves one thread.
    std::shared_ptr<Connection> openAnother(Hook hook = Hook::Left) const { return open(another(hook)); }
    // The one call any thread may make (the connection's own thread is
    // busy with a command): the command under way fails with "The command
    // was stopped." and so does every later one; the connection is then
    // only closed. The caller keeps it alive until this returns.
    void stop() { m_session->stop(); }
    // The thread the connection serves.
    std::thread::id thread() const { return m_thread; }

    // Every text command goes through here: a literal, a built call or a
    // text named hand-written (Command.h).
    Recordset execute(const Command &command);
    // A stored procedure with one output parameter and no input.
    QVariant executeWithOutput(const QString &procedure);

    void beginTrans();
    void commitTrans();
    void rollbackTrans();
    bool inTransaction() const;
    // Runs WORK in one transaction: committed when it returns, rolled back
    // when it throws (the exception goes on to the caller). Inside an open
    // transaction WORK joins it and the outer one decides.
    template <typename F>
    decltype(auto) transaction(F &&work)
    {
        if (inTransaction())
            return work();
        beginTrans();
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                commitTrans();
            } else {
                decltype(auto) result = work();
                commitTrans();
                return result;
            }
        } catch (...) {
            try {
                if (inTransaction())
                    rollbackTrans();
            } catch (...) {
                // the first failure is the one to report
            }
            throw;
        }
    }

    void setCommandTimeout(int seconds);
    int commandTimeout() const { return m_timeout; }
    QString connectionString() const;
    srv::Session &session()
    {
        ownThreadOnly();
        return *m_session;
    }

    // What tests see: every command sent, in order, with its outcome.
    struct LogEntry {
        QString sql;
        bool ok = true;
        QString error;
        // The thread that sent it: this connection's, or another's whose
        // log joined this one (appendLog).
        std::thread::id thread = std::this_thread::get_id();
    };
    const QList<LogEntry> &commandLog() const { return m_log; }
    // What OTHER sent for this connection's work (openAnother) joins this log.
    void appendLog(const Connection &other) { appendLog(other.m_log); }
    void appendLog(const QList<LogEntry> &entries)
    {
        for (const LogEntry &e : entries)
            log(e);
    }
    void clearCommandLog() { m_log.clear(); }
    // The log keeps the newest entries only, so a program that runs all day
    // does not grow without bound.
    void setCommandLogLimit(int entries) { m_logLimit = entries; }
    // Runs before each text command is sent (tests interleave two
    // workstations at a chosen command); empty: nothing.
    void setBeforeCommand(std::function<void(const QString &sql)> fn) { m_beforeCommand = std::move(fn); }

private:
    // Throws Error on any thread but the connection's own.
    void ownThreadOnly() const;
    std::shared_ptr<srv::Session> m_session;
    std::thread::id m_thread = std::this_thread::get_id();
    QString m_setting;
    void log(LogEntry entry)
    {
        if (m_logLimit <= 0)
            return;
        if (m_log.size() >= m_logLimit)
            m_log.remove(0, m_log.size() - m_logLimit + 1);
        m_log.append(std::move(entry));
    }
    QList<LogEntry> m_log;
    int m_logLimit = 5000;
    std::function<void(const QString &)> m_beforeCommand;
    int m_timeout = 30;
};

} // namespace db
