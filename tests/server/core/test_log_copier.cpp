// The copies of an embedded database's log made on the program's own
// thread: a session's own full copy waits for one under way instead of
// finding the log busy; a session's close waits for its own database's
// copies and no other's; and a copy writes only into the file the session
// opened, never into another put under its name meanwhile, the file a
// connection holds being told by its descriptor (openedFile). The copier is
// held at the start of a copy by a latch (its test hook): nothing here
// depends on how long anything takes.

#include "server/Server.h"
#include "server/core/LogCopier.h"
#include "server/core/OpenedFile.h"
#include "server/core/OwnDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace {

// Holds each copy of a file whose name ends in HELD at its start until let go.
class CopyLatch {
public:
    explicit CopyLatch(const QString &held) : m_held(held)
    {
        srv::engine::setLogCopyHook([this](const QString &file) {
            if (!file.endsWith(m_held))
                return;
            std::unique_lock lock(m_mutex);
            m_entered = true;
            m_wake.notify_all();
            m_wake.wait(lock, [this] { return m_letGo; });
        });
    }
    ~CopyLatch()
    {
        letGo();
        srv::engine::waitForLogCopies();
        srv::engine::setLogCopyHook(nullptr);
    }
    // A copy of the file has begun and is held (false: none came in a minute).
    bool entered()
    {
        std::unique_lock lock(m_mutex);
        return m_wake.wait_for(lock, std::chrono::minutes(1), [this] { return m_entered; });
    }
    void letGo()
    {
        std::lock_guard lock(m_mutex);
        m_letGo = true;
        m_wake.notify_all();
    }

private:
    QString m_held;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_entered = false, m_letGo = false;
};

// A thread joined on every way out of a test, after the latch lets go.
struct Joined {
    CopyLatch &latch;
    std::thread thread;
    ~Joined()
    {
        latch.letGo();
        if (thread.joinable())
            thread.join();
    }
};

// A commit of COUNT rows of a page each: past 1,000 pages in the log, the
// commit asks for a copy aside.
void pagesCommitted(srv::Session &s, int count)
{
    s.runScript(QStringLiteral("CREATE TABLE IF NOT EXISTS pages_test (n INTEGER PRIMARY KEY, b BLOB); "
                               "INSERT INTO pages_test SELECT (SELECT count(*) FROM pages_test) + n, randomblob(4000) "
                               "FROM (WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < %1) "
                               "SELECT n FROM c)")
                    .arg(count));
}

