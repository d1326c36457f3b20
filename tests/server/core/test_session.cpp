// The session: comparison rules, exact money, transactions and procedures,
// counters shared by processes, crash safety, locks and time-outs.

#include "server/ProcRegistry.h"
#include "server/Server.h"
#include "server/core/Counters.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestLooks.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QThread>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <thread>
#include <optional>
#include <atomic>
#include <csignal>
#include <limits>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Flattens a result set into one string so that a test can compare a whole answer at once: cells
// are joined with "|", rows with ";", and a null is spelled NULL. Rows (1, null) and (2, 'b') give
// "1|NULL;2|b". Column names are left out, and a set without rows gives the same empty string as
// one row holding a single empty text.
QString render(const srv::ResultSet &set)
{
    QStringList rows;
    for (const auto &row : set.rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char(';'));
}

// Our own tables in the embedded server's words; PostgreSQL gets them converted.
void rawExec(srv::Session &s, const QString &sql)
{
    // On PostgreSQL the text is converted and run as a script. On SQLite it goes straight to the
    // session's raw handle, past the session's own translation, which is why callers write the
    // stored table name, Billing__tstLines, and not Billing..tstLines.
    if (testsupport::onPostgres()) {
        s.runScript(srv::pg::convertSchema(sql));
        return;
    }
    // sqlite3_exec runs the statements in turn and stops at the first that fails, so the ones
    // before it stay in effect unless a transaction is open. The message it hands back belongs to
    // the caller: it is copied, then freed, and only then thrown, or it would leak.
    char *err = nullptr;
    if (sqlite3_exec(s.handle(), sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString message = QString::fromUtf8(err);
        sqlite3_free(err);
        throw srv::SqlError(message);
    }
}

// TSQL and TSQLDATE are not collations that SQLite has built in, so these tables work only over a
// connection that knows them, such as a session's handle. The comparison, ordering and grouping
// tests rest on these column declarations. The drops let the script run again on a database that
// still holds the tables of an earlier run.
const char *Tables = R"sql(
DROP TABLE IF EXISTS Billing__tstKeys;
CREATE TABLE Billing__tstKeys (Code TEXT COLLATE TSQL, Name TEXT COLLATE TSQL);
DROP TABLE IF EXISTS Billing__tstDates;
CREATE TABLE Billing__tstDates (ID INTEGER, D DATETIME COLLATE TSQLDATE);
DROP TABLE IF EXISTS Billing__tstMoney;
CREATE TABLE Billing__tstMoney (Amount MONEY);
DROP TABLE IF EXISTS Billing__tstLines;
CREATE TABLE Billing__tstLines (Line TEXT COLLATE TSQL);
DROP TABLE IF EXISTS Billing__tstCounter;
CREATE TABLE Billing__tstCounter (LastNum INTEGER);
)sql";

// Adds the procedures that the tests call. The two numbers after each name are the fewest and the
// most arguments taken, with -1 for no upper limit: sp_TestAddLine with 1, 2 refuses a call with
// three. It has to run before the first call; child processes made later by fork inherit the
// registrations.
void registerTestProcedures()
{
    srv::registerProcedure("Billing", "sp_TestEcho", 0, -1, [](srv::ProcContext &ctx, const QVariantList &args) {
        srv::ResultSet r;
        QVariantList row;
        // The single row gets one cell for each argument, under the columns a0, a1 and so on.
        // Without arguments the row has no cells, which render turns into an empty string.
        for (int i = 0; i < args.size(); ++i) {
            r.columns << QStringLiteral("a%1").arg(i);
            row << args[i];
        }
        r.rows.push_back(row);
        ctx.addResult(r);
    }, srv::ProcAccess::Writes);
    // Answers with the QVariant type name of each argument instead of its value, because '12' and
    // 12 would look alike once rendered.
    srv::registerProcedure("Billing", "sp_TestTypes", 0, -1, [](srv::ProcContext &ctx, const QVariantList &args) {
        srv::ResultSet r;
        r.columns << QStringLiteral("t");
        QStringList types;
        for (const QVariant &v : args)
            types << (v.isNull() ? QStringLiteral("null") : QString::fromLatin1(v.typeName()));
        r.rows.push_back({types.join(QLatin1Char(','))});
        ctx.addResult(r);
    }, srv::ProcAccess::Writes);
    srv::registerProcedure("Billing", "sp_TestAddLine", 1, 2, [](srv::ProcContext &ctx, const QVariantList &args) {
        ctx.exec("INSERT INTO Billing__tstLines (Line) VALUES (?)", {args[0]});
        // The insert above has already run when either failure is raised, so the caller can check
        // that the row is taken back. FAIL raises the engine's own error type; THROW raises a
        // foreign exception, to show that it too reaches the caller as an SqlError.
        if (args.size() > 1 && args[1].toString() == QLatin1String("FAIL"))
            throw srv::SqlError("the line was refused");
        if (args.size() > 1 && args[1].toString() == QLatin1String("THROW"))
            throw std::runtime_error("plain failure");
    }, srv::ProcAccess::Writes);
    srv::registerProcedure("Billing", "sp_TestTwoSets", 0, 0, [](srv::ProcContext &ctx, const QVariantList &) {
        ctx.addResult(ctx.query("SELECT 1 AS One"));
        ctx.addResult(ctx.query("SELECT 'b' AS Two UNION ALL SELECT 'c'"));
    }, srv::ProcAccess::Writes);
    // Hands its number back through the output value, not a result set, padded with zeros to eight
    // places: counter value 1 becomes "00000001".
    srv::registerProcedure("Patient_Data", "sp_TestNewNum", 0, 0, [](srv::ProcContext &ctx, const QVariantList &) {
        ctx.setOutput(QStringLiteral("%1").arg(srv::nextCounter(ctx, "Billing__tstCounter", "LastNum"), 8, 10, QLatin1Char('0')));
    }, srv::ProcAccess::Writes);
    // The infinity is bound as a parameter, so it does not pass through the parsing of number
    // literals. This exercises the check on bound values apart from the one on a literal such as
    // 1e309.
    srv::registerProcedure("Billing", "sp_TestInfinity", 0, 0, [](srv::ProcContext &ctx, const QVariantList &) {
        ctx.exec("INSERT INTO Billing__tstMoney (Amount) VALUES (?)", {std::numeric_limits<double>::infinity()});
    }, srv::ProcAccess::Writes);
    // Sends two statements in one text: the second would be dropped unseen.
    srv::registerProcedure("Billing", "sp_TestTwoStatements", 1, 1, [](srv::ProcContext &ctx, const QVariantList &args) {
        // The two branches send the double statement through query and through exec, since both
        // entry points have to refuse it.
        if (args[0].toString() == QLatin1String("QUERY"))
            ctx.addResult(ctx.query("SELECT 1 AS One; DELETE FROM Billing__tstLines"));
        else
            ctx.exec("INSERT INTO Billing__tstLines (Line) VALUES ('one'); DELETE FROM Billing__tstLines");
    }, srv::ProcAccess::Writes);
    // Two reads through queryAll, then the same two one after the other on
    // the session's own connection: four result sets. "WITNESS" reads the
    // connection's own count of changed rows (none on a second connection).
    // "MANY" reads five, taken by whichever connection is free; "LATEFAIL"
    // fails on the fourth of them. "EACH" reads the five handing each to a
    // step that marks its first cell, and adds how often the step ran;
    // "EACHFAIL" has the step refuse the fourth.
    srv::registerProcedure(
        "Billing", "sp_TestReadBoth", 1, 1,
        [](srv::ProcContext &ctx, const QVariantList &args) {
            const QString mode = args[0].toString();
            // Fails at run time when the table holds exactly three lines: 3 - 9223372036854775807
            // - 4 is -9223372036854775808, the smallest 64-bit integer, whose absolute value does
            // not fit. With four lines the result is one higher and abs succeeds, so the tests
            // must call the failing modes with three lines present.
            const srv::ProcContext::Query failing{
                "SELECT abs(count(*) - 9223372036854775807 - 4) AS N FROM Billing__tstLines", {}};
            // The position in this list is the position of the result. Entry 0 lists the lines,
            // entry 1 depends on the mode, and the longer modes append entries 2 to 4, which count
            // from "b", "c" and "d". A mode that matches none of the special names, such as
            // "LINES", runs the plain pair.
            std::vector<srv::ProcContext::Query> queries = {
                {"SELECT Line FROM Billing__tstLines WHERE Line <> ? ORDER BY Line", {"zz"}},
                mode == QLatin1String("FAIL")
                    ? failing
                    : mode == QLatin1String("WITNESS")
                    ? srv::ProcContext::Query{"SELECT total_changes() AS N", {}}
                    : srv::ProcContext::Query{"SELECT count(*) AS N, max(Line) AS Last FROM Billing__tstLines WHERE Line >= ?",
                                              {"a"}}};
            // The prefix test covers both "EACH" and "EACHFAIL", so the two share the five reads
            // and differ only inside the step.
            const bool each = mode.startsWith(QLatin1String("EACH"));
            if (mode == QLatin1String("MANY") || mode == QLatin1String("LATEFAIL") || each)
                for (const char *from : {"b", "c", "d"})
                    queries.push_back(mode == QLatin1String("LATEFAIL") && QByteArray(from) == "c"
                                          ? failing
                                          : srv::ProcContext::Query{"SELECT count(*) AS N, min(Line) AS First FROM "
                                                                    "Billing__tstLines WHERE Line >= ?",
                                                                    {from}});
            if (each) {
                // The counter is atomic and the step changes nothing but the result handed to it,
                // so the count stays right even when steps run on different threads at the same
                // time.
                std::atomic<int> calls{0};
                auto sets = ctx.queryAll(queries, [&](size_t i, srv::ResultSet &r) {
                    ++calls;
                    // The index counts from 0, so 3 is the fourth read.
                    if (mode == QLatin1String("EACHFAIL") && i == 3)
                        throw srv::SqlError(QStringLiteral("the fourth read refused"));
                    // Needs at least one row. The counting reads give one row whatever the table
                    // holds, but the first read gives one only if the table has a line other than
                    // 'zz'. With lines a, b and c the first result becomes "#0;b;c".
                    r.rows.front()[0] = QStringLiteral("#%1").arg(i);
                });
                for (srv::ResultSet &r : sets)
                    ctx.addResult(std::move(r));
                // The number of steps run travels back as one more result set after the five. This
                // branch then returns, so the "EACH" modes have no second, sequential pass.
                srv::ResultSet n;
                n.columns << QStringLiteral("Calls");
                n.rows.push_back({calls.load()});
                ctx.addResult(std::move(n));
                return;
            }
            // The results of queryAll come first and those of the one-by-one pass after them, so a
            // caller can compare the two halves: four sets for the plain pair, ten for "MANY". A
            // read that fails here ends the procedure before the second pass starts.
            for (srv::ResultSet &r : ctx.queryAll(queries))
                ctx.addResult(std::move(r));
            for (const auto &q : queries)
                ctx.addResult(ctx.query(q.first, q.second));
        },
        srv::ProcAccess::ReadOnly);
    // Draws from the same counter as sp_TestNewNum but returns the bare number in a result set,
    // which lets a caller read it from a plain execute.
    srv::registerProcedure("Billing", "sp_TestDraw", 0, 0, [](srv::ProcContext &ctx, const QVariantList &) {
        srv::ResultSet r;
        r.columns << QStringLiteral("n");
        r.rows.push_back({srv::nextCounter(ctx, "Billing__tstCounter", "LastNum")});
        ctx.addResult(r);
    }, srv::ProcAccess::Writes);
}

