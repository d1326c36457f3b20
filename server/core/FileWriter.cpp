#include "server/FileWriter.h"

#include "server/Server.h"
#include "server/core/DatabaseFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>

#include <cerrno>
#include <dirent.h>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace srv {

namespace {

QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QByteArray randomPart()
{
    return QByteArray::number(QRandomGenerator::system()->generate64(), 36);
}

// A descriptor closed when its holder goes.
struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd() { reset(); }
    void reset(int f = -1)
    {
        if (fd >= 0)
            ::close(fd);
        fd = f;
    }
    explicit operator bool() const { return fd >= 0; }
};

files::Identity identity(const struct stat &st) { return {st.st_dev, st.st_ino}; }

// A writer's scratch folder by its name: "." + the target's name (its
// first 120 bytes) + "." + "scratch-" or "making-" + a random part.
struct LeftFolder {
    QByteArray prefix; // "." + name + "."
    bool making = false;
};
std::optional<LeftFolder> leftFolder(const char *entry)
{
    const QByteArray name(entry);
    for (const bool making : {false, true}) {
        const QByteArray kind = making ? QByteArrayLiteral(".making-") : QByteArrayLiteral(".scratch-");
        const qsizetype at = name.lastIndexOf(kind);
        if (at < 2 || name.front() != '.')
            continue;
        const QByteArray random = name.mid(at + kind.size());
        if (random.isEmpty() || !std::all_of(random.cbegin(), random.cend(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
            }))
            continue;
        return LeftFolder{name.left(at + 1), making};
    }
    return std::nullopt;
}

// Whether the folder open as FD holds nothing but plain files whose names
// begin with NAME (the copy and what its library made beside it).
bool holdsOnlyFilesOf(int fd, const QByteArray &name)
{
    DIR *dir = ::fdopendir(::dup(fd));
    if (!dir)
        return false;
    ::rewinddir(dir);
    bool only = true;
    while (const dirent *e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        struct stat st {};
        if (!QByteArray(e->d_name).startsWith(name) || ::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(st.st_mode)) {
            only = false;
            break;
        }
    }
    ::closedir(dir);
    return only;
}

// Removes every file in the folder open as FD.
void emptyFolder(int fd)
{
    if (DIR *dir = ::fdopendir(::dup(fd))) {
        ::rewinddir(dir); // a copy of FD shares its place, where a read before left it
        while (const dirent *e = ::readdir(dir))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                ::unlinkat(fd, e->d_name, 0);
        ::closedir(dir);
    }
}

} // namespace

struct FileWriter::State {
    WriteOptions options;
    QString shown;        // the target as the user named it, for messages
    QByteArray name;      // the target's name in its folder
    Fd folder;            // the target's folder, opened once
    files::Identity folderId;
    std::optional<mode_t> keptMode; // the mode of the file it replaces
    // A folder of its own holding the file written: device() writes it
    // through the descriptor TEMP, a library through scratchName().
    QByteArray scratchDir;
    Fd scratch;
    files::Identity scratchId;
    Fd temp;
    QFile file;
    bool byName = false; // scratchName() was asked
    bool committed = false;

    [[noreturn]] void fail(const QString &why) const
    {
        throw FileError(QStringLiteral("Cannot write %1 %2: %3").arg(options.what, shown, why));
    }
    [[noreturn]] void refuse(const QString &text) const { throw FileError(text); }

