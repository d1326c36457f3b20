// Times the printing of a 2,000-line statement of account (with running
// balance) to PDF through the statement window, from the print command to the
// written file; beside it, the statement's lines read with direct SQLite.
// Prints figures; it is not a test.
//
//   bench_statements [database copy] [--source big.db] [--lines N] [--runs N]
//
// The copy is made from the source (default /work/bigdata/big.db) with
// "cp --reflink=auto" when it does not exist yet; the lines are added to the
// copy only, never to the source.

#include "app/AppGlobals.h"
#include "app/SharedConnection.h"
#include "ledger/frmPatientsLedger.h"
#include "ledger/frmStatementOfAccountOptions.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Testing.h"
#include "platform/forms/Ui.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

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

QString one(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    QString v;
    if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) != SQLITE_NULL)
        v = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return v;
}

void exec(sqlite3 *db, const QString &sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", err);
        std::exit(2);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QString file, source = QStringLiteral("/work/bigdata/big.db");
    int lines = 2000, runs = 11;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--source") && i + 1 < args.size())
            source = args[++i];
        else if (args[i] == QLatin1String("--lines") && i + 1 < args.size())
            lines = args[++i].toInt();
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else
            file = args[i];
    }
    if (file.isEmpty())
        file = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QStringLiteral("/zeva-bench-statements.db");
    if (!QFileInfo::exists(file)) {
        out() << "Copying " << source << " to " << file << " ...\n";
        out().flush();
        if (QProcess::execute(QStringLiteral("cp"), {QStringLiteral("--reflink=auto"), source, file}) != 0) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(source));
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

    // The visit: a discharged admission; its lines are topped up to LINES.
    QString id = one(raw, QStringLiteral("SELECT IDNum FROM Billing__tbbilldailybill WHERE RefNum = 'BENCHSOA' LIMIT 1"));
    if (id.isEmpty())
        id = one(raw, QStringLiteral("SELECT IDNum FROM Patient_Data__tbPatient WHERE dcrdate IS NOT NULL "
                                     "ORDER BY IDNum LIMIT 1 OFFSET 5000"));
    const QString hosp = one(raw, QStringLiteral("SELECT HospNum FROM Patient_Data__tbPatient WHERE IDNum = '%1'").arg(id));
    const int have = one(raw, QStringLiteral("SELECT count(*) FROM Billing__tbbilldailybill WHERE IDNum = '%1'").arg(id)).toInt();
    if (have < lines) {
        exec(raw, QStringLiteral("BEGIN"));
        const char *codes[5][4] = {{"LB", "D", "H", "1250.50"}, {"RM", "D", "H", "3000"}, {"MD", "P", "F", "2500"},
                                   {"CP", "C", "S", "1000.25"}, {"PX", "C", "M", "750"}};
        for (int i = have; i < lines; ++i) {
            const auto &c = codes[i % 5];
            exec(raw, QStringLiteral("INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, "
                                     "Description, Amount, DrCr, LGRP, AccountNum, TransDate, UserID) VALUES ('%1', '%2', "
                                     "'BENCHSOA', '%3', 'X%4', 'BENCH LINE %4', %5, '%6', '%7', '', "
                                     "'2024-01-01 08:00:00.000', 'BENCH')")
                          .arg(id, hosp, QLatin1String(c[0]))
                          .arg(i)
                          .arg(QLatin1String(c[3]), QLatin1String(c[1]), QLatin1String(c[2])));
        }
        exec(raw, QStringLiteral("INSERT INTO Billing__tbZevaMaster (IDNum, HospNum, PatientType, AccountNum) "
                                 "SELECT IDNum, HospNum, 'I', AccountNum FROM Patient_Data__tbPatient WHERE IDNum = '%1' "
                                 "ON CONFLICT (IDNum) DO NOTHING").arg(id));
        exec(raw, QStringLiteral("COMMIT"));
    }
    out() << "Database " << file << ": admission " << id << " of patient " << hosp << ", "
          << one(raw, QStringLiteral("SELECT count(*) FROM Billing__tbbilldailybill WHERE IDNum = '%1'").arg(id))
          << " lines; " << runs << " runs\n";
    out().flush();

    forms::ScriptedUi ui;
    EmployeeCode = QStringLiteral("BENCH");
    ClientName = QStringLiteral("BENCH");
    ReportFolder = QStringLiteral("/nonexistent/REPORTS_BENCH");
    registerLedgerForms();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("statement.pdf"));
    forms::printer().setOutputFormat(QPrinter::PdfFormat);
    forms::printer().setOutputFileName(pdf);
    std::vector<double> window, direct;
    qint64 size = 0;
    auto *f = qobject_cast<frmStatementOfAccountOptions *>(forms::form(QStringLiteral("frmStatementOfAccountOptions")));
    f->HospNum = hosp;
    f->AdmissionNumber = id;
    f->show();
    for (int r = 0; r <= runs; ++r) {
        QFile::remove(pdf);
        QElapsedTimer t;
        t.start();
        f->cmdOptions(0)->click(); // format 6, with running balance, printed directly
        const double ms = t.nsecsElapsed() / 1e6;
        size = QFileInfo(pdf).size();
        if (r > 0)
            window.push_back(ms);
        t.restart();
        one(raw, QStringLiteral("SELECT count(*) || ' ' || sum(NetAmount) FROM Billing__tbbilldailybill WHERE IDNum = '%1'").arg(id));
        if (r > 0)
            direct.push_back(t.nsecsElapsed() / 1e6);
    }
    if (!ui.messages().isEmpty()) {
        std::fprintf(stderr, "message: %s\n", qPrintable(ui.texts().join(QLatin1Char('\n'))));
        return 1;
    }
    out() << "Statement with running balance to PDF (" << size << " bytes), median of " << runs << ": "
          << QString::number(median(window), 'f', 1) << " ms (target < 1000 ms)\n";
    out() << "Direct SQLite, the same lines' count and sum: " << QString::number(median(direct), 'f', 2) << " ms\n";
    return 0;
}
