// The report runner (a run's open, openSubreport, show, the Excel export
// offer) and its two viewer windows, on the offscreen platform with scripted
// message boxes and dialogs and a printer writing PDF files.

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "platform/runtime/AppInfo.h"
#include "app/ReportRunner.h"
#include "app/frmReportViewer.h"
#include "app/frmReportViewervbModal.h"
#include "platform/db/Connection.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "platform/report/DataSource.h"
#include "platform/report/Error.h"
#include "platform/report/Export.h"
#include "platform/report/viewer/ReportPrinter.h"
#include "tests/support/FixtureDatabase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPageLayout>
#include <QStandardPaths>
#include <QFile>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QDir>
#include <QtTest>

namespace {

// Its tables cover each form of location that locationsRewritten checks: with the owner dbo and
// with an empty owner, inside Billing and outside it, in the main report and in the subreport
// Footer. The parameters stand in the order in which open takes its values, so the first value
// goes to Name, the second to Amount and the third to AsOf. The header fields bring the company
// texts into the printed report, and Footer prints its Note, so both can be read back as CSV text.
const char *const runnerTemplate = R"(title "Runner Test"
parameter Name text
parameter Amount number
parameter AsOf date
table Master Patient_Data.dbo.tbMaster
table Accounts Billing..tbZevaMaster
table Companies Build_File..tbCoCompany
query
SELECT HospNum, LastName FROM {Master} WHERE LastName = {?Name} AND Amount = {?Amount} AND AsOf = {?AsOf}
end
group Patient = HospNum
band reportheader
  field x=0 w=40 = CompanyName
  field x=0 y=1 w=40 = CompanyAddress
band detail
  field x=0 w=10 = HospNum
  field x=11 w=30 = LastName
band reportfooter
  embed Footer x=0 w=40
subreport Footer
  parameter Note text
  parameter Count number
  table Doctors Build_File.dbo.tbCoDoctor
  table Own Billing.dbo.tbZevaCoMaker
  query
SELECT DoctorID FROM {Doctors}
end
  band reportheader
    field x=0 w=40 = IfNull(?Note, "")
end
)";

// Has no parameters and a title of its own, so a test that holds two reports at once can tell by
// document()->title which one a viewer or a run has.
const char *const otherTemplate = R"(title "Other"
table Master Patient_Data..tbMaster
query
SELECT HospNum, LastName FROM {Master}
end
band detail
  field x=0 w=10 = HospNum
)";

report::DataTable table(const QStringList &columns, const std::vector<QVariantList> &rows)
{
    report::DataTable t;
    t.columns = columns;
    t.rows = rows;
    return t;
}

// Notes whether the pointer was the hourglass at each data command.
class BusyProbe : public report::DataSource {
public:
    // Keeps a reference to the wrapped source, which must outlive the probe. The runner is handed
    // the probe's address, so a test has to set another source before the probe goes out of scope.
    explicit BusyProbe(report::DataSource &inner) : m_inner(inner) {}
    report::DataTable query(const QString &command) override
    {
        // The pointer is sampled before the command is passed on, so the entry tells the state in
        // which the read began.
        busy << forms::isHourglass();
        return m_inner.query(command);
    }
    // One entry for each command, in order. A reader has to check that the list is not empty as
    // well as that it holds no false, since an empty list holds none either.
    QList<bool> busy;

private:
    report::DataSource &m_inner;
};

// Looks at the first five bytes only. A file that is missing or cannot be opened gives false
// without a read, which lets the same helper prove that a cancelled print wrote nothing.
bool isPdf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
}

// An unreadable file gives an empty array and a short one fewer than n bytes, so a comparison with
// the expected signature fails in both cases.
QByteArray head(const QString &path, int n)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

} // namespace

// initTestCase writes the templates and installs the in-memory source and a fixed clock once; init
// and cleanup then run around every test and every data row, resetting forms, the run and the
// global texts. They do not put the data source back, so a test that installs another one restores
// m_source itself. Modal windows are driven by handlers registered on a ModalScript before show is
// called, because a modal show returns only after its window is closed. Results are therefore
// gathered in locals inside the handler and checked after show.
class TestReportRunner : public QObject {
    Q_OBJECT

private:
    // Declared first and so destroyed last: the folder and everything in it go only after the run
    // and the reports have been let go.
    QTemporaryDir m_dir;
    // The runner is given the address of this member, so it serves all cases except those that
    // install a source of their own for a while.
    report::MemoryDataSource m_source;
    // The file that the printer was last pointed to by nextPdf, for checks made after a direct
    // print.
    QString m_pdf;
    // The run of each case, emptied before and after it.
    ReportRunner m_run;
    // What the runs of the case showed or printed, oldest first.
    QList<std::shared_ptr<report::Report>> m_shown;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    void writeFile(const QString &name, const QByteArray &text)
    {
        QFile f(path(name));
        // A failure here leaves only this helper: it is recorded against the running test, but the
        // caller goes on with its next statement.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    QString runner() const { return path(QStringLiteral("REPORTS_TEST/Runner.rpt")); }
    QString other() const { return path(QStringLiteral("REPORTS_TEST/Other.rpt")); }
    // A fresh PDF file for the next print.
    QString nextPdf()
    {
        // Counts through the whole program run, not per case: print1.pdf, print2.pdf and so on. No
        // name comes back, so a PDF left by an earlier case cannot make a later check pass.
        static int n = 0;
        m_pdf = path(QStringLiteral("print%1.pdf").arg(++n));
        // The printer keeps its settings between cases, and some cases leave it pointing into a
        // folder that does not exist. Both the format and the file are therefore set again each
        // time.
        forms::printer().setOutputFormat(QPrinter::PdfFormat);
        forms::printer().setOutputFileName(m_pdf);
        return m_pdf;
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void parameterCounts_data();
    void parameterCounts();
    void wrongParameterTypeReachesCaller();
    void reportLevelTexts();
    void locationsRewritten_data();
    void locationsRewritten();
    void backslashPathsAndShippedFolders();
    void missingTemplateReleasesPreviousReport();
    void unknownSubreport();
    void subreportParameters();
    void directPrintOpensNoWindow();
    void runsKeepTheirOwnReports();
    void observerToldOfEachShow_data();
    void observerToldOfEachShow();
    void failingDataOpensNoWindow();
    void modalViewer_data();
    void modalViewer();
    void twoChildViewersKeepTheirReports();
    void exportFileName_data();
    void exportFileName();
    void exportOffer_data();
    void exportOffer();
    void exportFolderFallsBackToHome();
    void viewerMoreTogglesPanel();
    void viewerClosesByCloseOrEsc_data();
    void viewerClosesByCloseOrEsc();
    void viewerPrintCommands();
    void viewerExports_data();
    void viewerExports();
    void printOffersTheDialogWithoutAPrinter_data();
    void printOffersTheDialogWithoutAPrinter();
    void printFileNamedAndOwnerOnly();
    void busyWhileTheReportIsRead_data();
    void busyWhileTheReportIsRead();
    void reportOnTheSystemPaper();
    void saveDialogStartsInTheLastFolder();
    void shippedTemplatesThroughTheConnection_data();
    void shippedTemplatesThroughTheConnection();
};

void TestReportRunner::initTestCase()
{
    // When a check in initTestCase fails, Qt Test runs none of the test functions, so the others
    // may rely on the folder and templates being there.
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("REPORTS_TEST")));
    writeFile(QStringLiteral("REPORTS_TEST/Runner.rpt"), runnerTemplate);
    writeFile(QStringLiteral("REPORTS_TEST/Other.rpt"), otherTemplate);
    // The source answers by table name and does not apply the WHERE clause: modalViewer gives no
    // Name and still expects both rows. What the parameters do to the command is checked on its
    // text instead, in parameterCounts.
    m_source.add(QStringLiteral("tbMaster"),
                 table({QStringLiteral("HospNum"), QStringLiteral("LastName")},
                       {{QStringLiteral("0001"), QStringLiteral("DELA CRUZ")},
                        {QStringLiteral("0002"), QStringLiteral("SANTOS")}}));
    m_source.add(QStringLiteral("tbCoDoctor"), table({QStringLiteral("DoctorID")}, {{QStringLiteral("D1")}}));
    SetReportDataSource(&m_source);
    // Exports land in a documents folder of our own.
    qputenv("HOME", m_dir.path().toUtf8());
    // Qt looks in the configuration folder for a user setting that moves the documents folder.
    // This one points to a folder that is not created here, so the machine's own setting has no
    // effect and Documents under the new HOME is used.
    qputenv("XDG_CONFIG_HOME", path(QStringLiteral(".config")).toUtf8());
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("Documents")));
    // Export names carry the time, so it has to stand still for the tests to predict them: this
    // moment gives Runner.2022.04.13.14.05.09.xlsx.
    SetReportClock([] { return QDateTime(QDate(2022, 4, 13), QTime(14, 5, 9)); });
}

