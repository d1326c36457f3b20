#include "server/core/OwnDatabase.h"

#include "server/Server.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace srv {

namespace {

constexpr int HeaderSize = 100;
constexpr char Magic[] = "SQLite format 3"; // and its NUL: 16 bytes

std::uint32_t bigEndian32(const unsigned char *p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// The size of the file NAME, or -1 when there is none (a link is followed).
qint64 sizeOf(const QString &name)
{
    struct stat st {};
    if (::stat(QFile::encodeName(name).constData(), &st) != 0)
        return -1;
    return S_ISREG(st.st_mode) ? qint64(st.st_size) : 0;
}

QString listed(const QStringList &names)
{
    return names.size() > 5 ? names.mid(0, 5).join(QStringLiteral(", ")) + QStringLiteral(", ...")
                            : names.join(QStringLiteral(", "));
}

// The tables of FILE as its main file holds them, read without a lock, a
// log or a journal (SQLite's "immutable"): nothing is made beside it and
// nothing written. Empty with FAILURE set when it cannot be read.
QStringList tablesOf(const QString &file, QString &failure)
{
    const QByteArray uri = readOnlyUri(file, true);
    sqlite3 *db = nullptr;
    QStringList names;
    int rc = sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    sqlite3_stmt *stmt = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1,
                                &stmt, nullptr);
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    if (rc != SQLITE_DONE)
        failure = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return names;
}

} // namespace

QByteArray readOnlyUri(const QString &file, bool immutable)
{
    return "file:" + QUrl::toPercentEncoding(QFileInfo(file).absoluteFilePath(), "/")
        + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

QString whyNotOwnDatabase(const QString &file)
{
    // Not blocking: a FIFO named as the database must not hang the open.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return QStringLiteral("it cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st {};
    unsigned char header[HeaderSize] = {};
    ssize_t got = -1;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (regular)
        got = ::pread(fd, header, sizeof header, 0);
    const int readError = errno;
    ::close(fd);
    if (!regular)
        return QStringLiteral("it is not a regular file");
    if (got < 0)
        return QStringLiteral("it cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(readError)));
    if (got == 0)
        return QStringLiteral("it is empty");
    if (got < HeaderSize || std::memcmp(header, Magic, sizeof Magic) != 0)
        return QStringLiteral("it is not an SQLite database file");
    const std::uint32_t id = bigEndian32(header + 68);
    if (id == OwnApplicationId)
        return QString();
    if (id != 0)
        return QStringLiteral("it is marked as another program's database, application id %1").arg(id);

    // Unmarked: another program's database, or one of ours made before the
    // mark. A journal beside it is a write some program did not finish;
    // opening the file would play it back.
    const QString journal = file + QStringLiteral("-journal");
    if (sizeOf(journal) > 0)
        return QStringLiteral("an unfinished write of another program waits in %1, and opening the file would "
                              "play it back")
            .arg(journal);
    QString failure;
    const QStringList names = tablesOf(file, failure);
    if (!failure.isEmpty())
        return QStringLiteral("it cannot be read: %1").arg(failure);
    if (names.contains(QStringLiteral("zeva_schema_version")))
        return QString();
    QString found = names.isEmpty() ? QStringLiteral("it holds no tables")
                                    : QStringLiteral("it holds tables of its own: %1").arg(listed(names));
    const QString log = file + QStringLiteral("-wal");
    if (sizeOf(log) > 0)
        found += QStringLiteral(", and its log %1 holds changes not yet written into it").arg(log);
    return found;
}

void requireOwnDatabase(const QString &file)
{
    const QString why = whyNotOwnDatabase(file);
    if (why.isEmpty())
        return;
    throw SqlError(QStringLiteral("The file '%1' is not a database of this program (%2); it was left as it was. "
                                  "Name the program's database, or a file that does not exist yet for a new one.")
                       .arg(file, why));
}

namespace {

// errno's words when this process (its effective user) may not do MODE on NAME.
QString refusedAccess(const QString &name, int mode)
{
    if (::faccessat(AT_FDCWD, QFile::encodeName(name).constData(), mode, AT_EACCESS) == 0)
        return QString();
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

QString whyReadOnly(const QString &file)
{
    // Not opened to find out: closing a descriptor of the file would drop
    // the locks another connection of this process holds on it.
    if (const QString why = refusedAccess(file, W_OK); !why.isEmpty())
        return QStringLiteral("the file may not be written: %1").arg(why);
    const QString folder = QFileInfo(file).absolutePath();
    for (const QString &beside : {file + QStringLiteral("-wal"), file + QStringLiteral("-shm")}) {
        if (QFileInfo::exists(beside)) {
            if (const QString why = refusedAccess(beside, W_OK); !why.isEmpty())
                return QStringLiteral("%1 may not be written: %2").arg(beside, why);
        } else if (const QString why = refusedAccess(folder, W_OK | X_OK); !why.isEmpty()) {
            return QStringLiteral("its folder %1 does not let the program make %2 there: %3").arg(folder, beside, why);
        }
    }
    return QString();
}

void refuseReadOnly(const QString &file, const QString &why)
{
    throw SqlError(QStringLiteral("The database '%1' can only be read (%2). The program writes into it at every "
                                  "log-in and save, so it was not opened, and nothing was made beside it. Give the "
                                  "user the program runs as the right to write the file and its folder, or open a "
                                  "copy of it in a folder that user may write.")
                       .arg(file, why));
}

} // namespace srv
