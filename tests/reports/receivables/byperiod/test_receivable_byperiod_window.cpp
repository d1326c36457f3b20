// The receivable report window for a date range driven by its controls
// from the main window's commands: template, values, group tree, caption
// and export question per report, client and option; the load rules; the
// account, business-class and signatory checks; the period.

#include "tests/reports/receivables/byperiod/ByPeriodFixture.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "program/commands/MainCommands.h"
#include "reports/receivables/frmAccountsReceivable_byPeriod.h"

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
// Compared as a whole text with the messages ScriptedUi records, so the wording must match the
// window's question to the letter.
const QString kExport = QStringLiteral("Do you wish to export the report?");
const QString Addr = QStringLiteral("12 Rizal Avenue, Quezon City");
const QString Co = QStringLiteral("ST. LUKE'S HOSPITAL");
// B and E are the month-first texts of the dates that open() puts in the pickers, 1 January and 30
// June 2024. A change there needs the same change here.
const QString B = QStringLiteral("01/01/2024");
const QString E = QStringLiteral("06/30/2024");
const QString kWindow = QStringLiteral("frmAccountsReceivable_byPeriod");

// Leaves BOX for the next control, so its check runs.
void leave(QWidget *box, QWidget *next)
{
    // The box takes the focus first, so that the second call is a real departure from it. Typing
    // with setText alone does not move the focus, and the check hangs on leaving.
    SetFocus(box);
    SetFocus(next);
}

} // namespace

// Drives the period window the way a user does and compares what it prints, says and shows with
// expected values. init() gives every test and every data row reset forms and a fresh database.
// The report rows go through open(), which scripts the modal window from a callback and hands back
// what was printed. The remaining tests either run main-window commands or set ReportType, show
// the window without a modal loop and move the focus to trigger its checks. ReportType has to be
// set before the window is shown, since it selects the layout and the report.
class TestReceivableByPeriodWindow : public QObject {
    Q_OBJECT

    Database m_db;

    // Opens the window as COMMAND of the main window does (or, for the two
    // commands of the additional-reports window, with REPORTTYPE first), runs
    // STEPS inside it and clicks OK, answering the viewer.
    Printed open(const QString &command, const QString &reportType, const std::function<void(frmAccountsReceivable_byPeriod &)> &steps,
                 bool csv = false)
    {
        // Filled from inside the callback below, while the command or showModal() is still waiting
        // for the window to close.
        Printed p;
        ModalScript modal;
        // The script is registered before anything opens, because opening the window blocks until
        // it is closed again.
        modal.on(kWindow, [&](Form &w) {
            auto &f = static_cast<frmAccountsReceivable_byPeriod &>(w);
            // A failed QVERIFY returns from this lambda alone, not from open(), so the caller
            // still goes on to examine p.
            QVERIFY(QTest::qWaitForWindowActive(f.window()));
            f.dtpBeginningDate->setDate(QDate(2024, 1, 1));
            f.dtpEndingDate->setDate(QDate(2024, 6, 30));
            // The steps run after the dates are set and before OK is clicked, so they see the
            // window as it will print. The test guards against an empty std::function, whose call
            // would throw.
            if (steps)
                steps(f);
            p = print([&] { f.optOptions(0)->click(); }, csv);
        });
        // With no command to run, the selector is set by hand and the window is shown directly.
        // ReportType goes in first, because the captions and the layout are already expected to
        // follow it when the steps run.
        if (command.isEmpty()) {
            auto &f = get<frmAccountsReceivable_byPeriod>();
            f.ReportType = reportType;
            f.showModal();
        } else if (!commands::RunMainCommand(command)) {
            // qFail() records the failure without leaving the function. The QFAIL macro contains a
            // bare return, which does not fit a function that returns Printed.
            QTest::qFail("the command did not run", __FILE__, __LINE__);
        }
        return p;
    }

private slots:
    // Runs once, before the first test. The form has to be registered before get() or a command
    // asks for it.
    void initTestCase() { forms::registerForm<frmAccountsReceivable_byPeriod>(); }

