// The statement, unpaid-bills-by-period, monthly-summary and subsidiary
// ledger windows driven by their controls: template, values, caption and
// export question per selector, client and option, and their field rules.

#include "ReceivableFixture.h"

#include "app/ModAR.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "reports/receivables/ReceivableForms.h"
#include "reports/receivables/frmMonthlySummaryOfAR.h"
#include "reports/receivables/frmStatementOfAccounts.h"
#include "reports/receivables/frmSubsidiary.h"
#include "reports/receivables/frmUnpaidBills_byPeriod.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;
using namespace receivablefixture;

namespace {
// Looked for among the texts ScriptedUi collects; the tests that check it expect it for client KQF
// and for no other client.
const QString kExport = QStringLiteral("Do you wish to export the report?");
const QString Addr = QStringLiteral("12 Rizal Avenue, Quezon City");
// B and E are the printed form, month first, of the dates the tests put in the pickers:
// QDate(2024, 1, 1) and QDate(2024, 6, 30). Change a date and its text together.
const QString B = QStringLiteral("01/01/2024");
const QString E = QStringLiteral("06/30/2024");
} // namespace

// Each test gets a window with get<>(), fills its controls and hands the OK click to print() as a
// lambda; the returned Printed tells whether a report was shown and with which template, values
// and title. Qt Test runs the private slots as tests, taking the rows of a test from the slot of
// the same name ending in _data. ClientName is global and steers the choice of template, so a test
// that needs a certain client sets it before opening the window.
class TestReceivableWindows : public QObject {
    Q_OBJECT

    Database m_db;

    // Opens the statement window for one report type with the period January to June 2024.
    // ReportType and the frames are set before the window is shown. Callers set ClientName first,
    // since some boxes already depend on the client when the window opens, as
    // cutOffAndSalarySummary shows.
    frmStatementOfAccounts &statement(const QString &reportType, bool users = false)
    {
        auto &f = get<frmStatementOfAccounts>();
        f.ReportType = reportType;
        // Reports that go by user swap the frames: Frame3 is shown in place of Frame2 before the
        // window opens.
        if (users) {
            setVisible(f.Frame3, true);
            setVisible(f.Frame2, false);
        }
        showActive(f);
        // Set after showing, so this period stands whatever the opening put in the pickers.
        f.dtpBeginningDate->setDate(QDate(2024, 1, 1));
        f.dtpEndingDate->setDate(QDate(2024, 6, 30));
        return f;
    }

private slots:
    // Qt Test calls this once, ahead of the first init().
    void initTestCase() { registerReceivableForms(); }

    // Called before each test function and, in data-driven tests, before each row, so windows,
    // database and program globals are set up anew every time. Tests that leave ClientName alone
    // rely on the setup made here with ZZZ.
    void init()
    {
        resetForms();
        m_db.fresh();
        programGlobals(QStringLiteral("ZZZ"));
    }

    // Qt Test also runs this when a check has failed and left the test early, so the database is
    // closed before the next init().
    void cleanup() { closeDatabase(); }

    // --- statements and aging by company -------------------------------------

