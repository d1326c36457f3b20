// The same work on both engines, side by side: a name search, posting charge
// lines on one visit, and a report's data command. Both databases get the
// same generated patients and lines.
//   bench_engines [--patients N] [--runs N] [--pg "host=... dbname=..."]
// Without --pg the connection in ZEVA_BENCH_PG is used; without either only
// the embedded server is measured.

#include "server/Server.h"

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

// Patients, one admission each, ten charge lines per admission.
void fill(srv::Session &s, int patients)
{
    s.runScript(QStringLiteral(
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
    double search = 0, post = 0, report = 0;
};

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

Figures measure(srv::Session &s, int runs)
{
    Figures f;
    f.search = timed(runs, [&] { s.execute(QStringLiteral("Billing..sp_ZEVA_LoadInPatients 'DELA CRUZ1', '', ''")); });
    int n = 0;
    f.post = timed(runs, [&] {
        s.execute(QStringLiteral("BILLING..sp_ZEVA_SaveCharges 'I', '500000', '100000', 'B%1', 'LB', 'CBC', '1', "
                                 "'150.50', 'EMP01', '301', 'D', 'AR01', '', 'PERSONAL', '', '', 'AR', '03/15/2024', "
                                 "'03/16/2024'").arg(++n));
    });
    f.report = timed(runs, [&] {
        s.execute(QStringLiteral("SELECT RevenueID, count(*) AS Lines, sum(Amount) AS Total FROM Billing..tbbilldailybill "
                                 "WHERE TransDate BETWEEN '03/01/2024' AND '03/31/2024 23:59:59' GROUP BY RevenueID"));
    });
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int patients = 20000, runs = 21;
    QString pg = qEnvironmentVariable("ZEVA_BENCH_PG");
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--patients")
            patients = args[++i].toInt();
        else if (args[i] == u"--runs")
            runs = args[++i].toInt();
        else if (args[i] == u"--pg")
            pg = args[++i];
    }
    QTemporaryDir dir;
    try {
        auto lite = srv::Session::open(dir.filePath(QStringLiteral("bench.db")));
        fill(*lite, patients);
        const Figures a = measure(*lite, runs);
        Figures b;
        const bool havePg = !pg.isEmpty();
        if (havePg) {
            auto post = srv::Session::open(pg);
            fill(*post, patients);
            b = measure(*post, runs);
        }
        out() << QStringLiteral("%1 patients, %2 lines; median of %3 runs, ms\n").arg(patients).arg(patients * 10).arg(runs);
        out() << QStringLiteral("%1 %2 %3\n").arg(QStringLiteral("work"), -28).arg(QStringLiteral("SQLite"), 10)
                     .arg(havePg ? QStringLiteral("PostgreSQL") : QStringLiteral("(no --pg)"), 12);
        auto row = [&](const char *what, double x, double y) {
            out() << QStringLiteral("%1 %2 %3\n").arg(QLatin1String(what), -28).arg(x, 10, 'f', 2)
                         .arg(havePg ? QString::number(y, 'f', 2) : QStringLiteral("-"), 12);
        };
        row("search (name prefix)", a.search, b.search);
        row("posting (one charge line)", a.post, b.post);
        row("report (month by revenue)", a.report, b.report);
    } catch (const srv::SqlError &e) {
        fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    out().flush();
    return 0;
}
