// A window's save that waits for the database another session holds for
// writing (a housekeeping run's piece, another workstation's save): the
// window goes on repainting and moving meanwhile, the busy pointer shows,
// after a second a note says what it waits for, no timer fires and a
// command sent from inside the wait is refused (the waiting session is
// inside its own statement). When the holder lets go, the save goes
// through, once, after the holder's own change.

#include "platform/db/Connection.h"
#include "platform/forms/LockWait.h"
#include "platform/forms/SaveRun.h"
#include "platform/runtime/Currency.h"
#include "tests/support/ServerSession.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

using testsupport::ServerSession;

namespace {

// One receivable account whose balance the saves change.
const char *const kFixture = R"(
INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, DcrDate, Balance) VALUES
 ('W01', '0001', 'I', 'C001', '2024-01-05 00:00:00.000', 10);
)";

class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

QLabel *shownNote()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("lockWaitNote") && w->isVisible())
            return qobject_cast<QLabel *>(w);
    return nullptr;
}

} // namespace

class TestLockWaitWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { forms::showLockWaits(); }

    void saveWaitsAndPaints_data()
    {
        QTest::addColumn<bool>("holderCommits");
        QTest::addColumn<qint64>("balanceRaw"); // ten-thousandths
        // 10 + 100 (the holder's, kept) + 1.25 (the save, once) = 111.25;
        // twice would be 112.50, the save lost under the holder's 110.00.
        QTest::newRow("holder commits") << true << qint64(1112500);
        // 10 + 1.25 = 11.25: the holder's change undone, the save kept.
        QTest::newRow("holder rolls back") << false << qint64(112500);
    }

    void saveWaitsAndPaints()
    {
        QFETCH(bool, holderCommits);
        QFETCH(qint64, balanceRaw);
        ServerSession s;
        QVERIFY(s.open(QStringLiteral("lockwait.db"), QString::fromUtf8(kFixture)));
        const QString setting = s.setting();
        std::shared_ptr<db::Connection> conn = db::Connection::open(setting);
        conn->setCommandTimeout(120);

        PaintCounter window;
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint startedAt = window.pos();

        // Another session holds the write lock until the checks below have
        // seen what they wait for (or a minute has passed).
        std::atomic<bool> held{false}, release{false}, done{false};
        QString holderFailed;
        std::thread holder([&] {
            try {
                auto other = srv::Session::open(setting);
                other->beginTransaction();
                other->execute("UPDATE Billing..tbZevaMaster SET Balance = Balance + 100 "
                                              "WHERE IDNum = 'W01'");
                held = true;
                for (int i = 0; i < 6000 && !release.load(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                if (holderCommits)
                    other->commit();
                else
                    other->rollback();
            } catch (const std::exception &e) {
                holderFailed = QString::fromUtf8(e.what());
                held = true;
            }
        });
        while (!held.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        QVERIFY2(holderFailed.isEmpty(), qPrintable(holderFailed));

        // What happens on the window thread while the save waits: the window
        // is moved a step and asked to repaint, as the window system would,
        // from a queued call; a command is tried once from inside the wait.
        bool inSave = false;
        int paintsBefore = 0;
        int paintsInWait = 0, movesInWait = 0, timerInWait = 0, outsideWait = 0;
        bool pointerShown = false;
        QString noteText, nestedRefusal;
        bool nestedRan = false;
        QTimer timer;
        timer.setInterval(0);
        connect(&timer, &QTimer::timeout, this, [&] { timerInWait += inSave ? 1 : 0; });
        timer.start();
        const auto probe = [&] {
            if (!inSave) {
                ++outsideWait;
                return;
            }
            paintsInWait = window.paints;
            window.move(window.pos() + QPoint(1, 0));
            window.update();
            ++movesInWait;
            if (const QCursor *c = QGuiApplication::overrideCursor())
                pointerShown = pointerShown || c->shape() == Qt::WaitCursor;
            if (QLabel *note = shownNote())
                noteText = note->text();
            if (!nestedRan) {
                nestedRan = true;
                try {
                    conn->execute("SELECT Balance FROM Billing..tbZevaMaster WHERE IDNum = 'W01'");
                } catch (const db::Error &e) {
                    nestedRefusal = e.message();
                }
            }
            if (paintsInWait - paintsBefore >= 3 && !noteText.isEmpty() && pointerShown)
                release = true;
        };
        std::thread prodder([&] {
            while (!done.load()) {
                QMetaObject::invokeMethod(&window, probe, Qt::QueuedConnection);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });

        paintsBefore = window.paints;
        QString why;
        inSave = true;
        const bool saved = forms::SaveInTransaction(*conn, &why, [&] {
            conn->execute("UPDATE Billing..tbZevaMaster SET Balance = Balance + 1.25 "
                                         "WHERE IDNum = 'W01'");
        });
        inSave = false;
        done = true;
        const bool releasedByChecks = release.load();
        release = true;
        prodder.join();
        holder.join();
        timer.stop();

        QVERIFY2(saved, qPrintable(why));
        QVERIFY2(holderFailed.isEmpty(), qPrintable(holderFailed));
        QVERIFY2(releasedByChecks,
                 qPrintable(QStringLiteral("paints %1, pointer %2, note \"%3\"")
                                .arg(paintsInWait - paintsBefore)
                                .arg(pointerShown)
                                .arg(noteText)));
        QVERIFY(paintsInWait - paintsBefore >= 3);
        QVERIFY(movesInWait >= 3);
        QCOMPARE(noteText, QStringLiteral("Waiting for the database: another workstation or a maintenance run is "
                                          "writing to it.\nThis window goes on by itself as soon as it is free."));
        QVERIFY2(nestedRefusal.contains(QLatin1String("busy with a save of this workstation")),
                 qPrintable(nestedRefusal));
        QCOMPARE(timerInWait, 0);
        QVERIFY(window.pos().x() >= startedAt.x() + 3);
        // The wait is over: pointer and note gone.
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(!shownNote());
        QCOMPARE(outsideWait, 0);

        // The save went through once, after the holder had let go.
        db::Recordset rs = conn->execute("SELECT Balance FROM Billing..tbZevaMaster WHERE IDNum = 'W01'");
        QCOMPARE(Currency::fromVariant(rs.value(QStringLiteral("Balance"))).toString(), Currency::fromRaw(balanceRaw).toString());
        int saves = 0;
        for (const db::Connection::LogEntry &e : conn->commandLog())
            saves += e.sql.contains(QLatin1String("Balance + 1.25")) ? 1 : 0;
        QCOMPARE(saves, 1);
    }
};

QTEST_MAIN(TestLockWaitWindows)
#include "test_lock_wait_windows.moc"