    // What lies at the target's name in the folder now, no link followed:
    // refused when it is the database's or cannot be replaced; true when
    // there is a file to replace, false when the name is free.
    bool checkName()
    {
        if (files::isDatabaseName(folderId, QFile::decodeName(name), options.database))
            refuse(files::refusalText(shown));
        struct stat st {};
        if (::fstatat(folder.fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                return false;
            fail(reason(errno));
        }
        if (files::isDatabaseFile(identity(st), options.database))
            refuse(files::refusalText(shown));
        if (S_ISLNK(st.st_mode))
            refuseLink(folder.fd);
        if (S_ISDIR(st.st_mode))
            refuse(QStringLiteral("%1 is a folder; nothing was written to it. Choose another file.").arg(shown));
        if (!S_ISREG(st.st_mode))
            refuse(QStringLiteral("%1 is not a plain file; nothing was written to it. Choose another file.")
                       .arg(shown));
        if (!options.replace)
            refuse(QStringLiteral("%1 exists already; nothing was written to it. Choose another name.").arg(shown));
        keptMode = st.st_mode & 0777;
        return true;
    }

    // The target's name in DIR is a link: refused, as the database's file
    // when it leads there.
    [[noreturn]] void refuseLink(int dir) const
    {
        struct stat to {};
        if (::fstatat(dir, name.constData(), &to, 0) == 0 && files::isDatabaseFile(identity(to), options.database))
            refuse(files::refusalText(shown));
        refuse(QStringLiteral("%1 was made a link while it was written; nothing was written to it. "
                              "Choose another file.")
                   .arg(shown));
    }

    // The scratch folder (a killed writer's left there swept first) and
    // in it the file under the target's name: new, no link followed,
    // checked by what it is. Open for writing.
    int scratchFile()
    {
        makeScratch();
        removeLeftScratch();
        const int fd = ::openat(scratch.fd, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                options.ownerOnly ? 0600 : 0666);
        if (fd < 0)
            fail(reason(errno));
        checkOpened(fd);
        if (options.ownerOnly)
            ::fchmod(fd, 0600);
        else if (keptMode)
            ::fchmod(fd, *keptMode);
        return fd;
    }

    void checkOpened(int fd)
    {
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            const int e = errno;
            ::close(fd);
            fail(reason(e));
        }
        if (!S_ISREG(st.st_mode) || files::isDatabaseFile(identity(st), options.database)) {
            ::close(fd);
            refuse(files::refusalText(shown));
        }
    }

    QByteArray hiddenPrefix() const { return '.' + name.left(120) + '.'; }

    void removeScratch()
    {
        if (!scratch)
            return;
        // Whatever the library left there (its journal, a file of its own).
        // Removed while still locked: unlocked first, another writer could
        // take it for a killed one's meanwhile.
        emptyFolder(scratch.fd);
        ::unlinkat(folder.fd, scratchDir.constData(), AT_REMOVEDIR);
        scratch.reset();
    }