void TestReportRunner::init()
{
    forms::resetForms();
    m_run.release();
    // Company is in mixed case and Address1 in capitals on purpose: reportLevelTexts expects the
    // first turned into capitals and the second into capitalised words, so both conversions can be
    // seen.
    Company = QStringLiteral("St. Luke's Hospital");
    Address1 = QStringLiteral("12 RIZAL AVENUE, QUEZON CITY");
    EmployeeCode = QStringLiteral("1001");
    ClientName = QStringLiteral("TEST");
    // Set again for every case, because the tests of the shipped templates point it at a client's
    // folder.
    ReportFolder = path(QStringLiteral("REPORTS_TEST"));
    nextPdf();
}

void TestReportRunner::cleanup()
{
    // Runs after a failed test too, so windows that a test left open, such as child viewers, are
    // gone before the next case counts the loaded forms.
    forms::resetForms();
    m_run.release();
    // The list shares ownership of the reports in it; until it is emptied they would stay alive
    // although no run or viewer holds them.
    m_shown.clear();
    // An observer may refer to locals of the test that set it. Clearing it here covers a test that
    // returned early at a failed check.
    SetReportRunObserver({});
}

void TestReportRunner::parameterCounts_data()
{
    QTest::addColumn<QVariantList>("params");
    QTest::addColumn<QList<bool>>("set");
    QTest::addColumn<QString>("where");
    // The 31st cannot be read as a month, so the expected '01/31/2024' proves that the month is
    // written first.
    const QDate d(2024, 1, 31);
    // A parameter that got no value does not stop the run: it goes into the command as NULL, and
    // hasParameterValue stays false for it.
    QTest::newRow("empty list") << QVariantList{} << QList<bool>{false, false, false}
                                << "LastName = NULL AND Amount = NULL AND AsOf = NULL";
    // The quote inside the name must be doubled, giving 'O''BRIEN', while the number is written
    // without quotes. AsOf gets no value and becomes NULL.
    QTest::newRow("fewer") << QVariantList{QStringLiteral("O'BRIEN"), 12.5} << QList<bool>{true, true, false}
                           << "LastName = 'O''BRIEN' AND Amount = 12.5 AND AsOf = NULL";
    // A 16-bit integer has to be taken as a number like any other: the command holds 3, with no
    // quotes.
    QTest::newRow("equal, 16-bit integer") << QVariantList{QStringLiteral("SANTOS"), QVariant::fromValue<qint16>(3), d}
                                           << QList<bool>{true, true, true}
                           << "LastName = 'SANTOS' AND Amount = 3 AND AsOf = '01/31/2024'";
    // Text is converted to the type of its parameter: "1,500.25" loses its thousands comma and
    // becomes 1500.25, and "01/31/2024" is accepted as a date. The fourth and fifth values have no
    // parameter and are dropped.
    QTest::newRow("more: surplus ignored")
        << QVariantList{QStringLiteral("SANTOS"), QStringLiteral("1,500.25"), QStringLiteral("01/31/2024"),
                        QStringLiteral("extra"), 99}
        << QList<bool>{true, true, true} << "LastName = 'SANTOS' AND Amount = 1500.25 AND AsOf = '01/31/2024'";
}

