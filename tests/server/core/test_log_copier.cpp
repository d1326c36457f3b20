// The copies of an embedded database's log made on the program's own
// thread: a session's own full copy waits for one under way instead of
// finding the log busy; a session's close waits for its own database's
// copies and no other's; and a copy writes only into the file the session
// opened, never into another put under its name meanwhile. The copier is
// held at the start of a copy by a latch (its test hook): nothing here
// depends on how long anything takes.

#include "server/Server.h"
#include "server/core/LogCopier.h"
#include "server/core/OwnDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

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
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) == 0)
        l.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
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

    // A file put under the session's database name meanwhile (the name
    // given to another file by a rename) is never written by a copy aside:
    // its bytes and its time of change stay as they were. Once the
    // session's own file is back under its name, the next commit has the
    // log copied into it.
    void copyWritesOnlyTheFileTheSessionOpened_data()
    {
        QTest::addColumn<bool>("copyOfItself"); // false: another database
        QTest::newRow("another database renamed over it") << false;
        QTest::newRow("a copy of the database itself renamed over it") << true;
    }
    void copyWritesOnlyTheFileTheSessionOpened()
    {
        QFETCH(bool, copyOfItself);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("ar.db"));
        const QString kept = dir.filePath(QStringLiteral("ar-kept.db"));
        const QString other = dir.filePath(QStringLiteral("other.db"));
        auto s = srv::Session::open(file);
        pagesCommitted(*s, 1);
        s->copyWholeLog();
        if (copyOfItself) {
            // Copied while no session has it open: a file of the process
            // opened and closed beside SQLite's drops SQLite's locks.
            s.reset();
            QVERIFY(QFile::copy(file, other));
            s = srv::Session::open(file);
        } else {
            // A database in WAL mode too, its log copied in at its close.
            auto o = srv::Session::open(other);
            o->runScript(QStringLiteral("CREATE TABLE other_test (n INTEGER); INSERT INTO other_test VALUES (7)"));
        }
        QVERIFY(!QFileInfo::exists(other + QStringLiteral("-wal")));
        const Looked before = look(other);
        QVERIFY(!before.bytes.isEmpty());

        QVERIFY(renamed(file, kept));
        QVERIFY(renamed(other, file));
        pagesCommitted(*s, 1200);
        srv::engine::waitForLogCopies();
        QVERIFY(look(file) == before);
        // The log is left to a later commit.
        QCOMPARE(rowsInFileAlone(kept), 1);

        QVERIFY(renamed(file, other));
        QVERIFY(renamed(kept, file));
        pagesCommitted(*s, 1);
        srv::engine::waitForLogCopies();
        QCOMPARE(rowsInFileAlone(file), 1 + 1200 + 1);
        QVERIFY(look(other) == before);
    }
};

QTEST_GUILESS_MAIN(TestLogCopier)
#include "test_log_copier.moc"
