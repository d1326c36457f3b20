#pragma once
// Copies a database's log (-wal) into the file on a thread and a connection
// of its own, so that a move in pieces goes on writing its next piece while
// the pages of the ones before are copied and flushed to disk.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

namespace srv {

// Pages the log may hold at the commit of a piece with more to follow
// before it is copied into the file (512 MiB; a test lowers it).
inline std::atomic<long long> pieceLogBound{131072};

class LogCheckpointer {
public:
    // A connection of its own to the file WRITER has open, or null where it
    // cannot have one (then the writer copies the log itself).
    static std::unique_ptr<LogCheckpointer> open(sqlite3 *writer);
    // A copy under way runs to its end first.
    ~LogCheckpointer();
    LogCheckpointer(const LogCheckpointer &) = delete;
    LogCheckpointer &operator=(const LogCheckpointer &) = delete;

    // Starts copying every page the log holds now, unless a copy runs;
    // returns at once. Passive, as SQLite's own checkpoint: it never waits
    // for a reader or the writer.
    void start();
    // Whether a copy runs (or is about to).
    bool running() const;
    // Waits until no copy runs.
    void waitIdle();
    // How many copies have run to their end in this process, on every
    // database.
    static int copiesInProcess();

private:
    explicit LogCheckpointer(sqlite3 *db);
    void loop();

    sqlite3 *m_db;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_asked = false, m_running = false, m_stop = false;
    std::thread m_thread;
};

} // namespace srv
