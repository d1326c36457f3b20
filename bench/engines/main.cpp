// The same work on both engines, side by side: a name search, posting charge
// lines on one visit, and report commands. Both databases get the same data:
// generated here (small, the default), or a prepared embedded database such
// as bigdata writes, copied into PostgreSQL as the admin tool copies.
//   bench_engines [--patients N] [--runs N] [--pg "host=... dbname=..."]
//   bench_engines --database big.db [--runs N] [--pg "host=... dbname=..."]
// Without --pg the connection in ZEVA_BENCH_PG is used; without either only
// the embedded server is measured. A PostgreSQL database that already holds
// ledger lines is measured as it stands (the copy of a large database takes
// long: make it once). Postings are rolled back, so a prepared database stays
// as it was generated.

#include "server/Server.h"
#include "server/core/Postgres.h"
#include "server/procs/rules/ReportDays.h"
#include "tools/zevaadmin/Admin.h"
#include "bench/common/BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

const char *kNames[] = {"DELA CRUZ", "SANTOS", "REYES", "BAUTISTA", "GARCIA", "MENDOZA", "TORRES", "DEL ROSARIO",
                        "CASTILLO", "VILLANUEVA", "RAMOS", "AQUINO", "NAVARRO", "SALVADOR", "PEÑA", "DELGADO"};

// Patients, one admission each, ten charge lines per admission; the clerk
// who posts them (every writer checks its user is on file).
void fill(srv::Session &s, int patients)
{
    s.runScript(QStringLiteral(
        "INSERT INTO password__tbpasswordmain (employeeid, lastname, firstname, PasswordHash, isActive) "
        "VALUES ('EMP01', 'BENCH', 'CLERK', 'no log-in', 1);"
        "INSERT INTO Build_File__tbCoRevenueCode (RevenueID, ItemName, DrCr, LGRP) VALUES ('LB', 'LABORATORY', 'D', 'H');"
        "INSERT INTO Build_File__tbCoExam (RevenueID, ItemID, Description) VALUES ('LB', 'CBC', 'COMPLETE BLOOD COUNT');"));
    s.beginTransaction();
    for (int i = 0; i < patients; ++i) {
        const QString hosp = QStringLiteral("%1").arg(100000 + i);
        const QString id = QStringLiteral("%1").arg(500000 + i);
        s.runQuery(QStringLiteral("INSERT INTO Patient_Data__tbMaster (HospNum, LastName, FirstName) VALUES (?, ?, ?)"),
                   {hosp, QString::fromUtf8(kNames[i % 16]) + QString::number(i % 97), QStringLiteral("JUAN")});
        s.runQuery(QStringLiteral("INSERT INTO Patient_Data__tbPatient (IDNum, HospNum, AccountNum, AdmDate) VALUES "
                                  "(?, ?, 'PERSONAL', ?)"),
                   {id, hosp, QStringLiteral("2024-%1-%2 08:00:00.000").arg(1 + i % 12, 2, 10, QChar(u'0'))
                                  .arg(1 + i % 28, 2, 10, QChar(u'0'))});
        s.runQuery(QStringLiteral("INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum, "
                                  "AccountStatus) VALUES (?, ?, 'I', 'PERSONAL', '0')"),
                   {id, hosp});
        for (int k = 0; k < 10; ++k)
            s.runQuery(QStringLiteral("INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, "
                                      "Quantity, Amount, DrCr, LGRP, TransDate) VALUES (?, ?, ?, 'LB', 'CBC', 1, ?, "
                                      "'D', 'H', ?)"),
                       {id, hosp, QStringLiteral("F%1").arg(i), 100.25 + k,
                        QStringLiteral("2024-%1-15 09:00:00.000").arg(1 + i % 12, 2, 10, QChar(u'0'))});
    }
    s.commit();
}

