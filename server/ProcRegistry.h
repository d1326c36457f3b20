#pragma once
// Stored procedures and scalar functions of the embedded server, written in
// C++ against SQLite with bound parameters. Looked up case-insensitively by
// database and name; arguments arrive by position as sent.

#include "server/Server.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <utility>
#include <vector>

struct sqlite3;

namespace srv {

// What a procedure sees while it runs. It always runs inside a savepoint of
// the caller's transaction (or an implicit one): it never commits itself, and
// a throw undoes everything it wrote.
class ProcContext {
public:
    virtual ~ProcContext() = default;
    // The connection, for the server's own code. Procedures never touch it:
    // their SQL goes through query/exec so it also runs on PostgreSQL.
    virtual sqlite3 *db() = 0;
    // Plain SQLite SQL (table names as stored, see docs/server.md) with '?' parameters.
    virtual ResultSet query(const QString &sql, const QVariantList &params = {}) = 0;
    virtual long long exec(const QString &sql, const QVariantList &params = {}) = 0;
    // Like query, for results that may run to thousands of rows: a text cell
    // equal to the cell above it shares that cell's string instead of
    // allocating its own (names repeat down a sorted patient list).
    virtual ResultSet queryShared(const QString &sql, const QVariantList &params = {});
    // Independent reads whose results come back in order. The embedded
    // engine may run them at the same time on a second connection when it
    // can show that connection sees the same data; by default one by one.
    // EACH, when given, is called with each result as soon as it is read,
    // on the thread that read it (two may run at once), so the caller's work
    // on one result overlaps the reading of the others: it may touch only
    // what belongs to that result. What it leaves of the result comes back.
    using Query = std::pair<QString, QVariantList>;
    using EachResult = std::function<void(size_t index, ResultSet &rows)>;
    virtual std::vector<ResultSet> queryAll(const std::vector<Query> &queries, const EachResult &each = {});
    // Independent writes, in order (what one writes no other reads), each
    // one's count of changed rows: on PostgreSQL in one round trip, else
    // one by one.
    virtual std::vector<long long> execAll(const std::vector<Query> &statements);
    // Row sets the caller reads, in order.
    virtual void addResult(ResultSet rows) = 0;
    virtual void setOutput(const QVariant &value) = 0;
    // The server's current date-time, "yyyy-MM-dd hh:mm:ss.zzz".
    virtual QString now() const = 0;
    // One piece of a move in pieces: it writes far more pages than a save,
    // most of which the next piece writes again (its lines' entries lie all
    // over the indexes). Until the transaction ends the engine may keep
    // them in memory instead of spilling them into its log and reading them
    // back, and, when MORE pieces follow, leave them in its log at the
    // commit, so that one checkpoint copies them into the database for
    // several pieces. An engine without such a log ignores it.
    virtual void writingInPieces(bool more) { (void)more; }
    // How the statements that follow are planned, until told otherwise or
    // the transaction ends. Kept: they run many times over with other values
    // (a move's lists of visits), and one plan serves every run. ForValues:
    // a plan made without the values could read far more than one made for
    // them (a chunk ordered and limited by an index), so each run is planned
    // for its own. An engine that plans a statement once ignores it.
    enum class Plans { AsTheEngineChooses, Kept, ForValues };
    virtual void planStatements(Plans plans) { (void)plans; }
    // The running procedure's label ("Billing..sp_X"), set by the engine
    // that runs it: its refusals state it from here (store::fail(ctx, ...)).
    const QString &procedure() const { return m_procedure; }
    void setProcedure(QString label) { m_procedure = std::move(label); }

private:
    QString m_procedure;
};

using ProcFn = std::function<void(ProcContext &, const QVariantList &args)>;

// What a procedure does to the data. One that only reads runs in a deferred
// transaction of its own and never holds the write lock, so a long search
// does not hold up another workstation's save; a write it attempts anyway is
// refused. One that reads with a single statement (ReadsOnce) needs no
// transaction at all: that statement is its own snapshot; a second
// statement is refused as a write is. Procedures that write take the write
// lock at once. Every registration says which: there is no default to forget.
enum class ProcAccess { Writes, ReadOnly, ReadsOnce };
using FuncFn = std::function<QVariant(ProcContext &, const QVariantList &args)>;

// database: "Billing", "Patient_Data", "Build_File", ... (any letter case).
// Argument counts outside [minArgs, maxArgs] are refused with an error
// that names the procedure; maxArgs -1 means no upper bound.
void registerProcedure(const QString &database, const QString &name,
                       int minArgs, int maxArgs, ProcFn fn, ProcAccess access);
void registerFunction(const QString &database, const QString &name, FuncFn fn);

// Fills the registries with every procedure and function the server offers.
// Called when a session opens; defined beside the list of modules
// (procs/ProcModules.cpp), where each module adds its own register call.
void registerAll();

} // namespace srv
