#include "server/core/Postgres.h"

#include "server/ProcRegistry.h"
#include "server/core/EngineCommon.h"
#include "server/core/PgSchema.h"
#include "server/core/Registry.h"
#include "server/core/Translator.h"
#include "server/core/TsqlValues.h"

#include <QHash>
#include <algorithm>
#include <QRegularExpression>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <atomic>
#include <thread>
#include <utility>

#include <libpq-fe.h>
#include <poll.h>

namespace srv {

namespace {

using engine::DefaultBusyTimeoutMs;
constexpr int MaxPrepared = 500;
// Every writer takes this transaction-level advisory lock first, so writers
// follow one another as on the embedded server while readers run beside them.
constexpr long long WriterLockKey = 0x5a455641; // "ZEVA"

// PostgreSQL type ids the results are read by.
enum : Oid {
    BoolOid = 16, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, OidOid = 26, Float4Oid = 700,
    Float8Oid = 701, DateOid = 1082, TimestampOid = 1114, TimestampTzOid = 1184, NumericOid = 1700,
    TextOid = 25,
};

struct Result {
    PGresult *r = nullptr;
    Result() = default;
    explicit Result(PGresult *res) : r(res) {}
    ~Result() { PQclear(r); }
    Result(const Result &) = delete;
    Result &operator=(const Result &) = delete;
    Result(Result &&o) noexcept : r(std::exchange(o.r, nullptr)) {}
    Result &operator=(Result &&o) noexcept
    {
        std::swap(r, o.r);
        return *this;
    }
    bool ok() const
    {
        const ExecStatusType s = PQresultStatus(r);
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    }
    QString state() const { return QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE)); }
};

// Stored table names in messages read the program's way: "billing__tbx" is
// "Billing..tbX".
QString programNames(QString message)
{
    static const QRegularExpression name(QStringLiteral(R"(\b([A-Za-z_]+)__(\w+)\b)"));
    const QHash<QString, QString> &spelled = pg::spelling();
    QString out;
    qsizetype last = 0;
    for (auto it = name.globalMatch(message); it.hasNext();) {
        const auto m = it.next();
        const QString whole = spelled.value(m.captured(0).toLower(), m.captured(0));
        const qsizetype split = whole.indexOf(QStringLiteral("__"));
        out += message.mid(last, m.capturedStart() - last);
        out += whole.left(split) + QStringLiteral("..") + whole.mid(split + 2);
        last = m.capturedEnd();
    }
    out += message.mid(last);
    return out;
}

QString errorText(PGconn *conn, const PGresult *r)
{
    const char *primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    QString text = QString::fromUtf8(primary ? primary : PQerrorMessage(conn)).trimmed();
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    if (!text.endsWith(u'.'))
        text += u'.';
    // A value the engine quotes is shown with its first 100 characters, as
    // the embedded server shows it.
    static const QRegularExpression quoted(QStringLiteral(R"("([^"]{100})[^"]+")"));
    text.replace(quoted, QStringLiteral("\"\\1...\""));
    return programNames(text);
}

// '?' parameters of the SQLite form become $1, $2, ... (quoted texts,
// quoted names and comments left alone).
QString numberParameters(const QString &sql, int *count)
{
    QString out;
    out.reserve(sql.size() + 8);
    int n = 0;
    const qsizetype len = sql.size();
    for (qsizetype i = 0; i < len; ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = sql.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? len : end + 1;
            out += QStringView(sql).mid(i, stop - i);
            i = stop - 1;
        } else if (c == u'-' && i + 1 < len && sql[i + 1] == u'-') {
            const qsizetype end = sql.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? len : end;
            out += QStringView(sql).mid(i, stop - i);
            i = stop - 1;
        } else if (c == u'?') {
            out += u'$' + QString::number(++n);
        } else {
            out += c;
        }
    }
    *count = n;
    return out;
}