void TestReportRunner::parameterCounts()
{
    QFETCH(QVariantList, params);
    QFETCH(QList<bool>, set);
    QFETCH(QString, where);
    m_run.open(runner(), params);
    QVERIFY(m_run.report());
    // The count comes from the template and stays 3 whether no value or five values were passed,
    // so the loop below may use fixed indexes.
    QCOMPARE(m_run.report()->parameterCount(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(m_run.report()->hasParameterValue(i), set.at(i));
    QVERIFY2(m_run.report()->dataCommand().contains(where), qPrintable(m_run.report()->dataCommand()));
}

void TestReportRunner::wrongParameterTypeReachesCaller()
{
    try {
        // The second value belongs to Amount, a number. The error has to name the parameter, so
        // that the caller can tell which of its values was refused.
        m_run.open(runner(), {QStringLiteral("SANTOS"), QStringLiteral("twelve")});
        QFAIL("a word for a number field was accepted");
    } catch (const report::Error &e) {
        QVERIFY2(e.message().contains(QStringLiteral("Amount")), qPrintable(e.message()));
    }
    // A run whose values were refused holds no report, so a later show cannot bring up one with
    // only part of its values set.
    QVERIFY(!m_run.report());
}

namespace {
// The logged-in user as the session gives it.
class NamedUser : public ShellUser {
public:
    QString employeename() const override { return QStringLiteral("MARIA SANTOS"); }
};
} // namespace

void TestReportRunner::reportLevelTexts()
{
    // The "Prepared by" name comes from the session, not from a parameter.
    const auto before = setShellUser(std::make_shared<NamedUser>());
    m_run.open(runner(), {});
    // The previous user goes back before any check, since a failed check leaves the function at
    // once. That the name is still right afterwards shows that the report keeps the name it got
    // when it was opened.
    setShellUser(before);
    QCOMPARE(m_run.report()->userName(), QStringLiteral("MARIA SANTOS"));
    QCOMPARE(m_run.report()->companyName(), QStringLiteral("ST. LUKE'S HOSPITAL"));
    QCOMPARE(m_run.report()->companyAddress(), QStringLiteral("12 Rizal Avenue, Quezon City"));
    QCOMPARE(m_run.report()->userCode(), QStringLiteral("1001"));
    // The texts reach the printed report.
    const auto doc = m_run.document();
    // The CSV line begins with the band, RH for the report header, followed by its fields in
    // order. The address is quoted because it contains a comma; the hospital's name has none and
    // stays bare.
    QVERIFY(report::csvText(*doc).startsWith("RH,ST. LUKE'S HOSPITAL,\"12 Rizal Avenue, Quezon City\"\n"));
}

void TestReportRunner::locationsRewritten_data()
{
    QTest::addColumn<QString>("subreport");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("location");
    // Only the database part changes: Patient_Data.dbo.tbMaster becomes Billing.dbo.tbMaster,
    // while the owner and the table name are kept.
    QTest::newRow("other database, owner") << "" << "Master" << "Billing.dbo.tbMaster";
    QTest::newRow("Billing stays") << "" << "Accounts" << "Billing..tbZevaMaster";
    // An empty owner stays empty: Build_File..tbCoCompany becomes Billing..tbCoCompany, with both
    // dots.
    QTest::newRow("other database, no owner") << "" << "Companies" << "Billing..tbCoCompany";
    // Subreports have table lists of their own, so the rewriting must reach into them as well as
    // into the main report.
    QTest::newRow("subreport table") << "Footer" << "Doctors" << "Billing.dbo.tbCoDoctor";
    QTest::newRow("subreport in Billing") << "Footer" << "Own" << "Billing.dbo.tbZevaCoMaker";
}

void TestReportRunner::locationsRewritten()
{
    QFETCH(QString, subreport);
    QFETCH(QString, alias);
    QFETCH(QString, location);
    m_run.open(runner(), {});
    // An empty name in the data row means the main report. The result is a reference into the
    // report held by m_run, so the run must keep it open until the checks are done.
    report::Report &r = subreport.isEmpty() ? *m_run.report() : m_run.report()->subreport(subreport);
    int found = -1;
    for (int i = 0; i < r.tableCount(); ++i)
        if (r.tableAlias(i) == alias)
            found = i;
    // The index stays -1 when no table has the alias; this stops the test before such an index
    // reaches tableLocation.
    QVERIFY(found >= 0);
    QCOMPARE(r.tableLocation(found), location);
}

void TestReportRunner::backslashPathsAndShippedFolders()
{
    // A caller's "\" separators.
    m_run.open(ReportFolder + QStringLiteral("\\Runner.rpt"), {});
    // Compared in lower case, so the check rests on the separator being understood and not on the
    // letters of the file name.
    QCOMPARE(m_run.report()->name().toLower(), QStringLiteral("runner"));
    // Letters in another case, as on the original file system.
    m_run.open(ReportFolder + QStringLiteral("\\RUNNER.rpt"), {});
    QVERIFY(m_run.report());
    // A client folder beside the program that lacks the template: the
    // shipped one is read.
    ReportFolder = ClientReportFolder(ClientName);
    const QString resolved = ResolveReportFile(ReportFolder + QStringLiteral("\\BlockListedPatients.rpt"));
    QVERIFY2(resolved.endsWith(QStringLiteral("/REPORTS_DEFAULT/BlockListedPatients.rpt")), qPrintable(resolved));
    QVERIFY(QFileInfo::exists(resolved));
    m_run.open(ReportFolder + QStringLiteral("\\BlockListedPatients.rpt"), {});
    // The run must open exactly the file that ResolveReportFile gives, so fileName is the path in
    // REPORTS_DEFAULT and not the client path passed in.
    QCOMPARE(m_run.report()->fileName(), resolved);
}

void TestReportRunner::missingTemplateReleasesPreviousReport()
{
    m_run.open(runner(), {});
    QVERIFY(m_run.report());
    const QString missing = ReportFolder + QStringLiteral("\\NoSuchReport.rpt");
    try {
        m_run.open(missing, {});
        QFAIL("a missing template was opened");
    } catch (const report::Error &e) {
        QVERIFY2(e.message().contains(QStringLiteral("NoSuchReport.rpt")), qPrintable(e.message()));
    }
    // Opening lets the earlier report go even when the new one cannot be read. Otherwise the
    // following show would bring up the old report under the new caption.
    QVERIFY(!m_run.report());
    // With nothing open, show throws instead of opening an empty window, and the check after it
    // makes sure that no half-made form is left loaded.
    QVERIFY_THROWS_EXCEPTION(report::Error, m_run.show(false, QStringLiteral("x"), false, true));
    QVERIFY(forms::loadedForms().isEmpty());
}

void TestReportRunner::unknownSubreport()
{
    // Without an open main report even a subreport name that the template knows is an error.
    QVERIFY_THROWS_EXCEPTION(report::Error, m_run.openSubreport(QStringLiteral("Footer"), {}));
    m_run.open(runner(), {});
    const auto before = m_run.report();
    try {
        m_run.openSubreport(QStringLiteral("HospitalBill"), {QStringLiteral("x")});
        QFAIL("an unknown subreport was opened");
    } catch (const report::Error &e) {
        QVERIFY2(e.message().contains(QStringLiteral("HospitalBill")), qPrintable(e.message()));
    }
    // Unlike a failed open, a failed openSubreport leaves the run with the very same report
    // object, so the caller can still show it.
    QCOMPARE(m_run.report(), before);
}

void TestReportRunner::subreportParameters()
{
    m_run.open(runner(), {});
    // Held until the comparison below: were it released, a new document could be given the same
    // address and the two pointers could look equal.
    const auto first = m_run.document();
    // The name is matched without regard to case, as the template calls it Footer. Its two
    // parameters take the first two values and the third is ignored, as in open.
    m_run.openSubreport(QStringLiteral("footer"), {QStringLiteral("Checked"), 2, QStringLiteral("surplus")});
    report::Report &sub = m_run.report()->subreport(QStringLiteral("Footer"));
    QVERIFY(sub.hasParameterValue(0));
    QVERIFY(sub.hasParameterValue(1));
    // The document is read again with the subreport's values.
    const auto doc = m_run.document();
    // Giving values to a subreport must make an earlier document of the run invalid, or the print
    // would still show the empty Note.
    QVERIFY(doc != first);
    QVERIFY(report::csvText(*doc).contains("Footer.RH,Checked\n"));
    // Opening the subreport must leave the texts of the main report, set when it was opened, as
    // they were.
    QCOMPARE(m_run.report()->companyName(), QStringLiteral("ST. LUKE'S HOSPITAL"));
}

void TestReportRunner::directPrintOpensNoWindow()
{
    forms::ModalScript modal;
    m_run.open(runner(), {QStringLiteral("SANTOS")});
    // A weak pointer, because a shared one held by the test would itself keep the report alive and
    // expired() could not become true.
    const std::weak_ptr<report::Report> printed = m_run.report();
    m_run.show(false, QStringLiteral("Direct"), true, true);
    // After a direct print that succeeded the run has let the report go, and nothing else holds
    // it.
    QVERIFY(!m_run.report());
    QVERIFY(printed.expired());
    QVERIFY(modal.shown().isEmpty());
    QVERIFY(forms::loadedForms().isEmpty());
    QVERIFY(isPdf(m_pdf));
    // A printer that cannot print: the error reaches the caller and the
    // report stays open.
    m_run.open(runner(), {});
    // The folder is never created, so the printer cannot write its file. The file name has to be
    // set after init, which pointed the printer at one that works.
    forms::printer().setOutputFileName(path(QStringLiteral("no/such/folder/x.pdf")));
    QVERIFY_THROWS_EXCEPTION(report::Error, m_run.show(false, QStringLiteral("Direct"), true, false));
    // In contrast to a successful print, a failed one leaves the report with the run, so the
    // caller can try again or show it.
    QVERIFY(m_run.report());
}

// Two runs at once (two windows printing): opening, a failed opening and
// a direct print in one leave the other's report as it was.
void TestReportRunner::runsKeepTheirOwnReports()
{
    ReportRunner other;
    // The local run hides the member function of the same name, which is why the path is asked for
    // through this->.
    other.open(this->other(), {});
    // Sharing ownership here fixes the address, so the later comparisons show that the other run
    // still has this same object and not a new one opened in its place.
    const auto kept = other.report();
    QVERIFY(kept);
    m_run.open(runner(), {QStringLiteral("SANTOS")});
    QVERIFY(m_run.report() != kept);
    QCOMPARE(other.report(), kept);
    // A failed opening empties only its own run: m_run has nothing afterwards, while the other run
    // keeps its report.
    QVERIFY_THROWS_EXCEPTION(report::Error, m_run.open(ReportFolder + QStringLiteral("\\NoSuchReport.rpt"), {}));
    QVERIFY(!m_run.report());
    QCOMPARE(other.report(), kept);
    m_run.open(runner(), {});
    m_run.show(false, QStringLiteral("Direct"), true, true);
    QCOMPARE(other.report(), kept);
    QCOMPARE(other.document()->title, QStringLiteral("Other"));
}

void TestReportRunner::observerToldOfEachShow_data()
{
    QTest::addColumn<bool>("direct");
    QTest::addColumn<bool>("modal");
    QTest::addColumn<bool>("dataFails");
    QTest::newRow("printed at once") << true << false << false;
    QTest::newRow("modal viewer") << false << true << false;
    QTest::newRow("child viewer") << false << false << false;
    // Nothing is shown, so nothing is told.
    QTest::newRow("data fails") << false << true << true;
}

// The observer hears of each report once, with the document the viewer or
// printer got, before the viewer opens; a run that fails tells nothing.
void TestReportRunner::observerToldOfEachShow()
{
    QFETCH(bool, direct);
    QFETCH(bool, modal);
    QFETCH(bool, dataFails);
    QList<std::shared_ptr<const report::Document>> docs;
    // The lambda refers to docs, a local, so the observer is taken off again before the results
    // are checked. It is set before open and show, so no call can be missed.
    SetReportRunObserver([&](const std::shared_ptr<report::Report> &r,
                             const std::shared_ptr<const report::Document> &doc) {
        m_shown << r;
        docs << doc;
        QVERIFY(forms::loadedForms().isEmpty()); // told before any viewer opens
    });
    // Holds no tables. The report still opens, as opening reads only the template; the failure
    // comes when show asks for the rows.
    report::MemoryDataSource empty;
    if (dataFails)
        SetReportDataSource(&empty);
    forms::ModalScript script;
    std::shared_ptr<const report::Document> inViewer;
    // Plays the user for the modal viewer: it notes the document on display and closes the window,
    // after which show returns. For the direct print and the child viewer this handler is not
    // reached and inViewer stays null.
    script.on(QStringLiteral("frmReportViewervbModal"), [&](forms::Form &w) {
        inViewer = static_cast<ReportViewerBase &>(w).document();
        w.unload();
    });
    m_run.open(runner(), {QStringLiteral("SANTOS")});
    const auto opened = m_run.report();
    if (dataFails) {
        QVERIFY_THROWS_EXCEPTION(report::Error, m_run.show(false, QStringLiteral("Told"), direct, modal));
    } else {
        m_run.show(false, QStringLiteral("Told"), direct, modal);
    }
    SetReportDataSource(&m_source);
    SetReportRunObserver({});
    if (dataFails) {
        QVERIFY(m_shown.isEmpty());
        return;
    }
    // Exactly one call for each show, whichever way the report went. The size is checked first
    // because at(0) on an empty list is not allowed.
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown.at(0), opened);
    QCOMPARE(m_shown.at(0)->parameterValue(0).toString(), QStringLiteral("SANTOS"));
    QVERIFY(docs.at(0));
    // Compares pointers and not contents: the viewer has to display the document the observer was
    // given, not one from a second reading whose rows might differ.
    if (modal)
        QCOMPARE(inViewer, docs.at(0));
    if (!direct && !modal) {
        // A child viewer is still loaded after show has returned, so it is looked up among the
        // forms; cleanup closes it later.
        for (forms::Form *f : forms::loadedForms())
            if (auto *v = qobject_cast<frmReportViewer *>(f))
                QCOMPARE(v->document(), docs.at(0));
    }
}

void TestReportRunner::failingDataOpensNoWindow()
{
    report::MemoryDataSource empty;
    SetReportDataSource(&empty);
    forms::ModalScript modal;
    m_run.open(runner(), {});
    // The rows are read before a window is made, so an error in the data reaches the caller and
    // leaves neither a modal window nor a loaded form behind.
    QVERIFY_THROWS_EXCEPTION(report::Error, m_run.show(false, QStringLiteral("x"), false, true));
    SetReportDataSource(&m_source);
    QVERIFY(modal.shown().isEmpty());
    QVERIFY(forms::loadedForms().isEmpty());
}

void TestReportRunner::modalViewer_data()
{
    QTest::addColumn<bool>("tree");
    QTest::newRow("without group tree") << false;
    QTest::newRow("with group tree") << true;
}

void TestReportRunner::modalViewer()
{
    QFETCH(bool, tree);
    forms::ModalScript modal;
    bool checked = false;
    // Weak for two uses: inside the handler lock() shows that the viewer has the same report that
    // was opened, and after show expired() shows that the test did not keep it alive.
    std::weak_ptr<report::Report> handed;
    modal.on(QStringLiteral("frmReportViewervbModal"), [&](forms::Form &w) {
        auto &v = static_cast<frmReportViewervbModal &>(w);
        QCOMPARE(v.caption(), QStringLiteral("Consolidated AR Patients"));
        QVERIFY(v.window()->isMaximized());
        QCOMPARE(v.CRViewer1->showGroupTree(), tree);
        auto *t = v.CRViewer1->findChild<QTreeWidget *>(QStringLiteral("treeGroups"));
        QVERIFY(t);
        // Asks whether the tree would be visible with the viewer visible, so the answer depends on
        // the tree's own setting and not on the state of the window around it.
        QCOMPARE(t->isVisibleTo(v.CRViewer1), tree);
        QCOMPARE(t->isEnabled(), tree);
        QVERIFY(v.document());
        QCOMPARE(v.document()->detailCount, 2LL);
        QVERIFY(!forms::Visible(v.pctMore));
        // The viewer fills the window below the buttons, which cover none of it.
        QCOMPARE(v.CRViewer1->geometry().bottomRight(), v.window()->rect().bottomRight());
        QVERIFY(v.cmdClose->geometry().bottom() < v.CRViewer1->geometry().top());
        QVERIFY(v.cmdPrint->geometry().bottom() < v.CRViewer1->geometry().top());
        // Unmaximized it shows a page's width (the paper's width at the
        // screen's dots per inch, the tree beside it), within the screen.
        const QRect normal = v.window()->normalGeometry();
        const QRect screen = v.window()->screen()->availableGeometry();
        // Worked example: paper 210 mm wide at 96 dots per inch gives 210 / 25.4 * 96 = 793.7, cut
        // to 793 pixels; with the group tree 200 are added, giving 993.
        const int page = int(v.document()->paperSizeMm().width() / 25.4 * v.CRViewer1->logicalDpiX()) + (tree ? 200 : 0);
        // The smaller of the two widths is asked for, because on a narrow screen the window may
        // not be wider than the screen even if the page is.
        QVERIFY2(normal.width() >= std::min(page, screen.width()), qPrintable(QString::number(normal.width())));
        QVERIFY(normal.width() <= screen.width() && normal.height() <= screen.height());
        // The viewer holds the report; the run has let it go.
        QVERIFY(v.report());
        QCOMPARE(v.report(), handed.lock());
        QVERIFY(!m_run.report());
        checked = true;
        v.unload();
    });
    m_run.open(runner(), {});
    // Taken between open and show, the only moment when the run has the report: show hands it on
    // to the viewer.
    handed = m_run.report();
    m_run.show(tree, QStringLiteral("Consolidated AR Patients"), false, true);
    // A failed check inside the handler leaves just the handler, and a handler that was not called
    // checks nothing. The flag, set after its last check, shows that all of them were reached and
    // passed.
    QVERIFY(checked);
    QCOMPARE(modal.shown(), QStringList{QStringLiteral("frmReportViewervbModal")});
    QVERIFY(!m_run.report());
    // Closing the viewer let the report go: nobody holds it any more.
    QVERIFY(handed.expired());
}

void TestReportRunner::twoChildViewersKeepTheirReports()
{
    forms::ModalScript modal;
    m_run.open(runner(), {});
    // Weak pointers again, so that the lifetime of each report depends on its viewer alone.
    const std::weak_ptr<report::Report> first = m_run.report();
    m_run.show(false, QStringLiteral("First"), false, false);
    // The viewer returns at once and has the report; the run is free for the next.
    QVERIFY(!m_run.report());
    QVERIFY(!first.expired());
    m_run.open(other(), {});
    const std::weak_ptr<report::Report> second = m_run.report();
    m_run.show(true, QStringLiteral("Second"), false, false);
    QVERIFY(modal.shown().isEmpty());
    QVERIFY(!first.expired());

    QList<frmReportViewer *> viewers;
    for (forms::Form *f : forms::loadedForms())
        if (auto *v = qobject_cast<frmReportViewer *>(f))
            viewers << v;
    QCOMPARE(viewers.size(), 2);
    // The order of the loaded forms is not relied on: the viewers are told apart by the report
    // they hold, and the two comparisons that follow confirm the pairing.
    frmReportViewer *a = viewers.at(0)->report() == first.lock() ? viewers.at(0) : viewers.at(1);
    frmReportViewer *b = a == viewers.at(0) ? viewers.at(1) : viewers.at(0);
    QCOMPARE(a->report(), first.lock());
    QCOMPARE(b->report(), second.lock());
    QCOMPARE(a->caption(), QStringLiteral("First"));
    QCOMPARE(b->caption(), QStringLiteral("Second"));
    QVERIFY(a->isMdiChild());
    QCOMPARE(a->document()->title, QStringLiteral("Runner Test"));
    QCOMPARE(b->document()->title, QStringLiteral("Other"));

    // Closing the first lets its report go; the second keeps its own.
    QVERIFY(a->unload(forms::UnloadMode::ControlMenu));
    // The first viewer was the last holder of its report, so closing it ends the report. The
    // second report must live on, along with its window and pages.
    QVERIFY(first.expired());
    QVERIFY(!second.expired());
    QVERIFY(b->isLoaded());
    QCOMPARE(b->CRViewer1->document()->title, QStringLiteral("Other"));
    QVERIFY(b->CRViewer1->pageCount() >= 1);
}

void TestReportRunner::exportFileName_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QDateTime>("at");
    QTest::addColumn<QString>("name");
    // The folder is cut off at the backslash and the .rpt suffix is dropped. Each part of the time
    // has two digits, so 14:05:09 becomes 14.05.09 and not 14.5.9.
    QTest::newRow("afternoon") << "C:\\ZEVA\\REPORTS_KQF\\BlockListedPatients.rpt"
                               << QDateTime(QDate(2022, 4, 13), QTime(14, 5, 9))
                               << "BlockListedPatients.2022.04.13.14.05.09.xlsx";
    QTest::newRow("midnight, slashes") << "/opt/zeva/REPORTS_/CoMakerReport.rpt"
                                       << QDateTime(QDate(2023, 12, 1), QTime(0, 0, 1))
                                       << "CoMakerReport.2023.12.01.00.00.01.xlsx";
    // Only the last suffix is removed: Aging.v2.rpt gives the base name Aging.v2, with its inner
    // dot kept.
    QTest::newRow("dotted base name") << "Aging.v2.rpt" << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))
                                      << "Aging.v2.2024.02.29.23.59.59.xlsx";
}

