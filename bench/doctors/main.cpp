// Times the doctor window on a large hospital: the opening with its list,
// each keystroke of the incremental search (the row found and the doctor
// shown), and the Down key, beside the doctor read prepared once on SQLite.
// Prints figures; it is not a test.
//
//   bench_doctors [copy of the large database] [--source big.db] [--doctors N] [--runs N]
//
// The copy is changed (doctors with made-up names are added up to N), so it
// is never the shared original.

#include "bench/common/BenchSupport.h"

#include "doctors/frmDoctorBF.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/ProcCall.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

// addDoctors picks from these lists with fixed moduli, 16 surnames and 8 first names, so a list
// that changes length needs its modulus changed too.
const char *const Last[] = {"SANTOS", "REYES",  "CRUZ",     "BAUTISTA",   "OCAMPO", "GARCIA", "MENDOZA", "TORRES",
                            "TOMAS",  "ANDRADA", "CASTILLO", "VILLANUEVA", "RAMOS", "AQUINO", "NAVARRO", "SALAZAR"};
const char *const First[] = {"JUAN", "MARIA", "JOSE", "ANA", "PEDRO", "ROSA", "LUIS", "CARMEN"};

// Doctors with made-up names up to WANTED; a quarter of them rent a clinic.
void addDoctors(sqlite3 *db, int wanted)
{
    // The count also decides where the numbering resumes: with 300 doctors on file the first code
    // added is B100301. A database that already holds enough is left as it is.
    const long long have = bench::one(db, QStringLiteral("SELECT count(*) FROM Build_File__tbCoDoctor")).toLongLong();
    if (have >= wanted)
        return;
    // One transaction around all the inserts; otherwise SQLite would commit each row by itself,
    // which is far slower for thousands of doctors.
    bench::exec(db, QStringLiteral("BEGIN"));
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Build_File__tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, LicenseNo, TIN, "
                       "GrossRental, RoomId) VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (DoctorID) DO NOTHING",
                       -1, &s, nullptr);
    for (long long i = have + 1; i <= wanted; ++i) {
        const QByteArray code = "B" + QByteArray::number(100000 + i);
        // Four numbers in five get the bare surname, so many doctors share one and the search
        // meets duplicates; multiples of five get a number as well. For i = 1000: 1000 % 16 = 8
        // and 1000 % 997 = 3 give "TOMAS 3".
        const QByteArray last = QByteArray(Last[i % 16]) + (i % 5 ? QByteArray() : " " + QByteArray::number(i % 997));
        const QByteArray licence = "0" + QByteArray::number(200000 + i);
        const QByteArray tin = "123-" + QByteArray::number(400000 + i) + "-000";
        // SQLITE_TRANSIENT makes SQLite copy the text, as these buffers end with the iteration
        // while the bindings outlast it. The literals below live as long as the program and are
        // bound without a copy.
        sqlite3_bind_text(s, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, last.constData(), -1, SQLITE_TRANSIENT);
        // The first name moves on once every 16 doctors, so the pairs repeat only after 128: i = 1
        // gives REYES JUAN, i = 17 REYES MARIA.
        sqlite3_bind_text(s, 3, First[(i / 16) % 8], -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 4, i % 3 ? "M" : "", -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 5, licence.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 6, tin.constData(), -1, SQLITE_TRANSIENT);
        if (i % 4 == 0) {
            sqlite3_bind_int64(s, 7, 15000);
            sqlite3_bind_text(s, 8, "MAB-1", -1, SQLITE_STATIC);
        } else {
            // Nulls are bound explicitly because sqlite3_reset keeps the old bindings: without
            // them the rental of the last multiple of four would carry over to the next three
            // doctors.
            sqlite3_bind_null(s, 7);
            sqlite3_bind_null(s, 8);
        }
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    bench::exec(db, QStringLiteral("COMMIT"));
}

