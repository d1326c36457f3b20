// The employees' payment and receivable report windows driven by their
// controls: template, values and caption per choice, the classification
// check and its refusal, the option and date rules, the design state after a
// print, a failing report, and the printed figures against the ledger.

#include "tests/employees/EmployeeChecks.h"
#include "tests/employees/EmployeeReportFixture.h"

#include "employees/EmployeeForms.h"
#include "employees/frmAccountsReceivable.h"
#include "employees/frmEmployeesPayments.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Currency.h"
#include "program/commands/MainCommands.h"

#include <QDateEdit>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;
using namespace employeereports;

namespace {

const QString kRefusal = QStringLiteral("Account Code does not exist...");

EmployeeReportWindow &open(const QString &windowClass)
{
    Form *w = forms::form(windowClass);
    auto &f = *static_cast<EmployeeReportWindow *>(w);
    showActive(f);
    return f;
}

// Types CODE into the class box and leaves it.
void typeClass(EmployeeReportWindow &f, const QString &code)
{
    SetFocus(f.txtClass(0));
    setText(f.txtClass(0), code);
    SetFocus(f.dtpPeriod(0));
}

// Chooses "All Employees" as a click does: the option takes the focus.
void chooseAll(EmployeeReportWindow &f)
{
    f.optOptions(0)->setFocus();
    f.optOptions(0)->click();
}

// The last cell of the report's grand-total row.
QString grandTotal(const QString &csv)
{
    for (const QString &line : csv.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("RF,"))) {
            const QStringList parts = line.split(QLatin1Char(','));
            // "1,234.56" is quoted: put a quoted last amount back together.
            if (line.endsWith(QLatin1Char('"')))
                return line.mid(line.lastIndexOf(QLatin1Char('"'), -2) + 1).chopped(1);
            return parts.last();
        }
    return QString();
}

} // namespace