void TestReportRunner::exportFileName()
{
    QFETCH(QString, file);
    QFETCH(QDateTime, at);
    QFETCH(QString, name);
    QCOMPARE(ExcelExportFileName(file, at), name);
}

void TestReportRunner::exportOffer_data()
{
    // The enumeration travels through the table as an int and is turned back at the start of the
    // test.
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("yes");
    QTest::newRow("report form, yes") << int(ExportQuestion::Report) << 29 << true;
    QTest::newRow("report form, no") << int(ExportQuestion::Report) << 29 << false;
    QTest::newRow("file form 29, yes") << int(ExportQuestion::File) << 29 << true;
    // With the file form, codes 29 and 21 must both lead to the same text, title, icon and
    // buttons.
    QTest::newRow("file form 21, yes") << int(ExportQuestion::File) << 21 << true;
    QTest::newRow("file form, no") << int(ExportQuestion::File) << 21 << false;
}

void TestReportRunner::exportOffer()
{
    QFETCH(int, question);
    QFETCH(int, code);
    QFETCH(bool, yes);
    const auto q = ExportQuestion(question);
    const QString expected = path(QStringLiteral("Documents/Runner.2022.04.13.14.05.09.xlsx"));
    // The clock stands still, so every row would write the same file. One left by an earlier row
    // would make a "no" look like an export.
    QFile::remove(expected);
    forms::ScriptedUi ui;
    ui.answer(yes ? forms::Answer::Yes : forms::Answer::No);
    m_run.open(ReportFolder + QStringLiteral("\\Runner.rpt"), {});
    m_run.exportToExcel(ReportFolder + QStringLiteral("\\Runner.rpt"), q, code);

    const auto boxes = ui.messages();
    // A "yes" brings two boxes, the question and the report of success; a "no" ends after the
    // question.
    QCOMPARE(boxes.size(), yes ? 2 : 1);
    if (q == ExportQuestion::Report) {
        QCOMPARE(boxes.at(0).text, QStringLiteral("Do you wish to export the report?"));
        QCOMPARE(boxes.at(0).title, QStringLiteral("Export Report to Disk"));
        // Icons and buttons are compared as text, so a failure prints their names.
        QCOMPARE(forms::toString(boxes.at(0).icon), forms::toString(forms::Icon::None));
    } else {
        QCOMPARE(boxes.at(0).text, QStringLiteral("Do you want to export the file?"));
        QCOMPARE(boxes.at(0).title, AppTitle);
        QCOMPARE(forms::toString(boxes.at(0).icon), forms::toString(forms::Icon::Information));
    }
    QCOMPARE(forms::toString(boxes.at(0).buttons), forms::toString(forms::Buttons::YesNo));
    QCOMPARE(QFileInfo::exists(expected), yes);
    if (yes) {
        // An .xlsx file is a ZIP archive, and those begin with the letters PK.
        QCOMPARE(head(expected, 2), QByteArray("PK"));
        QCOMPARE(boxes.at(1).text, QStringLiteral("Report was successfully exported to ") + expected);
        QCOMPARE(boxes.at(1).title, QStringLiteral("Information"));
        QCOMPARE(forms::toString(boxes.at(1).icon), forms::toString(forms::Icon::Information));
    }
    QVERIFY(m_run.report()); // the report is still shown or printed afterwards
}

