// Report engine speed on a long report: 50,000 detail lines read from a
// temporary database through the connection. Prints the time to the first
// page (data, grouping, totals, pagination and the first page's image) and
// to a full PDF. Not a test: nothing here fails on a slow machine.

#include "platform/db/Connection.h"
#include "platform/report/DataSource.h"
#include "platform/report/Export.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <malloc.h>
#include <sqlite3.h>

// ORDER BY AccountNum keeps an account's receipts together, which the group on AccountNum needs to
// give one header, one footer and one AccountSum per account. AccountSum starts again with each
// Account, while GrandSum runs on to the report footer. The amounts start at x=80 and are 15 wide,
// so they end at 95, the right edge of the company name.
static const char *templateText = R"(title "Collections by Account"
page A4 portrait
table Receipts Cashier..tbCashORMaster
query
SELECT AccountNum, PayorName, Transdate, RefNum, Amount
FROM {Receipts} WHERE UserID = {@user}
ORDER BY AccountNum, RefNum
end
group Account = AccountNum
total AccountSum sum reset=Account = Amount
total GrandSum sum = Amount
band reportheader
  field x=0 w=95 align=center bold size=12 = CompanyName
band pageheader
  text x=0 w=12 bold "Date"
  text x=13 w=10 bold "Receipt"
  text x=24 w=30 bold "Payor"
  text x=80 w=15 bold align=right "Amount"
band groupheader Account
  field x=0 w=40 bold = "Account " & AccountNum
band detail
  field x=0 w=12 format="MM/dd/yyyy" = Transdate
  field x=13 w=10 = RefNum
  field x=24 w=40 = IfNull(PayorName, "")
  field x=80 w=15 align=right format="#,##0.00" = Amount
band groupfooter Account
  field x=80 w=15 align=right bold format="#,##0.00" = AccountSum
band reportfooter
  field x=80 w=15 align=right bold format="#,##0.00" = GrandSum
band pagefooter
  field x=65 w=30 align=right = "Page " & PageNumber & " of " & PageCount
)";

