#pragma once
// The embedded database server that stands in for the hospital's SQL Server:
// it takes the same T-SQL command text and answers with row sets.

#include <QString>
#include <QStringList>
#include <QVariant>
#include "server/Rows.h"
#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;

namespace srv {

// Everything the server refuses: an unknown procedure or object, a construct
// the translator does not support, a constraint, a database locked too long.
class SqlError : public std::runtime_error {
public:
    explicit SqlError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// One row set. Values: null QVariant for NULL, qlonglong, double, QString.
struct ResultSet {
    QStringList columns;
    Rows rows;
};

struct ExecResult {
    std::vector<ResultSet> sets; // every row set the command produced, in order
    long long rowsAffected = 0;
    QVariant output;             // a procedure's output parameter, when it has one
};

// One open database file, used from one thread. Several sessions (and
// several processes) may open the same file.
class Session {
public:
    // Opens FILE, creating the schema when the file is new. A "postgresql://"
    // address or a libpq keyword string ("host=... dbname=...") connects to
    // PostgreSQL instead (server/core/Postgres.h).
    static std::unique_ptr<Session> open(const QString &file);
    virtual ~Session() = default;

    // Runs one text command: a statement (a trailing ';' allowed) or a
    // procedure call with or without EXEC. Several statements in one text
    // are refused, so a value spliced without doubling its apostrophe can
    // break a command but never append one.
    virtual ExecResult execute(const QString &tsql) = 0;
    // The stored-procedure command form: a procedure called by name with its
    // input values; a procedure with an output parameter returns it in output.
    virtual ExecResult callProcedure(const QString &name, const QVariantList &args) = 0;

    virtual void beginTransaction() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;

    // How long a command waits for a database locked by another workstation
    // (-1: for ever). setCommandTimeout sets it to the command time-out.
    virtual void setBusyTimeout(int milliseconds) = 0;
    // Between the pieces of a long run that writes (housekeeping): waits, at
    // most MAXMS, while another session waits for the database to write
    // (PostgreSQL: or writes), so a workstation's save goes before the next
    // piece. True when one did: the run then keeps its pieces short.
    virtual bool yieldToWriters(int maxMs)
    {
        (void)maxMs;
        return false;
    }
    virtual QString fileName() const = 0;
    virtual sqlite3 *handle() = 0;
    // Copies the whole log (-wal) into the database file and empties it,
    // after any copy of it under way on the program's own thread (none
    // begins meanwhile), so the file alone holds every commit: before the
    // file is copied or renamed. Outside a transaction; throws when a
    // reader of another process keeps it from being done within the wait
    // for a locked database. Nothing on PostgreSQL.
    virtual void copyWholeLog() {}

    // A command running longer than this is stopped with an error naming the
    // time-out; 0 waits for ever. A locked database is waited for as long.
    virtual void setCommandTimeout(int milliseconds) { (void)milliseconds; }
    // The one call another thread may make: the command under way ends
    // with "The command was stopped." and every later one fails the same
    // way at once; a stopped session is only closed. The caller keeps the
    // session open until this returns.
    virtual void stop() = 0;
    virtual bool stopped() const = 0;
    // The SQLite text a command translates to (diagnostics, tests).
    virtual QString translate(const QString &tsql) { return tsql; }
    // Translations are cached by the command's shape; off for measurements.
    virtual void setTranslationCache(bool enabled) { (void)enabled; }
    // Runs plain SQL of the engine underneath, several statements, no
    // parameters (test fixtures, the admin tool); never the program's commands.
    virtual void runScript(const QString &sql) = 0;
    // One statement of that SQL with '?' parameters, its rows read as the
    // procedure context reads them (tests' checks, the admin tool).
    virtual ResultSet runQuery(const QString &sql, const QVariantList &params = {}) = 0;
    // "sqlite" (the embedded server) or "postgresql".
    virtual QString engine() const { return QStringLiteral("sqlite"); }
};

// Called with true when a command has waited a moment for a database another
// workstation holds locked, and with false when that wait is over; the
// program shows the busy pointer meanwhile. One hook per process.
using LockWaitHook = void (*)(bool waiting);
void setLockWaitHook(LockWaitHook hook);

// Every file the program writes (an export, a print to file, the bank's
// files, a backup) is checked here first: the refusal to show when PATH is
// the database file of a session open in this process (or DATABASE, when
// given), its -wal, -shm or -journal, reached through any chain of links
// or as the same file under another name (a hard link); empty when PATH
// may be written. Writing there would destroy the database, and opening it
// at all drops SQLite's locks.
QString databaseTargetRefusal(const QString &path, const QString &database = QString());

} // namespace srv
