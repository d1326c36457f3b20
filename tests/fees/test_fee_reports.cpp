// The doctors' fee report window on the fee fixture: every report type to
// its template, values, caption and tree; the period and field checks; the
// fee-collection runs (range check, save, the run's own number, reprint);
// the commands that open the window; and the reports' figures against the
// ledger of the same visit.

#include "tests/support/BrowseChecks.h"
#include "tests/support/TestLooks.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/LedgerFigures.h"
#include "tests/support/ProgramFixture.h"

#include "app/AppGlobals.h"
#include "app/ModAR.h"
#include "app/ReportRunner.h"
#include "app/ReportViewerBase.h"
#include "fees/FeeForms.h"
#include "fees/FeeReportCommands.h"
#include "fees/MedicalFeeReports.h"
#include "fees/frmMedicalFeeCollection.h"
#include "platform/db/Connection.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "platform/runtime/Currency.h"
#include "program/commands/MainCommands.h"
#include "server/Server.h"
#include "tests/support/FixtureFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace forms;

namespace {

// Reads the fixture script from the source tree on each call and hands it back statement by
// statement. ZEVA_SOURCE_DIR has to be a string literal, because it is joined to the rest of the
// path at compile time; the tests therefore find the script from whatever directory they run in.
QStringList fixtureBatches()
{
    return testsupport::fixtureFileStatements(QStringLiteral(ZEVA_SOURCE_DIR "/reports/golden/fee_reports_fixture.sql"));
}

// What one viewer showed, copied into plain values so the checks can run after the viewer is
// unloaded. The file is the bare template name without its folder, and the values are the report
// parameters as text, in the report's own order.
struct Printed {
    QString file, caption, csv;
    QStringList values;
    bool tree = false;
};

// Backslashes become slashes first, because QFileInfo splits on a backslash only on Windows. With
// that, C:\Reports\PFARReport.rpt and reports/PFARReport.rpt both give PFARReport.rpt.
QString baseName(const QString &file)
{
    return QFileInfo(QString(file).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
}

// Records every report the modal viewer shows; look-up lists nobody
// expected are cancelled.
void recordViewers(ModalScript &modal, QList<Printed> &out)
{
    // The list is captured by reference, so it must live for as long as the script may still run
    // this handler.
    modal.on(QStringLiteral("frmReportViewervbModal"), [&out](Form &w) {
        Printed p;
        // The cast is unchecked: it relies on the form shown under this name deriving from
        // ReportViewerBase.
        auto &v = static_cast<ReportViewerBase &>(w);
        p.caption = w.caption();
        p.tree = v.ShowGroupTree;
        // A viewer without a report still adds a record, with file, values and csv left empty. A
        // test that counts viewers therefore sees it, and the comparison of the file name then
        // fails.
        if (auto r = v.report()) {
            p.file = baseName(r->fileName());
            for (int i = 0; i < r->parameterCount(); ++i)
                p.values << r->parameterValue(i).toString();
            p.csv = QString::fromUtf8(report::csvText(*v.document()));
        }
        out << p;
        // Everything needed is copied before this point. Unloading ends the modal viewer and lets
        // the click that opened it return.
        w.unload();
    });
}

QStringList csvCells(const QString &line)
{
    QStringList cells;
    QString cur;
    bool quoted = false;
    for (QChar ch : line) {
        if (ch == QLatin1Char('"'))
            quoted = !quoted;
        else if (ch == QLatin1Char(',') && !quoted) {
            cells << cur;
            cur.clear();
        } else
            cur += ch;
    }
    // No comma follows the last cell, so it is added after the loop. An empty line therefore gives
    // one empty cell, not an empty list.
    cells << cur;
    return cells;
}

// The rows of CSV whose tag is TAG, split into cells (tag left out).
QList<QStringList> rowsTagged(const QString &csv, const QString &tag)
{
    // The comma belongs to the match, so the tag GF:Visit does not pick up a line whose tag merely
    // begins with those letters. Skipping the tag and its comma makes cell 0 the first value after
    // the tag.
    QList<QStringList> rows;
    for (const QString &line : csv.split(QLatin1Char('\n')))
        if (line.startsWith(tag + QLatin1Char(',')))
            rows << csvCells(line.mid(tag.size() + 1));
    return rows;
}

// Turns a printed amount back into a number: thousands commas go, and an opening bracket at the
// front means a negative amount. (1,250.00) becomes (1250.00), is noted as negative, loses its
// brackets and comes back as -1250.00.
Currency money(const QString &shown)
{
    QString t = shown;
    t.remove(QLatin1Char(','));
    // The sign has to be read before the next line takes the brackets away.
    const bool negative = t.startsWith(QLatin1Char('('));
    t.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    // An empty cell becomes a default Currency and never reaches the parser.
    const Currency c = t.isEmpty() ? Currency() : Currency::parse(t);
    return negative ? -c : c;
}

// The usual period of these tests. The expected tables spell it out as 03/01/2024 and 03/31/2024,
// so a change here must be made there too.
const QDate kStart(2024, 3, 1), kEnd(2024, 3, 31);

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot of the same name
// ending in _data. The helpers sit above that section so they are not run as tests. A test that
// needs the database calls freshDatabase first; planTable works on the plan alone and needs none.
class TestFeeReports : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the current test's database, kept so a test can open further connections to the same
    // file beside the program's shared one.
    QString m_file;
    // Numbers the database files fees1.db, fees2.db and so on. Each call of freshDatabase gets a
    // new name, so runs saved by one test or data row are not on file for the next.
    int m_count = 0;

    // Builds a new database from the fixture script, opens it the way the program does and sets
    // the globals the reports read. It runs once per data row, not once per test function.
    void freshDatabase()
    {
        // Comes first because some tests end with the window still loaded, such as those where OK
        // is refused.
        forms::resetForms();
        m_file = m_dir.filePath(QStringLiteral("fees%1.db").arg(++m_count));
        {
            // The inner block ends this handle's life once the script has run, before the
            // program's own connection opens the file.
            auto c = db::Connection::open(m_file);
            for (const QString &b : fixtureBatches())
                c->execute(db::HandWritten(b));
        }
        testsupport::openAsProgram(m_file);
        QVERIFY(testsupport::wireComponents());
        // These globals reach the printed reports: windowPrintsEachType expects the company and
        // the address as literal text, so both places must agree. The client name is set before
        // the folder, which is worked out from it.
        EmployeeCode = QStringLiteral("1001");
        Company = QStringLiteral("St. Luke's Hospital");
        Address1 = QStringLiteral("12 Rizal Avenue, Quezon City");
        ClientName = QStringLiteral("DEFAULT");
        ReportFolder = ClientReportFolder(ClientName);
    }

    // Looks through the shared connection's command log. Tests clear that log just before pressing
    // OK, so that what is found here was sent by OK and not by the set-up.
    QStringList sent(const QString &prefix) { return testsupport::sentStartingWith(SharedConnection(), prefix); }

    // Gives the first column of the first row as text, read through the program's own connection.
    // No row gives an empty string, the same as an empty value would, so callers compare with a
    // definite value such as a count.
    QString scalar(const QString &sql)
    {
        db::Recordset rs = testsupport::query(SharedConnection(), sql);
        return rs.eof() ? QString() : rs.value(0).toString();
    }

    // Opens the window for TYPE (and FORM) as its command does, without showing it.
    frmMedicalFeeCollection &open(const QString &type, const QString &form = QString(), const QString &shown = {})
    {
        // Any earlier use of the window is unloaded first, so that the load below starts again for
        // the new type. Type, form and the optional control are all set before that load; the NEW
        // that newRun finds in the control number is there as soon as this returns.
        auto &f = get<frmMedicalFeeCollection>();
        f.unload();
        f.setReportType(type);
        f.setReportForm(form);
        if (!shown.isEmpty())
            setVisible(f.ctl<QWidget>(shown), true);
        f.load();
        return f;
    }

    // Index 0 is the start and index 1 the end. Call it after open, since the load may set dates
    // of its own.
    void setPeriod(frmMedicalFeeCollection &f, QDate start = kStart, QDate end = kEnd)
    {
        f.dtpPeriod(0)->setDate(start);
        f.dtpPeriod(1)->setDate(end);
    }

    // Presses OK and returns one record per viewer shown; an empty list means that nothing was
    // printed. The handlers must be in place before the click, because the click does not return
    // until the modal windows it opens are closed.
    QList<Printed> pressOK(frmMedicalFeeCollection &f)
    {
        ModalScript modal;
        QList<Printed> out;
        recordViewers(modal, out);
        // A look-up list is closed without a choice, so one that opens unexpectedly cannot hold up
        // the click.
        modal.on(QStringLiteral("frmLookUpNew"), [](Form &w) { w.unload(); });
        f.cmdOK->click();
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        registerFeeReportForms();
    }

    // The forms go before the connection they work on. Dropping the shared connection here also
    // comes before the temporary directory is removed, which happens when the test object is
    // destroyed.
    void cleanupTestCase()
    {
        forms::resetForms();
        SharedConnectionPtr().reset();
    }

    // Each report type with its options: the plan alone (no window).
    void planTable_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("balances");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<bool>("tree");
        const QString s = QStringLiteral("03/01/2024"), e = QStringLiteral("03/31/2024");
        const QString co = QStringLiteral("CO"), ad = QStringLiteral("AD");
        auto row = [&](const char *name, const char *type, bool bal, const char *file, QStringList params, bool tree) {
            QTest::newRow(name) << QString::fromLatin1(type) << bal << QString::fromLatin1(file) << params << tree;
        };
        // The plan is given the doctor with blanks around the code. The charges reports are
        // expected to pass it on as typed, the other types trimmed, hence two spellings of the
        // same doctor.
        const QString dr = QStringLiteral(" D001 "), d = QStringLiteral("D001");
        const QString ac = QStringLiteral("C001"), an = QStringLiteral("ACME");
        row("charges", "Doctors Report", false, "DoctorsReport.rpt", {dr, s, e, co, ad}, false);
        row("charges balances", "Doctors Report", true, "DoctorsReport_WBalances.rpt", {dr, s, e, co, ad}, false);
        row("detailed", "DOCTOR CHARGES DETAILED", false, "DoctorsReportDetailed.rpt", {dr, s, e, co, ad}, true);
        row("detailed balances", "DOCTOR CHARGES DETAILED", true, "DoctorsReportDetailed_WBalances.rpt",
            {dr, s, e, co, ad}, true);
        // Payments and outstanding charges share one template and differ in the fourth value: 1
        // for payments, 2 for outstanding. The balances option is on in this row and must not
        // change the template for this type.
        row("payments", "Doctors Payment Report", true, "DoctorsPayment.rpt", {d, s, e, "1", ac, an}, false);
        row("outstanding", "Outstanding Doctor Charges", false, "DoctorsPayment.rpt", {d, s, e, "2", ac, an}, false);
        row("outstanding detailed", "OUTSTANDING DOCTOR CHARGES DETAILED", false, "DoctorsPaymentDetail.rpt",
            {d, s, e, "2", ac, an}, false);
        row("outstanding summary", "OUTSTANDING DOCTOR CHARGES SUMMARY", false, "DoctorsPaymentSummary.rpt",
            {d, s, e, "2", ac, an}, false);
        row("ledger", "PF Patient's Ledger", false, "DoctorsPFAccountLedger.rpt", {d, s, e, ac, an}, false);
        // The receivable family takes the period first, then the doctor and the account code, and
        // ends with company and address where the payment reports end with the account name.
        row("aging", "PF AR Report Aging", false, "PFARReportVer2.rpt", {s, e, d, ac, co, ad}, false);
        row("aging detailed", "PF AR Report Aging Detailed", false, "PFARReportVer2Detailed.rpt",
            {s, e, d, ac, co, ad}, false);
        row("receivable", "PF AR Report", false, "PFARReport.rpt", {s, e, d, ac, co, ad}, false);
        // An empty file name stands for a type that has no plan at all.
        row("unknown", "Doctors Commission", false, "", {}, false);
    }