int main(int argc, char **argv)
{
    // Set before the QGuiApplication exists, because it picks its platform plugin while being
    // constructed. Offscreen lets pages be drawn without a display; a value already set by the
    // user wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Freed row sets stay with the process: otherwise every round pays the
    // page faults of fresh memory and the order of the figures decides them.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024 * 1024);
    // Free memory at the top of the heap goes back to the system only above 1 GiB. The product is
    // 2^30, which still fits the int that mallopt takes.
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    // Text that is no number makes atoi return 0, which becomes one line.
    const int lines = argc > 1 ? std::max(1, atoi(argv[1])) : 50000;
    // Deletes the database and the PDF when main returns. Declared before the connection, so it is
    // destroyed after it.
    QTemporaryDir dir;
    auto conn = db::Connection::open(dir.filePath(QStringLiteral("bench.db")));

    QElapsedTimer t;
    t.start();
    // One transaction for all the inserts; otherwise SQLite would commit once per row.
    conn->beginTrans();
    for (int i = 0; i < lines; ++i) {
        // Every column follows from i, so each run writes the same data. i = 500 gives R0000500,
        // 05/15/2024, 685.05, C0000 and PAYOR 500: accounts wrap after 500, so 50,000 lines make
        // 500 groups of 100.
        conn->execute(db::HandWritten(QStringLiteral("INSERT INTO Billing..tbCashORMaster (RefNum, Transdate, Amount, AccountNum, PayorName, UserID) "
                                     "VALUES ('R%1', '%2', %3, 'C%4', 'PAYOR %5', 'E1')")
                          .arg(i, 7, 10, QLatin1Char('0'))
                          .arg(QDate(2024, 1, 1).addDays(i % 365).toString(QStringLiteral("MM/dd/yyyy")))
                          .arg(QString::number((i % 9973) * 1.37 + 0.05, 'f', 2))
                          .arg(i % 500, 4, 10, QLatin1Char('0'))
                          .arg(i % 977)));
    }
    conn->commitTrans();
    conn->clearCommandLog();
    std::printf("data: %d receipts written in %lld ms\n", lines, t.elapsed());

    report::Report r(report::parseTemplate(QString::fromUtf8(templateText), QStringLiteral("bench")));
    r.setCompanyName(QStringLiteral("BENCH HOSPITAL"));
    // The UserID written into every row above, so the query's filter on the user keeps them all.
    r.setUserCode(QStringLiteral("E1"));
    r.setDatabase(QStringLiteral("Billing"));
    report::ConnectionDataSource source(*conn);

    // The data command three ways: directly on SQLite (the statement it
    // becomes, prepared once, every column read), through the connection,
    // and through the report's data source (what the report pays).
    const QString command = r.dataCommand();
    sqlite3 *raw = conn->session().handle();
    const QByteArray sql = conn->session().translate(command).toUtf8();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(raw, sql.constData(), int(sql.size()), &st, nullptr);
    // The literal outlives the statement, so SQLite need not copy it. The binding survives
    // sqlite3_reset, so one call serves all five runs.
    sqlite3_bind_text(st, 1, "E1", -1, SQLITE_STATIC);
    // The smallest of five runs is the one least disturbed by the rest of the machine. -1 means no
    // run has been timed yet; the result is in milliseconds.
    auto best = [](auto &&fn) {
        qint64 low = -1;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer timer;
            timer.start();
            fn();
            const qint64 ns = timer.nsecsElapsed();
            low = low < 0 ? ns : std::min(low, ns);
        }
        return low / 1e6;
    };
    long long directRows = 0;
    const double directMs = best([&] {
        // Starts over in each run, so the count printed later is that of one pass and can be set
        // against the rows the data source fetched.
        directRows = 0;
        const int n = sqlite3_column_count(st);
        long long sink = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++directRows;
            for (int i = 0; i < n; ++i)
                sink += sqlite3_column_type(st, i) == SQLITE_TEXT ? sqlite3_column_bytes(st, i)
                                                                  : sqlite3_column_int64(st, i);
        }
        sqlite3_reset(st);
        (void)sink;
    });
    sqlite3_finalize(st);
    // Alternating, best of five each, so both see the same machine.
    double connMs = -1, sourceMs = -1;
    qint64 fetched = 0;
    for (int round = 0; round < 5; ++round) {
        // Each result lives in its own block, so the timer also covers the destruction of its
        // rows.
        QElapsedTimer timer;
        timer.start();
        { db::Recordset rs = conn->execute(db::HandWritten(command)); fetched = rs.recordCount(); }
        const double c = timer.nsecsElapsed() / 1e6;
        timer.restart();
        { report::DataTable table = source.query(command); fetched = qint64(table.rows.size()); }
        const double d = timer.nsecsElapsed() / 1e6;
        connMs = connMs < 0 ? c : std::min(connMs, c);
        sourceMs = sourceMs < 0 ? d : std::min(sourceMs, d);
    }
    std::printf("%-34s %10s %10s %7s\n", "data command (best of 5)", "program ms", "SQLite ms", "ratio");
    std::printf("%-34s %10.1f %10.1f %6.2fx\n", "connection (db::Connection)", connMs, directMs, connMs / directMs);
    std::printf("%-34s %10.1f %10.1f %6.2fx  (%lld rows, %lld direct)\n", "report data source", sourceMs, directMs,
                sourceMs / directMs, fetched, directRows);

    // Not restarted before the first page is drawn, so the time to first page includes run and
    // layout.
    t.restart();
    auto doc = r.run(source);
    const qint64 laidOut = t.elapsed();
    const QImage first = report::renderPageImage(*doc, 0, 96);
    const qint64 firstPage = t.elapsed();
    std::printf("run and layout: %lld ms (%lld detail lines, %d pages, %zu groups)\n", laidOut, doc->detailCount,
                doc->pageCount(), doc->groups.size());
    std::printf("time to first page: %lld ms (%dx%d image)\n", firstPage, first.width(), first.height());

    t.restart();
    // Pages count from 0. The document is already laid out, so only the drawing is timed.
    const QImage last = report::renderPageImage(*doc, doc->pageCount() - 1, 96);
    std::printf("any other page on demand: %lld ms\n", t.elapsed());

    const QString pdf = dir.filePath(QStringLiteral("bench.pdf"));
    t.restart();
    report::exportPdf(*doc, pdf);
    std::printf("full PDF: %lld ms (%lld KiB)\n", t.elapsed(), QFileInfo(pdf).size() / 1024);

    t.restart();
    const QByteArray csv = report::csvText(*doc);
    std::printf("CSV: %lld ms (%lld KiB)\n", t.elapsed(), qint64(csv.size()) / 1024);
    return last.isNull() ? 1 : 0;
}
