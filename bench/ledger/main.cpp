// Times the opening of the patient's ledger for an admission with 2,000
// ledger lines on a large hospital: from the show (the whole load runs on
// activation) to a painted window. Beside it, the bare figures of the visit
// read with direct SQLite. Prints figures; it is not a test.
//
//   bench_ledger [database copy] [--source big.db] [--lines N] [--runs N]
//
// The copy is made from the source (default big.db in the current folder) with
// "cp --reflink=auto" when it does not exist yet; the lines are added to the
// copy only, never to the source.

#include "app/AppGlobals.h"
#include "bench/common/BenchSupport.h"
#include "ledger/LedgerForms.h"
#include "ledger/frmPatientsLedger.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QTextStream>

#include <sqlite3.h>

#include <cstdio>

using namespace bench;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const VisitOptions o = visitOptions(app.arguments().mid(1), QStringLiteral("zeva-bench-ledger.db"), 21);
    if (!openCopy(o))
        return 1;
    const QString &file = o.file;
    const int runs = o.runs;
    sqlite3 *raw = SharedConnection().session().handle();

    // The visit: a discharged admission; its lines are topped up to the count asked.
    const BenchVisit visit = visitWithLines(raw, o.lines, QStringLiteral("BENCHLEDGER"));
    const QString &id = visit.idNum;
    const QString &hosp = visit.hospNum;
    out() << "Database " << file << ": admission " << id << " of patient " << hosp << ", "
          << one(raw, QStringLiteral("SELECT count(*) FROM Billing__tbbilldailybill WHERE IDNum = '%1'").arg(id))
          << " lines; " << runs << " runs\n";
    out().flush();

    forms::ScriptedUi ui;
    EmployeeCode = QStringLiteral("BENCH");
    registerLedgerForms();
    std::vector<double> window, direct;
    QString shown;
    for (int r = 0; r <= runs; ++r) {
        auto &f = forms::get<frmPatientsLedger>();
        f.HospNum = hosp;
        f.AdmissionNumber = id;
        f.AccountNum.clear();
        QElapsedTimer t;
        t.start();
        f.show();           // the activation runs the whole load
        f.window()->grab(); // and the window is painted
        const double ms = t.nsecsElapsed() / 1e6;
        shown = forms::Text(f.txtTotalBill);
        f.unload();
        if (r > 0) // the first run warms the caches
            window.push_back(ms);

        t.restart();
        const QString sum = one(raw, QStringLiteral("SELECT sum(NetAmount) FROM Billing__tbbilldailybill WHERE IDNum = '%1'").arg(id));
        direct.push_back(t.nsecsElapsed() / 1e6);
        if (r == 0)
            out() << "Total Bill shown " << shown << ", direct sum of the lines " << sum << "\n";
    }
    out() << QStringLiteral("ledger opened and painted: median %1 ms (target < 300 ms)\n").arg(median(window), 0, 'f', 2);
    out() << QStringLiteral("direct SQLite sum of the visit's lines: median %1 ms\n").arg(median(direct), 0, 'f', 3);
    forms::resetForms();
    return 0;
}
