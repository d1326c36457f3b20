#pragma once
// What both engines' sessions (SQLite, PostgreSQL) do the same way: the
// messages they give, resolving procedure calls, checking arguments, waiting
// for a lock. The engine-specific parts stay in Session.cpp / Postgres.cpp.

#include "server/ProcRegistry.h"
#include "server/Server.h"
#include "server/core/Registry.h"
#include "server/core/Translator.h"

#include <QVarLengthArray>
#include <algorithm>
#include <utility>
#include <array>
#include <exception>
#include <list>
#include <memory>
#include <unordered_map>

namespace srv::engine {

// Until the caller sets a command time-out, a lock is waited for as long as
// the connection layer's default command time-out.
constexpr int DefaultBusyTimeoutMs = 30000;
constexpr int MaxCachedTranslations = 1000;

// A procedure's context as both engines give it: what the procedure hands
// back (row sets, an output value) is kept until it has finished.
class CollectingContext : public ProcContext {
public:
    void addResult(ResultSet rows) override { m_results.push_back(std::move(rows)); }
    void setOutput(const QVariant &value) override { m_output = value; }
    QString now() const override;
    // Moves what the procedure handed back into OUT.
    void handOver(ExecResult &out);
    // The procedure is registered to read with one statement.
    void setReadsOnce(bool on) { m_readsOnce = on; }
    // Notes COUNT statements about to run for the procedure: past the first,
    // refused for one that reads once (it runs without a snapshot of its own).
    void aboutToRun(qsizetype count = 1);

private:
    std::vector<ResultSet> m_results;
    QVariant m_output;
    bool m_readsOnce = false;
    qsizetype m_statements = 0;
};

// The errors both engines give in the same words.
[[noreturn]] void lockWaitError(int waitedMs);
SqlError timeoutError(int timeoutMs);
// A session stopped from another thread (Session::stop) ends what runs and runs nothing more.
SqlError stoppedError();
SqlError readOnlyRefusal(const QString &sql);
SqlError parameterCountError(long long expected, long long given, const QString &sql);
SqlError procedureNotFound(const QString &database, const QString &name);
// beginTransaction / commit / rollback refused when no transaction fits
// (OPEN: one is open on the engine; INTX: the session's own flag, cleared
// by a commit that finds none).
void checkCanBegin(bool open);
void checkCanCommit(bool open, bool &inTx);
void checkCanRollBack(bool inTx);

// The pause before the next look at a lock held by another workstation
// (COUNT looks so far, WAITED ms since the first, BUSYMS the limit, -1: none).
int lockRetryDelay(int count, int busyMs, long long waited);
// Shows the busy pointer once a wait has passed 100 ms; ends it again.
// Once shown, each look at the lock hands the tick (setLockWaitTick) the time.
void noteLockWait(bool &shown, long long waited);
// Refuses a command sent on this thread from inside the tick.
void refuseInsideLockWait();
void endLockWait(bool &shown);
// The hook set with setLockWaitHook (nullptr when none).
LockWaitHook lockWaitHookSet();

// "Billing..sp_X".
QString procedureLabel(const ProcEntry &entry);
// Refuses a call with too few or too many arguments, or with a text
// argument that holds a NUL character: the embedded engine would store it
// whole and PostgreSQL cut it there, so the two would keep different values.
void checkArguments(const ProcEntry &entry, const QVariantList &args);
// A procedure's failure, named after it once.
SqlError procedureError(const ProcEntry &entry, const QString &message);
// The text of the exception being handled (inside a catch block).
QString currentFailure();

// The literal tokens of a command, in order (ParamSlot::literal indexes them);
// a command has a few, kept off the heap.
using LiteralList = QVarLengthArray<const Token *, 16>;
LiteralList literalTokens(const std::vector<Token> &tokens);
// The registry entry a compiled call names, looked up once per generation.
const ProcEntry &calledProcedure(const CompiledStatement &st);
// The values a compiled call passes, into ARGS (emptied first; its room kept).
void callArguments(const CompiledStatement &st, const LiteralList &literals, QVariantList &args);
// The one call statement NAME compiles to (callProcedure's argument).
const CompiledStatement &procedureName(const Compiled &c, const QString &name);
// How a bound value is sent: by its type, whatever the engine.
enum class ValueKind { Null, Bool, Integer, Real, Date, DateTime, Bytes, Text };
ValueKind valueKind(const QVariant &v);

// True when a cached translation holds for these tokens (its shaping literals agree).
bool sameFixedLiterals(const Compiled &c, const std::vector<Token> &tokens);

// A bounded map that drops the least recently used entry when full, so a
// program that sends many shapes keeps its busiest ones.
template <typename V>
class LruCache {
public:
    explicit LruCache(size_t capacity) : m_capacity(capacity) {}

