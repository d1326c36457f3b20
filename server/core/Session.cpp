#include "server/Server.h"

#include "server/ProcRegistry.h"
#include "server/core/DatabaseFiles.h"
#include "server/core/EngineCommon.h"
#include "server/core/KeptAside.h"
#include "server/core/WaitingWriters.h"
#include "server/core/Functions.h"
#include "server/core/LineWatch.h"
#include "server/core/LogCopier.h"
#include "server/core/OpenedFile.h"
#include "server/core/OwnDatabase.h"
#include "server/core/PieceLog.h"
#include "server/core/Parallel.h"
#include "server/core/Postgres.h"
#include "server/core/Registry.h"
#include "server/core/SchemaResource.h"
#include "server/core/Sqlite.h"
#include "server/core/Translator.h"
#include "server/core/TsqlValues.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <cstdint>
#include <exception>
#include <list>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

#include <fcntl.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace srv {

namespace {

using engine::DefaultBusyTimeoutMs;
using engine::MaxCachedTranslations;
constexpr int MaxCachedStatements = 300;
// The log a run in pieces lets grow before it is copied into the database
// (512 MiB of 4 KiB pages).
constexpr long long kPieceLogPages = 131072;

LockWaitHook &lockWaitHook()
{
    static LockWaitHook hook = nullptr;
    return hook;
}

class SessionImpl;
struct WaitScope;
struct CommandScope;

using engine::LruCache;

class ContextImpl final : public engine::CollectingContext {
public:
    explicit ContextImpl(SessionImpl &session) : m_session(session) {}
    sqlite3 *db() override;
    ResultSet query(const QString &sql, const QVariantList &params) override;
    long long exec(const QString &sql, const QVariantList &params) override;
    std::vector<ResultSet> queryAll(const std::vector<Query> &queries, const EachResult &each) override;
    void writingInPieces(bool more) override;

private:
    SessionImpl &m_session;
};

struct UdfData {
    SessionImpl *session;
    QString database, name;
};

class SessionImpl final : public Session {
    friend struct WaitScope;
    friend struct CommandScope;

public:
    explicit SessionImpl(const QString &file);
    ~SessionImpl() override;

    ExecResult execute(const QString &tsql) override;
    ExecResult callProcedure(const QString &name, const QVariantList &args) override;
    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override { return m_inTx && !sqlite3_get_autocommit(m_db); }
    void setBusyTimeout(int ms) override { m_busyMs = ms; }
    bool yieldToWriters(int maxMs) override { return m_writers.yield(maxMs); }
    bool tidyLog(bool end, const std::function<bool()> &stop);
    void copyWholeLog() override;
    // See keptAside.
    std::shared_ptr<void> m_keptAside;
    void writingInPieces(bool more);
    QString fileName() const override { return m_file; }
    sqlite3 *handle() override { return m_db; }
    // A locked database is waited for as long as a command may run (0: for ever).
    void setCommandTimeout(int ms) override
    {
        // A command that began without a time-out noted no deadline: one set
        // while it runs counts from now.
        if (m_running > 0 && ms > 0 && m_timeoutMs <= 0)
            m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        m_timeoutMs = ms;
        m_busyMs = ms > 0 ? ms : -1;
    }
    // The flag is read by the progress handlers (this connection's and the
    // reader's) every thousand steps and before every statement; the
    // interrupt ends the statement running now at once.
    void stop() override
    {
        m_stopped.store(true);
        sqlite3_interrupt(m_db);
    }
    bool stopped() const override { return m_stopped.load(std::memory_order_relaxed); }
    void refuseWhenStopped() const
    {
        if (stopped())
            throw engine::stoppedError();
    }
    QString translate(const QString &tsql) override;
    void setTranslationCache(bool enabled) override
    {
        m_cache.setEnabled(enabled);
        m_calls.clear();
    }
    void runScript(const QString &sql) override
    {
        engine::refuseInsideLockWait();
        if (!linewatch::on() || !linewatch::commandsOn() || linewatch::unwatched()
            || linewatch::ownStatementsUnwatched()) {
            sq::execScript(m_db, sql);
            return;
        }
        runWatchedScript(sql);
    }
    ResultSet runQuery(const QString &sql, const QVariantList &params) override
    {
        engine::refuseInsideLockWait();
        return runSql(sql, params, nullptr);
    }

    // While watching (LineWatch.h): SQL that reads a live line table outside
    // the store's spellings fails, a procedure's or a command's own.
    void checkLineReads(const QString &sql)
    {
        if (linewatch::on() && !linewatch::unwatched()
            && (m_procDepth > 0 || (linewatch::commandsOn() && !linewatch::ownStatementsUnwatched())))
            checkLineReadsOf(sql);
    }
    // A script's statements run one after another: a live read is refused
    // as its statement is prepared, before it runs.
    void runWatchedScript(const QString &sql);
    // Plain SQLite SQL on the session's statement cache.
    ResultSet runSql(const QString &sql, const QVariantList &params, long long *changes);
    std::vector<ResultSet> queryAll(const std::vector<ProcContext::Query> &queries,
                                    const ProcContext::EachResult &each);
    void callUdf(sqlite3_context *ctx, const UdfData &udf, int argc, sqlite3_value **argv);

private:
    void ensureSchema();
    bool schemaPending();
    // Puts the program's mark into the header of a file known to be ours.
    void markOwn();
    // Notes the log the connection opened and has every commit compare it
    // with the one on disk (see commitProbe).
    void watchLog();
    static int commitProbe(void *self);
    // SQLite's automatic checkpoint, made on a thread of its own
    // (LogCopier.h); for a piece's commit (writingInPieces) only once the
    // log holds m_deferCheckpoint pages.
    static int logCommitted(void *self, sqlite3 *db, const char *name, int pages);
    // What writingInPieces set for a transaction goes when it ends; the
    // larger page cache stays only after a committed piece with more to
    // follow, for the next one.
    void transactionEnded(bool committed = false);
    // Before a transaction begins: what one that never ended set goes.
    void transactionStarting();
    // The page cache back to what it was before writingInPieces raised it,
    // and the log no longer the run's own.
    void restoreCache();
    // Between the pieces of a run: statements' undo pages kept in memory.
    void undoInMemory();
    bool holdsTemporaryTables();
    [[noreturn]] void logLostError() const;
    static int busyWait(void *self, int count);
    // Ends a wait for a lock: the busy pointer goes, and a wait that ran out
    // is reported with its length.
    void endWait();
    [[noreturn]] void lockError();
    // True when the schema changed since the caches were filled (they are
    // emptied then).
    bool checkSchemaCookie();
    const TableInfo *tableInfo(const QString &name);
    std::shared_ptr<const Compiled> compile(const std::vector<Token> &tokens);
    void ensureFunctions(const Compiled &c);
    ExecResult run(const Compiled &c, const std::vector<Token> &tokens);
    void runProcedure(const ProcEntry &entry, const QVariantList &args, ExecResult &out);
    struct Prepared {
        sqlite3_stmt *stmt = nullptr;
        sq::ColumnNames columns;
        // What is bound to it now: every run leaves its values bound.
        QVariantList bound;
        // The command literal each bound value was made from (its text
        // shared with the reading of the command), or none.
        struct FromLiteral {
            QString text;
            Token::Kind kind = Token::End;
            Coerce coerce = Coerce::None;
            bool negate = false;
            bool holds(const Token &literal, Coerce c, bool minus) const
            {
                if (kind == Token::End || kind != literal.kind || coerce != c || negate != minus)
                    return false;
                // Two empty texts are the same text ('' in isnull(x, '')).
                const QString &o = literal.text;
                if (text.isEmpty() || o.isEmpty())
                    return text.isEmpty() && o.isEmpty();
                return text.isSharedWith(o) && text.constData() == o.constData() && text.size() == o.size();
            }
        };
        std::vector<FromLiteral> from;
        // The short texts bound from here (see sq::bindKept): resized only
        // while nothing is bound from them. Where TEXTBOUND is set, the value
        // bound is that text alone (BOUND holds nothing for it): no string of
        // the caller's is held, so a command's literal text is free to be
        // written over by the next command.
        std::vector<std::string> texts;
        std::vector<char> textBound;
    };
    // SQL prepared once and kept (KEPT its entry), or, while the kept one
    // runs (nested use), prepared afresh for this run only (OWNED: the
    // caller finalizes it; KEPT null).
    sqlite3_stmt *prepare(const QString &sql, bool &owned, Prepared **kept = nullptr);
    // Runs SQL with COUNT values, VALUEAT(kept, i, made, text) giving the
    // i-th (MADE may hold it), or null: then TEXT, when set, is the text to
    // bind as it is (with KEPT only), else the kept statement has it bound.
    template <typename ValueAt>
    ResultSet runBound(const QString &sql, qsizetype count, long long *changes, ValueAt valueAt);
    // BEGIN / COMMIT on a statement prepared once (SQL: one of a few literals).
    void sqlite3Exec(const char *sql);
    static int progress(void *self);
    static int readerProgress(void *self);
    static int authorize(void *self, int action, const char *table, const char *column, const char *database,
                         const char *view);
    void checkLineReadsOf(const QString &sql);
    QString lineReadsOf(const QString &sql);
    [[noreturn]] void rethrow(const SqlError &e);
    // The second read connection, or null when it cannot be had.
    sqlite3 *reader();
    // Inside a read-only procedure's own transaction that has not read yet
    // (nothing uncommitted, the snapshot still to be taken), on a database a
    // second connection can read, with a second core to read on: on one
    // core the reads would only take turns, each piece walking the visits
    // again.
    bool canReadBeside()
    {
        return m_readOnlyTx && m_readOnlyDepth > 0 && !sqlite3_get_autocommit(m_db)
            && sqlite3_txn_state(m_db, "main") == SQLITE_TXN_NONE && coresAtHand() > 1 && reader();
    }
    // Every one of QUERIES prepared and bound on the second connection
    // inside a read transaction that sees exactly what the session's own
    // transaction sees; empty (and no transaction left open) when that
    // cannot be shown.
    std::vector<sqlite3_stmt *> prepareBeside(const std::vector<ProcContext::Query> &queries);

