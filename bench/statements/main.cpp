// Times the printing of a 2,000-line statement of account (with running
// balance) to PDF through the statement window, from the print command to the
// written file; beside it, the statement's lines read with direct SQLite.
// Prints figures; it is not a test.
//
//   bench_statements [database copy] [--source big.db] [--lines N] [--runs N]
//
// The copy is made from the source (default big.db in the current folder) with
// "cp --reflink=auto" when it does not exist yet; the lines are added to the
// copy only, never to the source.

#include "app/AppGlobals.h"
#include "bench/common/BenchSupport.h"
#include "ledger/LedgerForms.h"
#include "ledger/frmPatientsLedger.h"
#include "ledger/frmStatementOfAccountOptions.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "platform/forms/Ui.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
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
    const VisitOptions o = visitOptions(app.arguments().mid(1), QStringLiteral("zeva-bench-statements.db"), 11);
    if (!openCopy(o))
        return 1;
    const QString &file = o.file;
    const int runs = o.runs;
    sqlite3 *raw = SharedConnection().session().handle();

    // The visit: a discharged admission; its lines are topped up to the count asked.
    const BenchVisit visit = visitWithLines(raw, o.lines, QStringLiteral("BENCHSOA"));
    const QString &id = visit.idNum;
    const QString &hosp = visit.hospNum;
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
    std::vector<double> window, direct;
    qint64 size = 0;
    auto *f = qobject_cast<frmStatementOfAccountOptions *>(forms::form(QStringLiteral("frmStatementOfAccountOptions")));
    f->HospNum = hosp;
    f->AdmissionNumber = id;
    f->show();
    for (int r = 0; r <= runs; ++r) {
        QFile::remove(pdf);
        // Each print forgets the file it was given (the next would overwrite it).
        forms::printer().setOutputFileName(pdf);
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
    if (size <= 0) {
        std::fprintf(stderr, "the statement was not written to %s\n", qPrintable(pdf));
        return 1;
    }
    out() << "Statement with running balance to PDF (" << size << " bytes), median of " << runs << ": "
          << QString::number(median(window), 'f', 1) << " ms (target < 1000 ms)\n";
    out() << "Direct SQLite, the same lines' count and sum: " << QString::number(median(direct), 'f', 2) << " ms\n";
    return 0;
}
