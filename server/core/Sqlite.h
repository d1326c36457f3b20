#pragma once
// Thin helpers over the SQLite C API: statements, values, errors.

#include "server/Server.h"

#include <sqlite3.h>
#include <string>

namespace srv::sq {

// Turns a failing SQLite result into SqlError with a readable message.
[[noreturn]] void fail(sqlite3 *db, int rc);
// Table names as the program writes them: "Billing__tbX" reads "Billing..tbX".
QString programNames(QString message);

// Binds VALUE (SQLite keeps its own copy); gives the bytes of the text or
// blob bound, 0 for any other value.
qsizetype bind(sqlite3_stmt *stmt, int index, const QVariant &value);
// A short ASCII text VALUE bound from KEEP, which the caller leaves
// unchanged while it is bound (SQLite makes no copy): Same when KEEPBOUND
// (KEEP is what is bound now) and it holds these bytes, nothing bound;
// NotShort, nothing bound, for any other value.
enum class KeptText { NotShort, Same, Bound };
KeptText bindKept(sqlite3_stmt *stmt, int index, const QVariant &value, std::string &keep, bool keepBound);
KeptText bindKept(sqlite3_stmt *stmt, int index, const QString &value, std::string &keep, bool keepBound);
// True when binding B after A binds the same bytes: equal texts or equal
// integers (other kinds are always bound again).
bool sameBinding(const QVariant &a, const QVariant &b);
// KEPT = V, a text over a text assigned as a string.
void keepBinding(QVariant &kept, const QVariant &v);
QVariant value(sqlite3_value *v);
// An empty block of room for ROOM UTF-16 units, held once (its texts are
// made over it): the one a small row set freed on this thread left, or a
// new one (with some room to spare for a set's FIRSTROW).
QStringPrivate takeTextBlock(qsizetype room, bool firstRow);
void result(sqlite3_context *ctx, const QVariant &value);
QString text(sqlite3_value *v);

// Runs plain SQL without parameters or rows (BEGIN, SAVEPOINT, DDL scripts).
void execScript(sqlite3 *db, const QString &sql);

// Brings the tables of SCHEMA (a schema file's text) whose key it declares
// AUTOINCREMENT forward when the database holds them without: each is made
// anew with its rows and numbers, so no number it used is handed out again.
// Views over such a table are dropped; the schema file, run next, makes them
// again with the table's indexes. Runs inside the caller's transaction.
void upgradeAutoIncrementKeys(sqlite3 *db, const QString &schema);

// One prepared statement, finalized on scope exit.
class Stmt {
public:
    Stmt(sqlite3 *db, const QString &sql);
    ~Stmt();
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;
    sqlite3_stmt *get() const { return m_stmt; }
    // Binds PARAMS and collects every row; changes gets sqlite3_changes.
    ResultSet run(const QVariantList &params, long long *changes = nullptr);

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// The column names of a statement kept prepared, so a call reuses them
// instead of converting every name again. Only a re-prepare (after a schema
// change) may alter them, and SQLite counts those.
struct ColumnNames {
    QStringList names;
    int reprepares = -1;    // the statement's count when NAMES were read; -1 never
    qsizetype lastRows = 0; // rows of the statement's last run
};

// Steps a bound statement to its end, collecting rows.
ResultSet collect(sqlite3 *db, sqlite3_stmt *stmt, ColumnNames *known = nullptr);

} // namespace srv::sq
