// The daily income window and its procedure on the receivable fixture and
// the income lines of reports/golden/daily_revenue_fixture.sql: which
// template, values and caption each choice of selector, client and options
// gets; the revenue-code look-up; the period's order; and the income
// figures against the ledger lines of the same days read straight from the
// tables.

#include "../receivables/QueryPlans.h"
#include "../receivables/ReceivableFixture.h"
#include "tests/support/TestEngine.h"

#include "platform/components/registry/Components.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Currency.h"
#include "program/commands/MainCommands.h"
#include "reports/additional/AdditionalReportForms.h"
#include "reports/additional/frmIncomeReportDate.h"
#include "tests/support/TestLooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>

using namespace forms;
using namespace receivablefixture;

namespace {

// The two captions a print can carry in these tests: the first when optButton(2) is left alone,
// the second once it is set to 1. They are compared letter for letter with the title of the print.
const QString kDetailed = QStringLiteral("Daily Income Charges Report - Detailed");
const QString kSummary = QStringLiteral("Daily Income Charges Report - Summary");
// The period that open() puts in the window, both days included. The same days stand as text in
// ledger(), in the lambda v of reportTable_data() and in the calls to the procedure, so a change
// here has to be made there too.
const QDate kFrom(2024, 7, 8);
const QDate kTo(2024, 7, 9);

// Sums of one run, kept as exact Currency so that half cents such as 8783.825 survive until they
// are compared. Only procedure() counts rows; ledger() leaves the count at 0.
struct Figures {
    Currency gross, discount, tax, net;
    int rows = 0;
};

// Runs the income procedure and adds up its rows here, on the client. ARGS is pasted behind the
// name as it stands, so the caller quotes each value and keeps the procedure's order. A run
// without rows gives all zeros, and an exception from the connection goes on to the test.
Figures procedure(const QString &args)
{
    Figures f;
    db::Recordset rs = SharedConnectionPtr()->execute(db::HandWritten(QStringLiteral("Billing..sp_Zeva_RepDailyRevenueCharges ") + args));
    for (; !rs.eof(); rs.moveNext()) {
        ++f.rows;
        f.gross += Currency::fromVariant(rs.value(QStringLiteral("Gross")));
        f.discount += Currency::fromVariant(rs.value(QStringLiteral("Discount")));
        f.tax += Currency::fromVariant(rs.value(QStringLiteral("WTax")));
        f.net += Currency::fromVariant(rs.value(QStringLiteral("Net")));
    }
    return f;
}

// The same days' lines straight from the two line tables, exact: the
// report rounds what it prints once.
Figures ledger(const QString &revenue, const QString &patientType, bool net, bool withTax)
{
    // An empty REVENUE means every code. Discounts are added only when NET is set and tax only
    // when WITHTAX is set; otherwise they stay zero and the net equals the gross.
    Figures f;
    // Visits with a charge of the wanted code. The set lives across both passes, while the list of
    // tax lines starts afresh for each table.
    QSet<QString> visits;
    // The first pass reads the in-patient table, the second the out-patient one. "O" skips the
    // first and "I" the second; any other patient type reads both.
    for (const bool in : {true, false}) {
        if ((in && patientType == QLatin1String("O")) || (!in && patientType == QLatin1String("I")))
            continue;
        const QString table = in ? QStringLiteral("Billing..tbbilldailybill") : QStringLiteral("Billing..tbbillopdailyout");
        // The upper bound is the midnight after the ending day and is itself left out, so a line
        // of 07/09 at 23:59:59.999 counts and one of 07/10 at 00:00 does not.
        const QString sql = QStringLiteral("SELECT IDNum, RevenueID, LGRP, DrCr, Amount FROM %1 "
                                           "WHERE TransDate >= '07/08/2024' AND TransDate < '07/10/2024'")
                                .arg(table);
        // Tax lines wait here until the whole table has been read. The query asks for no order, so
        // a tax line may come before the charge that brings its visit into the set.
        QList<std::pair<QString, Currency>> taxes;
        for (db::Recordset rs = testsupport::query(*SharedConnectionPtr(), sql); !rs.eof(); rs.moveNext()) {
            const QString group = rs.text(QStringLiteral("LGRP"));
            const Currency amount = Currency::fromVariant(rs.value(QStringLiteral("Amount")));
            // Charges and discounts are picked by their own revenue code. Tax lines are not tested
            // for it; they follow the visit instead.
            const bool ofCode = revenue.isEmpty() || rs.text(QStringLiteral("RevenueID")) == revenue;
            if ((group == QLatin1String("H") || group == QLatin1String("I") || group == QLatin1String("F")) && ofCode) {
                // Charges are 'D' lines or doctors' 'P' fee lines: added as posted.
                f.gross += amount;
                // Only charges enter a visit here. A visit that has just a discount under the code
                // does not bring its tax along.
                visits.insert(rs.text(QStringLiteral("IDNum")));
            } else if (group == QLatin1String("D") && net && ofCode) {
                // Added with the sign it was posted with and taken off in the net below. For code
                // SC the gross is 0.00 and the discount 100.005, which makes the net -100.005.
                f.discount += amount;
            } else if (group == QLatin1String("W") && withTax) {
                taxes << std::pair{rs.text(QStringLiteral("IDNum")), amount};
            }
        }
        // With one code, the whole tax of a visit counts as soon as the visit has a charge of that
        // code; it is not shared out among codes. With every code all tax lines count: 8633.795
        // before tax less 525.005 gives the 8108.79 of the table below.
        for (const auto &[visit, tax] : taxes)
            if (revenue.isEmpty() || visits.contains(visit))
                f.tax += tax;
    }
    f.net = f.gross - f.discount - f.tax;
    return f;
}

// Amounts are compared as text so that a failing QCOMPARE prints both of them. Expected values go
// through Currency::parse first, so "3450.50" and a computed amount are written out by the same
// rule.
QString money(const Currency &c) { return c.toString(); }

} // namespace

