// Times the aging window over a large database: from OK to the viewer with
// the first page drawn, and the whole report written as PDF; beside it, the
// same open balances summed with direct SQLite. Prints figures; it is not a
// test.
//
//   bench_aging [--source big.db] [--runs N] [--report detail|summary]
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
    std::vector<double> firstPage, full, direct, directBoth, procedure;
    int pages = 0;
    QString rows, outRows;
    for (int r = 0; r < runs; ++r) {
        ui.answer(forms::Answer::No); // the export question
        forms::ModalScript modal;
        QElapsedTimer t;
        modal.on(QStringLiteral("frmReportViewervbModal"), [&](forms::Form &w) {
            // The document the viewer was handed.
            auto doc = static_cast<ReportViewerBase &>(w).document();
            QImage page = report::renderPageImage(*doc, 0, 96);
            firstPage.push_back(t.nsecsElapsed() / 1e6);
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
        f.optOptions(0)->click();

        // The filling procedure alone, as the window sent it: the rest of
        // the first figure is the report engine.
        if (const double ms = rerunLogged(QStringLiteral("sp_Zeva_RepAging")); ms >= 0)
            procedure.push_back(ms);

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
          << "  OK to the whole report as PDF: " << QString::number(median(full), 'f', 0) << " ms\n"
          << "  the filling procedure alone: "
          << (procedure.empty() ? QStringLiteral("not found") : QString::number(median(procedure), 'f', 0) + QStringLiteral(" ms"))
          << "\n"
          << "Direct SQLite, the in-patient open balances summed (" << rows << "): " << QString::number(floor, 'f', 0)
          << " ms\n"
          << "Direct SQLite, in- and out-patient open balances (out-patients " << outRows
          << "): " << QString::number(floorBoth, 'f', 0) << " ms\n";
    return 0;
}