    // Qt Test calls this before each test function and again before each data row, so nothing a
    // row changes, such as ClientName or the selector, carries over to the next.
    void init()
    {
        resetForms();
        m_db.fresh();
        // The additional rows go into the database that fresh() has just set up, so this call has
        // to follow it.
        addByPeriodRows();
        programGlobals(QStringLiteral("ZZZ"));
        // This limit comes back as the last expected value, 2500, of the health care row.
        QMSHCLimit = Currency(2500);
    }

    void cleanup() { closeDatabase(); }

    // --- every report: template, values, tree, caption, export ----------------

    void reports_data()
    {
        // The columns must agree in name and type with the QFETCH lines of reports(), and each row
        // streams its cells in this order.
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("reportType");
        QTest::addColumn<QString>("steps"); // ';'-separated, see reports()
        QTest::addColumn<QString>("file");
        // The parameters handed to the template, as text and in the template's order. An empty
        // text means that nothing was chosen for that place.
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("tree");
        QTest::addColumn<bool>("exportAsked");
        const QString ar = QStringLiteral("Summary Report - Accounts Receivable");
        // The first name comes from the step sig:S01, and rows without that step expect an empty
        // text in its place. The second name is expected either way.
        const QStringList sig{"ANA REYES", "ROSA L. BAUTISTA"};
        // The last value tells the account kind: 3 with everything left at "All", 2 for companies,
        // 1 for personal accounts.
        QTest::newRow("receivable, at once") << "ZZZ" << "mnuAccountsReceivableDetail" << ar << ""
                                             << "AccountsReceivableDetail.rpt" << QStringList{B, E, "", Addr, "3"} << true
                                             << false;
        // Ticking the fees box changes the template here, not the values: the list has the same
        // five places as in the row above.
        QTest::newRow("receivable with fees, one company, KQF")
            << "KQF" << "mnuAccountsReceivableDetail" << ar << "pf;company;code:C001" << "AccountsReceivableDetail_WithPF.rpt"
            << QStringList{B, E, "C001", Addr, "2"} << true << true;
        // The steps run from left to right, so the personal choice comes last and wins. PERSONAL
        // takes the place of C001 and the kind goes from 2 to 1.
        QTest::newRow("receivable, personal after a company")
            << "ZZZ" << "mnuAccountsReceivableDetail" << ar << "company;code:C001;personal" << "AccountsReceivableDetail.rpt"
            << QStringList{B, E, "PERSONAL", Addr, "1"} << true << false;
        // A business class prints with kind 3, the same as all accounts. The code CORP in the
        // third place is what sets the two apart.
        QTest::newRow("receivable, business class") << "ZZZ" << "mnuAccountsReceivableDetail" << ar << "bc;code:CORP"
                                                    << "AccountsReceivableDetail.rpt" << QStringList{B, E, "CORP", Addr, "3"}
                                                    << true << false;
        // Choosing companies without typing a code still narrows the report: the code stays empty,
        // but the kind is 2 instead of 3.
        QTest::newRow("receivable, companies without a code")
            << "ZZZ" << "mnuAccountsReceivableDetail" << ar << "company" << "AccountsReceivableDetail.rpt"
            << QStringList{B, E, "", Addr, "2"} << true << false;
        // For this report the fees box does not pick another template. The fourth value is 0 with
        // the box ticked, against 1 in the summarized row below, which leaves it alone.
        QTest::newRow("company payments detailed with fees")
            << "ZZZ" << "mnuCompanyPaymentDetail" << "Company Payment - Detailed" << "pf;code:C001"
            << "CompanyPaymentDetailed.rpt" << QStringList{B, E, "C001", "0"} << true << false;
        QTest::newRow("company payments summarized") << "KQF" << "mnuCompanyPaymentSummary" << "Company Payment - Summarized"
                                                     << "" << "CompanyPaymentSummary.rpt" << QStringList{B, E, "", "1"}
                                                     << true << true;
        // The company name was not typed. It is what the window looked up when the code box was
        // left.
        QTest::newRow("health care") << "ZZZ" << "mnuQMSHCReport" << "Health Care Report" << "code:C001"
                                     << "HealthCare.rpt" << QStringList{B, E, "C001", "ACME CORPORATION", "2500"} << false
                                     << false;
        QTest::newRow("AR collection summary") << "KQF" << "mnuARCollectionSummary" << "AR Collection - Summary" << ""
                                               << "rptARCollectionSummary.rpt" << QStringList{B, E, "", Co} << false << true;
        QTest::newRow("AR collection detailed") << "KQF" << "mnuARCollectionDetailed" << "AR Collection - Detailed"
                                                << "code:C002" << "rptARCollectionDetailed.rpt"
                                                << QStringList{B, E, "C002", Co} << true << true;
        QTest::newRow("HMO detailed") << "ZZZ" << "mnuHMOARReport" << "HMO Account Receivable Report" << "code:H001;sig:S01"
                                      << "HMODetailedAccountReceivableReport.rpt"
                                      << QStringList{B, E, "H001", Co, Addr} + sig << false << false;
        // The one report here whose second signatory keeps mixed case, so sig cannot be appended
        // and both names are spelled out.
        QTest::newRow("HMO summary, names as they stand")
            << "ZZZ" << "HMOARSum" << "HMO Account Receivable Report - Summary" << "code:H001;sig:S01"
            << "HMOAccountReceivableSummary.rpt"
            << QStringList{B, E, "H001", "MEDICARD HMO", Co, Addr, "ANA REYES", "Rosa L. Bautista"} << false << false;
        QTest::newRow("untransmitted summary") << "ZZZ" << "mnuUnTransmittedSummary" << "UnTransmitted Accounts - Summary"
                                               << "sig:S01" << "UnTransmittedAccountsSummary.rpt"
                                               << QStringList{B, E, "", Co, Addr} + sig << true << false;
        QTest::newRow("untransmitted detailed") << "KQF" << "mnuUnTransmittedDetailed" << "UnTransmitted Accounts - Detailed"
                                                << "code:C002" << "UnTransmittedAccountsDetailed.rpt"
                                                << QStringList{B, E, "C002", Co, Addr, "", "ROSA L. BAUTISTA"} << true << true;
        // The empty command sends this row and the next through the branch of open() that sets
        // ReportType itself.
        QTest::newRow("untransmitted in-patients") << "ZZZ" << "" << "UnTransmitted Accounts - Detailed In Patient" << ""
                                                   << "UnTransmittedAccountsDetailedInPatient.rpt"
                                                   << QStringList{B, E, "", Co, Addr, "", "ROSA L. BAUTISTA"} << true << false;
        QTest::newRow("untransmitted out-patients") << "ZZZ" << "" << "UnTransmitted Accounts - Detailed Out Patient" << ""
                                                    << "UnTransmittedAccountsDetailedOutPatient.rpt"
                                                    << QStringList{B, E, "", Co, Addr, "", "ROSA L. BAUTISTA"} << true << false;
        // The ledger has separate places for an account and a class: C001 fills the third and
        // leaves the fourth empty. The export question is expected even for client ZZZ, unlike in
        // the other ZZZ reports.
        QTest::newRow("ledger by admission, every client asked")
            << "ZZZ" << "mnuAccountLedger" << "Account's Ledger Report" << "code:C001;sig:S01" << "AccountLedgerReport.rpt"
            << QStringList{B, E, "C001", "", Co, Addr, "ACME CORPORATION"} + sig + QStringList{"E100"} << true << true;
        // The class goes into the fourth place and the account stays empty, the reverse of the row
        // above. The step bybc has to come before the code, because ticking that box clears
        // whatever was typed.
        QTest::newRow("ledger of a business class by transaction date")
            << "ZZZ" << "mnuAccountLedger" << "Account's Ledger Report" << "trans;bybc;code:CORP"
            << "AccountLedgerReport_TransDate.rpt"
            << QStringList{B, E, "", "CORP", Co, Addr, "CORPORATE", "", "ROSA L. BAUTISTA", "E100"} << true << true;
        QTest::newRow("PF allocated payments") << "ZZZ" << "mnuAllocatedPF" << "PF Allocated Payments" << "sig:S01"
                                               << "DoctorsAllocatedPayment.rpt" << QStringList{B, E, "", Co, Addr} + sig
                                               << true << false;
    }
    // Runs one row from end to end: opens the window, applies the steps, prints, then checks the
    // template, the values, the title, the group tree and the export question.
    void reports()
    {
        QFETCH(QString, client);
        QFETCH(QString, command);
        QFETCH(QString, reportType);
        QFETCH(QString, steps);
        QFETCH(QString, file);
        QFETCH(QStringList, values);
        QFETCH(bool, tree);
        QFETCH(bool, exportAsked);
        // Set after init() and before the window opens, so the row's client replaces the one the
        // fixture started with.
        ClientName = client;
        ScriptedUi ui;
        // No declines the export, and the report must still be shown. Whether the question came up
        // at all is read from the recorded texts further down.
        ui.answer(Answer::No);
        // Starts as the opposite of what is expected, so the comparison fails if the steps never
        // get as far as reading the real value.
        bool treeShown = !tree;
        const Printed p = open(
            command, reportType,
            [&](frmAccountsReceivable_byPeriod &f) {
                // Both titles are checked before any step runs, so they show what opening the
                // window alone has set.
                QCOMPARE(Caption(f.lblTitle), reportType);
                QCOMPARE(Caption(f.lblSTitle), reportType);
                // SkipEmptyParts makes an empty steps cell give no steps at all. Otherwise the
                // order in the cell is the order of the clicks.
                for (const QString &s : steps.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                    if (s == QLatin1String("pf"))
                        setValue(f.chkPF, 1);
                    else if (s == QLatin1String("company"))
                        f.optCompany->click();
                    else if (s == QLatin1String("personal"))
                        f.optPersonal->click();
                    else if (s == QLatin1String("bc"))
                        f.optBC->click();
                    else if (s == QLatin1String("bybc"))
                        setValue(f.chkBC, 1);
                    else if (s == QLatin1String("trans"))
                        f.optTransDate->click();
                    else if (s.startsWith(QLatin1String("code:"))) {
                        SetFocus(f.txtAccount(0)); // selects "Specific"
                        // Drops the five characters of the prefix: code:C001 types C001.
                        setText(f.txtAccount(0), s.mid(5));
                        // Leaving the box looks the code up and fills the name beside it, which
                        // several reports print.
                        leave(f.txtAccount(0), f.txtAccount(1));
                    } else if (s.startsWith(QLatin1String("sig:"))) {
                        SetFocus(f.txtCollector(0));
                        // Drops the four characters of the prefix: sig:S01 types S01.
                        setText(f.txtCollector(0), s.mid(4));
                        leave(f.txtCollector(0), f.txtCollector(1));
                    }
                }
                // Read after the last step and while the window is still open, because clicking OK
                // prints and closes it.
                treeShown = f.reportChoice().groupTree;
            },
            true);
        QVERIFY(p.shown);
        QCOMPARE(p.templateName(), file);
        // Compares length, order and text together, so a parameter added to a report or moved
        // within it shows up here.
        QCOMPARE(p.values, values);
        QCOMPARE(p.title, reportType);
        QCOMPARE(treeShown, tree);
        QCOMPARE(ui.texts().contains(kExport), exportAsked);
        // The template read its rows: the report ran end to end.
        QVERIFY2(p.csv.contains(QLatin1String("RF")), qPrintable(p.csv));
        // Printing closes the window. Asking through get() is no obstacle, as fetching the form
        // does not load it.
        QVERIFY(!get<frmAccountsReceivable_byPeriod>().isLoaded());
    }

