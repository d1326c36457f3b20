// The aging window driven by its controls: the template, the values, the
// caption and the export question of each selector, client and option; the
// period rule; the code pairs; the activation presets; the summary of
// accounts with its remarks per report date and its working table.

#include "ReceivableFixture.h"

#include "app/ModAR.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "program/commands/MainCommands.h"
#include "reports/receivables/ReceivableForms.h"
#include "reports/receivables/frmAging.h"

#include <QTemporaryDir>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

using namespace forms;
using namespace receivablefixture;

namespace {

const QString kExport = QStringLiteral("Do you wish to export the report?");
const QString S = QStringLiteral("01/01/2024");
const QString E = QStringLiteral("06/30/2024");
// The aging reports get the end of the period with its last moment, the schedule by age and the
// diagnosis summary the bare date in E.
const QString Eplus = QStringLiteral("06/30/2024 23:59:59.99");
const QString Addr = QStringLiteral("12 Rizal Avenue, Quezon City");

} // namespace

// A test opens the window for one report type, works its controls, and clicks OK inside print(),
// which hands back the template, values and title of the report. What the program asked or told
// the user is read from the ScriptedUi, and what it sent to the database from m_db. Answers must
// be queued before the click that brings up the question.
class TestAgingWindow : public QObject {
    Q_OBJECT

    Database m_db;
    // The home the exports land in (the documents folder, else the home):
    // the test's own, never the user's.
    QTemporaryDir m_home;

    // The report type is set before the window is shown, because activation sets the controls up
    // for it. The dates come afterwards and lie in the past, so the period rule lets them through
    // unless a test changes them. The reference is still used after OK, to ask whether the form is
    // loaded.
    frmAging &open(const QString &reportType)
    {
        auto &f = get<frmAging>();
        f.ReportType = reportType;
        showActive(f);
        f.dtpPeriod(0)->setDate(QDate(2024, 1, 1));
        f.dtpPeriod(1)->setDate(QDate(2024, 6, 30));
        return f;
    }

    // The list is searched for the whole text, so a message that differs in one character counts
    // as not asked.
    static bool asked(const ScriptedUi &ui, const QString &text)
    {
        return ui.texts().contains(text);
    }

private slots:
    void initTestCase()
    {
        // The environment is changed before a form is registered or opened. The configuration
        // directory moves along with the home, because on Linux the user's own settings there can
        // name another documents folder.
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
        registerReceivableForms();
    }

    // This runs before each data row too, so no row sees the forms, records or client of the one
    // before. A test for another client sets ClientName after this.
    void init()
    {
        resetForms();
        m_db.fresh();
        programGlobals(QStringLiteral("ZZZ"));
    }

    void cleanup() { closeDatabase(); }
    // Every export question was answered No: nothing was written into the home.
    void cleanupTestCase() { QCOMPARE(QDir(m_home.path()).entryList({QStringLiteral("*.xlsx")}, QDir::Files), QStringList()); }

    // Selector x client x switches -> template, values, caption, export question.
    void dispatch_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("reportType");
        QTest::addColumn<QString>("checks"); // N new format, A address, P fees, C cut-off (ticked when listed)
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("exportAsked");