// The doctor read prepared once on SQLite, stepped to the end.
double direct(sqlite3 *db, const QByteArray &code)
{
    // Prepared on the first call and kept, so it stays tied to the first connection passed; every
    // call must pass that same one.
    static sqlite3_stmt *s = nullptr;
    if (!s)
        sqlite3_prepare_v2(db,
                           "SELECT DoctorID, LastName, FirstName, MiddleName, CategoryID, Specialty, LicenseNo, TIN, "
                           "WithHoldTax, VatRegistered, BankAccount, Address, TelNo, Schedule, VendorID, Status, "
                           "GrossRental, LightBill, TelBill, WaterBill, Cable, RoomId, RentalWTax, ElectricRate, "
                           "RentalVAT FROM Build_File__tbCoDoctor WHERE DoctorID = ?",
                           -1, &s, nullptr);
    // The clock starts after the preparing, so even the first call times only the bind, the steps
    // and the reading of the columns.
    QElapsedTimer t;
    t.start();
    sqlite3_bind_text(s, 1, code.constData(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(s) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            sqlite3_column_text(s, c);
    // Ends the read, so that the statement holds no lock between calls and can be bound again.
    sqlite3_reset(s);
    return t.nsecsElapsed() / 1e6;
}

// V is taken by value, so the sorting leaves the caller's figures in the order they were measured.
double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // The position is cut down to a whole number: 50 figures at 0.95 give 47.5, so index 47. The
    // min keeps p = 1 on the last element.
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

void line(const QString &what, const std::vector<double> &program, double sqlite)
{
    bench::out() << QStringLiteral("%1  median %2 ms   95th %3 ms   max %4 ms   direct SQLite read %5 ms   n %6\n")
                        .arg(what, -34)
                        .arg(bench::median(program), 6, 'f', 2)
                        .arg(percentile(program, 0.95), 6, 'f', 2)
                        .arg(program.empty() ? 0 : *std::max_element(program.begin(), program.end()), 6, 'f', 2)
                        .arg(sqlite, 6, 'f', 3)
                        .arg(program.size());
    bench::out().flush();
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed. A platform
    // already set in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    int doctors = 20000;
    QStringList args = app.arguments().mid(1);
    // Taken out of the arguments together with its value, so visitOptions gets only the rest.
    const int at = int(args.indexOf(QStringLiteral("--doctors")));
    if (at >= 0 && at + 1 < args.size()) {
        doctors = args.at(at + 1).toInt();
        args.remove(at, 2);
    }
    const bench::VisitOptions o = bench::visitOptions(args, QStringLiteral("zeva-bench-doctors.db"), 3);
    if (!bench::openCopy(o))
        return 1;
    sqlite3 *raw = SharedConnection().session().handle();
    // Added before the window opens, so that its list is timed at the full size.
    addDoctors(raw, doctors);
    bench::out() << "Database " << o.file << ": "
                 << bench::one(raw, QStringLiteral("SELECT count(*) FROM Patient_Data__tbMaster")) << " patients, "
                 << bench::one(raw, QStringLiteral("SELECT count(*) FROM Build_File__tbCoDoctor")) << " doctors\n";
    forms::ScriptedUi ui; // no real message boxes

    auto &f = forms::get<frmDoctorBF>();
    QElapsedTimer open;
    open.start();
    f.show();
    if (!QTest::qWaitForWindowActive(f.window()))
        std::fprintf(stderr, "the window did not become active; the open time includes the wait\n");
    const double openMs = open.nsecsElapsed() / 1e6;
    FlexGrid *g = f.Grid1;
    QStringList names;
    // Samples about 200 names spread over the list: 20000 rows give a step of 100. The max keeps
    // the step at 1 for short lists, where a step of 0 would never end. Row 0 is passed over.
    for (int r = 1; r < g->Rows(); r += std::max(1, (g->Rows() - 1) / 200))
        names << g->TextMatrix(r, 1).trimmed();
    std::vector<double> keys, keySqlite, down, downSqlite;
    QWidget *search = f.txtSearch;
    for (int run = 0; run < o.runs; ++run)
        for (const QString &name : names) {
            // Each name starts from an empty box; the clearing is not timed.
            forms::setText(f.txtSearch, QString());
            search->setFocus();
            for (const QChar c : name.left(6)) {
                QElapsedTimer t;
                t.start();
                // keyClick delivers the key before it returns, so the time covers what the
                // handlers do in that call, not work they leave for the event loop.
                QTest::keyClick(search, c.toLatin1());
                keys.push_back(t.nsecsElapsed() / 1e6);
                // Reads the doctor of the row the search landed on, by the code in column 2, so
                // both figures concern the same record.
                keySqlite.push_back(direct(raw, g->TextMatrix(g->Row(), 2).toUtf8()));
            }
            QElapsedTimer t;
            t.start();
            QTest::keyClick(search, Qt::Key_Down);
            down.push_back(t.nsecsElapsed() / 1e6);
            downSqlite.push_back(direct(raw, g->TextMatrix(g->Row(), 2).toUtf8()));
        }
    // The last name of the list: the scan from the top runs through every row.
    std::vector<double> worst;
    const QString lastName = g->TextMatrix(g->Rows() - 1, 1).trimmed();
    for (int run = 0; run < 20; ++run) {
        // All but the last letter is set untimed; only the key that completes the name is
        // measured.
        forms::setText(f.txtSearch, lastName.left(lastName.size() - 1));
        search->setFocus();
        // Selected text would be replaced by the key instead of completed, so the selection is
        // dropped and the cursor put at the end.
        f.txtSearch->deselect();
        f.txtSearch->end(false);
        QElapsedTimer t;
        t.start();
        QTest::keyClick(search, lastName.back().toLatin1());
        worst.push_back(t.nsecsElapsed() / 1e6);
    }
    QElapsedTimer listTimer;
    listTimer.start();
    const int listed = SharedConnection()
                           .execute(ProcCall(QStringLiteral("build_file..sp_bui_search_Doctor"),
                                             {QString(), QString(), QString(), QStringLiteral("3")}, QStringLiteral(",")))
                           .recordCount();
    const double listMs = listTimer.nsecsElapsed() / 1e6;
    bench::out() << QStringLiteral("doctor window opened with its list of %1 in %2 ms (the list command alone: %3 rows in %4 ms)\n")
                        .arg(g->Rows() - 1)
                        .arg(openMs, 0, 'f', 1)
                        .arg(listed)
                        .arg(listMs, 0, 'f', 1);
    line(QStringLiteral("keystroke: search and doctor shown"), keys, bench::median(keySqlite));
    // The loop for the last row makes no direct reads, so this line borrows the median of the
    // ordinary keystrokes.
    line(QStringLiteral("keystroke: match on the last row"), worst, bench::median(keySqlite));
    line(QStringLiteral("Down key: next doctor shown"), down, bench::median(downSqlite));
    // The window goes before the shared connection is let go; RAW belongs to that connection and
    // must not be used after this.
    f.unload();
    SharedConnectionPtr().reset();
    return 0;
}
