// The statement of account reads its data as every report window does
// (ReadReport): on a thread and a connection of its own, the window's
// thread painting meanwhile; a read that runs on offers Stop after a
// second, and Stop (or Escape) tells "Stopped", shows nothing and leaves
// the window as it was. So do the patient ledger's other prints: the
// certification, the patient information, the list of entries, the
// summary of unpaid bills and the Ludo-format statement.

#include "LedgerFixture.h"

#include "app/ReportRead.h"
#include "app/ReportRunner.h"
#include "ledger/LedgerForms.h"
#include "ledger/frmCertification.h"
#include "ledger/frmPatientsLedger.h"
#include "ledger/frmStatementOfAccountOptions.h"
#include "ledger/frmStatementOfAccountsLudoFormat.h"
#include "ledger/frmSummaryOfUnpaidBills.h"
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
#include <QAction>
#include <QDateEdit>
#include <QApplication>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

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

// The ledger's prints other than the statement, each started as the user
// starts it.
enum class Print { Certification, PatientInformation, Entries, UnpaidBills, Ludo };

struct PrintCase {
    QStringList templates;  // the template names the print may open
    QStringList subreports; // the subreports it fills
    const char *seen;       // a text its data holds
};

// Closes the viewer as it opens, noting that it did.
void closeViewer(ModalScript &modal, bool &shown)
{
    modal.on(QStringLiteral("frmReportViewervbModal"), [&shown](Form &w) {
        shown = true;
        w.unload();
    });
}

// The last report shown was read aside: commands went from another thread,
// every one answered, its data hold SEEN and are what CONN itself reads
// for the same report.
void checkReadAside(db::Connection &conn, const char *seen)
{
    const std::thread::id mine = std::this_thread::get_id();
    qsizetype aside = 0;
    for (const auto &e : conn.commandLog())
        if (e.thread != mine) {
            ++aside;
            QVERIFY2(e.ok, qPrintable(e.sql + QLatin1Char(' ') + e.error));
        }
    QVERIFY(aside > 0);
    const QByteArray shown = report::csvText(*LastReportDocument());
    QVERIFY2(shown.contains(seen), shown.constData());
    report::ConnectionDataSource here(conn);
    QCOMPARE(report::csvText(*ReportRunner::read(*LastReport(), here)), shown);
}

PrintCase printCase(Print p)
{
    switch (p) {
    case Print::Certification:
        return {{QStringLiteral("Certification.rpt")}, {QStringLiteral("HospitalBill"), QStringLiteral("MedicalFee")},
                "SANTOS"};
    case Print::PatientInformation:
        return {{QStringLiteral("PatientInformation.rpt")}, {QStringLiteral("Diagnosis"), QStringLiteral("Exams")},
                "COMPLETE BLOOD COUNT"};
    case Print::Entries:
        return {{QStringLiteral("ListOfAREntries.rpt")}, {}, "12,700.00"};
    case Print::UnpaidBills:
        return {{QStringLiteral("UnpaidBills.rpt")}, {}, "ACME CORPORATION"};
    case Print::Ludo:
        return {{QStringLiteral("StatementOfAccountLudoFormat.rpt")}, {}, "ACME CORPORATION"};
    }
    return {};
}

} // namespace

class TestSoaRead : public QObject {
    Q_OBJECT

    Database m_db;
    QTemporaryDir m_dir;
    QString m_faultWhileOpen; // the certification's stoppedReadFault before it closed

    frmStatementOfAccountOptions &open(const QString &hosp, const QString &adm)
    {
        auto *f = qobject_cast<frmStatementOfAccountOptions *>(forms::form(QStringLiteral("frmStatementOfAccountOptions")));
        f->setProperty("HospNum", hosp);
        f->setProperty("AdmissionNumber", adm);
        f->show();
        return *f;
    }

