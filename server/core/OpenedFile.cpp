#include "server/core/OpenedFile.h"

#include <sqlite3.h>

#include <sys/stat.h>

namespace srv::engine {

namespace {

// Why the size method and fstat, not a record of what "open" returned: the
// unix file system hands a connection the descriptor another connection of
// this process left open on the same inode (no open call at all), and opens
// the -wal, -shm and journal through the same call. The descriptor it
// fstats when asked for the main file's size is the one that connection
// reads and writes.
using Fstat = int (*)(int, struct stat *);
Fstat g_fstat = nullptr;

// What the size method fstat'ed on this thread while asked.
struct Seen {
    int calls = 0;
    int fd = -1;
    bool several = false;
    files::Identity identity;
};
thread_local Seen *t_seen = nullptr;

int fstatWatched(int fd, struct stat *st)
{
    const int rc = g_fstat(fd, st);
    if (Seen *seen = t_seen; seen && rc == 0) {
        if (seen->calls++ > 0 && (seen->fd != fd || !(seen->identity == files::Identity{st->st_dev, st->st_ino})))
            seen->several = true;
        seen->fd = fd;
        seen->identity = {st->st_dev, st->st_ino};
    }
    return rc;
}

bool hookInPlace()
{
    // Once, before any connection of this process asks: the override is
    // process-wide and SQLite reads it without a lock.
    static const bool placed = [] {
        sqlite3_vfs *fs = sqlite3_vfs_find("unix");
        if (!fs || fs->iVersion < 3 || !fs->xGetSystemCall || !fs->xSetSystemCall)
            return false;
        g_fstat = reinterpret_cast<Fstat>(fs->xGetSystemCall(fs, "fstat"));
        return g_fstat
            && fs->xSetSystemCall(fs, "fstat", reinterpret_cast<sqlite3_syscall_ptr>(&fstatWatched)) == SQLITE_OK;
    }();
    return placed;
}

} // namespace

void watchFileIdentities()
{
    hookInPlace();
}

files::Identity openedFile(sqlite3 *db)
{
    sqlite3_file *file = nullptr;
    if (!db || !hookInPlace()
        || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return {};
    Seen seen;
    sqlite3_int64 size = 0;
    t_seen = &seen;
    const int rc = file->pMethods->xFileSize(file, &size);
    t_seen = nullptr;
    if (rc != SQLITE_OK || seen.calls == 0 || seen.several)
        return {};
    return seen.identity;
}

} // namespace srv::engine
