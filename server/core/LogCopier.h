#pragma once
// Copies an embedded database's log (-wal) into the database on a thread of
// the process's own. A commit that leaves the log past its bound asks for
// the copy and returns: a workstation's save beside a housekeeping run
// would otherwise copy the run's hundreds of MiB of pieces and wait for
// the disk's flush at the end of the copy, however slow the disk. The copy
// is SQLite's passive checkpoint: it takes no write lock and waits for no
// reader, so neither the writers nor the run wait for it.

#include "server/core/DatabaseFiles.h"

#include <QString>

#include <functional>

namespace srv::engine {

// Asks for FILE's log to be copied; a copy under way for it goes on and
// another follows it. Returns at once. OPENED: the file the asking session
// opened (openedFile, OpenedFile.h); the copy opens FILE by its name again,
// no link followed, and writes nothing when the file its connection holds
// is another (one put in its place meanwhile, or a link): it says so once
// and leaves the copy to a later commit. While a run in pieces goes on
// (WaitingWriters.h) the log is left to it, unless BYTHERUN: the run asks.
void copyLogAside(const QString &file, const files::Identity &opened, bool byTheRun);

// Waits until every copy asked for so far has been made (tests, and a
// program about to read the database file alone).
void waitForLogCopies();
// Waits until no copy of FILE is asked for or under way: a session's close,
// whose last-user checkpoint would otherwise meet it. Copies of other
// databases go on meanwhile.
void waitForLogCopies(const QString &file);

// While one lives, no copy of FILE is made aside (one asked meanwhile waits
// for its end); made once a copy under way has ended. A session copying
// its whole log itself holds them off: two copies of one log meet, and the
// second finds the log busy.
class LogCopiesHeld {
public:
    explicit LogCopiesHeld(const QString &file);
    ~LogCopiesHeld();
    LogCopiesHeld(const LogCopiesHeld &) = delete;
    LogCopiesHeld &operator=(const LogCopiesHeld &) = delete;

private:
    QString m_file;
};

// Tests: called on the copier's thread as each copy begins, with its file,
// while the copy counts as under way.
void setLogCopyHook(std::function<void(const QString &file)> hook);

} // namespace srv::engine
