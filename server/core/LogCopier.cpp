#include "server/core/LogCopier.h"

#include "server/core/OpenedFile.h"
#include "server/core/WaitingWriters.h"

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace srv::engine {

namespace {

QString refusal(const QString &file)
{
    return QStringLiteral("The log of %1 was not copied into it: the file under that name is not the database "
                          "the program opened (moved away, replaced or made a link); nothing was written to it.")
        .arg(file);
}

class LogCopier {
    struct Asked {
        QString file;
        files::Identity opened;
        bool byTheRun;
    };

public:
    void ask(const QString &file, const files::Identity &opened, bool byTheRun)
    {
        {
            std::lock_guard lock(m_mutex);
            const auto queued = std::find_if(m_asked.begin(), m_asked.end(),
                                             [&](const Asked &a) { return a.file == file && a.opened == opened; });
            if (queued == m_asked.end())
                m_asked.push_back({file, opened, byTheRun});
            else
                queued->byTheRun = queued->byTheRun || byTheRun;
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
        }
        m_wake.notify_all();
    }

    // FILE null: every database's.
    void waitIdle(const QString *file)
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [&] {
            if (!file)
                return m_asked.empty() && m_copying.isEmpty();
            return m_copying != *file
                && std::none_of(m_asked.begin(), m_asked.end(), [&](const Asked &a) { return a.file == *file; });
        });
    }

    void hold(const QString &file)
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [&] { return m_copying != file; });
        ++m_held[file];
    }

    void release(const QString &file)
    {
        {
            std::lock_guard lock(m_mutex);
            if (--m_held[file] == 0)
                m_held.erase(file);
        }
        m_wake.notify_all();
    }

    void setHook(std::function<void(const QString &)> hook)
    {
        std::lock_guard lock(m_mutex);
        m_hook = std::move(hook);
    }

private:
    // The first copy asked for whose file no one holds.
    std::deque<Asked>::iterator next()
    {
        return std::find_if(m_asked.begin(), m_asked.end(), [this](const Asked &a) { return !m_held.count(a.file); });
    }

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return next() != m_asked.end(); });
            // Taken off before the copy: a commit meanwhile asks again for
            // what it added.
            const auto at = next();
            const Asked asked = *at;
            m_asked.erase(at);
            m_copying = asked.file;
            const auto hook = m_hook;
            lock.unlock();
            if (hook)
                hook(asked.file);
            // A run in pieces copies its own log between its pieces and
            // after its last.
            if (asked.byTheRun || !WaitingWriters::runGoesOn(asked.file))
                copy(asked.file, asked.opened);
            lock.lock();
            m_copying.clear();
            m_wake.notify_all();
        }
    }

    void copy(const QString &file, const files::Identity &opened)
    {
        sqlite3 *db = nullptr;
        // The database is there (a session of this process has it open);
        // never made here. Another process copying the same log meanwhile:
        // this copy is BUSY at once and leaves it to that one.
        // The name is the one SQLite resolved for the session, links
        // followed: a link there now is another file put in its place.
        // Opening reads and writes nothing yet: another file found under
        // the name is closed untouched, its log never copied into it.
        const int rc = sqlite3_open_v2(file.toUtf8().constData(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
        // The file the copy's own connection holds, not the one under the
        // name: a name swapped again since the open would not tell.
        if (rc == SQLITE_OK && opened.exists() && openedFile(db) == opened) {
            // The pragma, not sqlite3_wal_checkpoint_v2: a connection that
            // has read nothing yet does not know its database is in WAL mode.
            sqlite3_exec(db, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr);
            m_refused.erase(file);
        } else if (m_refused.insert(file).second) {
            // Once until a copy into it is made again: every commit past
            // the bound asks anew.
            qWarning("%s", qPrintable(refusal(file)));
        }
        sqlite3_close_v2(db);
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Asked> m_asked;
    std::map<QString, int> m_held;
    std::thread m_thread;
    QString m_copying; // the file whose copy is under way
    std::set<QString> m_refused; // said to be another file (the copier's thread only)
    std::function<void(const QString &)> m_hook;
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

void copyLogAside(const QString &file, const files::Identity &opened, bool byTheRun)
{
    copier().ask(file, opened, byTheRun);
}

void waitForLogCopies()
{
    copier().waitIdle(nullptr);
}

void waitForLogCopies(const QString &file)
{
    copier().waitIdle(&file);
}

LogCopiesHeld::LogCopiesHeld(const QString &file) : m_file(file)
{
    copier().hold(m_file);
}

LogCopiesHeld::~LogCopiesHeld()
{
    copier().release(m_file);
}

void setLogCopyHook(std::function<void(const QString &file)> hook)
{
    copier().setHook(std::move(hook));
}

} // namespace srv::engine