void TestReportRunner::exportFolderFallsBackToHome()
{
    const QString docs = path(QStringLiteral("Documents"));
    // With the folder gone the export has to fall back to the home folder, which is the test's own
    // temporary folder since HOME was changed.
    QVERIFY(QDir(docs).removeRecursively());
    QCOMPARE(ExcelExportFolder(), QDir::homePath());
    forms::ScriptedUi ui;
    ui.answer(forms::Answer::Yes);
    m_run.open(runner(), {});
    m_run.exportToExcel(runner());
    QVERIFY(QFileInfo::exists(path(QStringLiteral("Runner.2022.04.13.14.05.09.xlsx"))));
    // Put back for the tests that follow, and to show that the folder is looked up at each call:
    // the next check finds Documents again.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("Documents")));
    // Canonical paths resolve symbolic links, so a temporary folder reached through a link still
    // compares equal.
    QCOMPARE(QDir(ExcelExportFolder()).canonicalPath(), QDir(docs).canonicalPath());
}

void TestReportRunner::viewerMoreTogglesPanel()
{
    forms::ModalScript modal;
    QList<bool> states;
    modal.on(QStringLiteral("frmReportViewervbModal"), [&](forms::Form &w) {
        auto &v = static_cast<frmReportViewervbModal &>(w);
        states << forms::Visible(v.pctMore);
        v.cmdMore->click();
        states << forms::Visible(v.pctMore);
        v.cmdMore->click();
        states << forms::Visible(v.pctMore);
        v.unload();
    });
    m_run.open(runner(), {});
    m_run.show(false, QStringLiteral("More"), false, true);
    QCOMPARE(states, (QList<bool>{false, true, false}));
}

