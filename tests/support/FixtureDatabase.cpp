/*
 * Opens database files filled with fixture statements, makes them the program's shared connection,
 * and reads or changes them for tests on SQLite or PostgreSQL. The queries, the trigger helper and
 * the command log all go through SharedConnectionPtr(), so fresh() or openAppFixture() has to come
 * first. Each engine-dependent helper asks onPostgres() and then uses either the session's own
 * calls or the raw SQLite handle.
 */
#include "tests/support/FixtureDatabase.h"

#include "platform/db/SharedConnection.h"
#include "tests/support/FixtureFile.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestLooks.h"

#include <QtTest>
#include <sqlite3.h>

namespace testsupport {

// Adds the values up here as Currency, one row at a time, so the engine does no arithmetic on the
// total. NULL cells add nothing on SQLite, where their text pointer is null, and no rows give
// zero.
Currency columnSum(const QString &sql)
{
    Currency total;
    if (onPostgres()) {
        for (const auto &row : SharedConnectionPtr()->session().runQuery(sql).rows)
            total += Currency::fromVariant(row.value(0));
        return total;
    }
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(SharedConnectionPtr()->session().handle(), sql.toUtf8().constData(), -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW)
        if (const unsigned char *t = sqlite3_column_text(st, 0))
            total += Currency::fromVariant(QString::fromUtf8(reinterpret_cast<const char *>(t)));
    sqlite3_finalize(st);
    return total;
}

std::shared_ptr<db::Connection> openFixtureDatabase(const QString &file, const QByteArray &key,
                                                    const std::function<void(const std::shared_ptr<db::Connection> &)> &run,
                                                    QString &setting)
{
    // The lambda is what ties the shared helper to db::Connection: it is how the helper opens the
    // setting it has chosen.
    return openWithFixture(file, key, [](const QString &s) { return db::Connection::open(s); }, run, setting);
}

bool openAppFixture(const QString &file)
{
    const QStringList batches =
        fixtureFileStatements(QStringLiteral(ZEVA_SOURCE_DIR "/reports/golden/app_fixture.sql"));
    // An unreadable file and a file without statements both come back as an empty list, and the
    // shared connection is then left as it was.
    if (batches.isEmpty())
        return false;
    QString setting;
    // The key is the text of all batches, so an edited fixture gives a different key. The zero
    // character between them keeps the boundaries: "a", "bc" and "ab", "c" do not give the same
    // key.
    SharedConnectionPtr() = openFixtureDatabase(
        file, batches.join(QChar(0)).toUtf8(),
        [&](const std::shared_ptr<db::Connection> &on) {
            for (const QString &batch : batches)
                query(*on, batch);
        },
        setting);
    return true;
}

// Numbers the files from 1, so prefix "bill" gives bill1.db, then bill2.db. The fixture text
// doubles as the key. The shared connection is replaced only after the open has returned, which is
// why the lambda passes its connection to exec explicitly. m_file takes the setting handed back by
// the helper, not the path passed in.
void FixtureDatabase::fresh(const QString &prefix, const char *fixture)
{
    QVERIFY(m_dir.isValid());
    QString file;
    auto c = openFixtureDatabase(m_dir.filePath(QStringLiteral("%1%2.db").arg(prefix).arg(++m_count)), fixture,
                                 [fixture](const std::shared_ptr<db::Connection> &on) { exec(on, fixture); }, file);
    SharedConnectionPtr() = c;
    m_file = file;
}

// Runs the text as a script of one or more statements. A failure is recorded by the QtTest macros,
// which return from this function only, so the caller carries on after it.
void FixtureDatabase::exec(const std::shared_ptr<db::Connection> &c, const char *sql)
{
    if (onPostgres()) {
        try {
            c->session().runScript(QString::fromUtf8(sql));
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
        return;
    }
    char *err = nullptr;
    const int rc = sqlite3_exec(c->session().handle(), sql, nullptr, nullptr, &err);
    // The message is copied first because sqlite3_free releases the buffer; err stays null on
    // success, and freeing null does nothing.
    const QString message = err ? QString::fromUtf8(err) : QString();
    sqlite3_free(err);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
}

void FixtureDatabase::exec(const char *sql) { exec(SharedConnectionPtr(), sql); }

// PostgreSQL needs a trigger function as well, and both take NAME; RETURN NEW lets the other rows
// through. In the SQLite text %4 stands directly before BEGIN, so the WHEN clause brings its own
// trailing space: "NEW.Qty < 0" becomes "WHEN NEW.Qty < 0 BEGIN", and an empty condition leaves
// "BEGIN". MESSAGE goes between single quotes unchanged, so it must not contain a bare one.
void FixtureDatabase::refuseWrites(const QString &name, const QString &event, const QString &table, const QString &when,
                                   const QString &message)
{
    const QString sql =
        onPostgres()
            ? QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF %4 THEN "
                             "RAISE EXCEPTION '%5'; END IF; RETURN NEW; END $$;\n"
                             "CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1();")
                  .arg(name, event, table, when.isEmpty() ? QStringLiteral("true") : when, message)
            : QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 %4BEGIN SELECT RAISE(ABORT, '%5'); END;")
                  .arg(name, event, table, when.isEmpty() ? QString() : QStringLiteral("WHEN %1 ").arg(when), message);
    exec(sql.toUtf8().constData());
}

// The cells as the engine's own text would show them ("NULL" for NULL).
static QStringList pgRows(const QString &sql)
{
    QStringList out;
    for (const auto &row : SharedConnectionPtr()->session().runQuery(sql).rows) {
        QStringList cols;
        for (const QVariant &v : row)
            cols << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        out << cols.join(QLatin1Char('|'));
    }
    return out;
}

// No row, a NULL and an empty text all give an empty string, so a test that must tell them apart
// needs rows(), which writes NULL out.
QString FixtureDatabase::scalar(const QString &sql)
{
    if (onPostgres()) {
        const srv::ResultSet r = SharedConnectionPtr()->session().runQuery(sql);
        return r.rows.empty() || r.rows.front().isEmpty() || r.rows.front().front().isNull()
            ? QString() : r.rows.front().front().toString();
    }
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(SharedConnectionPtr()->session().handle(), sql.toUtf8().constData(), -1, &st, nullptr);
    QString out;
    if (st && sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
        out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

// A row of 1, NULL and x reads "1|NULL|x". Rows keep the order the engine returns them in, so a
// test comparing several rows needs an ORDER BY.
QString FixtureDatabase::rows(const QString &sql)
{
    if (onPostgres())
        return pgRows(sql).join(QLatin1Char('\n'));
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(SharedConnectionPtr()->session().handle(), sql.toUtf8().constData(), -1, &st, nullptr);
    QStringList out;
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        QStringList cols;
        // The type is asked before the text, since reading the text may convert the value and
        // SQLite leaves the type undefined after that.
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

// Compares from the very first character, so a command with leading blanks does not match a prefix
// without them.
QStringList sentStartingWith(db::Connection &connection, const QString &prefix)
{
    QStringList out;
    for (const auto &e : connection.commandLog())
        if (e.sql.startsWith(prefix, Qt::CaseInsensitive))
            out << e.sql;
    return out;
}

} // namespace testsupport
