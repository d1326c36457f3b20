#include "demo/DemoData.h"

#include "server/Server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace demo {

namespace {

const QString Partial = QStringLiteral(".creating-");

void removeWithJournal(const QString &file)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
}

// Files a first run left when it was stopped while creating the database:
// its process is gone, so nobody will finish them.
void removeAbandoned(const QString &file)
{
    const QFileInfo info(file);
    const QDir dir = info.absoluteDir();
    const QString prefix = info.fileName() + Partial;
    for (const QString &name : dir.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
        bool ok = false;
        const qint64 pid = name.mid(prefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
        if (!ok || name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm")))
            continue;
        if (pid == QCoreApplication::applicationPid() || (::kill(pid_t(pid), 0) == -1 && errno == ESRCH))
            removeWithJournal(dir.filePath(name));
    }
}

} // namespace

void makePrivateFolder(const QString &folder)
{
    QStringList missing;
    for (QFileInfo f(QDir::cleanPath(QDir(folder).absolutePath())); !f.exists();
         f = QFileInfo(f.absolutePath())) {
        missing.prepend(f.absoluteFilePath());
        if (f.absoluteFilePath() == f.absolutePath())
            break;
    }
    for (const QString &dir : std::as_const(missing)) {
        if (::mkdir(QFile::encodeName(dir).constData(), 0700) != 0 && errno != EEXIST)
            throw srv::SqlError(QStringLiteral("Cannot create the folder '%1'.").arg(dir));
    }
}

bool createDemoDatabase(const QString &file, QTextStream &out)
{
    if (QFileInfo::exists(file))
        return false;
    makePrivateFolder(QFileInfo(file).absolutePath());
    removeAbandoned(file);
    // Built under another name and renamed when complete, so the database is
    // either whole or absent even when this run is stopped half-way.
    const QString partial = file + Partial + QString::number(QCoreApplication::applicationPid());
    removeWithJournal(partial);
    QList<Credential> credentials;
    try {
        auto session = srv::Session::open(partial);
        session->beginTransaction();
        DemoOptions options;
        options.today = QDate::currentDate();
        fillDemoData(*session, options);
        credentials = assignRandomPasswords(session->handle());
        session->commit();
        // Everything into the main file, so the rename carries all of it.
        session->copyWholeLog();
        session.reset();
        // A hard link never replaces a file: a database another first run
        // made meanwhile stays as it is (a check and a rename would leave a
        // gap in which it could be replaced).
        if (::link(QFile::encodeName(partial).constData(), QFile::encodeName(file).constData()) != 0) {
            if (errno == EEXIST) { // another run was quicker
                removeWithJournal(partial);
                return false;
            }
            throw srv::SqlError(QStringLiteral("Cannot rename '%1' to '%2'.").arg(partial, file));
        }
        QFile::remove(partial);
        QFile::remove(partial + QLatin1String("-wal"));
        QFile::remove(partial + QLatin1String("-shm"));
    } catch (...) {
        removeWithJournal(partial);
        throw;
    }
    out << "Demo database created: " << file << "\n"
        << "The passwords below are shown once; only their hashes are stored.\n";
    for (const Credential &c : credentials) {
        if (c.who == QLatin1String("settings"))
            out << "  user-settings window password: " << c.password << "\n";
        else if (srv::isSupervisorCode(c.who))
            out << "  " << c.who << " code: " << c.password << "\n";
        else
            out << "  user " << c.who << ": " << c.password << "\n";
    }
    out.flush();
    return true;
}

} // namespace demo
