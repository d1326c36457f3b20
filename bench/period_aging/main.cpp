// Times the report-period window's "Aging Report" over a large database:
// from OK to the viewer with the first page drawn, and the whole report
// written as PDF; beside it, the same open balances summed with direct
// SQLite. Prints figures; it is not a test.
//
//   bench_period_aging [--source big.db] [--runs N] [--report detailed|summary] [--pdf direct|painted] [--aging-only]
//                      [--cut-off-only]
//
// --cut-off-only times only the aging with cut-off and the direct sums, each
// run on the window's (warm) connection: a profile of the run then counts
// the procedure alone.
//
// --pdf painted writes the PDF through QPdfWriter, as reports whose fonts
// cannot be embedded directly are written, for comparison.
//
// It also times the month-end summary of accounts (SummaryOfAccounts.rpt as
// of 05/31/2024, every account, to PDF through the report runner, with its
// subreport Balance) against the direct sums of the figures it prints
// (--aging-only leaves it out: it takes longer than the aging on a large
// hospital).
//
// The source (default big.db in the current folder, made by tools/bigdata) is only
// read: the aging procedure writes nothing.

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
#include "reports/common/ReportWindow.h"
#include "reports/receivables/ReceivableForms.h"
#include "reports/receivables/frmReportPeriod.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <utility>

