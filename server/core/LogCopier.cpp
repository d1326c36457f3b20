#include "server/core/LogCopier.h"

#include "server/core/WaitingWriters.h"

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace srv::engine {

namespace {

class LogCopier {
public:
    void ask(const QString &file, bool byTheRun)
    {
        {
            std::lock_guard lock(m_mutex);
            const auto queued = std::find_if(m_asked.begin(), m_asked.end(), [&](const Asked &a) { return a.file == file; });
            if (queued == m_asked.end())
                m_asked.push_back({file, byTheRun});
            else
                queued->byTheRun = queued->byTheRun || byTheRun;
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
        }
        m_wake.notify_all();
    }

    void waitIdle()
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_asked.empty() && !m_copying; });
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return !m_asked.empty(); });
            // Taken off before the copy: a commit meanwhile asks again for
            // what it added.
            const Asked asked = m_asked.front();
            m_asked.pop_front();
            m_copying = true;
            lock.unlock();
            // A run in pieces copies its own log between its pieces and
            // after its last.
            if (asked.byTheRun || !WaitingWriters::runGoesOn(asked.file))
                copy(asked.file.toUtf8());
            lock.lock();
            m_copying = false;
            m_wake.notify_all();
        }
    }

    static void copy(const QByteArray &file)
    {
        sqlite3 *db = nullptr;
        // The database is there (a session of this process has it open);
        // never made here. Another process copying the same log meanwhile:
        // this copy is BUSY at once and leaves it to that one.
        // The name is the one SQLite resolved for the session, links
        // followed: a link there now is another file put in its place.
        if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                            nullptr)
            == SQLITE_OK)
            // The pragma, not sqlite3_wal_checkpoint_v2: a connection that
            // has read nothing yet does not know its database is in WAL mode.
            sqlite3_exec(db, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    struct Asked {
        QString file;
        bool byTheRun;
    };
    std::deque<Asked> m_asked;
    std::thread m_thread;
    bool m_copying = false;
};

// Never destroyed: a session closed late in the program's end may still
// commit, and a copy under way when the process ends is only cut short
// (the log keeps every commit; the next copy makes it).
LogCopier &copier()
{
    static auto *c = new LogCopier;
    return *c;
}

} // namespace

void copyLogAside(const QString &file, bool byTheRun)
{
    copier().ask(file, byTheRun);
}

void waitForLogCopies()
{
    copier().waitIdle();
}

} // namespace srv::engine
