// Times one keystroke's refresh in the co-maker and company windows on a
// large hospital, beside the same reads prepared once on SQLite. Prints
// figures; it is not a test.
//
//   bench_masterfiles <copy of the large database> [--comakers N] [--companies N] [--runs N]
//
// The file is changed (co-makers and their promissory notes are added when
// it has fewer than N), so give it a copy, never the shared original.

#include "accounts/frmCoMakerEntry.h"
#include "accounts/frmCompanyBF.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "platform/forms/flexgrid/FlexGrid.h"

#include <QApplication>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QTest>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

// The stream is built on first use and shared by every caller. It buffers, so text may stay unseen
// until a flush such as the one in line().
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

// Takes its list by value, so the sort leaves the caller's samples in their order. An even count
// gives the upper of the two middle values: {1, 2, 3, 4} gives 3. An empty list gives 0, which
// happens for the row clicks when no search leaves two co-makers in the grid.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Serves twice: as the stock of made-up surnames and as the words main types into the co-maker
// search, so the searches match the added rows. The inserts index it with % 16, and each name has
// at least the four letters that are typed; keep both in step when changing it.
const char *const Last[] = {"SANTOS", "REYES", "CRUZ", "BAUTISTA", "OCAMPO", "GARCIA", "MENDOZA", "TORRES",
                            "TOMAS", "ANDRADA", "CASTILLO", "VILLANUEVA", "RAMOS", "AQUINO", "NAVARRO", "SALAZAR"};
const char *const First[] = {"JUAN", "MARIA", "JOSE", "ANA", "PEDRO", "ROSA", "LUIS", "CARMEN"};

// For statements that return no rows. A failure ends the whole program with code 2, so callers
// need not check; it is used here to open and close the insert transactions.
void exec(sqlite3 *db, const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", err);
        std::exit(2);
    }
}

// Reads the first column of the first row. No row gives 0, and so does a statement that can't be
// prepared, since stepping a null statement returns an error and finalizing it does nothing.
long long count(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    long long n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
    sqlite3_finalize(s);
    return n;
}