    // --- what the openers and the load rules leave on screen ---------------------

    void openedByCommands()
    {
        ScriptedUi ui;
        ModalScript modal;
        // Gathers one selector and one semicolon per window opened, which the last line of the
        // test counts.
        QString seen;
        // One script serves all six commands and tells them apart by the ReportType that the
        // command has set.
        modal.on(kWindow, [&](Form &w) {
            auto &f = static_cast<frmAccountsReceivable_byPeriod &>(w);
            const QString t = f.ReportType;
            if (t == QLatin1String("Summary Report - Accounts Receivable")) {
                QVERIFY(Visible(f.fraOptions) && Value(f.optAll) == 1 && Visible(f.chkPF));
                // optOption(0) is "All" and optOption(1) is "Specific". In this report "All" is
                // hidden and not chosen, and "Specific" with its code box stays disabled until an
                // account kind such as companies is picked.
                QVERIFY(!Visible(f.optOption(0)) && Value(f.optOption(0)) == 0);
                QVERIFY(!Enabled(f.optOption(1)) && !Enabled(f.txtAccount(0)) && !Enabled(f.cmdFind));
                f.optCompany->click();
                QVERIFY(Enabled(f.optOption(1)) && Enabled(f.txtAccount(0)));
            } else if (t == QLatin1String("Health Care Report")) {
                // "All" is the choice in force although it is disabled, so the two states are
                // checked separately.
                QVERIFY(!Enabled(f.optOption(0)) && Value(f.optOption(0)) == 1 && !Visible(f.chkPF));
            } else if (t == QLatin1String("HMO Account Receivable Report")) {
                QVERIFY(!Visible(f.optOption(0)) && !Enabled(f.optOption(0)));
            } else if (t == QLatin1String("Account's Ledger Report")) {
                QVERIFY(Visible(f.fraSort) && Visible(f.chkBC) && Value(f.optAdmission) == 1);
                QVERIFY(!Visible(f.optOption(0)) && !Enabled(f.optOption(0)) && !Visible(f.fraOptions));
            } else if (t == QLatin1String("PF Allocated Payments")) {
                QCOMPARE(Caption(f.Frame1), QStringLiteral("Date of Allocation"));
            } else if (t == QLatin1String("AR Collection - Summary")) {
                QVERIFY(!Visible(f.chkPF));
            }
            // Both pickers start at the server's date and go no further.
            QCOMPARE(f.dtpBeginningDate->date(), QDate(2024, 6, 30));
            // One day past the server's date: setting 1 July leaves the picker at 30 June. Dates
            // used by the other tests have to stay within this limit too.
            f.dtpEndingDate->setDate(QDate(2024, 7, 1));
            QCOMPARE(f.dtpEndingDate->date(), QDate(2024, 6, 30));
            seen += t + QLatin1Char(';');
            // Cancel closes the window, which lets the running command return and the loop below
            // go on to the next one.
            f.optOptions(1)->click();
            QVERIFY(!f.isLoaded());
        });
        // Set before the first command, since the window is laid out while a command opens it.
        ClientName = QStringLiteral("KQF");
        for (const char *c : {"mnuAccountsReceivableDetail", "mnuQMSHCReport", "mnuHMOARReport", "mnuAccountLedger",
                              "mnuAllocatedPF", "mnuARCollectionSummary"})
            QVERIFY(commands::RunMainCommand(QLatin1String(c)));
        // Six commands, six windows. A command that returned without opening its window would pass
        // the loop above but leave this count short.
        QCOMPARE(seen.count(QLatin1Char(';')), 6);
    }

