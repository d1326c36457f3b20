// A housekeeping run beside a working hospital: a workstation that saves
// while the run moves its pieces gets the database before the run's next
// piece, on either engine. The run's pieces are held open a while by the
// test (a pause inside the transaction), and a second
// connection posts again and again meanwhile; each posting may see at most
// the piece under way when it came end, and one more when it came just as
// the run looked for waiting writers. A run that retook the lock after
// every piece (the writer only sleeping and retrying) let postings wait
// for dozens.

#include "tests/server/procs_maintenance/HousekeepingFixture.h"
#include "tests/support/ServerSession.h"

#include "platform/db/Connection.h"
#include "reports/common/HousekeepingPieces.h"
#include "reports/receivables/PeriodReports.h"

#include "server/ProcRegistry.h"
#include "server/core/LogCopier.h"
#include "server/core/OwnDatabase.h"

#include <QtTest>

#include <sqlite3.h>

#include <atomic>
#include <thread>

using testsupport::kHousekeepingFixture;
using testsupport::ServerSession;

namespace {

// Forty more settled in-patient visits of January 2024 (charge and
// receipt, two lines each), so the run has many pieces of one visit.
QString moreSettledVisits(int count)
{
    QString sql;
    for (int i = 0; i < count; ++i) {
        const QString id = QStringLiteral("H%1").arg(i, 3, 10, QLatin1Char('0'));
        sql += QStringLiteral("INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate, dcrdate) "
                              "VALUES ('%1', 'X%1', 'C001', '2024-01-01 00:00:00.000', '2024-01-20 00:00:00.000');\n"
                              "INSERT INTO Billing__tbbilldailybill (LineID, IDNum, HospNum, RefNum, RevenueID, "
                              "Amount, DrCr, LGRP, TransDate) VALUES (%2, '%1', 'X%1', 'C', 'LB', 12.5, 'D', 'H', "
                              "'2024-01-02 08:00:00.000'), (%3, '%1', 'X%1', 'OR', 'OR', 12.5, 'C', 'C', "
                              "'2024-01-20 09:00:00.000');\n")
                   .arg(id)
                   .arg(1000 + 2 * i)
                   .arg(1001 + 2 * i);
    }
    return sql;
}


// A disk the test watches: SQLite's own file system under a wrapper that
// counts, while the thread that asks records, the pages written into a
// database file (a checkpoint's copy; a commit writes only the log) and
// every flush to the disk.
namespace watched {

thread_local bool recording = false;
std::atomic<int> databaseWrites{0}, flushes{0};
sqlite3_vfs *real = nullptr;
sqlite3_vfs vfs;
sqlite3_io_methods methods;

struct File {
    sqlite3_file base;
    sqlite3_file *real;
    bool database;
};
sqlite3_file *under(sqlite3_file *f) { return reinterpret_cast<File *>(f)->real; }
const sqlite3_io_methods &its(sqlite3_file *f) { return *under(f)->pMethods; }

int close(sqlite3_file *f) { return its(f).xClose(under(f)); }
int read(sqlite3_file *f, void *b, int n, sqlite3_int64 at) { return its(f).xRead(under(f), b, n, at); }
int write(sqlite3_file *f, const void *b, int n, sqlite3_int64 at)
{
    if (recording && reinterpret_cast<File *>(f)->database)
        ++databaseWrites;
    return its(f).xWrite(under(f), b, n, at);
}
int truncate(sqlite3_file *f, sqlite3_int64 size) { return its(f).xTruncate(under(f), size); }
int sync(sqlite3_file *f, int flags)
{
    if (recording)
        ++flushes;
    return its(f).xSync(under(f), flags);
}
int fileSize(sqlite3_file *f, sqlite3_int64 *size) { return its(f).xFileSize(under(f), size); }
int lock(sqlite3_file *f, int l) { return its(f).xLock(under(f), l); }
int unlock(sqlite3_file *f, int l) { return its(f).xUnlock(under(f), l); }
int reserved(sqlite3_file *f, int *out) { return its(f).xCheckReservedLock(under(f), out); }
int control(sqlite3_file *f, int op, void *arg) { return its(f).xFileControl(under(f), op, arg); }
int sectorSize(sqlite3_file *f) { return its(f).xSectorSize(under(f)); }
int device(sqlite3_file *f) { return its(f).xDeviceCharacteristics(under(f)); }
int shmMap(sqlite3_file *f, int i, int size, int extend, void volatile **p)
{
    return its(f).xShmMap(under(f), i, size, extend, p);
}
int shmLock(sqlite3_file *f, int at, int n, int flags) { return its(f).xShmLock(under(f), at, n, flags); }
void shmBarrier(sqlite3_file *f) { its(f).xShmBarrier(under(f)); }
int shmUnmap(sqlite3_file *f, int del) { return its(f).xShmUnmap(under(f), del); }
int fetch(sqlite3_file *f, sqlite3_int64 at, int n, void **p) { return its(f).xFetch(under(f), at, n, p); }
int unfetch(sqlite3_file *f, sqlite3_int64 at, void *p) { return its(f).xUnfetch(under(f), at, p); }

int open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *out)
{
    auto *w = reinterpret_cast<File *>(f);
    w->real = reinterpret_cast<sqlite3_file *>(w + 1);
    w->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const int rc = real->xOpen(real, name, w->real, flags, out);
    w->base.pMethods = w->real->pMethods ? &methods : nullptr;
    return rc;
}

// Made the default file system (every connection opened from now on).
void install()
{
    if (!real) {
        real = sqlite3_vfs_find(nullptr);
        vfs = *real;
        vfs.zName = "watched";
        vfs.szOsFile = int(sizeof(File)) + real->szOsFile;
        vfs.xOpen = open;
        methods = {3,      close,   read,       write,  truncate, sync,     fileSize,   lock,    unlock, reserved,
                   control, sectorSize, device, shmMap, shmLock, shmBarrier, shmUnmap, fetch, unfetch};
    }
    sqlite3_vfs_register(&vfs, 1);
}
void uninstall() { sqlite3_vfs_register(real, 1); }

} // namespace watched

} // namespace

