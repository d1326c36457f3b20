// A long run lets waiting writers go first: it sees a writer only while one
// waits for the database, and never one that is done or was never there.

#include "server/core/WaitingWriters.h"

#include <QTemporaryDir>
#include <QtTest>

class TestWaitingWriters : public QObject {
    Q_OBJECT

private slots:
    // WRITERS that mark themselves waiting, of which the first DONE are
    // done again; the run looks once, for at most 50 ms.
    void runSeesOnlyWritersWaiting_data()
    {
        QTest::addColumn<int>("writers");
        QTest::addColumn<int>("done");
        QTest::addColumn<bool>("seen");
        QTest::newRow("no writer ever (no file)") << 0 << 0 << false;
        QTest::newRow("one writer waiting") << 1 << 0 << true;
        QTest::newRow("one writer, done") << 1 << 1 << false;
        QTest::newRow("two waiting, the first done") << 2 << 1 << true;
        QTest::newRow("two, both done") << 2 << 2 << false;
    }
    void runSeesOnlyWritersWaiting()
    {
        QFETCH(int, writers);
        QFETCH(int, done);
        QFETCH(bool, seen);
        QTemporaryDir dir;
        const QString database = dir.filePath(QStringLiteral("ar.db"));
        std::vector<std::unique_ptr<srv::engine::WaitingWriters>> waiting;
        for (int i = 0; i < writers; ++i) {
            waiting.push_back(std::make_unique<srv::engine::WaitingWriters>(database));
            waiting.back()->waiting();
        }
        for (int i = 0; i < done; ++i)
            waiting[size_t(i)]->done();
        srv::engine::WaitingWriters run(database);
        QCOMPARE(run.yield(50), seen);
        // Asked again, the same: a look changes nothing.
        QCOMPARE(run.yield(50), seen);
    }
};

QTEST_GUILESS_MAIN(TestWaitingWriters)
#include "test_waiting_writers.moc"
