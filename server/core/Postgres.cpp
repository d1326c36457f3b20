#include "server/core/Postgres.h"

#include "server/ProcRegistry.h"
#include "server/core/EngineCommon.h"
#include "server/core/PgSchema.h"
#include "server/core/Registry.h"
#include "server/core/Translator.h"
#include "server/core/TsqlValues.h"

#include <QHash>
#include <QRegularExpression>
#include <chrono>
#include <cmath>
#include <map>
#include <thread>

#include <libpq-fe.h>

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
    explicit Result(PGresult *res) : r(res) {}
    ~Result() { PQclear(r); }
    Result(const Result &) = delete;
    Result &operator=(const Result &) = delete;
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

class PgSession;

class PgContext final : public engine::CollectingContext {
public:
    explicit PgContext(PgSession &session) : m_session(session) {}
    sqlite3 *db() override { return nullptr; }
    ResultSet query(const QString &sql, const QVariantList &params) override;
    long long exec(const QString &sql, const QVariantList &params) override;
    ResultSet queryShared(const QString &sql, const QVariantList &params) override;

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
    ExecResult execute(const QString &tsql) override;
    ExecResult callProcedure(const QString &name, const QVariantList &args) override;
    void setBusyTimeout(int ms) override { m_busyMs = ms; }
    // The setting without its password (it reaches logs and the connection string).
    QString fileName() const override
    {
        QString shown = m_setting;
        shown.replace(QRegularExpression(QStringLiteral(R"(password\s*=\s*('[^']*'|\S+))")),
                      QStringLiteral("password=***"));
        shown.replace(QRegularExpression(QStringLiteral(R"(^(postgres(ql)?://[^:/@]+):[^@]*@)")),
                      QStringLiteral("\\1:***@"));
        return shown;
    }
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
    ResultSet runQuery(const QString &sql, const QVariantList &params) override
    {
        return runSql(sql, params, nullptr);
    }
    QString engine() const override { return QStringLiteral("postgresql"); }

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

    // Runs text without parameters (BEGIN, SAVEPOINT, scripts); throws on failure.
    void simple(const char *sql);
    void simple(const QString &sql) { simple(sql.toUtf8().constData()); }
    void quietly(const char *sql) { PQclear(PQexec(m_conn, sql)); }
    Prepared &prepare(const QString &sql, const QVariantList &params, const Hints *hints);
    ResultSet runPrepared(Prepared &p, const QVariantList &params, long long *changes);
    void takeWriteLock();
    void endWait();
    [[noreturn]] void lockError();
    [[noreturn]] void fail(const Result &r);
    void applyTimeout();
    void ensureSchema();
    const TableInfo *tableInfo(const QString &name);
    std::shared_ptr<const Compiled> compile(const std::vector<Token> &tokens);
    ExecResult run(const Compiled &c, const std::vector<Token> &tokens);
    void runProcedure(const ProcEntry &entry, const QVariantList &args, ExecResult &out);
    QVariant scalarCall(const ScalarCall &call, const std::vector<const Token *> &literals);
    ExecResult guarded(const std::function<ExecResult()> &fn);

    PGconn *m_conn = nullptr;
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
    bool m_schemaMissed = false; // the engine did not find a table or column the translation named
    bool m_plansStale = false;   // a kept statement no longer fits its table
    int m_nextStatement = 0;
    QHash<QString, Prepared> m_prepared;
    engine::TranslationCache m_cache;
    std::map<QString, std::unique_ptr<TableInfo>> m_tables;
};

ResultSet PgContext::query(const QString &sql, const QVariantList &params)
{
    return m_session.runSql(sql, params, nullptr);
}

// A text cell equal to the cell above shares that cell's string.
ResultSet PgContext::queryShared(const QString &sql, const QVariantList &params)
{
    ResultSet rows = query(sql, params);
    for (size_t r = 1; r < rows.rows.size(); ++r) {
        QVariantList &row = rows.rows[r];
        const QVariantList &above = rows.rows[r - 1];
        for (qsizetype c = 0; c < row.size(); ++c)
            if (row[c].typeId() == QMetaType::QString && above[c].typeId() == QMetaType::QString
                && row[c].toString() == above[c].toString())
                row[c] = above[c];
    }
    return rows;
}

