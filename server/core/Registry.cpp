/*
 * Keeps the server's procedures and scalar functions in two process-wide hash tables and finds
 * them by database and name, whatever the case. Registration first turns the database into its
 * canonical spelling and throws SqlError for an unknown one; lookups skip that check and return
 * null for whatever is not there. Registering a procedure also advances a counter, by which
 * callers know that a cached entry pointer must be looked up again.
 */
#include "server/core/Registry.h"

#include <QHash>
#include <atomic>

namespace srv {

namespace {

QHash<QString, ProcEntry> &procedures()
{
    // Built on first use, so a registration made during static initialisation finds it ready.
    static QHash<QString, ProcEntry> map;
    return map;
}

// Starts at 1, so a cached target whose generation is still 0 is looked up on its first call.
std::atomic<quint64> g_procGeneration{1};

QHash<QString, FuncEntry> &functions()
{
    static QHash<QString, FuncEntry> map;
    return map;
}

// One allocation: looked up on every procedure call.
QString key(const QString &database, const QString &name)
{
    QString k;
    k.reserve(database.size() + 2 + name.size());
    k += database;
    k += QLatin1String("..");
    k += name;
    // On an rvalue toLower can reuse the buffer: "Billing" and "sp_X" give "billing..sp_x".
    return std::move(k).toLower();
}

QString databaseOrThrow(const QString &database, const QString &name)
{
    const QString db = canonicalDatabase(database);
    if (db.isEmpty())
        throw SqlError(QStringLiteral("Unknown database '%1' for '%2'.").arg(database, name));
    return db;
}

} // namespace

QString canonicalDatabase(const QString &name)
{
    static const QStringList names = {"Billing",  "Patient_Data", "Build_File", "ACCOUNTING",
                                      "PrePaid",  "radiology",    "password",   "Station"};
    for (const QString &n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    return QString();
}

void registerProcedure(const QString &database, const QString &name, int minArgs, int maxArgs,
                       ProcFn fn, ProcAccess access)
{
    const QString db = databaseOrThrow(database, name);
    // A second registration under the same key replaces the first.
    procedures().insert(key(db, name), ProcEntry{db, name, minArgs, maxArgs, std::move(fn), access, db + QStringLiteral("..") + name});
    ++g_procGeneration;
}

quint64 procedureGeneration()
{
    return g_procGeneration.load(std::memory_order_relaxed);
}

void registerFunction(const QString &database, const QString &name, FuncFn fn)
{
    const QString db = databaseOrThrow(database, name);
    functions().insert(key(db, name), FuncEntry{db, name, std::move(fn)});
}

const ProcEntry *findProcedure(const QString &database, const QString &name)
{
    const auto it = procedures().constFind(key(database, name));
    return it == procedures().constEnd() ? nullptr : &it.value();
}

const FuncEntry *findFunction(const QString &database, const QString &name)
{
    const auto it = functions().constFind(key(database, name));
    return it == functions().constEnd() ? nullptr : &it.value();
}

std::vector<const ProcEntry *> allProcedures()
{
    std::vector<const ProcEntry *> out;
    for (auto it = procedures().cbegin(); it != procedures().cend(); ++it)
        out.push_back(&it.value());
    return out;
}

QString sqlFunctionName(const FuncEntry &f)
{
    // Only the name is lowered: "Fn_X" in Billing becomes "udf__Billing__fn_x".
    return QStringLiteral("udf__") + f.database + QStringLiteral("__") + f.name.toLower();
}

void registerCoreProcedures()
{
}

} // namespace srv
