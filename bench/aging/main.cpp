// Times the aging window over a large database: from OK to the viewer with
// the first page drawn, and the whole report written as PDF; beside it, the
// same open balances summed with direct SQLite. Prints figures; it is not a
// test.
//
//   bench_aging [--source big.db] [--runs N] [--report detail|summary]
//
// The source (default big.db in the current folder, made by tools/bigdata) is only
// read: the aging procedure writes nothing.
//
// It also prints what a read on a connection of its own costs: the window's
// read opens one on a thread of its own for every OK (see ReadReport), so
// the aging procedure as the window sent it is run that way and on the
// window's connection, alternating, with the opening and closing alone.

#include "app/AppGlobals.h"
#include "app/ReportRunner.h"
#include "app/ReportViewerBase.h"
#include "bench/common/BenchSupport.h"
#include "server/procs/rules/ReportDays.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "platform/report/Export.h"
#include "platform/report/Render.h"
#include "reports/receivables/ReceivableForms.h"
#include "reports/receivables/frmAging.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <cstdio>
#include <thread>

using namespace bench;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ReportOptions options;
    if (!openLargeDatabase(app.arguments().mid(1), QStringLiteral("detail"), options))
        return 1;
    const QString which = options.report;
    const int runs = options.runs;
    sqlite3 *raw = SharedConnection().session().handle();

    forms::ScriptedUi ui;
    EmployeeCode = QStringLiteral("BENCH");
    ClientName = QStringLiteral("BENCH");
    ReportFolder = QStringLiteral("/nonexistent/REPORTS_BENCH");
    registerReceivableForms();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("aging.pdf"));
    std::vector<double> firstPage, firstPageCpu, full, direct, directBoth, procedure;
    // Wall and CPU time of the aging on a fresh connection, on the window's
    // connection, and of opening and closing one alone.
    std::vector<double> freshWall, freshCpu, warmWall, warmCpu, openWall, openCpu;
    int pages = 0;
    QString rows, outRows;
    for (int r = 0; r < runs; ++r) {
        ui.answer(forms::Answer::No); // the export question
        forms::ModalScript modal;
        QElapsedTimer t;
        Stopwatch okCpu;
        modal.on(QStringLiteral("frmReportViewervbModal"), [&](forms::Form &w) {
            // The document the viewer was handed.
            auto doc = static_cast<ReportViewerBase &>(w).document();
            QImage page = report::renderPageImage(*doc, 0, 96);
            firstPage.push_back(t.nsecsElapsed() / 1e6);
            firstPageCpu.push_back(okCpu.cpuMs());
            pages = doc->pageCount();
            QElapsedTimer p;
            p.start();
            report::exportFile(*doc, pdf, 31);
            full.push_back(firstPage.back() + p.nsecsElapsed() / 1e6);
            w.unload();
        });
        auto &f = forms::get<frmAging>();
        f.ReportType = which == QLatin1String("summary") ? QStringLiteral("Aging - Summary Report")
                                                         : QStringLiteral("Aging - Detail Report");
        f.show();
        f.dtpPeriod(0)->setDate(QDate(1990, 1, 1));
        f.dtpPeriod(1)->setDate(QDate::currentDate());
        forms::setValue(f.chkWithPF, 1);
        forms::setValue(f.chkWithCutoff, 1);
        t.start();
        okCpu.start();
        f.optOptions(0)->click();

        // The filling procedure alone, as the window sent it: the rest of
        // the first figure is the report engine.
        if (const double ms = rerunLogged(QStringLiteral("sp_Zeva_RepAging")); ms >= 0)
            procedure.push_back(ms);
        QString sent;
        for (const auto &e : SharedConnection().commandLog())
            if (e.sql.contains(QStringLiteral("sp_Zeva_RepAging"), Qt::CaseInsensitive))
                sent = e.sql;
        if (!sent.isEmpty()) {
            const db::Connection::Another another = SharedConnection().another();
            auto onOwnThread = [&](const QString &sql, std::vector<double> &wall, std::vector<double> &cpu) {
                const Stopwatch s;
                std::thread read([&] {
                    const OwnStatements own; // the logged text again
                    const auto conn = db::Connection::open(another);
                    if (!sql.isEmpty())
                        conn->execute(db::HandWritten(sql));
                });
                read.join();
                wall.push_back(s.wallMs());
                cpu.push_back(s.cpuMs());
            };
            onOwnThread(QString(), openWall, openCpu);
            onOwnThread(sent, freshWall, freshCpu);
            const OwnStatements own;
            const Stopwatch s;
            SharedConnection().execute(db::HandWritten(sent));
            warmWall.push_back(s.wallMs());
            warmCpu.push_back(s.cpuMs());
        }

        // The same open balances, straight: every receivable visit's lines
        // summed, in-patients (the figure this bench has always printed) and
        // out-patients (the report lists both kinds).
        // Up to the end of today: every instant before the next midnight.
        const QString before = srv::reportdays::dayAfter(QDate::currentDate());
        const QString discharged =
            QStringLiteral("p.dcrdate >= '1990-01-01 00:00:00.000' AND p.dcrdate < '%1'").arg(before);
        const DirectSums sums = directOpenBalances(raw, discharged, before);
        rows = sums.inPatients;
        outRows = sums.outPatients;
        direct.push_back(sums.inMs);
        directBoth.push_back(sums.bothMs);
    }
    const QStringList unexpected = ui.texts().filter(QStringLiteral("export"), Qt::CaseInsensitive).size() == ui.texts().size()
                                       ? QStringList()
                                       : ui.texts();
    if (!unexpected.isEmpty()) {
        std::fprintf(stderr, "message: %s\n", qPrintable(unexpected.join(QLatin1Char('\n'))));
        return 1;
    }
    const double first = median(firstPage), floor = median(direct), floorBoth = median(directBoth);
    out() << "Aging (" << which << ", " << pages << " pages, PDF " << QFileInfo(pdf).size() << " bytes), median of " << runs
          << ":\n  OK to first page drawn: " << QString::number(first, 'f', 0) << " ms = " << times(first, floor)
          << " the direct in-patient sum, " << times(first, floorBoth) << " the direct sum of both kinds\n"
          << "  CPU (user + system) OK to first page: " << QString::number(median(firstPageCpu), 'f', 0) << " ms\n"
          << "  OK to the whole report as PDF: " << QString::number(median(full), 'f', 0) << " ms\n"
          << "  the filling procedure alone: "
          << (procedure.empty() ? QStringLiteral("not found") : QString::number(median(procedure), 'f', 0) + QStringLiteral(" ms"))
          << "\n";
    if (!freshWall.empty())
        out() << "  the procedure on a connection of its own (opened on a thread of its own, as the window's read): "
              << QString::number(median(freshWall), 'f', 0) << " ms wall, " << QString::number(median(freshCpu), 'f', 0)
              << " ms CPU; on the window's connection " << QString::number(median(warmWall), 'f', 0) << " ms wall, "
              << QString::number(median(warmCpu), 'f', 0) << " ms CPU (" << times(median(freshCpu), median(warmCpu))
              << " CPU); opening and closing alone " << QString::number(median(openWall), 'f', 1) << " ms wall, "
              << QString::number(median(openCpu), 'f', 1) << " ms CPU\n";
    out() << "Direct SQLite, the in-patient open balances summed (" << rows << "): " << QString::number(floor, 'f', 0)
          << " ms\n"
          << "Direct SQLite, in- and out-patient open balances (out-patients " << outRows
          << "): " << QString::number(floorBoth, 'f', 0) << " ms\n";
    return 0;
}