// The rows of pages_test in FILE read alone, its log ignored (-1: no table).
int rowsInFileAlone(const QString &file)
{
    sqlite3 *db = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(srv::readOnlyUri(file, true).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM pages_test", -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            rows = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return rows;
}

// A file's time of last change, to the nanosecond, by its name alone
// (nothing opened).
qint64 changedAt(const QString &file)
{
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return -1;
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// A file's bytes and its time of last change, to the nanosecond.
struct Looked {
    QByteArray bytes;
    qint64 mtimeNs = 0;
    bool operator==(const Looked &o) const { return bytes == o.bytes && mtimeNs == o.mtimeNs; }
};
Looked look(const QString &file)
{
    Looked l;
    QFile f(file);
    if (f.open(QIODevice::ReadOnly))
        l.bytes = f.readAll();
    l.mtimeNs = changedAt(file);
    return l;
}

bool renamed(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

class TestLogCopier : public QObject {
    Q_OBJECT

private slots:
    // The session's full copy (the demo's builder before its rename) after
    // a commit that asked for a copy aside: with that copy held under way,
    // the full copy waits for it and then succeeds; the file alone then
    // holds every row and the log is empty. Before, the two met and the
    // full copy failed on a busy log.
    void fullCopyWaitsForTheCopyAside_data()
    {
        QTest::addColumn<bool>("copyUnderWay");
        QTest::newRow("no copy under way") << false;
        QTest::newRow("a copy aside under way") << true;
    }
    void fullCopyWaitsForTheCopyAside()
    {
        QFETCH(bool, copyUnderWay);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("full.db"));
        auto s = srv::Session::open(file);
        srv::engine::waitForLogCopies(); // the schema's own
        CopyLatch latch(copyUnderWay ? QStringLiteral("full.db") : QStringLiteral("none"));
        pagesCommitted(*s, 1200);
        std::atomic<bool> lettingGo{false};
        Joined releaser{latch, {}};
        if (copyUnderWay) {
            QVERIFY(latch.entered());
            releaser.thread = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                lettingGo = true;
                latch.letGo();
            });
        }
        try {
            s->copyWholeLog();
        } catch (const srv::SqlError &e) {
            QFAIL(qPrintable(e.message()));
        }
        // It waited for the copy under way to be let go.
        QCOMPARE(lettingGo.load(), copyUnderWay);
        QCOMPARE(QFileInfo(file + QStringLiteral("-wal")).size(), qint64(0));
        QCOMPARE(rowsInFileAlone(file), 1200);
    }

    // Inside a transaction the full copy is refused and the transaction
    // goes on untouched.
    void fullCopyRefusedInATransaction()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("tx.db"));
        auto s = srv::Session::open(file);
        pagesCommitted(*s, 1);
        s->copyWholeLog();
        s->beginTransaction();
        s->runScript(QStringLiteral("INSERT INTO pages_test VALUES (2, x'00')"));
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, s->copyWholeLog());
        QVERIFY(s->inTransaction());
        s->commit();
        QCOMPARE(s->runQuery(QStringLiteral("SELECT count(*) FROM pages_test")).rows.at(0).at(0).toInt(), 2);
        QCOMPARE(rowsInFileAlone(file), 1);
    }

    // Two databases, a copy of one held under way: the close of a session
    // on the other returns meanwhile; a session's close on the database
    // being copied waits for the copy.
    void closeWaitsOnlyForItsOwnCopies_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("closesMeanwhile");
        QTest::newRow("another database's copy") << "b.db" << true;
        QTest::newRow("its own database's copy") << "a.db" << false;
    }
    void closeWaitsOnlyForItsOwnCopies()
    {
        QFETCH(QString, held);
        QFETCH(bool, closesMeanwhile);
        QTemporaryDir dir;
        auto a = srv::Session::open(dir.filePath(QStringLiteral("a.db")));
        auto b = srv::Session::open(dir.filePath(QStringLiteral("b.db")));
        srv::engine::waitForLogCopies();
        CopyLatch latch(held);
        pagesCommitted(held == u"a.db" ? *a : *b, 1200);
        QVERIFY(latch.entered());
        std::atomic<bool> closed{false};
        Joined closer{latch, std::thread([&] {
                          a.reset();
                          closed = true;
                      })};
        if (closesMeanwhile) {
            QTRY_VERIFY_WITH_TIMEOUT(closed.load(), 60000);
        } else {
            // Not closed while its copy is held, however long that is.
            QTest::qWait(300);
            QVERIFY(!closed.load());
        }
        latch.letGo();
        closer.thread.join();
        QVERIFY(closed.load());
        b.reset();
    }

    // A file put under the session's database name meanwhile is never
    // written by a copy aside: another file renamed over it, a new file
    // made under it, a link there (to another file, or to the session's own
    // file moved away: a link is refused whatever it leads to). The file
    // under the name keeps its bytes and its time of change, the session's
    // own file (moved away) its rows and its time of change, and the copier
    // says once why it wrote nothing. Once the session's own file is back
    // under its name, the next commit has the log copied into it.
    void copyWritesOnlyTheFileTheSessionOpened_data()
    {
        QTest::addColumn<QString>("put"); // what comes under the name
        QTest::newRow("another database renamed over it") << "other renamed";
        QTest::newRow("a copy of the database itself renamed over it") << "copy renamed";
        QTest::newRow("a new empty file made under the name") << "new file";
        QTest::newRow("a link to another database") << "link to other";
        QTest::newRow("a link to the database itself, moved away") << "link to itself";
    }
    void copyWritesOnlyTheFileTheSessionOpened()
    {
        QFETCH(QString, put);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("ar.db"));
        const QString kept = dir.filePath(QStringLiteral("ar-kept.db"));
        const QString other = dir.filePath(QStringLiteral("other.db"));
        auto s = srv::Session::open(file);
        pagesCommitted(*s, 1);
        s->copyWholeLog();
        if (put == u"copy renamed") {
            // Copied while no session has it open: a file of the process
            // opened and closed beside SQLite's drops SQLite's locks.
            s.reset();
            QVERIFY(QFile::copy(file, other));
            s = srv::Session::open(file);
        } else if (put == u"other renamed" || put == u"link to other") {
            // A database in WAL mode too, its log copied in at its close.
            auto o = srv::Session::open(other);
            o->runScript(QStringLiteral("CREATE TABLE other_test (n INTEGER); INSERT INTO other_test VALUES (7)"));
        } else if (put == u"new file") {
            QFile made(other);
            QVERIFY(made.open(QIODevice::WriteOnly));
        }
        const bool another = put != u"link to itself";
        const Looked before = another ? look(other) : Looked{};
        QVERIFY(!QFileInfo::exists(other + QStringLiteral("-wal")));
        QCOMPARE(before.bytes.isEmpty(), put == u"new file" || !another);
        // Only looked at, never opened: closing a descriptor of the
        // session's file would drop its locks.
        const qint64 keptChanged = changedAt(file);

        QVERIFY(renamed(file, kept));
        if (put.endsWith(u" renamed") || put == u"new file")
            QVERIFY(renamed(other, file));
        else
            QVERIFY(QFile::link(another ? other : kept, file));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^The log of .*ar\\.db was not copied into it: the "
                                                               "file under that name is not the database the "
                                                               "program opened .*nothing was written to it\\.$")));
        pagesCommitted(*s, 1200);
        srv::engine::waitForLogCopies();
        if (another)
            QVERIFY(look(file) == before);
        // The log is left to a later commit.
        QCOMPARE(rowsInFileAlone(kept), 1);
        QCOMPARE(changedAt(kept), keptChanged);

        if (put.startsWith(u"link"))
            QVERIFY(QFile::remove(file));
        else
            QVERIFY(renamed(file, other));
        QVERIFY(renamed(kept, file));
        pagesCommitted(*s, 1);
        srv::engine::waitForLogCopies();
        QCOMPARE(rowsInFileAlone(file), 1 + 1200 + 1);
        if (another)
            QVERIFY(look(other) == before);
    }

    // The file a connection holds is told by its descriptor, not its name:
    // after the name is given to another file, removed or made a link, it
    // is still the file the connection opened (its device and inode looked
    // at just after the open), and not what lies under the name now. A
    // database in memory holds no file: nothing is told.
    void openedFileIsTheOneHeld_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("left as it was") << "nothing";
        QTest::newRow("renamed away, a new file under the name") << "new file";
        QTest::newRow("removed") << "removed";
        QTest::newRow("renamed away, a link to another file under the name") << "link to other";
        QTest::newRow("renamed away, a link to it under the name") << "link to itself";
        QTest::newRow("in memory") << "memory";
    }
    void openedFileIsTheOneHeld()
    {
        QFETCH(QString, then);
        QTemporaryDir dir;
        const QString file = then == u"memory" ? QStringLiteral(":memory:") : dir.filePath(QStringLiteral("held.db"));
        const QString moved = dir.filePath(QStringLiteral("held-moved.db"));
        const QString other = dir.filePath(QStringLiteral("other.db"));
        QFile made(other);
        QVERIFY(made.open(QIODevice::WriteOnly) && made.write("another file") > 0);
        made.close();
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(file).constData(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                 SQLITE_OK);
        const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> closed(db, sqlite3_close_v2);
        QCOMPARE(sqlite3_exec(db, "CREATE TABLE t (n INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
        const srv::files::Identity opened = srv::files::identityOf(file);
        QCOMPARE(opened.exists(), then != u"memory");

        if (then == u"removed")
            QVERIFY(QFile::remove(file));
        if (then == u"new file" || then.startsWith(u"link"))
            QVERIFY(renamed(file, moved));
        if (then == u"new file")
            QVERIFY(QFile::copy(other, file));
        if (then == u"link to other")
            QVERIFY(QFile::link(other, file));
        if (then == u"link to itself")
            QVERIFY(QFile::link(moved, file));

        const srv::files::Identity held = srv::engine::openedFile(db);
        QCOMPARE(held.exists(), then != u"memory");
        QVERIFY(held == opened);
        // What the name leads to now is another file (or none), but for a
        // link back to the file itself.
        const srv::files::Identity named = srv::files::identityOf(file);
        QCOMPARE(named == held, then == u"nothing" || then == u"link to itself" || then == u"memory");
    }

    // Threads opening connections at once, each its own database and all
    // one shared database (held open meanwhile by one connection in WAL
    // mode, so SQLite hands a new connection the descriptor a closed one
    // left): each connection is told its own file, never another thread's.
    void openedFileOnManyThreads()
    {
        QTemporaryDir dir;
        const QString shared = dir.filePath(QStringLiteral("shared.db"));
        sqlite3 *holder = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(shared).constData(), &holder), SQLITE_OK);
        const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> closed(holder, sqlite3_close_v2);
        QCOMPARE(sqlite3_exec(holder, "PRAGMA journal_mode=WAL; CREATE TABLE t (n INTEGER); SELECT * FROM t",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        const srv::files::Identity sharedId = srv::files::identityOf(shared);
        constexpr int Threads = 4, Rounds = 40;
        std::atomic<int> wrong{0}, told{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t)
            threads.emplace_back([&, t] {
                const QByteArray own = QFile::encodeName(dir.filePath(QStringLiteral("own-%1.db").arg(t)));
                sqlite3 *mine = nullptr;
                if (sqlite3_open(own.constData(), &mine) != SQLITE_OK
                    || sqlite3_exec(mine, "CREATE TABLE t (n INTEGER)", nullptr, nullptr, nullptr) != SQLITE_OK) {
                    ++wrong;
                    sqlite3_close_v2(mine);
                    return;
                }
                const srv::files::Identity ownId = srv::files::identityOf(QFile::decodeName(own));
                for (int r = 0; r < Rounds; ++r) {
                    sqlite3 *db = nullptr;
                    // The open's first read may meet another's on the log's index.
                    if (sqlite3_open_v2(QFile::encodeName(shared).constData(), &db, SQLITE_OPEN_READWRITE,
                                        nullptr)
                            != SQLITE_OK
                        || sqlite3_busy_timeout(db, 60000) != SQLITE_OK
                        || sqlite3_exec(db, "SELECT * FROM t", nullptr, nullptr, nullptr) != SQLITE_OK)
                        ++wrong;
                    else
                        (srv::engine::openedFile(db) == sharedId ? told : wrong)++;
                    sqlite3_close_v2(db);
                    (srv::engine::openedFile(mine) == ownId ? told : wrong)++;
                }
                sqlite3_close_v2(mine);
            });
        for (std::thread &t : threads)
            t.join();
        QCOMPARE(wrong.load(), 0);
        QCOMPARE(told.load(), Threads * Rounds * 2);
    }
};

QTEST_GUILESS_MAIN(TestLogCopier)
#include "test_log_copier.moc"
