// A report's data read aside (ReadReport): on a thread and a
// connection of its own it gives the rows the window's own read gives; the
// window's connection serves its own thread only; a stop ends a long read,
// tells "Stopped" and leaves the window as it was, with nothing shown; a
// read inside the window's transaction sees that transaction's work; the
// read's thread and connection serve the next read too and see what the
// window committed in between.

#include "ReceivableFixture.h"

#include "app/ModAR.h"
#include "app/ReportRead.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/AppInfo.h"
#include "reports/receivables/ReceivableForms.h"
#include "reports/receivables/frmAging.h"
#include "tests/support/SlowRead.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

#include <mutex>
#include <thread>

using namespace forms;
using namespace receivablefixture;

namespace {

const QString S = QStringLiteral("01/01/2024");
const QString E = QStringLiteral("06/30/2024");
const QString E2 = QStringLiteral("06/30/2024 23:59:59.99");
const QString Addr = QStringLiteral("12 Rizal Avenue, Quezon City");

using Subreports = QList<QPair<QString, QVariantList>>;

// The shipped template NAME, as the report windows open it.
QString shipped(const QString &name)
{
    return ShippedReportRoot() + QStringLiteral("/REPORTS_DEFAULT/") + name;
}


// The aging summary of the first half of 2024, with fees, opened in RUN.
void openAgingSummary(ReportRunner &run)
{
    run.open(shipped(QStringLiteral("AgingSummary_Ver2.rpt")),
             {S, E2, Addr, QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("1"), QStringLiteral("1"),
              QStringLiteral("E100")});
}

} // namespace

class TestReportRead : public QObject {
    Q_OBJECT

    Database m_db;
    QTemporaryDir m_dir;