// True when the statement may change data (anything but a plain query).
bool writes(const QString &sql)
{
    static const QRegularExpression first(QStringLiteral(R"(^[\s(]*(\w+))"));
    static const QRegularExpression change(QStringLiteral(R"(\b(insert|update|delete)\b)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString word = first.match(sql).captured(1).toLower();
    if (word == u"select" || word == u"values" || word == u"show")
        return false;
    if (word == u"with")
        return change.match(sql).hasMatch();
    return true;
}

// The stored form of a date-time, "yyyy-MM-dd hh:mm:ss.zzz".
QString dateText(const char *v, Oid type)
{
    QString s = QString::fromLatin1(v);
    if (type == DateOid)
        return s + QStringLiteral(" 00:00:00.000");
    if (type == TimestampTzOid) {
        const qsizetype zone = s.indexOf(QRegularExpression(QStringLiteral("[+-]\\d\\d(:\\d\\d)?$")));
        if (zone > 10)
            s.truncate(zone);
    }
    QString head = s.left(19);
    QString frac = s.size() > 20 ? s.mid(20, 3) : QString();
    while (frac.size() < 3)
        frac += u'0';
    return head + u'.' + frac;
}

// An exact decimal read the way the embedded server gives it back: a whole
// number as an integer, an amount with up to four decimals as a double when
// the double holds it exactly (else as its exact text), a longer fraction
// (a rate, a quotient) as a double.
QVariant numericValue(const char *v)
{
    const QByteArray text(v);
    if (text == "NaN")
        return QVariant();
    const qsizetype dot = text.indexOf('.');
    QByteArray whole = dot < 0 ? text : text.left(dot);
    QByteArray frac = dot < 0 ? QByteArray() : text.mid(dot + 1);
    const int scale = int(frac.size());
    while (frac.endsWith('0'))
        frac.chop(1);
    if (frac.isEmpty()) {
        bool ok = false;
        const qlonglong n = whole.toLongLong(&ok);
        if (ok)
            return n;
        return QString::fromLatin1(whole);
    }
    const double d = text.toDouble();
    if (scale > 4)
        return d;
    const QByteArray exact = whole + '.' + frac;
    if (QByteArray::number(d, 'f', int(frac.size())) == exact
        && QByteArray::number(d, 'g', QLocale::FloatingPointShortest).toDouble() == d
        && QString::number(d, 'f', int(frac.size())) == QString::fromLatin1(exact))
        return d;
    return QString::fromLatin1(exact);
}

QVariant cellValue(const char *v, Oid type)
{
    switch (type) {
    case Int8Oid:
    case Int2Oid:
    case Int4Oid:
    case OidOid: return QByteArray(v).toLongLong();
    case BoolOid: return qlonglong(v[0] == 't' ? 1 : 0);
    case Float4Oid:
    case Float8Oid: return QByteArray(v).toDouble();
    case NumericOid: return numericValue(v);
    case DateOid:
    case TimestampOid:
    case TimestampTzOid: return dateText(v, type);
    default: return QString::fromUtf8(v);
    }
}

// The text a value is bound as; a null pointer for NULL.
QByteArray paramText(const QVariant &v, bool *isNull)
{
    *isNull = false;
    switch (engine::valueKind(v)) {
    case engine::ValueKind::Null: *isNull = true; return {};
    case engine::ValueKind::Bool: return v.toBool() ? "1" : "0";
    case engine::ValueKind::Integer: return QByteArray::number(v.toLongLong());
    case engine::ValueKind::Real: {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            throw SqlError(QStringLiteral("Arithmetic overflow error: the value is not a finite number."));
        return QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case engine::ValueKind::DateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toUtf8();
    case engine::ValueKind::Date: return v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00.000")).toUtf8();
    case engine::ValueKind::Bytes: return v.toByteArray();
    case engine::ValueKind::Text: break;
    }
    return v.toString().toUtf8();
}

Oid paramType(const QVariant &v)
{
    switch (engine::valueKind(v)) {
    case engine::ValueKind::Bool:
    case engine::ValueKind::Integer: return Int8Oid;
    case engine::ValueKind::Real: return NumericOid;
    case engine::ValueKind::Date:
    case engine::ValueKind::DateTime: return TimestampOid;
    default: return TextOid;
    }
}

// A connection to SETTING; throws SqlError when none can be made.
PGconn *connectTo(const QString &setting)
{
    PGconn *conn = PQconnectdb(setting.trimmed().toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        throw SqlError(QStringLiteral("Cannot connect to the database server: %1").arg(message));
    }
    return conn;
}

// The tables and views of the connection's schema other than the schema's
// own record; read-only.
constexpr const char *kTablesBesideOurs =
    "SELECT count(*) FROM pg_class WHERE relkind IN ('r', 'p', 'v', 'm', 'f') AND relnamespace = "
    "(SELECT oid FROM pg_namespace WHERE nspname = current_schema()) AND relname <> 'zeva_schema_version'";

// A database holding TABLES tables and no record of this program's schema
// belongs to another application: its tables are not mixed with ours (as a
// file not ours is refused on the embedded server).
[[noreturn]] void refuseForeign(const QString &setting, const QByteArray &tables)
{
    throw SqlError(QStringLiteral("The PostgreSQL database '%1' is not a database of this program (it holds %2 "
                                  "tables or views of another application and none of this program's schema); it "
                                  "was left as it was. Name the program's database, or an empty one for a new one.")
                       .arg(settingWithoutPassword(setting), QString::fromLatin1(tables)));
}

class PgSession;

class PgContext final : public engine::CollectingContext {
public:
    explicit PgContext(PgSession &session) : m_session(session) {}
    sqlite3 *db() override { return nullptr; }
    ResultSet query(const QString &sql, const QVariantList &params) override;
    long long exec(const QString &sql, const QVariantList &params) override;
    ResultSet queryShared(const QString &sql, const QVariantList &params) override;
    std::vector<ResultSet> queryAll(const std::vector<Query> &queries, const EachResult &each) override;
    std::vector<long long> execAll(const std::vector<Query> &statements) override;
    void planStatements(Plans plans) override;

private:
    PgSession &m_session;
};

class PgSession final : public Session {
public:
    explicit PgSession(const QString &setting);
    ~PgSession() override;

    // Transactions: the writers' lock is taken once, at BEGIN.
    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override { return m_inTx && PQtransactionStatus(m_conn) != PQTRANS_IDLE; }
    // A transaction is open, or its BEGIN waits to go with the next exchange.
    bool inServerTransaction() const { return m_txPending || PQtransactionStatus(m_conn) != PQTRANS_IDLE; }
    ExecResult execute(const QString &tsql) override;
    ExecResult callProcedure(const QString &name, const QVariantList &args) override;
    void setBusyTimeout(int ms) override { m_busyMs = ms; }
    // The statement under way is cancelled on the server; the flag fails
    // every exchange after it before it is sent.
    void stop() override
    {
        m_stopped.store(true);
        const std::lock_guard lock(m_cancelLock);
        if (m_cancel) {
            char why[256];
            PQcancel(m_cancel, why, sizeof why);
        }
    }
    bool stopped() const override { return m_stopped.load(std::memory_order_relaxed); }
    bool yieldToWriters(int maxMs) override;
    // The setting without its password (it reaches logs and the connection string).
    QString fileName() const override { return settingWithoutPassword(m_setting); }
    sqlite3 *handle() override { return nullptr; }
    void setCommandTimeout(int ms) override
    {
        m_timeoutMs = ms;
        m_busyMs = ms > 0 ? ms : -1;
        m_timeoutPending = true;
    }
    QString translate(const QString &tsql) override;
    void setTranslationCache(bool enabled) override
    {
        m_cache.setEnabled(enabled);
    }
    void runScript(const QString &sql) override;
    void runScriptNow(const QString &sql);
    ResultSet runQuery(const QString &sql, const QVariantList &params) override
    {
        engine::refuseInsideLockWait();
        return reconnecting([&] { return runSql(sql, params, nullptr); });
    }
    QString engine() const override { return QStringLiteral("postgresql"); }
    long long roundTrips() const { return m_roundTrips; }

    // What a translated command knows of its statement: the parameters'
    // types and the names as the command spells them.
    struct Hints {
        std::vector<Oid> types;
        QHash<QString, QString> spelled;
    };
    ResultSet runSql(const QString &sql, const QVariantList &params, long long *changes,
                     const Hints *hints = nullptr);

private:
    struct Prepared {
        QByteArray name;
        int params = 0;
        bool writes = false;
        bool typed = false;
        QHash<QString, QString> spelled; // result names as the statement writes them
    };
    // A statement about to run: kept prepared on the connection, or FRESH
    // (its TEXT and TYPES still to be sent, KEY the name it is kept under).
    struct Statement {
        Prepared *kept = nullptr;
        Prepared fresh;
        QString key;
        QByteArray text;
        std::vector<Oid> types;
        const Prepared &prepared() const { return kept ? *kept : fresh; }
    };
    // The parameters' texts as libpq takes them (null for NULL).
    struct Values {
        std::vector<QByteArray> texts;
        std::vector<const char *> pointers;
        explicit Values(const QVariantList &params);
    };
    // One command of a round trip: plain text, or the statement's PREPARE
    // or EXECUTE.
    struct Step {
        enum Kind { Plain, Prepare, Execute } kind = Plain;
        QByteArray text;
        const Statement *statement = nullptr;
        const Values *values = nullptr;
    };

    // Runs text without parameters (BEGIN, SAVEPOINT, scripts), after the
    // commands owed to the server, in one round trip; throws on failure.
    void simple(const char *sql);
    void simple(const QString &sql) { simple(sql.toUtf8().constData()); }
    // COMMIT: an exchange whose loss leaves open whether it was saved.
    void commitNow();
    // The connection is gone (the server restarted, the network dropped,
    // the backend was ended).
    bool lost() const { return PQstatus(m_conn) == CONNECTION_BAD; }
    bool lostMeanwhile();
    // A new connection with the session's settings; nothing of the old one
    // (statements kept, commands owed) carries over.
    void reconnect();
    void sessionSettings();
    // Runs one of the session's public calls. A connection found lost
    // outside the program's transaction is made again first; a command
    // whose first exchange met a lost connection (nothing of it reached the
    // server) runs again on a new one. Inside a transaction the loss fails
    // the transaction (the server rolled it back) until it is rolled back
    // here; the next one starts on a new connection.
    template <typename F>
    auto reconnecting(F &&fn, bool again = true) -> decltype(fn());
    [[noreturn]] void lostError(bool atCommit) const;
    void quietly(const char *sql) { PQclear(exec(sql)); }
    // PQexec, counted as a round trip.
    PGresult *exec(const char *sql)
    {
        refuseWhenStopped();
        ++m_roundTrips;
        PGresult *r = PQexec(m_conn, sql);
        noteAnswer();
        return r;
    }
    // An exchange the server answered on a sound connection.
    void noteAnswer()
    {
        if (!lost())
            ++m_answered;
    }
    // STEPS in one round trip (a pipeline when more than one); one result
    // each, in order (PGRES_PIPELINE_ABORTED after a failed one).
    std::vector<Result> roundTrip(const std::vector<Step> &steps);
    Statement statement(const QString &sql, const QVariantList &params, const Hints *hints);
    Prepared &prepare(const QString &sql, const QVariantList &params, const Hints *hints);
    ResultSet runPrepared(Prepared &p, const QVariantList &params, long long *changes);
    ResultSet rowsOf(const Prepared &p, const Result &r, long long *changes);
    ResultSet runInTransaction(Statement &st, const QVariantList &params, long long *changes);
public:
    // A procedure's independent reads in one round trip (empty when they
    // cannot go together; the caller then reads one by one).
    std::vector<ResultSet> readTogether(const std::vector<ProcContext::Query> &queries)
    {
        return together(queries, nullptr);
    }
    // A procedure's independent writes in one round trip, each one's count
    // of changed rows in CHANGES (empty when they cannot go together).
    bool writeTogether(const std::vector<ProcContext::Query> &queries, std::vector<long long> &changes)
    {
        return !together(queries, &changes).empty();
    }
    // Sent with the next exchange; the transaction's end undoes it.
    void owe(const QByteArray &command) { m_pending.push_back(command); }
private:
    // Inside a procedure its statements need no savepoint of their own (a
    // failure undoes the procedure), so independent ones go in one round
    // trip. CHANGES null: reads only.
    std::vector<ResultSet> together(const std::vector<ProcContext::Query> &queries, std::vector<long long> *changes);

    // BEGIN and the writers' lock, in one round trip when the lock is free.
    void beginWriting() { takeWriteLock("BEGIN; "); }
    void takeWriteLock(const QByteArray &before = {});
    void endWait();
    [[noreturn]] void lockError();
    [[noreturn]] void fail(const Result &r);
    void applyTimeout();
    void ensureSchema();
    const TableInfo *tableInfo(const QString &name);
    std::shared_ptr<const Compiled> compile(const std::vector<Token> &tokens);
    ExecResult run(const Compiled &c, const std::vector<Token> &tokens);
    void runProcedure(const ProcEntry &entry, const QVariantList &args, ExecResult &out);
    QVariant scalarCall(const ScalarCall &call, const engine::LiteralList &literals);
    ExecResult guarded(const std::function<ExecResult()> &fn);

    void refuseWhenStopped() const
    {
        if (stopped())
            throw engine::stoppedError();
    }
    // What stop() cancels with, made on the session's own thread for each
    // connection to the server (a reconnection has another backend).
    void keepCancel()
    {
        const std::lock_guard lock(m_cancelLock);
        if (m_cancel)
            PQfreeCancel(m_cancel);
        m_cancel = PQgetCancel(m_conn);
    }

    PGconn *m_conn = nullptr;
    std::atomic<bool> m_stopped{false};
    std::mutex m_cancelLock;
    PGcancel *m_cancel = nullptr;
    QString m_setting;
    bool m_inTx = false;
    int m_procDepth = 0;
    int m_readOnlyDepth = 0;
    // The procedure's own transaction only reads: its statements need no savepoint.
    bool m_readOnlyTx = false;
    int m_timeoutMs = 0;
    bool m_timeoutPending = false;
    int m_busyMs = DefaultBusyTimeoutMs;
    bool m_waitShown = false;
    QByteArray m_writersSql; // yieldToWriters' question, its database's oid in it
    bool m_schemaMissed = false; // the engine did not find a table or column the translation named
    bool m_plansStale = false;   // a kept statement no longer fits its table
    bool m_committing = false;   // an exchange carrying COMMIT is under way
    int m_nextStatement = 0;
    QHash<QString, Prepared> m_prepared;
    // Plain commands owed to the server (a procedure's BEGIN of a read,
    // its savepoint, the savepoint's release), sent ahead of the next
    // exchange in the same round trip; m_txPending: a BEGIN is among them.
    std::vector<QByteArray> m_pending;
    bool m_txPending = false;
    long long m_roundTrips = 0;
    long long m_answered = 0;
    engine::TranslationCache m_cache;
    std::map<QString, std::unique_ptr<TableInfo>> m_tables;
};

ResultSet PgContext::query(const QString &sql, const QVariantList &params)
{
    aboutToRun();
    return m_session.runSql(sql, params, nullptr);
}

// A text cell equal to the cell above shares that cell's string.
ResultSet PgContext::queryShared(const QString &sql, const QVariantList &params)
{
    ResultSet rows = query(sql, params);
    for (size_t r = 1; r < rows.rows.size(); ++r) {
        const RowRef row = rows.rows[r];
        const RowRef above = rows.rows[r - 1];
        for (qsizetype c = 0; c < row.size(); ++c)
            if (row[c].typeId() == QMetaType::QString && above[c].typeId() == QMetaType::QString
                && row[c].toString() == above[c].toString())
                row[c] = above[c];
    }
    return rows;
}

std::vector<ResultSet> PgContext::queryAll(const std::vector<Query> &queries, const EachResult &each)
{
    aboutToRun(qsizetype(queries.size()));
    std::vector<ResultSet> sets = m_session.readTogether(queries);
    if (sets.empty()) {
        for (const Query &q : queries) {
            sets.push_back(m_session.runSql(q.first, q.second, nullptr));
            if (each)
                each(sets.size() - 1, sets.back());
        }
        return sets;
    }
    if (each)
        for (size_t i = 0; i < sets.size(); ++i)
            each(i, sets[i]);
    return sets;
}

std::vector<long long> PgContext::execAll(const std::vector<Query> &statements)
{
    std::vector<long long> changes;
    if (m_session.writeTogether(statements, changes))
        return changes;
    return ProcContext::execAll(statements);
}

// A kept statement is planned for each run's values until it has run five
// times, and after that whenever its generic plan looks costlier. Kept: a
// list of a thousand keys, each compared with the column's statistics
// through the collation, costs tens of ms to plan, more than it runs.
// ForValues: the generic plan may look cheaper and read every row of a range
// before its limit.
void PgContext::planStatements(Plans plans)
{
    switch (plans) {
    case Plans::Kept:
        m_session.owe(QByteArrayLiteral("SET LOCAL plan_cache_mode = force_generic_plan"));
        break;
    case Plans::ForValues:
        m_session.owe(QByteArrayLiteral("SET LOCAL plan_cache_mode = force_custom_plan"));
        break;
    case Plans::AsTheEngineChooses:
        m_session.owe(QByteArrayLiteral("SET LOCAL plan_cache_mode = DEFAULT"));
        break;
    }
}

long long PgContext::exec(const QString &sql, const QVariantList &params)
{
    aboutToRun();
    long long changes = 0;
    m_session.runSql(sql, params, &changes);
    return changes;
}

PgSession::PgSession(const QString &setting) : m_setting(setting)
{
    m_conn = connectTo(setting);
    try {
        sessionSettings();
        registerAll();
        ensureSchema();
    } catch (...) {
        PQfinish(m_conn);
        m_conn = nullptr;
        throw;
    }
}

PgSession::~PgSession()
{
    {
        const std::lock_guard lock(m_cancelLock);
        if (m_cancel)
            PQfreeCancel(m_cancel);
        m_cancel = nullptr;
    }
    if (m_conn)
        PQfinish(m_conn); // an open transaction is rolled back by the server
}

void PgSession::sessionSettings()
{
    // Notices (IF NOT EXISTS on an existing table) are of no interest.
    PQsetNoticeProcessor(m_conn, [](void *, const char *) {}, nullptr);
    keepCancel();
    simple("SET client_encoding = 'UTF8'; SET DateStyle = 'ISO, MDY'; "
           "SET client_min_messages = warning");
    // No compiling of plans to machine code: the server does it at every
    // run of a statement whose estimate passes its bound, and our statements
    // run in milliseconds. A chunk of a housekeeping piece (a thousand
    // visits' sums, each a subquery) passes it once the archive fills, and
    // took two to three times as long compiled.
    if (PQserverVersion(m_conn) >= 110000)
        simple("SET jit = off");
}

void PgSession::reconnect()
{
    PQreset(m_conn);
    m_prepared.clear();
    m_pending.clear();
    m_txPending = false;
    m_readOnlyTx = false;
    m_inTx = false;
    m_committing = false;
    m_timeoutPending = true; // the time-outs go with the next command
    if (PQstatus(m_conn) != CONNECTION_OK)
        throw SqlError(QStringLiteral("The connection to the database server was lost and cannot be made again: %1")
                           .arg(QString::fromUtf8(PQerrorMessage(m_conn)).trimmed()));
    sessionSettings();
}

void PgSession::lostError(bool atCommit) const
{
    if (atCommit)
        throw SqlError(QStringLiteral("The connection to the database server was lost while the work was being "
                                      "committed. The server saves a transaction whole or not at all: look whether "
                                      "it was saved before doing it again."));
    throw SqlError(QStringLiteral("The connection to the database server was lost in the middle of the work; the "
                                  "server undid all of it and nothing was saved. Do it again: the next command "
                                  "connects anew."));
}

// What the server sent meanwhile is read without waiting (a recv): a
// connection it ended (a restart, an ended backend) shows here, before any
// command is sent on it.
bool PgSession::lostMeanwhile()
{
    // Readable while idle: a message (the server's farewell) or the end of
    // the stream, each read in turn until the connection is known good or gone.
    for (int reads = 0; reads < 8 && !lost(); ++reads) {
        pollfd p{PQsocket(m_conn), POLLIN, 0};
        if (p.fd < 0 || ::poll(&p, 1, 0) <= 0 || !PQconsumeInput(m_conn))
            break;
    }
    return lost();
}

template <typename F>
auto PgSession::reconnecting(F &&fn, bool again) -> decltype(fn())
{
    if (lostMeanwhile()) {
        if (m_inTx)
            lostError(false);
        reconnect();
    }
    const bool outside = !m_inTx && !inServerTransaction() && m_procDepth == 0;
    const long long before = m_answered;
    m_committing = false;
    try {
        return fn();
    } catch (const SqlError &) {
        if (!lost())
            throw;
        if (!m_inTx && outside && again && !m_committing && m_answered == before) {
            reconnect();
            return fn();
        }
        lostError(m_committing);
    }
}

void PgSession::commitNow()
{
    m_committing = true;
    simple("COMMIT");
    m_committing = false;
}

void PgSession::fail(const Result &r)
{
    refuseWhenStopped();
    const QString state = r.state();
    if (state == u"57014")
        throw engine::timeoutError(m_timeoutMs);
    if (state == u"55P03")
        lockError();
    // A text that is no date or no number: the hospital server's words first.
    if (state == u"22007" || state == u"22008")
        throw SqlError(QStringLiteral("Conversion failed when converting date and/or time from character "
                                      "string: %1").arg(errorText(m_conn, r.r)));
    if (state == u"22P02")
        throw SqlError(QStringLiteral("Conversion failed: %1").arg(errorText(m_conn, r.r)));
    if (state == u"22012")
        throw SqlError(QStringLiteral("Divide by zero error encountered."));
    if (state == u"42703" || state == u"42P01")
        m_schemaMissed = true;
    if (state == u"0A000" && QByteArray(PQresultErrorMessage(r.r)).contains("cached plan")) {
        m_schemaMissed = true; // a table a kept statement reads has other columns now
        m_plansStale = true;
    }
    if (state == u"42601" && QByteArray(PQresultErrorMessage(r.r)).contains("multiple commands"))
        throw SqlError(QStringLiteral("One statement at a time."));
    // The server's own trouble (a full disk, no memory, a failed write):
    // its hint says what to look at, and the user is told what to do.
    if (state.startsWith(u"53") || state.startsWith(u"58")) {
        QString text = errorText(m_conn, r.r);
        if (const char *hint = PQresultErrorField(r.r, PG_DIAG_MESSAGE_HINT))
            text += u' ' + QString::fromUtf8(hint).trimmed();
        const QString lead = state == u"53100" ? QStringLiteral("The database server's disk is full")
                                               : QStringLiteral("The database server could not carry out the command");
        throw SqlError(QStringLiteral("%1: %2 Nothing of the command was saved. Have the server's administrator "
                                      "see to it (free disk space, memory), then try again.")
                           .arg(lead, text));
    }
    throw SqlError(errorText(m_conn, r.r));
}

void PgSession::simple(const char *sql)
{
    QByteArray text;
    if (!m_pending.empty()) {
        for (const QByteArray &owed : m_pending)
            text += owed + "; ";
        text += sql;
        sql = text.constData();
        m_pending.clear();
        m_txPending = false;
    }
    Result r(exec(sql));
    if (!r.ok())
        fail(r);
}

std::vector<Result> PgSession::roundTrip(const std::vector<Step> &steps)
{
    auto send = [this](const Step &s) {
        const Statement *st = s.statement;
        switch (s.kind) {
        case Step::Plain: return PQsendQueryParams(m_conn, s.text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
        case Step::Prepare:
            return PQsendPrepare(m_conn, st->prepared().name.constData(), st->text.constData(), st->prepared().params,
                                 st->types.empty() ? nullptr : st->types.data());
        case Step::Execute:
            return PQsendQueryPrepared(m_conn, st->prepared().name.constData(), int(s.values->pointers.size()),
                                       s.values->pointers.data(), nullptr, nullptr, 0);
        }
        return 0;
    };
    refuseWhenStopped();
    std::vector<Result> results;
    ++m_roundTrips;
    if (steps.size() == 1) {
        const Step &s = steps.front();
        const Statement *st = s.statement;
        switch (s.kind) {
        case Step::Plain: results.emplace_back(PQexec(m_conn, s.text.constData())); break;
        case Step::Prepare:
            results.emplace_back(PQprepare(m_conn, st->prepared().name.constData(), st->text.constData(),
                                           st->prepared().params, st->types.empty() ? nullptr : st->types.data()));
            break;
        case Step::Execute:
            results.emplace_back(PQexecPrepared(m_conn, st->prepared().name.constData(),
                                                int(s.values->pointers.size()), s.values->pointers.data(), nullptr,
                                                nullptr, 0));
            break;
        }
        noteAnswer();
        return results;
    }
    // Sent at once, answered at once: the statements' results are not
    // needed before the next one goes.
    auto broken = [this] {
        return SqlError(QStringLiteral("The connection to the database server failed: %1")
                            .arg(QString::fromUtf8(PQerrorMessage(m_conn)).trimmed()));
    };
    if (!PQenterPipelineMode(m_conn))
        throw broken();
    size_t sent = 0;
    while (sent < steps.size() && send(steps[sent]))
        ++sent;
    const bool synced = PQpipelineSync(m_conn) == 1;
    for (size_t i = 0; i < sent; ++i) {
        results.emplace_back(PQgetResult(m_conn));
        while (PGresult *more = PQgetResult(m_conn))
            PQclear(more);
    }
    if (synced)
        while (PGresult *r = PQgetResult(m_conn)) {
            const bool end = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (end)
                break;
        }
    PQexitPipelineMode(m_conn);
    if (sent < steps.size() || !synced)
        throw broken();
    noteAnswer();
    return results;
}

void PgSession::runScript(const QString &sql)
{
    engine::refuseInsideLockWait();
    reconnecting([&] { runScriptNow(sql); }, false);
}

void PgSession::runScriptNow(const QString &sql)
{
    QByteArray text;
    for (const QByteArray &owed : m_pending)
        text += owed + "; ";
    m_pending.clear();
    m_txPending = false;
    text += sql.toUtf8();
    Result r(exec(text.constData()));
    if (!r.ok() && PQresultStatus(r.r) != PGRES_EMPTY_QUERY) // a script of nothing does nothing, as on SQLite
        fail(r);
}

void PgSession::applyTimeout()
{
    if (!m_timeoutPending || inServerTransaction())
        return;
    simple(QStringLiteral("SET statement_timeout = %1; SET lock_timeout = %2")
               .arg(m_timeoutMs)
               .arg(m_busyMs < 0 ? 0 : m_busyMs));
    m_timeoutPending = false;
}

// Waits for the writers' lock as the embedded server waits for its write
// lock: short waits unnoticed, the busy pointer after 100 ms, an error past
// the wait time. A writer that must wait queues for the lock on the server,
// which hands it over in turn: a long run's next piece asks after it and
// waits, where a writer retrying now and then would lose to the run again
// and again.
void PgSession::takeWriteLock(const QByteArray &before)
{
    const QByteArray key = QByteArray::number(WriterLockKey);
    Result tried(exec(QByteArray(before + "SELECT pg_try_advisory_xact_lock(" + key + ")").constData()));
    if (!tried.ok())
        fail(tried);
    if (PQgetvalue(tried.r, 0, 0)[0] == 't')
        return;
    ++m_roundTrips;
    if (!PQsendQuery(m_conn, QByteArray("SELECT pg_advisory_xact_lock(" + key + ")").constData()))
        lostError(false);
    const auto start = std::chrono::steady_clock::now();
    bool cancelled = false;
    while (PQisBusy(m_conn)) {
        const long long waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count();
        if (!cancelled && m_busyMs >= 0 && waited >= m_busyMs) {
            // Past the wait time: the wait is given up (the server answers
            // that it was cancelled, told below as a lock error).
            if (PGcancel *c = PQgetCancel(m_conn)) {
                char why[256];
                PQcancel(c, why, sizeof why);
                PQfreeCancel(c);
            }
            cancelled = true;
        }
        engine::noteLockWait(m_waitShown, waited);
        pollfd p{PQsocket(m_conn), POLLIN, 0};
        if (p.fd < 0 || (::poll(&p, 1, 100) > 0 && !PQconsumeInput(m_conn)))
            break;
    }
    noteAnswer();
    Result got(PQgetResult(m_conn));
    while (PGresult *more = PQgetResult(m_conn))
        PQclear(more);
    if (!got.ok()) {
        // The statement only waited for the lock: whichever time-out ended
        // it (the wait time's cancel, lock_timeout, the command's), the
        // wait for the lock is what ran out.
        if (cancelled || got.state() == u"57014" || got.state() == u"55P03")
            lockError();
        fail(got);
    }
}

bool PgSession::yieldToWriters(int maxMs)
{
    if (inServerTransaction())
        return false;
    const auto start = std::chrono::steady_clock::now();
    bool seen = false;
    return reconnecting([&] {
        if (m_writersSql.isEmpty()) {
            // Another session holding the writers' lock or queued for it
            // (the key as pg_locks shows a bigint one: its high half, its
            // low half, 1), in this database, looked up once.
            Result oid(exec("SELECT oid FROM pg_database WHERE datname = current_database()"));
            if (!oid.ok())
                fail(oid);
            m_writersSql = "SELECT EXISTS (SELECT 1 FROM pg_locks WHERE locktype = 'advisory' AND database = "
                + QByteArray(PQgetvalue(oid.r, 0, 0)) + " AND classid = " + QByteArray::number(WriterLockKey >> 32)
                + " AND objid = " + QByteArray::number(WriterLockKey & 0xffffffff)
                + " AND objsubid = 1 AND pid <> pg_backend_pid())";
        }
        // A save takes some milliseconds to a second: asked again soon at
        // first, then less often, so the wait is no load on the server.
        int pauseMs = 10;
        for (;;) {
            Result r(exec(m_writersSql.constData()));
            if (!r.ok())
                fail(r);
            if (PQgetvalue(r.r, 0, 0)[0] != 't')
                return seen;
            seen = true;
            const auto waited = std::chrono::steady_clock::now() - start;
            if (waited >= std::chrono::milliseconds(maxMs))
                return seen;
            std::this_thread::sleep_for(std::min(std::chrono::milliseconds(pauseMs),
                                                 std::chrono::duration_cast<std::chrono::milliseconds>(
                                                     std::chrono::milliseconds(maxMs) - waited)));
            pauseMs = std::min(pauseMs * 2, 80);
        }
    });
}

void PgSession::endWait()
{
    engine::endLockWait(m_waitShown);
}

void PgSession::lockError()
{
    engine::lockWaitError(m_busyMs);
}

// Runs every schema script the database has not seen, once, under the
// writers' lock; reading what was applied takes no lock.
void PgSession::ensureSchema()
{
    auto applied = [this] {
        QHash<QString, QString> seen;
        Result exists(exec("SELECT to_regclass('zeva_schema_version') IS NOT NULL"));
        if (!exists.ok())
            fail(exists);
        if (PQgetvalue(exists.r, 0, 0)[0] != 't')
            return seen;
        Result r(exec("SELECT file, checksum FROM zeva_schema_version"));
        if (!r.ok())
            fail(r);
        for (int i = 0; i < PQntuples(r.r); ++i)
            seen.insert(QString::fromUtf8(PQgetvalue(r.r, i, 0)), QString::fromUtf8(PQgetvalue(r.r, i, 1)));
        return seen;
    };
    auto pending = [](const QHash<QString, QString> &seen) {
        for (const pg::Script &s : pg::schemaScripts())
            if (seen.value(s.name) != s.checksum)
                return true;
        return false;
    };
    const QHash<QString, QString> before = applied();
    if (!pending(before))
        return;
    if (before.isEmpty()) {
        Result foreign(exec(kTablesBesideOurs));
        if (!foreign.ok())
            fail(foreign);
        if (QByteArray(PQgetvalue(foreign.r, 0, 0)).toLongLong() > 0)
            refuseForeign(m_setting, PQgetvalue(foreign.r, 0, 0));
    }
    try {
        beginWriting();
        endWait();
        simple("CREATE TABLE IF NOT EXISTS zeva_schema_version (version bigint NOT NULL, "
               "file text PRIMARY KEY, checksum text NOT NULL, applied text NOT NULL)");
        const QHash<QString, QString> seen = applied();
        Result top(exec("SELECT coalesce(max(version), 0) FROM zeva_schema_version"));
        if (!top.ok())
            fail(top);
        long long version = QByteArray(PQgetvalue(top.r, 0, 0)).toLongLong();
        for (const pg::Script &s : pg::schemaScripts()) {
            if (seen.value(s.name) == s.checksum)
                continue;
            try {
                runScriptNow(s.sql);
            } catch (const SqlError &e) {
                throw SqlError(QStringLiteral("Schema file %1: %2").arg(s.name, e.message()));
            }
            runSql(QStringLiteral("INSERT INTO zeva_schema_version VALUES (?, ?, ?, ?) ON CONFLICT (file) "
                                  "DO UPDATE SET version = excluded.version, checksum = excluded.checksum, "
                                  "applied = excluded.applied"),
                   {++version, s.name, s.checksum, nowText()}, nullptr);
        }
        simple("COMMIT");
    } catch (...) {
        quietly("ROLLBACK");
        throw;
    }
}

PgSession::Values::Values(const QVariantList &params) : texts(params.size()), pointers(params.size())
{
    for (qsizetype i = 0; i < params.size(); ++i) {
        bool isNull = false;
        texts[i] = paramText(params[i], &isNull);
        pointers[i] = isNull ? nullptr : texts[i].constData();
    }
}

// The kept statement for SQL, or a fresh one described (not yet sent).
PgSession::Statement PgSession::statement(const QString &sql, const QVariantList &params, const Hints *hints)
{
    Statement st;
    // The same text with other parameter types is another statement.
    st.key = sql;
    if (hints)
        for (Oid t : hints->types)
            st.key += QChar(u'\x01') + QString::number(t);
    auto it = m_prepared.find(st.key);
    if (it != m_prepared.end()) {
        st.kept = &*it;
        return st;
    }
    if (m_prepared.size() >= MaxPrepared) {
        quietly("DEALLOCATE ALL");
        m_prepared.clear();
    }
    Prepared &p = st.fresh;
    const QString numbered = numberParameters(sql, &p.params);
    if (p.params != params.size())
        throw engine::parameterCountError(p.params, params.size(), sql);
    p.name = "z" + QByteArray::number(++m_nextStatement);
    p.writes = writes(sql);
    static const QRegularExpression ident(QStringLiteral(R"(\b[A-Za-z_]\w*\b)"));
    for (auto m = ident.globalMatch(sql); m.hasNext();) {
        const QString word = m.next().captured(0);
        const QString lower = word.toLower();
        if (lower != word && !p.spelled.contains(lower))
            p.spelled.insert(lower, word);
    }
    if (hints)
        for (auto h = hints->spelled.begin(); h != hints->spelled.end(); ++h)
            p.spelled.insert(h.key(), h.value());
    st.text = numbered.toUtf8();
    if (hints && int(hints->types.size()) == p.params)
        st.types = hints->types;
    return st;
}

PgSession::Prepared &PgSession::prepare(const QString &sql, const QVariantList &params, const Hints *hints)
{
    Statement st = statement(sql, params, hints);
    if (st.kept)
        return *st.kept;
    Result r = std::move(roundTrip({Step{Step::Prepare, {}, &st, nullptr}}).front());
    if (!r.ok()) {
        // A parameter whose type the statement does not show ("? IS NULL")
        // is typed by the value bound.
        const QString state = r.state();
        if (state != u"42P18" && state != u"42725" && state != u"42804")
            fail(r);
        if (PQtransactionStatus(m_conn) == PQTRANS_INERROR)
            fail(r);
        std::vector<Oid> types;
        for (qsizetype i = 0; i < params.size(); ++i)
            types.push_back(!st.types.empty() && st.types[size_t(i)] ? st.types[size_t(i)] : paramType(params[i]));
        st.types = std::move(types);
        Result typed = std::move(roundTrip({Step{Step::Prepare, {}, &st, nullptr}}).front());
        if (!typed.ok())
            fail(typed);
        st.fresh.typed = true;
    }
    return *m_prepared.insert(st.key, std::move(st.fresh));
}

ResultSet PgSession::runPrepared(Prepared &p, const QVariantList &params, long long *changes)
{
    Statement st;
    st.kept = &p;
    const Values values(params);
    Result r = std::move(roundTrip({Step{Step::Execute, {}, &st, &values}}).front());
    if (!r.ok())
        fail(r);
    return rowsOf(p, r, changes);
}

ResultSet PgSession::rowsOf(const Prepared &p, const Result &r, long long *changes)
{
    ResultSet rows;
    const int fields = PQnfields(r.r);
    if (PQresultStatus(r.r) == PGRES_TUPLES_OK) {
        std::vector<Oid> types(fields);
        for (int c = 0; c < fields; ++c) {
            const QString name = QString::fromUtf8(PQfname(r.r, c));
            QString spelled = p.spelled.value(name);
            if (spelled.isEmpty())
                spelled = pg::spelling().value(name, name);
            rows.columns << spelled;
            types[c] = PQftype(r.r, c);
        }
        const int n = PQntuples(r.r);
        rows.rows.reserve(std::size_t(n), qsizetype(n) * fields);
        for (int i = 0; i < n; ++i) {
            rows.rows.startRow(fields);
            for (int c = 0; c < fields; ++c)
                rows.rows.addCell(PQgetisnull(r.r, i, c) ? QVariant() : cellValue(PQgetvalue(r.r, i, c), types[c]));
        }
    }
    if (changes)
        *changes = QByteArray(PQcmdTuples(r.r)).toLongLong();
    return rows;
}

// Inside a transaction one round trip carries what is owed (a procedure's
// BEGIN or savepoint), the statement's PREPARE the first time, and the
// statement. A statement the program sends itself runs in a savepoint in
// the same round trip: on PostgreSQL a failed statement spoils the whole
// transaction, here it undoes only itself, as on the embedded server, and
// the program may go on. A procedure's statements need none: a failure ends
// the procedure, whose own savepoint (or transaction) undoes all it did.
ResultSet PgSession::runInTransaction(Statement &st, const QVariantList &params, long long *changes)
{
    const bool savepoint = m_procDepth == 0;
    const Values values(params);
    std::vector<Step> steps;
    steps.reserve(m_pending.size() + 4);
    for (QByteArray &owed : m_pending)
        steps.push_back(Step{Step::Plain, std::move(owed), nullptr, nullptr});
    m_pending.clear();
    m_txPending = false;
    if (savepoint)
        steps.push_back(Step{Step::Plain, "SAVEPOINT zeva_stmt", nullptr, nullptr});
    const size_t first = steps.size();
    if (!st.kept)
        steps.push_back(Step{Step::Prepare, {}, &st, nullptr});
    const size_t run = steps.size();
    steps.push_back(Step{Step::Execute, {}, &st, &values});
    if (savepoint)
        steps.push_back(Step{Step::Plain, "RELEASE SAVEPOINT zeva_stmt", nullptr, nullptr});
    std::vector<Result> results = roundTrip(steps);
    Prepared *p = st.kept;
    if (!p && results[first].ok())
        p = &*m_prepared.insert(st.key, std::move(st.fresh));
    for (size_t i = 0; i < results.size(); ++i) {
        if (results[i].ok())
            continue;
        // Undone to the savepoint when it was taken; the first failure is
        // the one to report (the steps after it did not run).
        if (savepoint && i >= first && PQtransactionStatus(m_conn) == PQTRANS_INERROR)
            quietly("ROLLBACK TO SAVEPOINT zeva_stmt; RELEASE SAVEPOINT zeva_stmt");
        fail(results[i]);
    }
    return rowsOf(*p, results[run], changes);
}

// Inside a procedure its statements need no savepoint (a failure ends the
// whole procedure: a read-only one's transaction, a writer's savepoint), so
// independent ones go in one round trip: what is owed, each statement's
// PREPARE the first time (once for equal texts) and its EXECUTE, pipelined.
std::vector<ResultSet> PgSession::together(const std::vector<ProcContext::Query> &queries,
                                           std::vector<long long> *changes)
{
    const bool readOnly = m_readOnlyDepth > 0 || m_readOnlyTx;
    if (queries.size() < 2 || m_procDepth == 0 || (changes && readOnly)
        || m_prepared.size() + qsizetype(queries.size()) >= MaxPrepared)
        return {};
    applyTimeout();
    if (PQtransactionStatus(m_conn) == PQTRANS_INERROR)
        throw SqlError(QStringLiteral("The transaction was spoilt by an earlier error; roll it back."));
    if (!inServerTransaction())
        return {};
    std::vector<Statement> statements;
    std::vector<Values> values;
    statements.reserve(queries.size());
    values.reserve(queries.size());
    // The statement each query runs as: its own, or an earlier one of the
    // same text prepared in this trip.
    std::vector<size_t> runs(queries.size());
    QHash<QString, size_t> fresh;
    for (size_t i = 0; i < queries.size(); ++i) {
        statements.push_back(statement(queries[i].first, queries[i].second, nullptr));
        values.emplace_back(queries[i].second);
        if (!changes && statements.back().prepared().writes)
            throw engine::readOnlyRefusal(queries[i].first);
        runs[i] = i;
        if (!statements.back().kept)
            runs[i] = *fresh.insert(statements.back().key, fresh.value(statements.back().key, i));
    }
    std::vector<Step> steps;
    steps.reserve(m_pending.size() + 2 * queries.size());
    for (QByteArray &owed : m_pending)
        steps.push_back(Step{Step::Plain, std::move(owed), nullptr, nullptr});
    m_pending.clear();
    m_txPending = false;
    std::vector<size_t> executed(queries.size());
    for (size_t i = 0; i < queries.size(); ++i) {
        if (!statements[i].kept && runs[i] == i)
            steps.push_back(Step{Step::Prepare, {}, &statements[i], nullptr});
        executed[i] = steps.size();
        steps.push_back(Step{Step::Execute, {}, &statements[runs[i]], &values[i]});
    }
    std::vector<Result> results = roundTrip(steps);
    for (size_t i = 0; i < queries.size(); ++i)
        if (!statements[i].kept && runs[i] == i && results[executed[i] - 1].ok())
            m_prepared.insert(statements[i].key, std::move(statements[i].fresh));
    for (const Result &r : results)
        if (!r.ok())
            fail(r);
    std::vector<ResultSet> sets;
    sets.reserve(queries.size());
    if (changes)
        changes->assign(queries.size(), 0);
    for (size_t i = 0; i < queries.size(); ++i)
        sets.push_back(rowsOf(*m_prepared.find(statements[runs[i]].key), results[executed[i]],
                              changes ? &(*changes)[i] : nullptr));
    return sets;
}

// A statement that writes outside a transaction takes the writers' lock in
// one of its own; the statement and its COMMIT go in one round trip.
ResultSet PgSession::runSql(const QString &sql, const QVariantList &params, long long *changes,
                            const Hints *hints)
{
    applyTimeout();
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    if (status == PQTRANS_INERROR)
        throw SqlError(QStringLiteral("The transaction was spoilt by an earlier error; roll it back."));
    if (inServerTransaction()) {
        Statement st = statement(sql, params, hints);
        // In a read-only procedure's own transaction a failure ends the whole read.
        if ((m_readOnlyDepth > 0 || (m_readOnlyTx && m_procDepth > 0)) && st.prepared().writes)
            throw engine::readOnlyRefusal(sql);
        return runInTransaction(st, params, changes);
    }
    auto it = m_prepared.find(sql);
    if (it != m_prepared.end() && m_readOnlyDepth > 0 && it->writes)
        throw engine::readOnlyRefusal(sql);
    Prepared &p = prepare(sql, params, hints);
    if (m_readOnlyDepth > 0 && p.writes)
        throw engine::readOnlyRefusal(sql);
    if (!p.writes)
        return runPrepared(p, params, changes);
    try {
        beginWriting();
        Statement st;
        st.kept = &p;
        const Values values(params);
        m_committing = true;
        std::vector<Result> results =
            roundTrip({Step{Step::Execute, {}, &st, &values}, Step{Step::Plain, "COMMIT", nullptr, nullptr}});
        m_committing = false;
        for (const Result &r : results)
            if (!r.ok())
                fail(r);
        return rowsOf(p, results.front(), changes);
    } catch (...) {
        if (PQtransactionStatus(m_conn) != PQTRANS_IDLE)
            quietly("ROLLBACK");
        throw;
    }
}

const TableInfo *PgSession::tableInfo(const QString &name)
{
    const QString key = name.toLower();
    auto it = m_tables.find(key);
    if (it != m_tables.end())
        return it->second.get();
    static const QString sql = QStringLiteral(
        "SELECT a.attname AS colname, t.typname AS typname, EXISTS (SELECT 1 FROM pg_index i WHERE "
        "i.indrelid = c.oid AND i.indisprimary AND i.indnatts = 1 AND i.indkey[0] = a.attnum) AS pk "
        "FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
        "JOIN pg_type t ON t.oid = a.atttypid "
        "WHERE c.relname = ? AND c.relkind IN ('r', 'v') AND pg_table_is_visible(c.oid) ORDER BY a.attnum");
    const ResultSet cols = runSql(sql, {key}, nullptr);
    if (cols.rows.empty())
        return nullptr;
    auto info = std::make_unique<TableInfo>();
    info->name = pg::spelling().value(key, name);
    const QStringList spelled = pg::tableColumns().value(key);
    for (const auto &c : cols.rows) {
        const QString col = c[0].toString();
        QString shown = col;
        for (const QString &s : spelled)
            if (s.compare(col, Qt::CaseInsensitive) == 0)
                shown = s;
        const QString type = c[1].toString();
        QString declared = QStringLiteral("TEXT");
        if (type.startsWith(u"timestamp") || type == u"date")
            declared = QStringLiteral("DATETIME");
        else if (type == u"numeric")
            declared = QStringLiteral("MONEY");
        else if (type.startsWith(u"int"))
            declared = QStringLiteral("INTEGER");
        else if (type.startsWith(u"float"))
            declared = QStringLiteral("REAL");
        info->columns.push_back(ColumnInfo{shown, declared, c[2].toLongLong() != 0 && declared == u"INTEGER"});
    }
    const TableInfo *result = info.get();
    m_tables.emplace(key, std::move(info));
    return result;
}

std::shared_ptr<const Compiled> PgSession::compile(const std::vector<Token> &tokens)
{
    return m_cache.get(tokens, [&] {
        return srv::translate(tokens, [this](const QString &t) { return tableInfo(t); }, Dialect::PostgreSql);
    });
}

ExecResult PgSession::run(const Compiled &c, const std::vector<Token> &tokens)
{
    if (!c.functions.empty())
        throw SqlError(QStringLiteral("The function '%1.dbo.%2' takes only constants in a command on "
                                      "PostgreSQL; call the procedure that uses it.")
                           .arg(c.functions.front().first, c.functions.front().second));
    Hints hints;
    for (const Token &t : tokens)
        if (t.kind == Token::Ident || t.kind == Token::QuotedIdent || t.kind == Token::String)
            if (!hints.spelled.contains(t.text.toLower()))
                hints.spelled.insert(t.text.toLower(), t.text);
    auto call = [this](const ProcEntry &entry, const QVariantList &args, ExecResult &out) {
        runProcedure(entry, args, out);
    };
    return engine::runCompiled(c, tokens, call, [&](const CompiledStatement &st,
                                                   const engine::LiteralList &literals, long long *changes) {
        QVariantList params;
        params.reserve(int(st.params.size()));
        hints.types.clear();
        for (const ParamSlot &p : st.params) {
            if (p.call >= 0) {
                const QVariant value = scalarCall(c.calls[size_t(p.call)], literals);
                params << value;
                hints.types.push_back(value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong
                                          ? Int8Oid : 0);
                continue;
            }
            const Token &literal = *literals[p.literal];
            params << literalValue(literal, p.coerce, p.negate);
            // Numbers are typed so that '+' and the helpers resolve; texts
            // take the type of what they meet (a key column's index serves).
            Oid type = 0;
            if (p.coerce == Coerce::Integer)
                type = Int8Oid;
            else if (p.coerce == Coerce::Number || p.coerce == Coerce::Money)
                type = NumericOid;
            else if (p.coerce == Coerce::None && literal.kind == Token::Number)
                // A whole number divides as an integer, as on the hospital server.
                type = literal.text.contains(u'.') || literal.text.contains(u'e', Qt::CaseInsensitive)
                    ? NumericOid : Int8Oid;
            hints.types.push_back(type);
        }
        return runSql(st.sql, params, changes, &hints);
    });
}

// The function's own queries run on this connection, inside the caller's
// transaction when there is one, before the statement that shows its value.
QVariant PgSession::scalarCall(const ScalarCall &call, const engine::LiteralList &literals)
{
    const FuncEntry *f = findFunction(call.database, call.name);
    if (!f)
        throw SqlError(QStringLiteral("Unknown function '%1.dbo.%2'.").arg(call.database, call.name));
    QVariantList args;
    for (const ProcArg &a : call.args)
        args << (a.kind == ProcArg::Literal ? literalValue(*literals[a.literal], Coerce::Argument, a.negate)
                                            : QVariant());
    PgContext context(*this);
    try {
        return f->fn(context, args);
    } catch (const SqlError &e) {
        throw SqlError(f->database + QStringLiteral(".dbo.") + f->name + QStringLiteral(": ") + e.message());
    }
}

ExecResult PgSession::guarded(const std::function<ExecResult()> &fn)
{
    struct Done {
        PgSession &s;
        ~Done() { s.endWait(); }
    } done{*this};
    refuseWhenStopped();
    try {
        return fn();
    } catch (const SqlError &) {
        // Whatever a stop broke says so, not what broke.
        refuseWhenStopped();
        throw;
    }
}

ExecResult PgSession::execute(const QString &tsql)
{
    engine::refuseInsideLockWait();
    return reconnecting([&] { return guarded([&] {
        const std::vector<Token> tokens = tokenize(tsql);
        for (bool again = false;; again = true) {
            std::shared_ptr<const Compiled> c;
            bool calls = false;
            try {
                c = compile(tokens);
                for (const CompiledStatement &st : c->statements)
                    calls |= st.isCall;
                m_schemaMissed = false;
                return run(*c, tokens);
            } catch (const SqlError &e) {
                // Another workstation may have changed a table since this
                // session read it: read the tables again and translate once
                // more. A statement refused by the engine did nothing; a
                // procedure is never run twice.
                const bool stale = c ? (!calls && m_schemaMissed)
                                     : e.message().startsWith(u"Invalid column name")
                                           || e.message().startsWith(u"Invalid object name");
                if (again || !stale || m_tables.empty())
                    throw;
                m_tables.clear();
                m_cache.clear();
                if (m_plansStale) {
                    quietly("DEALLOCATE ALL");
                    m_prepared.clear();
                    m_plansStale = false;
                }
            }
        }
    }); });
}

ExecResult PgSession::callProcedure(const QString &name, const QVariantList &args)
{
    engine::refuseInsideLockWait();
    return reconnecting([&] { return guarded([&] {
        const Compiled c = srv::translate(
            tokenize(name), [this](const QString &t) { return tableInfo(t); }, Dialect::PostgreSql);
        const CompiledStatement &call = engine::procedureName(c, name);
        const ProcEntry *proc = findProcedure(call.database, call.procedure);
        if (!proc)
            throw engine::procedureNotFound(call.database, call.procedure);
        ExecResult result;
        runProcedure(*proc, args, result);
        return result;
    }); });
}

void PgSession::runProcedure(const ProcEntry &entry, const QVariantList &args, ExecResult &out)
{
    engine::checkArguments(entry, args);
    applyTimeout();
    // On its own a procedure that writes takes the writers' lock first; one
    // that only reads runs in a read-only snapshot beside any writer. Inside
    // the caller's transaction it is a savepoint of it. A read's BEGIN and a
    // savepoint go with the procedure's first statement, the savepoint's
    // release with the session's next exchange (no round trip of their own).
    const bool own = !inServerTransaction();
    const bool readOnly = entry.access != ProcAccess::Writes;
    const QByteArray savepoint = "zeva_proc_" + QByteArray::number(m_procDepth);
    const QByteArray begin = "SAVEPOINT " + savepoint;
    const bool outerReadOnlyTx = m_readOnlyTx;
    try {
        if (own) {
            m_readOnlyTx = readOnly;
            if (readOnly) {
                m_pending.push_back("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
                m_txPending = true;
            } else {
                beginWriting();
            }
        } else {
            m_pending.push_back(begin);
        }
    } catch (const SqlError &e) {
        if (own && PQtransactionStatus(m_conn) != PQTRANS_IDLE)
            quietly("ROLLBACK");
        m_readOnlyTx = outerReadOnlyTx;
        throw SqlError(engine::procedureLabel(entry) + QStringLiteral(": ") + e.message());
    }
    // What is still owed from the procedure's start was never sent: dropped,
    // there is nothing to undo on the server.
    auto owedFrom = [this](const QByteArray &command) { return std::find(m_pending.begin(), m_pending.end(), command); };
    auto undo = [&](const QString &message) {
        if (own) {
            const bool sent = !m_txPending;
            m_pending.clear();
            m_txPending = false;
            if (sent && PQtransactionStatus(m_conn) != PQTRANS_IDLE)
                quietly("ROLLBACK");
        } else if (const auto at = owedFrom(begin); at != m_pending.end()) {
            m_pending.erase(at, m_pending.end());
        } else {
            m_pending.clear(); // what the procedure owed lies inside the savepoint
            if (PQtransactionStatus(m_conn) != PQTRANS_IDLE)
                quietly(QByteArray("ROLLBACK TO SAVEPOINT " + savepoint + "; RELEASE SAVEPOINT " + savepoint).constData());
        }
        m_readOnlyTx = outerReadOnlyTx;
        return engine::procedureError(entry, message);
    };
    PgContext context(*this);
    context.setProcedure(engine::procedureLabel(entry));
    context.setReadsOnce(entry.access == ProcAccess::ReadsOnce);
    ++m_procDepth;
    m_readOnlyDepth += readOnly;
    try {
        struct Depth {
            int &depth, &readOnlyDepth;
            bool readOnly;
            ~Depth()
            {
                --depth;
                readOnlyDepth -= readOnly;
            }
        } depth{m_procDepth, m_readOnlyDepth, readOnly};
        entry.fn(context, args);
    } catch (...) {
        throw undo(engine::currentFailure());
    }
    try {
        if (own && m_txPending) { // a read that sent nothing
            m_pending.clear();
            m_txPending = false;
        } else if (own) {
            commitNow();
        } else if (!m_pending.empty() && m_pending.back() == begin) {
            m_pending.pop_back();
        } else {
            m_pending.push_back("RELEASE SAVEPOINT " + savepoint);
        }
    } catch (const SqlError &e) {
        throw undo(e.message());
    }
    m_readOnlyTx = outerReadOnlyTx;
    context.handOver(out);
}

void PgSession::beginTransaction()
{
    engine::refuseInsideLockWait();
    engine::checkCanBegin(inTransaction());
    reconnecting([&] {
        applyTimeout();
        struct Done {
            PgSession &s;
            ~Done() { s.endWait(); }
        } done{*this};
        try {
            beginWriting();
        } catch (...) {
            if (!lost() && PQtransactionStatus(m_conn) != PQTRANS_IDLE)
                quietly("ROLLBACK");
            throw;
        }
    });
    m_inTx = true;
}

void PgSession::commit()
{
    engine::refuseInsideLockWait();
    engine::checkCanCommit(inTransaction(), m_inTx);
    m_inTx = false;
    if (lostMeanwhile()) // the COMMIT was never sent
        lostError(false);
    try {
        commitNow();
    } catch (const SqlError &) {
        if (lost())
            lostError(m_committing);
        throw;
    }
}

void PgSession::rollback()
{
    engine::refuseInsideLockWait();
    engine::checkCanRollBack(m_inTx);
    m_inTx = false;
    m_pending.clear(); // savepoints' releases: the rollback undoes them all
    m_txPending = false;
    // A lost connection's transaction was undone by the server.
    if (!lost() && PQtransactionStatus(m_conn) != PQTRANS_IDLE)
        simple("ROLLBACK");
}

QString PgSession::translate(const QString &tsql)
{
    const Compiled c = srv::translate(
        tokenize(tsql), [this](const QString &t) { return tableInfo(t); }, Dialect::PostgreSql);
    return engine::describe(c, [](const QString &sql) {
        int n = 0;
        return numberParameters(sql, &n);
    });
}

} // namespace

QString settingWithoutPassword(const QString &setting)
{
    // A quoted value may hold an escaped quote ('it\'s'): it ends at the
    // first quote not escaped.
    static const QRegularExpression keyword(QStringLiteral(R"(password\s*=\s*('(?:[^'\\]|\\.)*'?|\S+))"));
    static const QRegularExpression address(QStringLiteral(R"(^(\s*postgres(ql)?://[^:/@]+):[^@]*@)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString shown = setting;
    shown.replace(keyword, QStringLiteral("password=***"));
    shown.replace(address, QStringLiteral("\\1:***@"));
    return shown;
}

bool isPostgresSetting(const QString &setting)
{
    static const QRegularExpression keywords(QStringLiteral(R"(^\s*[A-Za-z_]+\s*=)"));
    const QString s = setting.trimmed();
    return s.startsWith(QStringLiteral("postgresql://"), Qt::CaseInsensitive)
        || s.startsWith(QStringLiteral("postgres://"), Qt::CaseInsensitive) || keywords.match(s).hasMatch();
}

bool postgresHoldsOurs(const QString &setting)
{
    PGconn *conn = connectTo(setting);
    auto answer = [conn](const char *sql) {
        Result r(PQexec(conn, sql));
        if (!r.ok())
            throw SqlError(errorText(conn, r.r));
        return PQntuples(r.r) > 0 ? QByteArray(PQgetvalue(r.r, 0, 0)) : QByteArray();
    };
    bool ours = false;
    QByteArray others;
    try {
        // Read only, in a read-only transaction: nothing is made or brought
        // up to date.
        answer("BEGIN READ ONLY");
        ours = answer("SELECT to_regclass('zeva_schema_version') IS NOT NULL") == "t";
        others = ours ? QByteArray("0") : answer(kTablesBesideOurs);
    } catch (...) {
        PQfinish(conn);
        throw;
    }
    PQfinish(conn);
    if (others.toLongLong() > 0)
        refuseForeign(setting, others);
    return ours;
}

void requirePostgresOurs(const QString &setting)
{
    if (!postgresHoldsOurs(setting))
        throw SqlError(QStringLiteral("The PostgreSQL database '%1' is empty: it holds nothing of this program, and it "
                                      "was left as it was. Make it the program's database with zevaadmin copy (a "
                                      "database moved into it) or zevaadmin create (a new one).")
                           .arg(settingWithoutPassword(setting)));
}

std::unique_ptr<Session> openPostgres(const QString &setting)
{
    return std::make_unique<PgSession>(setting);
}

long long roundTrips(const Session &session)
{
    const auto *pg = dynamic_cast<const PgSession *>(&session);
    return pg ? pg->roundTrips() : 0;
}

} // namespace srv
