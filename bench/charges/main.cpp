// Times the Save of a 15-line charge slip (13 hospital lines, 2 doctors'
// fees with their VAT lines, the receivable refresh) through the charge
// entry window's own posting, on a copy of a large hospital, beside the same
// writes done with bare SQLite statements. Prints figures; it is not a test.
//
//   bench_charges [database] [--runs N]
//
// The database (default big.db in the current folder) is copied first and never
// written itself.

#include "app/AppGlobals.h"
#include "charges/ChargeForms.h"
#include "charges/frmTransactionEntry.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "tests/support/Testing.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "server/Server.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

// One stream made on first use; it buffers, so main flushes it before the windows are torn down.
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

// Sorts a copy, so the caller's order stays, and takes the element at half the size: index 10 of
// 21 runs, and with an even count the upper of the middle two. An empty list gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Visit {
    QString idNum, hospNum;
};

// Takes only visits that have both a receivable row and an in-patient record. Without an ORDER BY
// these are whichever rows SQLite meets first, and there may be fewer than count, so main checks
// the size before it indexes them.
std::vector<Visit> sampleVisits(sqlite3 *db, int count)
{
    std::vector<Visit> visits;
    sqlite3_stmt *s = nullptr;
    const char *sql = "SELECT m.IDNum, m.HospNum FROM Billing__tbZevaMaster m "
                      "JOIN Patient_Data__tbPatient p ON p.IDNum = m.IDNum LIMIT ?";
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    sqlite3_bind_int(s, 1, count);
    // fromUtf8 copies the text at once: the column pointers hold only until the next step or the
    // finalize.
    while (sqlite3_step(s) == SQLITE_ROW)
        visits.push_back({QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0))),
                          QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 1)))});
    sqlite3_finalize(s);
    return visits;
}

// Picks the lowest ID, so that runs on the same database post to the same doctor. An empty result
// means the table has no row, and main then stops.
QString firstDoctor(sqlite3 *db)
{
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "SELECT DoctorID FROM Build_File__tbCoDoctor ORDER BY DoctorID LIMIT 1", -1, &s, nullptr);
    QString id;
    if (sqlite3_step(s) == SQLITE_ROW)
        id = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return id;
}

// Fills the grid as the clerk's typing would have left it.
void fillSlip(frmTransactionEntry &f, const QString &doctor)
{
    using F = frmTransactionEntry;
    FlexGrid *g = f.grdRevenueEntry;
    auto &rc = BillingServer->clsRevenueCode;
    for (int row = 1; row <= F::LastLine; ++row) {
        // directSave puts its fees on rows 5 and 10 too; change both together, or the two timings
        // no longer cover the same slip.
        const bool fee = row == 5 || row == 10;
        const QString code = fee ? QStringLiteral("MD") : QStringLiteral("RM");
        // Looked up for every row, because the cells below are copied from the fields of rc and
        // the code switches between RM and MD.
        if (!rc.ValidateZEVARevenue(code)) {
            std::fprintf(stderr, "revenue code %s is not on file\n", qPrintable(code));
            std::exit(2);
        }
        g->setTextMatrix(row, F::colRevenueID, code);
        g->setTextMatrix(row, F::colItemID, fee ? doctor : QString());
        g->setTextMatrix(row, F::colDescription, rc.Revenue);
        g->setTextMatrix(row, F::colQuantity, QStringLiteral("1"));
        // Hospital lines run from 101.00 in row 1 to 115.00 in row 15, the amounts directSave
        // binds as 100 + row.
        g->setTextMatrix(row, F::colAmount, fee ? QStringLiteral("1000.00") : QString::number(100 + row) + ".00");
        g->setTextMatrix(row, F::colWithItems, rc.WithItems);
        g->setTextMatrix(row, F::colDrCr, rc.DrCr);
        g->setTextMatrix(row, F::colLGRP, rc.LGRP);
        g->setTextMatrix(row, F::colARCode, rc.ARCode);
        g->setTextMatrix(row, F::colARAdjustCode, rc.ARAdjustCode);
    }
}