    // The window's own read of TEMPLATE and the read aside, each on a run
    // of its own; the commands each sent come back in WINDOWSENT, ASIDESENT.
    void bothReads(const QString &file, const QVariantList &params, const Subreports &subs, QByteArray &window,
                   QByteArray &aside, QList<db::Connection::LogEntry> &windowSent,
                   QList<db::Connection::LogEntry> &asideSent)
    {
        db::Connection &conn = SharedConnection();
        auto open = [&](ReportRunner &run) {
            run.open(file, params);
            for (const auto &[name, values] : subs)
                run.openSubreport(name, values);
        };
        conn.clearCommandLog();
        ReportRunner here;
        open(here);
        window = report::csvText(*here.document());
        windowSent = conn.commandLog();
        conn.clearCommandLog();
        ReportRunner there;
        open(there);
        QCOMPARE(ReadReport(there, conn), ReadEnd::Read);
        aside = report::csvText(*there.document());
        asideSent = conn.commandLog();
    }

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        QVERIFY(m_dir.isValid());
        registerReceivableForms();
    }

    void init()
    {
        resetForms();
        m_db.fresh();
        programGlobals(QStringLiteral("ZZZ"));
        Address1 = Addr;
        ReportFolder = ShippedReportRoot() + QStringLiteral("/REPORTS_DEFAULT");
    }

    void cleanup() { closeDatabase(); }

    // The templates' figures are in their golden files; here only that the
    // read aside gives the same document as the window's own read, sent
    // the same commands on a thread other than the window's.
    void sameRowsAsTheWindowsRead_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<Subreports>("subs");
        QTest::addColumn<QString>("seen"); // a text the document holds
        const QVariantList aging{S, E2, Addr, QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("1"),
                                 QStringLiteral("1")};
        QTest::newRow("aging summary") << shipped(QStringLiteral("AgingSummary_Ver2.rpt"))
                                       << (QVariantList(aging) << QStringLiteral("E100")) << Subreports{}
                                       << "ACME CORPORATION";
        QTest::newRow("aging detail with fees") << shipped(QStringLiteral("Aging_PF_Ver2.rpt"))
                                                << (QVariantList(aging) << QStringLiteral("0")) << Subreports{}
                                                << "ACME CORPORATION";
        QTest::newRow("aging by company, detailed")
            << shipped(QStringLiteral("AgingDetailedVer2.rpt")) << QVariantList{S, E, QStringLiteral(" "), Addr}
            << Subreports{} << "ACME CORPORATION";
        // A subreport: every read in the run, none left for later pages.
        const QString d = QStringLiteral("06/28/2024"), dEnd = QStringLiteral("06/28/2024 23:59:59.99");
        QTest::newRow("summary of accounts with its balance")
            << shipped(QStringLiteral("SummaryOfAccounts.rpt"))
            << QVariantList{d, dEnd, QStringLiteral(" "), Company, Addr, d, QStringLiteral("ROSA L. BAUTISTA")}
            << Subreports{{QStringLiteral("Balance"), {d, dEnd, QStringLiteral(" "), d}}} << "ROSA L. BAUTISTA";
    }

    void sameRowsAsTheWindowsRead()
    {
        QFETCH(QString, file);
        QFETCH(QVariantList, params);
        QFETCH(Subreports, subs);
        QFETCH(QString, seen);
        QByteArray window, aside;
        QList<db::Connection::LogEntry> windowSent, asideSent;
        bothReads(file, params, subs, window, aside, windowSent, asideSent);
        QVERIFY2(window.contains(seen.toUtf8()), window.constData());
        QCOMPARE(aside, window);
        QVERIFY(!asideSent.isEmpty());
        QCOMPARE(asideSent.size(), windowSent.size());
        const std::thread::id mine = std::this_thread::get_id();
        for (qsizetype i = 0; i < asideSent.size(); ++i) {
            QCOMPARE(asideSent[i].sql, windowSent[i].sql);
            QVERIFY(asideSent[i].ok);
            QVERIFY(windowSent[i].thread == mine);
            QVERIFY2(asideSent[i].thread != mine, qPrintable(asideSent[i].sql));
        }
    }

    // A hook set on the window's connection (a test pacing or interleaving
    // the window's own commands) stays there: the read aside sends its
    // commands without running it, on its own thread or any other.
    void theWindowsHookStaysWithTheWindow()
    {
        db::Connection &conn = SharedConnection();
        std::mutex lock;
        QList<std::thread::id> hooked;
        conn.setBeforeCommand([&](const QString &) {
            const std::lock_guard held(lock);
            hooked << std::this_thread::get_id();
        });
        conn.clearCommandLog();
        ReportRunner run;
        run.open(shipped(QStringLiteral("AgingSummary_Ver2.rpt")),
                 {S, E2, Addr, QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("1"), QStringLiteral("1"),
                  QStringLiteral("E100")});
        const ReadEnd end = ReadReport(run, conn);
        conn.setBeforeCommand({});
        QCOMPARE(end, ReadEnd::Read);
        QVERIFY(report::csvText(*run.document()).contains("ACME CORPORATION"));
        const auto sent = conn.commandLog();
        QVERIFY(!sent.isEmpty());
        QVERIFY(sent.first().thread != std::this_thread::get_id());
        QCOMPARE(hooked.size(), 0);
    }

    // The window's connection refuses a command from any other thread and
    // sends nothing of it; its own thread goes on using it.
    void theWindowsConnectionServesItsThreadOnly()
    {
        db::Connection &conn = SharedConnection();
        conn.clearCommandLog();
        QString refused;
        std::thread other([&] {
            try {
                conn.execute("select count(*) as n from Build_File..tbCoCompany");
            } catch (const db::Error &e) {
                refused = e.message();
            }
        });
        other.join();
        QVERIFY2(refused.contains(QStringLiteral("thread other than the one it serves")), qPrintable(refused));
        QVERIFY(conn.commandLog().isEmpty());
        QCOMPARE(conn.execute("select count(*) as n from Build_File..tbCoCompany").text(
                     QStringLiteral("n")),
                 QStringLiteral("5"));
    }

    // The read's thread and connection are kept for the next read while the
    // window's connection stays open (SQLite; on PostgreSQL each read opens
    // its own): the second read runs on the first one's thread, and a
    // company renamed and committed by the window between the two, or in
    // the window's open transaction and rolled back, is read as the
    // database holds it at each read.
    void theNextReadSeesWhatTheWindowCommitted_data()
    {
        QTest::addColumn<bool>("commit");
        QTest::addColumn<QByteArray>("second"); // the company's name in the second read
        QTest::newRow("committed") << true << QByteArray("ACME HOLDINGS");
        QTest::newRow("rolled back") << false << QByteArray("ACME CORPORATION");
    }

    void theNextReadSeesWhatTheWindowCommitted()
    {
        QFETCH(bool, commit);
        QFETCH(QByteArray, second);
        db::Connection &conn = SharedConnection();
        auto read = [&](QByteArray &csv, std::thread::id &thread) {
            conn.clearCommandLog();
            ReportRunner run;
            openAgingSummary(run);
            QCOMPARE(ReadReport(run, conn), ReadEnd::Read);
            csv = report::csvText(*run.document());
            QVERIFY(!conn.commandLog().isEmpty());
            thread = conn.commandLog().last().thread;
            QVERIFY(thread != std::this_thread::get_id());
        };
        QByteArray first, then;
        std::thread::id firstThread, thenThread;
        read(first, firstThread);
        QVERIFY2(first.contains("ACME CORPORATION"), first.constData());
        conn.beginTrans();
        conn.execute("update Build_File..tbCoCompany set Company = 'ACME HOLDINGS' where AccountNum = 'C001'");
        if (commit)
            conn.commitTrans();
        else
            conn.rollbackTrans();
        read(then, thenThread);
        QVERIFY2(then.contains(second), then.constData());
        QCOMPARE(then.contains("ACME HOLDINGS") && then.contains("ACME CORPORATION"), false);
        // (A thread ended may hand its id on, so on PostgreSQL the two may
        // still compare equal.)
        if (!testsupport::onPostgres())
            QVERIFY(thenThread == firstThread);
    }

    // Inside the window's transaction the read stays on the window's
    // connection: a company renamed there and not yet committed is in the
    // report (another connection would read the old name).
    void insideTheWindowsTransactionReadsThere()
    {
        db::Connection &conn = SharedConnection();
        conn.beginTrans();
        conn.execute("update Build_File..tbCoCompany set Company = 'ACME HOLDINGS' where AccountNum = 'C001'");
        conn.clearCommandLog();
        ReportRunner run;
        openAgingSummary(run);
        QCOMPARE(ReadReport(run, conn), ReadEnd::Read);
        const QByteArray csv = report::csvText(*run.document());
        conn.rollbackTrans();
        QVERIFY2(csv.contains("ACME HOLDINGS"), csv.constData());
        QVERIFY(!csv.contains("ACME CORPORATION"));
        for (const auto &e : conn.commandLog())
            QVERIFY(e.thread == std::this_thread::get_id());
    }

    // A read that runs on: after a second the progress window offers Stop;
    // Stop (or Escape) stops the statement on the server, the window tells
    // "Stopped" and stays with its values, no viewer and no export question
    // come, and the connection is free for the next command.
    void stopEndsALongRead_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Stop") << false;
        QTest::newRow("Escape") << true;
    }

    void stopEndsALongRead()
    {
        QFETCH(bool, escape);
        db::Connection &conn = SharedConnection();
        testsupport::addSlowRemarks(conn, 400);
        const QString folder = m_dir.filePath(QStringLiteral("REPORTS_SLOW"));
        // Under both names the summary may take, with fees or without.
        QVERIFY(testsupport::writeSlowTemplates(
            folder, {QStringLiteral("AgingSummary_Ver2.rpt"), QStringLiteral("AgingSummary_PF_Ver2.rpt")}));
        ReportFolder = folder;
        ClientName = QStringLiteral("ZZZ");

        ScriptedUi ui;
        auto &f = get<frmAging>();
        f.ReportType = QStringLiteral("AGING - SUMMARY REPORT");
        showActive(f);
        f.dtpPeriod(0)->setDate(QDate(2024, 1, 1));
        f.dtpPeriod(1)->setDate(QDate(2024, 6, 30));
        conn.clearCommandLog();

        testsupport::StopWhenShown watch(escape);
        QElapsedTimer took;
        took.start();
        const Printed p = print([&] { f.optOptions(0)->click(); });
        watch.end();

        QVERIFY2(watch.pressed, qPrintable(ui.texts().join(QLatin1Char('|')) + QLatin1Char('|') + p.file + QLatin1Char('|')
                                     + QString::number(took.elapsed())));
        QVERIFY2(took.elapsed() < 25000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(watch.title, AppTitle);
        QVERIFY(watch.titleWhole);
        QCOMPARE(watch.labels.value(0), QString::fromLatin1(ReadingText));
        QCOMPARE(ui.texts(), QStringList{QString::fromLatin1(StoppedText)});
        QVERIFY(!p.shown);
        QVERIFY(f.isLoaded());
        QVERIFY(!testsupport::readProgressWindow());
        QVERIFY(!isHourglass());
        const QString fault = testsupport::stoppedReadFault(conn, 400);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The stopped read's connection is not used again: the next read
        // reads.
        ReportFolder = ShippedReportRoot() + QStringLiteral("/REPORTS_DEFAULT");
        ReportRunner next;
        openAgingSummary(next);
        QCOMPARE(ReadReport(next, conn), ReadEnd::Read);
        QVERIFY(report::csvText(*next.document()).contains("ACME CORPORATION"));
        f.unload();
    }
};

QTEST_MAIN(TestReportRead)
#include "test_report_read.moc"
