// The salary-deduction windows driven by their controls on a small hospital
// of employees: entry and cancellation of an admission's lines, the 15-line
// limit, a save refused midway, the payroll batch with its doctors'
// deductions, and the department update with its search list.
#include "tests/employees/EmployeeChecks.h"
#include "tests/support/TestLooks.h"
#include "tests/employees/EmployeeFixture.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/ProgramFixture.h"

#include "app/AppGlobals.h"
#include "employees/EmployeeForms.h"
#include "employees/frmARSearcher.h"
#include "employees/frmSalaryDeduction.h"
#include "employees/frmSalaryDeductionEntry.h"
#include "employees/frmSalaryDeductionMD.h"
#include "employees/frmUpdateDepartment.h"
#include "lookup/LookupForms.h"
#include "lookup/ctlGrid.h"
#include "lookup/frmUtilities.h"
#include "platform/components/picker/PickList.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "platform/forms/flexgrid/FlexGrid.h"

#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace forms;
using employeechecks::agreedBalance;
using employeechecks::doctorOpen;
using employeechecks::lineCount;
using E = frmSalaryDeductionEntry;

// Each test starts from a fresh fixture database and unloaded forms, drives a window by keystrokes
// and button clicks, then checks three things: the messages shown, the statements in the
// connection's command log, and the resulting ledger. The forms and the helpers work through one
// shared connection, so setup statements land in the same log and have to be cleared, or counted,
// before it is asserted on. Modal windows are answered by handlers that must be registered before
// the click or key that opens them. Expected balances follow from the fixture, where admission
// 5001 owes 8,000.00: a 5,000.00 hospital bill plus 2,000.00 for D01 and 1,000.00 for D02.
class TestSalaryDeduction : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Raised before use in init(), so the database files are named w1.db, w2.db and so on. Every
    // test function and every data row gets its own file in the temporary directory, and no
    // posting carries over to the next.
    int count = 0;

    // The tests query through the same connection object that the windows use, which is what lets
    // them read the command log of a save and ask whether a transaction was left open.
    db::Connection &conn() { return SharedConnection(); }
    void run(const QString &sql) { conn().execute(db::HandWritten(sql)); }

    // Opens an entry window with its visit and mode set as properties. They are set before show(),
    // so the window already has them when it appears. The window name must belong to a form that
    // is an E or derives from it, because the cast is unchecked; "frmSalaryDedCancellation" is the
    // other name used here.
    E &openEntry(const QString &hospNum, const QString &id, const QString &formType,
                 const QString &window = QStringLiteral("frmSalaryDeductionEntry"))
    {
        // The form is looked up by its registered name rather than by type, so one helper can open
        // both the plain window and the copy registered under its own name.
        Form *w = forms::form(window);
        auto &f = *static_cast<E *>(w);
        w->setProperty("HospNum", hospNum);
        w->setProperty("AdmissionNumber", id);
        w->setProperty("FormType", formType);
        f.show();
        // A warning is used because QVERIFY expands to a plain return, which does not compile in a
        // function that returns a reference. The wait matters because Qt gives a widget keyboard
        // focus only in an active window.
        if (!QTest::qWaitForWindowActive(f.window()))
            qWarning("window not active");
        (void)QTest::qWaitFor([&] { return Visible(f.txtRevenueEntry); });
        return f;
    }

    // Types into the floating editor and presses Enter, once per text.
    static void keys(E &f, const QStringList &texts)
    {
        // An empty text presses Enter alone and so accepts what the editor already holds. For
        // example {"SD", "OR1", "", "100"} leaves the quantity at its default of 1.
        for (const QString &t : texts) {
            QLineEdit *e = f.txtRevenueEntry;
            if (!t.isEmpty()) {
                // Whatever the editor shows is selected first, so the new text replaces it. Tests
                // that retype a refused amount, such as 400 after 1200, depend on this.
                e->selectAll();
                QTest::keyClicks(e, t);
            }
            QTest::keyClick(e, Qt::Key_Return);
        }
    }
    // A hospital-bill line: code, document, quantity 1, amount.
    static void billLine(E &f, const QString &doc, const QString &amount) { keys(f, {"SD", doc, "", amount}); }
    // A doctor's line: code, doctor, document, quantity, amount.
    static void doctorLine(E &f, const QString &doctor, const QString &amount)
    {
        keys(f, {"SF", doctor, "", "", amount});
    }

    // Posts a deduction as an earlier session did.
    // The payroll batch window with the list of class "EMP" generated.
    static frmSalaryDeduction &openBatch()
    {
        // forms::get returns the window by type. Button 0 generates the list for the class in
        // txtClass(0), and button 2, used by the callers, posts the batch.
        auto &f = forms::get<frmSalaryDeduction>();
        f.show();
        setText(f.txtClass(0), QStringLiteral("EMP"));
        f.cmdOptions(0)->click();
        return f;
    }

    // Calls the salary deduction procedure directly, without a window. The type is "I" for an
    // admission or "O" for a consultation, the hospital number is left blank, and the quantity is
    // 1. The call is written to the command log, so a caller must clear the log or count this
    // statement too.
    void posted(const QString &id, const QString &type, const QString &doc, const QString &amount)
    {
        // All five values go into one arg() call, which fills the markers in a single pass.
        // Chained calls would search the already inserted text again, and a percent sign followed
        // by a digit in a value would then be taken for a marker.
        run(QStringLiteral("BILLING..sp_ZEVA_SaveSalaryDeduction '%1', '%2', '%3', '', '%4', 'SD', '', '1', '%5', "
                           "'1001', '', 'C', 'SD100'")
                .arg(QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")), type, id, doc, amount));
    }

private slots:
    // Runs once, before any test. The forms have to be registered here because openEntry finds its
    // window by name. If the engine macro skips, Qt Test leaves out all the tests of the class.
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        registerEmployeeForms();
        registerLookupForms();
    }

    // Qt Test calls this before every test function and every data row. The order counts: old
    // forms go first, then the new database is opened, and only then are the components wired and
    // the receivables brought up to date on it.
    void init()
    {
        resetForms();
        const QString file =
            testsupport::fixtureDatabase(dir.filePath(QStringLiteral("w%1.db").arg(++count)), employeefixture::Fixture);
        testsupport::openAsProgram(file);
        QVERIFY(testsupport::wireComponents());
        // Any component pick list is answered with -1 straight away, so no test waits on a list
        // that nobody is there to answer.
        components::setPickHandler([](const components::PickList &) { return -1; });
        // Refreshes the receivable of each of the four visits that the payroll list later shows,
        // so the balances read by the tests start from the fixture's bills.
        for (const char *id : {"5001", "5002", "P7003", "5004"})
            run(QStringLiteral("Billing..spZeva_UpdateReceivableInfo '%1', NULL, '1001'").arg(QLatin1String(id)));
        // Without this the four updates above would still be in the log, and the test that expects
        // no receivable update from the correction copy would fail on them.
        conn().clearCommandLog();
    }

    // Qt Test also calls this after a failed test, since a failing QVERIFY only returns from the
    // test function. Forms are unloaded before the components are released.
    void cleanup()
    {
        resetForms();
        components::setPickHandler({});
        components::releaseAll();
    }

    // --- entry ------------------------------------------------------------

    void entryPostsTheLinesAndTheLedgerMovesByThem()
    {
        ScriptedUi ui;
        auto &f = openEntry("000101", "5001", "Salary Deduction Entry");
        QCOMPARE(Caption(f.Label2(0)), QStringLiteral("Salary Deduction Entry"));
        QCOMPARE(Text(f.txtPatientName(0)), QStringLiteral("AQUINO"));
        QCOMPARE(Text(f.txtAccount(0)), QStringLiteral("E001"));
        // Save is disabled while no line has been entered; the 15-line test checks that it is
        // enabled once lines exist.
        QVERIFY(!Enabled(f.cmdOptions(0)));
        billLine(f, "OR123", "1,000.25");
        doctorLine(f, "D01", "500");
        doctorLine(f, "D02", "0"); // a doctor's line left at nothing is not sent
        // Row 0 is the heading, so row 2 is the first doctor's line. Its description is filled in
        // from the doctor code typed.
        QCOMPARE(f.grdRevenueEntry->TextMatrix(2, E::colDescription), QStringLiteral("DR. SANTOS, ANA"));
        // The total is shown negative because a deduction lowers the bill: 1,000.25 + 500 + 0
        // gives -1,500.25.
        QCOMPARE(Text(f.txtGross), QStringLiteral("-1,500.25"));
        const Currency before = agreedBalance("5001");
        f.cmdOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{"Data has been successfully saved!"});
        // The form object is asked after it has closed, so these tests rely on unloading a window
        // without destroying the object behind the reference.
        QVERIFY(!f.isLoaded());
        QCOMPARE(before - agreedBalance("5001"), Currency::parse("1500.25"));
        // D01's open fee was 2,000.00, and the 500 deducted leaves 1,500.00.
        QCOMPARE(doctorOpen("5001", "D01").toText(2), QStringLiteral("1500.00"));
        const QString day = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
        // The whole list is compared, so a third statement for D02's zero line would fail the
        // test. It also shows that amounts are sent without thousands separators, and that the
        // doctor's line, whose document was left empty, carries OR123 over from the line above.
        QCOMPARE(testsupport::sentStartingWith(conn(), "BILLING..sp_ZEVA_SaveSalaryDeduction"),
                 (QStringList{"BILLING..sp_ZEVA_SaveSalaryDeduction  '" + day
                                  + "', 'I', '5001' ,  '000101', 'OR123', 'SD' ,  '', '1', '1000.25',  '1001', '301',  "
                                    "'C', 'SD100'",
                              "BILLING..sp_ZEVA_SaveSalaryDeduction  '" + day
                                  + "', 'I', '5001' ,  '000101', 'OR123', 'SF' ,  'D01', '1', '500.00',  '1001', "
                                    "'301',  'P', 'SF100'"}));
    }

    void onlySalaryDeductionCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("column");
        QTest::newRow("room charge") << "RM" << QStringList{"Sorry you are only allowed to use salary deduction "
                                                           "revenue in this option"}
                                     << int(E::colRevenueID);
        QTest::newRow("lower case sd") << "sd" << QStringList{} << int(E::colDocNum);
    }
    // The column tells whether the code was taken: a refused code leaves the cursor on the code
    // column, an accepted one moves it to the document. In both cases the cell holds the code in
    // upper case, so "sd" becomes "SD".
    void onlySalaryDeductionCodes()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, messages);
        QFETCH(int, column);
        ScriptedUi ui;
        auto &f = openEntry("000101", "5001", "Salary Deduction Entry");
        keys(f, {code});
        QCOMPARE(ui.texts(), messages);
        QCOMPARE(f.grdRevenueEntry->Col(), column);
        QCOMPARE(f.grdRevenueEntry->TextMatrix(1, E::colRevenueID), code.toUpper());
    }

    void fifteenLineLimit()
    {
        ScriptedUi ui;
        auto &f = openEntry("000101", "5001", "Salary Deduction Entry");
        // Fourteen lines must pass without a message. Each amount is its line number, which gives
        // every line a different amount and makes the total easy to check.
        for (int i = 1; i <= 14; ++i)
            billLine(f, "", QString::number(i));
        QVERIFY(ui.texts().isEmpty());
        billLine(f, "", "15");
        QCOMPARE(ui.texts(), QStringList{"Data entry is limited to 15 items only."});
        QCOMPARE(f.grdRevenueEntry->Row(), 15);
        QCOMPARE(f.grdRevenueEntry->Rows(), 16);
        QVERIFY(Enabled(f.cmdOptions(0)));
        f.cmdOptions(0)->click();
        QVERIFY(!f.isLoaded());
        QCOMPARE(lineCount("5001", "SD"), 15);
        QCOMPARE(agreedBalance("5001").toText(2), QStringLiteral("7880.00")); // 8000 - (1 + ... + 15)
    }

    // The third line is refused by the server: nothing is posted, the
    // window stays open with the lines for mending.
    void refusedLineMidwayPostsNothing()
    {
        ScriptedUi ui;
        auto &f = openEntry("000101", "5001", "Salary Deduction Entry");
        billLine(f, "OR1", "100");
        billLine(f, "OR1", "200");
        // D02's open fee is 1,000.00, so this line is one cent too much. It stands third on
        // purpose: the two lines before it are valid and would remain posted if the save did not
        // undo them as a whole.
        doctorLine(f, "D02", "1000.01");
        billLine(f, "OR1", "300");
        const Currency before = agreedBalance("5001");
        f.cmdOptions(0)->click();
        QCOMPARE(ui.texts().size(), 1);
        QVERIFY2(ui.texts().first().startsWith("Nothing was saved; the ledger is as it was before the save."),
                 qPrintable(ui.texts().first()));
        QVERIFY(ui.texts().first().contains("left of doctor D02's fee"));
        QVERIFY(f.isLoaded());
        QCOMPARE(agreedBalance("5001"), before);
        // No SD line may exist, although two valid ones came before the refused line. Together
        // with the unchanged balance this checks the bill lines as well as the figure derived from
        // them.
        QCOMPARE(lineCount("5001", "SD"), 0);
        // A transaction left open after the refusal would take in the statements of the next save
        // on this shared connection.
        QCOMPARE(conn().inTransaction(), false);
    }

    // The unopened correction copy is the window's "Transaction Entry" mode:
    // any revenue code, posted through the charge procedure without a date.
    void correctionCopyPostsThroughTheChargeProcedure()
    {
        ScriptedUi ui;
        // This is the ordinary window under its default name. The mode text alone turns it into
        // the correction copy.
        auto &f = openEntry("000101", "5001", "Transaction Entry");
        QVERIFY(f.isCorrectionCopy());
        keys(f, {"RM", "C9AR", "", "250"});
        QVERIFY(ui.texts().isEmpty());
        f.cmdOptions(0)->click();
        QVERIFY(!f.isLoaded());
        // The salary deduction's twelve values after the date, nothing else:
        // no slip number drawn, no VAT line, no receivable update (charge
        // entry's save sent nineteen values and all of these).
        const QStringList sent = testsupport::sentStartingWith(conn(), "BILLING..sp_ZEVA_Save");
        QCOMPARE(sent, QStringList{"BILLING..sp_ZEVA_SaveCharges  'I', '5001' ,  '000101', 'C9AR', 'RM' ,  "
                                   "'', '1', '250.00',  '1001', '301',  'D', 'HM801'"});
        QVERIFY(testsupport::sentStartingWith(conn(), "Billing..spZeva_UpdateReceivableInfo").isEmpty());
        QVERIFY(testsupport::sentStartingWith(conn(), "BILLING..sp_ZEVA_GetNewRefNum").isEmpty());
        // A charge raises the balance where a deduction lowers it: 8,000.00 + 250.00.
        QCOMPARE(agreedBalance("5001").toText(2), QStringLiteral("8250.00"));
    }

    // The copy registered under its own name: whatever its mode is called
    // (nothing opens it, so none at all), any revenue code is taken and each
    // line goes to the charge procedure without a date; "Transaction
    // Correction Entry" negates the posted line with its adjustment code.
    void correctionCopyWindow_data()
    {
        QTest::addColumn<QString>("formType");
        QTest::addColumn<bool>("correction");
        QTest::newRow("no mode") << "" << false;
        QTest::newRow("entry, upper case") << "TRANSACTION ENTRY" << false;
        QTest::newRow("correction") << "Transaction Correction Entry" << true;
    }
    void correctionCopyWindow()
    {
        QFETCH(QString, formType);
        QFETCH(bool, correction);
        if (correction) {
            // A room charge posted earlier, as charge entry posts it.
            run(QStringLiteral("BILLING..sp_ZEVA_SaveCharges 'I', '5001', '000101', 'C9AR', 'RM', '', '1', '1000', "
                               "'1001', '301', 'D', 'HM801'"));
            run(QStringLiteral("Billing..spZeva_UpdateReceivableInfo '5001', '', '1001'"));
        }
        // The earlier room charge goes through the same procedure that the save is checked for.
        // Left in the log, it would make the count of sent statements 2 instead of 1.
        conn().clearCommandLog();
        // Taken after the earlier charge, so the difference checked at the end comes from the
        // window's save alone.
        const Currency before = agreedBalance("5001");
        ScriptedUi ui;
        ModalScript modal;
        // The visit's room charges stand beside it: the clerk picks this one.
        modal.on(QStringLiteral("frmUtilities"), [](Form &w) {
            auto &list = static_cast<frmUtilities &>(w);
            for (int r = 1; r < list.Grid1->Rows(); ++r)
                if (list.Grid1->TextMatrix(r, 1) == QLatin1String("C9AR"))
                    list.Grid1->setRow(r);
            list.Pick();
        });
        auto &f = openEntry("000101", "5001", formType, QStringLiteral("frmSalaryDedCancellation"));
        // Confirms that the registered name gives the derived class, and not the base window under
        // another name.
        QCOMPARE(QString::fromLatin1(f.metaObject()->className()), QStringLiteral("frmSalaryDedCancellation"));
        QVERIFY(f.isCorrectionCopy());
        QCOMPARE(f.isCancellation(), correction);
        // The date box is hidden because these lines are posted without a date.
        QVERIFY(!Visible(f.dtpReportDate));
        // In a correction the picked charge supplies the document and quantity, so the amount
        // follows the code directly. Otherwise all four cells are typed.
        if (correction)
            keys(f, {"RM", "250"});
        else
            keys(f, {"RM", "C9AR", "", "250"});
        QVERIFY2(ui.texts().isEmpty(), qPrintable(ui.texts().join('|')));
        f.cmdOptions(0)->click();
        QVERIFY(!f.isLoaded());
        const QStringList sent = testsupport::sentStartingWith(conn(), "BILLING..sp_ZEVA_Save");
        QCOMPARE(sent.size(), 1);
        QVERIFY2(sent.first().startsWith("BILLING..sp_ZEVA_SaveCharges  'I', '5001' ,  '000101', 'C9AR', 'RM' ,  "),
                 qPrintable(sent.first()));
        // The deductions write their date as MM/dd/yyyy, so a slash anywhere in the statement
        // would mean that a date had been sent.
        QVERIFY(!sent.first().contains(QStringLiteral("/"))); // no transaction date
        // 250.00 charged, or 250.00 of the posted 1,000.00 given back.
        QCOMPARE(agreedBalance("5001") - before, Currency::parse(correction ? "-250" : "250"));
    }

    // --- cancellation ----------------------------------------------------------

    void cancellationNegatesWhatWasDeducted_data()
    {
        QTest::addColumn<QString>("hospNum");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("balanceAfter");
        QTest::newRow("admission") << "000101" << "5001" << "I" << "7400.00";
        // The look-up asks among the consultation's own lines.
        QTest::newRow("consultation") << "000103" << "P7003" << "O" << "1200.00";
    }
    // With only one deduction of the code standing, no list is shown: entering SD fills in
    // document OR5 and moves straight to the amount. For the admission the balance goes 8,000 -
    // 1,000 + 400 = 7,400, and for the consultation 1,300 - 500 + 400 = 1,200.
    void cancellationNegatesWhatWasDeducted()
    {
        QFETCH(QString, hospNum);
        QFETCH(QString, id);
        QFETCH(QString, type);
        QFETCH(QString, balanceAfter);
        posted(id, type, QStringLiteral("OR5"), id == QLatin1String("5001") ? "1000" : "500");
        conn().clearCommandLog();
        ScriptedUi ui;
        auto &f = openEntry(hospNum, id, "Salary Deduction Cancellation");
        keys(f, {"SD"});
        QCOMPARE(f.grdRevenueEntry->Col(), int(E::colAmount));
        QCOMPARE(f.grdRevenueEntry->TextMatrix(1, E::colDocNum), QStringLiteral("OR5"));
        // 1200 is more than either row has posted (1,000 or 500), so both are refused. The cursor
        // stays on the amount, and 400 can then be typed over it.
        keys(f, {"1200"});
        QCOMPARE(ui.texts(), QStringList{"Sorry you are not allowed to cancel more than you have posted!"});
        QCOMPARE(f.grdRevenueEntry->Col(), int(E::colAmount));
        keys(f, {"400"});
        f.cmdOptions(0)->click();
        QVERIFY(!f.isLoaded());
        QCOMPARE(agreedBalance(id).toText(2), balanceAfter);
        const QStringList sent = testsupport::sentStartingWith(conn(), "BILLING..sp_ZEVA_SaveSalaryDeduction");
        QCOMPARE(sent.size(), 1);
        // The amount is sent negated, with SD101 where a deduction uses SD100. An admission sends
        // its room, 301, and a consultation sends OPD.
        QVERIFY2(sent.first().contains(QStringLiteral("', '") + type + "', '" + id + "' ,")
                     && sent.first().endsWith("'-400',  '1001', '" + (type == "I" ? QString("301") : QString("OPD"))
                                              + "',  'C', 'SD101'"),
                 qPrintable(sent.first()));
    }

    // Two deductions of the code stand: the clerk picks the older one
    // (it used to be the newest, always); closing the list picks nothing
    // and the cursor stays on the code.
    void cancellationPicksWhichDeduction()
    {
        posted(QStringLiteral("5001"), QStringLiteral("I"), QStringLiteral("SD260815"), QStringLiteral("300"));
        posted(QStringLiteral("5001"), QStringLiteral("I"), QStringLiteral("SD260901"), QStringLiteral("500"));
        ScriptedUi ui;
        ModalScript modal;
        // Unloading the list without calling Pick() stands for the clerk closing it.
        modal.on(QStringLiteral("frmUtilities"), [](Form &w) { w.unload(); });
        auto &f = openEntry("000101", "5001", "Salary Deduction Cancellation");
        keys(f, {"SD"});
        QCOMPARE(f.grdRevenueEntry->Col(), int(E::colRevenueID));
        QCOMPARE(f.grdRevenueEntry->TextMatrix(1, E::colDocNum), QString());
        // Registered again under the same name, so that the second time the list opens it is
        // answered with a pick. The rows are checked inside the handler because the list exists
        // only while it is open; a failed check there leaves the handler, not the test function.
        modal.on(QStringLiteral("frmUtilities"), [](Form &w) {
            auto *g = static_cast<frmUtilities &>(w).Grid1.get();
            // Newest first, what stands of each, amounts as amounts.
            QCOMPARE(g->Rows(), 3);
            QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("SD260901"));
            QCOMPARE(g->TextMatrix(2, 1), QStringLiteral("SD260815"));
            QCOMPARE(g->TextMatrix(2, 5), QStringLiteral("300.00"));
            g->setRow(2);
            static_cast<frmUtilities &>(w).Pick();
        });
        keys(f, {"SD"});
        QCOMPARE(f.grdRevenueEntry->Col(), int(E::colAmount));
        QCOMPARE(f.grdRevenueEntry->TextMatrix(1, E::colDocNum), QStringLiteral("SD260815"));
        QCOMPARE(f.grdRevenueEntry->TextMatrix(1, E::colAmount), QStringLiteral("300.00"));
        // One cent above the picked deduction but well below the 800 that both add up to, so the
        // limit has to be the chosen line's own 300.00.
        keys(f, {"300.01"});
        QCOMPARE(ui.texts(), QStringList{"Sorry you are not allowed to cancel more than you have posted!"});
        keys(f, {"300"});
        f.cmdOptions(0)->click();
        QVERIFY(!f.isLoaded());
        const QStringList sent = testsupport::sentStartingWith(conn(), "BILLING..sp_ZEVA_SaveSalaryDeduction");
        // The two deductions posted at the start are still in the log, and the cancellation is the
        // third and last.
        QCOMPARE(sent.size(), 3);
        QVERIFY2(sent.last().contains(QStringLiteral("'SD260815', 'SD'")) && sent.last().contains(QStringLiteral("'-300'")),
                 qPrintable(sent.last()));
    }

    // --- the payroll batch -------------------------------------------------------

    void payrollBatch()
    {
        ScriptedUi ui;
        ModalScript modal;
        auto &f = forms::get<frmSalaryDeduction>();
        f.show();
        setText(f.txtClass(0), QStringLiteral("EMP"));
        f.cmdOptions(0)->click();
        ctlGrid *g = f.grdList;
        // Five rows are the heading and the four employees of the class.
        QCOMPARE(g->Rows(), 5);
        QCOMPARE(g->GetText(1, frmSalaryDeduction::ColIDNum), QStringLiteral("5001"));
        QCOMPARE(g->GetText(2, frmSalaryDeduction::ColHB), QStringLiteral("3,000.50"));
        QCOMPARE(g->GetText(3, frmSalaryDeduction::ColEmployee), QStringLiteral("CASTRO, IDA"));

        // Opens the cell's editor and types into it, so the entry passes the same checks as a
        // user's. Writing with SetText skips them, which other tests use to bring a bad amount as
        // far as the save.
        auto type = [&](int row, const QString &text) {
            g->setRow(row);
            g->setCol(frmSalaryDeduction::ColHBDeduction);
            g->ShowEntry(QString());
            QTest::keyClicks(g->entry(), text);
            QTest::keyClick(g->entry(), Qt::Key_Return);
        };
        // Answers the doctors' window for one row. The handler is set before the browse button is
        // clicked because the window is modal and the click returns only once it has closed. It
        // copies its values, so it does not depend on the caller's arguments.
        auto doctors = [&](int row, const QStringList &deductions, bool save) {
            modal.once(QStringLiteral("frmSalaryDeductionMD"), [=](Form &w) {
                auto &md = static_cast<frmSalaryDeductionMD &>(w);
                for (int i = 0; i < deductions.size(); ++i)
                    md.grdProf->SetText(i + 1, frmSalaryDeductionMD::ColDeduction, deductions.at(i));
                (save ? md.cmdSave : md.cmdCancel)->click();
            });
            g->setRow(row);
            g->setCol(frmSalaryDeduction::ColMDDeduction);
            g->ShowEntry(QString());
            g->browseButton()->click();
        };
        type(1, "1000");
        // This is the whole hospital bill of row 2, so a deduction equal to the bill is accepted.
        type(2, "3000.50");
        type(3, "100");
        doctors(1, {"500", "250.25"}, true);
        QCOMPARE(g->GetText(1, frmSalaryDeduction::ColMDDeduction), QStringLiteral("750.25"));
        doctors(1, {"1", "1"}, false); // Cancel leaves the row as it was
        QCOMPARE(g->GetText(1, frmSalaryDeduction::ColMDDeduction), QStringLiteral("750.25"));
        doctors(3, {"500"}, true);
        // Holds the total of the window saved last, 500.00, and not a sum over the rows, which
        // would be 1,250.25.
        QCOMPARE(f.DeductionMD.toText(2), QStringLiteral("500.00"));

        f.cmdOptions(2)->click();
        QCOMPARE(ui.texts(), QStringList{"Data sucessfully save!"});
        QVERIFY(!f.isLoaded());
        // 8,000.00 less 1,000.00 on the hospital bill and 750.25 for the doctors (500 + 250.25)
        // leaves 6,249.75. For P7003, 1,300.00 less 100 and 500 leaves 700.00.
        QCOMPARE(agreedBalance("5001").toText(2), QStringLiteral("6249.75"));
        QCOMPARE(agreedBalance("5002").toText(2), QStringLiteral("1500.00"));
        QCOMPARE(agreedBalance("P7003").toText(2), QStringLiteral("700.00"));
        QCOMPARE(doctorOpen("5001", "D01").toText(2), QStringLiteral("1500.00"));
        QCOMPARE(doctorOpen("5001", "D02").toText(2), QStringLiteral("749.75"));
        // Nothing was typed for this employee, and the balance is untouched.
        QCOMPARE(agreedBalance("5004").toText(2), QStringLiteral("100.00"));
        // Each hospital-bill line carries the batch's reference: "PR", the
        // period, "-15" for the 15th payroll.
        const QString reference = QStringLiteral("PR") + f.dtpPeriod(0)->date().toString(QStringLiteral("yyyyMMdd"))
                                  + QStringLiteral("-15");
        // The same condition is applied to both billing tables and the counts are added, so it
        // does not matter which table holds a visit's line. For a period date of 31 January 2026
        // the reference would be PR20260131-15.
        const QString where = QStringLiteral(" WHERE RevenueID = 'SD' AND RefNum = '") + reference + QStringLiteral("'");
        QCOMPARE(testsupport::query(conn(), QStringLiteral("SELECT (SELECT count(*) FROM Billing..tbbilldailybill") + where
                                + QStringLiteral(") + (SELECT count(*) FROM Billing..tbbillopdailyout") + where
                                + QStringLiteral(")"))
                     .value(0)
                     .toInt(),
                 3); // the three rows typed
    }

    // A minus typed in a deduction cell is refused there: the entry stays
    // open as typed, the cell keeps its amount, nothing is sent.
    void payrollRefusesANegativeInTheCell()
    {
        ScriptedUi ui;
        frmSalaryDeduction &f = openBatch();
        ctlGrid *g = f.grdList;
        // Generating the list talks to the database, so the log is cleared after it. The check at
        // the end can then demand an entirely empty log.
        conn().clearCommandLog();
        g->setRow(1);
        g->setCol(frmSalaryDeduction::ColHBDeduction);
        g->ShowEntry(QString());
        QTest::keyClicks(g->entry(), QStringLiteral("-100"));
        QTest::keyClick(g->entry(), Qt::Key_Return);
        QCOMPARE(ui.texts(), QStringList{"The HB deduction of admission 5001 is negative."});
        QVERIFY(g->isEditing());
        QCOMPARE(g->TextEntry(), QStringLiteral("-100"));
        QCOMPARE(g->GetText(1, frmSalaryDeduction::ColHBDeduction), QStringLiteral("0.00"));
        QVERIFY(conn().commandLog().isEmpty());
    }

    void doctorsWindowRefusesNegativeOrAboveTheBalance_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("above the balance") << "2000.01"
                                           << "The deduction for DR. SANTOS, ANA is more than the balance of 2,000.00.";
        QTest::newRow("negative") << "-5" << "The deduction for DR. SANTOS, ANA is negative.";
    }
    // D01's balance on 5001 is 2,000.00, so 2000.01 is the smallest amount above it. After the
    // refusal and the Cancel, the payroll row must still show 0.00.
    void doctorsWindowRefusesNegativeOrAboveTheBalance()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        ScriptedUi ui;
        ModalScript modal;
        auto &f = forms::get<frmSalaryDeduction>();
        f.show();
        setText(f.txtClass(0), QStringLiteral("EMP"));
        f.cmdOptions(0)->click();
        bool stayed = false;
        // Whether the window stayed open is noted between Save and Cancel and checked only later.
        // A failing QVERIFY in here would return before Cancel, and the modal window would never
        // be closed.
        modal.once(QStringLiteral("frmSalaryDeductionMD"), [&](Form &w) {
            auto &md = static_cast<frmSalaryDeductionMD &>(w);
            md.grdProf->SetText(1, frmSalaryDeductionMD::ColDeduction, typed);
            md.cmdSave->click();
            stayed = md.isLoaded();
            md.cmdCancel->click();
        });
        ctlGrid *g = f.grdList;
        g->setRow(1);
        g->setCol(frmSalaryDeduction::ColMDDeduction);
        g->ShowEntry(QString());
        g->browseButton()->click();
        QVERIFY(stayed);
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(g->GetText(1, frmSalaryDeduction::ColMDDeduction), QStringLiteral("0.00"));
    }

    void payrollClassCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("find");
        // Enter leaves the box; "..." runs the same check at once.
        for (const bool find : {false, true}) {
            const char *way = find ? "find" : "enter";
            QTest::addRow("known class, %s", way) << "emp" << "EMP" << "HOSPITAL EMPLOYEES" << QStringList{} << find;
            QTest::addRow("unknown class, %s", way)
                << "XX" << "" << "" << QStringList{"Account Code does not exist..."} << find;
        }
    }
    void payrollClassCheck()
    {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QStringList, messages);
        QFETCH(bool, find);
        ScriptedUi ui;
        auto &f = forms::get<frmSalaryDeduction>();
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        // The box needs the focus first, because the Enter case works by leaving it. An unknown
        // class empties both the code and the name box.
        f.txtClass(0)->setFocus();
        QTest::keyClicks(f.txtClass(0), typed);
        if (find)
            f.cmdFind->click();
        else
            QTest::keyClick(f.txtClass(0), Qt::Key_Return);
        // The button's browse flag ends with its check: the next window's
        // check looks up what is typed there instead of listing everything.
        QVERIFY(!BrowseLookup);
        QCOMPARE(Text(f.txtClass(0)), code);
        QCOMPARE(Text(f.txtClass(1)), name);
        QCOMPARE(ui.texts(), messages);
    }

    // A doctor paid meanwhile by another workstation: the batch's save is
    // refused as a whole and every account stays as it was.
    void payrollFailureMidBatchPostsNothing()
    {
        ScriptedUi ui;
        ModalScript modal;
        auto &f = forms::get<frmSalaryDeduction>();
        f.show();
        setText(f.txtClass(0), QStringLiteral("EMP"));
        f.cmdOptions(0)->click();
        ctlGrid *g = f.grdList;
        g->SetText(1, frmSalaryDeduction::ColHBDeduction, QStringLiteral("1,000.00"));
        g->SetText(2, frmSalaryDeduction::ColHBDeduction, QStringLiteral("2,000.00"));
        // The doctors' window accepts 1,500 because the fee is still open at this moment. The
        // conflicting payment is added only after it has closed, so the save itself has to find
        // the conflict.
        modal.once(QStringLiteral("frmSalaryDeductionMD"), [](Form &w) {
            auto &md = static_cast<frmSalaryDeductionMD &>(w);
            md.grdProf->SetText(1, frmSalaryDeductionMD::ColDeduction, QStringLiteral("1500"));
            md.cmdSave->click();
        });
        g->setRow(2);
        g->setCol(frmSalaryDeduction::ColMDDeduction);
        g->ShowEntry(QString());
        g->browseButton()->click();
        // Credits 1,000 against D01's fee on 5002, leaving 500 of 1,500, so the 1,500 deduction no
        // longer fits. The row is inserted directly, without the procedures or a receivable
        // update.
        run("insert into Billing..tbbilldailybill (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, "
            "LGRP, TransDate) values ('5002', '000102', 'OR9', 'FP', 'D01', 1, 1000, 'P', 'S', '2026-01-09 09:00')");
        // Both figures are read after the payment has been inserted, so it is part of the starting
        // balance and only the batch could change them.
        const Currency before1 = testsupport::ledgerFigures("5001").balance();
        const Currency before2 = testsupport::ledgerFigures("5002").balance();
        f.cmdOptions(2)->click();
        QCOMPARE(ui.texts().size(), 1);
        QVERIFY2(ui.texts().first().startsWith("Nothing was posted;"), qPrintable(ui.texts().first()));
        QVERIFY(f.isLoaded());
        QCOMPARE(testsupport::ledgerFigures("5001").balance(), before1);
        QCOMPARE(testsupport::ledgerFigures("5002").balance(), before2);
        // 5001's deduction is valid and comes earlier in the list, so a count of zero there shows
        // that it was not kept when 5002 failed.
        QCOMPARE(lineCount("5001", "SD") + lineCount("5002", "SD") + lineCount("5002", "SF"), 0);
    }

    void payrollRefusesADeductionAboveTheBill_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("above the bill") << "5,000.01"
                                        << "The HB deduction of admission 5001 is more than its hospital bill of "
                                           "5,000.00.";
        QTest::newRow("no amount") << "1.2.3" << "HB Deduction";
        // Nothing typed: the save says so and posts nothing.
        QTest::newRow("nothing to post") << "0.00" << "There is no deduction to post";
    }
    void payrollRefusesADeductionAboveTheBill()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        ScriptedUi ui;
        frmSalaryDeduction &f = openBatch();
        // Written straight into the grid, past the cell's own check, so it is the save that has to
        // refuse the amount.
        f.grdList->SetText(1, frmSalaryDeduction::ColHBDeduction, typed);
        conn().clearCommandLog();
        f.cmdOptions(2)->click();
        QCOMPARE(ui.texts().size(), 1);
        QVERIFY2(ui.texts().first().contains(message), qPrintable(ui.texts().first()));
        QVERIFY(f.isLoaded());
        QVERIFY(testsupport::sentStartingWith(conn(), "BILLING..sp_ZEVA_SaveCharges").isEmpty());
        QVERIFY(testsupport::sentStartingWith(conn(), "Billing..ZEVA_SaveProfSalaryDeduction").isEmpty());
    }

    // --- department ---------------------------------------------------------------

    void departmentUpdate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("listRow"); // the row chosen in the list, 0 for Cancel, -1 not shown
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::newRow("exact code") << "lab" << -1 << "LAB" << "LABORATORY";
        QTest::newRow("several: the list is offered") << "NU" << 2 << "NTR" << "NUTRITION";
        QTest::newRow("none: the list, cancelled") << "ZZ" << 0 << "" << "";
    }
    // The case is chosen by listRow: an exact code must not open the list, several matches offer
    // it, and no match opens it empty. "NU" finds NTR through its description, NUTRITION, since
    // the code itself does not begin that way.
    void departmentUpdate()
    {
        QFETCH(QString, typed);
        QFETCH(int, listRow);
        QFETCH(QString, code);
        QFETCH(QString, description);
        ScriptedUi ui;
        ModalScript modal;
        QStringList listed;
        // The handler also collects column 1 of every row listed, so the test can tell an empty
        // list from a filled one. It is registered even for the exact code, where the test checks
        // that it was not needed.
        modal.on(QStringLiteral("frmARSearcher"), [&](Form &w) {
            auto &s = static_cast<frmARSearcher &>(w);
            for (int r = 1; r < s.grdDispWindow->Rows(); ++r)
                listed << s.grdDispWindow->TextMatrix(r, 1);
            if (listRow > 0) {
                s.grdDispWindow->setRow(listRow);
                s.cmdSelect->click();
            } else {
                s.cmdCancel->click();
            }
        });
        auto &f = forms::get<frmUpdateDepartment>();
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        QTest::keyClicks(f.txtAccount(0), "E002");
        QTest::keyClick(f.txtAccount(0), Qt::Key_Return);
        QCOMPARE(Text(f.txtAccount(1)), QStringLiteral("BAUTISTA, LEO"));
        f.txtDepartment(0)->setFocus();
        QTest::keyClicks(f.txtDepartment(0), typed);
        QTest::keyClick(f.txtDepartment(0), Qt::Key_Return);
        QCOMPARE(Text(f.txtDepartment(0)), code);
        QCOMPARE(Text(f.txtDepartment(1)), description);
        if (listRow < 0) {
            QVERIFY(modal.shown().isEmpty());
        } else {
            QCOMPARE(modal.shown(), QStringList{"frmARSearcher"});
            QCOMPARE(listed.isEmpty(), typed == QLatin1String("ZZ"));
        }
        // After the cancelled list both department boxes are blank and the message has been shown.
        // There is nothing to save, so the test ends here.
        if (code.isEmpty()) {
            QCOMPARE(ui.texts(), QStringList{"Account Code does not exist..."});
            return;
        }
        f.optOptions(0)->click();
        QCOMPARE(ui.texts(), QStringList{"Department was successfully updated."});
        QVERIFY(!f.isLoaded());
        // The stored row is read back, which shows that the looked-up code was saved: "LAB" for a
        // typed "lab", and "NTR" for "NU".
        db::Recordset rs = conn().execute("select DepartmentCode from Billing..tbZevaEmployeeAccount where AccountNum = 'E002'");
        QCOMPARE(rs.text(QStringLiteral("DepartmentCode")), code);
    }

    // The boxes are filled without pressing Enter, and the refusal is expected from the save
    // click. The window must stay open so that the entry can be put right.
    void departmentSaveRefusedStaysOpen()
    {
        ScriptedUi ui;
        auto &f = forms::get<frmUpdateDepartment>();
        f.show();
        setText(f.txtAccount(0), QStringLiteral("12345"));
        setText(f.txtDepartment(0), QStringLiteral("LAB"));
        f.optOptions(0)->click();
        QCOMPARE(ui.texts().size(), 1);
        QVERIFY(ui.texts().first().startsWith("The department was not updated."));
        QVERIFY(f.isLoaded());
    }
};

// Supplies a main() with a QApplication, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestSalaryDeduction)
#include "test_salary_deduction.moc"
