// What the T-SQL translation costs per command, next to the same statement
// prepared once and run directly on SQLite (every column of every row read,
// as the session reads them), wall time and the process's CPU time (user +
// system) of each. Prints figures; it is not a test.
//
//   bench_server [--scale F] [--rows N] [--cached-only] [part of a case name]
//
// --rows sets the table's size (5000; the cases named after 5000 rows read
// all of them).
//
// --scale multiplies every count of runs (1; 0.01 for a quick check that it
// still runs). --cached-only leaves out the uncached runs, so a profile of
// the bench counts the cached command alone.

#include "server/ProcRegistry.h"
#include "server/Server.h"
#include "server/procs/rules/ReportDays.h"
#include "bench/common/BenchSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

namespace {

struct Case {
    const char *name;
    QString tsql;       // as the program sends it (%1 varies per run)
    const char *sql;    // the same on SQLite
    QStringList params; // its values, %1 varying alike
    int runs = 20000;
    // %1 a day of March 2022 instead of a number: its first instant, and %2
    // the first instant after it (a day is every instant before the next
    // midnight).
    bool day = false;
    // The same again with every literal the program binds bound here too
    // (SQL's own texts written into it are bound by the program): a second
    // direct line beside the first.
    const char *allBound = nullptr;
    QStringList allBoundParams;
    // Own: a procedure in a transaction of its own, and the direct
    // statement again between BEGIN and COMMIT, both prepared once.
    // Caller: the program's runs inside one transaction of the caller's (a
    // procedure then runs as a savepoint of it), the direct runs inside one
    // too, and again each between SAVEPOINT and RELEASE prepared once.
    enum class Tx { None, Own, Caller } tx = Tx::None;
};

QString fill(const QString &text, int value, bool day)
{
    if (!day)
        return text.arg(value);
    const QDate d(2022, 3, value);
    return QString(text)
        .replace(QLatin1String("%1"), srv::reportdays::dayStart(d))
        .replace(QLatin1String("%2"), srv::reportdays::dayAfter(d));
}

// The best wall and the best CPU time of a case's rounds, in ms.
struct Best {
    double wall = -1, cpu = -1;
    void add(const bench::Stopwatch &w)
    {
        const double ms = w.wallMs(), c = w.cpuMs();
        wall = wall < 0 ? ms : std::min(wall, ms);
        cpu = cpu < 0 ? c : std::min(cpu, c);
    }
};

// "program us  SQLite us  ratio  program CPU us  SQLite CPU us  ratio", per run.
void printRow(const char *name, int n, const Best &program, const Best &direct)
{
    const double per = 1000.0 / n;
    std::printf("%-26s %11.2f %11.2f %6.2fx %11.2f %11.2f %6.2fx", name, program.wall * per, direct.wall * per,
                program.wall / direct.wall, program.cpu * per, direct.cpu * per,
                direct.cpu > 0 ? program.cpu / direct.cpu : 0.0);
}

// Reads a column the way any caller must: by type, texts as bytes.
long long touch(sqlite3_stmt *st)
{
    long long sum = 0;
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i) {
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER: sum += sqlite3_column_int64(st, i); break;
        case SQLITE_FLOAT: sum += (long long)sqlite3_column_double(st, i); break;
        case SQLITE_TEXT: sum += sqlite3_column_bytes(st, i) + (sqlite3_column_text(st, i) != nullptr); break;
        default: break;
        }
    }
    return sum;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // bench_server [--scale F] [--rows N] [--cached-only] [part of a case name]: only the cases that match.
    QString only;
    double scale = 1;
    int tableRows = 5000;
    bool cachedOnly = false;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--scale") && i + 1 < args.size())
            scale = args[++i].toDouble();
        else if (args[i] == QLatin1String("--rows") && i + 1 < args.size())
            tableRows = args[++i].toInt();
        else if (args[i] == QLatin1String("--cached-only"))
            cachedOnly = true;
        else
            only = args[i];
    }
    if (!(scale > 0) || tableRows < 28) {
        std::fprintf(stderr, "bench_server: --scale must be a positive number, --rows at least 28\n");
        return 2;
    }
    QTemporaryDir dir;
    auto session = srv::Session::open(dir.filePath("bench.db"));
    sqlite3 *db = session->handle();
    const QByteArray table = "DROP TABLE IF EXISTS Billing__bchMaster;"
        "CREATE TABLE Billing__bchMaster (IDNum TEXT COLLATE TSQL PRIMARY KEY, HospNum TEXT COLLATE TSQL,"
        " LastName TEXT COLLATE TSQL, FirstName TEXT COLLATE TSQL, Amount MONEY, AdmDate DATETIME COLLATE TSQLDATE);"
        "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < " + QByteArray::number(tableRows) + ") "
        "INSERT INTO Billing__bchMaster SELECT n, 'H' || n, "
        " CASE n % 5 WHEN 0 THEN 'Nuñez' || (n % 97) WHEN 1 THEN 'ÉCIJA' || (n % 89) ELSE 'Name' || (n % 97) END,"
        " 'F' || n, n * 1.25,"
        " '2022-03-' || printf('%02d', 1 + n % 28) || ' 00:00:00.000' FROM c;";
    sqlite3_exec(db, table.constData(), nullptr, nullptr, nullptr);

    // A procedure doing one point select, as most lookups do: registered to
    // read once, and the same as a read-only one in its own transaction.
    const auto pointSelect = [](srv::ProcContext &ctx, const QVariantList &args) {
        ctx.addResult(ctx.query(QStringLiteral("SELECT * FROM Billing__bchMaster WHERE IDNum = ?"), {args.value(0)}));
    };
    srv::registerProcedure(QStringLiteral("Billing"), QStringLiteral("sp_bench_PointSelect"), 1, 1, pointSelect,
                           srv::ProcAccess::ReadsOnce);
    srv::registerProcedure(QStringLiteral("Billing"), QStringLiteral("sp_bench_PointSelectTx"), 1, 1, pointSelect,
                           srv::ProcAccess::ReadOnly);

    const Case cases[] = {
        {"point select",
         "Select * from Billing..bchMaster where IDNum = '%1'",
         "SELECT * FROM Billing__bchMaster WHERE IDNum = ?", {"%1"}},
        {"isnull + concat",
         "Select isnull(LastName,'') + ', ' + isnull(FirstName,'') as Name, Amount From Billing..bchMaster Where IDNum = '%1'",
         "SELECT ifnull(LastName,'') || ', ' || ifnull(FirstName,''), Amount FROM Billing__bchMaster WHERE IDNum = ?", {"%1"},
         20000, false,
         "SELECT ifnull(LastName,?) || ? || ifnull(FirstName,?), Amount FROM Billing__bchMaster WHERE IDNum = ?",
         {"", ", ", "", "%1"}},
        {"concat, 5000 rows",
         "Select isnull(LastName,'') + ', ' + isnull(FirstName,'') as Name From Billing..bchMaster Where Amount > %1",
         "SELECT ifnull(LastName,'') || ', ' || ifnull(FirstName,'') FROM Billing__bchMaster WHERE Amount > ?", {"-%1"}, 200},
        {"date range count",
         "Select count(*) as n from Billing..bchMaster where AdmDate >= '%1' and AdmDate < '%2'",
         "SELECT count(*) FROM Billing__bchMaster WHERE AdmDate >= ? AND AdmDate < ?",
         {"%1", "%2"}, 20000, true},
        {"update one row",
         "Update Billing..bchMaster set Amount = '%1.25' where IDNum = '%1'",
         "UPDATE Billing__bchMaster SET Amount = ? WHERE IDNum = ?", {"%1.25", "%1"}},
        {"procedure, point select",
         "Billing..sp_bench_PointSelect '%1'",
         "SELECT * FROM Billing__bchMaster WHERE IDNum = ?", {"%1"}},
        {"procedure in a transaction",
         "Billing..sp_bench_PointSelectTx '%1'",
         "SELECT * FROM Billing__bchMaster WHERE IDNum = ?", {"%1"}, 20000, false, nullptr, {}, Case::Tx::Own},
        {"procedure, caller's tx",
         "Billing..sp_bench_PointSelectTx '%1'",
         "SELECT * FROM Billing__bchMaster WHERE IDNum = ?", {"%1"}, 20000, false, nullptr, {}, Case::Tx::Caller},
        {"convert 101, 5000 rows",
         "Select max(convert(varchar(10), AdmDate, 101)) as d from Billing..bchMaster where Amount > %1",
         "SELECT max(substr(AdmDate, 6, 2) || '/' || substr(AdmDate, 9, 2) || '/' || substr(AdmDate, 1, 4))"
         " FROM Billing__bchMaster WHERE Amount > ?", {"-%1"}, 200},
        {"sort 5000 names",
         "Select LastName from Billing..bchMaster where Amount > %1 order by LastName",
         "SELECT LastName FROM Billing__bchMaster WHERE Amount > ? ORDER BY LastName", {"-%1"}, 200},
    };

    // COUNT runs scaled, at least ten (the warm-up runs a tenth of them).
    const auto scaled = [scale](int count) { return std::max(10, int(count * scale)); };
    std::printf("%-26s %11s %11s %7s %11s %11s %7s %12s\n", "command", "program us", "SQLite us", "ratio",
                "program CPU", "SQLite CPU", "ratio", "uncached us");
    for (const Case &c : cases) {
        if (!only.isEmpty() && !QString::fromLatin1(c.name).contains(only))
            continue;
        const int n = scaled(c.runs);
        // Directly on SQLite, prepared once, every value read.
        sqlite3_stmt *st = nullptr, *allBound = nullptr;
        sqlite3_prepare_v2(db, c.sql, -1, &st, nullptr);
        if (c.allBound)
            sqlite3_prepare_v2(db, c.allBound, -1, &allBound, nullptr);
        // Statements stepped around the runs (the loop's first and last) and
        // around each run, prepared once.
        struct Around {
            sqlite3_stmt *loopStart = nullptr, *loopEnd = nullptr, *runStart = nullptr, *runEnd = nullptr;
        };
        sqlite3_stmt *begin = nullptr, *commit = nullptr, *savepoint = nullptr, *release = nullptr;
        Around around, aroundAgain;
        if (c.tx != Case::Tx::None) {
            sqlite3_prepare_v2(db, "BEGIN", -1, &begin, nullptr);
            sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
        }
        if (c.tx == Case::Tx::Own)
            aroundAgain = {nullptr, nullptr, begin, commit};
        if (c.tx == Case::Tx::Caller) {
            sqlite3_prepare_v2(db, "SAVEPOINT bench", -1, &savepoint, nullptr);
            sqlite3_prepare_v2(db, "RELEASE bench", -1, &release, nullptr);
            around = {begin, commit, nullptr, nullptr};
            aroundAgain = {begin, commit, savepoint, release};
        }
        const auto once = [](sqlite3_stmt *stmt) {
            if (stmt) {
                sqlite3_step(stmt);
                sqlite3_reset(stmt);
            }
        };
        long long sink = 0;
        auto runStatement = [&](sqlite3_stmt *stmt, const QStringList &params, int count, const Around &a = {}) {
            // A value without %1 is the same text at every run: made once.
            std::vector<QByteArray> fixed;
            for (const QString &p : params)
                fixed.push_back(p.contains(QLatin1Char('%')) ? QByteArray() : p.toUtf8());
            bench::Stopwatch t;
            once(a.loopStart);
            for (int i = 0; i < count; ++i) {
                once(a.runStart);
                for (int p = 0; p < params.size(); ++p) {
                    if (!fixed[size_t(p)].isNull()) {
                        sqlite3_bind_text(stmt, p + 1, fixed[size_t(p)].constData(), int(fixed[size_t(p)].size()),
                                          SQLITE_TRANSIENT);
                        continue;
                    }
                    const QByteArray v = fill(params[p], 1 + i % 28, c.day).toUtf8();
                    sqlite3_bind_text(stmt, p + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
                }
                while (sqlite3_step(stmt) == SQLITE_ROW)
                    sink += touch(stmt);
                sqlite3_reset(stmt);
                once(a.runEnd);
            }
            once(a.loopEnd);
            return t;
        };
        auto runDirect = [&](int count) { return runStatement(st, c.params, count, around); };

        auto run = [&](bool cached, int count) {
            session->setTranslationCache(cached);
            const bench::OwnStatements own; // the cases' texts, calls as written
            bench::Stopwatch timer;
            if (c.tx == Case::Tx::Caller)
                session->beginTransaction();
            for (int i = 0; i < count; ++i)
                session->execute(fill(c.tsql, 1 + i % 28, c.day));
            if (c.tx == Case::Tx::Caller)
                session->commit();
            return timer;
        };
        // Best of three rounds, the two alternating, so a busy machine
        // disturbs both alike.
        runDirect(n / 10);
        run(true, n / 10);
        Best direct, cached, bound, transaction;
        for (int round = 0; round < 3; ++round) {
            direct.add(runDirect(n));
            cached.add(run(true, n));
            if (allBound)
                bound.add(runStatement(allBound, c.allBoundParams, n));
            if (c.tx != Case::Tx::None)
                transaction.add(runStatement(st, c.params, n, aroundAgain));
        }
        for (sqlite3_stmt *stmt : {st, allBound, begin, commit, savepoint, release})
            sqlite3_finalize(stmt);
        const int uncachedRuns = std::max(1, n / 4);
        const double uncached = cachedOnly ? 0 : run(false, uncachedRuns).wallMs();
        session->setTranslationCache(true);
        printRow(c.name, n, cached, direct);
        std::printf(" %12.2f\n", uncached * 1000.0 / uncachedRuns);
        if (allBound) {
            printRow("  SQLite, every text bound", n, cached, bound);
            std::printf("\n");
        }
        if (c.tx != Case::Tx::None) {
            const bool own = c.tx == Case::Tx::Own;
            printRow(own ? "  SQLite, BEGIN .. COMMIT" : "  SQLite, SAVEPOINT each", n, cached, transaction);
            std::printf("\n");
            printRow("  SQLite: that vs the above", n, transaction, direct);
            std::printf("\n");
        }
        (void)sink;
    }

    // The collation alone: the same sort directly on SQLite, TSQL against
    // binary and against a collation of the bench's own that only compares
    // bytes (what SQLite's sorter costs with any collation but its built-in
    // binary one, which it compares inline), the three alternating round by
    // round so a change of core speed disturbs them alike.
    if (only.isEmpty() || QStringLiteral("collation").contains(only)) {
        const auto bytes = [](void *, int n1, const void *p1, int n2, const void *p2) {
            const int c = std::memcmp(p1, p2, size_t(std::min(n1, n2)));
            return c != 0 ? c : n1 - n2;
        };
        sqlite3_create_collation_v2(db, "BENCHBYTES", SQLITE_UTF8, nullptr, bytes, nullptr);
        sqlite3_stmt *tsqlSort = nullptr, *binarySort = nullptr, *bytesSort = nullptr;
        sqlite3_prepare_v2(db, "SELECT LastName FROM Billing__bchMaster ORDER BY LastName", -1, &tsqlSort, nullptr);
        sqlite3_prepare_v2(db, "SELECT LastName FROM Billing__bchMaster ORDER BY LastName COLLATE BINARY", -1,
                           &binarySort, nullptr);
        sqlite3_prepare_v2(db, "SELECT LastName FROM Billing__bchMaster ORDER BY LastName COLLATE BENCHBYTES", -1,
                           &bytesSort, nullptr);
        const int sorts = std::max(1, int(20 * scale));
        auto sortRound = [&](sqlite3_stmt *st) {
            bench::Stopwatch t;
            for (int i = 0; i < sorts; ++i) {
                while (sqlite3_step(st) == SQLITE_ROW)
                    touch(st);
                sqlite3_reset(st);
            }
            return t;
        };
        Best tsql, binary, byBytes;
        for (int round = 0; round < 7; ++round) {
            tsql.add(sortRound(tsqlSort));
            binary.add(sortRound(binarySort));
            byBytes.add(sortRound(bytesSort));
        }
        // The same ORDER BY read from an index on the column (in its
        // collation, as the program's name indexes are): no sorter runs,
        // the collation was called when the index was written.
        sqlite3_exec(db, "CREATE INDEX Billing__bchMaster_BenchName ON Billing__bchMaster (LastName)", nullptr,
                     nullptr, nullptr);
        sqlite3_stmt *indexRead = nullptr;
        sqlite3_prepare_v2(db, "SELECT LastName FROM Billing__bchMaster ORDER BY LastName", -1, &indexRead, nullptr);
        Best byIndex, binaryAgain;
        for (int round = 0; round < 7; ++round) {
            byIndex.add(sortRound(indexRead));
            binaryAgain.add(sortRound(binarySort));
        }
        sqlite3_finalize(indexRead);
        sqlite3_exec(db, "DROP INDEX Billing__bchMaster_BenchName", nullptr, nullptr, nullptr);
        sqlite3_finalize(tsqlSort);
        sqlite3_finalize(binarySort);
        sqlite3_finalize(bytesSort);
        printRow("collation TSQL vs binary", sorts, tsql, binary);
        std::printf("\n");
        printRow("  TSQL vs bytes compared", sorts, tsql, byBytes);
        std::printf("\n");
        printRow("  bytes compared vs binary", sorts, byBytes, binary);
        std::printf("\n");
        printRow("  TSQL index vs binary sort", sorts, byIndex, binaryAgain);
        std::printf("\n");
    }

    // The stored-procedure command form (callProcedure), as the program's
    // output-parameter calls use it; the two alternating, best of three.
    if (only.isEmpty() || QStringLiteral("callProcedure").contains(only)) {
        const int n = scaled(20000);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM Billing__bchMaster WHERE IDNum = ?", -1, &st, nullptr);
        auto runDirect = [&] {
            bench::Stopwatch t;
            for (int i = 0; i < n; ++i) {
                const QByteArray v = QByteArray::number(1 + i % 28);
                sqlite3_bind_text(st, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
                while (sqlite3_step(st) == SQLITE_ROW)
                    touch(st);
                sqlite3_reset(st);
            }
            return t;
        };
        auto runProgram = [&] {
            bench::Stopwatch t;
            for (int i = 0; i < n; ++i)
                session->callProcedure(QStringLiteral("Billing..sp_bench_PointSelect"),
                                       {QString::number(1 + i % 28)});
            return t;
        };
        Best direct, program;
        for (int round = 0; round < 3; ++round) {
            direct.add(runDirect());
            program.add(runProgram());
        }
        sqlite3_finalize(st);
        printRow("callProcedure, point sel.", n, program, direct);
        std::printf("\n");
    }
    std::printf("\nSQLite: the same statement prepared once, values bound, every column read\n"
                "(\"every text bound\": the texts the program binds bound there too)\n"
                "(the sort: the same ORDER BY, in the column's collation; the collation line\n"
                "sets it against a binary sort, and \"TSQL index\" the same ORDER BY read from\n"
                "an index on the column; convert: the same text built with substr).\n"
                "(\"BEGIN .. COMMIT\": the select between the two, both prepared once; caller's tx:\n"
                "the runs inside one transaction on both sides; \"SAVEPOINT each\": each select\n"
                "also between SAVEPOINT and RELEASE, prepared once).\n"
                "program: T-SQL text through the session with the translation cache;\n"
                "uncached: translated afresh every time (wall).\n"
                "Each figure per command, the best of the rounds; CPU: user + system of the process.\n");
    return 0;
}