using namespace bench;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ReportOptions options;
    QStringList args = app.arguments().mid(1);
    bool painted = false;
    if (const qsizetype at = args.indexOf(QStringLiteral("--pdf")); at >= 0 && at + 1 < args.size()) {
        painted = args.at(at + 1) == QLatin1String("painted");
        args.remove(at, 2);
    }
    const bool cutOffOnly = args.removeAll(QStringLiteral("--cut-off-only")) > 0;
    const bool agingOnly = cutOffOnly || args.removeAll(QStringLiteral("--aging-only")) > 0;
    if (!openLargeDatabase(args, QStringLiteral("detailed"), options))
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
    std::vector<double> firstPage, full, direct, directBoth, procedure, cutOff, summary, summaryDirect;
    // CPU time (user + system, every thread) beside the wall time: the
    // procedure reads on two connections, the direct sums on one, so on
    // busy cores the CPU ratio is the one that says what the aging costs.
    std::vector<double> firstPageCpu, cutOffCpu, directBothCpu;
    qsizetype summaryReads = 0;
    QString summaryTotals;
    QString sentAging;
    int pages = 0;
    QString rows, outRows;
    for (int r = 0; r < runs; ++r) {
        // The window, from OK to its first page (--cut-off-only leaves it out).
        if (!cutOffOnly) {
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
                if (painted)
                    report::exportPdfPainted(*doc, pdf);
                else
                    report::exportFile(*doc, pdf, 31);
                full.push_back(firstPage.back() + p.nsecsElapsed() / 1e6);
                w.unload();
            });
            auto &f = forms::get<frmReportPeriod>();
            f.ReportType = QStringLiteral("Aging Report");
            f.show();
            f.dtpPeriod(1)->setDate(QDate::currentDate());
            forms::setValue(which == QLatin1String("summary") ? static_cast<QObject *>(f.optSummary)
                                                              : static_cast<QObject *>(f.optDetailed),
                            1);
            t.start();
            okCpu.start();
            f.cmdOK->click();
            f.unload();

            // The procedure alone, as the template sent it: the rest of the
            // first figure is the report engine.
            if (const double ms = rerunLogged(QStringLiteral("sp_Zeva_RepAging")); ms >= 0)
                procedure.push_back(ms);
            for (const auto &e : SharedConnection().commandLog())
                if (e.sql.contains(QStringLiteral("sp_Zeva_RepAging"), Qt::CaseInsensitive))
                    sentAging = e.sql;
        }
        // The aging with cut-off as of today's end, every visit ever
        // discharged: the same balances as the direct sums below.
        {
            const OwnStatements own; // the template's call, written out for the cut-off
            const Stopwatch c;
            SharedConnection().execute(db::HandWritten(QStringLiteral("Billing..sp_Zeva_RepAging '01/01/1900', '%1', '', '', 1, 1")
                                           .arg(reportkit::MdyEnd(QDate::currentDate()))));
            cutOff.push_back(c.wallMs());
            cutOffCpu.push_back(c.cpuMs());
        }

        // The same open balances, straight: every receivable visit's lines
        // summed, in-patients (the figure this bench has always printed) and
        // out-patients (the report lists both kinds).
        // Up to the end of today: every instant before the next midnight.
        const QString before = srv::reportdays::dayAfter(QDate::currentDate());
        const QString discharged = QStringLiteral("p.dcrdate < '%1'").arg(before);
        const DirectSums sums = directOpenBalances(raw, discharged, before);
        // The summary of accounts of a month-end, as the aging window's
        // option prints it, and its figures summed straight: per account of
        // the receivable visits discharged by the day's end, the lines
        // before the day, the day's payments and all of them.
        if (!agingOnly) {
            // The month-end's two values as the aging window sends them.
            const QDate monthEnd(2024, 5, 31);
            const QString day = reportkit::Mdy(monthEnd), dayEnd = reportkit::MdyEnd(monthEnd);
            const qsizetype logged = SharedConnection().commandLog().size();
            QElapsedTimer m;
            m.start();
            {
                ReportRunner run;
                run.open(QStringLiteral("SummaryOfAccounts.rpt"),
                         {day, dayEnd, QString(), QStringLiteral("BENCH"), QString(), day, QStringLiteral("BENCH")});
                run.openSubreport(QStringLiteral("Balance"), {day, dayEnd, QString(), day});
                report::exportFile(*run.document(), dir.filePath(QStringLiteral("summary.pdf")), 31);
            }
            summary.push_back(m.nsecsElapsed() / 1e6);
            summaryReads = 0;
            const auto &log = SharedConnection().commandLog();
            for (qsizetype i = logged; i < log.size(); ++i)
                summaryReads += log[i].sql.contains(QStringLiteral("sp_Zeva_RepSummaryOfAccounts"), Qt::CaseInsensitive);
            m.start();
            QStringList parts;
            for (const auto &[visits, live] : {std::pair{"Patient_Data__tbPatient", "Billing__tbbilldailybill"},
                                               std::pair{"Patient_Data__tbOutPatient", "Billing__tbbillopdailyout"}}) {
                // The report prints archived lines as well: with the archive
                // full, the direct sums read it too (each half through its
                // visit index, added by account), or they would be cheaper by
                // what they leave out.
                QStringList halves{QString::fromLatin1(live)};
                if (archiveHolds(raw, QLatin1String(live)))
                    halves << QLatin1String(live) + QLatin1String("Old");
                QStringList grouped;
                for (const QString &lines : std::as_const(halves))
                    grouped << QStringLiteral(
                                   "SELECT p.AccountNum AS a, sum(CASE WHEN l.TransDate < '%3' THEN l.NetAmount ELSE 0 END) AS b, "
                                   "sum(CASE WHEN l.TransDate >= '%3' AND l.LGRP = 'S' THEN l.NetAmount ELSE 0 END) AS pay, "
                                   "sum(l.NetAmount) AS e FROM %1 p JOIN Billing__tbZevaMaster z ON z.IDNum = p.IDNum "
                                   "JOIN %2 l ON l.IDNum = p.IDNum AND l.TransDate < '%4' "
                                   "WHERE p.dcrdate < '%4' GROUP BY p.AccountNum")
                                   .arg(QLatin1String(visits), lines, srv::reportdays::dayStart(monthEnd),
                                        srv::reportdays::dayAfter(monthEnd));
                parts << one(raw, QStringLiteral("SELECT count(*) || ' accounts, ' || sum(b) || ' / ' || sum(pay) || ' / ' || sum(e) "
                                                 "FROM (SELECT a, sum(b) AS b, sum(pay) AS pay, sum(e) AS e FROM (%1) GROUP BY a)")
                                      .arg(grouped.join(QStringLiteral(" UNION ALL "))));
            }
            summaryDirect.push_back(m.nsecsElapsed() / 1e6);
            summaryTotals = parts.join(QStringLiteral("; "));
        }

        rows = sums.inPatients;
        outRows = sums.outPatients;
        direct.push_back(sums.inMs);
        directBoth.push_back(sums.bothMs);
        directBothCpu.push_back(sums.bothCpuMs);
    }
    if (!ui.texts().isEmpty()) {
        std::fprintf(stderr, "message: %s\n", qPrintable(ui.texts().join(QLatin1Char('\n'))));
        return 1;
    }
    const double first = median(firstPage), floor = median(direct), floorBoth = median(directBoth);
    out() << "Aging Report (" << which << ", " << pages << " pages, PDF " << QFileInfo(pdf).size()
          << " bytes), median of " << runs << ":\n  OK to first page drawn: " << QString::number(first, 'f', 0) << " ms = "
          << times(first, floor) << " the direct in-patient sum, " << times(first, floorBoth)
          << " the direct sum of both kinds\n"
          << "  OK to the whole report as PDF: " << QString::number(median(full), 'f', 0) << " ms\n"
          << "  the aging procedure alone: "
          << (procedure.empty() ? QStringLiteral("not found") : QString::number(median(procedure), 'f', 0) + QStringLiteral(" ms"))
          << " (" << sentAging << ")\n"
          << "  the aging with cut-off as of today's end, the procedure alone: "
          << QString::number(median(cutOff), 'f', 0) << " ms = " << times(median(cutOff), floorBoth)
          << " the direct sum of both kinds\n"
          << "  CPU (user + system): OK to first page " << QString::number(median(firstPageCpu), 'f', 0) << " ms = "
          << times(median(firstPageCpu), median(directBothCpu)) << ", the aging with cut-off "
          << QString::number(median(cutOffCpu), 'f', 0) << " ms = " << times(median(cutOffCpu), median(directBothCpu))
          << " the direct sum of both kinds (" << QString::number(median(directBothCpu), 'f', 0) << " ms)\n"
          << "Direct SQLite, the in-patient open balances summed (" << rows << "): " << QString::number(floor, 'f', 0)
          << " ms\n"
          << "Direct SQLite, in- and out-patient open balances (out-patients " << outRows
          << "): " << QString::number(floorBoth, 'f', 0) << " ms\n";
    if (!agingOnly)
        out() << "Summary of accounts as of 05/31/2024 to PDF: " << QString::number(median(summary), 'f', 0) << " ms = "
              << times(median(summary), median(summaryDirect)) << " its direct sums (" << summaryTotals << ": "
              << QString::number(median(summaryDirect), 'f', 0) << " ms); the procedure read " << summaryReads
              << " time(s)\n";
    return 0;
}