struct Figures {
    double search = 0, post = 0, report = 0, aging = 0;
    // Round trips to the PostgreSQL server of one run of each.
    long long searchTrips = 0, postTrips = 0, reportTrips = 0, agingTrips = 0;
};

// The round trips one run of FN takes (after the timed runs: statements
// prepared, tables known).
long long counted(srv::Session &s, const std::function<void()> &fn)
{
    const long long before = srv::roundTrips(s);
    fn();
    return srv::roundTrips(s) - before;
}

double timed(int runs, const std::function<void()> &fn)
{
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        fn();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return median(ms);
}

// What the work is done on: a name to search, a visit to post on, a code,
// the user who posts.
struct Target {
    QString name, idNum, hospNum, account, revenue, item, user;
};

QString first(srv::Session &s, const QString &sql, const QVariantList &params = {})
{
    const bench::OwnStatements own;
    const srv::ResultSet r = s.runQuery(sql, params);
    return r.rows.empty() || r.rows.front().isEmpty() ? QString() : r.rows.front().front().toString().trimmed();
}

// The first admission of the data (by number) and its patient's surname.
Target targetOf(srv::Session &s)
{
    Target t;
    const srv::ResultSet v = s.runQuery(QStringLiteral(
        "SELECT IDNum, HospNum, AccountNum FROM Patient_Data__tbPatient ORDER BY IDNum LIMIT 1"));
    if (v.rows.empty())
        throw srv::SqlError(QStringLiteral("the database holds no admission"));
    t.idNum = v.rows.front().value(0).toString().trimmed();
    t.hospNum = v.rows.front().value(1).toString().trimmed();
    t.account = v.rows.front().value(2).toString().trimmed();
    t.name = first(s, QStringLiteral("SELECT LastName FROM Patient_Data__tbMaster WHERE HospNum = ?"), {t.hospNum});
    const srv::ResultSet code = s.runQuery(
        QStringLiteral("SELECT RevenueID, ItemID FROM Build_File__tbCoExam ORDER BY RevenueID, ItemID LIMIT 1"));
    if (code.rows.empty())
        throw srv::SqlError(QStringLiteral("the database holds no examination code"));
    t.revenue = code.rows.front().value(0).toString().trimmed();
    t.item = code.rows.front().value(1).toString().trimmed();
    t.user = first(s, QStringLiteral("SELECT employeeid FROM password__tbpasswordmain ORDER BY employeeid LIMIT 1"));
    if (t.user.isEmpty())
        throw srv::SqlError(QStringLiteral("the database holds no user to post as"));
    return t;
}