    void planTable()
    {
        QFETCH(QString, type);
        QFETCH(bool, balances);
        QFETCH(QString, file);
        QFETCH(QStringList, params);
        QFETCH(bool, tree);
        // The blanks around the doctor, the account and the account name are deliberate: they show
        // which of the values the plan trims.
        fees::FeeReportFields f{QStringLiteral(" D001 "), kStart, kEnd, QStringLiteral(" C001 "),
                                QStringLiteral("ACME "), balances, QStringLiteral("CO"), QStringLiteral("AD")};
        const auto plan = fees::planFeeReport(type, f);
        QCOMPARE(plan.has_value(), !file.isEmpty());
        // An unknown type has nothing more to compare, and reading through an empty plan would be
        // undefined.
        if (!plan)
            return;
        QCOMPARE(plan->templateName, file);
        QStringList values;
        // Values are compared as text, so the table can hold plain strings; whether a value was a
        // number or a string inside the plan is not checked.
        for (const QVariant &v : plan->params)
            values << v.toString();
        QCOMPARE(values, params);
        QCOMPARE(plan->caption, type);
        QCOMPARE(plan->groupTree, tree);
    }

    // Through the window: each type prints its template with the fields as
    // checked, under its caption.
    void windowPrintsEachType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("balances");
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("values");
        const QString s = QStringLiteral("03/01/2024"), e = QStringLiteral("03/31/2024");
        const QString co = QStringLiteral("St. Luke's Hospital"), ad = QStringLiteral("12 Rizal Avenue, Quezon City");
        // The doctor is typed in small letters and must be printed as D001.
        QTest::newRow("charges balances") << "Doctors Report" << true << "d001" << "" << "DoctorsReport_WBalances.rpt"
                                          << QStringList{"D001", s, e, co, ad};
        QTest::newRow("detailed") << "DOCTOR CHARGES DETAILED" << false << "D002" << "" << "DoctorsReportDetailed.rpt"
                                  << QStringList{"D002", s, e, co, ad};
        // Only the account code is typed; the name ACME CORPORATION has to be filled in by the
        // window's own check of that code.
        QTest::newRow("payments") << "Doctors Payment Report" << false << "D001" << "C001" << "DoctorsPayment.rpt"
                                  << QStringList{"D001", s, e, "1", "C001", "ACME CORPORATION"};
        // The account 12345 passes its check without a message but has no name, so the last value
        // stays empty.
        QTest::newRow("outstanding, numeric account") << "Outstanding Doctor Charges" << false << "D001" << "12345"
                                                      << "DoctorsPayment.rpt"
                                                      << QStringList{"D001", s, e, "2", "12345", ""};
        QTest::newRow("ledger") << "PF Patient's Ledger" << false << "D001" << "" << "DoctorsPFAccountLedger.rpt"
                                << QStringList{"D001", s, e, "", ""};
        QTest::newRow("receivable, every doctor") << "PF AR Report" << false << "" << "C001" << "PFARReport.rpt"
                                                  << QStringList{s, e, "", "C001", co, ad};
        QTest::newRow("aging") << "PF AR Report Aging" << false << "D002" << "" << "PFARReportVer2.rpt"
                               << QStringList{s, e, "D002", "", co, ad};
    }

    void windowPrintsEachType()
    {
        QFETCH(QString, type);
        QFETCH(bool, balances);
        QFETCH(QString, doctor);
        QFETCH(QString, account);
        QFETCH(QString, file);
        QFETCH(QStringList, values);
        freshDatabase();
        ScriptedUi ui;
        auto &f = open(type);
        setPeriod(f);
        setText(f.txtDoctor(0), doctor);
        setText(f.txtAccount(0), account);
        if (balances)
            setValue(f.chkWBalances, 1);
        const QList<Printed> p = pressOK(f);
        // No message at all means that every field check run by OK accepted its value.
        QCOMPARE(ui.texts(), QStringList());
        QCOMPARE(p.size(), 1);
        QCOMPARE(p[0].file, file);
        QCOMPARE(p[0].values, values);
        QCOMPARE(p[0].caption, type);
        QCOMPARE(p[0].tree, type == QLatin1String("DOCTOR CHARGES DETAILED"));
        QVERIFY(!f.isLoaded()); // closed before the viewer
    }

    // "..." ends its browse flag with its check, whatever way the check leaves.
    void findEndsTheBrowse_data() { testsupport::companyFindRows(); }
    void findEndsTheBrowse()
    {
        freshDatabase();
        auto &f = open(QStringLiteral("Doctors Payment Report"));
        f.show();
        testsupport::checkCompanyFind(f);
    }

    // End after today or start after end: refused, the window stays open.
    void periodCheck_data()
    {
        QTest::addColumn<int>("startDays");
        QTest::addColumn<int>("endDays");
        QTest::addColumn<bool>("accepted");
        // Today is the latest end allowed, and a period may start and end on the same day. In the
        // last row both days are past, so only their order, start two days ago and end three days
        // ago, can be the reason for refusal.
        QTest::newRow("one day, today") << 0 << 0 << true;
        QTest::newRow("end tomorrow") << -3 << 1 << false;
        QTest::newRow("start after end") << -2 << -3 << false;
    }

    void periodCheck()
    {
        QFETCH(int, startDays);
        QFETCH(int, endDays);
        QFETCH(bool, accepted);
        freshDatabase();
        ScriptedUi ui;
        // This type accepts an empty doctor and an empty account, so the period is the only thing
        // left that OK can refuse.
        auto &f = open(QStringLiteral("PF AR Report"));
        const QDate today = QDate::currentDate();
        setPeriod(f, today.addDays(startDays), today.addDays(endDays));
        const QList<Printed> p = pressOK(f);
        QCOMPARE(p.size(), accepted ? 1 : 0);
        QCOMPARE(ui.texts(), accepted ? QStringList() : QStringList{"Invalid Report Period..."});
        QCOMPARE(f.isLoaded(), !accepted);
    }

    // A new run: the range check and the save as sent, the eleven values
    // with the number the save drew, and the run on file.
    void newRun()
    {
        freshDatabase();
        ScriptedUi ui;
        auto &f = open(QStringLiteral("Medical Fee Collection"), QStringLiteral("NEW"), QStringLiteral("fraCategory"));
        QCOMPARE(Text(f.txtControlNo), QStringLiteral("NEW"));
        QVERIFY(f.txtControlNo->isReadOnly());
        QVERIFY(!Enabled(f.txtAccount(0)));
        setPeriod(f);
        // The blanks in the user and the category are there for the two statements checked below:
        // the range search sends the user as typed, the save sends it trimmed, and both send the
        // category trimmed.
        setText(f.txtUser(0), QStringLiteral("1002 "));
        setText(f.txtCollector(0), QStringLiteral("S1"));
        setText(f.txtDocCategoryID, QStringLiteral(" 1"));
        SharedConnection().clearCommandLog();
        const QList<Printed> p = pressOK(f);
        QCOMPARE(ui.texts(), QStringList());
        QCOMPARE(sent(QStringLiteral("Billing..spZeva_Search")),
                 QStringList{"Billing..spZeva_Search_MedicalFeeCollection '03/01/2024','03/31/2024','1002 ', '1'"});
        QCOMPARE(sent(QStringLiteral("Billing..spZeva_Save")),
                 QStringList{"Billing..spZeva_Save_MedicalFeeCollection 'NEW','1002','03/01/2024','03/31/2024', '1'"});
        QCOMPARE(p.size(), 1);
        QCOMPARE(p[0].file, QStringLiteral("MedicalFeeCollection.rpt"));
        QCOMPARE(p[0].caption, QStringLiteral("Medical Fee Collection Report"));
        QVERIFY(!p[0].tree);
        // The fixture holds one run, number 1, so this one draws 2. That number is the tenth
        // value, index 9, where the later tests look for it; the category follows as the last.
        QCOMPARE(p[0].values,
                 (QStringList{"03/01/2024", "03/31/2024", Address1, "ANA REYES", "Credit and Collection Head",
                              "ROSA BAUTISTA", "Collection Head", "1002", "CRUZ, LINA B.", "2", "1"}));
        QCOMPARE(scalar("SELECT UserId + '|' + DocCategory FROM Billing..tbZevaMedicalFeeCollection WHERE ControlNo = '2'"),
                 QStringLiteral("1002|1"));
        // The same range again: refused with the earlier run's user and number.
        auto &g = open(QStringLiteral("Medical Fee Collection"), QStringLiteral("NEW"), QStringLiteral("fraCategory"));
        // This period only overlaps the first run, in 15 to 31 March, and the user is ALL instead
        // of 1002. Both still count as already reported, because the category is the same.
        setPeriod(g, QDate(2024, 3, 15), QDate(2024, 4, 15));
        setText(g.txtUser(0), QStringLiteral("ALL"));
        setText(g.txtCollector(0), QStringLiteral("S1"));
        setText(g.txtDocCategoryID, QStringLiteral("1"));
        // Clears the first run's save from the log, so the empty list expected below speaks for
        // this attempt alone.
        SharedConnection().clearCommandLog();
        QCOMPARE(pressOK(g).size(), 0);
        QCOMPARE(ui.texts().last(), QStringLiteral("Report Range and Category entered was already reported by User: "
                                                   "1002 with Control #: 2\r\nPlease Choose another report date range "
                                                   "or Category."));
        QVERIFY(ui.last().icon == Icon::Critical);
        QVERIFY(g.isLoaded());
        QCOMPARE(sent(QStringLiteral("Billing..spZeva_Save")), QStringList());
    }

    // The run prints its own number: not the table's highest text (another
    // workstation's run "9"), and run 10 follows run 9.
    void runPrintsItsOwnNumber()
    {
        freshDatabase();
        ScriptedUi ui;
        // Adds runs 2 to 9 beside the fixture's run 1. They lie in January 2023 under category 2,
        // so none of them can overlap the days run below.
        for (int n = 2; n <= 9; ++n)
            SharedConnection().execute(
                db::HandWritten(QStringLiteral("INSERT INTO Billing..tbZevaMedicalFeeCollection (ControlNo, UserId, StartDate, EndDate, "
                               "DocCategory) VALUES ('%1', '1003', '01/%1/2023', '01/%1/2023', '2')")
                    .arg(n)));
        // The counter stands at 8 while run 9 is already on file, so the next number has to pass
        // over 9 and be 10. As text, 9 sorts above 10, so a report that looked up the highest
        // control number would print 9 instead.
        SharedConnection().execute("UPDATE Billing..tbZevaMedicalFeeCollectionNum SET LastControlNo = 8");
        QStringList printed;
        // Two different days, so the second run does not fall foul of the range check because of
        // the first.
        for (const QDate &day : {QDate(2024, 3, 1), QDate(2024, 3, 2)}) {
            auto &f = open(QStringLiteral("Medical Fee Collection"), QStringLiteral("NEW"));
            setPeriod(f, day, day);
            setText(f.txtUser(0), QStringLiteral("1002"));
            setText(f.txtCollector(0), QStringLiteral("S1"));
            const QList<Printed> p = pressOK(f);
            QCOMPARE(p.size(), 1);
            printed << p[0].values.value(9);
        }
        QCOMPARE(ui.texts(), QStringList());
        QCOMPARE(printed, (QStringList{"10", "11"}));
        // Nine runs were on file before the loop and each pass adds one.
        QCOMPARE(scalar("SELECT count(*) FROM Billing..tbZevaMedicalFeeCollection"), QStringLiteral("11"));
    }

    // Two sessions saving runs at once each get their own number, and each
    // number names the run that session saved.
    void concurrentSavesDrawDistinctNumbers()
    {
        freshDatabase();
        // The second session's user (1000) is on file beside the first's (1001).
        db::Connection::open(m_file)->execute("INSERT INTO password..tbpasswordmain (employeeid, lastname, firstname, PasswordHash) VALUES ('1000', 'CRUZ', "
            "'JOSE', '-')");
        const int perSession = 25;
        // Both lists exist before the threads start, and each thread appends only to its own, so
        // no lock is needed.
        QList<QStringList> got(2);
        // Runs in its own thread on its own connection to the same file. After each save it looks
        // up the number it was given and notes the user found there, which shows whether the
        // number really names this session's run.
        auto worker = [&](int w) {
            auto c = db::Connection::open(m_file);
            for (int i = 0; i < perSession; ++i) {
                // Session 0 saves 25 single days from 1 January 2020 and session 1 from 1 January
                // 2021, so no two runs share a day.
                const QString day = QDate(2020 + w, 1, 1).addDays(i).toString(QStringLiteral("MM/dd/yyyy"));
                // The session index completes the user code: session 0 saves as 1000 and session 1
                // as 1001.
                db::Recordset rs = c->execute(db::HandWritten(QStringLiteral("Billing..spZeva_Save_MedicalFeeCollection "
                                                             "'NEW','100%1','%2','%2', ''")
                                                  .arg(w)
                                                  .arg(day)));
                const QString no = rs.text(QStringLiteral("ControlNo"));
                db::Recordset run = c->execute(
                    db::HandWritten(QStringLiteral("Select * From Billing..tbZevaMedicalFeeCollection Where ControlNo = '%1'").arg(no)));
                got[w] << no + QLatin1Char('|') + run.text(QStringLiteral("UserId"));
            }
        };
        std::unique_ptr<QThread> a(QThread::create(worker, 0)), b(QThread::create(worker, 1));
        a->start();
        b->start();
        // The workers refer to this function's local variables, so their results are read only
        // after both threads have ended.
        QVERIFY(a->wait(60000) && b->wait(60000));
        QSet<QString> numbers;
        for (int w = 0; w < 2; ++w) {
            QCOMPARE(got[w].size(), perSession);
            for (const QString &s : got[w]) {
                QCOMPARE(s.section(QLatin1Char('|'), 1), QStringLiteral("100%1").arg(w));
                numbers << s.section(QLatin1Char('|'), 0, 0);
            }
        }
        // A set drops duplicates, so 50 entries mean that all 50 saves drew different numbers.
        QCOMPARE(numbers.size(), 2 * perSession);
    }

    // A reprint: the run's user, period and category come back from its
    // number; OK records it again under that number, without a range check.
    void reprint()
    {
        freshDatabase();
        ScriptedUi ui;
        auto &f = open(QStringLiteral("Medical Fee Collection"), QString(), QStringLiteral("fraCategory"));
        QVERIFY(!f.txtControlNo->isReadOnly());
        // The check reports through this flag, where true means the field is refused. It is set
        // back to false before each call, so an old refusal cannot pass for a new one.
        bool cancel = false;
        f.txtControlNo_Validate(cancel);
        QVERIFY(cancel);
        QCOMPARE(ui.last().text, QStringLiteral("Please enter Control Number to search."));
        QVERIFY(ui.last().icon == Icon::Information);
        setText(f.txtControlNo, QStringLiteral("7"));
        cancel = false;
        f.txtControlNo_Validate(cancel);
        QVERIFY(cancel);
        QCOMPARE(ui.last().text, QStringLiteral("Control Number not found!"));
        // The blanks must be trimmed for run 1 to be found. The check then fills in and locks the
        // user and the period, which the lines below confirm.
        setText(f.txtControlNo, QStringLiteral(" 1 "));
        cancel = false;
        f.txtControlNo_Validate(cancel);
        QVERIFY(!cancel);
        QCOMPARE(Text(f.txtUser(0)), QStringLiteral("1002"));
        QCOMPARE(Text(f.txtUser(1)), QStringLiteral("CRUZ, LINA B."));
        QCOMPARE(f.dtpPeriod(0)->date(), QDate(2024, 2, 1));
        QCOMPARE(f.dtpPeriod(1)->date(), QDate(2024, 2, 29));
        QVERIFY(!Enabled(f.dtpPeriod(0)) && !Enabled(f.dtpPeriod(1)));
        QVERIFY(f.txtControlNo->isReadOnly() && f.txtUser(0)->isReadOnly());
        QCOMPARE(Text(f.txtDocCategory), QStringLiteral("SURGEON"));
        // The collector is typed in; unlike the user and the period, this test does not expect it
        // from the run.
        setText(f.txtCollector(0), QStringLiteral("S1"));
        SharedConnection().clearCommandLog();
        const QList<Printed> p = pressOK(f);
        QCOMPARE(sent(QStringLiteral("Billing..spZeva_Search")), QStringList());
        // The save carries the control number 1 where a new run sends NEW. The count of runs below
        // stays at 1, so the run on file is kept as one record and no second one is added.
        QCOMPARE(sent(QStringLiteral("Billing..spZeva_Save")),
                 QStringList{"Billing..spZeva_Save_MedicalFeeCollection '1','1002','02/01/2024','02/29/2024', '1'"});
        QCOMPARE(p.size(), 1);
        QCOMPARE(p[0].values.value(9), QStringLiteral("1"));
        QCOMPARE(scalar("SELECT count(*) FROM Billing..tbZevaMedicalFeeCollection"), QStringLiteral("1"));
    }

    // OK checks every field it reads, left or not: nothing is saved or
    // printed past a field that fails its check.
    void okChecksFieldsNeverLeft_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty user") << "" << "Please enter User Code to search.";
        QTest::newRow("unknown user") << "9999" << "Invalid User Code entered.";
    }

    void okChecksFieldsNeverLeft()
    {
        QFETCH(QString, user);
        QFETCH(QString, message);
        freshDatabase();
        ScriptedUi ui;
        auto &f = open(QStringLiteral("Medical Fee Collection"), QStringLiteral("NEW"));
        setPeriod(f);
        // The text is set without moving the focus, so the check that leaving the field would
        // bring has not run; only OK can trigger it.
        setText(f.txtUser(0), user);
        SharedConnection().clearCommandLog();
        QCOMPARE(pressOK(f).size(), 0);
        // Exactly one message is expected although the collector is empty as well: OK stops at the
        // field that fails.
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(sent(QStringLiteral("Billing..spZeva_Save")), QStringList());
        QCOMPARE(scalar("SELECT count(*) FROM Billing..tbZevaMedicalFeeCollection"), QStringLiteral("1"));
        QVERIFY(f.isLoaded());
    }

    // A run whose report cannot be opened is not recorded: the save and
    // the number are undone with it, and the message says why.
    void failedRunLeavesNothing()
    {
        freshDatabase();
        ScriptedUi ui;
        // A file with the real template's name but unreadable content. It is closed before OK is
        // pressed, so that all of it is on disk when the report is opened.
        QFile broken(m_dir.filePath(QStringLiteral("MedicalFeeCollection.rpt")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("parameter StartDate nonsense\n");
        broken.close();
        // Must follow freshDatabase, which sets this folder itself.
        ReportFolder = m_dir.path();
        auto &f = open(QStringLiteral("Medical Fee Collection"), QStringLiteral("NEW"));
        setPeriod(f);
        setText(f.txtUser(0), QStringLiteral("ALL"));
        setText(f.txtCollector(0), QStringLiteral("S1"));
        const QList<Printed> p = pressOK(f);
        // Put back before the checks, because a failing check leaves the function at once.
        ReportFolder = ClientReportFolder(ClientName);
        QCOMPARE(p.size(), 0);
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(ui.last().icon == Icon::Critical);
        QVERIFY(f.isLoaded());
        // Only the fixture's run remains, and the counter is back at 1 instead of 2, so the next
        // successful run would take number 2 without a gap. The last check makes sure no
        // transaction is left open on the shared connection.
        QCOMPARE(scalar("SELECT count(*) FROM Billing..tbZevaMedicalFeeCollection"), QStringLiteral("1"));
        QCOMPARE(scalar("SELECT LastControlNo FROM Billing..tbZevaMedicalFeeCollectionNum"), QStringLiteral("1"));
        QVERIFY(!SharedConnection().inTransaction());
    }

    // Enter moves on once, from the dates as from the code fields; Esc closes.
    void enterMovesOnOnce()
    {
        freshDatabase();
        ScriptedUi ui;
        auto &f = open(QStringLiteral("Doctors Report"));
        f.show();
        // Qt reports no focus widget for the application while none of its windows is active, so
        // the test waits for that first.
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.dtpPeriod(0)));
        // The key goes to whatever has the focus, not to a named control. If Enter moved twice,
        // the focus would settle on a later control and the comparison would time out.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.dtpPeriod(1)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtDoctor(0)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!f.isLoaded());
    }

    // Every command that opens the window gives it its title and layout.
    void commandsOpenTheirLayout_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("hub");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("controlNo"); // "-" when the control-number row is hidden
        QTest::addColumn<QString>("extra");     // the optional control shown
        QTest::newRow("new") << "mnuMedicalFeeCollectionReport" << false << "Medical Fee Collection" << "NEW"
                             << "fraCategory";
        QTest::newRow("reprint") << "mnuMedicalFeeCollectionReportReprint" << false << "Medical Fee Collection" << ""
                                 << "fraCategory";
        QTest::newRow("hub new") << "mnuMedicalFeeCollectionReport" << true << "Medical Fee Collection" << "NEW"
                                 << "fraCategory";
        QTest::newRow("summary") << "mnuDoctorsCharges" << false << "Doctors Report" << "-" << "chkWBalances";
        QTest::newRow("detailed") << "mnuOCDetailed" << false << "DOCTOR CHARGES DETAILED" << "-" << "chkWBalances";
        QTest::newRow("outstanding") << "mnuOutstandingDoctorCharges" << false << "Outstanding Doctor Charges" << "-"
                                     << "";
        QTest::newRow("payments") << "mnuPaymentstoDoctor" << false << "Doctors Payment Report" << "-" << "";
        QTest::newRow("ledger") << "mnuPFPatientLedger_0" << false << "PF Patient's Ledger" << "-" << "";
        QTest::newRow("receivable") << "mnuPFPatientLedger_1" << false << "PF AR Report" << "-" << "";
        QTest::newRow("outstanding summary") << "OutstandingDoctorChargesSummary" << false
                                             << "OUTSTANDING DOCTOR CHARGES SUMMARY" << "-" << "";
        QTest::newRow("hub aging") << "mnuPFARSummary" << true << "PF AR Report Aging" << "-" << "";
        QTest::newRow("hub aging detailed") << "mnuPFARDetailed" << true << "PF AR Report Aging Detailed" << "-" << "";
    }

    void commandsOpenTheirLayout()
    {
        QFETCH(QString, command);
        QFETCH(bool, hub);
        QFETCH(QString, title);
        QFETCH(QString, controlNo);
        QFETCH(QString, extra);
        freshDatabase();
        // Unloading keeps this test's window from still being open when the command runs, while
        // whatever the fee run left set on it is still there for the command to put right.
        ScriptedUi ui;
        // The window last served a fee-collection run.
        open(QStringLiteral("Medical Fee Collection"), QStringLiteral("NEW")).unload();
        const QList<commands::Command> table = hub ? fees::additionalReportsFeeCommands() : commands::CommandTable();
        const commands::Command *c = nullptr;
        // The pointer found here points into the table, so the table is held in a local variable
        // until the command has run.
        for (const commands::Command &x : table)
            if (x.name == command)
                c = &x;
        QVERIFY(c);
        // One modal variant is required, since the handler below looks at the window as a modal
        // form.
        QCOMPARE(c->variants.size(), 1);
        QCOMPARE(c->variants[0].show, commands::ShowMode::Modal);
        ModalScript modal;
        QStringList seen;
        // The handler only notes what it sees. A failed comparison inside it would leave just the
        // handler and not the test, so the comparison is made after the command returns.
        modal.on(QStringLiteral("frmMedicalFeeCollection"), [&](Form &w) {
            auto &f = static_cast<frmMedicalFeeCollection &>(w);
            seen << Caption(f.lblTitle) << (Visible(f.txtControlNo) ? Text(f.txtControlNo) : QStringLiteral("-"))
                 << QString::number(Visible(f.txtDoctor(0))) << QString::number(Visible(f.txtUser(0)))
                 << QString::number(Visible(f.fraCategory)) << QString::number(Visible(f.chkWBalances))
                 << QString::number(f.window()->focusWidget() == f.dtpPeriod(0));
            w.unload();
        });
        commands::RunVariant(c->variants[0]);
        const bool fee = controlNo != QLatin1String("-");
        // The doctor and user rows exclude each other: fee-collection layouts show the user, all
        // others the doctor. For the summary command the list is Doctors Report, -, 1, 0, 0, 1, 1,
        // the last figure meaning that the focus is on the start date.
        QCOMPARE(seen, (QStringList{title, controlNo, QString::number(!fee), QString::number(fee),
                                    QString::number(extra == QLatin1String("fraCategory")),
                                    QString::number(extra == QLatin1String("chkWBalances")), QStringLiteral("1")}));
    }

    // One visit's figures on the reports agree with its ledger to the cent:
    // fees, payments and credits, and each doctor's fee balance.
    void reportsAgreeWithTheLedger()
    {
        freshDatabase();
        ScriptedUi ui;
        const testsupport::LedgerFigures ledger = testsupport::ledgerFigures(QStringLiteral("2001"));
        QVERIFY(ledger.found);
        QHash<QString, Currency> owed; // doctor -> open fee on the visit, as the allocation reads it
        {
            db::Recordset rs = SharedConnection().execute("Billing..sp_ZEVA_LoadProfFees '2001'");
            for (; !rs.eof(); rs.moveNext())
                owed.insert(rs.text(QStringLiteral("ItemID")), Currency::fromVariant(rs.value(QStringLiteral("Amount"))));
        }
        // Two doctors must have fees on the visit; otherwise the comparisons with this table
        // further down could agree on nothing.
        QCOMPARE(owed.size(), 2);

        // Prints one report over January to May 2024 and returns its CSV text. If nothing was
        // printed the text is empty, no rows are found, and the totals below no longer match.
        auto print = [&](const QString &type, const QString &doctor) {
            auto &f = open(type);
            setPeriod(f, QDate(2024, 1, 1), QDate(2024, 5, 31));
            setText(f.txtDoctor(0), doctor);
            setValue(f.chkWBalances, 1);
            const QList<Printed> p = pressOK(f);
            return p.isEmpty() ? QString() : p[0].csv;
        };
        // Doctors' charges with balances, one doctor at a time (only the PF
        // AR report takes every doctor): the visit's row of each.
        Currency fees, taken, balance;
        QHash<QString, Currency> byDoctor;
        for (const QString &doctor : {QStringLiteral("D001"), QStringLiteral("D002")}) {
            for (const QStringList &r : rowsTagged(print(QStringLiteral("Doctors Report"), doctor),
                                                   QStringLiteral("GF:Visit"))) {
                // The report covers the doctor's whole period, so rows of other visits are passed
                // over.
                if (r.value(0) != QLatin1String("2001"))
                    continue;
                // In a visit row, cell 2 is the fee, cells 3 and 4 together are what has been
                // taken off it, and cell 5 is the balance. Amounts are added as Currency, so the
                // comparisons below are exact.
                fees += money(r.value(2));
                taken += money(r.value(3)) + money(r.value(4));
                balance += money(r.value(5));
                byDoctor.insert(doctor, money(r.value(5)));
            }
        }
        QCOMPARE(fees, ledger.profFee);
        QCOMPARE(taken, ledger.medicare + ledger.totalPayment); // no hospital payment on the visit
        // Since the payments on the visit all went to the doctors, the hospital bill is still open
        // in full; taking it off the visit's balance leaves the doctors' part.
        QCOMPARE(balance, ledger.balance() - ledger.hospitalBill);
        // Equal tables mean the same doctors with the same amounts, which catches a balance booked
        // to the wrong doctor even where the total is right.
        QCOMPARE(byDoctor, owed);

        // The receivable and the outstanding charges carry the same balances.
        const QString ar = print(QStringLiteral("PF AR Report"), QString());
        QHash<QString, Currency> arByDoctor;
        QString doctor;
        // The order of the lines matters: a doctor's heading comes first, and the detail lines
        // after it belong to that doctor until the next heading.
        for (const QString &line : ar.split(QLatin1Char('\n'))) {
            // The code is taken from the last bracket in the heading, so brackets inside a name do
            // no harm: a heading ending in (JR) (D001) gives D001. In the detail line, dropping
            // the leading D and comma makes the visit cell 0 and the balance cell 4.
            if (line.startsWith(QLatin1String("GH:Doctor,")))
                doctor = line.section(QLatin1Char('('), -1).section(QLatin1Char(')'), 0, 0);
            else if (line.startsWith(QLatin1String("D,2001,")))
                arByDoctor.insert(doctor, money(csvCells(line.mid(2)).value(4)));
        }
        QCOMPARE(arByDoctor, owed);
        QCOMPARE(ui.texts(), QStringList());
    }
};

// Supplies main with a QApplication, which the widgets need, and runs the slots. The moc file is
// included after it because a Q_OBJECT class defined in a source file has its generated code
// compiled along with that file.
QTEST_MAIN(TestFeeReports)
#include "test_fee_reports.moc"
