#pragma once
// A fresh database file per test: the fixture statements run straight in
// SQLite, then the program's shared connection opens the file and logs the
// commands the windows send.

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace testsupport {

// openWithFixture (TestEngine.h) for a connection of the program.
std::shared_ptr<db::Connection> openFixtureDatabase(const QString &file, const QByteArray &key,
                                                    const std::function<void(const std::shared_ptr<db::Connection> &)> &run,
                                                    QString &setting);

// A new FILE with the main window's fixture (reports/golden/app_fixture.sql),
// opened as the program's shared connection; false when the fixture file
// could not be read.
[[nodiscard]] bool openAppFixture(const QString &file);

// The exact sum of the first column of SQL's rows on the shared connection,
// read straight from the storage tables (no procedure, no SQL SUM), on
// either engine.
Currency columnSum(const QString &sql);

class FixtureDatabase {
public:
    // A new file "<prefix><n>.db" with the fixture, opened as the shared
    // connection.
    void fresh(const QString &prefix, const char *fixture);
    // Runs statements straight in SQLite; a failure fails the test.
    static void exec(const std::shared_ptr<db::Connection> &c, const char *sql);
    void exec(const char *sql);
    // A trigger NAME on either engine that refuses every EVENT ("INSERT",
    // "UPDATE") on TABLE of a row for which WHEN (an SQL condition on NEW;
    // empty: every row) holds, with MESSAGE: a write the server fails
    // half-way. (PostgreSQL's message starts with a capital.)
    void refuseWrites(const QString &name, const QString &event, const QString &table, const QString &when,
                      const QString &message);
    // The first column of the first row ("" for none or NULL).
    QString scalar(const QString &sql);
    // Every row, columns joined by "|" ("NULL" for NULL), rows by "\n".
    QString rows(const QString &sql);
    db::Connection &connection();
    // The commands sent since the last clear.
    QStringList commands() const;
    void clearCommands();
    // The database file (for a second session on the same data).
    QString file() const { return m_file; }

private:
    QTemporaryDir m_dir;
    QString m_file;
    int m_count = 0;
};

// The commands CONNECTION has sent that start with PREFIX (any case), in order.
QStringList sentStartingWith(db::Connection &connection, const QString &prefix);

} // namespace testsupport