    // --- code checks ------------------------------------------------------------------

    void accountChecks_data()
    {
        QTest::addColumn<QString>("reportType");
        QTest::addColumn<QString>("scope"); // company, bc, bybc
        QTest::addColumn<QString>("typed");
        // An empty message means that the code is accepted. Otherwise it is the exact text shown,
        // and both boxes are expected to end up empty.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        const QString ar = QStringLiteral("Summary Report - Accounts Receivable");
        const QString ledger = QStringLiteral("Account's Ledger Report");
        // Typed in lower case, the code ends up in the box as C001.
        QTest::newRow("company found") << ar << "company" << "c001" << "" << "C001" << "ACME CORPORATION";
        QTest::newRow("unknown company") << ar << "company" << "NOPE" << "Account Code does not exist..." << "" << "";
        // An empty box is refused like an unknown code once the focus has been in it and leaves.
        QTest::newRow("empty code") << ar << "company" << "" << "Account Code does not exist..." << "" << "";
        // For a company a number passes without a lookup result: the code stays and the name is
        // empty. For a business class the same 12345 is refused.
        QTest::newRow("number taken as typed") << ar << "company" << "12345" << "" << "12345" << "";
        QTest::newRow("business class found") << ar << "bc" << "CORP" << "" << "CORP" << "CORPORATE";
        QTest::newRow("unknown business class") << ar << "bc" << "NOPE" << "Business Code does not exist..." << "" << "";
        QTest::newRow("number is no business class") << ar << "bc" << "12345" << "Business Code does not exist..." << ""
                                                     << "";
        QTest::newRow("ledger by business class") << ledger << "bybc" << "HMO" << "" << "HMO" << "HMO";
        // C001 exists as a company, which does not help it here: with the class box ticked the
        // code is looked up among the classes.
        QTest::newRow("ledger, unknown class") << ledger << "bybc" << "C001" << "Business Code does not exist..." << ""
                                               << "";
    }
    // Types a code under one account kind, leaves the box and checks the message, both boxes and
    // where the focus ended.
    void accountChecks()
    {
        QFETCH(QString, reportType);
        QFETCH(QString, scope);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, code);
        QFETCH(QString, name);
        ScriptedUi ui;
        auto &f = get<frmAccountsReceivable_byPeriod>();
        f.ReportType = reportType;
        // No command lays out the window in this test, so it shows the options frame and the class
        // box itself before using them.
        setVisible(f.fraOptions, true);
        setVisible(f.chkBC, true);
        showActive(f);
        if (scope == QLatin1String("company"))
            f.optCompany->click();
        else if (scope == QLatin1String("bc"))
            f.optBC->click();
        else
            setValue(f.chkBC, 1);
        SetFocus(f.txtAccount(0));
        // Entering the code box chooses "Specific" by itself, so the user need not click it first.
        QCOMPARE(Value(f.optOption(1)), 1);
        setText(f.txtAccount(0), typed);
        SetFocus(f.txtCollector(0));
        // Joining lets one comparison cover both cases. No message gives an empty text, and a
        // message shown twice would read as text|text and fail.
        QCOMPARE(ui.texts().join(QLatin1Char('|')), message);
        QCOMPARE(Text(f.txtAccount(0)), code);
        QCOMPARE(Text(f.txtAccount(1)), name);
        // A refused code keeps the focus in its box.
        QCOMPARE(QApplication::focusWidget() == f.txtAccount(0), !message.isEmpty());
    }

    // An unknown signatory empties both boxes and keeps the focus, silently.
    void unknownSignatory()
    {
        ScriptedUi ui;
        auto &f = get<frmAccountsReceivable_byPeriod>();
        f.ReportType = QStringLiteral("UnTransmitted Accounts - Summary");
        showActive(f);
        // Enters the box, types a code the lookup refuses and leaves for the date picker, which is
        // what sets off the check.
        SetFocus(f.txtCollector(0));
        setText(f.txtCollector(0), QStringLiteral("S99"));
        SetFocus(f.dtpBeginningDate);
        QVERIFY(ui.texts().isEmpty());
        QCOMPARE(Text(f.txtCollector(0)), QString());
        QCOMPARE(Text(f.txtCollector(1)), QString());
        QCOMPARE(QApplication::focusWidget(), f.txtCollector(0));
    }

    // Without "Specific" chosen the report covers every account, whatever
    // the code box holds; "All" empties both boxes.
    void selectorOnlyWithSpecific()
    {
        auto &f = get<frmAccountsReceivable_byPeriod>();
        f.ReportType = QStringLiteral("Company Payment - Detailed");
        showActive(f);
        // The text is set without giving the box the focus, because entering it would choose
        // "Specific" and spoil the first comparison.
        setText(f.txtAccount(0), QStringLiteral("C001"));
        // Place 2 counts from zero: after the two dates it holds the account code.
        QCOMPARE(f.reportChoice().params.value(2).toString(), QString());
        // Same text in the box as before. Choosing "Specific" is the one change, and it is enough
        // to bring C001 into the report.
        setValue(f.optOption(1), 1);
        QCOMPARE(f.reportChoice().params.value(2).toString(), QStringLiteral("C001"));
        // Choosing the range leaves the account kind as it was.
        QCOMPARE(Value(f.optAll), 1);
        QCOMPARE(Value(f.optOption(0)), 0);
        SetFocus(f.optOption(0)); // as a click does, before choosing it
        setValue(f.optOption(0), 1);
        QCOMPARE(Text(f.txtAccount(0)), QString());
        QVERIFY(!Enabled(f.txtAccount(0)) && !Enabled(f.cmdFind));
        QCOMPARE(f.reportChoice().params.value(2).toString(), QString());
    }

    // Ticking "By Business Class" drops a company code typed before, so it
    // never reaches the ledger as a class.
    void businessClassTickClearsTheCode()
    {
        // First has C001 accepted as a company, which the name in the second box proves, and then
        // ticks the class box.
        ScriptedUi ui;
        auto &f = get<frmAccountsReceivable_byPeriod>();
        f.ReportType = QStringLiteral("Account's Ledger Report");
        setVisible(f.chkBC, true);
        showActive(f);
        SetFocus(f.txtAccount(0));
        setText(f.txtAccount(0), QStringLiteral("C001"));
        SetFocus(f.txtCollector(0));
        QCOMPARE(Text(f.txtAccount(1)), QStringLiteral("ACME CORPORATION"));
        setValue(f.chkBC, 1);
        QCOMPARE(Text(f.txtAccount(0)), QString());
        QCOMPARE(Text(f.txtAccount(1)), QString());
        // Place 3 is where the ledger takes its business class, as the CORP row of reports_data()
        // shows.
        QCOMPARE(f.reportChoice().params.value(3).toString(), QString());
    }

    // A period that ends before it begins is refused and nothing prints;
    // Cancel closes regardless.
    void reversedPeriod()
    {
        ScriptedUi ui;
        auto &f = get<frmAccountsReceivable_byPeriod>();
        f.ReportType = QStringLiteral("AR Collection - Summary");
        showActive(f);
        // The period ends one day before it begins, 1 June to 31 May, the narrowest case that has
        // to be refused.
        f.dtpBeginningDate->setDate(QDate(2024, 6, 1));
        f.dtpEndingDate->setDate(QDate(2024, 5, 31));
        const Printed p = print([&] { f.optOptions(0)->click(); });
        QVERIFY(!p.shown);
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("Invalid Report Period...")});
        // The refusal leaves the window open, so the dates can be corrected.
        QVERIFY(f.isLoaded());
        f.optOptions(1)->click();
        QVERIFY(!f.isLoaded());
    }

    // Enter in a date picker moves on as Tab does; a selector no command
    // passes prints nothing and says so.
    void enterMovesOnAndUnknownReport()
    {
        ScriptedUi ui;
        auto &f = get<frmAccountsReceivable_byPeriod>();
        f.ReportType = QStringLiteral("Aging Report");
        showActive(f);
        SetFocus(f.dtpBeginningDate);
        // Waits for the focus to arrive before the key is sent. The cast gives both sides of the
        // comparison the same pointer type.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.dtpBeginningDate));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Once: to the ending date, not past it.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.dtpEndingDate));
        // Gives a second, delayed move time to happen. Without the pause the next check could pass
        // before the focus had gone too far.
        QTest::qWait(50);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.dtpEndingDate));
        const Printed p = print([&] { f.optOptions(0)->click(); });
        QVERIFY(!p.shown);
        QCOMPARE(ui.texts(), QStringList{QStringLiteral("There is no report for \"Aging Report\" in this window.")});
        QVERIFY(f.isLoaded());
    }

    // Esc closes the window; the selector outlives it.
    void escapeCloses()
    {
        auto &f = get<frmAccountsReceivable_byPeriod>();
        f.ReportType = QStringLiteral("Health Care Report");
        showActive(f);
        // The key goes to a date picker rather than to the window, so Esc has to work from inside
        // a control.
        QTest::keyClick(f.dtpBeginningDate.get(), Qt::Key_Escape);
        QVERIFY(!f.isLoaded());
        QCOMPARE(f.ReportType, QStringLiteral("Health Care Report"));
    }
};

// Supplies main() with a QApplication and runs the private slots. The moc file is included after
// it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestReceivableByPeriodWindow)
#include "test_receivable_byperiod_window.moc"