QString q(const QString &v)
{
    return QLatin1Char('\'') + QString(v).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

Figures measure(srv::Session &s, int runs)
{
    // The workload is the benchmark's own texts, the same on both engines.
    const bench::OwnStatements own;
    const Target t = targetOf(s);
    Figures f;
    const auto search = [&] { s.execute(QStringLiteral("Billing..sp_ZEVA_LoadInPatients %1, '', ''").arg(q(t.name))); };
    f.search = timed(runs, search);
    f.searchTrips = counted(s, search);
    int n = 0;
    const auto post = [&] {
        s.beginTransaction();
        s.execute(QStringLiteral("BILLING..sp_ZEVA_SaveCharges 'I', %1, %2, 'B%3', %4, %5, '1', "
                                 "'150.50', %6, '301', 'D', 'AR01', '', %7, '', '', 'AR', '03/15/2024', "
                                 "'03/16/2024'")
                      .arg(q(t.idNum), q(t.hospNum))
                      .arg(++n)
                      .arg(q(t.revenue), q(t.item), q(t.user), q(t.account)));
        s.rollback();
    };
    f.post = timed(runs, post);
    f.postTrips = counted(s, post);
    // March 2024: from its first midnight, before the midnight after its last day.
    const QString from = srv::reportdays::dayStart(QDate(2024, 3, 1)),
                  before = srv::reportdays::dayAfter(QDate(2024, 3, 31));
    const auto report = [&] {
        s.execute(QStringLiteral("SELECT RevenueID, count(*) AS Lines, sum(Amount) AS Total FROM Billing..tbbilldailybill "
                                 "WHERE TransDate >= '%1' AND TransDate < '%2' GROUP BY RevenueID")
                      .arg(from, before));
    };
    f.report = timed(runs, report);
    f.reportTrips = counted(s, report);
    const auto aging = [&] {
        // The procedure takes its last day whole.
        s.execute(QStringLiteral("Billing..sp_Zeva_RepAging '03/01/2024', '03/31/2024', '', '', '1', '1'"));
    };
    f.aging = timed(std::max(1, runs / 4), aging);
    f.agingTrips = counted(s, aging);
    return f;
}

// The prepared database's rows into the PostgreSQL one, unless that one
// already holds ledger lines.
void copyInto(const QString &file, const QString &pg)
{
    {
        auto post = srv::Session::open(pg);
        if (!first(*post, QStringLiteral("SELECT IDNum FROM Billing__tbbilldailybill LIMIT 1")).isEmpty())
            return;
    }
    QTextStream said(stdout), err(stderr);
    QElapsedTimer t;
    t.start();
    if (admin::copyDatabase(file, pg, said, err) != 0)
        throw srv::SqlError(QStringLiteral("the copy into PostgreSQL failed"));
    said << "copied into PostgreSQL in " << t.elapsed() / 1000 << " s\n";
    said.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int patients = 20000, runs = 21;
    QString pg = qEnvironmentVariable("ZEVA_BENCH_PG"), prepared;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--patients")
            patients = args[++i].toInt();
        else if (args[i] == u"--runs")
            runs = args[++i].toInt();
        else if (args[i] == u"--pg")
            pg = args[++i];
        else if (args[i] == u"--database")
            prepared = args[++i];
    }
    QTemporaryDir dir;
    try {
        const bool havePg = !pg.isEmpty();
        QString lines;
        Figures a, b;
        {
            auto lite = srv::Session::open(prepared.isEmpty() ? dir.filePath(QStringLiteral("bench.db")) : prepared);
            if (prepared.isEmpty())
                fill(*lite, patients);
            lines = first(*lite, QStringLiteral("SELECT count(*) FROM Billing__tbbilldailybill"));
            a = measure(*lite, runs);
        }
        if (havePg) {
            if (!prepared.isEmpty())
                copyInto(prepared, pg);
            auto post = srv::Session::open(pg);
            if (prepared.isEmpty())
                fill(*post, patients);
            b = measure(*post, runs);
        }
        out() << (prepared.isEmpty() ? QStringLiteral("%1 patients").arg(patients) : prepared)
              << QStringLiteral(", %1 in-patient lines; median of %2 runs, ms\n").arg(lines).arg(runs);
        out() << QStringLiteral("%1 %2 %3\n").arg(QStringLiteral("work"), -28).arg(QStringLiteral("SQLite"), 10)
                     .arg(havePg ? QStringLiteral("PostgreSQL") : QStringLiteral("(no --pg)"), 12);
        auto row = [&](const char *what, double x, double y, long long trips) {
            out() << QStringLiteral("%1 %2 %3%4\n").arg(QLatin1String(what), -28).arg(x, 10, 'f', 2)
                         .arg(havePg ? QString::number(y, 'f', 2) : QStringLiteral("-"), 12)
                         .arg(havePg ? QStringLiteral("   %1 round trip%2").arg(trips).arg(trips == 1 ? "" : "s") : QString());
        };
        row("search (name prefix)", a.search, b.search, b.searchTrips);
        row("posting (one charge line)", a.post, b.post, b.postTrips);
        row("report (month by revenue)", a.report, b.report, b.reportTrips);
        row("report (aging of a month)", a.aging, b.aging, b.agingTrips);
    } catch (const srv::SqlError &e) {
        fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    out().flush();
    return 0;
}
