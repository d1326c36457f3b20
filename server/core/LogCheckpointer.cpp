/*
 * Runs passive checkpoints on a worker thread with a second connection to the writer's file. One
 * mutex guards three flags, and one condition variable wakes both the worker and those waiting for
 * it: start() raises m_asked, loop() turns it into m_running for the length of the copy, then
 * clears that and notifies.
 */
#include "server/core/LogCheckpointer.h"

#include "server/core/DatabaseFiles.h"

#include <QString>

#include <sqlite3.h>

namespace srv {

namespace {
std::atomic<int> copiesDone{0};
} // namespace

std::unique_ptr<LogCheckpointer> LogCheckpointer::open(sqlite3 *writer)
{
    const char *file = sqlite3_db_filename(writer, "main");
    // An in-memory or temporary database has no file name, so there is nothing a second connection
    // could open.
    if (!file || !*file)
        return nullptr;
    const QString name = QString::fromUtf8(file);
    const files::Identity before = files::identityOf(name);
    if (!before.exists())
        return nullptr;
    // Never made anew: only the file the writer has open.
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // SQLite can hand back a handle even when the open fails, and it still has to be closed.
        sqlite3_close_v2(db);
        return nullptr;
    }
    // The file may have been swapped under its name meanwhile: the copy
    // must go into the writer's file or nowhere.
    if (!(files::identityOf(name) == before) || sqlite3_db_readonly(db, "main") != 0) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    return std::unique_ptr<LogCheckpointer>(new LogCheckpointer(db));
}

// m_thread is declared last in the class, so the mutex, condition and flags exist before loop()
// first uses them.
LogCheckpointer::LogCheckpointer(sqlite3 *db) : m_db(db), m_thread([this] { loop(); }) {}

LogCheckpointer::~LogCheckpointer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    // Joined before the close, since the worker may still be copying through m_db; a request it
    // has not yet picked up is dropped.
    m_thread.join();
    sqlite3_close_v2(m_db);
}

void LogCheckpointer::start()
{
    {
        std::lock_guard lock(m_mutex);
        // A request during a copy is not queued: pages logged after that copy began may need
        // another start().
        if (m_asked || m_running)
            return;
        m_asked = true;
    }
    m_changed.notify_all();
}

bool LogCheckpointer::running() const
{
    std::lock_guard lock(m_mutex);
    return m_asked || m_running;
}

void LogCheckpointer::waitIdle()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_asked && !m_running; });
}

int LogCheckpointer::copiesInProcess()
{
    return copiesDone.load();
}

void LogCheckpointer::loop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_asked || m_stop; });
        if (m_stop)
            return;
        m_asked = false;
        m_running = true;
        lock.unlock();
        // Run unlocked, so start() and running() return at once during a long copy.
        const int rc = sqlite3_wal_checkpoint_v2(m_db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
        m_running = false;
        // Counted before the notify, so a caller back from waitIdle() sees the finished copy
        // included; a failed or busy one is not counted.
        if (rc == SQLITE_OK)
            ++copiesDone;
        m_changed.notify_all();
    }
}

} // namespace srv