long long PgContext::exec(const QString &sql, const QVariantList &params)
{
    long long changes = 0;
    m_session.runSql(sql, params, &changes);
    return changes;
}

PgSession::PgSession(const QString &setting) : m_setting(setting)
{
    m_conn = PQconnectdb(setting.trimmed().toUtf8().constData());
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const QString message = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        PQfinish(m_conn);
        m_conn = nullptr;
        throw SqlError(QStringLiteral("Cannot connect to the database server: %1").arg(message));
    }
    try {
        // Notices (IF NOT EXISTS on an existing table) are of no interest.
        PQsetNoticeProcessor(m_conn, [](void *, const char *) {}, nullptr);
        simple("SET client_encoding = 'UTF8'; SET DateStyle = 'ISO, MDY'; "
               "SET client_min_messages = warning");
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
    if (m_conn)
        PQfinish(m_conn); // an open transaction is rolled back by the server
}

void PgSession::fail(const Result &r)
{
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
    throw SqlError(errorText(m_conn, r.r));
}

void PgSession::simple(const char *sql)
{
    Result r(PQexec(m_conn, sql));
    if (!r.ok())
        fail(r);
}

void PgSession::runScript(const QString &sql)
{
    Result r(PQexec(m_conn, sql.toUtf8().constData()));
    if (!r.ok() && PQresultStatus(r.r) != PGRES_EMPTY_QUERY) // a script of nothing does nothing, as on SQLite
        fail(r);
}

void PgSession::applyTimeout()
{
    if (!m_timeoutPending || PQtransactionStatus(m_conn) != PQTRANS_IDLE)
        return;
    simple(QStringLiteral("SET statement_timeout = %1; SET lock_timeout = %2")
               .arg(m_timeoutMs)
               .arg(m_busyMs < 0 ? 0 : m_busyMs));
    m_timeoutPending = false;
}