    // The scratch folder, locked before it comes under its name: made under
    // a name of its own, locked, then renamed. Made under the scratch name
    // directly, another writer's sweep (below) could find it unlocked,
    // take it for a killed writer's and remove it while in use.
    void makeScratch()
    {
        const QByteArray making = hiddenPrefix() + "making-";
        for (int tries = 0; tries < 8 && !scratch; ++tries) {
            QByteArray madeAs;
            for (int t = 0; t < 8 && madeAs.isEmpty(); ++t) {
                madeAs = making + randomPart();
                if (::mkdirat(folder.fd, madeAs.constData(), 0700) != 0) {
                    if (errno != EEXIST)
                        fail(reason(errno));
                    madeAs.clear();
                }
            }
            if (madeAs.isEmpty())
                fail(reason(EEXIST));
            Fd made(::openat(folder.fd, madeAs.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            struct stat st {};
            if (!made || ::fstat(made.fd, &st) != 0) {
                const int e = errno;
                ::unlinkat(folder.fd, madeAs.constData(), AT_REMOVEDIR);
                fail(reason(e));
            }
            // Held while this writer lives; the kernel lets go if it is killed.
            ::flock(made.fd, LOCK_EX);
            scratchDir = hiddenPrefix() + "scratch-" + randomPart();
            int renamed = ::renameat2(folder.fd, madeAs.constData(), folder.fd, scratchDir.constData(), RENAME_NOREPLACE);
            if (renamed != 0 && (errno == EINVAL || errno == ENOSYS)) // a file system without it; the name is random
                renamed = ::renameat(folder.fd, madeAs.constData(), folder.fd, scratchDir.constData());
            if (renamed != 0) {
                const int e = errno;
                ::unlinkat(folder.fd, madeAs.constData(), AT_REMOVEDIR);
                if (e == EEXIST)
                    continue;
                fail(reason(e));
            }
            scratchId = identity(st);
            scratch.reset(made.fd);
            made.fd = -1;
        }
        if (!scratch)
            fail(reason(EEXIST));
    }

    // A scratch folder of a writer that ended without clearing it (a
    // killed backup) goes: each writer holds its own locked while it
    // lives, so one that can be locked is nobody's. With clearEveryName,
    // another name's goes too when it is plainly a writer's: named as one
    // names it, made as one makes it (0700) and holding nothing but files
    // of its name.
    void removeLeftScratch()
    {
        DIR *dir = ::fdopendir(::dup(folder.fd));
        if (!dir)
            return;
        const time_t now = ::time(nullptr);
        while (const dirent *e = ::readdir(dir)) {
            const std::optional<LeftFolder> left = leftFolder(e->d_name);
            if (!left || scratchDir == e->d_name)
                continue;
            const bool ours = left->prefix == hiddenPrefix();
            if (!ours && !options.clearEveryName)
                continue;
            Fd folderLeft;
            folderLeft.reset(::openat(folder.fd, e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            struct stat st {};
            if (!folderLeft || ::fstat(folderLeft.fd, &st) != 0 || st.st_uid != ::geteuid())
                continue;
            if (!ours && (st.st_mode & 07777) != 0700)
                continue;
            // One being made is unlocked for a moment before its writer
            // locks it: only an old one is a killed writer's.
            if (left->making && now - st.st_mtime < 60)
                continue;
            if (::flock(folderLeft.fd, LOCK_EX | LOCK_NB) != 0)
                continue;
            if (!ours && !holdsOnlyFilesOf(folderLeft.fd, left->prefix.mid(1, left->prefix.size() - 2)))
                continue;
            emptyFolder(folderLeft.fd);
            ::unlinkat(folder.fd, e->d_name, AT_REMOVEDIR);
        }
        ::closedir(dir);
    }

    // Puts FROM (a name in the folder FROMDIR) onto the target's name.
    void place(int fromDir, const QByteArray &from)
    {
        for (int tries = 0; tries < 8; ++tries) {
            if (checkName()) {
                // Whatever lies at the name now is a plain file, never the
                // database's: replacing the name leaves the database alone
                // even if a link or a second name of it comes there meanwhile.
                if (::renameat(fromDir, from.constData(), folder.fd, name.constData()) != 0)
                    fail(reason(errno));
                return;
            }
            if (::renameat2(fromDir, from.constData(), folder.fd, name.constData(), RENAME_NOREPLACE) == 0)
                return;
            if (errno == EEXIST)
                continue; // made meanwhile: look again
            if (errno != EINVAL && errno != ENOSYS)
                fail(reason(errno));
            // A file system without that rename: a link never replaces either.
            if (::linkat(fromDir, from.constData(), folder.fd, name.constData(), 0) == 0) {
                ::unlinkat(fromDir, from.constData(), 0);
                return;
            }
            if (errno != EEXIST)
                fail(reason(errno));
        }
        fail(reason(EEXIST));
    }
};

FileWriter::FileWriter(const QString &target, const WriteOptions &options) : d(std::make_unique<State>())
{
    d->options = options;
    d->shown = QDir::toNativeSeparators(target);
    if (target.isEmpty())
        d->fail(QStringLiteral("no file name was given"));
    // Named through the database's files (by a link, a chain of them, a
    // linked folder, a second name): refused before anything is opened.
    if (const QString refusal = databaseTargetRefusal(target, options.database); !refusal.isEmpty())
        d->refuse(refusal);
    // A link the user keeps is followed once, by name; from here on only
    // the folder handle counts.
    QString path = QFileInfo(target).absoluteFilePath();
    if (QFileInfo(path).isSymLink()) {
        // (A link that is gone again by now leaves the name as it is.)
        const QString resolved = files::resolvedPath(path);
        if (!QFileInfo(resolved).fileName().isEmpty())
            path = resolved;
    }
    m_target = path;
    const QFileInfo at(path);
    d->name = QFile::encodeName(at.fileName());
    if (d->name.isEmpty() || d->name == "." || d->name == "..")
        d->fail(QStringLiteral("it is not a file name"));
    d->folder.reset(::open(QFile::encodeName(at.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!d->folder)
        d->fail(reason(errno));
    struct stat st {};
    if (::fstat(d->folder.fd, &st) != 0)
        d->fail(reason(errno));
    d->folderId = identity(st);
    d->checkName();
}

FileWriter::~FileWriter()
{
    if (d->committed)
        return;
    d->file.close();
    d->temp.reset();
    d->removeScratch();
}

QFile &FileWriter::device()
{
    if (!d->temp) {
        if (d->byName)
            d->fail(QStringLiteral("it is written twice"));
        d->temp.reset(d->scratchFile());
        if (!d->file.open(d->temp.fd, QIODevice::ReadWrite, QFileDevice::DontCloseHandle))
            d->fail(d->file.errorString());
    }
    return d->file;
}

void FileWriter::write(const QByteArray &bytes)
{
    QFile &f = device();
    if (f.write(bytes) != bytes.size())
        d->fail(f.errorString());
}

void FileWriter::restart()
{
    QFile &f = device();
    if (!f.seek(0) || !f.resize(0))
        d->fail(f.errorString());
}

QString FileWriter::scratchName()
{
    if (!d->byName) {
        if (d->temp)
            d->fail(QStringLiteral("it is written twice"));
        // Made now (new, no link), so the library opens this file.
        ::close(d->scratchFile());
        d->byName = true;
    }
    // Through the folder's open handle where the system names it
    // (/proc/PID/fd/N, for a child process too): a folder swapped meanwhile
    // on the way to it changes nothing.
    const QString byHandle = QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(d->scratch.fd);
    if (files::identityOf(byHandle) == d->scratchId)
        return byHandle + QLatin1Char('/') + QFile::decodeName(d->name);
    return QDir(QFileInfo(m_target).absolutePath())
        .filePath(QFile::decodeName(d->scratchDir) + QLatin1Char('/') + QFile::decodeName(d->name));
}

void FileWriter::commit()
{
    if (d->byName) {
        // What the library left under the name: a plain file, none of the
        // database's (it wrote to a name, and names can be changed).
        const int fd = ::openat(d->scratch.fd, d->name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == ELOOP)
            d->refuseLink(d->scratch.fd);
        if (fd < 0)
            d->fail(reason(errno));
        d->checkOpened(fd);
        const bool synced = ::fsync(fd) == 0;
        const int e = errno;
        ::close(fd);
        if (!synced)
            d->fail(reason(e));
        d->place(d->scratch.fd, d->name);
        d->removeScratch();
    } else {
        QFile &f = device();
        if (!f.flush() || f.error() != QFileDevice::NoError)
            d->fail(f.errorString());
        if (::fsync(d->temp.fd) != 0)
            d->fail(reason(errno));
        f.close();
        d->place(d->scratch.fd, d->name);
        d->temp.reset();
        d->removeScratch();
    }
    ::fsync(d->folder.fd);
    d->committed = true;
}

void writeFile(const QString &target, const QByteArray &bytes, const WriteOptions &options)
{
    FileWriter out(target, options);
    out.write(bytes);
    out.commit();
}

} // namespace srv
