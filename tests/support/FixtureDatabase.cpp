#include "tests/support/FixtureDatabase.h"

#include "platform/db/SharedConnection.h"

#include <QtTest>
#include <sqlite3.h>

namespace testsupport {

void FixtureDatabase::fresh(const QString &prefix, const char *fixture)
{
    QVERIFY(m_dir.isValid());
    const QString file = m_dir.filePath(QStringLiteral("%1%2.db").arg(prefix).arg(++m_count));
    auto c = db::Connection::open(file);
    exec(c, fixture);
    SharedConnectionPtr() = c;
    m_file = file;
}

void FixtureDatabase::exec(const std::shared_ptr<db::Connection> &c, const char *sql)
{
    char *err = nullptr;
    const int rc = sqlite3_exec(c->session().handle(), sql, nullptr, nullptr, &err);
    const QString message = err ? QString::fromUtf8(err) : QString();
    sqlite3_free(err);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
}

void FixtureDatabase::exec(const char *sql) { exec(SharedConnectionPtr(), sql); }

QString FixtureDatabase::scalar(const QString &sql)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(SharedConnectionPtr()->session().handle(), sql.toUtf8().constData(), -1, &st, nullptr);
    QString out;
    if (st && sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
        out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

QString FixtureDatabase::rows(const QString &sql)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(SharedConnectionPtr()->session().handle(), sql.toUtf8().constData(), -1, &st, nullptr);
    QStringList out;
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        QStringList cols;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            cols << (sqlite3_column_type(st, i) == SQLITE_NULL
                         ? QStringLiteral("NULL")
                         : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i))));
        out << cols.join(QLatin1Char('|'));
    }
    sqlite3_finalize(st);
    return out.join(QLatin1Char('\n'));
}

db::Connection &FixtureDatabase::connection() { return *SharedConnectionPtr(); }

QStringList FixtureDatabase::commands() const
{
    QStringList out;
    for (const auto &e : SharedConnectionPtr()->commandLog())
        out << e.sql;
    return out;
}

void FixtureDatabase::clearCommands() { SharedConnectionPtr()->clearCommandLog(); }

QStringList sentStartingWith(db::Connection &connection, const QString &prefix)
{
    QStringList out;
    for (const auto &e : connection.commandLog())
        if (e.sql.startsWith(prefix, Qt::CaseInsensitive))
            out << e.sql;
    return out;
}

} // namespace testsupport