    sqlite3 *m_db = nullptr;
    QString m_file;
    // The file SQLite opened: its name as SQLite resolved it (empty: in
    // memory) and its identity then.
    QString m_dbName;
    files::Identity m_opened;
    engine::WaitingWriters m_writers{m_file};
    bool m_inTx = false;
    int m_procDepth = 0;
    QString m_procedure; // the innermost procedure running, for the watch's message
    engine::TranslationCache m_cache;
    std::vector<Token> m_spareTokens;
    QVariantList m_spareArgs; // a call's argument list, its room kept for the next

    LruCache<Prepared> m_stmts{MaxCachedStatements};
    // The kept statements of the last texts asked for, in a slot chosen by
    // the text's address: a procedure's SQL and a cached translation are the
    // same string at every call, found here by one comparison instead of
    // hashing the text. Emptied whenever the cache drops or replaces one.
    struct Recent {
        QString sql;
        Prepared *kept = nullptr;
    };
    std::array<Recent, 8> m_recent{};
    // The transactions' BEGIN, COMMIT and ROLLBACK (the procedures' own and
    // the connection's), kept apart from the cache: they run on every call,
    // and a few short texts compare faster than a hash.
    struct Control {
        const char *sql = nullptr;
        sqlite3_stmt *stmt = nullptr;
    };
    std::array<Control, 12> m_control{};
    // Procedure names as callProcedure receives them -> (database, name) and
    // the registry entry, found once per registry generation.
    struct CallTarget {
        QString database, name;
        const ProcEntry *proc = nullptr;
        quint64 generation = 0;
    };
    LruCache<CallTarget> m_calls{MaxCachedTranslations};
    // > 0 while a procedure declared read-only runs: a write is refused.
    int m_readOnlyDepth = 0;
    // True while the open transaction is one a read-only procedure began:
    // it holds no write of its own, so another connection reading the same
    // committed state sees what the session sees.
    bool m_readOnlyTx = false;
    // A second, read-only connection for reads run beside the session's
    // own, opened on first need (failed: not possible for this database).
    sqlite3 *m_reader = nullptr;
    bool m_readerFailed = false;
    std::atomic<bool> m_readerTimedOut{false};
    // The rows each text read beside last gave (queryAll).
    QHash<QString, qsizetype> m_besideRows;
    std::atomic<bool> m_stopped{false};
    std::map<QString, std::unique_ptr<TableInfo>> m_tables;
    long long m_cookie = -1;
    QSet<QString> m_udfs;
    int m_timeoutMs = 0;
    int m_running = 0;
    bool m_timedOut = false;
    std::chrono::steady_clock::time_point m_deadline;
    int m_busyMs = DefaultBusyTimeoutMs; // -1: for ever
    std::chrono::steady_clock::time_point m_waitStart;
    bool m_waitShown = false;
    int m_waitGaveUpMs = -1; // the wait that ran out, until reported
    // The log (-wal) the connection writes into, as it was when opened; set
    // once a commit found another file (or none) under its name.
    QString m_log;
    files::Identity m_logIdentity;
    bool m_logLost = false;
    // Pages the log may hold after the open transaction's commit before it
    // is checkpointed (0: SQLite's own bound).
    long long m_deferCheckpoint = 0;
    // The page cache as it was before writingInPieces raised it (0: not raised).
    long long m_ownCacheSize = 0;
    // The temporary store as it was before a run in pieces kept it in
    // memory (-1: not changed).
    int m_ownTempStore = -1;
    // The open transaction is a piece with more after it.
    bool m_piecesFollow = false;
    // The log's pages at this session's last commit, and how many of them
    // were in the database after its last checkpoint.
    long long m_logPages = 0, m_logCopied = 0;
    bool m_registered = false;
    // What the engine said of each statement's live line reads ("" none).
    QHash<QString, QString> m_lineReads;
    QStringList *m_readsSeen = nullptr;
    bool m_refuseReadsSeen = false;
};

// Ends a public call of the session: a wait it showed is over.
struct WaitScope {
    SessionImpl &s;
    ~WaitScope();
};

// A command or procedure call: the time-out runs from the outermost one.
struct CommandScope {
    struct Running {
        int &running;
        ~Running() { --running; }
    } running;
    WaitScope wait;
    explicit CommandScope(SessionImpl &s) : running{++s.m_running}, wait{s}
    {
        s.refuseWhenStopped();
        s.m_timedOut = false;
        // Without a time-out no one reads the deadline: no clock for it.
        if (s.m_running == 1 && s.m_timeoutMs > 0)
            s.m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(s.m_timeoutMs);
    }
};

sqlite3 *ContextImpl::db()
{
    return m_session.handle();
}

void ContextImpl::writingInPieces(bool more)
{
    m_session.writingInPieces(more);
}

ResultSet ContextImpl::query(const QString &sql, const QVariantList &params)
{
    aboutToRun();
    return m_session.runSql(sql, params, nullptr);
}

std::vector<ResultSet> ContextImpl::queryAll(const std::vector<Query> &queries, const EachResult &each)
{
    aboutToRun(qsizetype(queries.size()));
    return m_session.queryAll(queries, each);
}

long long ContextImpl::exec(const QString &sql, const QVariantList &params)
{
    aboutToRun();
    long long changes = 0;
    m_session.runSql(sql, params, &changes);
    return changes;
}

// A new database file is readable by its owner only (its -wal and -shm
// files take the same mode from it). True when FILE is new: made by this
// call (or a database in memory); false when a file was there.
bool createPrivateFile(const QString &file)
{
    if (file.isEmpty() || file == u":memory:")
        return true;
    if (QFileInfo::exists(file))
        return false;
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false; // made meanwhile, or not to be made (SQLite says why)
    ::close(fd);
    return true;
}

void udfCallback(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const auto *udf = static_cast<const UdfData *>(sqlite3_user_data(ctx));
    udf->session->callUdf(ctx, *udf, argc, argv);
}

// SQLite counts its memory under a mutex on every allocation unless told
// not to before its first use; nothing here reads those counts. The file
// identities' hook goes in before the first connection (OpenedFile.h).
void configureSqlite()
{
    [[maybe_unused]] static const int once = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    engine::watchFileIdentities();
}

SessionImpl::SessionImpl(const QString &file) : m_file(file)
{
    configureSqlite();
    const bool isNew = createPrivateFile(file);
    // Before SQLite opens it read-write: that open alone may play back a
    // hot journal, and its close checkpoint and delete a log.
    if (!isNew) {
        requireOwnDatabase(file);
        // Said before the log-in, whose first write would fail.
        if (const QString why = whyReadOnly(file); !why.isEmpty())
            refuseReadOnly(file, why);
    }
    // A session is used from one thread: its calls need no lock of their own.
    // A file that is there is opened, never made again through a link that leads nowhere.
    const int rc = sqlite3_open_v2(file.toUtf8().constData(), &m_db,
                                   SQLITE_OPEN_READWRITE | (isNew ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db))
                                     : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw SqlError(QStringLiteral("Cannot open the database '%1': %2").arg(file, message));
    }
    // Write access the file system grants and SQLite still opens read-only
    // (a file marked immutable): refused the same way.
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        refuseReadOnly(file, QStringLiteral("SQLite opened it for reading only"));
    }
    if (const char *name = sqlite3_db_filename(m_db, "main"); name && *name) {
        m_dbName = QString::fromUtf8(name);
        m_opened = engine::openedFile(m_db);
    }
    try {
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_handler(m_db, &SessionImpl::busyWait, this);
        // A misspelt column must fail, not read as a text in double quotes.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_progress_handler(m_db, 1000, &SessionImpl::progress, this);
        if (linewatch::on())
            sqlite3_set_authorizer(m_db, &SessionImpl::authorize, this);
        installFunctions(m_db);
        // Marked while a new file is still in rollback mode: the mark is then
        // in the file itself at once, not in a log that another process
        // checking the file's header would not read.
        {
            WaitScope marking{*this};
            markOwn();
        }
        // Reads through a memory map: a report reading millions of ledger
        // lines otherwise spends much of its time in one read call per page.
        sq::execScript(m_db, QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
                                            "PRAGMA foreign_keys=ON; PRAGMA mmap_size=2147418112;"));
        sqlite3_wal_hook(m_db, &SessionImpl::logCommitted, this);
        registerAll();
        WaitScope scope{*this};
        try {
            ensureSchema();
        } catch (const SqlError &) {
            if (m_waitGaveUpMs >= 0)
                lockError();
            throw;
        }
        checkSchemaCookie();
        watchLog();
    } catch (...) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
}

