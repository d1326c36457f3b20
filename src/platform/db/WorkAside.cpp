/*
 * Runs the work on a worker thread while a local event loop keeps the calling thread handling
 * events. The worker's quit ends the loop; the thread is then joined and any exception it kept is
 * rethrown.
 */
#include "platform/db/WorkAside.h"

#include "server/core/CarriedScopes.h"

#include <QEventLoop>
#include <QTimer>

#include <exception>
#include <thread>

namespace db {

void workAside(const std::function<void()> &work, int stillRunningMs, const std::function<void()> &stillRunning)
{
    const srv::linewatch::CarriedScopes scopes;
    std::exception_ptr failed;
    QEventLoop waiting;
    QTimer late;
    late.setSingleShot(true);
    QObject::connect(&late, &QTimer::timeout, &waiting, [&] {
        if (stillRunning)
            stillRunning();
    });
    late.start(stillRunningMs);
    std::thread worker([&] {
        try {
            const srv::linewatch::CarriedScopes::Open open(scopes);
            work();
        } catch (...) {
            failed = std::current_exception();
        }
        // Queued, so quit runs on the caller's thread; when posted before exec starts, it waits
        // there and still ends the loop.
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    late.stop();
    if (failed)
        std::rethrow_exception(failed);
}

} // namespace db
