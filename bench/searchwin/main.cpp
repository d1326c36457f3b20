// Times searches through the patient search list's own code path (the
// search box, the Search button, the list filled row by row) on a large
// hospital, beside the bare command the window sends. Prints figures; it is
// not a test.
//
//   bench_searchwin [database] [--patients N] [--visits N] [--runs N] [--only WHAT]
//
// --only runs one kind of search: prefix, admission, hospital, broad or
// inpatients (for a profile of that search alone).
//
// A database that does not exist yet is made by tools/bigdata, which must
// be built beside this program.

#include "app/AppGlobals.h"
#include "bench/common/BenchSupport.h"
#include "lookup/search/SearchForms.h"
#include "lookup/search/frmSearcher.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

using bench::median;
using bench::out;

QStringList sample(sqlite3 *db, const char *sql, int count)
{
    QStringList values;
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    sqlite3_bind_int(s, 1, count);
    while (sqlite3_step(s) == SQLITE_ROW)
        values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return values;
}

// Medians; CPU: user + system time of the process over the same stretch.
struct Figure {
    double windowMs = 0;  // through the window
    double commandMs = 0; // the same command alone
    double windowCpuMs = 0, commandCpuMs = 0;
    double meanRows = 0;
};

// Types each text into the search box and presses Search.
Figure time(frmSearcher &f, const QStringList &texts)
{
    std::vector<double> window, command, windowCpu, commandCpu;
    double rows = 0;
    for (const QString &t : texts) {
        forms::setText(f.txtSearch, t);
        // Once untimed: the window and its command then both find the
        // search's pages in memory (else the window alone reads them from
        // disk, and its time says more of the disk than of the window).
        f.cmdFind->click();
        SharedConnection().clearCommandLog();
        bench::Stopwatch timer;
        f.cmdFind->click();
        window.push_back(timer.wallMs());
        windowCpu.push_back(timer.cpuMs());
        rows += f.lvwLookUp->topLevelItemCount();
        // The command the window sent, alone.
        const QString sql = SharedConnection().commandLog().value(0).sql;
        timer.start();
        SharedConnection().execute(db::HandWritten(sql));
        command.push_back(timer.wallMs());
        commandCpu.push_back(timer.cpuMs());
    }
    return {median(window), median(command), median(windowCpu), median(commandCpu),
            texts.isEmpty() ? 0 : rows / texts.size()};
}

// The broad search's SQL run straight on SQLite (the same statement the
// procedure prepares, every value read as text), for comparison: the median
// wall time, and in CPU_MS the median CPU time.
double directBroad(sqlite3 *db, const QString &prefix, int runs, long *rowsOut, double *cpuMs)
{
    const QString select = QStringLiteral(
        "SELECT a.HospNum AS HospNum, a.IDNum AS IDNum, m.LastName AS LastName, m.FirstName AS FirstName, "
        "m.MiddleName AS MiddleName, a.AdmDate AS AdmDate, a.DcrDate AS dcrDate, a.BillingDate AS BillingDate, "
        "a.AccountNum AS AccountNum, '%1' AS PatientType, c.Company AS Company FROM Patient_Data__tbMaster m "
        "JOIN %2 a ON a.HospNum = m.HospNum LEFT JOIN Build_File__tbCoCompany c ON c.AccountNum = a.AccountNum "
        "WHERE m.LastName >= ? AND m.LastName < ?");
    const QString sql = QStringLiteral("SELECT HospNum, IDNum, LastName, FirstName, MiddleName, AdmDate, dcrDate, "
                                       "BillingDate, AccountNum, PatientType, Company FROM (%1 UNION ALL %2) "
                                       "ORDER BY LastName, FirstName, MiddleName, HospNum, AdmDate DESC, IDNum DESC")
                            .arg(select.arg(QStringLiteral("IN"), QStringLiteral("Patient_Data__tbPatient")),
                                 select.arg(QStringLiteral("OUT"), QStringLiteral("Patient_Data__tbOutPatient")));
    const QByteArray text = sql.toUtf8();
    const QByteArray lo = prefix.toUtf8(), hi = (prefix + QChar(0xFFFF)).toUtf8();
    std::vector<double> times, cpu;
    for (int r = 0; r < runs; ++r) {
        bench::Stopwatch t;
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, text.constData(), -1, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
            return -1;
        }
        for (int i = 1; i <= 4; i += 2) {
            sqlite3_bind_text(s, i, lo.constData(), int(lo.size()), SQLITE_STATIC);
            sqlite3_bind_text(s, i + 1, hi.constData(), int(hi.size()), SQLITE_STATIC);
        }
        long rows = 0;
        size_t bytes = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < 11; ++c)
                bytes += size_t(sqlite3_column_bytes(s, c)) + (sqlite3_column_text(s, c) ? 1 : 0);
        }
        sqlite3_finalize(s);
        times.push_back(t.wallMs());
        cpu.push_back(t.cpuMs());
        *rowsOut = rows;
        (void)bytes;
    }
    *cpuMs = median(cpu);
    return median(times);
}

