#pragma once
// What the tests of the database's files look at from outside this
// process: SQLite's locks are POSIX record locks, so reading the database
// here would itself drop them. A file's state is read by stat, its bytes
// and the locks by other processes.

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

namespace dbfiles {

struct Ran {
    int code = -1;
    QString out, err;
};

// PROGRAM run to its end with INPUT on its standard input.
inline Ran run(const QString &program, const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted())
        return {-1, {}, program + QStringLiteral(" did not start")};
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

inline QString zevaadmin() { return QStringLiteral(ZEVA_BINARY_DIR "/tools/zevaadmin/zevaadmin"); }

// The rows of BILLING..tbZevaDepartment another process counts, or the
// failure it reports. That process closing the database takes itself for
// its last user (checkpoints and removes the -wal) when this one has lost
// its locks.
inline QString countSeenByAnotherProcess(const QString &database)
{
    const Ran r = run(zevaadmin(), {QStringLiteral("sql"), database}, "SELECT count(*) AS n FROM Billing..tbZevaDepartment");
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return r.code == 0 && !lines.isEmpty() ? lines.last().trimmed() : QStringLiteral("<failed: %1>").arg(r.err);
}

// The files' sha256 as another process reads them.
inline QString sha256(const QStringList &paths)
{
    const Ran r = run(QStringLiteral("sha256sum"), paths);
    return r.code == 0 ? r.out : QStringLiteral("unreadable: ") + r.err;
}

// What a write would change of a file: its identity, size and time of
// change, by stat alone.
inline QString fileState(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    return QStringLiteral("%1:%2 %3 bytes, changed %4.%5")
        .arg(st.st_dev)
        .arg(st.st_ino)
        .arg(st.st_size)
        .arg(st.st_mtim.tv_sec)
        .arg(st.st_mtim.tv_nsec);
}

} // namespace dbfiles
