#pragma once
// The database files open in this process, for two guards: nothing the
// program writes may land on them, and a session notices when the log it
// writes into was removed under it.

#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace srv::files {

// The absolute path PATH names once every link is followed, the last part
// too, even when what a link points to does not exist (a -journal).
QString resolvedPath(const QString &path);

// A file's identity: its device and inode (zero when it does not exist).
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool exists() const { return inode != 0; }
    bool operator==(const Identity &o) const { return device == o.device && inode == o.inode; }
};
// One stat, following links.
Identity identityOf(const QString &path);

// Each session on a database file is registered while it is open, with
// the file and the log (-wal) it opened: their paths and identities then.
struct OpenDatabase {
    QString file;
    QString log;
    Identity logIdentity;
    Identity fileIdentity;
};
void addOpenDatabase(const OpenDatabase &db);
void removeOpenDatabase(const QString &file);
QStringList openDatabases();
// Whether a session of this process opened LOG as another file than the
// one there now: its log was removed under it.
bool logReplacedUnderAnother(const QString &log, const Identity &now);

// The database files a written file must never be: every database open in
// this process and EXTRA (a database the caller names, may be empty), each
// under the name it was opened by and the name its links lead to, with the
// -wal, -shm, -journal and -wait beside each.
// Whether ID is one of those files now, or the file a session opened.
bool isDatabaseFile(const Identity &id, const QString &extra = QString());
// Whether NAME in the folder FOLDER is one of their names, whatever lies
// there now (a -journal that does not exist yet, a name swapped meanwhile).
bool isDatabaseName(const Identity &folder, const QString &name, const QString &extra = QString());
// The refusal of a write whose target PATH is one of those files.
QString refusalText(const QString &path);

} // namespace srv::files
