#pragma once
// Clicks on a window while a piece of housekeeping is held open on the
// pieces' own thread: each click is posted to the window's thread and timed
// from posting to the end of its handling, so a window that runs its pieces
// on its own thread answers none of them until the piece ends.

#include <QElapsedTimer>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <memory>

namespace testsupport {

// Posts COUNT clicks to WINDOW one after the other from the calling thread
// (the held piece's); CLICK(i) runs in the window's thread. Each answer's
// time in microseconds, -1 where it was not answered within 2 s.
template <typename Click>
QList<qint64> timedClicks(QObject *window, int count, Click click)
{
    QList<qint64> answeredUs;
    for (int i = 0; i < count; ++i) {
        // Shared: a click answered after its wait ended still has it.
        const auto took = std::make_shared<std::atomic<qint64>>(-1);
        QElapsedTimer posted;
        posted.start();
        QMetaObject::invokeMethod(
            window,
            [click, i, took, posted] {
                click(i);
                *took = posted.nsecsElapsed() / 1000;
            },
            Qt::QueuedConnection);
        while (*took < 0 && posted.elapsed() < 2000)
            QThread::usleep(200);
        answeredUs << took->load();
        QThread::msleep(20); // a pause between clicks, as a clerk's
    }
    return answeredUs;
}

// The answers sorted, and as text for the test's log.
inline QList<qint64> sortedAnswers(QList<qint64> answeredUs, QString *shown)
{
    std::sort(answeredUs.begin(), answeredUs.end());
    QStringList text;
    for (qint64 v : answeredUs)
        text << QString::number(v);
    *shown = text.join(QLatin1Char(' '));
    return answeredUs;
}

} // namespace testsupport