// Waits for the writers' lock as the embedded server waits for its write
// lock: short waits unnoticed, the busy pointer after 100 ms, an error past
// the wait time.
void PgSession::takeWriteLock()
{
    const QByteArray sql = "SELECT pg_try_advisory_xact_lock(" + QByteArray::number(WriterLockKey) + ")";
    const auto start = std::chrono::steady_clock::now();
    for (int count = 0;; ++count) {
        Result r(PQexec(m_conn, sql.constData()));
        if (!r.ok())
            fail(r);
        if (PQgetvalue(r.r, 0, 0)[0] == 't')
            return;
        const long long waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count();
        if (m_busyMs >= 0 && waited >= m_busyMs)
            lockError();
        engine::noteLockWait(m_waitShown, waited);
        std::this_thread::sleep_for(std::chrono::milliseconds(engine::lockRetryDelay(count, m_busyMs, waited)));
    }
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
        Result exists(PQexec(m_conn, "SELECT to_regclass('zeva_schema_version') IS NOT NULL"));
        if (!exists.ok())
            fail(exists);
        if (PQgetvalue(exists.r, 0, 0)[0] != 't')
            return seen;
        Result r(PQexec(m_conn, "SELECT file, checksum FROM zeva_schema_version"));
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
    if (!pending(applied()))
        return;
    simple("BEGIN");
    try {
        takeWriteLock();
        endWait();
        simple("CREATE TABLE IF NOT EXISTS zeva_schema_version (version bigint NOT NULL, "
               "file text PRIMARY KEY, checksum text NOT NULL, applied text NOT NULL)");
        const QHash<QString, QString> seen = applied();
        Result top(PQexec(m_conn, "SELECT coalesce(max(version), 0) FROM zeva_schema_version"));
        if (!top.ok())
            fail(top);
        long long version = QByteArray(PQgetvalue(top.r, 0, 0)).toLongLong();
        for (const pg::Script &s : pg::schemaScripts()) {
            if (seen.value(s.name) == s.checksum)
                continue;
            try {
                runScript(s.sql);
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

PgSession::Prepared &PgSession::prepare(const QString &sql, const QVariantList &params, const Hints *hints)
{
    // The same text with other parameter types is another statement.
    QString key = sql;
    if (hints)
        for (Oid t : hints->types)
            key += QChar(u'\x01') + QString::number(t);
    auto it = m_prepared.find(key);
    if (it != m_prepared.end())
        return *it;
    if (m_prepared.size() >= MaxPrepared) {
        quietly("DEALLOCATE ALL");
        m_prepared.clear();
    }
    Prepared p;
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
    const QByteArray text = numbered.toUtf8();
    const bool typedHints = hints && int(hints->types.size()) == p.params;
    Result r(PQprepare(m_conn, p.name.constData(), text.constData(), p.params,
                       typedHints ? hints->types.data() : nullptr));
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
            types.push_back(typedHints && hints->types[i] ? hints->types[i] : paramType(params[i]));
        Result typed(PQprepare(m_conn, p.name.constData(), text.constData(), p.params, types.data()));
        if (!typed.ok())
            fail(typed);
        p.typed = true;
    }
    return *m_prepared.insert(key, std::move(p));
}

ResultSet PgSession::runPrepared(Prepared &p, const QVariantList &params, long long *changes)
{
    std::vector<QByteArray> texts(params.size());
    std::vector<const char *> values(params.size());
    for (qsizetype i = 0; i < params.size(); ++i) {
        bool isNull = false;
        texts[i] = paramText(params[i], &isNull);
        values[i] = isNull ? nullptr : texts[i].constData();
    }
    Result r(PQexecPrepared(m_conn, p.name.constData(), int(values.size()), values.data(), nullptr,
                            nullptr, 0));
    if (!r.ok())
        fail(r);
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
        rows.rows.reserve(n);
        for (int i = 0; i < n; ++i) {
            QVariantList row;
            row.reserve(fields);
            for (int c = 0; c < fields; ++c)
                row << (PQgetisnull(r.r, i, c) ? QVariant() : cellValue(PQgetvalue(r.r, i, c), types[c]));
            rows.rows.push_back(std::move(row));
        }
    }
    if (changes)
        *changes = QByteArray(PQcmdTuples(r.r)).toLongLong();
    return rows;
}

// A statement inside a transaction runs in a savepoint: on PostgreSQL a
// failed statement spoils the whole transaction, here it undoes only itself,
// as on the embedded server. A statement that writes outside a transaction
// takes the writers' lock in one of its own.
ResultSet PgSession::runSql(const QString &sql, const QVariantList &params, long long *changes,
                            const Hints *hints)
{
    applyTimeout();
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    if (status == PQTRANS_INERROR)
        throw SqlError(QStringLiteral("The transaction was spoilt by an earlier error; roll it back."));
    auto it = m_prepared.find(sql);
    const bool known = it != m_prepared.end();
    if (known && m_readOnlyDepth > 0 && it->writes)
        throw engine::readOnlyRefusal(sql);
    if (status == PQTRANS_INTRANS) {
        if (m_readOnlyTx && m_procDepth > 0) { // a failure ends the whole read
            Prepared &p = prepare(sql, params, hints);
            if (p.writes)
                throw engine::readOnlyRefusal(sql);
            return runPrepared(p, params, changes);
        }
        simple("SAVEPOINT zeva_stmt");
        try {
            Prepared &p = prepare(sql, params, hints);
            if (m_readOnlyDepth > 0 && p.writes)
                throw engine::readOnlyRefusal(sql);
            ResultSet rows = runPrepared(p, params, changes);
            simple("RELEASE SAVEPOINT zeva_stmt");
            return rows;
        } catch (...) {
            quietly("ROLLBACK TO SAVEPOINT zeva_stmt; RELEASE SAVEPOINT zeva_stmt");
            throw;
        }
    }
    Prepared &p = prepare(sql, params, hints);
    if (!p.writes)
        return runPrepared(p, params, changes);
    simple("BEGIN");
    try {
        takeWriteLock();
        ResultSet rows = runPrepared(p, params, changes);
        simple("COMMIT");
        return rows;
    } catch (...) {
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
    for (const QVariantList &c : cols.rows) {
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
                                                   const std::vector<const Token *> &literals, long long *changes) {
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
QVariant PgSession::scalarCall(const ScalarCall &call, const std::vector<const Token *> &literals)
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
    return fn();
}

ExecResult PgSession::execute(const QString &tsql)
{
    return guarded([&] {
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
    });
}

ExecResult PgSession::callProcedure(const QString &name, const QVariantList &args)
{
    return guarded([&] {
        const Compiled c = srv::translate(
            tokenize(name), [this](const QString &t) { return tableInfo(t); }, Dialect::PostgreSql);
        const CompiledStatement &call = engine::procedureName(c, name);
        const ProcEntry *proc = findProcedure(call.database, call.procedure);
        if (!proc)
            throw engine::procedureNotFound(call.database, call.procedure);
        ExecResult result;
        runProcedure(*proc, args, result);
        return result;
    });
}

void PgSession::runProcedure(const ProcEntry &entry, const QVariantList &args, ExecResult &out)
{
    engine::checkArgumentCount(entry, args);
    applyTimeout();
    // On its own a procedure that writes takes the writers' lock first; one
    // that only reads runs in a read-only snapshot beside any writer. Inside
    // the caller's transaction it is a savepoint of it.
    const bool own = PQtransactionStatus(m_conn) == PQTRANS_IDLE;
    const bool readOnly = entry.access == ProcAccess::ReadOnly;
    const QString savepoint = QStringLiteral("zeva_proc_%1").arg(m_procDepth);
    const bool outerReadOnlyTx = m_readOnlyTx;
    try {
        if (own) {
            simple(readOnly ? "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY" : "BEGIN");
            m_readOnlyTx = readOnly;
            if (!readOnly)
                takeWriteLock();
        } else {
            simple(QStringLiteral("SAVEPOINT ") + savepoint);
        }
    } catch (const SqlError &e) {
        if (own)
            quietly("ROLLBACK");
        m_readOnlyTx = outerReadOnlyTx;
        throw SqlError(engine::procedureLabel(entry) + QStringLiteral(": ") + e.message());
    }
    auto undo = [&](const QString &message) {
        if (PQtransactionStatus(m_conn) != PQTRANS_IDLE) {
            const QString sql = own ? QStringLiteral("ROLLBACK")
                                    : QStringLiteral("ROLLBACK TO SAVEPOINT %1; RELEASE SAVEPOINT %1").arg(savepoint);
            quietly(sql.toUtf8().constData());
        }
        m_readOnlyTx = outerReadOnlyTx;
        return engine::procedureError(entry, message);
    };
    PgContext context(*this);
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
        simple(own ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
    } catch (const SqlError &e) {
        throw undo(e.message());
    }
    m_readOnlyTx = outerReadOnlyTx;
    context.handOver(out);
}

void PgSession::beginTransaction()
{
    engine::checkCanBegin(inTransaction());
    applyTimeout();
    struct Done {
        PgSession &s;
        ~Done() { s.endWait(); }
    } done{*this};
    simple("BEGIN");
    try {
        takeWriteLock();
    } catch (...) {
        quietly("ROLLBACK");
        throw;
    }
    m_inTx = true;
}

void PgSession::commit()
{
    engine::checkCanCommit(inTransaction(), m_inTx);
    m_inTx = false;
    simple("COMMIT");
}

void PgSession::rollback()
{
    engine::checkCanRollBack(m_inTx);
    m_inTx = false;
    if (PQtransactionStatus(m_conn) != PQTRANS_IDLE)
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

bool isPostgresSetting(const QString &setting)
{
    static const QRegularExpression keywords(QStringLiteral(R"(^\s*[A-Za-z_]+\s*=)"));
    const QString s = setting.trimmed();
    return s.startsWith(QStringLiteral("postgresql://"), Qt::CaseInsensitive)
        || s.startsWith(QStringLiteral("postgres://"), Qt::CaseInsensitive) || keywords.match(s).hasMatch();
}

std::unique_ptr<Session> openPostgres(const QString &setting)
{
    return std::make_unique<PgSession>(setting);
}

} // namespace srv
