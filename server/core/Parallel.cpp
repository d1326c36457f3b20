/*
 * Runs a numbered set of jobs on the calling thread and up to one helper per further core, each
 * taking the next index from a shared counter, and hands the first recorded exception back to the
 * caller.
 */
#include "server/core/Parallel.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace srv {

int coresAtHand()
{
    // Qt counts the cores the process is bound to, not those of the machine.
    return std::max(QThread::idealThreadCount(), 1);
}

void forEachAtOnce(std::size_t count, const std::function<void(std::size_t)> &work)
{
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    std::mutex errorLock;
    auto run = [&] {
        try {
            for (std::size_t i; !failed && (i = next++) < count;)
                work(i);
        } catch (...) {
            const std::lock_guard<std::mutex> hold(errorLock);
            if (!error)
                error = std::current_exception();
            failed = true;
        }
    };
    // The caller is one of the workers; with no jobs nothing is subtracted, as 0 - 1 would wrap.
    const std::size_t helpers =
        std::min<std::size_t>(count, std::size_t(coresAtHand())) - (count > 0 ? 1 : 0);
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (std::size_t t = 0; t < helpers; ++t) {
        try {
            threads.emplace_back(run);
        } catch (const std::system_error &) { // no more threads to be had: fewer do it
            break;
        }
    }
    // The caller works too, so the jobs get done even when no helper could start.
    run();
    for (std::thread &t : threads)
        t.join();
    // Read without the lock, since the joins have ended the helpers.
    if (error)
        std::rethrow_exception(error);
}

} // namespace srv
