#pragma once
// Writers waiting for an embedded database, told to a long run that takes
// the write lock again and again (housekeeping's pieces). SQLite's busy
// handler only sleeps and retries, so the run's next piece would take the
// lock back before a sleeping writer woke: a save beside the run waited for
// many pieces. Each waiting writer holds a shared lock on the first byte of
// "<database>-wait"; the run looks for one between its pieces and lets it
// go first. The locks belong to the open file, not to the process (a
// window and a run on a thread of the same program see each other), and go
// with a process that dies. The file holds nothing.

#include <QString>

namespace srv::engine {

class WaitingWriters {
public:
    explicit WaitingWriters(const QString &database) : m_path(database + QStringLiteral("-wait")) {}
    ~WaitingWriters();
    WaitingWriters(const WaitingWriters &) = delete;
    WaitingWriters &operator=(const WaitingWriters &) = delete;

    // This session waits for the write lock / its wait is over.
    void waiting();
    void done();
    // Waits, at most MAXMS, while another session waits for the write lock;
    // true when one did.
    bool yield(int maxMs);
    // This session runs in pieces / no longer.
    void running(bool on);
    // Whether a session of any process runs in pieces on DATABASE.
    static bool runGoesOn(const QString &database);

private:
    bool open(bool create);
    QString m_path;
    int m_fd = -1;
    bool m_marked = false, m_running = false;
};

} // namespace srv::engine