// Co-makers with made-up names, each signing the notes of some visits.
void addCoMakers(sqlite3 *db, int wanted)
{
    // Tops up instead of refilling: with 5 rows present and 8 wanted, only numbers 6 to 8 are
    // added, and a second run with the same count adds none.
    const long long have = count(db, "SELECT count(*) FROM Billing__tbZevaCoMaker");
    if (have >= wanted)
        return;
    // One transaction holds all the inserts; without it SQLite would commit each row on its own,
    // which is far slower for thousands of rows.
    exec(db, "BEGIN");
    sqlite3_stmt *cm = nullptr, *pn = nullptr, *visit = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Billing__tbZevaCoMaker (code, LastName, FirstName, MiddleName, Barangay, ZipCode, "
                       "TelNo, Relationship) VALUES (?, ?, ?, 'M', 'CENTRO', '4200', '0917', 'FRIEND')",
                       -1, &cm, nullptr);
    // A visit that already has a note keeps it, so a co-maker can end up with fewer than two.
    sqlite3_prepare_v2(db,
                       "INSERT INTO Billing__tbZevaPromisory (IDNum, PnNumber, HospNum, CoMakerCode) VALUES (?, ?, ?, ?) "
                       "ON CONFLICT (IDNum) DO NOTHING",
                       -1, &pn, nullptr);
    sqlite3_prepare_v2(db, "SELECT IDNum, HospNum FROM Patient_Data__tbPatient LIMIT ? OFFSET ?", -1, &visit, nullptr);
    for (long long i = have + 1; i <= wanted; ++i) {
        const QByteArray code = QByteArray::number(900000 + i);
        // Every seventh surname gets a number at its end: 14 gives NAVARRO14 and 98 gives CRUZ1,
        // while 15 stays SALAZAR. The digits come last, so the typed prefixes still match.
        const QByteArray last = QByteArray(Last[i % 16]) + (i % 7 ? QByteArray() : QByteArray::number(i % 97));
        // SQLITE_TRANSIENT makes SQLite copy the text, as these buffers die with the loop pass.
        // The first name below is a literal that lives as long as the program, so it needs no
        // copy.
        sqlite3_bind_text(cm, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(cm, 2, last.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(cm, 3, First[i % 8], -1, SQLITE_STATIC);
        sqlite3_step(cm);
        // A stepped statement must be reset before it can be bound again for the next row.
        sqlite3_reset(cm);
        // Two visits' notes for every co-maker.
        sqlite3_bind_int64(visit, 1, 2);
        // Steps of seven keep the pairs apart: co-maker 1 takes the visits at offsets 7 and 8,
        // co-maker 2 those at 14 and 15. Past the end of the table the query gives no row and the
        // co-maker gets no note.
        sqlite3_bind_int64(visit, 2, i * 7);
        while (sqlite3_step(visit) == SQLITE_ROW) {
            // The pointer from SQLite holds only until the next step or reset of this statement,
            // so the text is copied at once.
            const QByteArray id(reinterpret_cast<const char *>(sqlite3_column_text(visit, 0)));
            const QByteArray hosp(reinterpret_cast<const char *>(sqlite3_column_text(visit, 1)));
            sqlite3_bind_text(pn, 1, id.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(pn, 2, ("PN" + id).constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(pn, 3, hosp.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(pn, 4, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(pn);
            sqlite3_reset(pn);
        }
        sqlite3_reset(visit);
    }
    sqlite3_finalize(cm);
    sqlite3_finalize(pn);
    sqlite3_finalize(visit);
    exec(db, "COMMIT");
}

// Companies with made-up names up to WANTED, half of them active.
void addCompanies(sqlite3 *db, int wanted)
{
    // The same top-up as for co-makers. An account number already in use is skipped, so the table
    // can end below the wanted count.
    const long long have = count(db, "SELECT count(*) FROM Build_File__tbCoCompany");
    if (have >= wanted)
        return;
    exec(db, "BEGIN");
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Build_File__tbCoCompany (AccountNum, Company, Class, AccountType, Status, Phone) "
                       "VALUES (?, ?, 'CORP', 'C', ?, '555') ON CONFLICT (AccountNum) DO NOTHING",
                       -1, &s, nullptr);
    for (long long i = have + 1; i <= wanted; ++i) {
        const QByteArray code = "B" + QByteArray::number(100000 + i);
        // Dividing by 16 before choosing the first name lets it change each time the surnames have
        // gone round: 1 is REYES JUAN TRADING 1 and 17 is REYES MARIA TRADING 17. The number keeps
        // the names distinct.
        const QByteArray name = QByteArray(Last[i % 16]) + " " + First[(i / 16) % 8] + " TRADING " + QByteArray::number(i);
        sqlite3_bind_text(s, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, name.constData(), -1, SQLITE_TRANSIENT);
        // Odd numbers are active, even ones inactive.
        sqlite3_bind_text(s, 3, i % 2 ? "A" : "I", -1, SQLITE_STATIC);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    exec(db, "COMMIT");
}

// The same read prepared once on SQLite, stepped to the end.
double direct(sqlite3 *db, const char *sql, const QList<QByteArray> &params)
{
    // The statement is kept between calls and replaced only when the SQL text differs. The
    // connection is not part of that check, so every call must pass the same one.
    static sqlite3_stmt *s = nullptr;
    static QByteArray last;
    if (last != sql) {
        sqlite3_finalize(s);
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        last = sql;
    }
    // The clock starts after any preparing, so the figure covers binding, stepping, reading the
    // columns as text and the reset.
    QElapsedTimer t;
    t.start();
    // SQLite numbers parameters from 1, the list from 0.
    for (int i = 0; i < params.size(); ++i)
        sqlite3_bind_text(s, i + 1, params[i].constData(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(s) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            sqlite3_column_text(s, c);
    // Leaves the cached statement ready to be bound by the next call.
    sqlite3_reset(s);
    return t.nsecsElapsed() / 1e6;
}

// Pads the label to 44 characters on the left so that the figures line up. Callers pass 0 rows
// where a count has no meaning.
void line(const QString &what, double program, double sqlite, double rows)
{
    out() << QStringLiteral("%1  program median %2 ms   direct SQLite %3 ms   rows %4\n")
                 .arg(what, -44)
                 .arg(program, 7, 'f', 2)
                 .arg(sqlite, 7, 'f', 2)
                 .arg(rows, 6, 'f', 1);
    out().flush();
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed. A platform
    // already set in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QString file;
    int comakers = 20000, companies = 5000, runs = 5;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--companies") && i + 1 < args.size())
            companies = args[++i].toInt();
        else if (args[i] == QLatin1String("--comakers") && i + 1 < args.size())
            comakers = args[++i].toInt();
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else
            file = args[i];
    }
    if (file.isEmpty()) {
        std::fprintf(stderr, "usage: bench_masterfiles <copy of the large database> [--comakers N] [--runs N]\n");
        return 1;
    }
    // Opening a missing file would make an empty database and time nothing.
    if (!QFileInfo::exists(file)) {
        std::fprintf(stderr, "no database at %s: give a copy of one tools/bigdata wrote\n", qPrintable(file));
        return 1;
    }
    try {
        SharedConnectionPtr() = db::Connection::open(file);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(file), e.what());
        return 1;
    }
    // The direct reads use the handle of the shared connection, so they see the rows added next.
    // Both top-ups run before any timing starts.
    sqlite3 *raw = SharedConnection().session().handle();
    addCoMakers(raw, comakers);
    addCompanies(raw, companies);
    out() << "Database " << file << ": " << count(raw, "SELECT count(*) FROM Patient_Data__tbMaster")
          << " patients, " << count(raw, "SELECT count(*) FROM Billing__tbZevaCoMaker") << " co-makers, "
          << count(raw, "SELECT count(*) FROM Billing__tbZevaPromisory") << " promissory notes, "
          << count(raw, "SELECT count(*) FROM Build_File__tbCoCompany") << " companies\n";
    forms::ScriptedUi ui; // no real message boxes

    // Co-makers: each keystroke re-reads the list; a click shows the patients.
    {
        auto &f = forms::get<frmCoMakerEntry>();
        f.load();
        std::vector<double> program, sqlite, click, clickSqlite;
        double rows = 0;
        int n = 0;
        // The prefix search is written as a range on LastName, from the typed text up to that text
        // followed by U+FFFF: SANT finds SANTOS and SANTOS14 but not SALAZAR.
        const char *listSql =
            "SELECT code, LastName, FirstName, MiddleName, Barangay, ZipCode, TelNo, Relationship, EmployerName, "
            "EmployerAddress, EmployerTelNo FROM Billing__tbZevaCoMaker WHERE LastName >= ? AND LastName < ? "
            "ORDER BY LastName, FirstName, MiddleName, code LIMIT 500";
        const char *pxSql =
            "SELECT p.IDNum, m.LastName, m.FirstName, m.Housestreet, m.TelNo, i.AdmDate, i.dcrdate "
            "FROM Billing__tbZevaPromisory p LEFT JOIN Patient_Data__tbMaster m ON m.HospNum = p.HospNum "
            "LEFT JOIN Patient_Data__tbPatient i ON i.IDNum = p.IDNum WHERE p.CoMakerCode = ?";
        for (int r = 0; r < runs; ++r)
            for (const char *name : Last) {
                {
                    // The inner braces end this guard before typing starts, so it covers only the
                    // untimed clearing of the box.
                    forms::Form::Quiet q(&f);
                    f.txtFileValue(0)->clear();
                }
                QString typed;
                // Each name gives four samples, such as S, SA, SAN and SANT; the default five
                // rounds over sixteen names make 320.
                for (const QChar c : QString::fromLatin1(name).left(4)) {
                    typed += c;
                    QElapsedTimer t;
                    t.start();
                    forms::setText(f.txtFileValue(0), typed); // the Change handler: list re-read
                    program.push_back(t.nsecsElapsed() / 1e6);
                    // Takes off the grid's heading row.
                    rows += f.mshFileValue->Rows() - 1;
                    ++n;
                    const QByteArray p = typed.toUtf8();
                    sqlite.push_back(direct(raw, listSql, {p, p + "\xEF\xBF\xBF"}));
                }
                FlexGrid *g = f.mshFileValue;
                // Needs the heading and two data rows. Row 1 is chosen first, outside the clock,
                // so that going to row 2 is a real change of row.
                if (g->Rows() > 2) {
                    g->setRow(1);
                    QElapsedTimer t;
                    t.start();
                    g->setRow(2); // entering the row shows it
                    click.push_back(t.nsecsElapsed() / 1e6);
                    // Column 0 of the grid holds the co-maker's code, which the patients query
                    // takes as its parameter.
                    clickSqlite.push_back(direct(raw, pxSql, {g->TextMatrix(2, 0).toUtf8()}));
                }
            }
        line(QStringLiteral("co-maker: keystroke, list re-read"), median(program), median(sqlite), n ? rows / n : 0);
        line(QStringLiteral("co-maker: row chosen, record and patients"), median(click), median(clickSqlite), 0);
        f.unload();
    }

    // Companies: each typed character searches the list and shows the record.
    {
        auto &f = forms::get<frmCompanyBF>();
        QElapsedTimer open;
        // This figure runs from before the show until the window is active. The wait also matters
        // for what follows, as the keys are sent to a focused box.
        open.start();
        f.show();
        if (!QTest::qWaitForWindowActive(f.window()))
            std::fprintf(stderr, "the window did not become active; the open time includes the wait\n");
        const double openMs = open.nsecsElapsed() / 1e6;
        std::vector<double> program, sqlite, nav, navSqlite;
        const char *recordSql =
            "SELECT c.AccountNum, c.Company, c.Class, b.Classification, c.Housestreet, c.Barangay, c.ZipCode, "
            "c.Province, c.TIN, c.VAT, c.Phone, c.Fax, c.CardCode, c.EmployeeID, c.ContactPerson, c.Position, "
            "c.Officer, c.CreditLimit, c.CompanyDiscount, c.Status FROM Build_File__tbCoCompany c "
            "LEFT JOIN Build_File__tbCoBusinessClass b ON b.Code = c.Class WHERE c.AccountNum = ?";
        FlexGrid *g = f.Grid1;
        QStringList names;
        // Samples names evenly over the list: 5,000 companies give a step of 25 and 200 names.
        // Below 200 companies the division gives 0, and the floor of 1 keeps the loop moving.
        for (int r = 1; r < g->Rows(); r += std::max(1, (g->Rows() - 1) / 200))
            names << g->TextMatrix(r, 1).trimmed();
        for (int r = 0; r < runs; ++r)
            for (const QString &name : names) {
                // Emptying the box and giving it focus happen outside the clock, so each name
                // starts from a blank search.
                forms::setText(f.txtSearch, QString());
                f.txtSearch->setFocus();
                for (const QChar c : name.left(6)) {
                    QElapsedTimer t;
                    t.start();
                    QTest::keyClick(static_cast<QWidget *>(f.txtSearch), c.toLatin1());
                    program.push_back(t.nsecsElapsed() / 1e6);
                    // Reads the record of the row the search landed on, taking the account number
                    // from column 2, after the program's own time has been stored.
                    sqlite.push_back(direct(raw, recordSql, {g->TextMatrix(g->Row(), 2).toUtf8()}));
                }
                QElapsedTimer t;
                t.start();
                // Pressed once per name, from the row where the typing ended.
                QTest::keyClick(static_cast<QWidget *>(f.txtSearch), Qt::Key_Down);
                nav.push_back(t.nsecsElapsed() / 1e6);
                navSqlite.push_back(direct(raw, recordSql, {g->TextMatrix(g->Row(), 2).toUtf8()}));
            }
        out() << QStringLiteral("company: window opened with its list in %1 ms\n").arg(openMs, 0, 'f', 1);
        // The row figure here is the length of the whole list, not the number of matches. It is
        // read from the grid, so it must come before the unload.
        line(QStringLiteral("company: keystroke, search and record"), median(program), median(sqlite), g->Rows() - 1);
        line(QStringLiteral("company: Down key, next record"), median(nav), median(navSqlite), g->Rows() - 1);
        f.unload();
    }
    // Both forms are unloaded by now. The raw handle belongs to this connection, so nothing may
    // read through it afterwards.
    SharedConnectionPtr().reset();
    return 0;
}
