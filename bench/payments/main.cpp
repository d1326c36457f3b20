// Times the Save ("Allocate Payments") of a company receipt over a
// 500-patient invoice (--patients N) through the batch allocation window's own posting
// (hospital-bill lines per patient with their receivable refresh, then the
// doctors' fee lines from the working rows, one transaction), on a copy of a
// large hospital, beside the same writes done with bare SQLite statements.
// Prints figures; it is not a test.
//
//   bench_batch_allocation [database copy] [--source big.db] [--runs N] [--patients N]
//
// The source (default big.db in the current folder) is copied first and never
// written itself. Each run invoices admissions on no invoice yet and takes
// as many more for the bare writes (rolled back, so the next run invoices
// them): N runs of a P-patient invoice take P x (N + 1). bigdata makes about
// 4,000 in-patient admissions per 0.01 of --scale, so the default three runs
// need --scale 0.01.

#include "app/AppGlobals.h"
#include "bench/common/BenchSupport.h"
#include "lookup/ctlGrid.h"
#include "payments/PaymentForms.h"
#include "payments/frmBatchAllocation.h"
#include "platform/db/Connection.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "server/Server.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include <sqlite3.h>

#include <cmath>
#include <cstdio>

using bench::out;

namespace {

// Returns the first column of each result row as text, in the order the query gives. A statement
// that cannot be prepared ends the whole program with exit code 2, so callers never have to tell a
// bad query from an empty result.
QStringList column(sqlite3 *db, const QString &sql)
{
    QStringList v;
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    while (sqlite3_step(s) == SQLITE_ROW)
        v << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return v;
}

// An invoice of the account over the admissions and a receipt large enough for it.
void makeInvoice(sqlite3 *db, const QString &invoice, const QString &receipt, const QString &account,
                 const QStringList &visits)
{
    // One transaction around all the inserts spares a commit per admission. It has to be closed
    // again here because the window's save and directSave work afterwards, and SQLite does not
    // nest BEGIN.
    bench::exec(db, QStringLiteral("BEGIN"));
    bench::exec(db, QStringLiteral("INSERT INTO Billing__tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, AccountNum, "
                                   "PatientType, Status) VALUES ('%1', '2026-01-01 00:00:00.000', '%2', 'A', '')")
                        .arg(invoice, account));
    // One detail row per admission is what takes it off the "no invoice yet" list that main
    // selects from.
    for (const QString &v : visits)
        bench::exec(db, QStringLiteral("INSERT INTO Billing__tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum) "
                                       "VALUES ('%1', '%2', '%3')")
                            .arg(invoice, v, account));
    // The amount is far above any expected invoice total, so the receipt does not limit what can
    // be allocated.
    bench::exec(db, QStringLiteral("INSERT INTO Billing__tbCashORMaster (RefNum, Transdate, Amount, AccountNum, "
                                   "PaymentType, Status, UserID) VALUES ('%1', '2026-01-02 00:00:00.000', "
                                   "999999999, '%2', 'CP', '', 'BENCH')")
                        .arg(receipt, account));
    bench::exec(db, QStringLiteral("COMMIT"));
}

// The same writes with prepared statements: per admission a payment, a
// discount and a tax line with their counter rows, each doctor's payment
// line, the receivable figures recomputed from the lines; then the
// receipt's allocated sum. Rolled back afterwards.
double directSave(sqlite3 *db, const QStringList &visits, const QString &receipt)
{
    // A doctor's ItemID and the net fee still open, in cents. Only fees above zero get an entry.
    struct Doctor {
        QByteArray id;
        qint64 fee;
    };
    // One admission's working figures. The id bytes must outlive the write loop, since the
    // statements there bind them without copying.
    struct Row {
        QByteArray id;
        // Net of all lines whose BillPart is not P, in cents. It can be zero or negative when
        // credits cover the charges.
        qint64 hb = 0;
        std::vector<Doctor> doctors;
    };
    std::vector<Row> rows;
    sqlite3_stmt *sums = nullptr;
    // Grouping by part and item gives one row per doctor for the P lines. This reading is done
    // before the clock starts, so the timed part holds only the writes and the recomputing.
    sqlite3_prepare_v2(db,
                       "SELECT BillPart, coalesce(ItemID, ''), sum(NetAmount) FROM Billing__tbbilldailybill "
                       "WHERE IDNum = ? GROUP BY BillPart, coalesce(ItemID, '')",
                       -1, &sums, nullptr);
    for (const QString &v : visits) {
        Row r;
        r.id = v.toUtf8();
        // SQLite takes its own copy here, because the binding survives the reset below while r
        // ends with each pass.
        sqlite3_bind_text(sums, 1, r.id.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(sums) == SQLITE_ROW) {
            const qint64 net = qint64(sqlite3_column_double(sums, 2) * 100);
            if (std::string(reinterpret_cast<const char *>(sqlite3_column_text(sums, 0))) == "P") {
                if (net > 0)
                    r.doctors.push_back({QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(sums, 1))), net});
            } else
                r.hb += net;
        }
        // Without the reset, binding the next admission's number would be refused as misuse of a
        // statement still in progress.
        sqlite3_reset(sums);
        rows.push_back(r);
    }
    sqlite3_finalize(sums);

    QElapsedTimer t;
    t.start();
    // Takes the write lock at once instead of at the first insert. Preparing the statements below
    // counts in the measured time.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *ins = nullptr, *alloc = nullptr, *recompute = nullptr, *master = nullptr, *allocated = nullptr;
    // NetAmount is not among the inserted columns, so the recomputation below relies on the table
    // supplying it.
    sqlite3_prepare_v2(db,
                       "INSERT INTO Billing__tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, "
                       "Quantity, Amount, DrCr, LGRP, AccountNum, TransDate, UserID, TransCode, PostingGroup, Remarks) "
                       "VALUES (?, '', ?, ?, ?, '', 1, ?, ?, ?, 'BENCH', '2026-01-02 00:00:00.000', 'BENCH', '', "
                       "'AR', 'P') RETURNING LineID",
                       -1, &ins, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO Billing__tbZevaAllocation (ORNumber, AccountNum, IDNum, Kind, Amount, UserID, "
                       "TransDate) VALUES (?, 'BENCH', ?, ?, ?, 'BENCH', '2026-01-02 00:00:00.000')",
                       -1, &alloc, nullptr);
    sqlite3_prepare_v2(db,
                       "SELECT sum(CASE WHEN LGRP IN ('H','I') THEN NetAmount ELSE 0 END), "
                       "sum(CASE WHEN LGRP = 'F' THEN NetAmount ELSE 0 END), "
                       "sum(CASE WHEN LGRP = 'M' THEN -NetAmount ELSE 0 END), "
                       "sum(CASE WHEN LGRP NOT IN ('H','I','F','M') THEN -NetAmount ELSE 0 END), sum(NetAmount) "
                       "FROM Billing__tbbilldailybill WHERE IDNum = ?",
                       -1, &recompute, nullptr);
    sqlite3_prepare_v2(db,
                       "UPDATE Billing__tbZevaMaster SET HospitalBill = ?, ProfFee = ?, Medicare = ?, "
                       "TotalPayment = ?, Balance = ?, LastUpdateAR = '2026-01-02 00:00:00.000', ARClerk = 'BENCH' "
                       "WHERE IDNum = ?",
                       -1, &master, nullptr);
    // Only S lines count towards the receipt: the CP and FP payments, not the discount or the tax.
    // The sum is computed for its cost and its value is not used.
    sqlite3_prepare_v2(db,
                       "SELECT sum(Amount) FROM Billing__tbbilldailybill WHERE RefNum = ? AND LGRP = 'S'", -1,
                       &allocated, nullptr);
    const QByteArray ref = receipt.toUtf8();
    // Writes one bill line and its counter row with the same receipt, admission, code and amount.
    // The bindings are not copied, so the caller's bytes must stay alive until the call returns.
    const auto line = [&](const QByteArray &id, const char *code, const QByteArray &item, qint64 cents,
                          const char *drCr, const char *lgrp) {
        sqlite3_bind_text(ins, 1, id.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(ins, 2, ref.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(ins, 3, code, -1, SQLITE_STATIC);
        // An empty QByteArray still points to a terminated empty string, so hospital lines store
        // '' as ItemID, not NULL.
        sqlite3_bind_text(ins, 4, item.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_double(ins, 5, double(cents) / 100);
        sqlite3_bind_text(ins, 6, drCr, -1, SQLITE_STATIC);
        sqlite3_bind_text(ins, 7, lgrp, -1, SQLITE_STATIC);
        // One step is enough although the statement returns a row: SQLite makes all changes of an
        // INSERT with RETURNING before it hands out the first row.
        sqlite3_step(ins);
        sqlite3_reset(ins);
        sqlite3_bind_text(alloc, 1, ref.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(alloc, 2, id.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(alloc, 3, code, -1, SQLITE_STATIC);
        sqlite3_bind_double(alloc, 4, double(cents) / 100);
        sqlite3_step(alloc);
        sqlite3_reset(alloc);
    };
    for (const Row &r : rows) {
        // The same 5 and 2 percent that main types into the window. Integer division drops
        // fractions of a cent and the payment takes the remainder, so the three lines add up to
        // the bill exactly: 1,000,050 cents give 50,002 discount, 20,001 tax and 930,047 payment.
        const qint64 disc = r.hb * 5 / 100, tax = r.hb * 2 / 100;
        // An admission with nothing open on the hospital side gets no hospital lines, but its
        // doctors are still paid and its figures recomputed.
        if (r.hb > 0) {
            line(r.id, "CP", QByteArray(), r.hb - disc - tax, "C", "S");
            line(r.id, "CD", QByteArray(), disc, "C", "D");
            line(r.id, "WT", QByteArray(), tax, "C", "W");
        }
        // Fees are paid in full, with no discount or tax taken off.
        for (const Doctor &d : r.doctors)
            line(r.id, "FP", d.id, d.fee, "P", "S");
        // Must follow this admission's inserts, which the same connection sees before any commit.
        sqlite3_bind_text(recompute, 1, r.id.constData(), -1, SQLITE_STATIC);
        sqlite3_step(recompute);
        // Copies by position: result columns 0 to 4 go to parameters 1 to 5, so the SELECT list
        // and the SET list must keep the same order. A NULL sum, from an admission without lines,
        // is read as 0.
        for (int i = 0; i < 5; ++i)
            sqlite3_bind_double(master, i + 1, sqlite3_column_double(recompute, i));
        // Only now, since a reset ends access to the column values copied above.
        sqlite3_reset(recompute);
        sqlite3_bind_text(master, 6, r.id.constData(), -1, SQLITE_STATIC);
        sqlite3_step(master);
        sqlite3_reset(master);
    }
    sqlite3_bind_text(allocated, 1, ref.constData(), -1, SQLITE_STATIC);
    sqlite3_step(allocated);
    sqlite3_reset(allocated);
    for (sqlite3_stmt *s : {ins, alloc, recompute, master, allocated})
        sqlite3_finalize(s);
    // Read before the rollback, so undoing the work is not charged to the direct figure.
    const double ms = t.nsecsElapsed() / 1e6;
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments().mid(1);
    int patients = 500;
    // Taken out of the list before the shared option parser sees it. Text that is not a number
    // converts to 0 and is raised to 1.
    if (const qsizetype at = args.indexOf(QStringLiteral("--patients")); at >= 0 && at + 1 < args.size()) {
        patients = std::max(1, args.at(at + 1).toInt());
        args.remove(at, 2);
    }
    const bench::VisitOptions o = bench::visitOptions(args, QStringLiteral("bench_batch_allocation.db"), 3);
    if (!bench::openCopy(o))
        return 2;
    db::Connection &c = *SharedConnectionPtr();
    // The shared connection's own handle, not a second connection, so no transaction may be left
    // open between the bare statements and the window's work.
    sqlite3 *raw = c.session().handle();
    EmployeeCode = bench::userOnFile(raw);
    registerPaymentForms();
    // Has to live through all runs: it supplies the answers to message boxes and keeps their
    // texts, which the success check reads.
    forms::ScriptedUi ui;

    const QString account = bench::one(raw, QStringLiteral("SELECT AccountNum FROM Build_File__tbCoCompany "
                                                           "WHERE AccountType = 'C' AND AccountNum <> 'PERSONAL' "
                                                           "ORDER BY AccountNum LIMIT 1"));
    const qint64 stamp = QDateTime::currentSecsSinceEpoch();
    // In-patient admissions on no invoice yet, the lowest numbers first.
    const QString free = QStringLiteral("FROM Billing__tbZevaMaster z WHERE z.PatientType = 'I' AND NOT EXISTS "
                                        "(SELECT 1 FROM Billing__tbZevaInvoiceDetail d WHERE d.IDNum = z.IDNum)");
    const int have = bench::one(raw, QStringLiteral("SELECT count(*) ") + free).toInt();
    // Each run uses up one invoice of admissions and the last also needs a spare set for the bare
    // writes. Three runs of 500 take 2,000: the last run invoices numbers 1,001 to 1,500 and
    // writes directly over 1,501 to 2,000.
    if (const int needed = patients * (o.runs + 1); have < needed) {
        // About 4,000 such admissions per 0.01 of bigdata's scale, in steps of 0.01.
        const double scale = std::ceil(needed / 4000.0) / 100.0;
        std::fprintf(stderr,
                     "not enough admissions: %d runs of a %d-patient invoice take %d in-patient admissions on no "
                     "invoice, and %s holds %d. Make a larger database (bigdata --scale %.2f big.db) or ask for "
                     "less (--runs N, --patients N).\n",
                     o.runs, patients, needed, qPrintable(o.file), have, scale);
        return 2;
    }
    out() << "Batch allocation of a " << patients << "-patient invoice on " << o.file << "\n";
    std::vector<double> program, load, direct;
    for (int r = 0; r < o.runs; ++r) {
        // The previous run's invoice took the first half of its admissions.
        const QStringList visits =
            column(raw, QStringLiteral("SELECT z.IDNum %1 ORDER BY z.IDNum LIMIT %2").arg(free).arg(2 * patients));
        // The start time and run number keep invoice numbers distinct, as in B1700000000R0, and
        // the receipt is the same tag after OR.
        const QString tag = QStringLiteral("B%1R%2").arg(stamp).arg(r);
        makeInvoice(raw, tag, QStringLiteral("OR") + tag, account, visits.mid(0, patients));

        auto &f = forms::get<frmBatchAllocation>();
        f.show();
        QElapsedTimer t;
        // Started after the window is shown, so the load figure covers only entering and loading
        // the invoice and the receipt.
        t.start();
        forms::setText(f.txtInvoiceNumber.get(), tag);
        f.cmdLoad->click();
        forms::setText(f.txtORNumber.get(), QStringLiteral("OR") + tag);
        f.cmdReceipt->click();
        load.push_back(t.nsecsElapsed() / 1e6);
        // Filling in and applying the rates falls between the two measurements and is in neither.
        forms::setText(f.txtDiscount.get(), QStringLiteral("5"));
        forms::setText(f.txtWtax.get(), QStringLiteral("2"));
        f.cmdApply->click();
        // The grid counts its heading row, hence the one extra. With another number of patients
        // the save could not be compared with the direct writes.
        if (f.grdPatient->Rows() != patients + 1) {
            std::fprintf(stderr, "the window listed %d rows\n", f.grdPatient->Rows() - 1);
            return 2;
        }
        // Given before the click, because the question comes up while the click is still running.
        ui.answer(forms::Answer::Yes);
        t.restart();
        f.cmdAllocate->click();
        program.push_back(t.nsecsElapsed() / 1e6);
        // The closing message is the test of success; any other text ends the bench, so a refused
        // save never enters the figures.
        if (ui.last().text != QLatin1String("Lumpsum Payment has been successfully allocated!")) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(ui.last().text));
            return 2;
        }
        f.unload();
        // Works on the second half of the list, which the window has not touched. The rollback
        // leaves these admissions free for the next run's invoice.
        direct.push_back(directSave(raw, visits.mid(patients), QStringLiteral("OR") + tag));
        out() << "  run " << r + 1 << ": load " << load.back() << " ms, Save " << program.back()
              << " ms, direct SQLite " << direct.back() << " ms\n";
        out().flush();
    }
    const double p = bench::median(program), d = bench::median(direct);
    out() << "Load of the invoice and receipt (median): " << bench::median(load) << " ms\n";
    // The ratio prints as 0 if the direct time is 0. The target is only printed: a slower save
    // does not change the exit code.
    out() << "Save (median of " << o.runs << "): program " << p << " ms, direct SQLite " << d << " ms ("
          << (d > 0 ? p / d : 0) << "x); target under 2000 ms\n";
    return 0;
}