    void statementDispatch_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("reportType");
        QTest::addColumn<QString>("checks"); // C cut-off, V Varnok, D details, S salary summary (ticked when listed)
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("closes");
        // The eight leading values shared by the statement rows: account, address, period,
        // signatory, signatory's title, company and company address. Each row appends its report
        // type as the ninth value and one more as the tenth.
        const QStringList soa{"C001", Addr, B, E, "ANA REYES", "Credit and Collection Head", "ACME CORPORATION",
                              "1 AYALA AVE., MAKATI"};
        QTest::newRow("I, cut-off") << "ZZZ" << "I" << "C" << "OverAllStatementOfAccount_CutOff.rpt"
                                    << soa + QStringList{"I", "ST. LUKE'S HOSPITAL"} << "" << false;
        QTest::newRow("A, plain") << "ZZZ" << "A" << "" << "OverAllStatementOfAccount.rpt"
                                  << soa + QStringList{"A", "ST. LUKE'S HOSPITAL"} << "" << false;
        // With "CVD" the cut-off, Varnok and details boxes are all ticked and the details template
        // is expected.
        QTest::newRow("O, Varnok, cut-off, details") << "KQF" << "O" << "CVD" << "VarnokFoundation_withCutOff_Details.rpt"
                                                     << soa + QStringList{"O", "ST. LUKE'S HOSPITAL"} << "" << false;
        // Without the cut-off the details tick makes no difference to the template: "VD" expects
        // plain VarnokFoundation.rpt.
        QTest::newRow("A, Varnok without cut-off") << "KQF" << "A" << "VD" << "VarnokFoundation.rpt"
                                                   << soa + QStringList{"A", "ST. LUKE'S HOSPITAL"} << "" << false;
        // For NRQ the tenth value is "0", where the other statement rows carry the hospital name.
        QTest::newRow("NRQ, salary summary") << "NRQ" << "I" << "S" << "StatementOfAccountII.rpt" << soa + QStringList{"I", "0"}
                                             << "" << false;
        // The row ticks only the cut-off; the NRQ format box is left as the opening set it.
        QTest::newRow("NRQ format") << "NRQ" << "I" << "C" << "StatementOfAccount.rpt" << soa + QStringList{"I", "0"} << ""
                                    << false;
        // The aging reports start with the period, so the account moves from first to third place.
        // F and G pass the same four values and differ only in template and caption.
        QTest::newRow("F") << "HQTNB" << "F" << "" << "AgingDetailedVer2.rpt" << QStringList{B, E, "C001", Addr}
                           << "Aging Detailed (Reports Format)" << false;
        QTest::newRow("G") << "HQTNB" << "G" << "" << "AgingSummaryVer2.rpt" << QStringList{B, E, "C001", Addr}
                           << "Aging Summarized (Reports Format)" << false;
        QTest::newRow("D") << "HQTNB" << "D" << "" << "Aging_Invoice.rpt"
                           << QStringList{B, E, "C001", "1", Addr, "ACME CORPORATION", "1 AYALA AVE., MAKATI", "ROSA L. BAUTISTA",
                                          "LUIS TAN", "ANA REYES", "JUAN LUNA"}
                           << "Aging by Company With Invoice Number ACME CORPORATION" << false;
        // C passes no account code among these values; the address follows the period directly.
        QTest::newRow("C") << "ZZZ" << "C" << "" << "Aging.rpt"
                           << QStringList{B, E, Addr, "ACME CORPORATION", "1 AYALA AVE., MAKATI", "ROSA L. BAUTISTA", "ANA REYES", "ANA REYES"}
                           << "Aging by CompanyACME CORPORATION" << false;
    }
    void statementDispatch()
    {
        QFETCH(QString, client);
        QFETCH(QString, reportType);
        QFETCH(QString, checks);
        QFETCH(QString, file);
        QFETCH(QStringList, values);
        QFETCH(QString, caption);
        QFETCH(bool, closes);
        // Must precede statement(), which opens the window.
        ClientName = client;
        ScriptedUi ui;
        // Declines the export question, after which the report is still expected in the viewer, so
        // p.shown holds for KQF too.
        ui.answer(Answer::No);
        auto &f = statement(reportType);
        setText(f.txtAccount(0), QStringLiteral("C001"));
        setText(f.txtCollector(0), QStringLiteral("S01"));
        // Moves the focus into the collector box and out again so that its leave handling runs on
        // S01. CertifierTitle is expected to be filled by then, ahead of the print that passes it
        // as the sixth value.
        f.txtCollector(0)->setFocus();
        SetFocus(f.txtAccount(0));
        QCOMPARE(f.CertifierTitle, QStringLiteral("Credit and Collection Head"));
        // Boxes not listed are cleared explicitly, because some may open ticked. Cut-off and
        // salary summary clear each other when ticked, so no row lists both: "S" first sets the
        // cut-off to 0, then ticks the summary.
        setValue(f.chkVarnok, checks.contains(QLatin1Char('V')) ? 1 : 0);
        setValue(f.chkVarnokDetails, checks.contains(QLatin1Char('D')) ? 1 : 0);
        setValue(f.chkCutOff, checks.contains(QLatin1Char('C')) ? 1 : 0);
        setValue(f.chkSDSummary, checks.contains(QLatin1Char('S')) ? 1 : 0);
        const Printed p = print([&] { f.optOptions(0)->click(); });
        QVERIFY(p.shown);
        QCOMPARE(p.templateName(), file);
        // Only the leading values are compared, as many as the row lists; further ones the report
        // receives are ignored. A shorter list still fails.
        QCOMPARE(p.values.mid(0, values.size()), values);
        QCOMPARE(p.title, caption);
        QCOMPARE(ui.texts().contains(kExport), client == QLatin1String("KQF"));
        // False in all rows: these reports leave the window open, unlike the endorsement below.
        QCOMPARE(!f.isLoaded(), closes);
    }

    // Transmittals go by user; the window closes before the viewer.
    void endorsement()
    {
        ScriptedUi ui;
        auto &f = statement(QStringLiteral("Endorsement Detailed"), true);
        QCOMPARE(Text(f.lblTitle), QStringLiteral("Endorsement Detailed"));
        f.optUserOption(1)->click();
        setText(f.txtUserID(0), QStringLiteral("E999"));
        // Leaving the code box for the OK button is what triggers the check of the user code.
        f.txtUserID(0)->setFocus();
        SetFocus(f.optOptions(0));
        // An unknown user code is refused even though the name function answers.
        QVERIFY(ui.texts().contains(QStringLiteral("Invalid User Code entered.")));
        setText(f.txtUserID(0), QStringLiteral("E100"));
        SetFocus(f.optOptions(0));
        // For a known code the second box gets filled; only that it is not empty is checked.
        QVERIFY(!Text(f.txtUserID(1)).isEmpty());
        const Printed p = print([&] { f.optOptions(0)->click(); });
        QCOMPARE(p.templateName(), QStringLiteral("TransmittalDetails.rpt"));
        // The whole list is compared here, so an extra value would fail as well.
        QCOMPARE(p.values, (QStringList{B, E, "E100", "ST. LUKE'S HOSPITAL", Addr}));
        QCOMPARE(p.title, QStringLiteral("Endorsement Detailed"));
        QVERIFY(!f.isLoaded());
    }

    // "All" prints every account, whatever the disabled box still holds; the
    // signatory's title starts empty with its boxes at every opening.
    void statementAllAndTitle()
    {
        ScriptedUi ui;
        auto &f = statement(QStringLiteral("I"));
        f.CertifierTitle = QStringLiteral("OLD TITLE");
        // The window is unloaded and opened again, so OLD TITLE would show up in g if the title
        // outlived the unload.
        f.unload();
        auto &g = statement(QStringLiteral("I"));
        QCOMPARE(g.CertifierTitle, QString());
        setText(g.txtAccount(0), QStringLiteral("12345"));
        // The account is typed before "All" is chosen, so the box still has a text that the report
        // must not use.
        g.optOption(0)->click();
        const Printed p = print([&] { g.optOptions(0)->click(); });
        // Places 0 and 5 are the account and the title, where statementDispatch expects C001 and
        // the credit head's title. No collector is entered here, so the title stays empty.
        QCOMPARE(p.values.value(0), QString());
        QCOMPARE(p.values.value(5), QString());
    }

    // Checking the cut-off clears the salary summary and the reverse.
    void cutOffAndSalarySummary()
    {
        ClientName = QStringLiteral("NRQ");
        auto &f = statement(QStringLiteral("A"));
        // For NRQ both boxes are already ticked when the window opens, which gives the first step
        // below something to clear.
        QCOMPARE(Value(f.chkNRQFormat), 1);
        QCOMPARE(Value(f.chkCutOff), 1);
        setValue(f.chkSDSummary, 1);
        QCOMPARE(Value(f.chkCutOff), 0);
        setValue(f.chkCutOff, 1);
        QCOMPARE(Value(f.chkSDSummary), 0);
    }

    // --- unpaid bills by period -----------------------------------------------

    void unpaidByPeriod_data()
    {
        QTest::addColumn<QString>("client");
        // Index into optOption: 0 for all accounts, 1 for a specific account, 2 for a class.
        QTest::addColumn<int>("scope");
        QTest::addColumn<bool>("consolidated");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("caption");
        // In the class rows the class code and its name, CORP and CORPORATE, take the places of
        // the account and the company.
        const QStringList acme{B, E, "C001", Addr, "ACME CORPORATION", "ROSA L. BAUTISTA", "ANA REYES"};
        const QStringList corp{B, E, "CORP", Addr, "CORPORATE", "ROSA L. BAUTISTA", "ANA REYES"};
        // The specific rows expect the beginning date a second time as eighth value; the TNX row
        // checks only the first seven.
        QTest::newRow("specific") << "ZZZ" << 1 << false << "C001" << "UnpaidBills_byPeriod.rpt" << acme + QStringList{B} << "";
        QTest::newRow("specific consolidated") << "KQF" << 1 << true << "C001" << "UnpaidBills_byPeriodConsolidated.rpt"
                                               << acme + QStringList{B} << "";
        QTest::newRow("specific TNX") << "TNX" << 1 << false << "C001" << "UnpaidBills_byPeriod_TNX.rpt" << acme << "";
        QTest::newRow("class") << "ZZZ" << 2 << false << "CORP" << "UnpaidBills_byPeriod.rpt" << corp << "";
        // A consolidated class report has its own template, with a separate one for TNX.
        // Unconsolidated, the class row uses the same template as a specific account.
        QTest::newRow("class consolidated") << "ZZZ" << 2 << true << "CORP" << "UnpaidBills_CompanySummaryConsolidated_PerClass.rpt"
                                            << corp << "";
        QTest::newRow("class TNX consolidated") << "TNX" << 2 << true << "CORP"
                                                << "UnpaidBills_CompanySummaryConsolidated_ClassTNX.rpt" << corp << "";
        // With all accounts there is no code or name to pass, only period and address, and the
        // viewer gets a caption, which the other scopes leave empty.
        QTest::newRow("all") << "ZZZ" << 0 << false << "" << "UnpaidBills_CompanySummary.rpt" << QStringList{B, E, Addr}
                             << "Unpaid Bills by Period";
        QTest::newRow("all consolidated") << "KQF" << 0 << true << "" << "UnpaidBills_CompanySummaryConsolidated.rpt"
                                          << QStringList{B, E, Addr} << "Unpaid Bills by Period";
    }
    void unpaidByPeriod()
    {
        QFETCH(QString, client);
        QFETCH(int, scope);
        QFETCH(bool, consolidated);
        QFETCH(QString, code);
        QFETCH(QString, file);
        QFETCH(QStringList, values);
        QFETCH(QString, caption);
        ClientName = client;
        ScriptedUi ui;
        ui.answer(Answer::No);
        auto &f = get<frmUnpaidBills_byPeriod>();
        showActive(f);
        f.dtpBeginningDate->setDate(QDate(2024, 1, 1));
        f.dtpEndingDate->setDate(QDate(2024, 6, 30));
        // A code typed for another scope never reaches the report.
        setText(f.txtAccount(0), QStringLiteral("H001"));
        f.optOption(scope)->click();
        // Choosing a class must empty the box of H001 and leave it open for a class code.
        if (scope == 2) {
            QVERIFY(f.txtAccount(0)->isEnabled());
            QCOMPARE(Text(f.txtAccount(0)), QString());
        }
        // Entered after the scope is clicked, since that click can clear the box.
        setText(f.txtAccount(0), code);
        setValue(f.chkConsolidate, consolidated ? 1 : 0);
        const Printed p = print([&] { f.optOptions(0)->click(); });
        QCOMPARE(p.templateName(), file);
        QCOMPARE(p.values.mid(0, values.size()), values);
        QCOMPARE(p.title, caption);
        QCOMPARE(ui.texts().contains(kExport), client == QLatin1String("KQF"));
        QVERIFY(f.isLoaded());
    }

    // --- monthly summary ----------------------------------------------------------

    void philHealthFigure_data()
    {
        // The typed text is read as the number it starts with, thousands separators dropped:
        // "1,234,567.89" gives 1234567.89, "250 pesos" gives 250, and a text without a leading
        // number gives 0.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::newRow("separators") << "1,500.00" << 1500.0;
        QTest::newRow("decimals") << "1500.50" << 1500.5;
        QTest::newRow("millions") << "1,234,567.89" << 1234567.89;
        QTest::newRow("trailing words") << "250 pesos" << 250.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("words") << "PHIC" << 0.0;
    }
    void philHealthFigure()
    {
        QFETCH(QString, typed);
        QFETCH(double, value);
        // The main window's order: the controls first, the title last.
        auto &f = get<frmMonthlySummaryOfAR>();
        setVisible(f.dtpPeriod(0), true);
        setVisible(f.dtpPeriod(1), true);
        f.ReportType = QStringLiteral("Monthly Summary of AR");
        showActive(f);
        QCOMPARE(Text(f.Label2(0)), QStringLiteral("Monthly Summary of AR"));
        f.dtpPeriod(0)->setDate(QDate(2024, 1, 1));
        f.dtpPeriod(1)->setDate(QDate(2024, 6, 30));
        setText(f.txtPhilHealth, typed);
        const Printed p = print([&] { f.cmdOptions(0)->click(); });
        QCOMPARE(p.templateName(), QStringLiteral("UnpaidBillsMonthlySummary.rpt"));
        QCOMPARE(p.values.mid(0, 3), (QStringList{B, E, Addr}));
        QCOMPARE(p.values.value(3).toDouble(), value);
        QCOMPARE(p.values.value(4), QStringLiteral("Rosa L. Bautista"));
        // The viewer's caption is a text of its own, not the ReportType shown in the window.
        QCOMPARE(p.title, QStringLiteral("Monthly Summary of Charges"));
        QVERIFY(!f.isLoaded());
    }

    // --- subsidiary ledger ----------------------------------------------------------

    void subsidiary_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("values");
        // The five values common to all clients. For HQTNB the period goes in front, which moves
        // the account from first to third place.
        const QStringList tail{"C001", "ST. LUKE'S HOSPITAL", Addr, "ACME CORPORATION", "1 Ayala Ave., Makati"};
        QTest::newRow("unpaid") << "ZZZ" << 0 << "SubsidiaryledgerUnpaid.rpt" << tail;
        QTest::newRow("fully paid") << "ZZZ" << 1 << "SubsidiaryledgerFullPaid.rpt" << tail;
        QTest::newRow("HQTNB unpaid") << "HQTNB" << 0 << "SubsidiaryledgerUnpaid.rpt" << QStringList{"02/01/2024", E} + tail;
        QTest::newRow("HQTNB fully paid") << "HQTNB" << 1 << "SubsidiaryledgerFullPaid.rpt" << QStringList{"02/01/2024", E} + tail;
    }
    void subsidiary()
    {
        QFETCH(QString, client);
        QFETCH(int, option);
        QFETCH(QString, file);
        QFETCH(QStringList, values);
        ClientName = client;
        ScriptedUi ui;
        auto &f = get<frmSubsidiary>();
        // Unlike in the other windows, the option is chosen before the window is shown.
        setValue(f.optOption(option), 1);
        f.show();
        // Only HQTNB gets the period pickers, so the dates are set for that client alone.
        QCOMPARE(Visible(f.dtStartDate), client == QLatin1String("HQTNB"));
        if (client == QLatin1String("HQTNB")) {
            f.dtStartDate->setDate(QDate(2024, 2, 1));
            f.dtEndDate->setDate(QDate(2024, 6, 30));
        }
        setText(f.txtAccount(0), QStringLiteral("C001"));
        const Printed p = print([&] { f.optOptions(0)->click(); });
        QCOMPARE(p.templateName(), file);
        // The full list is compared, which also shows that ZZZ passes no period.
        QCOMPARE(p.values, values);
        QCOMPARE(p.title, QStringLiteral("SUBSIDIARY LEDGER "));
        QVERIFY(f.isLoaded());
    }

    // An invalid period stops OK with its message; Cancel closes regardless.
    void subsidiaryPeriod()
    {
        // The period can be tested only with this client, as the pickers are hidden for ZZZ.
        ClientName = QStringLiteral("HQTNB");
        ScriptedUi ui;
        auto &f = get<frmSubsidiary>();
        f.show();
        // The start lies before the end, so this is not a reversed period; the end is one day in
        // the future. Both follow the current date to keep it so on whatever day the test runs.
        f.dtStartDate->setDate(QDate::currentDate());
        f.dtEndDate->setDate(QDate::currentDate().addDays(1));
        const Printed p = print([&] { f.optOptions(0)->click(); });
        QVERIFY(!p.shown);
        QVERIFY(ui.texts().contains(QStringLiteral("Invalid Report Period...")));
        // The second button is Cancel; the invalid dates are still in the pickers when it is
        // clicked.
        f.optOptions(1)->click();
        QVERIFY(!f.isLoaded());
    }
};

// Supplies main() and runs the class. The .moc include after it is needed because a class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestReceivableWindows)
#include "test_receivable_windows.moc"
