#pragma once
// The file an SQLite connection holds open as its database, by the
// descriptor it reads and writes: what a check against a name swapped
// meanwhile (a rename, a new file, a link) must compare with. Told through
// SQLite's public interfaces only: the unix file system's system-call
// override for fstat, and the database file's own size method, which the
// unix file system answers by fstat of the descriptor it holds. Nothing is
// read out of SQLite's private file record.

#include "server/core/DatabaseFiles.h"

struct sqlite3;

namespace srv::engine {

// The file DB's main database is: its device and inode, by the descriptor
// the connection holds, whatever lies under its name now. None (exists()
// false) when that cannot be told: a database in memory, a file system
// that is not the unix one underneath, or an answer from more than one
// descriptor. Safe from any thread for a connection used by that thread.
files::Identity openedFile(sqlite3 *db);

// Puts the fstat hook in place; done by openedFile itself, and by whoever
// opens connections before asking, so it is in place before other threads
// use SQLite.
void watchFileIdentities();

} // namespace srv::engine