class TestPiecesBesideWriters : public QObject {
    Q_OBJECT

private slots:
    // Each row's run holds every piece open 40 ms, and its first piece
    // until the first posting is seen waiting for it (the lock-wait hook),
    // so that posting surely meets the first piece.
    void postingWaitsAtMostAPiece_data()
    {
        QTest::addColumn<int>("fixedPiece"); // 0: the run sizes its pieces
        QTest::addColumn<int>("extra");      // settled visits added to the fixture's 8
        // The visits the first posting may wait for: the first piece.
        QTest::addColumn<int>("firstMost");
        QTest::addColumn<int>("besideAtLeast"); // postings that came while the run went on
        // 50 pieces of at least 40 ms each: postings of a few milliseconds
        // come between nearly every two.
        QTest::newRow("every piece one visit") << 1 << 40 << 1 << 5;
        // Sized by the run, the first piece comes before any writer is
        // seen: it must still be short. At the 7 ms a visit measured on a
        // loaded machine, 50 visits hold a save about a third of a second;
        // a first piece sized for a run alone (500 visits, 3.5 s) would
        // take all 246 in-patient visits here at once.
        QTest::newRow("first piece sized by the run") << 0 << 240 << 50 << 1;
    }

    void postingWaitsAtMostAPiece()
    {
        QFETCH(int, fixedPiece);
        QFETCH(int, extra);
        QFETCH(int, firstMost);
        QFETCH(int, besideAtLeast);
        ServerSession s;
        QVERIFY(s.open(QStringLiteral("beside.db"), QString::fromUtf8(kHousekeepingFixture) + moreSettledVisits(extra)));
        const QString setting = s.setting();

        static std::atomic<bool> postingWaits{false};
        postingWaits = false;
        srv::setLockWaitHook([](bool waiting) {
            if (waiting)
                postingWaits = true;
        });
        struct Unhook {
            ~Unhook() { srv::setLockWaitHook(nullptr); }
        } unhook;

        std::shared_ptr<db::Connection> run = db::Connection::open(setting);
        run->setCommandTimeout(120);
        std::atomic<bool> firstPieceUnderWay{false};
        // Each piece held open a while, its lock taken: a posting that comes
        // meanwhile must wait for it.
        run->setBeforeCommand([&](const QString &) {
            if (!firstPieceUnderWay.exchange(true))
                for (int i = 0; i < 6000 && !postingWaits.load(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        });

        std::atomic<int> piecesDone{0};
        std::atomic<qint64> visitsDone{0};
        std::atomic<bool> runEnded{false};
        struct Posting {
            int piecesMeanwhile = 0;
            qint64 visitsMeanwhile = 0;
            bool besideRun = false;
        };
        std::vector<Posting> postings;
        QString postingFailed;
        std::thread poster([&] {
            try {
                auto w = srv::Session::open(setting);
                w->setCommandTimeout(120000);
                while (!firstPieceUnderWay.load() && !runEnded.load())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                for (int i = 0; !runEnded.load(); ++i) {
                    const int before = piecesDone.load();
                    const qint64 visitsBefore = visitsDone.load();
                    const bool besideRun = !runEnded.load();
                    w->beginTransaction();
                    w->execute(QStringLiteral("UPDATE Billing..tbZevaMaster SET Balance = %1 WHERE IDNum = 'P01'")
                                   .arg(i));
                    w->commit();
                    postings.push_back({piecesDone.load() - before, visitsDone.load() - visitsBefore, besideRun});
                    // A clerk's next save comes a moment later.
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            } catch (const std::exception &e) {
                postingFailed = QString::fromUtf8(e.what());
            }
        });

        reportkit::PieceLoop loop;
        loop.fixedPiece = fixedPiece;
        loop.countFirst = false;
        loop.progress = [&](const reportkit::Pieces &p) {
            visitsDone = p.visits;
            ++piecesDone;
        };
        QList<reportkit::PieceCommand> moves;
        for (const bool inPatient : {true, false})
            moves << [inPatient](qint64 visits, const QString &after) {
                return periodreports::transferPiece(inPatient, QDate(2024, 1, 1), QDate(2024, 3, 31), visits, after);
            };
        const reportkit::Pieces moved = reportkit::MoveInPieces(*run, moves, loop);
        runEnded = true;
        poster.join();

        QVERIFY2(moved.ok, qPrintable(moved.why));
        QVERIFY2(postingFailed.isEmpty(), qPrintable(postingFailed));
        // The fixture's 6 in-patient and 2 out-patient visits and the more.
        QCOMPARE(moved.visits, qint64(8 + extra));
        QVERIFY(!postings.empty());
        // The first posting came during the first piece and waited for it
        // alone.
        QVERIFY2(postings.front().piecesMeanwhile <= 1,
                 qPrintable(QStringLiteral("the first posting waited for %1 pieces").arg(postings.front().piecesMeanwhile)));
        QVERIFY2(postings.front().visitsMeanwhile <= firstMost,
                 qPrintable(QStringLiteral("the first posting waited for a piece of %1 visits")
                                .arg(postings.front().visitsMeanwhile)));
        // Each later one may see the piece under way when it came end, and
        // one more when it came just as the run looked for waiting writers.
        int beside = 0, most = 0;
        for (const Posting &p : postings) {
            if (!p.besideRun)
                continue;
            ++beside;
            most = std::max(most, p.piecesMeanwhile);
        }
        QVERIFY2(most <= 2, qPrintable(QStringLiteral("a posting waited for %1 pieces").arg(most)));
        QVERIFY2(beside >= besideAtLeast, qPrintable(QString::number(beside)));
    }

    // A workstation's save beside a run copies none of the run's log. The
    // run's pieces leave their pages in it (hundreds of MiB on a large
    // hospital), and a commit that copied them, as SQLite's own checkpoint
    // does once the log holds 1,000 pages, made the save wait for the copy
    // and for the disk's flush after it. The save writes into the log and
    // nothing else; the run copies its log, once it has ended a thread of
    // the program's own does, and the log then starts over.
    void saveCopiesNoneOfTheRunsLog()
    {
        ServerSession s;
        QVERIFY(s.open(QStringLiteral("log.db"), QString::fromUtf8(kHousekeepingFixture)));
        if (s->engine() != u"sqlite")
            QSKIP("PostgreSQL keeps its own log");
        // A piece with more to follow, of 1,500 pages of 4 KiB (a blob of
        // 4,000 bytes a row takes a page each).
        srv::registerProcedure(
            QStringLiteral("Billing"), QStringLiteral("sp_TestPieceOfPages"), 0, 0,
            [](srv::ProcContext &ctx, const QVariantList &) {
                ctx.writingInPieces(true);
                ctx.exec(QStringLiteral("INSERT INTO pages_test SELECT n, randomblob(4000) FROM (WITH RECURSIVE "
                                        "c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1500) "
                                        "SELECT n FROM c)"));
            },
            srv::ProcAccess::Writes);
        s->runScript(QStringLiteral("CREATE TABLE pages_test (n INTEGER PRIMARY KEY, b BLOB); "
                                    "PRAGMA wal_checkpoint(TRUNCATE)"));
        watched::install();
        struct Back {
            ~Back() { watched::uninstall(); }
        } back;
        {
            std::unique_ptr<srv::Session> run = srv::Session::open(s.setting());
            std::unique_ptr<srv::Session> desk = srv::Session::open(s.setting());
            run->execute(QStringLiteral("Billing..sp_TestPieceOfPages"));
            const auto save = [&](int balance) {
                watched::databaseWrites = 0;
                watched::flushes = 0;
                watched::recording = true;
                desk->beginTransaction();
                desk->execute(QStringLiteral("UPDATE Billing..tbZevaMaster SET Balance = %1 WHERE IDNum = 'P01'")
                                  .arg(balance));
                desk->commit();
                watched::recording = false;
            };
            // Beside the run its log is the run's to copy; once the run has
            // ended, a save has it copied, and still copies nothing itself.
            for (const int balance : {1, 2}) {
                if (balance == 2)
                    run.reset();
                save(balance);
                QCOMPARE(watched::databaseWrites.load(), 0);
                QCOMPARE(watched::flushes.load(), 0);
            }
            srv::engine::waitForLogCopies();
            // The copy holds the run's piece: the file read alone (the log
            // ignored) has every row.
            sqlite3 *file = nullptr;
            QCOMPARE(sqlite3_open_v2(srv::readOnlyUri(s.setting(), true).constData(), &file,
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr),
                     SQLITE_OK);
            sqlite3_stmt *st = nullptr;
            QCOMPARE(sqlite3_prepare_v2(file, "SELECT count(*) FROM pages_test", -1, &st, nullptr), SQLITE_OK);
            QCOMPARE(sqlite3_step(st), SQLITE_ROW);
            const int copied = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
            sqlite3_close_v2(file);
            QCOMPARE(copied, 1500);
            // With no run the log does not grow: the next save starts it
            // over, and it holds that save's few pages alone.
            save(3);
            const srv::ResultSet log = desk->runQuery(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
            QVERIFY2(log.rows.at(0).at(1).toInt() < 100, qPrintable(log.rows.at(0).at(1).toString()));
        }
    }

    // On SQLite the run copies its log into the database outside its
    // pieces, and after its last one: the database file read alone (the log
    // ignored, as SQLite's immutable read does) then holds what the run
    // moved. Before, a run whose log stayed under SQLite's own bound (1,000
    // pages; this one writes a few dozen) left it all in the log.
    void logCopiedAfterTheRun()
    {
        ServerSession s;
        QVERIFY(s.open(QStringLiteral("copied.db"), QString::fromUtf8(kHousekeepingFixture) + moreSettledVisits(10)));
        if (s->engine() != u"sqlite")
            QSKIP("PostgreSQL keeps its own log");
        s->runScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        std::shared_ptr<db::Connection> run = db::Connection::open(s.setting());
        reportkit::PieceLoop loop;
        loop.fixedPiece = 3;
        loop.countFirst = false;
        loop.stop = [] { return false; };
        const reportkit::Pieces moved = reportkit::MoveInPieces(
            *run, {[](qint64 visits, const QString &after) {
                return periodreports::transferPiece(true, QDate(2024, 1, 1), QDate(2024, 3, 31), visits, after);
            }},
            loop);
        QVERIFY2(moved.ok, qPrintable(moved.why));
        // The fixture's 6 in-patient visits (12 lines) and the 10 more (20).
        QCOMPARE(moved.lines, qint64(32));
        sqlite3 *file = nullptr;
        QCOMPARE(sqlite3_open_v2(srv::readOnlyUri(s.setting(), true).constData(), &file,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr),
                 SQLITE_OK);
        sqlite3_stmt *st = nullptr;
        QCOMPARE(sqlite3_prepare_v2(file, "SELECT count(*) FROM Billing__tbbilldailybill WHERE IDNum LIKE 'H%'", -1, &st,
                                    nullptr),
                 SQLITE_OK);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        const int left = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_close_v2(file);
        QCOMPARE(left, 0);
    }
};

QTEST_GUILESS_MAIN(TestPiecesBesideWriters)
#include "test_pieces_beside_writers.moc"