// The modal viewer closes from its Close button and from Esc, wherever the
// focus is in it; a child viewer closes from Esc. Closing releases the report.
void TestReportRunner::viewerClosesByCloseOrEsc_data()
{
    QTest::addColumn<bool>("modalViewer");
    // Names the control to use: cmdClose is clicked, any other is given the focus before Esc is
    // pressed.
    QTest::addColumn<QString>("how");
    QTest::newRow("modal, Close button") << true << "cmdClose";
    QTest::newRow("modal, Esc in the report") << true << "CRViewer1";
    QTest::newRow("modal, Esc on the More button") << true << "cmdMore";
    QTest::newRow("child window, Esc in the report") << false << "CRViewer1";
}

void TestReportRunner::viewerClosesByCloseOrEsc()
{
    QFETCH(bool, modalViewer);
    QFETCH(QString, how);
    const auto closeIt = [how](forms::Form &v) {
        if (how == QLatin1String("cmdClose")) {
            auto *close = v.ctl<QPushButton>(how);
            QCOMPARE(close->text(), QStringLiteral("&Close"));
            QVERIFY(close->isVisible());
            close->click();
            return;
        }
        auto *target = qobject_cast<QWidget *>(v.control(how));
        QVERIFY(target);
        target->setFocus();
        // The key goes to whichever widget really has the focus, which may be a child of the
        // control that was asked for. When no widget has it, the control itself gets the key.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : target, Qt::Key_Escape);
    };
    forms::ModalScript modal;
    bool closed = false;
    modal.on(QStringLiteral("frmReportViewervbModal"), [&](forms::Form &w) {
        closeIt(w);
        closed = !w.isLoaded();
    });
    m_run.open(runner(), {});
    m_run.show(false, QStringLiteral("Close"), false, modalViewer);
    if (!modalViewer) {
        frmReportViewer *viewer = nullptr;
        for (forms::Form *f : forms::loadedForms())
            if (auto *v = qobject_cast<frmReportViewer *>(f))
                viewer = v;
        QVERIFY(viewer);
        // Closing may destroy the form. The guarded pointer then becomes null, and the test below
        // it looks at that before asking whether the form is loaded.
        QPointer<frmReportViewer> guard(viewer);
        // A child viewer is shown without waiting, so the test lets the window come up before it
        // moves the focus and presses the key.
        QVERIFY(QTest::qWaitForWindowExposed(viewer->window()));
        closeIt(*viewer);
        closed = !guard || !guard->isLoaded();
    }
    QVERIFY(closed);
    QVERIFY(!m_run.report());
}

void TestReportRunner::viewerPrintCommands()
{
    forms::ModalScript modal;
    forms::ScriptedUi ui;
    // Both commands open the print dialog first; the user confirms it.
    ui.answerDialog(true);
    // One answer for each print command, queued before the viewer opens because both dialogs come
    // up inside the handler.
    ui.answerDialog(true);
    QString pdf1, pdf2;
    bool openAfterPicture = false;
    modal.on(QStringLiteral("frmReportViewervbModal"), [&](forms::Form &w) {
        auto &v = static_cast<frmReportViewervbModal &>(w);
        pdf1 = nextPdf();
        v.cmdMore->click();
        v.imgPrint->click();
        // The print picture leaves the viewer open, whereas cmdPrint closes it. That is why this
        // handler ends without an unload of its own.
        openAfterPicture = v.isLoaded() && v.isShown();
        pdf2 = nextPdf();
        v.cmdPrint->click(); // prints and closes
    });
    m_run.open(runner(), {});
    m_run.show(false, QStringLiteral("Print"), false, true);
    QVERIFY(openAfterPicture);
    QVERIFY(isPdf(pdf1));
    QVERIFY(isPdf(pdf2));
    QVERIFY(!m_run.report());
    QVERIFY(forms::loadedForms().isEmpty());
    // Each print went to a file (the dialog's Print to File): each says where.
    QCOMPARE(ui.texts(), (QStringList{QStringLiteral("The report was printed to the file %1.").arg(QDir::toNativeSeparators(pdf1)),
                                      QStringLiteral("The report was printed to the file %1.").arg(QDir::toNativeSeparators(pdf2))}));
    QVERIFY(modal.unanswered().isEmpty());

    // "&Print" that cannot print keeps the report on screen and says why.
    ui.clear();
    bool stillOpen = false;
    modal.on(QStringLiteral("frmReportViewervbModal"), [&](forms::Form &w) {
        auto &v = static_cast<frmReportViewervbModal &>(w);
        forms::printer().setOutputFileName(path(QStringLiteral("no/such/folder/x.pdf")));
        // The user confirms the dialog and the failure comes only when the file is written, so the
        // viewer must not close on the confirmation alone.
        ui.answerDialog(true);
        v.cmdPrint->click();
        stillOpen = v.isLoaded();
        // The failed print left the window open; without this call the modal show would not
        // return.
        v.unload();
    });
    m_run.open(runner(), {});
    m_run.show(false, QStringLiteral("Print"), false, true);
    QVERIFY(stillOpen);
    QCOMPARE(ui.messages().size(), 1);
    QCOMPARE(forms::toString(ui.last().icon), forms::toString(forms::Icon::Critical));
}

void TestReportRunner::viewerExports_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("answer"); // "" = cancel
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QByteArray>("magic");
    QTest::addColumn<QString>("proposed"); // the report's name (Runner.rpt), with the format's suffix
    const QString xl = QStringLiteral("Microsoft Excel (*.xlsx)|*.xlsx");
    const QString rtf = QStringLiteral("Rich Text Format (*.rtf)|*.rtf");
    QTest::newRow("excel") << "imgExcel" << "out/a.xlsx" << "out/a.xlsx" << xl << QByteArray("PK") << "Runner.xlsx";
    // A name typed without a suffix gets that of the format: out/b is written as out/b.xlsx.
    QTest::newRow("excel, no suffix typed") << "imgExcel" << "out/b" << "out/b.xlsx" << xl << QByteArray("PK") << "Runner.xlsx";
    QTest::newRow("excel, cancelled") << "imgExcel" << "" << "" << xl << QByteArray() << "Runner.xlsx";
    QTest::newRow("rich text") << "imgRTF" << "out/c.rtf" << "out/c.rtf" << rtf << QByteArray("{\\rtf") << "Runner.rtf";
    QTest::newRow("rich text, cancelled") << "imgRTF" << "" << "" << rtf << QByteArray() << "Runner.rtf";
    // An answer was given but its folder does not exist, so nothing is written and an error box is
    // expected, unlike the cancelled rows.
    QTest::newRow("unwritable folder") << "imgRTF" << "no/such/d.rtf" << "" << rtf << QByteArray() << "Runner.rtf";
}