// The same writes with prepared statements: 17 lines, the visit's sums over
// its lines and the receivable row, in one transaction.
double directSave(sqlite3 *db, const Visit &v, const QString &doctor)
{
    // The clock takes in preparing the statements and the COMMIT, not just the inserts.
    QElapsedTimer t;
    t.start();
    // Without an explicit transaction SQLite would commit after each statement, and the comparison
    // would measure 18 commits instead of one.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *ins = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, "
                       "Quantity, Amount, DrCr, LGRP, ARCode, AccountNum, RoomID, TransDate, UserID) "
                       "VALUES (?, ?, 'C0AR', ?, ?, '', 1, ?, ?, ?, '', '', '', '2026-01-01 00:00:00.000', '1001')",
                       -1, &ins, nullptr);
    const QByteArray id = v.idNum.toUtf8(), hosp = v.hospNum.toUtf8(), doc = doctor.toUtf8();
    // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text. That holds here
    // because id, hosp and doc live until the function returns, and the item passed in lives until
    // the call, with its step, is over.
    auto line = [&](const char *code, const QByteArray &item, double amount, const char *drCr, const char *lgrp) {
        // A statement that has been stepped must be reset before it takes new bindings; on the
        // first call the reset changes nothing.
        sqlite3_reset(ins);
        sqlite3_bind_text(ins, 1, id.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(ins, 2, hosp.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(ins, 3, code, -1, SQLITE_STATIC);
        sqlite3_bind_text(ins, 4, item.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_double(ins, 5, amount);
        sqlite3_bind_text(ins, 6, drCr, -1, SQLITE_STATIC);
        sqlite3_bind_text(ins, 7, lgrp, -1, SQLITE_STATIC);
        sqlite3_step(ins);
    };
    // The 13 hospital rows give one line each and the 2 fee rows two each, a fee and its VAT: 13 +
    // 4 = 17 inserts.
    for (int row = 1; row <= 15; ++row) {
        if (row == 5 || row == 10) {
            line("MD", doc, 1000, "P", "F");
            line("VT", doc, 107.14, "P", "V");
        } else {
            line("RM", QByteArray(), 100 + row, "D", "H");
        }
    }
    sqlite3_finalize(ins);
    sqlite3_stmt *sum = nullptr;
    // One pass over all the visit's lines, those it had before included, gives the three totals.
    // The VT lines carry LGRP 'V', so they count in the balance but in neither the hospital bill
    // nor the fees.
    sqlite3_prepare_v2(db,
                       "SELECT sum(CASE WHEN LGRP IN ('H','I') THEN NetAmount ELSE 0 END), "
                       "sum(CASE WHEN LGRP = 'F' THEN NetAmount ELSE 0 END), sum(NetAmount) "
                       "FROM Billing__tbbilldailybill WHERE IDNum = ?",
                       -1, &sum, nullptr);
    sqlite3_bind_text(sum, 1, id.constData(), -1, SQLITE_STATIC);
    sqlite3_step(sum);
    // The values are read before the finalize, which ends the row they belong to.
    const double hb = sqlite3_column_double(sum, 0), pf = sqlite3_column_double(sum, 1), bal = sqlite3_column_double(sum, 2);
    sqlite3_finalize(sum);
    sqlite3_stmt *upd = nullptr;
    sqlite3_prepare_v2(db, "UPDATE Billing__tbZevaMaster SET HospitalBill = ?, ProfFee = ?, Balance = ? WHERE IDNum = ?",
                       -1, &upd, nullptr);
    sqlite3_bind_double(upd, 1, hb);
    sqlite3_bind_double(upd, 2, pf);
    sqlite3_bind_double(upd, 3, bal);
    sqlite3_bind_text(upd, 4, id.constData(), -1, SQLITE_STATIC);
    sqlite3_step(upd);
    sqlite3_finalize(upd);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return t.nsecsElapsed() / 1e6;
}

} // namespace

// Sets up the program's globals on a scratch copy, then in each run saves one slip through the
// window and one with bare statements, each on a visit of its own. Returns 2 when the set-up fails
// and 1 when a save through the window does.
int main(int argc, char **argv)
{
    // Qt chooses its platform plugin when the QApplication is built, so this has to come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString source = QStringLiteral("big.db");
    int runs = 21;
    const QStringList args = app.arguments();
    // Anything other than --runs with a value after it is taken as the database path, and the last
    // one given wins.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = args[++i].toInt();
        else
            source = args[i];
    }
    if (!QFileInfo::exists(source)) {
        std::fprintf(stderr, "no database at %s\n", qPrintable(source));
        return 2;
    }
    // The directory goes with this object at the end of main, so the copy must not be needed after
    // that.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("bench.db"));
    // With --reflink=auto, cp shares the blocks where the file system can and copies them in full
    // elsewhere. A cp that cannot be started also gives a non-zero result.
    if (QProcess::execute(QStringLiteral("cp"), {QStringLiteral("--reflink=auto"), source, copy}) != 0) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(source));
        return 2;
    }

    // Must come before the components are initialised, as they take their connection string from
    // this shared connection.
    SharedConnectionPtr() = db::Connection::open(copy);
    SharedConnection().setCommandLogLimit(0);
    CurrentUser = std::make_shared<clsCurrentUser>();
    CurrentUser->employeecode = QStringLiteral("1001");
    PatientSearch = std::make_shared<clsPatientSearch>();
    PatientSearch->InitConnection(SharedConnection().connectionString(), QString());
    PatientClass = PatientSearch->PatientClass;
    Admission = PatientSearch->Admission;
    BillingServer = std::make_shared<clsBilling>();
    BillingServer->InitConnection(SharedConnection().connectionString());
    registerChargeForms();
    forms::ScriptedUi ui; // no message box may wait for a user here

    // The handle of the shared connection itself, so both ways of saving work on the same open
    // database.
    sqlite3 *raw = SharedConnection().session().handle();
    // Two visits per run, none used twice: with 21 runs the window saves on 0 to 20 and the bare
    // statements on 21 to 41.
    const std::vector<Visit> visits = sampleVisits(raw, runs * 2);
    const QString doctor = firstDoctor(raw);
    if (int(visits.size()) < runs * 2 || doctor.isEmpty()) {
        std::fprintf(stderr, "the database has too few receivable admissions\n");
        return 2;
    }

    std::vector<double> window, direct;
    for (int i = 0; i < runs; ++i) {
        auto &f = forms::get<frmTransactionEntry>();
        f.HospNum = visits[i].hospNum;
        f.AdmissionNumber = visits[i].idNum;
        f.FormType = QStringLiteral("Transaction Entry");
        f.load();
        fillSlip(f, doctor);
        // Started after the window is loaded and its grid filled, so only SaveChargeLines is
        // timed.
        QElapsedTimer t;
        t.start();
        const bool ok = f.SaveChargeLines();
        window.push_back(t.nsecsElapsed() / 1e6);
        if (!ok) {
            std::fprintf(stderr, "the save failed: %s\n", qPrintable(ui.texts().join(QLatin1Char('\n'))));
            return 1;
        }
        f.unload();
        // Done in the same loop, not in a second one, so both ways meet the table at about the
        // same size as it grows.
        direct.push_back(directSave(raw, visits[runs + i], doctor));
    }
    out() << "15-line charge slip on " << source << " (" << runs << " saves)\n";
    out() << QStringLiteral("  Save through the window:   median %1 ms (min %2, max %3)\n")
                 .arg(median(window), 0, 'f', 2)
                 .arg(*std::min_element(window.begin(), window.end()), 0, 'f', 2)
                 .arg(*std::max_element(window.begin(), window.end()), 0, 'f', 2);
    out() << QStringLiteral("  Same writes, bare SQLite:  median %1 ms\n").arg(median(direct), 0, 'f', 2);
    out().flush();
    forms::resetForms();
    components::releaseAll();
    return 0;
}
