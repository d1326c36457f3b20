// A housekeeping run beside a working hospital: a workstation that saves
// while the run moves its pieces gets the database before the run's next
// piece, on either engine. The run's pieces are held open a while by the
// test (one visit each, a pause inside the transaction), and a second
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

} // namespace

class TestPiecesBesideWriters : public QObject {
    Q_OBJECT

private slots:
    void postingWaitsAtMostAPiece()
    {
        constexpr int extra = 40;
        ServerSession s;
        QVERIFY(s.open(QStringLiteral("beside.db"), QString::fromUtf8(kHousekeepingFixture) + moreSettledVisits(extra)));
        const QString setting = s.setting();


        std::shared_ptr<db::Connection> run = db::Connection::open(setting);
        run->setCommandTimeout(120);
        // Each piece held open a while, its lock taken: a posting that comes
        // meanwhile must wait for it.
        run->setBeforeCommand([](const QString &) { std::this_thread::sleep_for(std::chrono::milliseconds(40)); });

        std::atomic<int> piecesDone{0};
        std::atomic<bool> runEnded{false};
        struct Posting {
            int piecesMeanwhile = 0;
            bool besideRun = false;
        };
        std::vector<Posting> postings;
        QString postingFailed;
        std::thread poster([&] {
            try {
                auto w = srv::Session::open(setting);
                w->setCommandTimeout(120000);
                while (piecesDone.load() == 0 && !runEnded.load())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                for (int i = 0; !runEnded.load(); ++i) {
                    const int before = piecesDone.load();
                    const bool besideRun = !runEnded.load();
                    w->beginTransaction();
                    w->execute(QStringLiteral("UPDATE Billing..tbZevaMaster SET Balance = %1 WHERE IDNum = 'P01'")
                                   .arg(i));
                    w->commit();
                    postings.push_back({piecesDone.load() - before, besideRun});
                    // A clerk's next save comes a moment later.
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            } catch (const std::exception &e) {
                postingFailed = QString::fromUtf8(e.what());
            }
        });

        reportkit::PieceLoop loop;
        loop.fixedPiece = 1;
        loop.countFirst = false;
        loop.progress = [&](const reportkit::Pieces &) { ++piecesDone; };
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
        // The fixture's 6 in-patient and 2 out-patient visits and the 40 more.
        QCOMPARE(moved.visits, qint64(8 + extra));
        int beside = 0, most = 0;
        for (const Posting &p : postings) {
            if (!p.besideRun)
                continue;
            ++beside;
            most = std::max(most, p.piecesMeanwhile);
        }
        QVERIFY2(most <= 2, qPrintable(QStringLiteral("a posting waited for %1 pieces").arg(most)));
        // The run's 50 pieces of at least 40 ms each: postings of a few
        // milliseconds come between nearly every two.
        QVERIFY2(beside >= 5, qPrintable(QString::number(beside)));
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