void TestReportRunner::viewerExports()
{
    QFETCH(QString, button);
    QFETCH(QString, answer);
    QFETCH(QString, written);
    QFETCH(QString, filter);
    QFETCH(QByteArray, magic);
    QFETCH(QString, proposed);
    // Emptied for each row, so the listing made later holds only what this row wrote.
    QDir(path(QStringLiteral("out"))).removeRecursively();
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("out")));
    forms::ModalScript modal;
    forms::ScriptedUi ui;
    ui.answerFile(answer.isEmpty() ? QString() : path(answer));
    // Read before the export, since choosing a file changes the last folder and the proposed start
    // path has to be compared with the earlier one.
    const QString folder = forms::lastFileFolder(); // where the dialog opens
    bool stayed = false;
    modal.on(QStringLiteral("frmReportViewervbModal"), [&](forms::Form &w) {
        auto &v = static_cast<frmReportViewervbModal &>(w);
        v.cmdMore->click();
        v.ctl<QToolButton>(button)->click();
        stayed = v.isShown();
        v.unload();
    });
    m_run.open(runner(), {});
    m_run.show(false, QStringLiteral("Export"), false, true);
    QVERIFY(stayed);
    QCOMPARE(ui.shown().first().kind, QStringLiteral("save"));
    QCOMPARE(ui.shown().first().text, filter);
    QCOMPARE(ui.shown().first().start, QDir(folder).filePath(proposed));
    const QStringList files = QDir(path(QStringLiteral("out"))).entryList(QDir::Files);
    if (written.isEmpty()) {
        QVERIFY(files.isEmpty());
    } else {
        // The whole listing is compared, so a second file, such as one left under the name without
        // a suffix, fails the row.
        QCOMPARE(files, QStringList{QFileInfo(written).fileName()});
        QCOMPARE(head(path(written), magic.size()), magic);
    }
    // A written file is named with its full path; a failed export says
    // why; a cancel says nothing.
    const bool failed = answer.startsWith(QStringLiteral("no/"));
    // A cancel brings no message, and both a written file and a failure bring exactly one; the
    // icon then tells those two apart.
    QCOMPARE(ui.messages().size(), answer.isEmpty() ? 0 : 1);
    if (!written.isEmpty()) {
        QCOMPARE(ui.messages().first().text,
                 QStringLiteral("Report was successfully exported to ") + QDir::toNativeSeparators(path(written)));
        QCOMPARE(forms::toString(ui.messages().first().icon), forms::toString(forms::Icon::Information));
    } else if (failed) {
        QCOMPARE(forms::toString(ui.messages().first().icon), forms::toString(forms::Icon::Critical));
    }
}

// "&Print" and the print picture open the system's print dialog first (a
// machine without a printer prints to a PDF file from it); a cancelled
// dialog prints nothing, says nothing and leaves the report on screen.
void TestReportRunner::printOffersTheDialogWithoutAPrinter_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("confirm");
    QTest::newRow("Print, to a PDF file") << "cmdPrint" << true;
    QTest::newRow("Print, cancelled") << "cmdPrint" << false;
    QTest::newRow("print picture, to a PDF file") << "imgPrint" << true;
    QTest::newRow("print picture, cancelled") << "imgPrint" << false;
    // The words beside the picture answer a click as the picture does.
    QTest::newRow("print words, to a PDF file") << "Label1" << true;
}

void TestReportRunner::printOffersTheDialogWithoutAPrinter()
{
    QFETCH(QString, button);
    QFETCH(bool, confirm);
    forms::ModalScript modal;
    forms::ScriptedUi ui;
    ui.answerDialog(confirm);
    const QString pdf = nextPdf(); // what the dialog's "print to file" would set
    bool open = false;
    modal.on(QStringLiteral("frmReportViewervbModal"), [&](forms::Form &w) {
        auto &v = static_cast<frmReportViewervbModal &>(w);
        v.cmdMore->click();
        // A label has no click() as buttons have, so a real mouse press and release is sent to it.
        if (button.startsWith(QLatin1String("Label")))
            QTest::mouseClick(v.ctl<QLabel>(button), Qt::LeftButton);
        else
            v.ctl<QAbstractButton>(button)->click();
        open = v.isLoaded();
        // A confirmed cmdPrint has closed the viewer already. In all the other rows it is still
        // open and has to be closed here for show to return.
        if (v.isLoaded())
            v.unload();
    });
    m_run.open(runner(), {});
    m_run.show(false, QStringLiteral("Print"), false, true);
    // A print to a file says where it went.
    QCOMPARE(ui.shown().size(), confirm ? 2 : 1);
    QCOMPARE(ui.shown().first().kind, QStringLiteral("print"));
    if (confirm)
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("The report was printed to the file %1.")
                                             .arg(QDir::toNativeSeparators(pdf))});
    // The file name is new for this row, so a PDF there can only come from this print, and a
    // cancelled dialog must leave none.
    QCOMPARE(isPdf(pdf), confirm);
    // Only a confirmed "&Print" closes the window.
    QCOMPARE(open, !(confirm && button == QLatin1String("cmdPrint")));
}

// The print dialog proposes the report and its visit as the file name; the
// file chosen there is created for its owner only (it holds patient data)
// and is not reused by the next print.
void TestReportRunner::printFileNamedAndOwnerOnly()
{
    // The user picks "Print to File" in the dialog.
    struct FileDialogUi : forms::UiBackend {
        QString proposed, file;
        // Creating the object installs it as the user interface and keeps the one it replaces; the
        // destructor puts that one back, even when a failed check leaves the test early.
        forms::UiBackend *previous = forms::setUiBackend(this);
        ~FileDialogUi() override { forms::setUiBackend(previous); }
        QStringList said;
        forms::Answer message(const forms::MessageRequest &r) override
        {
            said << r.text;
            return forms::Answer::OK;
        }
        QString saveFileName(const forms::FileRequest &) override { return {}; }
        QString openFileName(const forms::FileRequest &) override { return {}; }
        bool printerDialog(forms::PrinterDialog, const QString &) override
        {
            // The name is read at the moment the dialog opens, so it must have been set on the
            // printer before that. The file is then set on the printer as the user's choice would
            // be.
            proposed = forms::printer().docName();
            forms::printer().setOutputFileName(file);
            return true;
        }
    } ui;
    // A template with neither tables nor a query, so the print needs no rows. Its one parameter
    // supplies the visit part of the proposed name.
    writeFile(QStringLiteral("REPORTS_TEST/Visit Statement.rpt"),
              "title \"Statement\"\nparameter AdmissionNumber text\nband reportheader\n  field x=0 w=20 = ?AdmissionNumber\n");
    ui.file = path(QStringLiteral("statement.pdf"));
    // init has pointed the printer at a file; it is cleared so that the only file name is the one
    // chosen in the dialog.
    forms::printer().setOutputFileName(QString());
    m_run.open(path(QStringLiteral("REPORTS_TEST/Visit Statement.rpt")), {QStringLiteral("300001/A")});
    QVERIFY(PrintReportWithDialog(*m_run.document()));
    // The report's name and the parameter's value are joined with an underscore, and the space and
    // the slash become underscores too: "Visit Statement" and "300001/A" give
    // Visit_Statement_300001_A.
    QCOMPARE(ui.proposed, QStringLiteral("Visit_Statement_300001_A"));
    QVERIFY(isPdf(ui.file));
    // The clerk is told where the file went.
    QCOMPARE(ui.said, QStringList{QStringLiteral("The report was printed to the file %1.")
                                      .arg(QDir::toNativeSeparators(ui.file))});
    // Masks out the read and write rights of group and others; not one of the four may be left.
    QCOMPARE(QFileInfo(ui.file).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                                   | QFileDevice::WriteOther),
             QFileDevice::Permissions());
    // The chosen file is forgotten after the print, so the next one cannot overwrite it.
    QVERIFY(forms::printer().outputFileName().isEmpty());
}