// SQLite's locks are POSIX record locks: once anything in this process
// opens and closes the database file, they are gone, and the next process
// to close the database takes itself for the last user and deletes the
// log. Every later commit would go into the removed file, seen by nobody.
// So each commit first looks whether the log under its name is still the
// file opened (one stat), and is turned into a rollback when it is not.
void SessionImpl::watchLog()
{
    const char *db = sqlite3_db_filename(m_db, "main");
    if (db && *db) {
        const char *log = sqlite3_filename_wal(db);
        const QString name = log ? QString::fromUtf8(log) : QString();
        const files::Identity now = files::identityOf(name);
        if (!name.isEmpty() && now.exists()) {
            // Another session of this process still writes into a log
            // that is gone: the two would not see each other.
            if (files::logReplacedUnderAnother(name, now)) {
                m_log = name;
                logLostError();
            }
            m_log = name;
            m_logIdentity = now;
            sqlite3_commit_hook(m_db, &SessionImpl::commitProbe, this);
        }
    }
    files::addOpenDatabase({m_file, m_log, m_logIdentity, m_opened.exists() ? m_opened : files::identityOf(m_file)});
    m_registered = true;
}

void SessionImpl::writingInPieces(bool more)
{
    if (m_ownCacheSize == 0) {
        const ResultSet now = sq::Stmt(m_db, QStringLiteral("PRAGMA cache_size")).run({});
        m_ownCacheSize = now.rows.empty() ? -2000 : now.rows.front().front().toLongLong();
        // 128 MiB: a piece of two or three seconds dirties tens of MiB of
        // index pages; spilled, each is written into the log and read back.
        sq::execScript(m_db, QStringLiteral("PRAGMA cache_size=-131072"));
    }
    // The commit leaves the piece's pages in the log, where the next piece
    // writes most of them again, and one checkpoint copies them into the
    // database for a few pieces instead of one for each, waiting for the
    // disk twice. Safe: with synchronous=NORMAL a commit never waited for
    // the disk, so a power cut can take back only commits since the last
    // checkpoint, each a whole piece (the log replays up to its last whole
    // commit); a crash of the program loses nothing. The run's loop copies
    // the log between pieces (tidyLog) once it holds 512 MiB, short enough
    // for reads (a page not cached is looked up in every 4,096 pages of log;
    // the pages the pieces share stay cached from one to the next), and
    // after its last piece; a commit, the last piece's too, has it copied
    // aside only past twice that, for pieces sent without the loop. On a
    // slow disk a checkpoint of hundreds of MiB takes minutes: in a piece's
    // commit it held up the run and its stop.
    (void)more;
    m_deferCheckpoint = 2 * kPieceLogPages;
    m_piecesFollow = more;
    m_writers.running(true);
}

bool SessionImpl::tidyLog(bool end, const std::function<bool()> &stop)
{
    // After the last piece the log is no longer the run's own: a commit
    // beside it has it copied again (LogCopier.h).
    struct Over {
        engine::WaitingWriters &writers;
        bool end;
        ~Over()
        {
            if (end)
                writers.running(false);
        }
    } ending{m_writers, end};
    if (inTransaction())
        return true;
    if (!end)
        undoInMemory();
    if (m_logPages - m_logCopied < (end ? 1 : kPieceLogPages))
        return true;
    std::mutex m;
    std::condition_variable wake;
    bool over = false, broken = false;
    std::thread watch([&] {
        std::unique_lock lock(m);
        while (!over) {
            if (stop && stop()) {
                // The copy checks it at every page; a stray one after the
                // copy is cleared by the connection's next statement.
                broken = true;
                sqlite3_interrupt(m_db);
                return;
            }
            wake.wait_for(lock, std::chrono::milliseconds(50));
        }
    });
    int logged = 0, copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
    {
        std::lock_guard lock(m);
        over = true;
    }
    wake.notify_all();
    watch.join();
    if (rc == SQLITE_OK) {
        m_logPages = logged;
        m_logCopied = copied;
    }
    return !broken;
}