void report(const char *what, const Figure &fig)
{
    out() << QStringLiteral("%1  window median %2 ms  command alone %3 ms  rows %4  CPU %5 / %6 ms\n")
                 .arg(QString::fromLatin1(what), -34)
                 .arg(fig.windowMs, 8, 'f', 2)
                 .arg(fig.commandMs, 8, 'f', 2)
                 .arg(fig.meanRows, 8, 'f', 1)
                 .arg(fig.windowCpuMs, 0, 'f', 2)
                 .arg(fig.commandCpuMs, 0, 'f', 2);
    out().flush();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QString file;
    int patients = 100000, visits = 1000000, runs = 21;
    QString only;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--patients") && i + 1 < args.size())
            patients = args[++i].toInt();
        else if (args[i] == QLatin1String("--visits") && i + 1 < args.size())
            visits = args[++i].toInt();
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--only") && i + 1 < args.size())
            only = args[++i];
        else
            file = args[i];
    }
    if (file.isEmpty())
        file = QStandardPaths::writableLocation(QStandardPaths::TempLocation)
            + QStringLiteral("/zeva-bench-searchwin.db");
    if (!QFileInfo::exists(file)) {
        const QString bigdata =
            QDir(app.applicationDirPath()).filePath(QStringLiteral("../../tools/bigdata/bigdata"));
        if (!QFileInfo(bigdata).isExecutable()) {
            std::fprintf(stderr, "build tools/bigdata first (looked for %s)\n", qPrintable(bigdata));
            return 1;
        }
        out() << "Generating with " << QDir::cleanPath(bigdata) << " ...\n";
        out().flush();
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        // The searches read patients and visits; a few ledger lines suffice.
        p.start(bigdata, {QStringLiteral("--patients"), QString::number(patients), QStringLiteral("--visits"),
                          QString::number(visits), QStringLiteral("--lines"), QString::number(visits), file});
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            std::fprintf(stderr, "bigdata failed\n");
            return 1;
        }
    }
    try {
        SharedConnectionPtr() = db::Connection::open(file);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(file), e.what());
        return 1;
    }
    sqlite3 *raw = SharedConnection().session().handle();
    auto count = [&](const char *table) {
        return sample(raw, qPrintable(QStringLiteral("SELECT count(*) FROM %1 LIMIT ?").arg(QLatin1String(table))), 1)
            .value(0);
    };
    out() << "Database " << file << ": " << count("Patient_Data__tbMaster") << " patients, "
          << count("Patient_Data__tbPatient") << " admissions, " << count("Patient_Data__tbOutPatient")
          << " consultations; " << runs << " runs each\n";

    // Search values drawn from the data itself.
    const char *shuffle = " ORDER BY (rowid * 2654435761) % 4294967296 LIMIT ?";
    const QStringList last = sample(raw, qPrintable(QStringLiteral("SELECT LastName FROM Patient_Data__tbMaster")
                                                     + QLatin1String(shuffle)), runs);
    const QStringList hosp = sample(raw, qPrintable(QStringLiteral("SELECT HospNum FROM Patient_Data__tbMaster")
                                                     + QLatin1String(shuffle)), runs);
    const QStringList ids = sample(raw, qPrintable(QStringLiteral("SELECT IDNum FROM Patient_Data__tbPatient")
                                                    + QLatin1String(shuffle)), runs);
    QStringList byPrefix, byAdmission, byHosp;
    for (int i = 0; i < runs; ++i) {
        byPrefix << last.value(i).left(4);
        byAdmission << ids.value(i);
        byHosp << QStringLiteral("H") + hosp.value(i);
    }

    // No boxes shown, no ledger registered: a single hit opens nothing.
    forms::ScriptedUi ui;
    registerSearchForms();
    auto &f = forms::get<frmSearcher>();
    f.show();
    auto wanted = [&only](const char *what) { return only.isEmpty() || only == QLatin1String(what); };
    time(f, byPrefix.mid(0, 3)); // warm-up
    if (wanted("prefix"))
        report("name prefix (4 letters), both", time(f, byPrefix));
    if (wanted("admission"))
        report("admission number, both", time(f, byAdmission));
    if (wanted("hospital"))
        report("\"H\" + hospital number, both", time(f, byHosp));
    // A broad search: every visit of every patient whose last name begins
    // with B, through the window, through the connection alone and straight
    // on SQLite.
    if (wanted("broad")) {
        const int broadRuns = std::min(runs, 9);
        const Figure broad = time(f, QStringList(broadRuns, QStringLiteral("B")));
        report("broad search \"B\", both", broad);
        long directRows = 0;
        double directCpu = 0;
        const double direct = directBroad(raw, QStringLiteral("B"), broadRuns, &directRows, &directCpu);
        const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0; };
        out() << QStringLiteral("%1  direct SQLite %2 ms (%3 rows)  window/command %4x  window/direct %5x"
                                "  command/direct %6x\n")
                     .arg(QStringLiteral("broad search \"B\""), -34)
                     .arg(direct, 8, 'f', 2)
                     .arg(directRows)
                     .arg(ratio(broad.windowMs, broad.commandMs), 0, 'f', 2)
                     .arg(ratio(broad.windowMs, direct), 0, 'f', 2)
                     .arg(ratio(broad.commandMs, direct), 0, 'f', 2);
        out() << QStringLiteral("%1  CPU: direct %2 ms  window/command %3x  window/direct %4x  command/direct %5x\n")
                     .arg(QStringLiteral("broad search \"B\""), -34)
                     .arg(directCpu, 8, 'f', 2)
                     .arg(ratio(broad.windowCpuMs, broad.commandCpuMs), 0, 'f', 2)
                     .arg(ratio(broad.windowCpuMs, directCpu), 0, 'f', 2)
                     .arg(ratio(broad.commandCpuMs, directCpu), 0, 'f', 2);
        out().flush();
    }
    if (wanted("inpatients")) {
        forms::setValue(f.optPatientType(1), 1);
        report("\"H\" + hospital number, in-patients", time(f, byHosp));
    }
    if (!ui.texts().isEmpty())
        out() << ui.texts().size() << " searches found nothing\n";
    forms::resetForms();
    return 0;
}
