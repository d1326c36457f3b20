// The statement of account reads its data as every report window does
// (ReadReport): on a thread and a connection of its own, the window's
// thread painting meanwhile; a read that runs on offers Stop after a
// second, and Stop (or Escape) tells "Stopped", shows nothing and leaves
// the window as it was.

#include "LedgerFixture.h"

#include "app/ReportRead.h"
#include "app/ReportRunner.h"
#include "ledger/LedgerForms.h"
#include "ledger/frmStatementOfAccountOptions.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/report/DataSource.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "tests/support/LastReport.h"
#include "tests/support/SlowRead.h"
#include "tests/support/TestEngine.h"
#include "tests/support/Testing.h"
#include "tests/support/WindowCase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <thread>

using testsupport::LastReport;
using testsupport::ForgetLastReport;
using testsupport::LastReportDocument;

using namespace forms;
using namespace ledgerfixture;

namespace {

// Format 8, the complete statement by user: one template for in- and
// out-patients, no subreport.
constexpr int kFormat = 8;
const char kTemplate[] = "SOA_CompleteByUser.rpt";

// Previews the format as a click on its option does (the preview button
// when the option is already chosen).
void previewFormat(frmStatementOfAccountOptions &f)
{
    if (Value(f.optOptions(kFormat)) == 1)
        f.cmdOptions(2)->click();
    else
        setValue(f.optOptions(kFormat), 1);
}


} // namespace

class TestSoaRead : public QObject {
    Q_OBJECT

    Database m_db;
    QTemporaryDir m_dir;

    frmStatementOfAccountOptions &open(const QString &hosp, const QString &adm)
    {
        auto *f = qobject_cast<frmStatementOfAccountOptions *>(forms::form(QStringLiteral("frmStatementOfAccountOptions")));
        f->setProperty("HospNum", hosp);
        f->setProperty("AdmissionNumber", adm);
        f->show();
        return *f;
    }

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        QVERIFY(m_dir.isValid());
        registerLedgerForms();
    }

    void init()
    {
        testsupport::startWindowCase(m_db);
        ReportFolder = ShippedReportRoot() + QStringLiteral("/REPORTS_DEFAULT");
    }

    void cleanup() { testsupport::endWindowCase(); }

    // The preview's data come from the read's own thread, and they are the
    // rows the window's own connection reads for the same report.
    void readAside()
    {
        auto &f = open(QStringLiteral("2001"), QStringLiteral("300001"));
        db::Connection &conn = SharedConnection();
        ModalScript modal;
        bool shown = false;
        modal.on(QStringLiteral("frmReportViewervbModal"), [&](Form &w) {
            shown = true;
            w.unload();
        });
        conn.clearCommandLog();
        previewFormat(f);
        QVERIFY(shown);
        QVERIFY(LastReport());
        const auto sent = conn.commandLog();
        const std::thread::id mine = std::this_thread::get_id();
        qsizetype aside = 0;
        for (const auto &e : sent)
            if (e.thread != mine) {
                ++aside;
                QVERIFY2(e.ok, qPrintable(e.sql + QLatin1Char(' ') + e.error));
            }
        QVERIFY(aside > 0);
        const QByteArray seen = report::csvText(*LastReportDocument());
        QVERIFY2(seen.contains("SANTOS"), seen.constData());
        report::ConnectionDataSource here(conn);
        QCOMPARE(report::csvText(*ReportRunner::read(*LastReport(), here)), seen);
        QVERIFY(f.isLoaded());
        f.unload();
    }

    // A read that runs on: the progress window after a second, Stop or
    // Escape stops the statement on the server, "Stopped" is the one
    // message, no viewer opens, the window stays, and the connection
    // answers the next command.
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
        testsupport::addSlowRemarks(conn, 300);
        const QString folder = m_dir.filePath(QStringLiteral("REPORTS_SLOW"));
        QVERIFY(testsupport::writeSlowTemplates(folder, {QString::fromLatin1(kTemplate)}));
        ReportFolder = folder;

        ScriptedUi ui;
        auto &f = open(QStringLiteral("2001"), QStringLiteral("300001"));
        ModalScript modal;
        bool viewer = false;
        modal.on(QStringLiteral("frmReportViewervbModal"), [&](Form &w) {
            viewer = true;
            w.unload();
        });
        conn.clearCommandLog();
        testsupport::StopWhenShown watch(escape);
        QElapsedTimer took;
        took.start();
        ForgetLastReport();
        previewFormat(f);
        watch.end();

        QVERIFY2(watch.pressed, qPrintable(ui.texts().join(QLatin1Char('|')) + QLatin1Char('|')
                                     + QString::number(took.elapsed())));
        QVERIFY2(took.elapsed() < 25000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(watch.labels.value(0), QString::fromLatin1(ReadingText));
        QCOMPARE(ui.texts(), QStringList{QString::fromLatin1(StoppedText)});
        QVERIFY(!viewer);
        QVERIFY(!LastReport());
        QVERIFY(f.isLoaded());
        QVERIFY(!testsupport::readProgressWindow());
        QVERIFY(!isHourglass());
        const QString fault = testsupport::stoppedReadFault(conn, 300);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        f.unload();
    }
};

QTEST_MAIN(TestSoaRead)
#include "test_soa_read.moc"
