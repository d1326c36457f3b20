#pragma once
// Copies an embedded database's log (-wal) into the database on a thread of
// the process's own. A commit that leaves the log past its bound asks for
// the copy and returns: a workstation's save beside a housekeeping run
// would otherwise copy the run's hundreds of MiB of pieces and wait for
// the disk's flush at the end of the copy, however slow the disk. The copy
// is SQLite's passive checkpoint: it takes no write lock and waits for no
// reader, so neither the writers nor the run wait for it.

#include <QString>

namespace srv::engine {

// Asks for FILE's log to be copied; a copy under way for it goes on and
// another follows it. Returns at once. While a run in pieces goes on
// (WaitingWriters.h) the log is left to it, unless BYTHERUN: the run asks.
void copyLogAside(const QString &file, bool byTheRun);

// Waits until every copy asked for so far has been made (tests, and a
// program about to read the database file alone).
void waitForLogCopies();

} // namespace srv::engine