// Tests of two kinds share the fixture that init() loads afresh. Those of the window open it
// through open(), make their choices and catch the outcome of OK with print(); those of the
// procedure call it directly and compare sums or error texts. Each data row starts from a new
// database and reset forms, so no row may count on what an earlier one left behind.
class TestIncomeReport : public QObject {
    Q_OBJECT

    Database m_db;

    // Opens the window on the fixture's period. ClientName has to be set before the call, because
    // the window decides while loading which groups it shows.
    frmIncomeReportDate &open(const QString &reportType = QStringLiteral("Revenue Transactions"))
    {
        auto &f = get<frmIncomeReportDate>();
        f.ReportType = reportType;
        showActive(f);
        // The dates go in after the window is shown, since loading sets both to today and would
        // overwrite them.
        f.dtpReportDate->setDate(kFrom);
        f.dtpEndDate->setDate(kTo);
        // Drops what was recorded up to this point, so that the record starts with the test's own
        // steps.
        m_db.clearCommands();
        return f;
    }
    // The object name of the focused widget, or an empty text when nothing has the focus, so a
    // lost focus fails a comparison instead of crashing the test.
    static QString focused() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

    // Types CODE into the code box and presses "...".
    static void lookUp(frmIncomeReportDate &f, const QString &code)
    {
        // "Specific" comes first: until it is chosen the code box and the "..." button are
        // disabled, and click() on a disabled button does nothing.
        setValue(f.optButton(1), 1);
        setText(f.txtRevenue(0), code, Events::Suppress);
        f.cmdHelp(0)->click();
    }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase() makes Qt Test pass over the whole class, so the tests below do
        // not ask for the engine themselves.
        ZEVA_ENGINE_OR_SKIP();
        registerAdditionalReportForms();
    }

    // Qt Test calls this before each data row, not just once for each test. The forms are reset
    // because they keep fields such as PatientType, which would otherwise reach the next row.
    void init()
    {
        resetForms();
        m_db.fresh({QStringLiteral(DAILY_REVENUE_FIXTURE)});
        programGlobals(QStringLiteral("ZZZ"));
        BillingServer = std::make_shared<clsBilling>();
        // The billing object takes its connection string from the shared connection, so the
        // fixture database must be open by now.
        BillingServer->InitConnection(SharedConnection().connectionString());
    }

    // Runs after a failed or early-ended test as well. The forms and the billing object go before
    // the connection they work on.
    void cleanup()
    {
        resetForms();
        BillingServer.reset();
        setShellUser(nullptr);
        SharedConnectionPtr().reset();
    }

    // The toolbar command stores its selector and shows the window modally.
    void opensFromItsCommand()
    {
        ModalScript modal;
        QString stored;
        // The command does not return while its window is open, so the handler has to unload it.
        // The selector is copied out first, while the window still holds it.
        modal.on(QStringLiteral("frmIncomeReportDate"), [&](Form &w) {
            stored = static_cast<frmIncomeReportDate &>(w).ReportType;
            w.unload();
        });
        QVERIFY(commands::RunMainCommand(QStringLiteral("RevTrans")));
        QCOMPARE(modal.shown(), QStringList{"frmIncomeReportDate"});
        QCOMPARE(stored, QStringLiteral("Revenue Transactions"));
    }

    // How the window loads, for KQF and for every other client.
    void loads_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("amountsShown");
        QTest::newRow("KQF") << "KQF" << true;
        QTest::newRow("another client") << "HQTNB" << false;
    }
    void loads()
    {
        QFETCH(QString, client);
        QFETCH(bool, amountsShown);
        // Set before the window is created and shown, as the group with the gross and net choice
        // depends on the client at loading time. open() is not used here because it would replace
        // the dates under test.
        ClientName = client;
        auto &f = get<frmIncomeReportDate>();
        showActive(f);
        QCOMPARE(f.caption(), QStringLiteral("Report Date"));
        QCOMPARE(f.dtpReportDate->date(), QDate::currentDate());
        QCOMPARE(f.dtpEndDate->date(), QDate::currentDate());
        QCOMPARE(f.CmbPatientType->currentText(), QStringLiteral("In Patient"));
        // The defaults that the report table builds on: all codes, the layout without summary,
        // gross amounts.
        QCOMPARE(Value(f.optButton(0)), 1);
        QCOMPARE(Value(f.optButton(3)), 1);
        QCOMPARE(Value(f.optGross), 1);
        QVERIFY(!Enabled(f.txtRevenue(0)) && !Enabled(f.txtRevenue(1)) && !Enabled(f.cmdHelp(0)));
        // isVisibleTo() tells whether the group would show along with its window, so the answer
        // does not depend on the window really being on screen.
        QCOMPARE(f.fmeDepartment(2)->isVisibleTo(f.window()), amountsShown);
        QVERIFY(!f.chkWTax->isVisibleTo(f.window()));
        setValue(f.optButton(1), 1);
        QVERIFY(Enabled(f.txtRevenue(0)) && Enabled(f.cmdHelp(0)));
    }

    // Selector x client x options: the template, the five values and the
    // caption; never an export question, and the window stays open.
    void reportTable_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("reportType");
        QTest::addColumn<QString>("storedType"); // PatientType before OK
        QTest::addColumn<QString>("patientText");
        QTest::addColumn<QString>("code");       // "" keeps "All"
        QTest::addColumn<bool>("net");
        QTest::addColumn<bool>("summary");
        QTest::addColumn<bool>("tax");
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("caption");
        const QString rt = QStringLiteral("Revenue Transactions");
        const QString acc = QStringLiteral("ACCOUNTING");
        // The five values in the order the template takes them: report date, code, patient type,
        // ending date, tax flag. The ending date is fourth, not second, and the tax flag is "N"
        // unless a row says otherwise.
        auto v = [](const QString &code, const QString &type, const QString &tax = QStringLiteral("N")) {
            return QStringList{"07/08/2024", code, type, "07/09/2024", tax};
        };
        QTest::newRow("gross detailed") << "ZZZ" << rt << "" << "In Patient" << "" << false << false << false
                                        << "DailyRevenueChargesGross.rpt" << v("ALL", "I") << kDetailed;
        QTest::newRow("gross summary") << "HQTNB" << rt << "" << "Out Patient" << "" << false << true << false
                                       << "DailyRevenueChargesSummaryGross.rpt" << v("ALL", "O") << kSummary;
        QTest::newRow("one code") << "HQTNB" << rt << "" << "All" << "LB" << false << false << false
                                  << "DailyRevenueChargesGross.rpt" << v("LB", "A") << kDetailed;
        // The code OC has layouts of its own for KQF alone; here it is passed on as an ordinary
        // code. For KQF they exist for the detailed report only, as the two summary rows with OC
        // show.
        QTest::newRow("OC, another client") << "ZZZ" << rt << "" << "All" << "OC" << false << false << false
                                            << "DailyRevenueChargesGross.rpt" << v("OC", "A") << kDetailed;
        QTest::newRow("KQF net detailed") << "KQF" << rt << "" << "All" << "" << true << false << false
                                          << "DailyRevenueCharges.rpt" << v("ALL", "A") << kDetailed;
        QTest::newRow("KQF net OC") << "KQF" << rt << "" << "In Patient" << "OC" << true << false << false
                                    << "DailyRevenueChargesOC.rpt" << v("OC", "I") << kDetailed;
        QTest::newRow("KQF net summary, OC has none") << "KQF" << rt << "" << "All" << "OC" << true << true << false
                                                      << "DailyRevenueChargesSummary.rpt" << v("OC", "A") << kSummary;
        QTest::newRow("KQF gross OC") << "KQF" << rt << "" << "All" << "OC" << false << false << false
                                      << "DailyRevenueChargesGrossOC.rpt" << v("OC", "A") << kDetailed;
        QTest::newRow("KQF gross summary OC") << "KQF" << rt << "" << "All" << "OC" << false << true << false
                                              << "DailyRevenueChargesSummaryGross.rpt" << v("OC", "A") << kSummary;
        // The one row that ticks the tax box. The tick changes the fifth value to "Y" and leaves
        // the template as it is.
        QTest::newRow("KQF 28 with the tax") << "KQF" << rt << "" << "Out Patient" << "28" << true << false << true
                                             << "DailyRevenueCharges.rpt" << v("28", "O", "Y") << kDetailed;
        QTest::newRow("KQF 28, tax not ticked") << "KQF" << rt << "" << "Out Patient" << "28" << false << true << false
                                                << "DailyRevenueChargesSummaryGross.rpt" << v("28", "O") << kSummary;
        QTest::newRow("accounting detailed") << "ZZZ" << acc << "" << "All" << "" << false << false << false
                                             << "DailyRevenueChargesGross_Acctng.rpt" << v("ALL", "A") << kDetailed;
        QTest::newRow("accounting summary") << "ZZZ" << acc << "" << "All" << "" << false << true << false
                                            << "DailyRevenueChargesSummaryGross_Acctng.rpt" << v("ALL", "A") << kSummary;
        // The selector is matched by case: "Accounting" gets the ordinary layout, "ACCOUNTING" the
        // one ending in _Acctng.
        QTest::newRow("accounting, other case") << "ZZZ" << "Accounting" << "" << "All" << "" << false << false << false
                                                << "DailyRevenueChargesGross.rpt" << v("ALL", "A") << kDetailed;
        // Net amounts win over the accounting selector, which has layouts for gross amounts only.
        QTest::newRow("KQF net, accounting") << "KQF" << acc << "" << "All" << "" << true << true << false
                                             << "DailyRevenueChargesSummary.rpt" << v("ALL", "A") << kSummary;
        // A stored "D" survives a text that is none of the three entries.
        QTest::newRow("dispensed detailed") << "ZZZ" << acc << "D" << "Pharmacy" << "" << false << false << false
                                            << "DailyRevenueChargesGross_Dispensed.rpt" << v("ALL", "D") << kDetailed;
        QTest::newRow("dispensed summary") << "ZZZ" << rt << "D" << "" << "" << false << true << false
                                           << "DailyRevenueChargesSummaryGrossDispensed.rpt" << v("ALL", "D") << kSummary;
        // A known entry replaces the stored "D" by its own letter, so the dispensed layout is gone
        // too.
        QTest::newRow("dispensed, then In Patient") << "ZZZ" << rt << "D" << "In Patient" << "" << false << true << false
                                                    << "DailyRevenueChargesSummaryGross.rpt" << v("ALL", "I") << kSummary;
        // KQF's layout for OC wins over the dispensed one, though "D" still goes out as the
        // patient type.
        QTest::newRow("KQF OC dispensed") << "KQF" << rt << "D" << "x" << "OC" << false << false << false
                                          << "DailyRevenueChargesGrossOC.rpt" << v("OC", "D") << kDetailed;
        // With nothing stored and a text that is no entry, the patient type goes out empty and the
        // report is still shown.
        QTest::newRow("unknown text first") << "ZZZ" << rt << "" << "Both" << "" << false << false << false
                                            << "DailyRevenueChargesGross.rpt" << v("ALL", "") << kDetailed;
    }
    void reportTable()
    {
        QFETCH(QString, client);
        QFETCH(QString, reportType);
        QFETCH(QString, storedType);
        QFETCH(QString, patientText);
        QFETCH(QString, code);
        QFETCH(bool, net);
        QFETCH(bool, summary);
        QFETCH(bool, tax);
        QFETCH(QString, templateName);
        QFETCH(QStringList, values);
        QFETCH(QString, caption);
        ClientName = client;
        ScriptedUi ui;
        auto &f = open(reportType);
        // Stored before the patient text is entered, so that a known entry can replace it and an
        // unknown one leaves it alone.
        f.PatientType = storedType;
        if (!code.isEmpty())
            lookUp(f, code);
        // The look-up must have been silent. A refused code empties the box, and the row would
        // then fail further down with a misleading template or value.
        QVERIFY2(ui.texts().isEmpty(), qPrintable(ui.texts().join(QLatin1Char('|'))));
        f.CmbPatientType->setEditText(patientText);
        if (net)
            setValue(f.optNet, 1);
        if (summary)
            setValue(f.optButton(2), 1);
        if (tax) {
            // The box appears only after KQF has looked up 28, so a row with the tax needs that
            // client and that code.
            QVERIFY(f.chkWTax->isVisibleTo(f.window()));
            setValue(f.chkWTax, 1);
        }
        const Printed p = print([&] { f.cmdOptions(0)->click(); });
        QVERIFY(p.shown);
        QCOMPARE(p.templateName(), templateName);
        QCOMPARE(p.values, values);
        QCOMPARE(p.title, caption);
        QVERIFY(!p.groupTree);
        QVERIFY2(ui.texts().isEmpty(), qPrintable(ui.texts().join(QLatin1Char('|'))));
        // OK leaves the window open, which is why other tests can press it several times on the
        // same form.
        QVERIFY(f.isLoaded());
        // The same choice without the window gives the same run.
        const reportkit::ReportRun run = frmIncomeReportDate::RunFor(f.choice());
        QCOMPARE(run.templateName, templateName);
        QVERIFY(run.exportOffer == reportkit::ExportOffer::None);
        QVERIFY(!run.closesWindow);
    }

    // A code typed and never looked up goes as typed: KQF's "oc" in lower
    // case is not "OC" and gets the ordinary layout; the look-up would
    // have made it "OC".
    void typedCodeGoesAsTyped()
    {
        ClientName = QStringLiteral("KQF");
        auto &f = open();
        setValue(f.optButton(1), 1);
        setText(f.txtRevenue(0), QStringLiteral("oc"), Events::Suppress);
        Printed p = print([&] { f.cmdOptions(0)->click(); });
        QCOMPARE(p.templateName(), QStringLiteral("DailyRevenueChargesGross.rpt"));
        // Position 1 is the revenue code. value() gives an empty text when the list is too short,
        // so a print that failed ends in a failed comparison and not in a crash.
        QCOMPARE(p.values.value(1), QStringLiteral("oc"));
        f.cmdHelp(0)->click();
        QCOMPARE(Text(f.txtRevenue(0)), QStringLiteral("OC"));
        p = print([&] { f.cmdOptions(0)->click(); });
        QCOMPARE(p.templateName(), QStringLiteral("DailyRevenueChargesGrossOC.rpt"));
    }

    // "All" prints every code even when the disabled box still holds the
    // one looked up before; "Specific" gets that code back.
    void allAfterACode()
    {
        auto &f = open();
        lookUp(f, QStringLiteral("LB"));
        QCOMPARE(Text(f.txtRevenue(1)), QStringLiteral("LABORATORY"));
        setValue(f.optButton(0), 1);
        QCOMPARE(Text(f.txtRevenue(0)), QStringLiteral("LB"));
        Printed p = print([&] { f.cmdOptions(0)->click(); });
        QCOMPARE(p.values.value(1), QStringLiteral("ALL"));
        setValue(f.optButton(1), 1);
        p = print([&] { f.cmdOptions(0)->click(); });
        QCOMPARE(p.values.value(1), QStringLiteral("LB"));
    }

    // An ending date before the report date is told and prints nothing.
    void periodOrder()
    {
        ScriptedUi ui;
        auto &f = open();
        // 7 July against a report date of 8 July: a single day the wrong way round is enough for
        // the refusal. The window stays usable, and the same form prints once the date is put
        // right.
        f.dtpEndDate->setDate(kFrom.addDays(-1));
        const Printed p = print([&] { f.cmdOptions(0)->click(); });
        QVERIFY(!p.shown);
        QCOMPARE(ui.texts(), QStringList{"Invalid Report Period..."});
        // The same day twice, or an ending date past today, is a period.
        f.dtpEndDate->setDate(kFrom);
        QVERIFY(print([&] { f.cmdOptions(0)->click(); }).shown);
        f.dtpEndDate->setDate(QDate::currentDate().addDays(3));
        QVERIFY(print([&] { f.cmdOptions(0)->click(); }).shown);
    }

    // The look-up by "..." or Enter: a code fills both boxes (trimmed); any
    // other text is refused and the box emptied, focus in it. KQF's "28"
    // shows the tax box, which then stays.
    void lookUpCode_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byEnter");
        // An empty code in a row means that the look-up is expected to refuse the text.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("taxShown");
        QTest::newRow("a code") << "ZZZ" << " LB " << false << "LB" << "LABORATORY" << false;
        QTest::newRow("by Enter") << "ZZZ" << "XR" << true << "XR" << "X-RAY" << false;
        QTest::newRow("28, another client") << "HQTNB" << "28" << false << "28" << "CLINIC RENTAL" << false;
        QTest::newRow("28, KQF") << "KQF" << "28" << true << "28" << "CLINIC RENTAL" << true;
        QTest::newRow("unknown") << "KQF" << "ZZ" << false << "" << "" << false;
        QTest::newRow("empty") << "ZZZ" << "" << true << "" << "" << false;
    }
    void lookUpCode()
    {
        QFETCH(QString, client);
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, taxShown);
        ClientName = client;
        ScriptedUi ui;
        auto &f = open();
        setValue(f.optButton(1), 1);
        setText(f.txtRevenue(0), typed, Events::Suppress);
        if (byEnter) {
            // The key event is sent to the box itself, with the focus in it as when a user types
            // there.
            f.txtRevenue(0)->setFocus();
            QTest::keyClick(f.txtRevenue(0), Qt::Key_Return);
        } else {
            f.cmdHelp(0)->click();
        }
        QCOMPARE(Text(f.txtRevenue(0)), code);
        if (code.isEmpty()) {
            QCOMPARE(ui.texts(), QStringList{"Revenue Code entered is invalid!"});
            QVERIFY(ui.last().icon == Icon::Critical);
            QCOMPARE(ui.last().title, QStringLiteral("Warning!"));
            QCOMPARE(focused(), QStringLiteral("txtRevenue_0"));
            // A refusal has no name to compare and no tax box to look for, so the row ends here.
            return;
        }
        QCOMPARE(Text(f.txtRevenue(1)), name);
        QVERIFY(ui.texts().isEmpty());
        QCOMPARE(f.chkWTax->isVisibleTo(f.window()), taxShown);
        // Another code later does not hide the box again.
        lookUp(f, QStringLiteral("LB"));
        QCOMPARE(f.chkWTax->isVisibleTo(f.window()), taxShown);
    }

    // The income figures agree to the cent with the ledger lines of the
    // same days read straight from the tables, and with the figures worked
    // by hand in the fixture's comment.
    void figuresAgreeWithTheLedger_data()
    {
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<QString>("patientType");
        QTest::addColumn<bool>("net");
        QTest::addColumn<bool>("withTax");
        QTest::addColumn<QString>("gross");
        // The underscore keeps the expected net apart from the flag "net" above, which chooses
        // between net and gross amounts.
        QTest::addColumn<QString>("net_");
        // The first three rows fit together: 3450.50 for in-patients and 5333.325 for out-patients
        // make 8783.825.
        QTest::newRow("gross, all") << "" << "A" << false << false << "8783.825" << "8783.825";
        QTest::newRow("gross, in-patients") << "" << "I" << false << false << "3450.50" << "3450.50";
        QTest::newRow("gross, out-patients") << "" << "O" << false << false << "5333.325" << "5333.325";
        QTest::newRow("gross, dispensed") << "" << "D" << false << false << "8783.825" << "8783.825";
        QTest::newRow("net, all") << "" << "A" << true << false << "8783.825" << "8633.795";
        QTest::newRow("net, all, tax") << "" << "A" << true << true << "8783.825" << "8108.79";
        QTest::newRow("net, 28, tax") << "28" << "A" << true << true << "5000.00" << "4500.00";
        // For LB, discount and tax together take 25.005 off 1450.50, which leaves 1425.495; the
        // half cent must not be rounded away in the sums.
        QTest::newRow("net, LB, tax") << "LB" << "I" << true << true << "1450.50" << "1425.495";
        QTest::newRow("cancelled X-ray") << "XR" << "A" << true << false << "0.00" << "0.00";
        QTest::newRow("SC discount") << "SC" << "A" << true << false << "0.00" << "-100.005";
    }
    void figuresAgreeWithTheLedger()
    {
        QFETCH(QString, revenue);
        QFETCH(QString, patientType);
        QFETCH(bool, net);
        QFETCH(bool, withTax);
        QFETCH(QString, gross);
        QFETCH(QString, net_);
        // The arguments are report date, code, patient type, ending date, tax flag and amounts. An
        // empty code becomes "ALL", and the sixth is "G" for gross or "N" for net.
        const Figures p = procedure(QStringLiteral("'07/08/2024', '%1', '%2', '07/09/2024', '%3', '%4'")
                                        .arg(revenue.isEmpty() ? QStringLiteral("ALL") : revenue, patientType,
                                             withTax ? QStringLiteral("Y") : QStringLiteral("N"),
                                             net ? QStringLiteral("N") : QStringLiteral("G")));
        // Dispensed charges are the same lines as those of all patients here, hence the equal
        // 8783.825 in both rows, so the ledger is read as "A".
        const Figures l = ledger(revenue, patientType == QLatin1String("D") ? QStringLiteral("A") : patientType, net, withTax);
        // The figures worked by hand come first. Without them, the procedure and the ledger sum
        // could share one mistake and still agree.
        QCOMPARE(money(p.gross), money(Currency::parse(gross)));
        QCOMPARE(money(p.net), money(Currency::parse(net_)));
        QCOMPARE(money(p.gross), money(l.gross));
        QCOMPARE(money(p.discount), money(l.discount));
        QCOMPARE(money(p.tax), money(l.tax));
        QCOMPARE(money(p.net), money(l.net));
    }

    // The bounds of the days: the last millisecond of the ending day is in,
    // the next midnight and the millisecond before the report date are out.
    void dayBounds_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("gross");
        // All rows ask for LB, in-patients, gross. Over both days that makes 1450.50, so 450.50 on
        // the ending day leaves 1000.00 for 8 July, and neither the 700.00 nor the 999.00 of the
        // days around it.
        QTest::newRow("the ending day whole") << "07/09/2024" << "07/09/2024" << "450.50";
        QTest::newRow("the next day") << "07/10/2024" << "07/10/2024" << "700.00";
        QTest::newRow("the day before") << "07/07/2024" << "07/07/2024" << "999.00";
        // The procedure does not refuse a reversed period; it finds no amounts and the sums stay
        // zero. The message to the user comes from the window.
        QTest::newRow("reversed") << "07/09/2024" << "07/08/2024" << "0.00";
    }
    void dayBounds()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, gross);
        const Figures p = procedure(QStringLiteral("'%1', 'LB', 'I', '%2', 'N', 'G'").arg(from, to));
        QCOMPARE(money(p.gross), money(Currency::parse(gross)));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("message");
        // Each row spoils a single argument and leaves the others valid, so the message can only
        // be about that one. The first four rows also leave out the sixth argument.
        QTest::newRow("patient type") << "'07/08/2024', 'ALL', 'X', '07/09/2024', 'N'" << "patient type 'X' is not I, O, A or D";
        QTest::newRow("no report date") << "'', 'ALL', 'A', '07/09/2024', 'N'" << "no report date";
        QTest::newRow("no ending date") << "'07/08/2024', 'ALL', 'A', '', 'N'" << "no ending date";
        QTest::newRow("tax flag") << "'07/08/2024', 'ALL', 'A', '07/09/2024', 'X'" << "withholding tax 'X' is not Y or N";
        QTest::newRow("amounts") << "'07/08/2024', 'ALL', 'A', '07/09/2024', 'N', 'X'" << "amounts 'X' are not G";
    }
    void refusals()
    {
        QFETCH(QString, args);
        QFETCH(QString, message);
        try {
            SharedConnectionPtr()->execute(db::HandWritten(QStringLiteral("Billing..sp_Zeva_RepDailyRevenueCharges ") + args));
            QFAIL("accepted");
        } catch (const std::exception &e) {
            // The message is looked for inside the error text, so whatever is put around it does
            // not matter.
            QVERIFY2(QString::fromUtf8(e.what()).contains(message), e.what());
        }
    }

    // Every read of the line tables goes through an index.
    void readsThroughIndexes_data()
    {
        QTest::addColumn<QString>("args");
        // "A" takes in both line tables, and "Y" with "N" asks for tax and discounts as well, so
        // the reads for those are checked along with the charges. The second row does the same for
        // a single code.
        QTest::newRow("every code") << "'07/08/2024', 'ALL', 'A', '07/09/2024', 'Y', 'N'";
        QTest::newRow("one code") << "'07/08/2024', '28', 'A', '07/09/2024', 'Y', 'N'";
    }
    void readsThroughIndexes()
    {
        if (testsupport::onPostgres())
            QSKIP("the embedded server's query plans; PostgreSQL plans its own");
        QFETCH(QString, args);
        const QStringList scans = fullScansOf(QStringLiteral("Billing..sp_Zeva_RepDailyRevenueCharges ") + args);
        QVERIFY2(scans.isEmpty(), qPrintable(scans.join(QLatin1Char('\n'))));
    }
};

// Builds the main function with a QApplication, which the widgets need. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestIncomeReport)
#include "test_income_report.moc"
