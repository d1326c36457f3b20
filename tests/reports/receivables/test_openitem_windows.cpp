// The open-items / confinement-balances window and the refund window driven
// by their controls on the receivable fixture with its refund vouchers:
// template, values, caption, export question and field rules, the commands
// that open them, and the figures of their procedures against the ledger.

#include "ReceivableFixture.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Currency.h"
#include "program/ProgramWindows.h"
#include "program/commands/MainCommands.h"
#include "reports/receivables/frmOpenItemsReport.h"
#include "reports/receivables/frmRefund.h"
#include "tests/support/LedgerFigures.h"
#include "tests/support/TestLooks.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;
using namespace receivablefixture;

namespace {
const QString kExport = QStringLiteral("Do you wish to export the report?");
const QString kNoAccount = QStringLiteral("Account Code does not exist...");
const QString Addr = QStringLiteral("12 Rizal Avenue, Quezon City");

// One answered row. values holds just those listed columns that the procedure returned, so a test
// asks for the columns of the procedure it called.
struct Row {
    QString idNum;
    QVariantMap values;
};

// The rows a procedure answers, by column name.
QList<Row> rowsOf(const QString &call)
{
    // Runs the call text as it stands, so the quotes around the arguments belong to the caller's
    // string. A procedure that answers no rows gives an empty list, which the tests on left-out
    // visits and reversed periods count on.
    db::Recordset rs = SharedConnectionPtr()->execute(db::HandWritten(call));
    QList<Row> out;
    for (; !rs.eof(); rs.moveNext()) {
        Row r;
        r.idNum = rs.text(QStringLiteral("IDNum"));
        // The names are those of all three procedures together: open items, confinement balances
        // and refunds. None of them has to return the whole list.
        for (const char *c : {"VoucherNum", "Balance", "HospitalBill", "ProfFee", "Medicare", "Payments", "Interest",
                              "AttorneyFee", "AmountDue", "Refund", "TaxWithheld", "NetRefund", "AccountNum",
                              "PatientType"}) {
            // The column is looked for before its value is read, since a name from another
            // procedure may be absent. Case is ignored in the search, but the value is stored
            // under the spelling of the list, which is the one the tests have to use.
            bool has = false;
            for (int i = 0; i < rs.fieldCount(); ++i)
                has = has || rs.fieldName(i).compare(QLatin1String(c), Qt::CaseInsensitive) == 0;
            if (has)
                r.values.insert(QLatin1String(c), rs.value(QLatin1String(c)));
        }
        out << r;
    }
    return out;
}

// Brings a database value to Currency, so that both sides of a comparison are amounts of the same
// type and agree to the cent, with no binary fractions involved.
Currency money(const QVariant &v) { return Currency::fromVariant(v); }

// Leaves a code box so its check runs.
void leave(QLineEdit *box, QWidget *next)
{
    // The box takes the focus first, because its check runs on losing it; without this line a box
    // that was not focused would have nothing to lose. After a refusal the focus is back in the
    // box and not in next.
    box->setFocus();
    SetFocus(next);
}
} // namespace

class TestOpenItemWindows : public QObject {
    Q_OBJECT

    Database m_db;