    // Starts PRINT on the fixture's admission 300001 as the user does (the
    // viewer's handler must be in MODAL already); true when the window the
    // print was started from is still open after it.
    bool runPrint(Print print, ModalScript &modal)
    {
        bool open = false;
        switch (print) {
        case Print::Certification: {
            modal.on(QStringLiteral("frmCertification"), [&](Form &w) {
                static_cast<frmCertification &>(w).cmdOptions(0)->click();
                open = w.isLoaded();
                // The ledger reads again once the window is gone: look
                // at what a stopped read left before that.
                m_faultWhileOpen = testsupport::stoppedReadFault(SharedConnection(), 300);
                w.unload();
            });
            ledger().cmdOptions(1)->click();
            return open;
        }
        case Print::PatientInformation:
            ledger().ctl<QAction>(QStringLiteral("mnuPatientInformation"))->trigger();
            return ledger().isLoaded();
        case Print::Entries:
            ledger().cmdOptions(6)->click();
            return ledger().isLoaded();
        case Print::UnpaidBills: {
            auto &f = get<frmSummaryOfUnpaidBills>();
            f.setProperty("PatientType", QStringLiteral("I"));
            f.setProperty("ReportType", QStringLiteral("C"));
            f.show();
            f.optOption(1)->click();
            setText(f.txtAccount(0), QStringLiteral("C001"));
            f.optOptions(0)->click();
            return f.isLoaded();
        }
        case Print::Ludo: {
            auto &f = get<frmStatementOfAccountsLudoFormat>();
            f.show();
            setText(f.txtAccount(0), QStringLiteral("C001"));
            f.dtpBeginningDate->setDate(QDate(2024, 1, 1));
            f.optOptions(0)->click();
            return f.isLoaded();
        }
        }
        return false;
    }

    frmPatientsLedger &ledger()
    {
        auto &f = get<frmPatientsLedger>();
        if (!f.isLoaded()) {
            f.setProperty("HospNum", QStringLiteral("2001"));
            f.setProperty("AdmissionNumber", QStringLiteral("300001"));
            f.show();
        }
        return f;
    }

    static void printRows()
    {
        QTest::addColumn<int>("print");
        QTest::newRow("certification") << int(Print::Certification);
        QTest::newRow("patient information") << int(Print::PatientInformation);
        QTest::newRow("list of entries") << int(Print::Entries);
        QTest::newRow("unpaid bills summary") << int(Print::UnpaidBills);
        QTest::newRow("Ludo statement") << int(Print::Ludo);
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
        closeViewer(modal, shown);
        conn.clearCommandLog();
        previewFormat(f);
        QVERIFY(shown);
        QVERIFY(LastReport());
        checkReadAside(conn, "SANTOS");
        if (QTest::currentTestFailed())
            return;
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
        closeViewer(modal, viewer);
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

    // The ledger's other prints read aside too: what the viewer shows came
    // from another thread and is what the window's own connection reads for
    // the same report; the windows take the same data as before.
    void otherPrintsReadAside_data() { printRows(); }
    void otherPrintsReadAside()
    {
        QFETCH(int, print);
        const PrintCase c = printCase(Print(print));
        ScriptedUi ui;
        db::Connection &conn = SharedConnection();
        m_db.exec("UPDATE Billing__tbZevaMaster SET DcrDate = '2024-01-10 14:30:00.000' WHERE IDNum = '300001'");
        ModalScript modal;
        bool shown = false;
        closeViewer(modal, shown);
        conn.clearCommandLog();
        ForgetLastReport();
        runPrint(Print(print), modal);
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.texts().join(QLatin1Char('|'))));
        QVERIFY(shown);
        QVERIFY(LastReport());
        QVERIFY2(c.templates.contains(QFileInfo(LastReport()->fileName()).fileName()), qPrintable(LastReport()->fileName()));
        checkReadAside(conn, c.seen);
    }

    // Stop on each: "Stopped" the one message, no viewer, the window the
    // print was started from stays open, the connection answers.
    void otherPrintsStop_data() { printRows(); }
    void otherPrintsStop()
    {
        QFETCH(int, print);
        const PrintCase c = printCase(Print(print));
        db::Connection &conn = SharedConnection();
        testsupport::addSlowRemarks(conn, 300);
        const QString folder = m_dir.filePath(QStringLiteral("REPORTS_SLOW_%1").arg(print));
        QVERIFY(testsupport::writeSlowTemplates(folder, c.templates, c.subreports));
        ReportFolder = folder;

        ScriptedUi ui;
        ModalScript modal;
        bool viewer = false;
        closeViewer(modal, viewer);
        testsupport::StopWhenShown watch(false);
        QElapsedTimer took;
        took.start();
        ForgetLastReport();
        conn.clearCommandLog();
        const bool stayed = runPrint(Print(print), modal);
        watch.end();

        QVERIFY2(watch.pressed, qPrintable(ui.texts().join(QLatin1Char('|')) + QLatin1Char('|')
                                     + QString::number(took.elapsed())));
        QVERIFY2(took.elapsed() < 25000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(ui.texts(), QStringList{QString::fromLatin1(StoppedText)});
        QVERIFY(!viewer);
        QVERIFY(!LastReport());
        QVERIFY(stayed);
        QVERIFY(!testsupport::readProgressWindow());
        QVERIFY(!isHourglass());
        const QString fault =
            Print(print) == Print::Certification ? m_faultWhileOpen : testsupport::stoppedReadFault(conn, 300);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

QTEST_MAIN(TestSoaRead)
#include "test_soa_read.moc"
