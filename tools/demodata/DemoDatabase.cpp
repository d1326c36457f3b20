/*
 * Fills a new database file with demo data, commits it, and then prints the newly assigned
 * passwords to the caller's stream; if any step throws, the files are removed and the exception
 * goes on to the caller.
 */
#include "tools/demodata/DemoData.h"

#include "server/Server.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <sqlite3.h>

namespace demo {

bool createDemoDatabase(const QString &file, QTextStream &out)
{
    if (QFileInfo::exists(file))
        return false;
    std::unique_ptr<srv::Session> session;
    QList<Credential> credentials;
    try {
        session = srv::Session::open(file);
        // The data and the passwords share this transaction, so a failure in either one stores
        // neither.
        session->beginTransaction();
        DemoOptions options;
        options.today = QDate::currentDate();
        fillDemoData(*session, options);
        credentials = assignRandomPasswords(session->handle());
        session->commit();
    } catch (...) {
        if (session && session->inTransaction())
            session->rollback();
        // The session goes before the files do, so they are not removed under an open connection.
        session.reset();
        // A half-made demo file would be taken for a finished one next time.
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(file + QLatin1String(suffix));
        throw;
    }
    out << "Demo database created: " << file << "\n"
        << "The passwords below are shown once; only their hashes are stored.\n";
    // Printed only after the commit, so no password is shown for data that was not stored.
    for (const Credential &c : credentials) {
        if (c.who == QLatin1String("settings"))
            out << "  user-settings window password: " << c.password << "\n";
        else
            out << "  user " << c.who << ": " << c.password << "\n";
    }
    out.flush();
    return true;
}

} // namespace demo