        // The first row gives the selector in mixed case and the others in capitals, and the same
        // caption is expected for both: the case of the selector must not matter.
        const QString D = QStringLiteral("AGING - DETAIL REPORT");
        // In the detail reports position 3 is the company code and 4 the class, both empty here.
        // Positions 5, 6 and 7 are the switches for fees, new format and address, so "NPC" gives
        // 1, 1, 0.
        QStringList all{S, Eplus, Addr, "", "", "1", "1", "0"};
        QTest::newRow("detail, new format, fees") << "ZZZ" << "Aging - Detail Report" << "NPC" << "Aging_WAdd_Ver2_PFNew.rpt" << all
                                                << "Aging - Detail Report" << true;
        QTest::newRow("detail, new format, no fees") << "ZZZ" << D << "NC" << "AgingWAdd_Ver2.rpt"
                                                     << QStringList{S, Eplus, Addr, "", "", "0", "1", "0"} << "Aging - Detail Report" << true;
        QTest::newRow("detail, old format, fees") << "ZZZ" << D << "P" << "Aging_PF_Ver2.rpt"
                                                  << QStringList{S, Eplus, Addr, "", "", "1", "0", "0"} << "Aging - Detail Report" << true;
        // "AP" without N gives 1, 0, 1 at the end: fees on, new format off, address on.
        QTest::newRow("detail, old format, address, fees") << "ZZZ" << D << "AP" << "Aging_PFWAdd_Ver2.rpt"
                                                           << QStringList{S, Eplus, Addr, "", "", "1", "0", "1"} << "Aging - Detail Report" << true;
        QTest::newRow("detail, old format, plain") << "ZZZ" << D << "" << "Aging_Ver2.rpt"
                                                   << QStringList{S, Eplus, Addr, "", "", "0", "0", "0"} << "Aging - Detail Report" << true;
        // This row and the next tick the same boxes and expect the same values as the first row.
        // Only the client differs, and with it the template.
        QTest::newRow("detail NRQ without address") << "NRQ" << D << "NPC" << "AgingWAdd_Ver2.rpt" << all << "Aging - Detail Report" << true;
        QTest::newRow("detail TNX") << "TNX" << D << "NPC" << "Aging.rpt" << all << "Aging - Detail Report" << true;
        // Seven values, without the address switch at the end. dispatch() compares just as many
        // leading values as a row lists.
        QStringList hosp{S, Eplus, Addr, "", "", "1", "1"};
        QTest::newRow("hospital new format") << "NRQ" << "Aging - Detail Report Hospital" << "NPC" << "Aging_Ver2NRQ.rpt" << hosp
                                             << "Aging - Detail Report New Version" << true;
        // N is not ticked, yet the same values are expected as in the row above. For this selector
        // the 1 in position 6 does not follow the box as it does in the detail rows.
        QTest::newRow("hospital old format, fees") << "ZZZ" << "Aging - Detail Report Hospital" << "PC" << "Aging_PFWAdd_Ver2.rpt" << hosp
                                                   << "Aging - Detail Report New Version" << true;
        // The summary carries "E100" in position 7, where the detail report has its address
        // switch.
        QStringList sum{S, Eplus, Addr, "", "", "1", "1", "E100"};
        QTest::newRow("summary NRQ") << "NRQ" << "Aging - Summary Report" << "NPC" << "AgingSummary_Ver2.rpt" << sum
                                     << "Aging - Summary Report" << true;
        QTest::newRow("summary TNX") << "TNX" << "Aging - Summary Report" << "NPC" << "AgingSummary.rpt" << sum
                                     << "Aging - Summary Report" << true;
        // With fees ticked, this client gets the PF template, while NRQ with the same boxes gets
        // AgingSummary_Ver2.rpt.
        QTest::newRow("summary, fees") << "ZZZ" << "Aging - Summary Report" << "NPC" << "AgingSummary_PF_Ver2.rpt" << sum
                                       << "Aging - Summary Report" << true;
        QTest::newRow("summary, no fees") << "KQF" << "Aging - Summary Report" << "NC" << "AgingSummary_Ver2.rpt"
                                          << QStringList{S, Eplus, Addr, "", "", "0", "1", "E100"} << "Aging - Summary Report" << true;
        // The schedule has an order of its own: the bare end date in position 1 and the address in
        // position 4, after two empty values.
        QTest::newRow("schedule by age, KQF") << "KQF" << "Receivable Schedule By Age" << "" << "AgingByYear.rpt"
                                              << QStringList{S, E, "", "", Addr, "Rosa L. Bautista"}
                                              << "Accounts Receivable Schedule - By Aging" << true;
        // The same report as above for another client: template, values and caption stay, but no
        // export question comes up.
        QTest::newRow("schedule by age, other client") << "ZZZ" << "Receivable Schedule By Age" << "" << "AgingByYear.rpt"
                                                       << QStringList{S, E, "", "", Addr, "Rosa L. Bautista"}
                                                       << "Accounts Receivable Schedule - By Aging" << false;
    }
    void dispatch()
    {
        QFETCH(QString, client);
        QFETCH(QString, reportType);
        QFETCH(QString, checks);
        QFETCH(QString, file);
        QFETCH(QStringList, values);
        QFETCH(QString, caption);
        QFETCH(bool, exportAsked);
        // The client is set before the window opens, so that activation and the click on OK both
        // see it.
        ClientName = client;
        ScriptedUi ui;
        ui.answer(Answer::No);
        auto &f = open(reportType);
        // Each box is set or cleared explicitly, so nothing that activation ticked can slip into a
        // row that does not list its letter.
        setValue(f.chkNewFormat, checks.contains(QLatin1Char('N')) ? 1 : 0);
        setValue(f.chkWAdd, checks.contains(QLatin1Char('A')) ? 1 : 0);
        setValue(f.chkWithPF, checks.contains(QLatin1Char('P')) ? 1 : 0);
        setValue(f.chkWithCutoff, checks.contains(QLatin1Char('C')) ? 1 : 0);
        const Printed p = print([&] { f.optOptions(0)->click(); });
        QVERIFY(p.shown);
        QCOMPARE(p.templateName(), file);
        // Only the leading values named by the row are compared; a report may carry more after
        // them.
        QCOMPARE(p.values.mid(0, values.size()), values);
        QCOMPARE(p.title, caption);
        QCOMPARE(asked(ui, kExport), exportAsked);
        // The window is gone before the export question and the viewer.
        QVERIFY(!f.isLoaded());
    }

    // The diagnosis summary: class only, the balance threshold, its own caption, no group tree.
    void diagnosisSummary()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("Summary of Patients with Diagnosis"));
        // By company and all are closed here, which leaves the class as the one choice, already
        // selected.
        QVERIFY(!f.optOption(0)->isEnabled());
        QVERIFY(!f.optOption(1)->isEnabled());
        QCOMPARE(Value(f.optOption(2)), 1);
        QVERIFY(Visible(f.txtBalance));
        QVERIFY(!Visible(f.chkWithPF));
        setText(f.txtClass(0), QStringLiteral("CORP"));
        setText(f.txtBalance, QStringLiteral("4,000.00"));
        const Printed p = print([&] { f.optOptions(0)->click(); });
        QCOMPARE(p.templateName(), QStringLiteral("SummaryOfPatientWithDiagnosis.rpt"));
        // The class stands in position 3 here, not in 4 as in the aging reports.
        QCOMPARE(p.values.mid(0, 5), (QStringList{S, E, Addr, "CORP", ""}));
        QCOMPARE(p.values.value(5).toDouble(), 4000.0);
        QCOMPARE(p.title, QStringLiteral("Summary of Patients with Diagnosis"));
        QVERIFY(!asked(ui, kExport));
    }

    // Each activation of the employees' aging sets the class back to "E" and ticks the fees.
    void employeesPresets()
    {
        ScriptedUi ui;
        // The test touches neither the class nor the fees box, so the values checked below come
        // from activation alone.
        auto &f = open(QStringLiteral("Aging - Employees"));
        QCOMPARE(Text(f.txtClass(0)), QStringLiteral("E"));
        QCOMPARE(Value(f.chkWithPF), 1);
        QVERIFY(!f.optOption(0)->isEnabled());
        const Printed p = print([&] { f.optOptions(0)->click(); });
        QCOMPARE(p.templateName(), QStringLiteral("Aging_PF_Employee.rpt"));
        QCOMPARE(p.values.value(4), QStringLiteral("E"));
    }

    // A period ending after today, or starting after its end, is refused on OK;
    // Cancel always closes, whatever the dates.
    void period_data()
    {
        // Both offsets are days counted from today, so the rows keep their meaning whenever the
        // test runs.
        QTest::addColumn<int>("startOffset");
        QTest::addColumn<int>("endOffset");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ends today") << -10 << 0 << true;
        QTest::newRow("one day") << 0 << 0 << true;
        QTest::newRow("ends tomorrow") << -10 << 1 << false;
        // Both days are past, so only the order of the two can cause the refusal.
        QTest::newRow("start after end") << -1 << -2 << false;
    }
    void period()
    {
        QFETCH(int, startOffset);
        QFETCH(int, endOffset);
        QFETCH(bool, valid);
        const QDate today = QDate::currentDate();
        ScriptedUi ui;
        // An answer is queued only for a valid period, since a refused one never gets as far as
        // the export question.
        if (valid)
            ui.answer(Answer::No);
        auto &f = open(QStringLiteral("Aging - Detail Report"));
        f.dtpPeriod(0)->setDate(today.addDays(startOffset));
        f.dtpPeriod(1)->setDate(today.addDays(endOffset));
        const Printed p = print([&] { f.optOptions(0)->click(); });
        QCOMPARE(p.shown, valid);
        QCOMPARE(ui.texts().contains(QStringLiteral("Invalid Report Period...")), !valid);
        // After a refusal the window stays open for the dates to be corrected. The second button
        // is then clicked with the wrong dates still in place and must close it all the same.
        if (!valid) {
            QVERIFY(f.isLoaded());
            f.optOptions(1)->click();
            QVERIFY(!f.isLoaded());
        }
    }

    // The company code: a number passes as typed, a code the picker does not
    // know empties the pair and keeps the focus; "All" sends no code typed before.
    void companyCode()
    {
        ScriptedUi ui;
        auto &f = open(QStringLiteral("Aging - Detail Report"));
        f.optOption(1)->click();
        QVERIFY(f.txtAccount(0)->isEnabled());
        // The blanks around the number are deliberate: it must still pass as a number and not go
        // to the look-up.
        setText(f.txtAccount(0), QStringLiteral(" 12345 "));
        setText(f.txtAccount(1), QStringLiteral("KEPT"));
        // The check runs when the box loses the focus, so the box needs the focus first. "KEPT"
        // would have been replaced or emptied had the number been looked up.
        f.txtAccount(0)->setFocus();
        SetFocus(f.chkWithPF);
        QCOMPARE(Text(f.txtAccount(1)), QStringLiteral("KEPT"));
        // Here the look-up is started by the button instead of by leaving the box, and it fills in
        // the name.
        setText(f.txtAccount(0), QStringLiteral("C001"));
        f.cmdFind->click();
        QCOMPARE(Text(f.txtAccount(1)), QStringLiteral("ACME CORPORATION"));
        // The "..." button's look-up flag ends with its own check.
        QVERIFY(!BrowseLookup);
        // A code nobody knows empties the pair and keeps the focus.
        setText(f.txtAccount(0), QStringLiteral("NOSUCH"));
        f.txtAccount(0)->setFocus();
        SetFocus(f.chkWithPF);
        QVERIFY(ui.texts().contains(QStringLiteral("Account Code does not exist...")));
        QCOMPARE(Text(f.txtAccount(1)), QString());
        QCOMPARE(QApplication::focusWidget(), f.txtAccount(0));
        // The unknown code has emptied the pair, so a known one is put back before the report is
        // printed.
        setText(f.txtAccount(0), QStringLiteral("C001"));
        f.cmdFind->click();
        // Each report's export question answered No: no file is written.
        ui.answer(Answer::No);
        const Printed company = print([&] { f.optOptions(0)->click(); });
        QCOMPARE(company.values.value(3), QStringLiteral("C001"));

        auto &g = open(QStringLiteral("Aging - Detail Report"));
        g.optOption(1)->click();
        setText(g.txtAccount(0), QStringLiteral("C001"));
        // Going back to "All" must clear the code just typed; otherwise the report would quietly
        // be limited to C001.
        g.optOption(0)->click();
        QCOMPARE(Text(g.txtAccount(0)), QString());
        ui.answer(Answer::No);
        const Printed all = print([&] { g.optOptions(0)->click(); });
        QCOMPARE(all.values.value(3), QString());
        QCOMPARE(all.values.value(4), QString());
        // Two answers were queued for two reports, so none left over means the export question
        // came up both times.
        QCOMPARE(ui.unusedAnswers(), 0);
    }

    void balanceThreshold_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("refused");
        QTest::newRow("plain") << "1500" << "1,500.00" << false;
        // Commas in the typed number are accepted and the decimals filled up to two: "12,345.5"
        // becomes "12,345.50".
        QTest::newRow("separators") << "12,345.5" << "12,345.50" << false;
        QTest::newRow("words") << "ABC" << "0.00" << true;
    }
    void balanceThreshold()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, refused);
        ScriptedUi ui;
        auto &f = open(QStringLiteral("Summary of Patients with Diagnosis"));
        setText(f.txtBalance, typed);
        f.txtBalance->setFocus();
        // Moving to the date field makes the balance box check and format its text. Words bring
        // the message and leave "0.00".
        SetFocus(f.dtpPeriod(1));
        QCOMPARE(Text(f.txtBalance), shown);
        QCOMPARE(ui.texts().contains(QStringLiteral("Invalid number!")), refused);
    }

    // The summary of accounts: the main window's layout, the remarks of the
    // report date (a date without remarks shows none), the four templates
    // and the working table of the payment cut-off.
    void summaryOfAccounts_data()
    {
        // The first column is the object name of the radio button, which the test uses to find the
        // control.
        QTest::addColumn<QString>("cutOff");
        QTest::addColumn<bool>("company");
        QTest::addColumn<QString>("file");
        QTest::newRow("all, none") << "optNone" << false << "SummaryOfAccounts.rpt";
        QTest::newRow("company, none") << "optNone" << true << "SummaryOfAccountsCompanyPFPayment.rpt";
        QTest::newRow("company, transaction") << "optTrans" << true << "SummaryOfAccountsCompany.rpt";
        // The payment cut-off is the one row that expects the working table to be filled before
        // its report.
        QTest::newRow("payment") << "optPayment" << false << "SummaryOfAccountsCompanyBeginBal_withDumpTable.rpt";
    }
    void summaryOfAccounts()
    {
        QFETCH(QString, cutOff);
        QFETCH(bool, company);
        QFETCH(QString, file);
        ClientName = QStringLiteral("KQF");
        ScriptedUi ui;
        ui.answer(Answer::No);
        // The window is prepared as the main window does it, then given its report type, and only
        // then shown. That is why open() is not used here.
        commands::InitializefrmAging();
        auto &f = get<frmAging>();
        setVisible(f.optOption(0), false);
        f.ReportType = QStringLiteral("SUMMARY OF ACCOUNTS");
        showActive(f);
        QVERIFY(Visible(f.fraRemarks));
        QCOMPARE(Text(f.lblTitle), QStringLiteral("SUMMARY OF ACCOUNTS"));
        // The remarks for 06/28 come with the fixture. Going on to 06/27 must empty the box, or
        // the text of one date would be saved under another.
        f.dtpPeriod(1)->setDate(QDate(2024, 6, 28));
        QCOMPARE(Text(f.txtRemarks), QStringLiteral("MONTH-END CLOSING"));
        f.dtpPeriod(1)->setDate(QDate(2024, 6, 27));
        QCOMPARE(Text(f.txtRemarks), QString());
        // The apostrophe is there to show that it is doubled in the command: O'NEIL is sent as
        // O''NEIL.
        setText(f.txtRemarks, QStringLiteral("CHECKED BY O'NEIL"));
        if (company) {
            f.optOption(1)->click();
            setText(f.txtAccount(0), QStringLiteral("C001"));
        }
        setValue(f.ctl<QRadioButton>(cutOff), 1);
        // Commands from opening the window and changing dates are dropped, so the checks below see
        // only what OK sends.
        m_db.clearCommands();
        const Printed p = print([&] { f.optOptions(0)->click(); }, true);
        QCOMPARE(p.templateName(), file);
        QCOMPARE(p.title, QStringLiteral("Summary of Accounts"));
        QVERIFY(asked(ui, kExport));
        // The comparison is with a list of one, so the remarks must be saved exactly once, under
        // the date shown.
        QCOMPARE(m_db.sent(QStringLiteral("sp_Zeva_InsertSummaryofAccounts")),
                 QStringList{QStringLiteral(" Billing..sp_Zeva_InsertSummaryofAccounts '06/27/2024', 'CHECKED BY O''NEIL'")});
        const QString A = company ? QStringLiteral("C001") : QString();
        // The payment report gets no company code among its values. The code goes to the
        // working-table procedure instead, as its third argument, empty here because this row
        // takes all companies. The other three reports read the code from their own values and
        // must leave the working table alone.
        if (cutOff == QLatin1String("optPayment")) {
            QCOMPARE(p.values, (QStringList{"ST. LUKE'S HOSPITAL", Addr, "06/27/2024", "Rosa L. Bautista", "E100",
                                            "06/27/2024 23:59:59.99"}));
            QCOMPARE(m_db.sent(QStringLiteral("DumpTable")),
                     QStringList{QStringLiteral("Billing..sp_ZEVA_SummaryOfAccounts_Balance_DumpTable '06/27/2024', "
                                                "'06/27/2024 23:59:59.99', '', 'E100'")});
        } else {
            QCOMPARE(p.values, (QStringList{"06/27/2024", "06/27/2024 23:59:59.99", A, "ST. LUKE'S HOSPITAL", Addr,
                                            "06/27/2024", "Rosa L. Bautista"}));
            QVERIFY(m_db.sent(QStringLiteral("DumpTable")).isEmpty());
        }
        // The remarks saved under the date come back when the date is chosen again.
        auto &again = get<frmAging>();
        // This window is never shown: setting the date is enough to fetch the remarks, so what
        // comes back was read from the database and not left over on the form.
        commands::InitializefrmAging();
        again.ReportType = QStringLiteral("SUMMARY OF ACCOUNTS");
        again.dtpPeriod(1)->setDate(QDate(2024, 6, 27));
        QCOMPARE(Text(again.txtRemarks), QStringLiteral("CHECKED BY O'NEIL"));
        // Neither button was clicked on this window, so the test unloads it itself.
        again.unload();
    }
};

QTEST_MAIN(TestAgingWindow)
#include "test_aging_window.moc"