    // An overload of the test slot openItems() further down. It stands outside the private slots,
    // so Qt Test does not run it as a test. ReportType goes in before showActive, because the load
    // arranges the window by it.
    frmOpenItemsReport &openItems(const QString &reportType)
    {
        auto &f = get<frmOpenItemsReport>();
        f.ReportType = reportType;
        showActive(f);
        return f;
    }
    // The wording of reportType puts the window on its confinement road, in capitals or small
    // letters alike, as the rows of confinementRoad show. The patient's fields are set before the
    // window is shown and go to the report as they are.
    frmOpenItemsReport &confinement(const QString &reportType = QStringLiteral("Confinement Balances"))
    {
        auto &f = get<frmOpenItemsReport>();
        f.ReportType = reportType;
        f.HospNum = QStringLiteral("0001");
        f.PatientName = QStringLiteral("MS. MARIA SANTOS");
        f.PatientAddress = QStringLiteral("5 Mabini St., San Roque, Quezon City");
        showActive(f);
        return f;
    }
    frmRefund &refund()
    {
        auto &f = get<frmRefund>();
        showActive(f);
        return f;
    }

private slots:
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        registerProgramWindows();
    }

    void init()
    {
        // The order matters: the refund vouchers need the fresh fixture under them, and the
        // commands are cleared after both, so that sent() lists what the test caused and not the
        // loading of the fixture.
        resetForms();
        m_db.fresh();
        for (const QString &s : fixtureStatements(QStringLiteral(REFUND_FIXTURE)))
            testsupport::query(*SharedConnectionPtr(), s);
        m_db.clearCommands();
        programGlobals(QStringLiteral("ZZZ"));
    }

    void cleanup() { closeDatabase(); }

    // --- open items ---------------------------------------------------------------

    void openItems_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("reportType");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("rateSent");
        QTest::addColumn<QString>("feeSent");
        // Percentages are typed and fractions are sent: 12.5 / 100 = 0.125 and 5 / 100 = 0.05. An
        // empty box counts as 0.
        QTest::newRow("in-patients, 12.5 % and 5 %") << "ZZZ" << "I" << "12.5" << "5" << "0.125" << "0.05";
        QTest::newRow("out-patients, empty boxes") << "ZZZ" << "O" << "" << "" << "0" << "0";
        // Text that does not begin with a number counts as 0 and raises no message, so "ATTY"
        // sends "0", while 1.125 keeps all its decimals as 0.01125.
        QTest::newRow("all, fee without a number") << "KQF" << "A" << "1.125" << "ATTY" << "0.01125" << "0";
        // Reading stops at the first character that does not belong to the number: "7%" gives 7
        // and 0.07, "2.5 pct" gives 2.5 and 0.025.
        QTest::newRow("leading number only") << "ZZZ" << "A" << "7%" << "2.5 pct" << "0.07" << "0.025";
    }
    void openItems()
    {
        QFETCH(QString, client);
        QFETCH(QString, reportType);
        QFETCH(QString, rate);
        QFETCH(QString, fee);
        QFETCH(QString, rateSent);
        QFETCH(QString, feeSent);
        ClientName = client;
        ScriptedUi ui;
        ui.answer(Answer::No);
        auto &f = openItems(reportType);
        // Option 0 is "All" and option 1 is "Specific". On this road "All" is off and "Specific"
        // is chosen from the start; the confinement road begins the other way round.
        QVERIFY(!Enabled(f.optOption(0)));
        QCOMPARE(Value(f.optOption(1)), 1);
        QVERIFY(!Visible(f.chkExclude));
        QCOMPARE(Text(f.lblTitle), QStringLiteral("Open Items"));
        setText(f.txtRate, rate);
        setText(f.txtAttyFee, fee);
        setText(f.txtAccount(0), QStringLiteral("C001"));
        // Setting the text does not check the code. Leaving the box does, and that fills the name
        // box and, for the signatory, CertifierTitle, which the comparisons below rely on.
        leave(f.txtAccount(0), f.txtCollector(0));
        setText(f.txtCollector(0), QStringLiteral("S01"));
        leave(f.txtCollector(0), f.txtAccount(0));
        QCOMPARE(Text(f.txtAccount(1)), QStringLiteral("ACME CORPORATION"));
        QCOMPARE(f.CertifierTitle, QStringLiteral("Credit and Collection Head"));
        // Cleared after the boxes were left, so that the single sp_Zeva_GetAccountName expected
        // below is the one sent by the print.
        m_db.clearCommands();
        const Printed p = print([&] { f.optOptions(0)->click(); });
        QVERIFY(p.shown);
        QCOMPARE(p.templateName(), QStringLiteral("OpenItem.rpt"));
        // Nine values in the template's order: company code, the selector I, O or A, Addr, rate,
        // fee, signatory, title, company name and company address.
        QCOMPARE(p.values, (QStringList{"C001", reportType, Addr, rateSent, feeSent, "ANA REYES",
                                        "Credit and Collection Head", "ACME CORPORATION", "1 AYALA AVE., MAKATI"}));
        QCOMPARE(p.title, QStringLiteral("Open Items"));
        QCOMPARE(m_db.sent(QStringLiteral("sp_Zeva_GetAccountName")),
                 QStringList{QStringLiteral("Billing..sp_Zeva_GetAccountName 'C001'")});
        QCOMPARE(ui.texts().contains(kExport), client == QLatin1String("KQF"));
        // The window stays open for the next print.
        QVERIFY(f.isLoaded());
        f.optOptions(1)->click();
        QVERIFY(!f.isLoaded());
    }

    // A code of digits is taken as typed: no look-up, the name box keeps its
    // text, and the report's company comes from the procedure alone.
    void numericCodePassesUnchecked()
    {
        ScriptedUi ui;
        auto &f = openItems(QStringLiteral("A"));
        // Events::Suppress places the old name without the box's change handling, so whatever it
        // holds after the code is left shows what the check did to it.
        setText(f.txtAccount(1), QStringLiteral("OLD NAME"), Events::Suppress);
        setText(f.txtAccount(0), QStringLiteral(" 12345 "));
        leave(f.txtAccount(0), f.txtCollector(0));
        QVERIFY(ui.messages().isEmpty());
        QCOMPARE(Text(f.txtAccount(1)), QStringLiteral("OLD NAME"));
        const Printed p = print([&] { f.optOptions(0)->click(); });
        QCOMPARE(p.values.value(0), QStringLiteral("12345"));
        // Values 7 and 8 are the company's name and address. They are empty although the window
        // still shows OLD NAME, so the name box is not what prints.
        QCOMPARE(p.values.mid(7), (QStringList{QString(), QString()}));
        QCOMPARE(m_db.sent(QStringLiteral("sp_Zeva_GetAccountName")).value(0),
                 QStringLiteral("Billing..sp_Zeva_GetAccountName '12345'"));
    }

    // Codes that the pickers do not find: the company is refused with a
    // message, the signatory silently; both keep the focus and empty their boxes.
    void unknownCodes()
    {
        ScriptedUi ui;
        auto &f = openItems(QStringLiteral("I"));
        setText(f.txtAccount(0), QStringLiteral("NOSUCH"));
        setText(f.txtAccount(1), QStringLiteral("STALE"), Events::Suppress);
        leave(f.txtAccount(0), f.txtCollector(0));
        QCOMPARE(ui.texts(), QStringList{kNoAccount});
        QVERIFY(ui.last().icon == Icon::Critical);
        QCOMPARE(Text(f.txtAccount(0)), QString());
        QCOMPARE(Text(f.txtAccount(1)), QString());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtAccount(0)));

        // A good company and a good signatory go in between the two refusals: the company so that
        // its box can be left without a second message, the signatory so that there is a title to
        // lose.
        setText(f.txtAccount(0), QStringLiteral("C001"));
        leave(f.txtAccount(0), f.txtCollector(0));
        setText(f.txtCollector(0), QStringLiteral("S01"));
        leave(f.txtCollector(0), f.txtRate);
        QCOMPARE(f.CertifierTitle, QStringLiteral("Credit and Collection Head"));
        setText(f.txtCollector(0), QStringLiteral("S99"));
        leave(f.txtCollector(0), f.txtRate);
        // The list still holds the company's message alone. It gathers texts over the whole test,
        // so an unchanged list proves that the signatory was refused without a word.
        QCOMPARE(ui.texts(), QStringList{kNoAccount});
        QCOMPARE(Text(f.txtCollector(0)), QString());
        QCOMPARE(Text(f.txtCollector(1)), QString());
        QCOMPARE(f.CertifierTitle, QString());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtCollector(0)));
    }

    // The "..." buttons put the focus in their box and tab out of it, so the
    // box's check runs at once with its text (an empty one opens the picker).
    void browseButtons()
    {
        ScriptedUi ui;
        auto &f = openItems(QStringLiteral("I"));
        setText(f.txtAccount(0), QStringLiteral("C001"));
        // No leave() is needed here: the click itself puts the focus in the box and moves it on,
        // and the name appears at once.
        f.cmdFind->click();
        QCOMPARE(Text(f.txtAccount(1)), QStringLiteral("ACME CORPORATION"));
        QVERIFY(QApplication::focusWidget() != static_cast<QWidget *>(f.txtAccount(0)));
        setText(f.txtCollector(0), QStringLiteral("S01"));
        f.cmdBuild->click();
        QCOMPARE(Text(f.txtCollector(1)), QStringLiteral("ANA REYES"));
        QVERIFY(ui.messages().isEmpty());
        // The flag has to be down again once a click has been dealt with. It is read after both
        // buttons were used, so either of them leaving it set would show.
        QVERIFY(!BrowseLookup);
        // Nobody picks from the list an empty code opens.
        setText(f.txtAccount(0), QString());
        f.cmdFind->click();
        // Closing the picker without a choice counts as an unknown code: the same message, and the
        // focus back in the box.
        QCOMPARE(ui.texts(), QStringList{kNoAccount});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtAccount(0)));
    }

    // Typing in a box: letters upper-cased, an apostrophe swallowed, Enter
    // moves on as Tab does (the code's check included); Esc closes.
    void keyRules()
    {
        auto &f = openItems(QStringLiteral("I"));
        f.txtAccount(0)->setFocus();
        // Key strokes and not setText, because both rules belong to the key handling: "c'001"
        // loses its apostrophe, gains its capital and becomes the known code C001, which the Enter
        // below then looks up.
        QTest::keyClicks(f.txtAccount(0), QStringLiteral("c'001"));
        QCOMPARE(Text(f.txtAccount(0)), QStringLiteral("C001"));
        QTest::keyClick(f.txtAccount(0), Qt::Key_Return);
        QCOMPARE(Text(f.txtAccount(1)), QStringLiteral("ACME CORPORATION"));
        QVERIFY(QApplication::focusWidget() != static_cast<QWidget *>(f.txtAccount(0)));
        // Sent to whatever control Enter moved to, so Esc has to close the window from there and
        // not just from the code box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!f.isLoaded());
    }

    // A negative rate or fee would take money off what the company owes:
    // refused with a message, nothing printed.
    void negativeRateRefused_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("message");
        QTest::newRow("rate") << "-5" << "0" << "Invalid Interest Rate...";
        // The rate of 3 is valid, so the test gets past the check of the rate and reaches that of
        // the fee.
        QTest::newRow("fee") << "3" << "-0.5" << "Invalid Attorney's Fee...";
    }
    void negativeRateRefused()
    {
        QFETCH(QString, rate);
        QFETCH(QString, fee);
        QFETCH(QString, message);
        ScriptedUi ui;
        auto &f = openItems(QStringLiteral("I"));
        setText(f.txtRate, rate);
        setText(f.txtAttyFee, fee);
        const Printed p = print([&] { f.optOptions(0)->click(); });
        QVERIFY(!p.shown);
        QCOMPARE(ui.texts(), QStringList{message});
        // The refusal comes before any look-up of the company: OK stops at the figures, with one
        // message and no command sent for the name.
        QVERIFY(m_db.sent(QStringLiteral("sp_Zeva_GetAccountName")).isEmpty());
    }

    // The signatory's title is not kept across openings: a report never
    // prints an earlier signatory's title under an empty name.
    void titleStartsEmptyAtEveryOpening()
    {
        auto &f = openItems(QStringLiteral("I"));
        setText(f.txtCollector(0), QStringLiteral("S01"));
        leave(f.txtCollector(0), f.txtRate);
        QVERIFY(!f.CertifierTitle.isEmpty());
        f.unload();
        // get<> hands out the window again after the unload. No signatory is entered this time, so
        // values 5 and 6, name and title, both have to be empty.
        auto &g = openItems(QStringLiteral("I"));
        const Printed p = print([&] { g.optOptions(0)->click(); });
        QCOMPARE(p.values.value(5), QString());
        QCOMPARE(p.values.value(6), QString());
    }

    // --- confinement balances --------------------------------------------------------

    void confinementRoad_data()
    {
        QTest::addColumn<QString>("reportType");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("typed");    // code typed under "Specific"
        QTest::addColumn<bool>("backToAll");   // "All" chosen afterwards
        QTest::addColumn<bool>("exclude");
        QTest::addColumn<QString>("codeSent");
        QTest::newRow("all accounts") << "Confinement Balances" << "ZZZ" << "" << false << false << "";
        // The small letters of this row show in the window's title but not on the report, whose
        // title is the same for all three rows. It is also the row whose client is asked about the
        // export.
        QTest::newRow("lower case, one account, zero left out") << "confinement balances" << "KQF" << "C001" << false
                                                                << true << "C001";
        // "All" prints every account, whatever the disabled box still holds.
        QTest::newRow("all after a typed code") << "CONFINEMENT BALANCES" << "ZZZ" << "C001" << true << false << "";
    }
    void confinementRoad()
    {
        QFETCH(QString, reportType);
        QFETCH(QString, client);
        QFETCH(QString, typed);
        QFETCH(bool, backToAll);
        QFETCH(bool, exclude);
        QFETCH(QString, codeSent);
        ClientName = client;
        ScriptedUi ui;
        ui.answer(Answer::No);
        auto &f = confinement(reportType);
        // The window repeats the text it was given in both labels and in its caption, letter for
        // letter.
        QCOMPARE(Text(f.lblTitle), reportType);
        QCOMPARE(Text(f.lblSTitle), reportType);
        QCOMPARE(f.caption(), reportType);
        for (int i : {0, 1, 3, 4})
            QVERIFY(!Visible(f.Label1(i)));
        QVERIFY(!Visible(f.txtRate));
        QVERIFY(!Visible(f.txtAttyFee));
        QVERIFY(Visible(f.chkExclude));
        // The road starts on "All", with the code box and its button off. Choosing "Specific"
        // below switches the box on and moves the focus into it.
        QVERIFY(Enabled(f.optOption(0)));
        QCOMPARE(Value(f.optOption(0)), 1);
        QVERIFY(!Enabled(f.txtAccount(0)));
        QVERIFY(!Enabled(f.cmdFind));
        if (!typed.isEmpty()) {
            f.optOption(1)->click();
            QVERIFY(Enabled(f.txtAccount(0)));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtAccount(0)));
            setText(f.txtAccount(0), typed);
            leave(f.txtAccount(0), f.txtCollector(0));
            // Going back to "All" switches the box off but keeps its text, so the print must go by
            // the chosen option. With C001 still in the box, the code sent is empty.
            if (backToAll) {
                f.optOption(0)->click();
                QVERIFY(!Enabled(f.txtAccount(0)));
                QCOMPARE(Text(f.txtAccount(0)), typed); // kept, not cleared
            }
        }
        setValue(f.chkExclude, exclude ? 1 : 0);
        // The CSV is asked for because the total is checked in it. The same 12,620.50 fits all
        // three rows: both of the patient's visits are C001's and neither stands at zero, so the
        // account and the exclusion change nothing.
        const Printed p = print([&] { f.optOptions(0)->click(); }, true);
        QVERIFY(p.shown);
        QCOMPARE(p.templateName(), QStringLiteral("ConfinementBalances.rpt"));
        QCOMPARE(p.values, (QStringList{"0001", Addr, "MS. MARIA SANTOS", "5 Mabini St., San Roque, Quezon City", codeSent,
                                        exclude ? "TRUE" : "FALSE"}));
        QCOMPARE(p.title, QStringLiteral("Confinement Balances"));
        QCOMPARE(ui.texts().contains(kExport), client == QLatin1String("KQF"));
        // The window closed as soon as the report was opened.
        QVERIFY(!f.isLoaded());
        // Patient 0001: 2001 (C001, 12,000.00 with its refund) and 2007 (C001, 620.50).
        QVERIFY2(p.csv.contains(QStringLiteral("12,620.50")), qPrintable(p.csv));
    }

    // The ledger's command: its selector and patient reach the window
    // before it loads, and the window opens on the confinement road.
    void openedFromTheLedger()
    {
        auto &f = get<frmOpenItemsReport>();
        // Set by name, not through the members. Qt quietly turns an undeclared name into a dynamic
        // property, so a misspelt one would show only in the checks on the road and on the values.
        f.setProperty("ReportType", QStringLiteral("Confinement Balances"));
        f.setProperty("HospNum", QStringLiteral("0002"));
        f.setProperty("PatientName", QStringLiteral("MR. JOSE REYES"));
        f.setProperty("PatientAddress", QStringLiteral("8 Luna St."));
        ModalScript modal;
        QStringList values;
        modal.on(QStringLiteral("frmOpenItemsReport"), [&](Form &w) {
            auto &o = static_cast<frmOpenItemsReport &>(w);
            QVERIFY(o.ConfinementRoad());
            const Printed p = print([&] { o.optOptions(0)->click(); });
            values = p.values;
            // On this road the window closes itself after a print, so it is unloaded here just in
            // case it did not; showModal returns only once it is closed.
            if (o.isLoaded())
                o.unload();
        });
        f.showModal();
        QCOMPARE(values.mid(0, 4), (QStringList{"0002", Addr, "MR. JOSE REYES", "8 Luna St."}));
    }

    // The main window's three commands open the open-items road with their selector.
    void mainCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("reportType");
        // RunMainCommand finds a command by this text, and the test fails when it finds none, so
        // the spelling has to stay exactly as it is.
        QTest::newRow("in-patients") << "mnuInpatientOpenIems" << "I";
        QTest::newRow("out-patients") << "mnuOutPatientOpenItems" << "O";
        QTest::newRow("all") << "mnuAllOpenItems" << "A";
    }
    void mainCommands()
    {
        QFETCH(QString, command);
        QFETCH(QString, reportType);
        ModalScript modal;
        QString seen, file;
        modal.on(QStringLiteral("frmOpenItemsReport"), [&](Form &w) {
            auto &o = static_cast<frmOpenItemsReport &>(w);
            seen = o.ReportType;
            QVERIFY(!o.ConfinementRoad());
            file = print([&] { o.optOptions(0)->click(); }).templateName();
            // The open-items road stays open after a print, so the handler closes the window
            // itself to let the command return.
            o.unload();
        });
        QVERIFY(commands::RunMainCommand(command));
        QCOMPARE(seen, reportType);
        QCOMPARE(file, QStringLiteral("OpenItem.rpt"));
    }

    // --- refunds ------------------------------------------------------------------------

    void refunds_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("range");
        QTest::addColumn<bool>("sort");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("values");
        const QString acme = QStringLiteral("ACME CORPORATION"), makati = QStringLiteral("1 AYALA AVE., MAKATI");
        // The last value carries the sort box: "1" unticked, "2" ticked, which lists by discharge.
        // Without a range there are five values and no dates; with one, another template gets
        // seven, the two dates right after the code.
        QTest::newRow("one company, all dates") << "KQF" << "C001" << false << false << "ReportRefund.rpt"
                                                << QStringList{"C001", Addr, acme, makati, "1"};
        QTest::newRow("one company, by discharge") << "ZZZ" << "C001" << false << true << "ReportRefund.rpt"
                                                   << QStringList{"C001", Addr, acme, makati, "2"};
        // The period is passed as it stands, start after end included.
        QTest::newRow("every account, reversed period") << "ZZZ" << "" << true << true << "ReportRefundWD.rpt"
                                                        << QStringList{"", "04/30/2022", "04/01/2022", Addr, "", "", "2"};
    }
    void refunds()
    {
        QFETCH(QString, client);
        QFETCH(QString, code);
        QFETCH(bool, range);
        QFETCH(bool, sort);
        QFETCH(QString, file);
        QFETCH(QStringList, values);
        ClientName = client;
        ScriptedUi ui;
        auto &f = refund();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtAccount(0)));
        QCOMPARE(f.dtpPeriod(0)->date(), QDate::currentDate());
        // An empty code is passed as it is (OK without leaving the box).
        if (!code.isEmpty()) {
            setText(f.txtAccount(0), code);
            leave(f.txtAccount(0), f.txtCollector(0));
        }
        if (range)
            setValue(f.chkDateRange, 1);
        setValue(f.chkSort, sort ? 1 : 0);
        // Dates shown without the range are not passed.
        f.dtpPeriod(0)->setDate(QDate(2022, 4, 30));
        // The pickers are set to a reversed period in every row. The two rows without a range
        // therefore prove that the dates on show are left out of the values.
        f.dtpPeriod(1)->setDate(QDate(2022, 4, 1));
        m_db.clearCommands();
        const Printed p = print([&] { f.optOptions(0)->click(); });
        QVERIFY(p.shown);
        QCOMPARE(p.templateName(), file);
        QCOMPARE(p.values, values);
        QCOMPARE(p.title, QStringLiteral("Refund"));
        // One look-up goes out even for an empty code, with '' as its argument, and name and
        // address then come back empty.
        QCOMPARE(m_db.sent(QStringLiteral("sp_Zeva_GetAccountName")),
                 QStringList{QStringLiteral("Billing..sp_Zeva_GetAccountName '%1'").arg(code)});
        // No export offer here, for any client.
        QVERIFY(!ui.texts().contains(kExport));
        QVERIFY(f.isLoaded());
    }

    // Each click on "With Date Range" turns both pickers round; two leave
    // the box and the pickers as they were. Esc closes the window.
    void dateRangeToggle()
    {
        auto &f = refund();
        // The state on load is read and not assumed; what the test holds on to is that both
        // pickers agree and change together with each click.
        const bool first = Enabled(f.dtpPeriod(0));
        QCOMPARE(Enabled(f.dtpPeriod(1)), first);
        f.chkDateRange->click();
        QCOMPARE(Enabled(f.dtpPeriod(0)), !first);
        QCOMPARE(Enabled(f.dtpPeriod(1)), !first);
        f.chkDateRange->click();
        QCOMPARE(Value(f.chkDateRange), 0);
        QCOMPARE(Enabled(f.dtpPeriod(0)), first);
        QCOMPARE(Enabled(f.dtpPeriod(1)), first);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!f.isLoaded());
    }

    void refundUnknownCompany()
    {
        ScriptedUi ui;
        auto &f = refund();
        setText(f.txtAccount(0), QStringLiteral("NOSUCH"));
        leave(f.txtAccount(0), f.txtCollector(0));
        QCOMPARE(ui.texts(), QStringList{kNoAccount});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtAccount(0)));
    }

    void refundCommand()
    {
        ModalScript modal;
        bool shown = false;
        // The handler only notes that the window came up and closes it, which lets the modal
        // command return.
        modal.on(QStringLiteral("frmRefund"), [&](Form &w) {
            shown = true;
            w.unload();
        });
        QVERIFY(commands::RunMainCommand(QStringLiteral("mnuRefund")));
        QVERIFY(shown);
    }

    // --- figures ------------------------------------------------------------------------

    // Every open item is a visit of the account whose ledger balance is above
    // 0, with that balance to the cent; interest and fee are exact, rounded
    // half to even once.
    void openItemFiguresAgreeWithTheLedger()
    {
        // The rate and the fee are given as fractions, 1.125 % and 25 %, the same form in which
        // the window sends them.
        const QList<Row> rows = rowsOf(QStringLiteral("Billing..sp_Zeva_RepOpenItems 'C001', 'A', '0.01125', '0.25'"));
        QStringList ids;
        for (const Row &r : rows) {
            ids << r.idNum;
            // The expected figures are worked out by a separate helper for the same visit, so the
            // procedure is held against the ledger and not against numbers written down here.
            const auto l = testsupport::ledgerFigures(r.idNum);
            QVERIFY(l.found);
            QCOMPARE(money(r.values.value("Balance")), l.balance());
            QCOMPARE(money(r.values.value("HospitalBill")), l.hospitalBill);
            QCOMPARE(money(r.values.value("Payments")), l.totalPayment);
            const Currency b = l.balance();
            QCOMPARE(money(r.values.value("AmountDue")),
                     b + money(r.values.value("Interest")) + money(r.values.value("AttorneyFee")));
        }
        // 2005 is paid up; the others of C001 still owe.
        QCOMPARE(ids, (QStringList{"2007", "2002", "2001"}));
        // 2002: 5,000.50 - 1,000.25 = 4,000.25; 1.125 % is 45.0028 -> 45.00;
        // the fee is a quarter of 4,045.25 = 1,011.3125 -> 1,011.31.
        QCOMPARE(money(rows.at(1).values.value("Interest")), Currency::parse(QStringLiteral("45.00")));
        // The fee is taken on the balance with its interest, 4,000.25 + 45.00. A quarter of the
        // balance alone would be 1,000.06. Row 1 is visit 2002 by the order of the ids compared
        // above.
        QCOMPARE(money(rows.at(1).values.value("AttorneyFee")), Currency::parse(QStringLiteral("1011.31")));
        // In-patients only, out-patients only.
        QCOMPARE(rowsOf(QStringLiteral("Billing..sp_Zeva_RepOpenItems 'C002', 'O', '0', '0'")).value(0).idNum,
                 QStringLiteral("P3001"));
        // The same company with the other selector gives another visit. value(0) on an empty list
        // yields a Row without an id, so a procedure that answers nothing fails the comparison
        // instead of ending the program.
        QCOMPARE(rowsOf(QStringLiteral("Billing..sp_Zeva_RepOpenItems 'C002', 'I', '0', '0'")).value(0).idNum,
                 QStringLiteral("2003"));
    }

    void confinementFiguresAgreeWithTheLedger()
    {
        const QList<Row> all = rowsOf(QStringLiteral("Billing..sp_Zeva_RepConfinementBalances '0002', '', 'FALSE'"));
        QCOMPARE(all.size(), 2);
        for (const Row &r : all)
            QCOMPARE(money(r.values.value("Balance")), testsupport::ledgerFigures(r.idNum).balance());
        // The second argument narrows the patient's two visits to one account, PERSONAL, and
        // leaves one of them.
        QCOMPARE(rowsOf(QStringLiteral("Billing..sp_Zeva_RepConfinementBalances '0002', 'PERSONAL', 'FALSE'")).size(), 1);
        // 2005 is settled: left out with the flag, listed at 0 without it.
        QCOMPARE(rowsOf(QStringLiteral("Billing..sp_Zeva_RepConfinementBalances '0005', '', 'TRUE'")).size(), 0);
        const QList<Row> settled = rowsOf(QStringLiteral("Billing..sp_Zeva_RepConfinementBalances '0005', '', 'FALSE'"));
        QCOMPARE(settled.size(), 1);
        QCOMPARE(money(settled.at(0).values.value("Balance")), Currency());
    }

    // A voucher's refund is its lines: what it paid out equals the amount the
    // voucher record holds, the doctor's withheld tax apart; a refund taken
    // back is not listed; the end day counts whole.
    void refundFiguresAgreeWithTheVouchers()
    {
        // Empty code and empty dates stand for every account and every day; the last argument is
        // the order, as the window sends it.
        const QList<Row> rows = rowsOf(QStringLiteral("Billing..sp_Zeva_RepRefunds '', '', '', '1'"));
        QStringList vouchers;
        for (const Row &r : rows) {
            const QString v = r.values.value("VoucherNum").toString();
            vouchers << v;
            // The amount is read from the voucher record itself, so the sum over the lines is
            // checked against a figure stored apart from them.
            db::Recordset rs = SharedConnectionPtr()->execute(
                db::HandWritten(QStringLiteral("SELECT RefundAmount FROM Billing..tbBillRefundVoucher WHERE VoucherNum = '%1'").arg(v)));
            QCOMPARE(money(r.values.value("NetRefund")), money(rs.value(QStringLiteral("RefundAmount"))));
            QCOMPARE(money(r.values.value("NetRefund")),
                     money(r.values.value("Refund")) - money(r.values.value("TaxWithheld")));
        }
        // The order counts as well as the content, because the next check takes row 2 to be
        // R00000002, the voucher with 100 of tax withheld. R00000004 is not in the list.
        QCOMPARE(vouchers, (QStringList{"R00000005", "R00000001", "R00000002", "R00000003"}));
        QCOMPARE(money(rows.at(2).values.value("TaxWithheld")), Currency::parse(QStringLiteral("100")));
        const QList<Row> june = rowsOf(QStringLiteral("Billing..sp_Zeva_RepRefunds 'C002', '06/01/2024', '06/30/2024', '1'"));
        QCOMPARE(june.size(), 1);
        QCOMPARE(june.at(0).values.value("VoucherNum").toString(), QStringLiteral("R00000003"));
        // A period that ends before it starts is no error to the procedure: it answers without
        // rows, which is why the window can pass such dates on unchanged.
        QCOMPARE(rowsOf(QStringLiteral("Billing..sp_Zeva_RepRefunds '', '04/30/2022', '04/01/2022', '2'")).size(), 0);
    }

    // What the procedures refuse.
    void procedureRefusals_data()
    {
        QTest::addColumn<QString>("call");
        // The window refuses a negative rate on its own; this row sends one straight to the
        // procedure, which has to refuse it as well.
        QTest::newRow("negative rate") << "Billing..sp_Zeva_RepOpenItems 'C001', 'I', '-0.05', '0'";
        QTest::newRow("rate that is no number") << "Billing..sp_Zeva_RepOpenItems 'C001', 'I', 'abc', '0'";
        QTest::newRow("exclude flag") << "Billing..sp_Zeva_RepConfinementBalances '0001', '', 'MAYBE'";
        // A start without an end is refused, while both dates left empty are accepted, as the
        // voucher test above shows.
        QTest::newRow("half a period") << "Billing..sp_Zeva_RepRefunds '', '06/01/2024', '', '1'";
    }
    void procedureRefusals()
    {
        QFETCH(QString, call);
        bool refused = false;
        // A refusal arrives as an exception from execute. The flag is tested after the block, so a
        // call that goes through fails the row.
        try {
            SharedConnectionPtr()->execute(db::HandWritten(call));
        } catch (const std::exception &) {
            refused = true;
        }
        QVERIFY(refused);
    }
};

// Starts the program with the application object that windows and focus need. The class is
// declared in this source file, so its moc output has to be included below it.
QTEST_MAIN(TestOpenItemWindows)
#include "test_openitem_windows.moc"