// The report is laid out, printed and exported on the system's paper, in
// the template's orientation and margins.
// The clerk sees the hourglass while the report's rows are read and a
// direct print is made, and the arrow again once the viewer is up or the
// print is done.
void TestReportRunner::busyWhileTheReportIsRead_data()
{
    QTest::addColumn<bool>("direct");
    QTest::addColumn<bool>("modal");
    QTest::newRow("printed at once") << true << false;
    QTest::newRow("modal viewer") << false << true;
    QTest::newRow("child viewer") << false << false;
}

void TestReportRunner::busyWhileTheReportIsRead()
{
    QFETCH(bool, direct);
    QFETCH(bool, modal);
    BusyProbe probe(m_source);
    SetReportDataSource(&probe);
    forms::ModalScript script;
    bool arrowInViewer = false;
    script.on(QStringLiteral("frmReportViewervbModal"), [&](forms::Form &w) {
        // The modal show is still running at this point, so the arrow must be back before the
        // viewer opens and not merely when show returns.
        arrowInViewer = !forms::isHourglass();
        w.unload();
    });
    m_run.open(runner(), {QStringLiteral("SANTOS")});
    m_run.show(false, QStringLiteral("Busy"), direct, modal);
    SetReportDataSource(&m_source);
    // Without a single command the next check would pass with nothing proved.
    QVERIFY(!probe.busy.isEmpty());
    QVERIFY(!probe.busy.contains(false));
    QVERIFY(!forms::isHourglass());
    if (modal)
        QVERIFY(arrowInViewer);
    if (direct)
        QVERIFY(isPdf(m_pdf));
}

void TestReportRunner::reportOnTheSystemPaper()
{
    m_run.open(runner(), {});
    QVERIFY(m_run.report());
    const QPageLayout pl = m_run.report()->pageLayout();
    // Compares the dimensions and not the name, so the same paper under another name still counts
    // as equal.
    QVERIFY(pl.pageSize().isEquivalentTo(report::systemPageSize()));
    const auto doc = m_run.document();
    QVERIFY(doc->pageLayout.pageSize().isEquivalentTo(report::systemPageSize()));
    const QByteArray rtf = report::rtfText(*doc);
    const QSizeF mm = doc->pageLayout.fullRect(QPageLayout::Millimeter).size();
    // RTF gives paper sizes in twips, 1440 to the inch. A page of 210 by 297 mm becomes 210 * 1440
    // / 25.4 = 11905.5, rounded to 11906, and 16838 in the same way.
    QVERIFY2(rtf.contains(QStringLiteral("\\paperw%1\\paperh%2")
                              .arg(qRound(mm.width() * 1440 / 25.4))
                              .arg(qRound(mm.height() * 1440 / 25.4))
                              .toLatin1()),
             rtf.left(300).constData());
    m_run.release();
}

// Save dialogs open in the folder of the last file chosen, at first the
// documents folder (or the home folder when there is none).
void TestReportRunner::saveDialogStartsInTheLastFolder()
{
    // Forgets any folder chosen by an earlier test, so the first dialog has to start from the
    // default.
    forms::setLastFileFolder(QString());
    forms::ModalScript modal;
    forms::ScriptedUi ui;
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("chosen")));
    ui.answerFile(path(QStringLiteral("chosen/first.rtf")));
    ui.answerFile(QString()); // the second dialog is cancelled
    modal.on(QStringLiteral("frmReportViewervbModal"), [&](forms::Form &w) {
        auto &v = static_cast<frmReportViewervbModal &>(w);
        v.cmdMore->click();
        v.imgRTF->click();
        v.imgExcel->click();
        v.unload();
    });
    m_run.open(runner(), {});
    m_run.show(false, QStringLiteral("Export"), false, true);
    // Between them, the message naming the file written.
    QStringList starts;
    // The list also holds the message shown after the first export, so only the save dialogs are
    // picked out.
    for (const auto &s : ui.shown())
        if (s.kind == QLatin1String("save"))
            starts << QFileInfo(s.start).absolutePath();
    QCOMPARE(starts.size(), 2);
    QCOMPARE(ui.messages().size(), 1);
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QCOMPARE(starts.at(0), QFileInfo(docs).isDir() ? QFileInfo(docs).absoluteFilePath() : QDir::homePath());
    // The second dialog starts where the first file was saved, although it is of another format.
    QCOMPARE(starts.at(1), QFileInfo(path(QStringLiteral("chosen"))).absoluteFilePath());
    QVERIFY(QFileInfo::exists(path(QStringLiteral("chosen/first.rtf"))));
    forms::setLastFileFolder(QString());
}

void TestReportRunner::shippedTemplatesThroughTheConnection_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariantList>("params");
    const QString address = QStringLiteral("12 Rizal Avenue, Quezon City");
    const QString hospital = QStringLiteral("St. Luke's Hospital");
    QTest::newRow("no parameters") << "BlockListedPatients" << QVariantList{};
    QTest::newRow("prepared working table") << "ConsolidatedARPatients" << QVariantList{address};
    QTest::newRow("code and address") << "InquiryByGuarantor" << QVariantList{QStringLiteral("G001"), address};
    // The third value is a null string and still takes its place, so that "1" reaches the fourth
    // parameter.
    QTest::newRow("company list, active and inactive")
        << "listcompany" << QVariantList{address, hospital, QString(), QStringLiteral("1")};
    QTest::newRow("16-bit year and quarter")
        << "WTaxQuarter"
        << QVariantList{QVariant::fromValue<qint16>(2024), QVariant::fromValue<qint16>(3), hospital, address};
}

// The shipped templates, found from a client folder that does not exist,
// read through the program's shared connection: the runner gives what the
// golden files hold.
void TestReportRunner::shippedTemplatesThroughTheConnection()
{
    QFETCH(QString, name);
    QFETCH(QVariantList, params);
    // Each row has a database file of its own, named after the template, so no row sees data
    // changed by another.
    QVERIFY(testsupport::openAppFixture(path(QStringLiteral("shipped-%1.db").arg(name))));
    // Without a source of its own the runner reads through the shared connection that the fixture
    // has just opened.
    SetReportDataSource(nullptr);
    Company = QStringLiteral("St. Luke's Hospital");
    Address1 = QStringLiteral("12 Rizal Avenue, Quezon City");
    ClientName = QStringLiteral("KQF");
    ReportFolder = ClientReportFolder(ClientName);

    forms::ModalScript modal;
    QByteArray shown;
    modal.on(QStringLiteral("frmReportViewervbModal"), [&](forms::Form &w) {
        auto &v = static_cast<frmReportViewervbModal &>(w);
        shown = report::csvText(*v.CRViewer1->document());
        v.unload();
    });
    m_run.open(ReportFolder + QStringLiteral("\\") + name + QStringLiteral(".rpt"), params);
    m_run.show(false, name, false, true);
    SetReportDataSource(&m_source);
    // Drops this row's connection before the next row opens its own database.
    SharedConnectionPtr().reset();

    QFile golden(QStringLiteral(ZEVA_SOURCE_DIR "/reports/golden/") + name + QStringLiteral(".csv"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    // Compared byte for byte, line ends included, so a change to a shipped template or to the CSV
    // text needs its golden file changed with it.
    QCOMPARE(shown, golden.readAll());
}

// Makes the QApplication that the viewer windows need. The include after it brings in the
// meta-object code for the Q_OBJECT class, which is needed here because the class is declared in a
// .cpp file.
QTEST_MAIN(TestReportRunner)
#include "test_report_runner.moc"
