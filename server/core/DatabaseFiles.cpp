#include "server/core/DatabaseFiles.h"

#include "server/Server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <mutex>
#include <vector>

#include <sys/stat.h>

namespace srv {

namespace files {

namespace {
// Never destroyed: sessions held by static objects close after the
// process's own statics are gone.
std::mutex &openMutex()
{
    static auto *m = new std::mutex;
    return *m;
}
std::vector<OpenDatabase> &openList()
{
    static auto *list = new std::vector<OpenDatabase>;
    return *list;
}
} // namespace

QString resolvedPath(const QString &path)
{
    QString p = QFileInfo(path).absoluteFilePath();
    // A link may point through folders that are links to a name that is a
    // link again; a loop stops at the limit the system itself sets.
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo file(p);
        const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
        if (!folder.isEmpty())
            p = QDir(folder).filePath(file.fileName());
        const QFileInfo at(p);
        if (!at.isSymLink())
            break;
        p = at.symLinkTarget();
    }
    return QDir::cleanPath(p);
}

void addOpenDatabase(const OpenDatabase &db)
{
    std::lock_guard lock(openMutex());
    openList().push_back(db);
}

void removeOpenDatabase(const QString &file)
{
    std::lock_guard lock(openMutex());
    auto &list = openList();
    const auto at = std::find_if(list.begin(), list.end(), [&](const OpenDatabase &d) { return d.file == file; });
    if (at != list.end())
        list.erase(at);
}

QStringList openDatabases()
{
    std::lock_guard lock(openMutex());
    QStringList names;
    for (const OpenDatabase &d : openList())
        names << d.file;
    return names;
}

bool logReplacedUnderAnother(const QString &log, const Identity &now)
{
    std::lock_guard lock(openMutex());
    for (const OpenDatabase &d : openList())
        if (d.log == log && d.logIdentity.exists() && !(d.logIdentity == now))
            return true;
    return false;
}

Identity identityOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_dev, st.st_ino};
}

namespace {
// "-wait": the empty file whose locks tell a long run that a writer waits
// (WaitingWriters); written over, the run no longer sees the writers.
const char *const kSuffixes[] = {"", "-wal", "-shm", "-journal", "-wait"};

struct Databases {
    QStringList names;           // every file of every database, by name
    std::vector<Identity> opened; // the files the sessions opened
};

// Every name a database's files go by: SQLite keeps them beside the name as
// given (its folder resolved) and beside the file its links lead to.
Databases databases(const QString &extra)
{
    QStringList files;
    Databases out;
    {
        std::lock_guard lock(openMutex());
        for (const OpenDatabase &d : openList()) {
            files << d.file;
            out.opened.push_back(d.fileIdentity);
        }
    }
    if (!extra.isEmpty())
        files << extra;
    for (const QString &database : std::as_const(files)) {
        if (database.isEmpty() || database == u":memory:")
            continue;
        const QFileInfo given(database);
        const QString folder = QFileInfo(given.absolutePath()).canonicalFilePath();
        const QString bases[] = {
            QDir::cleanPath(folder.isEmpty() ? given.absoluteFilePath() : QDir(folder).filePath(given.fileName())),
            resolvedPath(database)};
        for (const QString &base : bases)
            for (const char *suffix : kSuffixes)
                out.names << base + QLatin1String(suffix);
    }
    out.names.removeDuplicates();
    return out;
}
} // namespace

bool isDatabaseFile(const Identity &id, const QString &extra)
{
    if (!id.exists())
        return false;
    const Databases dbs = databases(extra);
    for (const Identity &opened : dbs.opened)
        if (opened.exists() && opened == id)
            return true;
    for (const QString &name : dbs.names)
        if (identityOf(name) == id)
            return true;
    return false;
}

bool isDatabaseName(const Identity &folder, const QString &name, const QString &extra)
{
    if (!folder.exists())
        return false;
    for (const QString &file : databases(extra).names) {
        const QFileInfo info(file);
        if (info.fileName() == name && identityOf(info.absolutePath()) == folder)
            return true;
    }
    return false;
}

} // namespace files

QString databaseTargetRefusal(const QString &path, const QString &database)
{
    if (path.isEmpty())
        return QString();
    // By the resolved name (SQLite keeps its files beside the file the
    // links lead to, or beside the name as given) and, for files that
    // exist, as the same file under any other name (a hard link).
    const QString resolved = files::resolvedPath(path);
    const QFileInfo at(resolved);
    if (files::isDatabaseName(files::identityOf(at.absolutePath()), at.fileName(), database)
        || files::isDatabaseFile(files::identityOf(path), database))
        return files::refusalText(path);
    return QString();
}

QString files::refusalText(const QString &path)
{
    return QStringLiteral("%1 is the program's database or one of its files; nothing was written to it. "
                          "Choose another file.")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace srv