void SessionImpl::copyWholeLog()
{
    engine::refuseInsideLockWait();
    if (inTransaction())
        throw SqlError(QStringLiteral("The log cannot be copied into the database inside a transaction."));
    if (m_dbName.isEmpty())
        return;
    const engine::LogCopiesHeld held(m_dbName);
    WaitScope scope{*this};
    // Readers and writers are waited for through the busy handler; the
    // copy of another process returns BUSY at once and is waited for here,
    // as long.
    const auto start = std::chrono::steady_clock::now();
    int rc = SQLITE_BUSY;
    for (;;) {
        rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (rc != SQLITE_BUSY || m_waitGaveUpMs >= 0
            || (m_busyMs >= 0 && std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(m_busyMs)))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (rc == SQLITE_BUSY && m_waitGaveUpMs >= 0)
        lockError();
    if (rc != SQLITE_OK)
        throw SqlError(QStringLiteral("Cannot copy the log of the database '%1' into it: %2")
                           .arg(m_file, QString::fromUtf8(sqlite3_errmsg(m_db))));
}

void SessionImpl::transactionStarting()
{
    m_deferCheckpoint = 0;
    m_piecesFollow = false;
}

void SessionImpl::transactionEnded(bool committed)
{
    m_deferCheckpoint = 0;
    // The next piece deletes from the same index pages (a piece's patients
    // lie all over the patient-number index): kept cached, they are not
    // read back from the file and the log for every piece. Any other
    // transaction's end gives the memory back.
    const bool keep = committed && m_piecesFollow;
    m_piecesFollow = false;
    if (!keep)
        restoreCache();
}

bool SessionImpl::holdsTemporaryTables()
{
    return !sq::Stmt(m_db, QStringLiteral("SELECT 1 FROM temp.sqlite_master LIMIT 1")).run({}).rows.empty();
}

void SessionImpl::undoInMemory()
{
    // Each of a piece's copies and deletes may stop half-way (a constraint),
    // so SQLite keeps the pages it changes, as they were, to undo that
    // statement alone: in a temporary file, written and deleted unread,
    // about 7 GiB over a transfer at 0.25 whose visits lie all over the
    // line tables. A piece's statements change at most a chunk's lines, so
    // in memory they take tens of MiB. Only between pieces: the store
    // cannot change inside a transaction. (A larger spill bound for the
    // statement journals fails: SQLite writes the journal out in chunks of
    // the bound, its file layer at most 128 KiB at a time, and reports the
    // disk full.) Changing the store drops the connection's temporary
    // tables: not while it holds any (the program keeps none).
    if (m_ownCacheSize == 0 || m_ownTempStore >= 0 || holdsTemporaryTables())
        return;
    const ResultSet now = sq::Stmt(m_db, QStringLiteral("PRAGMA temp_store")).run({});
    m_ownTempStore = now.rows.empty() ? 0 : now.rows.front().front().toInt();
    sq::execScript(m_db, QStringLiteral("PRAGMA temp_store=MEMORY"));
}

void SessionImpl::restoreCache()
{
    // The run's log is its own no longer either.
    m_writers.running(false);
    // Left in memory while the connection holds temporary tables made
    // meanwhile; the end of a later transaction tries again.
    if (m_ownTempStore >= 0 && m_db && sqlite3_get_autocommit(m_db) && !holdsTemporaryTables()) {
        sqlite3_exec(m_db, QStringLiteral("PRAGMA temp_store=%1").arg(m_ownTempStore).toUtf8().constData(), nullptr,
                     nullptr, nullptr);
        m_ownTempStore = -1;
    }
    if (m_ownCacheSize != 0 && m_db) {
        sqlite3_exec(m_db, QStringLiteral("PRAGMA cache_size=%1").arg(m_ownCacheSize).toUtf8().constData(), nullptr,
                     nullptr, nullptr);
        m_ownCacheSize = 0;
    }
}

int SessionImpl::logCommitted(void *self, sqlite3 *, const char *name, int pages)
{
    auto *s = static_cast<SessionImpl *>(self);
    // SQLite's default bound (SQLITE_DEFAULT_WAL_AUTOCHECKPOINT).
    constexpr long long ownBound = 1000;
    const long long bound = std::max(ownBound, s->m_deferCheckpoint);
    s->m_deferCheckpoint = 0;
    if (pages < s->m_logPages)
        s->m_logCopied = 0; // the log started over
    s->m_logPages = pages;
    // Copied on the process's own thread, not in this commit: beside a run
    // the log holds the run's pieces, and a save would wait for their copy
    // and for the disk's flush after it (the copy that SQLite's automatic
    // checkpoint would make here).
    if (pages >= bound && std::strcmp(name, "main") == 0 && !s->m_dbName.isEmpty())
        engine::copyLogAside(s->m_dbName, s->m_opened, bound > ownBound);
    return SQLITE_OK;
}

int SessionImpl::commitProbe(void *self)
{
    auto *s = static_cast<SessionImpl *>(self);
    if (!s->m_logLost && files::identityOf(s->m_log) == s->m_logIdentity)
        return 0;
    s->m_logLost = true;
    return 1; // SQLite rolls the transaction back
}

void SessionImpl::logLostError() const
{
    throw SqlError(QStringLiteral("The database's log file %1 was removed or replaced by another program while "
                                  "this program had it open (its locks were lost), so what it saves now would be "
                                  "seen by no one; nothing was saved. Close the program and start it again.")
                       .arg(m_log));
}

SessionImpl::~SessionImpl()
{
    m_keptAside.reset(); // its own connections close first
    // A copy of the log under way keeps a connection open: the last
    // session's close checkpoints and removes the log only once it is over.
    // Another database's copy is none of this close's business.
    if (!m_dbName.isEmpty())
        engine::waitForLogCopies(m_dbName);
    if (m_registered)
        files::removeOpenDatabase(m_file);
    sqlite3_close_v2(m_reader);
    m_stmts.forEach([](Prepared &p) { sqlite3_finalize(p.stmt); });
    for (const Control &c : m_control)
        sqlite3_finalize(c.stmt);
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(m_db);
}

void SessionImpl::markOwn()
{
    sqlite3_stmt *stmt = nullptr;
    long long id = -1;
    if (sqlite3_prepare_v2(m_db, "PRAGMA application_id", -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        id = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    // Signed in SQLite's pragma.
    const long long mark = static_cast<std::int32_t>(OwnApplicationId);
    if (id == mark)
        return;
    const QByteArray set = "PRAGMA application_id = " + QByteArray::number(mark);
    // A file we may not write, or one another workstation holds locked now,
    // is marked at a later open (its tables still tell it is ours): the
    // start does not wait for a lock for it.
    const int busyMs = m_busyMs;
    m_busyMs = 0;
    sqlite3_exec(m_db, set.constData(), nullptr, nullptr, nullptr);
    m_busyMs = busyMs;
    m_waitGaveUpMs = -1;
}

// True when a schema file is new or changed. Reading needs no lock, so a
// workstation holding a long write does not keep the others from starting.
bool SessionImpl::schemaPending()
{
    const ResultSet table = runSql(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'"
                                                  " AND name = 'zeva_schema_version'"),
                                   {}, nullptr);
    if (table.rows.front().front().toLongLong() == 0)
        return true;
    const ResultSet seen = runSql(QStringLiteral("SELECT file, checksum FROM zeva_schema_version"), {}, nullptr);
    QHash<QString, QString> applied;
    for (const auto &row : seen.rows)
        applied.insert(row[0].toString(), row[1].toString());
    for (const SchemaFile &f : embeddedSchema()) {
        const QString sum = QString::fromLatin1(
            QCryptographicHash::hash(QByteArray(f.sql), QCryptographicHash::Sha1).toHex());
        if (applied.value(QString::fromUtf8(f.name)) != sum)
            return true;
    }
    return false;
}

// Runs every schema file the database has not seen yet, once, in one step;
// the write lock is taken only when there is something to run.
void SessionImpl::ensureSchema()
{
    if (!schemaPending())
        return;
    sq::execScript(m_db, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        sq::execScript(m_db, QStringLiteral(
                                 "CREATE TABLE IF NOT EXISTS zeva_schema_version ("
                                 " version INTEGER NOT NULL, file TEXT PRIMARY KEY,"
                                 " checksum TEXT NOT NULL, applied TEXT NOT NULL)"));
        ResultSet seen = runSql(QStringLiteral("SELECT file, checksum FROM zeva_schema_version"),
                                {}, nullptr);
        QHash<QString, QString> applied;
        for (const auto &row : seen.rows)
            applied.insert(row[0].toString(), row[1].toString());
        ResultSet top = runSql(QStringLiteral("SELECT ifnull(max(version), 0) FROM zeva_schema_version"),
                               {}, nullptr);
        long long version = top.rows.front().front().toLongLong();
        // Schema files are written to be re-run (IF NOT EXISTS): a changed file
        // runs again and adds what it gained.
        for (const SchemaFile &f : embeddedSchema()) {
            const QString name = QString::fromUtf8(f.name);
            const QString sum = QString::fromLatin1(
                QCryptographicHash::hash(QByteArray(f.sql), QCryptographicHash::Sha1).toHex());
            if (applied.value(name) == sum)
                continue;
            try {
                sq::upgradeAutoIncrementKeys(m_db, QString::fromUtf8(f.sql));
                sq::execScript(m_db, QString::fromUtf8(f.sql));
            } catch (const SqlError &e) {
                throw SqlError(QStringLiteral("Schema file %1: %2").arg(name, e.message()));
            }
            runSql(QStringLiteral("INSERT OR REPLACE INTO zeva_schema_version VALUES (?, ?, ?, ?)"),
                   {++version, name, sum, nowText()}, nullptr);
        }
        sq::execScript(m_db, QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

int SessionImpl::busyWait(void *self, int count)
{
    auto *s = static_cast<SessionImpl *>(self);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0) {
        s->m_waitStart = now;
        // Told to a run between its pieces, which lets this one go first.
        s->m_writers.waiting();
    }
    const long long waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - s->m_waitStart).count();
    if (s->m_busyMs >= 0 && waited >= s->m_busyMs) {
        s->m_waitGaveUpMs = s->m_busyMs;
        return 0;
    }
    engine::noteLockWait(s->m_waitShown, waited);
    sqlite3_sleep(engine::lockRetryDelay(count, s->m_busyMs, waited));
    return 1;
}

void SessionImpl::endWait()
{
    m_writers.done();
    engine::endLockWait(m_waitShown);
}

WaitScope::~WaitScope()
{
    s.endWait();
    s.m_waitGaveUpMs = -1;
}

void SessionImpl::lockError()
{
    const int ms = m_waitGaveUpMs;
    m_waitGaveUpMs = -1;
    engine::lockWaitError(ms);
}

int SessionImpl::progress(void *self)
{
    auto *s = static_cast<SessionImpl *>(self);
    if (s->stopped())
        return 1;
    if (s->m_running == 0 || s->m_timeoutMs <= 0)
        return 0;
    if (std::chrono::steady_clock::now() < s->m_deadline)
        return 0;
    s->m_timedOut = true;
    return 1;
}

// The second connection's reads stop with the session's command time-out.
int SessionImpl::readerProgress(void *self)
{
    auto *s = static_cast<SessionImpl *>(self);
    if (s->stopped())
        return 1;
    if (s->m_timeoutMs <= 0 || std::chrono::steady_clock::now() < s->m_deadline)
        return 0;
    s->m_readerTimedOut = true;
    return 1;
}

sqlite3 *SessionImpl::reader()
{
    if (m_reader || m_readerFailed)
        return m_reader;
    m_readerFailed = true;
    // Only a database file in WAL mode lets a second connection read while
    // the first holds its snapshot.
    const char *file = sqlite3_db_filename(m_db, "main");
    if (!file || !*file)
        return nullptr;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    // Asked of the new connection: the session's own may not start a read here.
    sqlite3_stmt *mode = nullptr;
    const bool wal = sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr) == SQLITE_OK
        && sqlite3_step(mode) == SQLITE_ROW
        && QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(mode, 0))).toLower() == "wal";
    sqlite3_finalize(mode);
    if (!wal) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_progress_handler(db, 1000, &SessionImpl::readerProgress, this);
    installFunctions(db);
    if (sqlite3_exec(db, "PRAGMA mmap_size=2147418112", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    m_reader = db;
    m_readerFailed = false;
    return m_reader;
}

namespace {
long long dataVersion(sqlite3 *db)
{
    sqlite3_stmt *stmt = nullptr;
    long long version = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        version = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return version;
}
} // namespace

std::vector<sqlite3_stmt *> SessionImpl::prepareBeside(const std::vector<ProcContext::Query> &queries)
{
    if (!canReadBeside())
        return {};
    std::vector<sqlite3_stmt *> stmts;
    auto giveUp = [&] {
        for (sqlite3_stmt *stmt : stmts)
            sqlite3_finalize(stmt);
        if (!sqlite3_get_autocommit(m_reader))
            sqlite3_exec(m_reader, "ROLLBACK", nullptr, nullptr, nullptr);
        return std::vector<sqlite3_stmt *>();
    };
    // Functions of the server's procedures call back into this session:
    // SQL that needs one does not prepare on the second connection.
    for (const ProcContext::Query &query : queries) {
        sqlite3_stmt *stmt = nullptr;
        const QByteArray utf8 = query.first.toUtf8();
        const bool prepared = sqlite3_prepare_v2(m_reader, utf8.constData(), int(utf8.size()), &stmt, nullptr) == SQLITE_OK
            && stmt && sqlite3_stmt_readonly(stmt) && sqlite3_bind_parameter_count(stmt) == query.second.size();
        if (!prepared) {
            sqlite3_finalize(stmt);
            return giveUp();
        }
        stmts.push_back(stmt);
        try {
            for (int i = 0; i < query.second.size(); ++i)
                sq::bind(stmt, i + 1, query.second[i]);
        } catch (...) {
            return giveUp();
        }
    }
    sqlite3_busy_timeout(m_reader, m_busyMs < 0 ? INT_MAX : m_busyMs);
    // Both snapshots are the same state when no other connection committed
    // between the second connection's look before the session's snapshot
    // was taken and its own snapshot after.
    const long long before = dataVersion(m_reader);
    runSql(QStringLiteral("SELECT 1 FROM sqlite_schema LIMIT 1"), {}, nullptr);
    const bool begun = sqlite3_exec(m_reader, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    const long long after = begun ? dataVersion(m_reader) : -2;
    if (before < 0 || before != after || sqlite3_txn_state(m_db, "main") != SQLITE_TXN_READ
        || sqlite3_txn_state(m_reader, "main") != SQLITE_TXN_READ)
        return giveUp();
    return stmts;
}

std::vector<ResultSet> SessionImpl::queryAll(const std::vector<ProcContext::Query> &queries,
                                             const ProcContext::EachResult &each)
{
    const size_t n = queries.size();
    for (const ProcContext::Query &q : queries)
        checkLineReads(q.first);
    std::vector<ResultSet> sets(n);
    auto handOver = [&](size_t i) {
        if (each)
            each(i, sets[i]);
    };
    std::vector<sqlite3_stmt *> beside = n >= 2 ? prepareBeside(queries) : std::vector<sqlite3_stmt *>();
    auto endBeside = [&] {
        for (sqlite3_stmt *stmt : beside)
            sqlite3_finalize(stmt);
        beside.clear();
        sqlite3_exec(m_reader, "ROLLBACK", nullptr, nullptr, nullptr);
    };
    // The session's connection starts on the first query, the second
    // connection on the second; then each takes the next one not yet taken,
    // in a thread of its own (a connection is used by one thread only), so a
    // long query on one side does not leave the other idle.
    std::atomic<size_t> next{2};
    std::atomic<bool> failed{false};
    std::exception_ptr besideError, ownError;
    std::thread thread;
    // A read beside is prepared afresh each time: its rows are reserved
    // from its text's last count, not grown (and moved) as they come.
    std::vector<sq::ColumnNames> shapes(beside.empty() ? 0 : n);
    std::vector<char> readBeside(shapes.size(), 0);
    for (size_t i = 0; i < shapes.size(); ++i)
        shapes[i].lastRows = m_besideRows.value(queries[i].first);
    if (!beside.empty()) {
        m_readerTimedOut = false;
        try {
            thread = std::thread([&] {
                try {
                    for (size_t i = 1; !failed && i < n; i = next++) {
                        sets[i] = sq::collect(m_reader, beside[i], &shapes[i]);
                        readBeside[i] = 1;
                        handOver(i);
                    }
                } catch (...) {
                    besideError = std::current_exception();
                    failed = true;
                }
            });
        } catch (const std::system_error &) { // no thread to be had: one after the other
            endBeside();
        }
    }
    if (beside.empty()) {
        for (size_t i = 0; i < n; ++i) {
            sets[i] = runSql(queries[i].first, queries[i].second, nullptr);
            handOver(i);
        }
        return sets;
    }
    try {
        for (size_t i = 0; !failed && i < n; i = next++) {
            sets[i] = runSql(queries[i].first, queries[i].second, nullptr);
            handOver(i);
        }
    } catch (...) {
        ownError = std::current_exception();
        failed = true;
        sqlite3_interrupt(m_reader);
    }
    thread.join();
    endBeside();
    if (m_besideRows.size() > 256)
        m_besideRows.clear();
    for (size_t i = 1; i < shapes.size(); ++i)
        if (readBeside[i])
            m_besideRows.insert(queries[i].first, shapes[i].lastRows);
    if (ownError)
        std::rethrow_exception(ownError);
    if (besideError) {
        if (m_readerTimedOut)
            m_timedOut = true;
        std::rethrow_exception(besideError);
    }
    return sets;
}

void SessionImpl::rethrow(const SqlError &e)
{
    refuseWhenStopped();
    if (m_logLost)
        logLostError();
    if (m_waitGaveUpMs >= 0)
        lockError();
    if (m_timedOut)
        throw engine::timeoutError(m_timeoutMs);
    throw e;
}

bool SessionImpl::checkSchemaCookie()
{
    const ResultSet r = runSql(QStringLiteral("PRAGMA schema_version"), {}, nullptr);
    const long long cookie = r.rows.empty() ? 0 : r.rows.front().front().toLongLong();
    if (cookie == m_cookie)
        return false;
    m_cookie = cookie;
    m_tables.clear();
    m_cache.clear();
    return true;
}

const TableInfo *SessionImpl::tableInfo(const QString &name)
{
    const QString key = name.toLower();
    auto it = m_tables.find(key);
    if (it != m_tables.end())
        return it->second.get();
    std::unique_ptr<TableInfo> info;
    const ResultSet found = runSql(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN "
                                                  "('table','view') AND name = ? COLLATE NOCASE"),
                                   {name}, nullptr);
    if (!found.rows.empty()) {
        info = std::make_unique<TableInfo>();
        info->name = found.rows.front().front().toString();
        const ResultSet cols = runSql(QStringLiteral("SELECT name, upper(type), pk FROM "
                                                     "pragma_table_info(?)"),
                                      {info->name}, nullptr);
        int keys = 0;
        for (const auto &c : cols.rows)
            keys += c[2].toInt() > 0;
        for (const auto &c : cols.rows)
            info->columns.push_back(ColumnInfo{c[0].toString(), c[1].toString(),
                                               keys == 1 && c[2].toInt() == 1
                                                   && c[1].toString() == u"INTEGER"});
    }
    const TableInfo *result = info.get();
    if (result) // a table missing now may be created by another connection
        m_tables.emplace(key, std::move(info));
    return result;
}

std::shared_ptr<const Compiled> SessionImpl::compile(const std::vector<Token> &tokens)
{
    return m_cache.get(tokens, [&] { return srv::translate(tokens, [this](const QString &t) { return tableInfo(t); }); });
}

void SessionImpl::ensureFunctions(const Compiled &c)
{
    for (const auto &[database, name] : c.functions) {
        const FuncEntry *f = findFunction(database, name);
        if (!f)
            throw SqlError(QStringLiteral("Unknown function '%1.dbo.%2'.").arg(database, name));
        const QString sqlName = sqlFunctionName(*f);
        if (m_udfs.contains(sqlName))
            continue;
        auto *data = new UdfData{this, f->database, f->name};
        const int rc = sqlite3_create_function_v2(
            m_db, sqlName.toUtf8().constData(), -1, SQLITE_UTF8, data, udfCallback, nullptr,
            nullptr, [](void *p) { delete static_cast<UdfData *>(p); });
        if (rc != SQLITE_OK)
            sq::fail(m_db, rc);
        m_udfs << sqlName;
    }
}

void SessionImpl::callUdf(sqlite3_context *ctx, const UdfData &udf, int argc, sqlite3_value **argv)
{
    const FuncEntry *f = findFunction(udf.database, udf.name);
    try {
        if (!f)
            throw SqlError(QStringLiteral("the function is no longer registered"));
        const FuncFn fn = f->fn;
        QVariantList args;
        for (int i = 0; i < argc; ++i)
            args << sq::value(argv[i]);
        ContextImpl context(*this);
        sq::result(ctx, fn(context, args));
    } catch (const std::exception &e) {
        const SqlError *sqlError = dynamic_cast<const SqlError *>(&e);
        const QByteArray message =
            (udf.database + QStringLiteral(".dbo.") + udf.name + QStringLiteral(": ")
             + (sqlError ? sqlError->message() : QString::fromUtf8(e.what())))
                .toUtf8();
        sqlite3_result_error(ctx, message.constData(), int(message.size()));
    } catch (...) { // nothing may unwind through SQLite
        sqlite3_result_error(ctx, "scalar function failed", -1);
    }
}

sqlite3_stmt *SessionImpl::prepare(const QString &sql, bool &owned, Prepared **kept)
{
    owned = false;
    if (kept)
        *kept = nullptr;
    Recent &recent = m_recent[(quintptr(sql.constData()) / sizeof(QChar)) % m_recent.size()];
    // The same string as last time is the same text without comparing it.
    const bool same = recent.kept
        && ((recent.sql.constData() == sql.constData() && recent.sql.size() == sql.size()) || recent.sql == sql);
    Prepared *cached = same ? recent.kept : m_stmts.find(sql);
    if (cached && !sqlite3_stmt_busy(cached->stmt)) {
        // Found by its text in another string (a translation made again):
        // this string is kept, so the next call compares addresses only.
        if (recent.kept != cached || recent.sql.constData() != sql.constData())
            recent = Recent{sql, cached};
        if (kept)
            *kept = cached;
        return cached->stmt;
    }
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    if (rc != SQLITE_OK)
        sq::fail(m_db, rc);
    if (!stmt)
        throw SqlError(QStringLiteral("Empty statement."));
    if (tail && *tail && QByteArray(tail).trimmed() != ";" && !QByteArray(tail).trimmed().isEmpty()) {
        sqlite3_finalize(stmt);
        throw SqlError(QStringLiteral("One statement at a time: '%1'.").arg(shownValue(sql)));
    }
    if (cached) { // the cached one is running (nested use)
        owned = true;
        return stmt;
    }
    m_recent.fill(Recent{});
    Prepared &entry = m_stmts.insert(sql, Prepared{stmt, {}, {}}, [](Prepared &old) {
        if (sqlite3_stmt_busy(old.stmt))
            return false;
        sqlite3_finalize(old.stmt);
        return true;
    });
    if (kept)
        *kept = &entry;
    return stmt;
}

void SessionImpl::sqlite3Exec(const char *sql)
{
    auto it = std::find_if(m_control.begin(), m_control.end(),
                           [sql](const Control &c) { return !c.sql || std::strcmp(c.sql, sql) == 0; });
    if (it == m_control.end())
        throw SqlError(QStringLiteral("Too many transaction statements: %1").arg(QLatin1String(sql)));
    if (!it->sql) {
        const int rc = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &it->stmt, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(it->stmt);
            it->stmt = nullptr;
            sq::fail(m_db, rc);
        }
        it->sql = sql;
    }
    const int rc = sqlite3_step(it->stmt);
    sqlite3_reset(it->stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        sq::fail(m_db, rc);
}

int SessionImpl::authorize(void *self, int action, const char *table, const char *, const char *,
                           const char *view)
{
    auto *s = static_cast<SessionImpl *>(self);
    if (action != SQLITE_READ || !s->m_readsSeen || !table)
        return SQLITE_OK;
    const QString name = QString::fromUtf8(table);
    if (!linewatch::watchedTables().contains(name))
        return SQLITE_OK;
    const QString read = view ? QStringLiteral("%1 (through %2)").arg(name, QString::fromUtf8(view)) : name;
    if (!s->m_readsSeen->contains(read))
        *s->m_readsSeen << read;
    return s->m_refuseReadsSeen ? SQLITE_DENY : SQLITE_OK;
}

QString SessionImpl::lineReadsOf(const QString &sql)
{
    // The engine prepares the statement with the store's spellings turned
    // to the archive (same columns): whatever live read is left is not the
    // store's, however it was written.
    auto readsOf = [this](const QString &text, QString *error) {
        QStringList seen;
        QStringList *const outer = std::exchange(m_readsSeen, &seen);
        const bool refusing = std::exchange(m_refuseReadsSeen, false);
        sqlite3_stmt *stmt = nullptr;
        const QByteArray utf8 = text.toUtf8();
        const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, nullptr);
        m_readsSeen = outer;
        m_refuseReadsSeen = refusing;
        if (rc != SQLITE_OK && error)
            *error = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(stmt);
        return rc == SQLITE_OK ? seen.join(QStringLiteral(", ")) : QString();
    };
    QString error;
    const QString left = readsOf(linewatch::withoutStoreReads(sql), &error);
    if (error.isEmpty())
        return left;
    // A statement that fails as written fails on its own.
    QString own;
    readsOf(sql, &own);
    return own.isEmpty() ? QStringLiteral("its reads could not be checked (%1)").arg(error) : QString();
}

namespace {

// Who read, what, and what to do instead.
[[noreturn]] void refuseLineReads(const QString &reads, const QString &sql, const QString &procedure)
{
    const QString who = procedure.isEmpty()
        ? QStringLiteral("A command's own statement (a window's or a template's SQL, the engine's direct access)")
        : QStringLiteral("The procedure %1").arg(procedure);
    const QString breach =
        QStringLiteral("%1 read the live line table %2 outside the store, in \"%3\". Read the lines through the "
                       "store's table expressions over both halves (store::lineTable, periodLineTable, acrossArchive, "
                       "onLineHalf); a window calls a read-only procedure of the store; a test's own look goes through "
                       "its fixture helpers (TestLooks.h).")
            .arg(who, reads, shownValue(sql));
    linewatch::report(breach);
    throw SqlError(breach);
}

} // namespace

void SessionImpl::checkLineReadsOf(const QString &sql)
{
    auto it = m_lineReads.constFind(sql);
    if (it == m_lineReads.constEnd())
        it = m_lineReads.insert(sql, lineReadsOf(sql));
    if (it->isEmpty())
        return;
    refuseLineReads(*it, sql, m_procDepth > 0 ? m_procedure : QString());
}

void SessionImpl::runWatchedScript(const QString &sql)
{
    QStringList seen;
    struct Watching {
        SessionImpl &s;
        ~Watching()
        {
            s.m_readsSeen = nullptr;
            s.m_refuseReadsSeen = false;
        }
    } watching{*this};
    m_readsSeen = &seen;
    m_refuseReadsSeen = true;
    try {
        sq::execScript(m_db, sql);
    } catch (const SqlError &) {
        if (seen.isEmpty())
            throw;
    }
    if (seen.isEmpty())
        return;
    refuseLineReads(seen.join(QStringLiteral(", ")), sql, m_procDepth > 0 ? m_procedure : QString());
}

template <typename ValueAt>
ResultSet SessionImpl::runBound(const QString &sql, qsizetype count, long long *changes, ValueAt valueAt)
{
    // A statement of its own between pieces: the run stopped there.
    refuseWhenStopped();
    if (m_ownCacheSize != 0 && sqlite3_get_autocommit(m_db))
        restoreCache();
    checkLineReads(sql);
    bool owned = false;
    Prepared *kept = nullptr;
    sqlite3_stmt *stmt = prepare(sql, owned, &kept);
    // A kept statement keeps small values bound: a value equal to the one
    // bound is not bound again (a command's fixed texts, a procedure's
    // constant), a new one is copied into the same memory. Large ones are
    // let go at once, and all of them when binding failed half-way.
    struct Finalizer {
        sqlite3_stmt *s;
        bool owned;
        Prepared *kept;
        qsizetype bound = 0;
        bool complete = false;
        ~Finalizer()
        {
            if (owned) {
                sqlite3_finalize(s);
            } else if (bound > 16384 || !complete) {
                sqlite3_clear_bindings(s);
                kept->bound.clear();
                kept->from.clear();
                kept->texts.clear();
                kept->textBound.clear();
            }
        }
    } finalizer{stmt, owned, kept};
    if (m_readOnlyDepth > 0 && !sqlite3_stmt_readonly(stmt))
        throw engine::readOnlyRefusal(sql);
    if (count != sqlite3_bind_parameter_count(stmt))
        throw engine::parameterCountError(sqlite3_bind_parameter_count(stmt), count, sql);
    if (kept && kept->texts.size() != size_t(count)) {
        sqlite3_clear_bindings(stmt);
        kept->bound.clear();
        kept->from.clear();
        kept->texts.clear();
        kept->textBound.clear();
        kept->bound.resize(count);
        kept->from.resize(size_t(count));
        kept->texts.resize(size_t(count));
        kept->textBound.resize(size_t(count));
    }
    QVariant made;
    for (int i = 0; i < count; ++i) {
        const QString *text = nullptr;
        const QVariant *value = valueAt(kept, i, made, text);
        if (!value && !text)
            continue;
        if (!kept) {
            finalizer.bound += sq::bind(stmt, i + 1, *value);
            continue;
        }
        const size_t at = size_t(i);
        const sq::KeptText how = text ? sq::bindKept(stmt, i + 1, *text, kept->texts[at], kept->textBound[at])
                                      : sq::bindKept(stmt, i + 1, *value, kept->texts[at], kept->textBound[at]);
        switch (how) {
        case sq::KeptText::Same:
            continue;
        case sq::KeptText::Bound:
            finalizer.bound += qsizetype(kept->texts[at].size());
            if (!kept->textBound[at]) {
                kept->textBound[at] = 1;
                kept->bound[i] = QVariant();
            }
            continue;
        case sq::KeptText::NotShort:
            if (text) {
                made = *text;
                value = &made;
            }
            break;
        }
        if (std::exchange(kept->textBound[at], 0) == 0 && sq::sameBinding(kept->bound[i], *value))
            continue;
        finalizer.bound += sq::bind(stmt, i + 1, *value);
        if (value == &made)
            kept->bound[i] = std::move(made);
        else
            sq::keepBinding(kept->bound[i], *value);
    }
    finalizer.complete = true;
    ResultSet rows = sq::collect(m_db, stmt, kept ? &kept->columns : nullptr);
    if (changes)
        *changes = sqlite3_changes64(m_db);
    return rows;
}

ResultSet SessionImpl::runSql(const QString &sql, const QVariantList &params, long long *changes)
{
    return runBound(sql, params.size(), changes, [&](Prepared *kept, int i, QVariant &, const QString *&) -> const QVariant * {
        if (!kept)
            return &params[i];
        if (kept->from[size_t(i)].kind != Token::End)
            kept->from[size_t(i)] = {};
        return &params[i];
    });
}

ExecResult SessionImpl::run(const Compiled &c, const std::vector<Token> &tokens)
{
    return engine::runCompiled(
        c, tokens, [this](const ProcEntry &entry, const QVariantList &args, ExecResult &out) { runProcedure(entry, args, out); },
        [this](const CompiledStatement &st, const engine::LiteralList &literals, long long *changes) {
            return runBound(st.sql, qsizetype(st.params.size()), changes,
                            [&](Prepared *kept, int i, QVariant &made, const QString *&text) -> const QVariant * {
                                const ParamSlot &p = st.params[size_t(i)];
                                const Token &literal = *literals[p.literal];
                                // The very literal bound last time (a repeated command's
                                // unchanged text shares it) holds the same value.
                                if (kept && kept->from[size_t(i)].holds(literal, p.coerce, p.negate))
                                    return nullptr;
                                if (!kept)
                                    return &(made = literalValue(literal, p.coerce, p.negate));
                                // A text read afresh is this command's alone: noting it
                                // would keep its memory from the next command.
                                Prepared::FromLiteral &from = kept->from[size_t(i)];
                                if (literal.text.isDetached())
                                    from = {};
                                else
                                    from = {literal.text, literal.kind, p.coerce, p.negate};
                                // A text bound as written needs no value made of it.
                                if (literal.kind == Token::String && !p.negate
                                    && (p.coerce == Coerce::None || p.coerce == Coerce::Text)) {
                                    text = &literal.text;
                                    return nullptr;
                                }
                                return &(made = literalValue(literal, p.coerce, p.negate));
                            });
        },
        &m_spareArgs);
}

ExecResult SessionImpl::execute(const QString &tsql)
{
    engine::refuseInsideLockWait();
    CommandScope command{*this};
    try {
        // A shape translated before needs only the command's literals; the
        // whole text is split into words for a new one. A text of a shape
        // sent lately is compared with the last one kept for it.
        std::vector<Token> tokens = std::move(m_spareTokens);
        struct Spare { // the literal list serves the next command, its texts' memory too
            std::vector<Token> &tokens, &spare;
            ~Spare()
            {
                if (tokens.size() > 16)
                    tokens.clear();
                if (tokens.capacity() <= 64)
                    spare = std::move(tokens);
            }
        } spare{tokens, m_spareTokens};
        std::shared_ptr<const Compiled> compiled;
        if (m_cache.enabled() && !(compiled = m_cache.recall(tsql, tokens))) {
            QString key;
            std::vector<LiteralSpan> spans;
            if (scanShape(tsql, key, tokens, &spans) && (compiled = m_cache.find(key, tokens)))
                m_cache.remember(tsql, std::move(spans), tokens, compiled);
        }
        auto attempt = [&] {
            if (!compiled) {
                tokens = tokenize(tsql);
                compiled = compile(tokens);
            }
            ensureFunctions(*compiled);
            return run(*compiled, tokens);
        };
        try {
            return attempt();
        } catch (const SqlError &) {
            // What the caches know of the tables may be stale (another
            // connection changed the schema): once more with fresh knowledge.
            // A failed statement or procedure left nothing behind.
            if (m_logLost || m_timedOut || stopped() || m_waitGaveUpMs >= 0 || !checkSchemaCookie())
                throw;
            compiled.reset();
            return attempt();
        }
    } catch (const SqlError &e) {
        rethrow(e);
    }
}

ExecResult SessionImpl::callProcedure(const QString &name, const QVariantList &args)
{
    engine::refuseInsideLockWait();
    CommandScope command{*this};
    try {
        // The name resolves once; later calls cost a lookup.
        CallTarget *target = m_calls.find(name);
        if (!target) {
            const std::vector<Token> tokens = tokenize(name);
            const Compiled c =
                srv::translate(tokens, [this](const QString &t) { return tableInfo(t); });
            const CompiledStatement &call = engine::procedureName(c, name);
            target = &m_calls.insert(name, {call.database, call.procedure}, [](auto &) { return true; });
        }
        if (target->generation != procedureGeneration()) {
            target->proc = findProcedure(target->database, target->name);
            target->generation = procedureGeneration();
        }
        if (!target->proc)
            throw engine::procedureNotFound(target->database, target->name);
        const ProcEntry &entry = *target->proc;
        ExecResult result;
        runProcedure(entry, args, result);
        return result;
    } catch (const SqlError &e) {
        rethrow(e);
    }
}

void SessionImpl::runProcedure(const ProcEntry &entry, const QVariantList &args, ExecResult &out)
{
    engine::checkArguments(entry, args);
    // On its own a procedure that writes takes the write lock at once (two
    // workstations never deadlock on an upgrade); one that only reads runs
    // in a deferred transaction, a snapshot that holds up no writer. Inside
    // the caller's transaction it is a savepoint of it.
    // One that reads with one statement needs neither: the statement alone
    // is atomic, and it leaves nothing to undo.
    const bool own = sqlite3_get_autocommit(m_db);
    const bool readOnly = entry.access != ProcAccess::Writes;
    const bool bare = entry.access == ProcAccess::ReadsOnce;
    // The first four depths' savepoints, their names and their statements
    // prepared once as BEGIN and COMMIT are: a save calls its procedures
    // inside its own transaction.
    struct KeptSavepoint {
        QString name;
        QByteArray open, release;
    };
    static const std::array<KeptSavepoint, 4> kept = [] {
        std::array<KeptSavepoint, 4> k;
        for (int i = 0; i < 4; ++i) {
            k[i].name = QStringLiteral("zeva_proc_%1").arg(i);
            k[i].open = "SAVEPOINT " + k[i].name.toLatin1();
            k[i].release = "RELEASE " + k[i].name.toLatin1();
        }
        return k;
    }();
    const int level = m_procDepth;
    const QString savepoint = level < 4 ? kept[level].name : QStringLiteral("zeva_proc_%1").arg(level);
    const auto savepointStep = [&](QByteArray KeptSavepoint::*step, QLatin1String word) {
        if (level < 4)
            sqlite3Exec((kept[level].*step).constData());
        else
            sq::execScript(m_db, word + savepoint);
    };
    if (own && !readOnly && m_logLost)
        logLostError();
    try {
        if (own && !bare) {
            transactionStarting(); // one undone by a failed commit, say
            sqlite3Exec(readOnly ? "BEGIN" : "BEGIN IMMEDIATE");
            m_readOnlyTx = readOnly;
        } else if (!bare) {
            savepointStep(&KeptSavepoint::open, QLatin1String("SAVEPOINT "));
        }
    } catch (const SqlError &e) {
        throw SqlError(engine::procedureLabel(entry) + QStringLiteral(": ") + e.message());
    }
    auto undo = [&](const QString &message) {
        if (!bare && !sqlite3_get_autocommit(m_db)) {
            const QString sql = own ? QStringLiteral("ROLLBACK")
                                    : QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(savepoint);
            sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        }
        if (own)
            transactionEnded();
        return engine::procedureError(entry, message);
    };
    const QString label = engine::procedureLabel(entry);
    ContextImpl context(*this);
    context.setProcedure(label);
    context.setReadsOnce(bare);
    ++m_procDepth;
    m_readOnlyDepth += readOnly;
    struct Depth {
        int &depth, &readOnlyDepth;
        bool readOnly;
        bool *readOnlyTx;
        QString &procedure;
        QString outer;
        ~Depth()
        {
            --depth;
            readOnlyDepth -= readOnly;
            if (readOnlyTx)
                *readOnlyTx = false;
            procedure = outer;
        }
    };
    try {
        Depth depth{m_procDepth, m_readOnlyDepth, readOnly, own && !bare ? &m_readOnlyTx : nullptr, m_procedure,
                    std::exchange(m_procedure, label)};
        entry.fn(context, args);
    } catch (...) {
        throw undo(engine::currentFailure());
    }
    try {
        if (own && !bare)
            sqlite3Exec("COMMIT");
        else if (!bare)
            savepointStep(&KeptSavepoint::release, QLatin1String("RELEASE "));
    } catch (const SqlError &e) {
        throw undo(e.message());
    }
    if (own)
        transactionEnded(!bare);
    context.handOver(out);
}

void SessionImpl::beginTransaction()
{
    engine::refuseInsideLockWait();
    engine::checkCanBegin(inTransaction());
    refuseWhenStopped();
    if (m_logLost)
        logLostError();
    WaitScope scope{*this};
    transactionStarting(); // one undone by a failed commit, say
    try {
        sqlite3Exec("BEGIN IMMEDIATE");
    } catch (const SqlError &) {
        if (m_waitGaveUpMs >= 0)
            lockError();
        throw;
    }
    m_inTx = true;
}

void SessionImpl::commit()
{
    engine::refuseInsideLockWait();
    engine::checkCanCommit(inTransaction(), m_inTx);
    struct Ended {
        SessionImpl &s;
        bool committed = false;
        ~Ended() { s.transactionEnded(committed); }
    } ended{*this};
    try {
        sqlite3Exec("COMMIT");
        ended.committed = true;
    } catch (const SqlError &) {
        if (m_logLost) {
            m_inTx = false; // rolled back
            logLostError();
        }
        throw;
    }
    m_inTx = false;
}

void SessionImpl::rollback()
{
    engine::refuseInsideLockWait();
    engine::checkCanRollBack(m_inTx);
    m_inTx = false;
    if (!sqlite3_get_autocommit(m_db)) // the server may have rolled it back already
        sqlite3Exec("ROLLBACK");
    transactionEnded();
}

QString SessionImpl::translate(const QString &tsql)
{
    checkSchemaCookie();
    const Compiled c = srv::translate(tokenize(tsql), [this](const QString &t) { return tableInfo(t); });
    return engine::describe(c, [](const QString &sql) { return sql; });
}

} // namespace

void setLockWaitHook(LockWaitHook hook)
{
    lockWaitHook() = hook;
}

LockWaitHook engine::lockWaitHookSet()
{
    return lockWaitHook();
}

// A report builds a result set of thousands of rows and frees it, again and
// again. glibc's defaults hand a freed heap top back to the system past 128 KB
// and map each larger block afresh, so every run pays a page fault per 4 KB
// touched again. Freed memory up to 64 MB is kept for the next run instead,
// and blocks up to 16 MB come from the heap.
static void keepFreedMemory()
{
#ifdef __GLIBC__
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 16 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
    });
#endif
}

std::unique_ptr<Session> Session::open(const QString &file)
{
    keepFreedMemory();
    if (isPostgresSetting(file))
        return openPostgres(file);
    return std::make_unique<SessionImpl>(file);
}

std::shared_ptr<void> *keptAside(Session &session)
{
    auto *own = dynamic_cast<SessionImpl *>(&session);
    return own ? &own->m_keptAside : nullptr;
}

bool tidyLog(Session &session, bool end, const std::function<bool()> &stop)
{
    auto *own = dynamic_cast<SessionImpl *>(&session);
    return own ? own->tidyLog(end, stop) : true;
}

} // namespace srv
