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

} // namespace files

namespace {
const char *const kSuffixes[] = {"", "-wal", "-shm", "-journal"};

// Whether TARGET is DATABASE or one of SQLite's files beside it: by the
// resolved name (SQLite keeps them beside the file the links lead to, or
// beside the name as given) and, for files that exist, as the same file
// under any other name (a hard link).
bool isFileOf(const QString &resolvedTarget, const files::Identity &targetId, const QString &database)
{
    if (database.isEmpty() || database == u":memory:")
        return false;
    // The name as given (its folder resolved) and the file its links lead to.
    const QFileInfo given(database);
    const QString folder = QFileInfo(given.absolutePath()).canonicalFilePath();
    const QString names[] = {
        QDir::cleanPath(folder.isEmpty() ? given.absoluteFilePath() : QDir(folder).filePath(given.fileName())),
        files::resolvedPath(database)};
    for (const QString &base : names)
        for (const char *suffix : kSuffixes) {
            const QString name = base + QLatin1String(suffix);
            if (name == resolvedTarget)
                return true;
            if (targetId.exists() && files::identityOf(name) == targetId)
                return true;
        }
    return false;
}
} // namespace

QString databaseTargetRefusal(const QString &path, const QString &database)
{
    if (path.isEmpty())
        return QString();
    const QString resolved = files::resolvedPath(path);
    const files::Identity id = files::identityOf(path);
    QStringList databases = files::openDatabases();
    if (!database.isEmpty())
        databases << database;
    for (const QString &db : std::as_const(databases))
        if (isFileOf(resolved, id, db))
            return QStringLiteral("%1 is the program's database or one of its files; nothing was written to it. "
                                  "Choose another file.")
                .arg(QDir::toNativeSeparators(path));
    return QString();
}

} // namespace srv
