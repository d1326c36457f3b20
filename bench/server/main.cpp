// What the T-SQL translation costs per command, next to the same statement
// prepared once and run directly on SQLite. Prints figures.

#include "server/Server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

struct Case {
    const char *name;
    QString tsql;    // as the program sends it (%1 varies per run)
    const char *sql; // the same on SQLite
    QStringList params; // its values, %1 varying alike
};

double microsPer(int n, qint64 nanos)
{
    return double(nanos) / 1000.0 / n;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    auto session = srv::Session::open(dir.filePath("bench.db"));
    sqlite3 *db = session->handle();
    sqlite3_exec(db,
                 "DROP TABLE IF EXISTS Billing__bchMaster;"
                 "CREATE TABLE Billing__bchMaster (IDNum TEXT COLLATE TSQL PRIMARY KEY, HospNum TEXT COLLATE TSQL,"
                 " LastName TEXT COLLATE TSQL, FirstName TEXT COLLATE TSQL, Amount MONEY, AdmDate DATETIME COLLATE TSQLDATE);"
                 "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 5000) "
                 "INSERT INTO Billing__bchMaster SELECT n, 'H' || n, 'NAME' || (n % 97), 'F' || n, n * 1.25,"
                 " '2022-03-' || printf('%02d', 1 + n % 28) || ' 00:00:00.000' FROM c;",
                 nullptr, nullptr, nullptr);

    const Case cases[] = {
        {"point select",
         "Select * from Billing..tbZevaX where IDNum = '%1'",
         "SELECT * FROM Billing__bchMaster WHERE IDNum = ?", {"%1"}},
        {"isnull + concat",
         "Select isnull(LastName,'') + ', ' + isnull(FirstName,'') as Name, Amount From Billing..tbZevaX Where IDNum = '%1'",
         "SELECT ifnull(LastName,'') || ', ' || ifnull(FirstName,''), Amount FROM Billing__bchMaster WHERE IDNum = ?", {"%1"}},
        {"date range count",
         "Select count(*) as n from Billing..tbZevaX where AdmDate between '03/%1/2022' and '03/%1/2022' + ' 23:59:59'",
         "SELECT count(*) FROM Billing__bchMaster WHERE AdmDate BETWEEN ? AND ?",
         {"03/%1/2022", "03/%1/2022 23:59:59"}},
        {"update one row",
         "Update Billing..tbZevaX set Amount = '%1.25' where IDNum = '%1'",
         "UPDATE Billing__bchMaster SET Amount = ? WHERE IDNum = ?", {"%1.25", "%1"}},
    };

    const int n = 20000;
    std::printf("%-20s %12s %12s %12s %10s\n", "command", "SQLite us", "cached us", "uncached us", "translate");
    for (const Case &c : cases) {
        const QString tsql = QString(c.tsql).replace("tbZevaX", "bchMaster");
        // Directly on SQLite, prepared once.
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, c.sql, -1, &st, nullptr);
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < n; ++i) {
            for (int p = 0; p < c.params.size(); ++p) {
                const QByteArray v = c.params[p].arg(1 + i % 28).toUtf8();
                sqlite3_bind_text(st, p + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
            }
            while (sqlite3_step(st) == SQLITE_ROW) {
            }
            sqlite3_reset(st);
        }
        const qint64 direct = t.nsecsElapsed();
        sqlite3_finalize(st);

        auto run = [&](bool cached, int count) {
            session->setTranslationCache(cached);
            QElapsedTimer timer;
            timer.start();
            for (int i = 0; i < count; ++i)
                session->execute(tsql.arg(1 + i % 28));
            return timer.nsecsElapsed();
        };
        const qint64 cached = run(true, n);
        const qint64 uncached = run(false, n / 4);
        session->setTranslationCache(true);
        std::printf("%-20s %12.2f %12.2f %12.2f %9.1fx\n", c.name, microsPer(n, direct), microsPer(n, cached),
                    microsPer(n / 4, uncached), double(cached) / double(direct));
    }
    std::printf("\nSQLite: the statement prepared once, values bound. cached: T-SQL text through the\n"
                "session with the translation cache; uncached: translated afresh every time.\n");
    return 0;
}