// The log of hook calls in the order they came, true for a wait that begins and false for one that
// ends. It stands outside the test class because recordLockWait is a free function with no object
// to reach. A test clears it before it starts to record.
QList<bool> lockWaits;
void recordLockWait(bool waiting)
{
    lockWaits << waiting;
}

} // namespace

// Qt Test runs initTestCase once, then the private slots in the order they are declared, with init
// before each test and again before each data row. A slot named X_data supplies the rows for X.
// The tests share the session m_s, so one that changes its time-out or opens a transaction has to
// put that back before it ends, or the tests after it run under other conditions.
class TestSession : public QObject {
    Q_OBJECT

private:
    // Declared before the session on purpose: members are destroyed in reverse order, so the
    // session closes its database before the folder and the files in it are removed.
    QTemporaryDir m_dir;
    // What testDatabase returned for the shared database. Tests that need a second connection, in
    // this process or in a child, open this again.
    QString m_file;
    // Every command here is the test's own, written to probe the engine.
    testsupport::OwnSession m_s;

    // Renders the first result set and ignores any further ones. The command must return at least
    // one set, because front() on an empty list is undefined.
    QString one(const QString &tsql) { return render(m_s->execute(tsql).sets.front()); }

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        // The procedures are registered before the session opens and before any test forks, so
        // each session and child process finds them.
        registerTestProcedures();
        m_file = testsupport::testDatabase(m_dir.filePath("session.db"));
        m_s = srv::Session::open(m_file);
        rawExec(*m_s, Tables);
    }

    // Empties the test tables but keeps them, so a test starts without the rows of the one before.
    // An empty counter table matters too: severalRowSetsAndOutput expects the first number drawn
    // to be 1. The deletes run on m_s, so an earlier test must not leave a transaction open there.
    void init()
    {
        rawExec(*m_s, "DELETE FROM Billing__tstKeys; DELETE FROM Billing__tstDates; DELETE FROM Billing__tstMoney;"
                      "DELETE FROM Billing__tstLines; DELETE FROM Billing__tstCounter;");
    }


    void newFileGetsSchemaAndVersion()
    {
        if (testsupport::onPostgres())
            QSKIP("a new file is the embedded server's; PostgreSQL's schema is checked by its own test");
        testsupport::OwnSession s = srv::Session::open(m_dir.filePath("fresh.db"));
        srv::Session &session = *s;
        const QString applied = render(session.execute("select 1 as x").sets.front());
        QCOMPARE(applied, QString("1"));
        sqlite3_stmt *st = nullptr;
        // The bookkeeping table is read through the raw handle, under its stored name, so the
        // check does not depend on the session's translation.
        QCOMPARE(sqlite3_prepare_v2(session.handle(), "SELECT count(*), ifnull(max(version),0) FROM zeva_schema_version", -1, &st, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        const int files = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        QDir schema(ZEVA_SOURCE_DIR "/server/schema");
        // The table is expected to hold one row for each schema script in the source tree, so a
        // script that is added but not applied to a new file makes the counts differ.
        QCOMPARE(files, int(schema.entryList({"*.sql"}, QDir::Files).size()));
        // WAL and a second open of the same file apply nothing twice.
        QCOMPARE(render(session.execute("select 1 as x").sets.front()), QString("1"));
        // The first session is closed before the second opens, so the reopening starts from what
        // is on the disk and not beside a live connection.
        s.reset();
        testsupport::OwnSession again = srv::Session::open(m_dir.filePath("fresh.db"));
        QCOMPARE(sqlite3_prepare_v2(again->handle(), "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        QCOMPARE(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))), QString("wal"));
        sqlite3_finalize(st);
    }

    // A file that is there but is not this program's database (an empty
    // file, another program's SQLite database in either journal mode, a
    // file of another kind) is refused with a message and left byte for
    // byte as it was, with nothing made beside it; only a missing file
    // gets a new database (above).
    void fileNotOursLeftAsItWas_data()
    {
        // "kind" tells the test which file to build; "says" is the part of the refusal that names
        // the reason and differs from row to row.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("an empty file") << "empty" << "it is empty";
        QTest::newRow("another program's database") << "foreign" << "it holds tables of its own: notes";
        QTest::newRow("another program's database, WAL mode") << "foreign-wal" << "it holds tables of its own: notes";
        // Marked by its program, though it holds a table of our name.
        QTest::newRow("another program's mark") << "foreign-marked"
                                                << "marked as another program's database, application id 4660";
        QTest::newRow("a text file") << "text" << "it is not an SQLite database file";
    }
    void fileNotOursLeftAsItWas()
    {
        if (testsupport::onPostgres())
            QSKIP("a database file is the embedded server's");
        QFETCH(QString, kind);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("other.db"));
        // The foreign databases are built with plain SQLite calls, so the file holds nothing that
        // a session would have put there.
        if (kind.startsWith(QLatin1String("foreign"))) {
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
            // The journal mode is set before the tables are made and is stored in the file, so it
            // outlasts the connection. The marked variant also gets a zeva_schema_version table,
            // to show that the application id in the header outweighs a familiar table name.
            const QByteArray sql = QByteArray(kind == QLatin1String("foreign-wal") ? "PRAGMA journal_mode=WAL;" : "")
                + (kind == QLatin1String("foreign-marked")
                       ? "PRAGMA application_id = 4660; CREATE TABLE zeva_schema_version (file TEXT);"
                       : "")
                + QByteArray("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);"
                             "INSERT INTO notes (body) VALUES ('buy milk'), ('call the bank');");
            QCOMPARE(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            // Closing the last connection folds the write-ahead log into the main file and removes
            // the -wal and -shm files, so the folder holds just the one file when it is listed
            // below. The close succeeds only if no statement is left open.
            QCOMPARE(sqlite3_close(db), SQLITE_OK);
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // For the "empty" kind nothing is written; opening for writing has already made a file
            // of zero bytes.
            if (kind == QLatin1String("text"))
                f.write("Shopping list\nmilk\nbread\n");
        }
        // Compares the file by a hash of its bytes, so a change to a single header field shows up
        // even where the size stays the same.
        auto contents = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex()
                                               : QByteArray("unreadable");
        };
        const QByteArray before = contents();
        // The listing contains the file itself, so comparing it again later shows any journal or
        // log file that a refused open left next to it.
        const QStringList beside = QDir(dir.path()).entryList(QDir::Files);
        for (int attempt = 0; attempt < 2; ++attempt) { // refused again: the first changed nothing
            QString message;
            try {
                // The returned session is dropped. If the open were accepted, the message would
                // stay empty and the check below would fail.
                srv::Session::open(file);
            } catch (const srv::SqlError &e) {
                message = e.message();
            }
            QVERIFY2(message.contains(QLatin1String("is not a database of this program")) && message.contains(says)
                         && message.contains(QLatin1String("left as it was")),
                     qPrintable(message));
            QCOMPARE(contents(), before);
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), beside);
        }
    }

    // A database of ours made before the program marked its files (its
    // header's application id 0) is told by its tables, opened and marked;
    // the next open knows it by the header alone.
    void unmarkedDatabaseOfOursMarked()
    {
        if (testsupport::onPostgres())
            QSKIP("a database file is the embedded server's");
        const QString file = m_dir.filePath("unmarked.db");
        // Reads the id from the file itself, not through SQLite: the header is the first 100 bytes
        // and the application id is a big-endian 32-bit number at offset 68. A missing or short
        // file gives -1, which no unsigned 32-bit value can equal. Sessions must be closed before
        // this is called, since a change still in the write-ahead log would not be seen here.
        auto applicationId = [&] {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly))
                return -1LL;
            const QByteArray header = f.read(100);
            return header.size() < 100 ? -1LL : qFromBigEndian<quint32>(header.constData() + 68) + 0LL;
        };
        // The session is a temporary that closes at the end of this statement, so its changes are
        // in the main file before the header is read.
        srv::Session::open(file)->runScript("CREATE TABLE kept (x TEXT); INSERT INTO kept VALUES ('a row');");
        // "ZEVA" in ASCII, big-endian: 0x5A 0x45 0x56 0x41.
        QCOMPARE(applicationId(), 0x5A455641LL);
        // Sets the id back to 0 over a plain connection, which gives a file with this program's
        // tables but without its mark.
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "PRAGMA application_id = 0", nullptr, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_close(db), SQLITE_OK);
        QCOMPARE(applicationId(), 0LL);
        {
            // The inner block closes the session before the header is read again. The row shows
            // that the old contents came through the marking.
            testsupport::OwnSession s = srv::Session::open(file);
            QCOMPARE(render(s->runQuery("SELECT x FROM kept")), QString("a row"));
        }
        QCOMPARE(applicationId(), 0x5A455641LL);
    }

    // A database made before the line tables' visit index held the amounts:
    // the next open replaces the old (IDNum, TransDate) index with the new
    // one, and its lines still sum as before.
    void olderVisitIndexReplaced()
    {
        if (testsupport::onPostgres())
            QSKIP("the embedded server's schema upgrade");
        const QString file = m_dir.filePath("older.db");
        testsupport::OwnSession s = srv::Session::open(file);
        // Two lines for one visit, 150.25 and 40, written before the index is changed so that the
        // upgrade has data to keep.
        s->execute("insert into Billing..tbbilldailybill (IDNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
                   "values ('V1', 'LAB', 150.25, 'D', 'H', '2024-01-05 10:00:00.000')");
        s->execute("insert into Billing..tbbilldailybill (IDNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
                   "values ('V1', 'PF', 40, 'P', 'F', '2024-01-06 10:00:00.000')");
        // Puts the file back into the older state: the new indexes go, the old ones return, and
        // the checksum recorded for Billing.sql no longer matches, as though an earlier form of
        // that script had been applied.
        rawExec(*s, "DROP INDEX Billing__tbbilldailybill_VisitAmounts; DROP INDEX Billing__tbbillopdailyout_VisitAmounts;"
                    "CREATE INDEX Billing__tbbilldailybill_IDNum ON Billing__tbbilldailybill (IDNum, TransDate);"
                    "CREATE INDEX Billing__tbbillopdailyout_IDNum ON Billing__tbbillopdailyout (IDNum, TransDate);"
                    "UPDATE zeva_schema_version SET checksum = 'older' WHERE file = 'Billing.sql';");
        // Without this reset the assignment below would open the second session while the first
        // was still connected, because its right side is evaluated first.
        s.reset();
        s = srv::Session::open(file);
        // Asks for the old names and the new ones together, so the expected pair shows both that
        // the new indexes exist and that the old ones are gone.
        const QString indexes = render(s->runQuery(
            "SELECT name FROM sqlite_master WHERE type = 'index' AND name IN ('Billing__tbbilldailybill_IDNum', "
            "'Billing__tbbillopdailyout_IDNum', 'Billing__tbbilldailybill_VisitAmounts', "
            "'Billing__tbbillopdailyout_VisitAmounts') ORDER BY name"));
        QCOMPARE(indexes, QString("Billing__tbbilldailybill_VisitAmounts;Billing__tbbillopdailyout_VisitAmounts"));
        // The inserts gave neither NetAmount nor BillPart, so both come from the schema. The sum
        // is 150.25 + 40 = 190.25, and only the second line counts as part 'P', which gives 40.
        QCOMPARE(render(s->execute("select sum(NetAmount) as b, sum(case when BillPart = 'P' then NetAmount else 0 end) as f "
                                   "from Billing..tbbilldailybill where IDNum = 'V1' and TransDate <= '2024-01-31'")
                            .sets.front()),
                 QString("190.25|40"));
    }

    // Another workstation's connection changes the schema: this session
    // follows without being reopened.
    void schemaChangedElsewhere()
    {
        // Uses the table once before the change, so that anything this session has learned about
        // its columns dates from the old shape.
        m_s->execute("insert into Billing..tstLines (Line) values ('x')");
        testsupport::OwnSession other = srv::Session::open(m_file);
        rawExec(*other, "ALTER TABLE Billing__tstLines ADD COLUMN Extra DATETIME COLLATE TSQLDATE;"
                        "DROP TABLE IF EXISTS Billing__tstLater; CREATE TABLE Billing__tstLater (X TEXT COLLATE TSQL);");
        // It is not enough that the new column is found. The US date must come back in the stored
        // form, which shows that the session also treats the column as a date.
        m_s->execute("insert into Billing..tstLines (Line, Extra) values ('a', '03/15/2022')");
        QCOMPARE(one("select Extra from Billing..tstLines where Line = 'a'"), QString("2022-03-15 00:00:00.000"));
        m_s->execute("insert into Billing..tstLater (X) values ('y')");
        QCOMPARE(one("select X from Billing..tstLater"), QString("y"));
    }

    void textComparison_data()
    {
        // Two rows are stored, ('ABC', 'X') and ('abd', 'peña'). The expected text is 1 where the
        // first row is found, 2 where the second is, and empty where neither is.
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("expected");
        QTest::newRow("case") << "Code = 'abc'" << "1";
        QTest::newRow("trailing blanks") << "Code = 'ABC   '" << "1";
        QTest::newRow("leading blanks matter") << "Code = ' ABC'" << "";
        QTest::newRow("in list") << "Code in ('x', 'abc ')" << "1";
        QTest::newRow("like case") << "Name like 'peñ%'" << "2";
        // 'ABC' equals 'abc' under the collation and so is not greater; 'abd' is the one row left.
        QTest::newRow("greater") << "Code > 'abc' order by Code" << "2";
        // Ñ and ñ lie outside ASCII, where SQLite's built-in NOCASE would not match them, so this
        // row depends on the collation of our own.
        QTest::newRow("accented case") << "Name = 'PEÑA'" << "2";
    }

    void textComparison()
    {
        QFETCH(QString, where);
        QFETCH(QString, expected);
        m_s->execute("insert into Billing..tstKeys (Code, Name) values ('ABC', 'X')");
        m_s->execute("insert into Billing..tstKeys (Code, Name) values ('abd', 'peña')");
        QStringList ids;
        // The case expression compares Code in the select list as well, so the collation is
        // exercised there along with the condition under test.
        const srv::ResultSet r = m_s->execute("select case when Code = 'abc' then 1 else 2 end as n from Billing..tstKeys where " + where).sets.front();
        QCOMPARE(render(r), expected);
    }

    void textOrderAndGrouping()
    {
        // 'A ' and 'a' fall into one group, since case and trailing blanks do not count, 'b' and
        // 'B' into a second, and 'c' stands alone. That gives the counts 2, 2 and 1, and three
        // distinct codes.
        for (const char *c : {"b", "A ", "a", "B", "c"})
            m_s->execute(QStringLiteral("insert into Billing..tstKeys (Code) values ('%1')").arg(c));
        QCOMPARE(one("select count(*) as n from Billing..tstKeys group by Code order by Code"), QString("2;2;1"));
        QCOMPARE(one("select count(distinct Code) as n from Billing..tstKeys"), QString("3"));
    }

    void dateComparison_data()
    {
        // The conditions run against four rows: 1 is midnight of 15 March 2022, 2 is the last
        // moment of that day, 3 is 2 January 2023 and 4 is 5 March 2022 at 08:00.
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("expected");
        QTest::newRow("= us date") << "D = '03/15/2022'" << "1";
        QTest::newRow("= us date one digit") << "D = '3/5/2022 08:00'" << "4";
        QTest::newRow("= iso") << "D = '2022-03-15'" << "1";
        QTest::newRow("< across years (text order would fail)") << "D < '01/01/2023' order by D" << "4;1;2";
        // The upper bound is the very value of row 2, so this also checks that between includes
        // its ends when the fraction is written with two digits.
        QTest::newRow("between us dates with time") << "D between '03/15/2022' and '03/15/2022 23:59:59.99' order by D" << "1;2";
        // The lower bound is noon, which leaves out row 1 at midnight, and row 3 lies in the next
        // year.
        QTest::newRow("between mixed forms") << "D between '2022-03-15 12:00' and '12/31/2022' order by D" << "2";
        QTest::newRow("> us date") << "D > '12/31/2022'" << "3";
    }

    void dateComparison()
    {
        QFETCH(QString, where);
        QFETCH(QString, expected);
        // The rows are written in US and ISO form on purpose. They compare correctly only because
        // both are brought to one stored form on the way in.
        m_s->execute("insert into Billing..tstDates (ID, D) values (1, '03/15/2022')");
        m_s->execute("insert into Billing..tstDates (ID, D) values (2, '03/15/2022 23:59:59.99')");
        m_s->execute("insert into Billing..tstDates (ID, D) values (3, '01/02/2023')");
        m_s->execute("insert into Billing..tstDates (ID, D) values (4, '2022-03-05 08:00:00')");
        QCOMPARE(render(m_s->execute("select ID from Billing..tstDates where " + where).sets.front()), expected);
    }

    void datesOrderByAndStoredForm()
    {
        // Compared as written, '12/01/2021' would sort after '02/01/2022'. By date the descending
        // order is February 2022, then 31 December, then 1 December 2021, so "2;3;1". The seconds
        // and milliseconds missing from row 3 are filled with zeros when it is stored.
        m_s->execute("insert into Billing..tstDates (ID, D) values (1, '12/01/2021')");
        m_s->execute("insert into Billing..tstDates (ID, D) values (2, '02/01/2022')");
        m_s->execute("insert into Billing..tstDates (ID, D) values (3, '2021-12-31 23:00')");
        QCOMPARE(one("select ID from Billing..tstDates order by D desc"), QString("2;3;1"));
        QCOMPARE(one("select D from Billing..tstDates where ID = 3"), QString("2021-12-31 23:00:00.000"));
        QCOMPARE(one("select Convert(Varchar(10), D, 101) as d from Billing..tstDates where ID = 2"), QString("02/01/2022"));
    }

    void centsAreExact()
    {
        // One transaction around the thousand inserts means one commit to the disk in place of a
        // thousand.
        m_s->beginTransaction();
        for (int i = 0; i < 1000; ++i)
            m_s->execute("insert into Billing..tstMoney (Amount) values (0.10)");
        m_s->commit();
        // 0.10 has no exact binary form, so adding it up as plain floating point gathers an error.
        // The second sum runs over an expression, since exact adding must not depend on the
        // argument being a bare column.
        const srv::ResultSet r = m_s->execute("select sum(Amount) as s, sum(isnull(Amount,0)) as t from Billing..tstMoney").sets.front();
        QCOMPARE(r.rows[0][0].toDouble(), 100.0);
        QCOMPARE(r.rows[0][1].toDouble(), 100.0);
        // SQLite's own floating sum drifts; ours must not.
        if (!testsupport::onPostgres()) {
            sqlite3_stmt *st = nullptr;
            QCOMPARE(sqlite3_prepare_v2(m_s->handle(), "SELECT total(Amount) FROM Billing__tstMoney", -1, &st, nullptr),
                     SQLITE_OK);
            QCOMPARE(sqlite3_step(st), SQLITE_ROW);
            QCOMPARE(sqlite3_column_double(st, 0), 100.0);
            sqlite3_finalize(st);
        }
        m_s->execute("insert into Billing..tstMoney (Amount) values (-0.30)");
        QCOMPARE(m_s->execute("select sum(Amount) as s from Billing..tstMoney").sets.front().rows[0][0].toDouble(), 99.7);
        // No amount is above 5, and a sum over no rows is null, not 0.
        QVERIFY(m_s->execute("select sum(Amount) as s from Billing..tstMoney where Amount > 5").sets.front().rows[0][0].isNull());
    }

    void procedureCallForms_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Billing..sp_TestEcho 'a', 1, NULL" << "a|1|NULL";
        QTest::newRow("exec") << "exec Billing..sp_TestEcho 'a'" << "a";
        QTest::newRow("EXECUTE, case") << "EXECUTE BILLING..SP_TESTECHO 'x'" << "x";
        QTest::newRow("no blank before quote") << "Billing..sp_TestEcho'a'" << "a";
        QTest::newRow("leading blank") << " Billing..sp_TestEcho 'a', 'b'" << "a|b";
        QTest::newRow("irregular blanks") << "Billing..sp_TestEcho  'a' , 'b','c',  'd' " << "a|b|c|d";
        // A comma inside quotes belongs to the text and does not part arguments, so this call has
        // two: the text blank-comma and the number 99.
        QTest::newRow("blank-comma text") << "Billing..sp_TestEcho ' ,',99" << " ,|99";
        // The arguments arrive as numbers and are rendered as such, so -250.00 loses its zeros and
        // +5 its sign.
        QTest::newRow("numbers") << "Billing..sp_TestEcho -250.00, 1.12, 0, +5" << "-250|1.12|0|5";
        // A word without quotes is taken as text, and '' stays an argument of its own, which shows
        // as the empty cells between the bars.
        QTest::newRow("bare word") << "billing..sp_TestEcho 'A', '', '',99, OkeyPH" << "A|||99|OkeyPH";
        QTest::newRow("doubled quote") << "Billing..sp_TestEcho 'ST. JUDE''S KIT'" << "ST. JUDE'S KIT";
        QTest::newRow("no arguments") << "Billing..sp_TestEcho" << "";
        QTest::newRow("no arguments, trailing blank") << "Billing..sp_TestEcho " << "";
        QTest::newRow("bracketed") << "Billing..[sp_TestEcho] 'a'" << "a";
        QTest::newRow("dbo") << "Billing.dbo.[sp_TestEcho] 'a'" << "a";
        QTest::newRow("no database") << "sp_TestEcho 'a'" << "a";
        QTest::newRow("trailing ;") << "Billing..sp_TestEcho 'a';" << "a";
    }

    void procedureCallForms()
    {
        QFETCH(QString, command);
        QFETCH(QString, expected);
        QCOMPARE(one(command), expected);
    }

    void procedureArgumentTypes()
    {
        // Whole numbers arrive as 64-bit integers and numbers with a point as doubles. Quoted text
        // stays text even when it consists of digits, as '12' does.
        QCOMPARE(one("Billing..sp_TestTypes 'x', 1, 2.5, NULL, word, '12'"),
                 QString("QString,qlonglong,double,null,QString,QString"));
    }

    void procedureArityIsChecked()
    {
        try {
            // One argument more than the two that sp_TestAddLine takes. The refusal has to name
            // the procedure so that the caller can tell which call was wrong.
            m_s->execute("Billing..sp_TestAddLine 'a', 'b', 'c'");
            QFAIL("accepted");
        } catch (const srv::SqlError &e) {
            QVERIFY2(e.message().contains("Billing..sp_TestAddLine"), qPrintable(e.message()));
        }
    }

    void severalRowSetsAndOutput()
    {
        const srv::ExecResult r = m_s->execute("Billing..sp_TestTwoSets");
        QCOMPARE(int(r.sets.size()), 2);
        QCOMPARE(render(r.sets[0]), QString("1"));
        QCOMPARE(render(r.sets[1]), QString("b;c"));
        QCOMPARE(r.sets[1].columns, QStringList{"Two"});
        // The two calls spell the name differently but reach the same procedure and counter, so
        // the second gets the next number. The first is 1 because init emptied the counter table.
        QCOMPARE(m_s->callProcedure("Patient_Data..sp_TestNewNum", {}).output.toString(), QString("00000001"));
        QCOMPARE(m_s->callProcedure("patient_data..SP_TESTNEWNUM", {}).output.toString(), QString("00000002"));
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, m_s->callProcedure("Patient_Data..sp_Nope", {}));
    }

    void transactions()
    {
        m_s->beginTransaction();
        QVERIFY(m_s->inTransaction());
        // The refused begin must leave the open transaction alone: the insert and the commit that
        // follow still belong to it.
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, m_s->beginTransaction()); // never nested
        m_s->execute("insert into Billing..tstLines (Line) values ('kept')");
        m_s->commit();
        QVERIFY(!m_s->inTransaction());
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, m_s->commit());
        m_s->beginTransaction();
        m_s->execute("insert into Billing..tstLines (Line) values ('dropped')");
        // A procedure called inside a transaction does not commit on its own account, so the
        // rollback removes its line together with the plain insert.
        m_s->execute("Billing..sp_TestAddLine 'by proc'");
        m_s->rollback();
        QCOMPARE(one("select Line from Billing..tstLines"), QString("kept"));
    }

    void failingProcedureInsideTransaction_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("SqlError") << "FAIL";
        QTest::newRow("other exception") << "THROW";
    }

    void failingProcedureInsideTransaction()
    {
        QFETCH(QString, how);
        m_s->beginTransaction();
        m_s->execute("insert into Billing..tstLines (Line) values ('before')");
        m_s->execute("Billing..sp_TestAddLine 'good'");
        try {
            // sp_TestAddLine has written 'bad' by the time it fails. Only that call's work is
            // undone: 'before' and 'good' remain, the transaction stays open, and the caller
            // decides whether to commit or roll back.
            m_s->execute("Billing..sp_TestAddLine 'bad', '" + how + "'");
            QFAIL("accepted");
        } catch (const srv::SqlError &e) {
            QVERIFY2(e.message().startsWith("Billing..sp_TestAddLine"), qPrintable(e.message()));
        }
        QVERIFY(m_s->inTransaction());
        QCOMPARE(one("select Line from Billing..tstLines order by Line"), QString("before;good"));
        m_s->rollback();
        QCOMPARE(one("select count(*) as n from Billing..tstLines"), QString("0"));
    }

    void failingProcedureOnItsOwn()
    {
        // Without a transaction around it the failed call takes back its own insert and leaves no
        // transaction open, so the next call starts fresh and its line is the only one.
        QVERIFY_THROWS_EXCEPTION(srv::SqlError, m_s->execute("Billing..sp_TestAddLine 'bad', 'FAIL'"));
        QVERIFY(!m_s->inTransaction());
        m_s->execute("Billing..sp_TestAddLine 'good'");
        QCOMPARE(one("select Line from Billing..tstLines"), QString("good"));
    }

    // A procedure's statement text holds one statement; two are refused,
    // never run in part.
    void twoStatementsInOneCallAreRefused_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("exec") << "EXEC";
        QTest::newRow("query") << "QUERY";
    }
    void twoStatementsInOneCallAreRefused()
    {
        QFETCH(QString, how);
        m_s->execute("Billing..sp_TestAddLine 'kept'");
        QString error;
        try {
            m_s->execute(QStringLiteral("Billing..sp_TestTwoStatements '%1'").arg(how));
        } catch (const srv::SqlError &e) {
            error = e.message();
        }
        QVERIFY2(error.contains(QLatin1String("One statement at a time")), qPrintable(error));
        // With "EXEC" the first statement would have added 'one' and the second would have emptied
        // the table. Finding just 'kept' shows that neither ran.
        QCOMPARE(one("select Line from Billing..tstLines order by Line"), QString("kept"));
        QVERIFY(!m_s->inTransaction());
    }

    // Two processes drawing from one counter never get the same number.
    void countersAcrossProcesses()
    {
        const int perProcess = 1000;
        std::vector<pid_t> children;
        for (int p = 0; p < 2; ++p) {
            // The child opens its own session and leaves the inherited m_s alone, because an
            // SQLite connection must not be carried across a fork.
            const pid_t pid = fork();
            QVERIFY(pid >= 0);
            if (pid == 0) {
                int status = 0;
                try {
                    testsupport::OwnSession s = srv::Session::open(m_file);
                    // Each draw needs the write lock and the two children compete for it a
                    // thousand times over, so a long wait keeps a busy moment from being taken for
                    // a failure.
                    s->setBusyTimeout(30000);
                    QFile out(m_dir.filePath(QStringLiteral("draw%1.txt").arg(p)));
                    if (!out.open(QIODevice::WriteOnly))
                        _exit(2);
                    for (int i = 0; i < perProcess; ++i)
                        out.write(QByteArray::number(s->execute("Billing..sp_TestDraw").sets[0].rows[0][0].toLongLong()) + "\n");
                    // The file has to be closed here: _exit does not flush buffers, and numbers
                    // still held in memory would be lost.
                    out.close();
                } catch (...) {
                    status = 1;
                }
                // _exit ends the child without running destructors or the rest of the test
                // program. A normal return would go on with the tests in a second process and in
                // the end remove the folder that the parent still uses.
                _exit(status);
            }
            children.push_back(pid);
        }
        for (pid_t pid : children) {
            int status = 0;
            QCOMPARE(waitpid(pid, &status, 0), pid);
            QVERIFY(WIFEXITED(status));
            QCOMPARE(WEXITSTATUS(status), 0);
        }
        // A set drops duplicates, so its size reaches 2000 only if the two files share no number.
        // The counter ending at 2000 then shows that none was skipped either.
        QSet<long long> numbers;
        for (int p = 0; p < 2; ++p) {
            QFile in(m_dir.filePath(QStringLiteral("draw%1.txt").arg(p)));
            QVERIFY(in.open(QIODevice::ReadOnly));
            for (const QByteArray &line : in.readAll().split('\n'))
                if (!line.isEmpty())
                    numbers.insert(line.toLongLong());
        }
        QCOMPARE(numbers.size(), 2 * perProcess);
        QCOMPARE(one("select LastNum from Billing..tstCounter"), QString::number(2 * perProcess));
    }

    // A workstation that dies in the middle of a transaction leaves nothing.
    void killedInTransaction()
    {
        m_s->execute("insert into Billing..tstLines (Line) values ('before')");
        // The pipe tells the parent when the child has done its writing, so the kill lands at a
        // known point in the transaction and not after a guessed delay.
        int ready[2];
        QCOMPARE(pipe(ready), 0);
        const pid_t pid = fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            close(ready[0]);
            try {
                testsupport::OwnSession s = srv::Session::open(m_file);
                s->beginTransaction();
                for (int i = 0; i < 200; ++i)
                    s->execute(QStringLiteral("insert into Billing..tstLines (Line) values ('half %1')").arg(i));
                s->execute("Billing..sp_TestAddLine 'in a proc'");
                s->execute("delete Billing..tstLines where Line = 'before'");
                if (write(ready[1], "x", 1) != 1)
                    _exit(3);
                // Keeps the transaction open until the kill arrives; pause returns after a handled
                // signal, hence the loop.
                for (;;)
                    pause();
            } catch (...) {
                _exit(1);
            }
        }
        // The parent gives up its copy of the write end. If the child then dies without writing,
        // the read below returns 0 and the test fails, where otherwise it would wait for ever.
        close(ready[1]);
        char c = 0;
        QCOMPARE(read(ready[0], &c, 1), ssize_t(1));
        close(ready[0]);
        // SIGKILL cannot be caught, so no rollback or destructor runs in the child. What is undone
        // is undone by the database itself.
        QCOMPARE(kill(pid, SIGKILL), 0);
        int status = 0;
        QCOMPARE(waitpid(pid, &status, 0), pid);
        QVERIFY(WIFSIGNALED(status));
        testsupport::OwnSession after = srv::Session::open(m_file);
        // The 200 inserts and the procedure's line are gone, and the deleted line 'before' is
        // back.
        QCOMPARE(render(after->execute("select Line from Billing..tstLines").sets.front()), QString("before"));
        QCOMPARE(render(after->execute("select 1 as x").sets.front()), QString("1"));
        if (testsupport::onPostgres())
            return;
        sqlite3_stmt *st = nullptr;
        QCOMPARE(sqlite3_prepare_v2(after->handle(), "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        QCOMPARE(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))), QString("ok"));
        sqlite3_finalize(st);
    }

    // Reads run side by side give what they give one after the other; in an
    // open transaction they all see its rows not yet committed; a failing
    // second read is reported and the session goes on.
    void readsSideBySide()
    {
        // The lines go in out of order, so the sorted answers cannot come from the order of
        // insertion.
        for (const char *line : {"b", "a", "c"})
            m_s->execute(QStringLiteral("insert into Billing..tstLines (Line) values ('%1')").arg(QLatin1String(line)));
        auto sets = [&](const char *mode) {
            QStringList out;
            for (const srv::ResultSet &r : m_s->callProcedure("Billing..sp_TestReadBoth", {mode}).sets)
                out << render(r);
            return out;
        };
        const QStringList both = sets("LINES");
        QCOMPARE(both, QStringList({"a;b;c", "3|c", "a;b;c", "3|c"}));
        // More reads than connections: each result still in its place.
        const QStringList many = sets("MANY");
        // After the list and the plain count come the counts from "b", "c" and "d": two lines, one
        // line and none, where min over no rows is null.
        QCOMPARE(many.mid(0, 5), QStringList({"a;b;c", "3|c", "2|b", "1|c", "0|NULL"}));
        QCOMPARE(many.mid(5), many.mid(0, 5));
        if (!testsupport::onPostgres()) {
            // On its own the second read runs on the second connection.
            const QStringList witness = sets("WITNESS");
            // Index 1 is the second read run side by side and index 3 the same read on the
            // session's own connection. total_changes() counts for one connection only, so a
            // second connection that has written nothing answers 0 while the session's own does
            // not.
            QCOMPARE(witness.at(1), QString("0"));
            QVERIFY(witness.at(3) != QLatin1String("0"));
        }

        m_s->beginTransaction();
        m_s->execute("insert into Billing..tstLines (Line) values ('d')");
        QCOMPARE(sets("LINES"), QStringList({"a;b;c;d", "4|d", "a;b;c;d", "4|d"}));
        if (!testsupport::onPostgres()) {
            const QStringList witness = sets("WITNESS");
            // Inside a transaction both numbers must agree, because the reads then stay on the
            // session's own connection; another one could not see the uncommitted line 'd'.
            QCOMPARE(witness.at(1), witness.at(3));
        }
        // Besides ending the transaction this brings the table back to three lines, the one count
        // at which the failing read fails.
        m_s->rollback();

        // The error MODE ends in; empty when it ran through.
        auto failure = [&](const char *mode) {
            try {
                m_s->callProcedure("Billing..sp_TestReadBoth", {mode});
            } catch (const srv::SqlError &e) {
                return e.message();
            }
            return QString();
        };
        const QString failed = failure("FAIL");
        QVERIFY2(failed.contains("sp_TestReadBoth"), qPrintable("the failing read: " + failed));
        QVERIFY(!m_s->inTransaction());
        // The same reads giving the same answers shows that the failure left none of the
        // connections in use unfit for the next call.
        QCOMPARE(sets("LINES"), both);
        const QString lateFailed = failure("LATEFAIL");
        QVERIFY2(lateFailed.contains("sp_TestReadBoth"), qPrintable("the failing fourth read: " + lateFailed));
        QCOMPARE(sets("MANY"), many);
        // A step run on each result as it comes: once each, its changes
        // kept in their places; a step that fails fails the procedure.
        QCOMPARE(sets("EACH"), QStringList({"#0;b;c", "#1|c", "#2|b", "#3|c", "#4|NULL", "5"}));
        const QString refused = failure("EACHFAIL");
        QVERIFY2(refused.contains("the fourth read refused"), qPrintable("the refused fourth result: " + refused));
        QVERIFY(!m_s->inTransaction());
        QCOMPARE(sets("MANY"), many);
        // A write after the failures, followed by reads both ways: the connections used for
        // side-by-side reading must see the newly committed line too.
        m_s->execute("insert into Billing..tstLines (Line) values ('e')");
        QCOMPARE(sets("LINES"), QStringList({"a;b;c;e", "4|e", "a;b;c;e", "4|e"}));
    }

    void lockedDatabaseWaitsThenFails()
    {
        testsupport::OwnSession other = srv::Session::open(m_file);
        other->beginTransaction();
        other->execute("insert into Billing..tstLines (Line) values ('other')");
        // 300 ms is the "0.3 seconds" in the message. The elapsed time is checked against 250 ms
        // to leave room for coarse timers.
        m_s->setBusyTimeout(300);
        QElapsedTimer timer;
        timer.start();
        try {
            m_s->execute("insert into Billing..tstLines (Line) values ('mine')");
            QFAIL("accepted");
        } catch (const srv::SqlError &e) {
            QVERIFY2(e.message().contains("locked by another workstation"), qPrintable(e.message()));
            QVERIFY2(e.message().contains("wait time of 0.3 seconds"), qPrintable(e.message()));
        }
        QVERIFY(timer.elapsed() >= 250);
        // The command time-out sets the wait; a wait shows the busy pointer.
        srv::setLockWaitHook(recordLockWait);
        lockWaits.clear();
        // From here on the command time-out decides and not the 300 ms set above, so the message
        // speaks of 2 seconds and the measured wait is almost that long.
        m_s->setCommandTimeout(2000);
        timer.restart();
        try {
            // Beginning already waits for the write lock, so a transaction that cannot write fails
            // here and not at its first insert.
            m_s->beginTransaction();
            QFAIL("began");
        } catch (const srv::SqlError &e) {
            QVERIFY2(e.message().contains("wait time of 2 seconds"), qPrintable(e.message()));
        }
        QVERIFY(timer.elapsed() >= 1900);
        // One wait gives exactly two calls, a beginning and an end, however often the lock is
        // tried in between. The end must come even when the wait fails.
        QCOMPARE(lockWaits, (QList<bool>{true, false}));
        // The hook and the command time-out outlive this test unless they are taken back here.
        srv::setLockWaitHook(nullptr);
        m_s->setCommandTimeout(0);
        // Reading goes on while the other holds its write lock.
        QCOMPARE(one("select count(*) as n from Billing..tstLines"), QString("0"));
        // Releases the lock, after which the same insert that failed at the start goes through.
        other->rollback();
        m_s->setBusyTimeout(5000);
        m_s->execute("insert into Billing..tstLines (Line) values ('mine')");
        QCOMPARE(one("select Line from Billing..tstLines"), QString("mine"));
    }

    // Another workstation holds a write for longer than the old fixed wait of
    // 5 s while this one starts: opening needs no write lock, and the write
    // waits as long as the command time-out allows.
    void lockHeldByAnotherProcessDuringStartUp()
    {
        int ready[2];
        QCOMPARE(pipe(ready), 0);
        const pid_t pid = fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            close(ready[0]);
            try {
                testsupport::OwnSession s = srv::Session::open(m_file);
                s->beginTransaction();
                s->execute("insert into Billing..tstLines (Line) values ('other')");
                if (write(ready[1], "x", 1) != 1)
                    _exit(3);
                // Six seconds is longer than the old limit of five, so the writer below gets
                // through only if its wait follows the command time-out.
                sleep(6);
                s->commit();
            } catch (...) {
                _exit(1);
            }
            _exit(0);
        }
        close(ready[1]);
        char c = 0;
        QCOMPARE(read(ready[0], &c, 1), ssize_t(1));
        close(ready[0]);
        QElapsedTimer timer;
        timer.start();
        testsupport::OwnSession s;
        try {
            s = srv::Session::open(m_file);
        } catch (const srv::SqlError &e) {
            QFAIL(qPrintable(e.message()));
        }
        // The child still holds its lock at this point, so a quick open shows that opening did not
        // queue behind it. The count of 0 after it shows that the uncommitted line stays unseen.
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(render(s->execute("select count(*) as n from Billing..tstLines").sets.front()), QString("0"));
        srv::setLockWaitHook(recordLockWait);
        lockWaits.clear();
        s->setCommandTimeout(120000);
        s->execute("insert into Billing..tstLines (Line) values ('mine')");
        srv::setLockWaitHook(nullptr);
        // The timer started after the child reported its insert, so a write that really waited for
        // the commit ends close to six seconds later. Five leaves some slack.
        QVERIFY2(timer.elapsed() >= 5000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(lockWaits, (QList<bool>{true, false}));
        int status = 0;
        QCOMPARE(waitpid(pid, &status, 0), pid);
        // The child exits with 0 only after its commit went through, so a failure on its side is
        // not mistaken for a successful wait.
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QCOMPARE(render(s->execute("select Line from Billing..tstLines order by Line").sets.front()),
                 QString("mine;other"));
    }

    // Numbers and dates out of range fail as on the hospital server, naming
    // the value; a zero divisor is the divide-by-zero error.
    void numericLimits_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("expected"); // the value, or "!" and a part of the error
        QTest::newRow("money literal infinity") << "insert into Billing..tstMoney (Amount) values (1e309)"
                                                << "!amount '1e309' is out of the range of money";
        QTest::newRow("procedure stores infinity") << "Billing..sp_TestInfinity" << "!not a finite number";
        QTest::newRow("product overflows") << "select 1e308 * 10 as x" << "!Arithmetic overflow";
        QTest::newRow("difference overflows") << "select -1e308 - 1e308 as x" << "!Arithmetic overflow";
        // The stored amount is 10.75, and 10.75 times 1e308 is already past the largest double,
        // about 1.8e308.
        QTest::newRow("update to infinity") << "update Billing..tstMoney set Amount = Amount * 1e308 * 1e308"
                                            << "!Arithmetic overflow";
        QTest::newRow("cast 1e309 as int") << "select cast(1e309 as int) as x" << "!1e309";
        // Multiplying by 1 turns the argument into a computed value, so the range check is met at
        // run time and not on the literal.
        QTest::newRow("cast 1e300 as int") << "select cast(1e300 * 1 as int) as x" << "!value 1e+300 to data type int";
        QTest::newRow("int above range") << "select convert(int, 3000000000) as x" << "!value 3000000000 to data type int";
        QTest::newRow("int at the top") << "select convert(int, 2147483647) as x" << "2147483647";
        // Conversion cuts towards zero; rounding would give -8.
        QTest::newRow("int truncates") << "select convert(int, -7.9) as x" << "-7";
        QTest::newRow("smallint text") << "select convert(smallint, '40000') as x" << "!value 40000 to data type smallint";
        QTest::newRow("tinyint below") << "select convert(tinyint, -1) as x" << "!value -1 to data type tinyint";
        QTest::newRow("bigint fits") << "select convert(bigint, 3000000000) as x" << "3000000000";
        QTest::newRow("money above range") << "select convert(money, 1e300 * 1) as x" << "!value 1e+300 to data type money";
        QTest::newRow("dateadd huge days") << "select dateadd(day, 2147483647, '2024-01-01') as x"
                                           << "!Adding 2147483647 day to the date-time 2024-01-01";
        // The count itself must first fit an int, so the error is about converting 3000000000 and
        // not about the date.
        QTest::newRow("dateadd count beyond int") << "select dateadd(day, 3000000000, '2024-01-01') as x"
                                                  << "!value 3000000000 to data type int";
        QTest::newRow("dateadd years") << "select dateadd(year, 8000, '2024-01-01') as x" << "!Adding 8000 year";
        QTest::newRow("dateadd minutes back") << "select dateadd(mi, -2147483647, '2024-01-01') as x"
                                              << "!Adding -2147483647 mi";
        // February has no 31st, so the day is brought back to the last of the month, the 29th in
        // the leap year 2024.
        QTest::newRow("dateadd month end") << "select dateadd(month, 1, '2024-01-31') as x" << "2024-02-29 00:00:00.000";
        QTest::newRow("date plus huge days") << "select '2024-01-01 00:00:00.000' + 1e7 as x" << "!Adding 1e+07 days";
        QTest::newRow("date plus days") << "select '2024-01-01 00:00:00.000' + 2 as x" << "2024-01-03 00:00:00.000";
        QTest::newRow("5 / 0") << "select 5 / 0 as x" << "!Divide by zero error encountered.";
        QTest::newRow("5 % 0") << "select 5 % 0 as x" << "!Divide by zero error encountered.";
        QTest::newRow("5.0 / 0.0") << "select 5.0 / 0.0 as x" << "!Divide by zero error encountered.";
        QTest::newRow("by a zero text") << "select 5 / '0' as x" << "!Divide by zero error encountered.";
        // Two whole numbers divide as whole numbers, so 7 / 2 is 3; a decimal point on one side,
        // as in the next row, gives 3.5.
        QTest::newRow("7 / 2") << "select 7 / 2 as x" << "3";
        QTest::newRow("7.0 / 2") << "select 7.0 / 2 as x" << "3.5";
        QTest::newRow("by NULL") << "select 7 / null as x" << "NULL";
        QTest::newRow("column by zero") << "select Amount / 0 as x from Billing..tstMoney" << "!Divide by zero";
        QTest::newRow("sum stays exact") << "select sum(Amount * 2) as x from Billing..tstMoney" << "21.5";
    }

    void numericLimits()
    {
        QFETCH(QString, command);
        QFETCH(QString, expected);
        // Where PostgreSQL's exact numbers and its own range checks answer
        // otherwise than the hospital server's floats and integer types.
        static const QStringList differOnPostgres = {
            "product overflows", "difference overflows", "cast 1e300 as int", "int above range", "smallint text",
            "tinyint below", "money above range", "dateadd huge days", "dateadd years", "dateadd minutes back",
            "date plus huge days", "date plus days"};
        // Rows are matched by their data tag, so renaming a row above means renaming it in this
        // list as well.
        if (testsupport::onPostgres() && differOnPostgres.contains(QString::fromLatin1(QTest::currentDataTag())))
            QSKIP("not the hospital server's answer on PostgreSQL yet");
        // One known amount for the rows that read or update the table. It also gives the sum,
        // average and count that have to be unchanged after each refused command.
        m_s->execute("insert into Billing..tstMoney (Amount) values (10.75)");
        // A leading "!" marks an expected error: the command must fail and its message must
        // contain the rest of the text. Without it the text is the rendered answer.
        if (expected.startsWith(u'!')) {
            try {
                const srv::ExecResult r = m_s->execute(command);
                QFAIL(qPrintable("accepted: " + (r.sets.empty() ? QString() : render(r.sets.front()))));
            } catch (const srv::SqlError &e) {
                QVERIFY2(e.message().contains(expected.mid(1)), qPrintable(e.message()));
            }
            // Nothing not finite got in; the sums still add up.
            QCOMPARE(one("select sum(Amount) as s, avg(Amount) as a, count(*) as n from Billing..tstMoney"),
                     QString("10.75|10.75|1"));
        } else {
            QCOMPARE(one(command), expected);
        }
    }

    // A bad value is quoted with its first 100 characters only.
    void errorQuotesAtMost100Characters_data()
    {
        // The %1 in each command is replaced with a value of 5,100 digits, so each row sends the
        // same value through a different place that can refuse it.
        QTest::addColumn<QString>("command");
        QTest::newRow("date-time column") << "insert into Billing..tstDates (ID, D) values (1, '%1')";
        QTest::newRow("integer column") << "insert into Billing..tstCounter (LastNum) values ('%1')";
        QTest::newRow("convert to int") << "select convert(int, '%1') as x";
        QTest::newRow("convert to money") << "select convert(money, '%1') as x";
        QTest::newRow("convert to datetime") << "select convert(datetime, '%1') as x";
        QTest::newRow("text plus number") << "select '%1' + 1 as x";
        QTest::newRow("dateadd") << "select dateadd(day, 1, '%1') as x";
        QTest::newRow("datediff") << "select datediff(day, '%1', '2024-01-01') as x";
        QTest::newRow("number literal") << "select 1%1e999 as x";
        QTest::newRow("unclosed quote") << "select '%1";
        QTest::newRow("text after a statement") << "select 1 as x; '%1'";
    }

    void errorQuotesAtMost100Characters()
    {
        QFETCH(QString, command);
        if (testsupport::onPostgres() && QByteArray(QTest::currentDataTag()) == "convert to money")
            QSKIP("PostgreSQL's money check names no value");
        // A hundred sevens followed by eights make the cut visible: "78" turns up in the message
        // only if the quote goes past the hundredth digit.
        const QString value = QString(100, QLatin1Char('7')) + QString(5000, QLatin1Char('8'));
        try {
            m_s->execute(command.arg(value));
            QFAIL("accepted");
        } catch (const srv::SqlError &e) {
            // Asks for 99 sevens and not 100, because in some rows a character in front of the
            // value, such as the 1 of the number literal, takes up one place of the quote.
            QVERIFY2(e.message().contains(QString(99, QLatin1Char('7'))), qPrintable(e.message()));
            QVERIFY2(!e.message().contains(QLatin1String("78")), qPrintable(e.message().left(300)));
            QVERIFY2(e.message().size() < 400, qPrintable(e.message().left(500)));
        }
    }

    // A disk that fills up while a command writes: the message says what
    // happened (with PostgreSQL's own hint) and what to do, and nothing of
    // the command stays. SQLite's full disk is a page limit the file may
    // not pass; PostgreSQL's the error its server gives when it cannot
    // extend a table's file, raised by a trigger.
    void fullDiskSaysWhatToDo()
    {
        QStringList says;
        m_s->execute("insert into Billing..tstLines (Line) values ('first')");
        if (testsupport::onPostgres()) {
            // 53100 is PostgreSQL's code for a full disk. The trigger raises it before the row
            // goes in, with the text and hint a server would give, so the session's handling of
            // that error runs without a disk being filled.
            m_s->runScript(QStringLiteral(
                "CREATE OR REPLACE FUNCTION billing__tst_full_disk() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                "RAISE EXCEPTION USING ERRCODE = '53100', MESSAGE = 'could not extend file \"base/16384/2619\": "
                "wrote only 4096 of 8192 bytes at block 17', HINT = 'Check free disk space.'; END $$; "
                "CREATE TRIGGER tst_full_disk BEFORE INSERT ON billing__tstlines FOR EACH ROW EXECUTE FUNCTION "
                "billing__tst_full_disk()"));
            says << QStringLiteral("The database server's disk is full: Could not extend file \"base/16384/2619\": "
                                   "wrote only 4096 of 8192 bytes at block 17. Check free disk space.")
                 << QStringLiteral("Nothing of the command was saved.");
        } else {
            sqlite3_stmt *st = nullptr;
            // The file's present size in pages becomes its limit, so the next write that needs a
            // new page fails the way it would on a full disk.
            QCOMPARE(sqlite3_prepare_v2(m_s->handle(), "PRAGMA page_count", -1, &st, nullptr), SQLITE_OK);
            QCOMPARE(sqlite3_step(st), SQLITE_ROW);
            const QByteArray pages = QByteArray::number(sqlite3_column_int64(st, 0));
            sqlite3_finalize(st);
            rawExec(*m_s, QString::fromLatin1("PRAGMA max_page_count = " + pages));
            says << QStringLiteral("The disk that holds the database %1 is full (database or disk is full)")
                        .arg(QString::fromUtf8(sqlite3_db_filename(m_s->handle(), "main")))
                 << QStringLiteral("Free space on that disk, then try again.");
        }
        const QString before = one(QStringLiteral("select count(*) as n from Billing..tstLines"));
        QString message;
        try {
            // 400 lines of 4,000 characters pass any page the file holds.
            m_s->execute("insert into Billing..tstLines (Line) select replicate('x', 4000) from "
                                        "Billing..tstLines, (select 1 as n union all select 2) b");
            // The statement above adds two long lines, and eight doublings would bring them to
            // 512, about 2 MB of text. That is more than free space inside the existing pages is
            // expected to take up.
            for (int i = 0; i < 8; ++i)
                m_s->execute("insert into Billing..tstLines (Line) select Line from Billing..tstLines");
        } catch (const srv::SqlError &e) {
            message = e.message();
        }
        // The limit or trigger is taken away before anything is checked, because a failed check
        // returns from the test at once and would leave the shared database unable to take writes.
        if (testsupport::onPostgres())
            m_s->runScript(QStringLiteral("DROP TRIGGER tst_full_disk ON billing__tstlines"));
        else
            rawExec(*m_s, "PRAGMA max_page_count = 1073741823;");
        for (const QString &part : std::as_const(says))
            QVERIFY2(message.contains(part), qPrintable(message.left(500)));
        // The statement that failed left none of its lines.
        if (testsupport::onPostgres())
            QCOMPARE(one(QStringLiteral("select count(*) as n from Billing..tstLines")), before);
    }

    void commandTimeoutStopsLongStatements()
    {
        // 400 rows joined with themselves three times make 64 million combinations. The numbers
        // are positive, so the product is never below 0 and no early match shortens the work.
        rawExec(*m_s, "DROP TABLE IF EXISTS Billing__tstBig; CREATE TABLE Billing__tstBig (N INTEGER);"
                      "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 400) "
                      "INSERT INTO Billing__tstBig SELECT n FROM c;");
        m_s->setCommandTimeout(200);
        QElapsedTimer timer;
        timer.start();
        try {
            m_s->execute("select count(*) as n from Billing..tstBig a, Billing..tstBig b, Billing..tstBig c where a.N * b.N * c.N < 0");
            QFAIL("no time-out");
        } catch (const srv::SqlError &e) {
            QVERIFY2(e.message().contains("time-out of 0.2 seconds"), qPrintable(e.message()));
        }
        QVERIFY(timer.elapsed() < 5000);
        // The session must still answer after a command was cut off, and with its table whole.
        QCOMPARE(one("select count(*) as n from Billing..tstBig"), QString("400"));
        m_s->setCommandTimeout(0);
    }

    // Each command's time-out runs from its own start, whatever the command
    // before it had (one long past its own deadline, or none at all).
    void commandTimeoutRunsFromEachCommand_data()
    {
        QTest::addColumn<int>("before"); // the time-out of the quick command before
        QTest::newRow("after a short time-out") << 50;
        QTest::newRow("after none") << 0;
    }
    void commandTimeoutRunsFromEachCommand()
    {
        QFETCH(int, before);
        rawExec(*m_s, "DROP TABLE IF EXISTS Billing__tstMid; CREATE TABLE Billing__tstMid (N INTEGER);"
                      "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 400) "
                      "INSERT INTO Billing__tstMid SELECT n FROM c;");
        // Leaves behind either a deadline 50 ms away or none at all. If the next command took over
        // the 50 ms one, it would be stopped at once, since the pause below outlasts it.
        m_s->setCommandTimeout(before);
        QCOMPARE(one("select count(*) as n from Billing..tstMid"), QString("400"));
        QThread::msleep(120); // past the quick command's deadline
        m_s->setCommandTimeout(60000);
        // Pairs a <= b of 1..400: 400 * 401 / 2.
        QCOMPARE(one("select count(*) as n from Billing..tstMid a, Billing..tstMid b where a.N <= b.N"),
                 QString("80200"));
        m_s->setCommandTimeout(0);
    }

    // Another thread stops a session: a statement under way ends at once
    // (interrupted on SQLite, cancelled on the server on PostgreSQL), a
    // stop that came first fails the next command before it runs, and the
    // session runs nothing after it. The rows are left as they were.
    void stopFromAnotherThread_data()
    {
        QTest::addColumn<int>("afterMs"); // when the stop comes; -1: before the command
        QTest::newRow("during a statement") << 300;
        QTest::newRow("before the command") << -1;
    }
    void stopFromAnotherThread()
    {
        QFETCH(int, afterMs);
        rawExec(*m_s, "DROP TABLE IF EXISTS Billing__tstStop; CREATE TABLE Billing__tstStop (N INTEGER);"
                      "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 400) "
                      "INSERT INTO Billing__tstStop SELECT n FROM c;");
        // A session of its own, because a stop is final for the session it hits; m_s has to stay
        // usable for the check at the end.
        testsupport::OwnSession other = srv::Session::open(m_file);
        // Longer than the 30 seconds allowed below, so an early end must come from the stop and
        // not from the time-out.
        other->setCommandTimeout(60000);
        QVERIFY(!other->stopped());
        if (afterMs < 0)
            other->stop();
        // The thread is started in both cases and returns at once when the stop has already been
        // given, so the join below needs no condition.
        std::thread stopper([&] {
            if (afterMs < 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
            other->stop();
        });
        QElapsedTimer timer;
        timer.start();
        QString message;
        try {
            // 400^4 rows: far beyond the test's time unless stopped.
            other->execute("select count(*) as n from Billing..tstStop a, Billing..tstStop b, Billing..tstStop c, "
                           "Billing..tstStop d");
        } catch (const srv::SqlError &e) {
            message = e.message();
        }
        // Joined before the first check: a failed check returns from the function, and destroying
        // a std::thread that has not been joined ends the whole program. The thread also uses the
        // session by reference.
        stopper.join();
        QCOMPARE(message, QStringLiteral("The command was stopped."));
        QVERIFY2(timer.elapsed() < 30000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(other->stopped());
        // A plain query and a procedure call take different ways into the session, and both must
        // be refused with the same message.
        for (const char *next : {"select count(*) as n from Billing..tstStop", "Billing..sp_TestEcho 1"}) {
            try {
                other->execute(QString::fromLatin1(next));
                QFAIL("a stopped session ran a command");
            } catch (const srv::SqlError &e) {
                QCOMPARE(e.message(), QStringLiteral("The command was stopped."));
            }
        }
        other.reset();
        QCOMPARE(one("select count(*) as n from Billing..tstStop"), QString("400"));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The generated moc file is
// included below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestSession)
#include "test_session.moc"