class TestEmployeeReports : public QObject {
    Q_OBJECT
    Database m_db;

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        registerEmployeeForms();
    }

    void init()
    {
        resetForms();
        m_db.fresh();
        programGlobals();
    }

    void cleanup()
    {
        resetForms();
        components::setPickHandler({});
        setShellUser(nullptr);
        SharedConnectionPtr().reset();
    }

    // --- what OK prints ----------------------------------------------------

    void dispatch_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("code");  // typed and looked up first ("" none)
        QTest::addColumn<bool>("all");      // "All Employees" chosen before OK
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("total"); // the grand total printed
        QTest::addColumn<QString>("command"); // the one command sent at OK
        const QString payments = QStringLiteral("EXEC Billing..sp_ZEVA_RepEmployeesPayments '01/01/2026', '01/31/2026'");
        const QString receivable = QStringLiteral("EXEC Billing..sp_ZEVA_RepEmployeesReceivable '01/31/2026'");
        const QString S = QStringLiteral("01/01/2026"), E = QStringLiteral("01/31/2026");
        const QString P = QStringLiteral("frmEmployeesPayments"), R = QStringLiteral("frmAccountsReceivable");
        QTest::newRow("payments, one class") << P << "emp" << false << "EmployeesPayments.rpt"
                                             << QStringList{S, E, "EMP", "HOSPITAL EMPLOYEES", Addr}
                                             << "Employees Payments" << "6,100.75" << payments + ", 'EMP'";
        QTest::newRow("payments, all after a class") << P << "EMP" << true << "EmployeesPayments_All.rpt"
                                                     << QStringList{S, E, "HOSPITAL EMPLOYEES", Addr}
                                                     << "Employees Payments" << "6,200.75" << payments;
        QTest::newRow("payments, all") << P << "" << true << "EmployeesPayments_All.rpt" << QStringList{S, E, "", Addr}
                                       << "Employees Payments" << "6,200.75" << payments;
        QTest::newRow("payments, other class") << P << "CON" << false << "EmployeesPayments.rpt"
                                               << QStringList{S, E, "CON", "CONTRACTUAL", Addr} << "Employees Payments"
                                               << "100.00" << payments + ", 'CON'";
        QTest::newRow("receivable, one class") << R << "EMP" << false << "Employees.rpt"
                                               << QStringList{E, "EMP", "HOSPITAL EMPLOYEES", Addr} << "Employees"
                                               << "7,249.75" << receivable + ", 'EMP'";
        QTest::newRow("receivable, all after a class") << R << "CON" << true << "Employees_All.rpt"
                                                       << QStringList{E, "CONTRACTUAL", Addr} << "Employees"
                                                       << "7,499.75" << receivable;
        QTest::newRow("receivable, all") << R << "" << true << "Employees_All.rpt" << QStringList{E, "", Addr}
                                         << "Employees" << "7,499.75" << receivable;
    }
    void dispatch()
    {
        QFETCH(QString, window);
        QFETCH(QString, code);
        QFETCH(bool, all);
        QFETCH(QString, file);
        QFETCH(QStringList, values);
        QFETCH(QString, caption);
        QFETCH(QString, total);
        QFETCH(QString, command);
        ScriptedUi ui;
        auto &f = open(window);
        QCOMPARE(f.caption(), window == QLatin1String("frmEmployeesPayments") ? QStringLiteral("Employees' Payments")
                                                                              : QStringLiteral("Accounts Receivable Report"));
        if (f.dtpPeriod.count() > 1)
            f.dtpPeriod(0)->setDate(QDate(2026, 1, 1));
        if (!code.isEmpty()) {
            typeClass(f, code);
            QCOMPARE(Text(f.txtClass(0)), code.toUpper());
        }
        if (all)
            chooseAll(f);
        m_db.clearCommands();
        const Printed p = print([&] { f.cmdOptions(0)->click(); }, true);
        QVERIFY(p.shown);
        QCOMPARE(p.templateName(), file);
        QCOMPARE(p.values, values);
        QCOMPARE(p.title, caption);
        QCOMPARE(grandTotal(p.csv), total);
        // A report of every employee never heads itself with a class
        // looked up before "All Employees" was chosen.
        if (all)
            for (const QString &line : p.csv.split(QLatin1Char('\n')))
                if (line.startsWith(QLatin1String("RH,")))
                    QVERIFY2(!line.contains(QStringLiteral("EMPLOYEES")) && !line.contains(QStringLiteral("CONTRACTUAL")),
                             qPrintable(line));
        // The window reads nothing itself: the report's one command, with
        // the class only for one classification.
        QCOMPARE(m_db.commands(), QStringList{command});
        QVERIFY(ui.texts().isEmpty());
        QVERIFY(!f.isLoaded());
        QVERIFY(!isHourglass());
    }

    // The main window's commands show the windows modally, and the report
    // comes out in the modal viewer from there.
    void commandsOpenTheWindows_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Employees Payments") << "mnuEmployeesPayments" << "frmEmployeesPayments" << "Employees Payments";
        QTest::newRow("Employees") << "mnuEmployees" << "frmAccountsReceivable" << "Employees";
    }
    void commandsOpenTheWindows()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        QFETCH(QString, caption);
        ScriptedUi ui;
        ModalScript modal;
        bool opened = false;
        QString viewer;
        modal.on(window, [&](Form &w) {
            opened = true;
            auto &f = static_cast<EmployeeReportWindow &>(w);
            QVERIFY(f.optOptions(1)->isChecked());
            chooseAll(f);
            f.cmdOptions(0)->click();
        });
        modal.on(QStringLiteral("frmReportViewervbModal"), [&](Form &w) {
            viewer = w.caption();
            w.unload();
        });
        QVERIFY(commands::RunMainCommand(command));
        QVERIFY(opened);
        QCOMPARE(viewer, caption);
        QVERIFY(ui.texts().isEmpty());
    }

    // --- the classification ------------------------------------------------

    // An unknown class empties both boxes, says so and keeps the focus; the
    // window cannot print it by leaving the box.
    void unknownClassIsRefused_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("payments") << "frmEmployeesPayments";
        QTest::newRow("receivable") << "frmAccountsReceivable";
    }
    void unknownClassIsRefused()
    {
        QFETCH(QString, window);
        ScriptedUi ui;
        auto &f = open(window);
        typeClass(f, QStringLiteral("EMP"));
        typeClass(f, QStringLiteral("XYZ"));
        QCOMPARE(ui.texts(), QStringList{kRefusal});
        QVERIFY(ui.last().icon == Icon::Critical);
        QCOMPARE(Text(f.txtClass(0)), QString());
        QCOMPARE(Text(f.txtClass(1)), QString());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtClass(0)));
        const Printed p = print([&] {
            SetFocus(f.cmdOptions(0));
            if (QApplication::focusWidget() == f.cmdOptions(0))
                f.cmdOptions(0)->click();
        });
        QVERIFY(!p.shown);
        QVERIFY(f.isLoaded());
    }

    // Choosing "All Employees" leaves a failing code without a word, and
    // keeps both texts while the code box and Find are off.
    void allEmployeesSkipsTheCheck()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("frmEmployeesPayments"));
        SetFocus(f.txtClass(0));
        setText(f.txtClass(0), QStringLiteral("XYZ"));
        chooseAll(f);
        QVERIFY(ui.texts().isEmpty());
        QCOMPARE(Text(f.txtClass(0)), QStringLiteral("XYZ"));
        QVERIFY(!f.txtClass(0)->isEnabled());
        QVERIFY(!f.cmdFind->isEnabled());
        f.optOptions(1)->click();
        QVERIFY(f.txtClass(0)->isEnabled());
        QVERIFY(f.cmdFind->isEnabled());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtClass(0)));
    }

    // Find runs the check at once: an empty code opens the class list, the
    // chosen class fills both boxes, and the browse flag ends with the check.
    void findOpensTheList()
    {
        ScriptedUi ui;
        QStringList offered;
        bool browsing = false;
        components::setPickHandler([&](const components::PickList &list) {
            browsing = BrowseLookup;
            for (const QStringList &row : list.rows)
                offered << row.value(0);
            return int(offered.indexOf(QStringLiteral("CON")));
        });
        auto &f = open(QStringLiteral("frmAccountsReceivable"));
        f.cmdFind->click();
        QCOMPARE(offered, (QStringList{"CON", "EMP", "PERS"}));
        QVERIFY(browsing);
        QVERIFY(!BrowseLookup);
        QCOMPARE(Text(f.txtClass(0)), QStringLiteral("CON"));
        QCOMPARE(Text(f.txtClass(1)), QStringLiteral("CONTRACTUAL"));
        QVERIFY(ui.texts().isEmpty());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.dtpPeriod(0)));
    }

    // --- dates and the window's life ---------------------------------------

    // The pickers start at the server's today and accept nothing later; a
    // start after the end is printed as chosen.
    void datesAndPeriod()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("frmEmployeesPayments"));
        for (int i : {0, 1}) {
            QCOMPARE(f.dtpPeriod(i)->date(), QDate(2026, 1, 31));
            QCOMPARE(f.dtpPeriod(i)->maximumDate(), QDate(2026, 1, 31));
        }
        f.dtpPeriod(0)->setDate(QDate(2026, 2, 5));
        QCOMPARE(f.dtpPeriod(0)->date(), QDate(2026, 1, 31));
        f.dtpPeriod(1)->setDate(QDate(2026, 1, 10));
        chooseAll(f);
        const Printed p = print([&] { f.cmdOptions(0)->click(); }, true);
        QCOMPARE(p.values.mid(0, 2), (QStringList{"01/31/2026", "01/10/2026"}));
        QCOMPARE(grandTotal(p.csv), QStringLiteral("0.00"));
        QVERIFY(ui.texts().isEmpty());
        QCOMPARE(open(QStringLiteral("frmAccountsReceivable")).dtpPeriod.count(), 1);
    }

    // Enter in a date picker moves on by one field, in both windows.
    void enterInADateMovesOn()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("frmEmployeesPayments"));
        typeClass(f, QStringLiteral("EMP"));
        QVERIFY(ui.texts().isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.dtpPeriod(1)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.cmdOptions(0)));
        f.unload();
        auto &g = open(QStringLiteral("frmAccountsReceivable"));
        typeClass(g, QStringLiteral("CON"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g.cmdOptions(0)));
        QVERIFY(ui.texts().isEmpty());
    }

    // A print closes the window; the next opening starts from the design
    // state. Cancel and Esc close without printing.
    void reopenAndClose()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("frmAccountsReceivable"));
        QVERIFY(f.optOptions(1)->isChecked());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtClass(0)));
        typeClass(f, QStringLiteral("EMP"));
        f.dtpPeriod(0)->setDate(QDate(2026, 1, 15));
        chooseAll(f);
        QVERIFY(print([&] { f.cmdOptions(0)->click(); }).shown);
        auto &g = open(QStringLiteral("frmAccountsReceivable"));
        QVERIFY(g.optOptions(1)->isChecked());
        QVERIFY(g.txtClass(0)->isEnabled());
        QCOMPARE(Text(g.txtClass(0)), QString());
        QCOMPARE(Text(g.txtClass(1)), QString());
        QCOMPARE(g.dtpPeriod(0)->date(), QDate(2026, 1, 31));

        const Printed cancelled = print([&] { g.cmdOptions(1)->click(); });
        QVERIFY(!cancelled.shown);
        QVERIFY(!g.isLoaded());
        auto &h = open(QStringLiteral("frmEmployeesPayments"));
        const Printed escaped = print([&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
        QVERIFY(!escaped.shown);
        QVERIFY(!h.isLoaded());
    }

    // A template that cannot be opened is said, the pointer is back, no
    // viewer opens and the window stays open with the user's choices.
    void failingReportIsShown()
    {
        QTemporaryDir folder;
        QFile broken(folder.filePath(QStringLiteral("EmployeesPayments.rpt")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("title \"Broken\"\nparameter\n");
        broken.close();
        ReportFolder = folder.path();
        ScriptedUi ui;
        auto &f = open(QStringLiteral("frmEmployeesPayments"));
        typeClass(f, QStringLiteral("EMP"));
        const Printed p = print([&] { f.cmdOptions(0)->click(); });
        QVERIFY(!p.shown);
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(ui.last().icon == Icon::Critical);
        QVERIFY(ui.last().text.contains(QStringLiteral("EmployeesPayments.rpt")));
        QVERIFY(!isHourglass());
        QVERIFY(f.isLoaded());
        QCOMPARE(Text(f.txtClass(1)), QStringLiteral("HOSPITAL EMPLOYEES"));
    }

    // --- the figures -------------------------------------------------------

    // As of a day after every line, each visit's balance is the ledger's
    // (and the statement's and the receivable record's),
    // charges less payments less other credits is the balance, and the
    // payments of a period that holds every line are the receivable's.
    void figuresAgreeWithTheLedger()
    {
        for (const char *id : {"5001", "5002", "P7003", "5004", "5005"})
            SharedConnection().execute(db::HandWritten(QStringLiteral("Billing..spZeva_UpdateReceivableInfo '%1', NULL, '1001'").arg(QLatin1String(id))));
        db::Recordset ar = SharedConnection().execute("Billing..sp_ZEVA_RepEmployeesReceivable '03/31/2026', ''");
        QHash<QString, Currency> paidByVisit;
        int visits = 0;
        for (; !ar.eof(); ar.moveNext(), ++visits) {
            const QString id = ar.text(QStringLiteral("IDNum"));
            const Currency balance = Currency::fromVariant(ar.value(QStringLiteral("Balance")));
            QCOMPARE(balance, employeechecks::agreedBalance(id));
            QCOMPARE(Currency::fromVariant(ar.value(QStringLiteral("Charges")))
                         - Currency::fromVariant(ar.value(QStringLiteral("Payments")))
                         - Currency::fromVariant(ar.value(QStringLiteral("OtherCredits"))),
                     balance);
            QCOMPARE(Currency::fromVariant(ar.value(QStringLiteral("HospitalBalance")))
                         + Currency::fromVariant(ar.value(QStringLiteral("DoctorsBalance"))),
                     balance);
            paidByVisit.insert(id, Currency::fromVariant(ar.value(QStringLiteral("Payments"))));
        }
        // 5001, 5002, P7003 of class EMP, 5004 of CON; never the company's 5005.
        QCOMPARE(visits, 4);
        QVERIFY(!paidByVisit.contains(QStringLiteral("5005")));
        db::Recordset pay =
            SharedConnection().execute("Billing..sp_ZEVA_RepEmployeesPayments '12/01/2025', '03/31/2026'");
        QHash<QString, Currency> paid;
        for (; !pay.eof(); pay.moveNext()) {
            const Currency line = Currency::fromVariant(pay.value(QStringLiteral("Payment")));
            QCOMPARE(Currency::fromVariant(pay.value(QStringLiteral("HospitalPayment")))
                         + Currency::fromVariant(pay.value(QStringLiteral("DoctorsPayment"))),
                     line);
            paid[pay.text(QStringLiteral("IDNum"))] += line;
        }
        QCOMPARE(paid, paidByVisit);
        QCOMPARE(paid.value(QStringLiteral("5001")), Currency::parse(QStringLiteral("3050")));
    }

    // The period's ends hold whole days: a payment at 11:30 PM of the last
    // day counts, one of the day before the start does not.
    void periodHoldsWholeDays_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("total");
        QTest::newRow("January") << "01/01/2026" << "01/31/2026" << "6100.75";
        QTest::newRow("last day") << "01/31/2026" << "01/31/2026" << "1300.25";
        QTest::newRow("with December 31") << "12/31/2025" << "01/30/2026" << "5050.5";
        QTest::newRow("start after end") << "01/31/2026" << "01/01/2026" << "0";
    }
    void periodHoldsWholeDays()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, total);
        db::Recordset pay = SharedConnection().execute(db::HandWritten(QStringLiteral("Billing..sp_ZEVA_RepEmployeesPayments '%1', '%2', 'EMP'").arg(start, end)));
        Currency sum;
        for (; !pay.eof(); pay.moveNext())
            sum += Currency::fromVariant(pay.value(QStringLiteral("Payment")));
        QCOMPARE(sum, Currency::parse(total));
    }
};

QTEST_MAIN(TestEmployeeReports)
#include "test_employee_reports.moc"