    V *find(const QString &key)
    {
        const auto it = m_index.find(key);
        if (it == m_index.end())
            return nullptr;
        m_order.splice(m_order.begin(), m_order, it->second);
        return &it->second->second;
    }
    // Inserts (or replaces) KEY; EVICT is called on every value dropped.
    template <typename Evict>
    V &insert(const QString &key, V value, Evict evict)
    {
        if (V *old = find(key)) {
            evict(*old);
            *old = std::move(value);
            return *old;
        }
        while (m_order.size() >= m_capacity && !m_order.empty()) {
            auto last = std::prev(m_order.end());
            if (!evict(last->second)) // still in use: keep it, try the next oldest
                break;
            m_index.erase(last->first);
            m_order.erase(last);
        }
        m_order.emplace_front(key, std::move(value));
        m_index.emplace(key, m_order.begin());
        return m_order.front().second;
    }
    template <typename Fn>
    void forEach(Fn fn)
    {
        for (auto &entry : m_order)
            fn(entry.second);
    }
    void clear()
    {
        m_index.clear();
        m_order.clear();
    }
    size_t size() const { return m_order.size(); }

private:
    using Entry = std::pair<QString, V>;
    size_t m_capacity;
    std::list<Entry> m_order; // most recently used first
    std::unordered_map<QString, typename std::list<Entry>::iterator> m_index;
};

// Translations kept by the text's shape (literals stripped): a repeated
// command costs a tokenize and a lookup.
class TranslationCache {
public:
    // The translation of TOKENS, from the cache or made by TRANSLATE().
    template <typename Translate>
    std::shared_ptr<const Compiled> get(const std::vector<Token> &tokens, Translate translate)
    {
        if (!m_enabled)
            return std::make_shared<const Compiled>(translate());
        const QString key = shapeKey(tokens);
        if (const auto *hit = m_entries.find(key); hit && sameFixedLiterals(**hit, tokens))
            return *hit;
        auto compiled = std::make_shared<const Compiled>(translate());
        m_entries.insert(key, compiled, [](auto &) { return true; });
        return compiled;
    }
    // The translation kept for a command of shape KEY whose literal tokens
    // are LITERALS (scanShape's); null when there is none that holds.
    std::shared_ptr<const Compiled> find(const QString &key, const std::vector<Token> &literals)
    {
        if (const auto *hit = m_enabled ? m_entries.find(key) : nullptr; hit && sameFixedLiterals(**hit, literals))
            return *hit;
        return nullptr;
    }
    // The translation of a text read by comparison with one kept for its
    // shape (see remember), LITERALS its literal tokens; null when no kept
    // text tells.
    std::shared_ptr<const Compiled> recall(const QString &tsql, std::vector<Token> &literals)
    {
        for (size_t k = 0; k < m_memoCount; ++k) {
            const Compiled &c = *m_memos[k].compiled;
            if (m_memos[k].shape.read(tsql, literals) && (c.fixed.empty() || sameFixedLiterals(c, literals))) {
                if (k > 0) // the most recent first
                    std::rotate(m_memos.begin(), m_memos.begin() + qsizetype(k), m_memos.begin() + qsizetype(k) + 1);
                return m_memos[0].compiled;
            }
        }
        return nullptr;
    }
    // Keeps TSQL (scanShape's reading of it) beside its translation, the
    // most recent first, so that a repeated command is read by comparison.
    void remember(const QString &tsql, std::vector<LiteralSpan> spans, const std::vector<Token> &literals,
                  std::shared_ptr<const Compiled> compiled)
    {
        m_memoCount = std::min(m_memoCount + 1, m_memos.size());
        std::rotate(m_memos.begin(), m_memos.begin() + qsizetype(m_memoCount) - 1,
                    m_memos.begin() + qsizetype(m_memoCount));
        m_memos[0] = Memo{ShapeMemo(tsql, std::move(spans), literals), std::move(compiled)};
    }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled)
    {
        m_enabled = enabled;
        clear();
    }
    void clear()
    {
        m_entries.clear();
        m_memos.fill(Memo{});
        m_memoCount = 0;
    }

private:
    struct Memo {
        ShapeMemo shape;
        std::shared_ptr<const Compiled> compiled;
    };
    bool m_enabled = true;
    LruCache<std::shared_ptr<const Compiled>> m_entries{MaxCachedTranslations};
    std::array<Memo, 8> m_memos;
    size_t m_memoCount = 0;
};

// Runs a compiled command: each procedure call through
// RUNCALL(entry, args, result), each statement through
// RUNSTATEMENT(statement, literals, &changes), which gives its rows.
// SPAREARGS, when given, lends a call's argument list its room and gets it
// back after the call (a call nested in it finds none and makes its own).
template <typename RunCall, typename RunStatement>
ExecResult runCompiled(const Compiled &c, const std::vector<Token> &tokens, RunCall runCall,
                       RunStatement runStatement, QVariantList *spareArgs = nullptr)
{
    const LiteralList literals = literalTokens(tokens);
    ExecResult result;
    for (const CompiledStatement &st : c.statements) {
        if (st.isCall) {
            QVariantList args = spareArgs ? std::move(*spareArgs) : QVariantList();
            callArguments(st, literals, args);
            runCall(calledProcedure(st), std::as_const(args), result);
            if (spareArgs) {
                args.clear();
                *spareArgs = std::move(args);
            }
            continue;
        }
        long long changes = 0;
        ResultSet rows = runStatement(st, literals, &changes);
        if (!rows.columns.isEmpty()) {
            if (result.sets.capacity() == 0) // one allocation, not one grown
                result.sets.reserve(c.statements.size());
            result.sets.push_back(std::move(rows));
        } else
            result.rowsAffected += changes;
    }
    return result;
}

// What translate() shows: each statement's SQL (through SQLOF) or the call.
QString describe(const Compiled &c, const std::function<QString(const QString &)> &sqlOf);

} // namespace srv::engine
