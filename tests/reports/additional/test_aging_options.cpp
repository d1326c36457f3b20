// The aging options window driven by its controls on the receivable
// fixture: its presets and checks in their order with their messages and
// focus, the look-ups it sends, the template, values and caption of each
// choice, the two lists, and figures that agree with the aging window's.

#include "CutOffFixture.h"
#include "tests/support/TestEngine.h"

#include "dataaccess/SharedRecordset.h"
#include "lookup/frmUtilities.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Currency.h"
#include "program/commands/MainCommands.h"
#include "reports/additional/AdditionalReportForms.h"
#include "reports/additional/frmAgingOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;
using namespace receivablefixture;
using namespace cutofffixture;

namespace {

// The title expected on the window's own messages, those from the checks behind OK and the one for
// an empty class file.
const QString kNotification = QStringLiteral("Notification");
// Tests that never touch the pickers still expect these two dates in the printed values, so both
// must match the period the window prints with after open(). They are written month first, as the
// window passes them to a template.
const QString S = QStringLiteral("01/01/2024");
const QString E = QStringLiteral("06/30/2024");

} // namespace

// Qt Test runs the private slots in the order they are declared and feeds each test from the slot
// of the same name ending in _data. Every test opens its own window on a new database, because
// several compare the complete list of look-ups sent and a command left over from another test
// would break that comparison.
class TestAgingOptions : public QObject {
    Q_OBJECT

    Database m_db;

    // The reference has to stay usable after the window closes: emptyBuildFiles and keys both ask
    // isLoaded() once the window has gone.
    frmAgingOptions &open() { return openWindow<frmAgingOptions>(m_db); }

private slots:
    // Qt Test calls this once, before the first test. If it skips or fails, no test function runs,
    // so one engine check here covers the whole class.
    void initTestCase()
    {
        ZEVA_ENGINE_OR_SKIP();
        registerAdditionalReportForms();
    }

    // Runs before every test function and again before every data row. That is why emptyBuildFiles
    // may delete whole tables without disturbing the tests after it.
    void init() { freshDatabase(m_db); }

    // Qt Test also calls this after a failed row. A failing QVERIFY returns from the test at once,
    // so closing the database at the end of a test body would be passed over.
    void cleanup() { closeDatabase(); }

    // The main window's command shows the window modally, as designed, with
    // last month's dates; it prints and stays open until Exit.
    void opensFromItsCommand()
    {
        ScriptedUi ui;
        ModalScript modal;
        Printed p;
        // The checks inside the handler prove nothing if the handler never runs; this flag, tested
        // after the command returns, closes that gap.
        bool opened = false;
        // The handler works on the window while the command is still showing it, so it must be
        // registered before the command is run. A QCOMPARE that fails in here records the failure
        // but returns only from the lambda, not from the test.
        modal.on(QStringLiteral("frmAgingOptions"), [&](Form &w) {
            opened = true;
            auto &f = static_cast<frmAgingOptions &>(w);
            QCOMPARE(f.caption(), QStringLiteral("Aging Options"));
            const QDate today = QDate::currentDate();
            QCOMPARE(f.DTPicker1->date(), frmAgingOptions::PresetStart(today));
            QCOMPARE(f.DTPicker2->date(), frmAgingOptions::PresetEnd(today));
            // These defaults decide what is printed below: detailed, by company, without fees and
            // with both balances ticked gives agingcompany_BTQ.rpt and report code 1.
            QCOMPARE(Value(f.optDetailed), 1);
            QCOMPARE(Value(f.optCompanyRange), 1);
            QCOMPARE(Value(f.chkProfFee), 0);
            QCOMPARE(Value(f.chkDebit), 1);
            QCOMPARE(Value(f.chkCredit), 1);
            QVERIFY(Enabled(f.txtFirstCompany) && Enabled(f.cmdHelp1));
            QVERIFY(!Enabled(f.txtClassification) && !Enabled(f.cmdHelp3));
            setText(f.txtFirstCompany, QStringLiteral("C001"));
            // Kept in a variable outside the lambda so that the printed report can be examined
            // after the window has closed.
            p = print([&] { f.cmdOk->click(); });
            QVERIFY(f.isLoaded());
            // The window stays open after printing, so the script has to press Exit itself for the
            // modal run to end.
            f.cmdExit->click();
        });
        QVERIFY(commands::RunMainCommand(QStringLiteral("mnuBTQReceivableAging")));
        QVERIFY(opened);
        QVERIFY(p.shown);
        QCOMPARE(p.templateName(), QStringLiteral("agingcompany_BTQ.rpt"));
        const QDate today = QDate::currentDate();
        // The values reach a template in a fixed order: the account or class code, the start date,
        // the end date and the report code. The other tests rely on the same positions, reading
        // the code at index 0.
        QCOMPARE(p.values, (QStringList{"C001", frmAgingOptions::PresetStart(today).toString("MM/dd/yyyy"),
                                        frmAgingOptions::PresetEnd(today).toString("MM/dd/yyyy"), "1"}));
        QCOMPARE(p.title, QStringLiteral("Aging Detailed [Specific Company]"));
        QVERIFY(ui.texts().isEmpty());
    }

    // The first and last day of the month before, across a year's turn and
    // in a leap year.
    void presets_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        // Seen from 15 March 2024 the month before is February of a leap year, so the end is the
        // 29th; the next row gives the 28th for 2025.
        QTest::newRow("March of a leap year") << QDate(2024, 3, 15) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("March") << QDate(2025, 3, 1) << QDate(2025, 2, 1) << QDate(2025, 2, 28);
        // January has to step back into December of the previous year, for the start as well as
        // the end.
        QTest::newRow("January") << QDate(2025, 1, 10) << QDate(2024, 12, 1) << QDate(2024, 12, 31);
        // April has no 31st. The row shows that the day of the month seen from does not spill into
        // the result: 31 May gives 1 to 30 April.
        QTest::newRow("May 31") << QDate(2025, 5, 31) << QDate(2025, 4, 1) << QDate(2025, 4, 30);
    }
    void presets()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        // Both presets are worked out from a day passed in rather than from the clock, which lets
        // the table use fixed dates.
        QCOMPARE(frmAgingOptions::PresetStart(today), start);
        QCOMPARE(frmAgingOptions::PresetEnd(today), end);
    }

    // The date checks, in their order, each with its message and focus;
    // the presets pass all three.
    void dateChecks_data()
    {
        QTest::addColumn<int>("start"); // days from today; 99: the preset
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("message"); // empty: printed
        QTest::addColumn<QString>("focus");
        // Here the start is also later than the end, yet the message is about today. The row
        // therefore fixes the order too: start against today comes before start against end.
        QTest::newRow("start today") << 0 << -1 << "Start date cannot be greater than or equal to today's date."
                                     << "DTPicker1";
        // Both dates lie in the future, and the start is the one reported, so its check runs
        // before the check on the end.
        QTest::newRow("start tomorrow") << 1 << 2 << "Start date cannot be greater than or equal to today's date."
                                        << "DTPicker1";
        QTest::newRow("end today") << -3 << 0 << "Ending date cannot be greater than or equal to today's date."
                                   << "DTPicker2";
        // Both dates are before today, so the first two checks pass and only the comparison
        // between them can refuse.
        QTest::newRow("start after end") << -2 << -5 << "Start date cannot be greater than the ending date."
                                         << "DTPicker1";
        // Equal dates are accepted: a period of a single day prints, and yesterday is the latest
        // day allowed for either end.
        QTest::newRow("both yesterday") << -1 << -1 << "" << "";
        QTest::newRow("the presets") << 99 << 99 << "" << "";
    }
    void dateChecks()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        ScriptedUi ui;
        auto &f = open();
        const QDate today = QDate::currentDate();
        // 99 is a marker and is never added to a date. Other numbers are offsets, so -3 means
        // three days before today; counting from today keeps the rows valid on whatever day the
        // test runs.
        f.DTPicker1->setDate(start == 99 ? frmAgingOptions::PresetStart(today) : today.addDays(start));
        f.DTPicker2->setDate(end == 99 ? frmAgingOptions::PresetEnd(today) : today.addDays(end));
        // Personal Only needs no account or class, so nothing but the dates can stop the print.
        // With the company option the account box would have to be filled as well.
        setValue(f.optPersonalOnly, 1);
        const Printed p = print([&] { f.cmdOk->click(); });
        QCOMPARE(p.shown, message.isEmpty());
        if (message.isEmpty()) {
            QVERIFY(ui.texts().isEmpty());
            return;
        }
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(ui.last().title, kNotification);
        QVERIFY(ui.last().icon == Icon::None);
        QCOMPARE(focused(), focus);
        // A refused date must stop OK before anything at all is sent to the server.
        QVERIFY(m_db.commands().isEmpty());
    }

    // The account box: by name (type 2), then by number (type 1); the
    // code printed is the first row's account number. The account checks
    // come before the print options. A pasted apostrophe reaches the
    // server doubled and finds nothing.
    void accountCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("balances"); // Debit and Credit left ticked
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("code");
        const QString q = QStringLiteral("Billing..sp_billing_searchcompany ");
        // Two things are wrong in this row, the account and the balances, and the account is
        // reported. Blanks alone count as empty, so no look-up is sent.
        QTest::newRow("blank, no balances ticked") << "   " << false << QStringList{}
                                                   << "You must specify the account code." << "";
        // The text is sent in upper case, and a hit by name ends the search, so there is no type 1
        // call. What is printed is the account number C001, not the name typed.
        QTest::newRow("a company's name") << "acme corporation" << true
                                          << QStringList{q + "'ACME CORPORATION', 2"} << "" << "C001";
        // The blanks around the entry are trimmed before it is sent. The search by name finds
        // nothing, which leads to the second call by number.
        QTest::newRow("an account number") << " c002 " << true << QStringList{q + "'C002', 2", q + "'C002', 1"} << ""
                                           << "C002";
        QTest::newRow("nothing found") << "NOBODY" << true << QStringList{q + "'NOBODY', 2", q + "'NOBODY', 1"}
                                       << "Account code does not exist." << "";
        // setText puts the apostrophe in without the key handling that would turn it into a
        // back-tick. Doubling it keeps it inside the quoted SQL text, where a single one would end
        // the literal after the O.
        QTest::newRow("pasted apostrophe") << "O'BRIEN & CO" << true
                                           << QStringList{q + "'O''BRIEN & CO', 2", q + "'O''BRIEN & CO', 1"}
                                           << "Account code does not exist." << "";
        // The account is valid and both look-ups are sent before the message appears, which shows
        // that the print options are checked last.
        QTest::newRow("found, no balances ticked") << "C001" << false << QStringList{q + "'C001', 2", q + "'C001', 1"}
                                                   << "You must toggle at least one of the check boxes on the Print Options frame."
                                                   << "";
    }
    void accountCheck()
    {
        QFETCH(QString, typed);
        QFETCH(bool, balances);
        QFETCH(QStringList, sent);
        QFETCH(QString, message);
        QFETCH(QString, code);
        ScriptedUi ui;
        auto &f = open();
        setText(f.txtFirstCompany, typed);
        setValue(f.chkDebit, balances ? 1 : 0);
        setValue(f.chkCredit, balances ? 1 : 0);
        const Printed p = print([&] { f.cmdOk->click(); });
        // The whole list is compared, so a look-up that is extra, missing or out of order fails
        // the row.
        QCOMPARE(m_db.sent(QStringLiteral("sp_billing_searchcompany")), sent);
        // The search recordset is shared, so OK has to leave it closed on each outcome: found, not
        // found or nothing sent.
        QVERIFY(!SearchRecordset().isOpen());
        QCOMPARE(p.shown, message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(ui.texts(), QStringList{message});
            QCOMPARE(ui.last().title, kNotification);
            // Focus goes to the control the user must correct. Both account messages lead to the
            // account box; the one on the print options leads to the first of its check boxes.
            QCOMPARE(focused(), message.startsWith(QLatin1String("You must toggle")) ? QStringLiteral("chkDebit")
                                                                                     : QStringLiteral("txtFirstCompany"));
            // The comparison is with the raw entry: in the blank row the three spaces must still
            // be there, so the trimmed text is not written back.
            QCOMPARE(Text(f.txtFirstCompany), typed); // the entry stays
            return;
        }
        // value(0) gives an empty string when the list is empty, so a print without values fails
        // the comparison instead of reading past the end.
        QCOMPARE(p.values.value(0), code);
    }

    // The class box: one letter is a code, anything longer a name; a class
    // code longer than one letter is looked up as a name too.
    void classCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("code");
        const QString q = QStringLiteral("Build_File..sp_Bui_Search_BusinessClass ");
        // A single letter goes out as a code, type 2, in upper case. This procedure takes its type
        // in quotes, unlike the account search.
        QTest::newRow("one letter") << "e" << QStringList{q + "'E', '2'"} << "" << "E";
        // The look-up is by name, but the value printed is the code of the row found: CORPORATE is
        // typed and CORP is printed.
        QTest::newRow("a name") << "Corporate" << QStringList{q + "'CORPORATE', '3'"} << "" << "CORP";
        QTest::newRow("empty") << "  " << QStringList{} << "You must enter a company classification." << "";
        QTest::newRow("unknown letter") << "X" << QStringList{q + "'X', '2'"} << "Business class does not exist." << "";
        // CORP is the code printed for Corporate, yet typing it finds nothing: its four letters
        // make it a name search, and there is no second attempt by code as there is for accounts.
        QTest::newRow("a longer code") << "CORP" << QStringList{q + "'CORP', '3'"} << "Business class does not exist."
                                       << "";
    }
    void classCheck()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, sent);
        QFETCH(QString, message);
        QFETCH(QString, code);
        ScriptedUi ui;
        auto &f = open();
        // The class box counts only under this option, and it is disabled until the option is
        // chosen.
        setValue(f.optSpecific, 1);
        setText(f.txtClassification, typed);
        const Printed p = print([&] { f.cmdOk->click(); });
        QCOMPARE(m_db.sent(QStringLiteral("sp_Bui_Search_BusinessClass")), sent);
        QVERIFY(m_db.sent(QStringLiteral("sp_billing_searchcompany")).isEmpty());
        QVERIFY(!SearchRecordset().isOpen());
        QCOMPARE(p.shown, message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(ui.texts(), QStringList{message});
            QCOMPARE(focused(), QStringLiteral("txtClassification"));
            return;
        }
        QCOMPARE(p.values.value(0), code);
        // Only the reports by class are shown with a group tree; personalOnly and reportChoice
        // check that the others go without one.
        QVERIFY(p.groupTree);
        QCOMPARE(p.templateName(), QStringLiteral("agingspecification_BTQ.rpt"));
    }

    // "Personal Only" looks nothing up and passes an empty first value,
    // whatever the boxes hold; the boxes follow the option chosen and keep
    // their texts while disabled.
    void personalOnly()
    {
        ScriptedUi ui;
        auto &f = open();
        // An account that does not exist would stop the print if it were looked up, so a report
        // appearing proves that the box is ignored.
        setText(f.txtFirstCompany, QStringLiteral("NOBODY"));
        setValue(f.optSpecific, 1);
        setText(f.txtClassification, QStringLiteral("NOCLASS"));
        QVERIFY(!Enabled(f.txtFirstCompany) && !Enabled(f.cmdHelp1));
        QVERIFY(Enabled(f.txtClassification) && Enabled(f.cmdHelp3));
        setValue(f.optPersonalOnly, 1);
        for (QWidget *w : std::initializer_list<QWidget *>{f.txtFirstCompany, f.cmdHelp1, f.txtClassification, f.cmdHelp3})
            QVERIFY(!Enabled(w));
        QCOMPARE(Text(f.txtFirstCompany), QStringLiteral("NOBODY"));
        const Printed p = print([&] { f.cmdOk->click(); });
        QVERIFY(p.shown);
        QVERIFY(ui.texts().isEmpty());
        QVERIFY(m_db.sent(QStringLiteral("search")).isEmpty());
        QCOMPARE(p.values, (QStringList{"", S, E, "2"}));
        QCOMPARE(p.title, QStringLiteral("Aging Detailed [Personal Accounts]"));
        QVERIFY(!p.groupTree);
        // Going back to the company option must enable its box again and leave the class box
        // disabled.
        setValue(f.optCompanyRange, 1);
        QVERIFY(Enabled(f.txtFirstCompany) && !Enabled(f.txtClassification));
    }

    // The four choices pick the template, the report code and the caption
    // (irregular blanks and all); the window stays open for the next print.
    void reportChoice_data()
    {
        // Case matters in these letters, since contains() is case-sensitive: C is the class
        // subject and c the credit balance. A is never tested for; a company report is what
        // remains when neither C nor P is present.
        QTest::addColumn<QString>("choice"); // S summary, F fees, A/C/P subject, d debit, c credit
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("caption");
        // The report code does not depend on the balances: this row and the next both expect 4,
        // while the template and the caption change.
        QTest::newRow("summary, account, credit only") << "SAc" << "agingcompanysummarycreditonly_BTQ.rpt" << "4"
                                                       << "Aging Summary Credit Only[Specific Company ]";
        QTest::newRow("summary, account, debit only") << "SAd" << "agingcompanysummarydebitonly_BTQ.rpt" << "4"
                                                      << "Aging Summary Debit Only[Specific Company]";
        QTest::newRow("summary PF, account, debit only") << "SFAd" << "agingcompanysummarydebitonlyWithPF_BTQ.rpt"
                                                         << "10" << "Aging Summary Debit Only [Specific Company]";
        QTest::newRow("detailed PF, account, credit only") << "FAc" << "agingcompanycreditonlyWithPF_BTQ.rpt" << "7"
                                                           << "Aging Detailed Credit Only [Specific Company ]";
        QTest::newRow("detailed, account, both") << "Adc" << "agingcompany_BTQ.rpt" << "1"
                                                 << "Aging Detailed [Specific Company]";
        QTest::newRow("summary, class, both") << "SCdc" << "agingspecificationsummary_BTQ.rpt" << "6"
                                              << "Aging Summary [Specific Company Business Class]";
        // Code 12 is expected for both class reports with fees, the detailed one here and the
        // summary in the next row.
        QTest::newRow("detailed PF, class, debit only") << "FCd" << "agingspecificationdebitonlyWithPF_BTQ.rpt" << "12"
                                                        << "Aging Detailed Debit Only [Specific Company Business Class]";
        QTest::newRow("summary PF, class, credit only") << "SFCc" << "agingspecificationsummarycreditonlyWithPF_BTQ.rpt"
                                                        << "12" << "Aging Summary Credit Only [Specific Company Business Class]";
        QTest::newRow("summary PF, personal, debit only") << "SFPd" << "agingpersonalsummarydebitonlyWithPF_BTQ.rpt"
                                                          << "11" << "Aging Summary Debit Only[Personal Accounts]";
        QTest::newRow("summary, personal, debit only") << "SPd" << "agingpersonalsummarydebitonly_BTQ.rpt" << "5"
                                                       << "Aging Summary Debit Only [Personal Accounts]";
        QTest::newRow("detailed PF, personal, both") << "FPdc" << "agingpersonalWithPF_BTQ.rpt" << "8"
                                                     << "Aging Detailed [Personal Accounts]";
        QTest::newRow("summary, personal, credit only") << "SPc" << "agingpersonalsummarycreditonly_BTQ.rpt" << "5"
                                                        << "Aging Summary Credit Only [Personal Accounts]";
    }
    void reportChoice()
    {
        QFETCH(QString, choice);
        QFETCH(QString, file);
        QFETCH(QString, code);
        QFETCH(QString, caption);
        ScriptedUi ui;
        auto &f = open();
        setValue(choice.contains('S') ? f.optSummary : f.optDetailed, 1);
        setValue(f.chkProfFee, choice.contains('F') ? 1 : 0);
        const bool cls = choice.contains('C'), personal = choice.contains('P');
        setValue(cls ? f.optSpecific : personal ? f.optPersonalOnly : f.optCompanyRange, 1);
        // Both boxes are filled in every row, including the ones disabled by the option. The first
        // printed value then shows that only the box of the chosen subject is used, or neither for
        // personal accounts.
        setText(f.txtFirstCompany, QStringLiteral("C001"));
        setText(f.txtClassification, QStringLiteral("CORPORATE"));
        setValue(f.chkDebit, choice.contains('d') ? 1 : 0);
        setValue(f.chkCredit, choice.contains('c') ? 1 : 0);
        // The second argument is given as true where a test goes on to read the report's csv text,
        // here and in the comparison of figures.
        const Printed p = print([&] { f.cmdOk->click(); }, true);
        QVERIFY(p.shown);
        QVERIFY(ui.texts().isEmpty());
        QCOMPARE(p.templateName(), file);
        QCOMPARE(p.values, (QStringList{cls ? "CORP" : personal ? "" : "C001", S, E, code}));
        QCOMPARE(p.title, caption);
        QCOMPARE(p.groupTree, cls);
        QVERIFY(!p.csv.isEmpty());
        QVERIFY(f.isLoaded());
        QCOMPARE(Text(f.txtFirstCompany), QStringLiteral("C001"));
    }

    // Each of the 36 names the window builds is a template that runs.
    void everyTemplateRuns()
    {
        // One counter covers 2 x 2 x 3 x 3 = 36 combinations. Bit 0 is summary, bit 1 is fees, the
        // next part picks the subject and i / 12 picks the balances. For i = 29: summary is set,
        // fees are not, (29 >> 2) % 3 = 1 gives C, and 29 / 12 = 2 leaves credit only.
        for (int i = 0; i < 36; ++i) {
            frmAgingOptions::Choice c;
            c.summary = i & 1;
            c.profFee = i & 2;
            c.subject = "ACP"[(i >> 2) % 3];
            // i / 12 is 0 for both balances, 1 for debit only and 2 for credit only. Neither
            // ticked cannot occur, which matches the window's refusal to print that choice.
            c.debit = (i / 12) != 2;
            c.credit = (i / 12) != 1;
            const QString file = ResolveReportFile(ReportFolder + QStringLiteral("\\") + frmAgingOptions::TemplateName(c));
            // The name is given as the failure text, since the loop has no data rows to tell which
            // template is absent.
            QVERIFY2(QFileInfo::exists(file), qPrintable(frmAgingOptions::TemplateName(c)));
            ReportRunner run;
            // The same four values in the same order as the window passes them, so each template
            // is run with the parameters it gets in use.
            run.open(file, {c.subject == 'C' ? "CORP" : c.subject == 'P' ? "" : "C001", S, E,
                            frmAgingOptions::ReportCode(c)});
            QVERIFY(!footer(QString::fromUtf8(report::csvText(*run.document()))).isEmpty());
        }
    }

    // The company list writes the account number picked; the class list the
    // class name, which OK then finds by name.
    void lists()
    {
        ScriptedUi ui;
        auto &f = open();
        ModalScript modal;
        // Registered before the click, because the list opens during the click and the test
        // continues only once it has closed.
        modal.on(QStringLiteral("frmUtilities"), [&](Form &w) {
            auto &u = static_cast<frmUtilities &>(w);
            QCOMPARE(u.caption(), QStringLiteral("List of Companies"));
            // Activation can arrive a little after the window is shown. QTRY_COMPARE keeps
            // processing events until it does, since setting the focus takes effect only in an
            // active window.
            QTRY_COMPARE(QApplication::activeWindow(), u.window());
            u.txtSearch->setFocus();
            QTest::keyClicks(u.txtSearch, QStringLiteral("BE"));
            QTest::keyClick(u.txtSearch, Qt::Key_Return);
        });
        f.cmdHelp1->click();
        QCOMPARE(Text(f.txtFirstCompany), QStringLiteral("C002"));
        // The list is filled by the same procedure as the account check, with an empty text and
        // type 3. Being the only entry, it also shows that picking a row sends no further account
        // search.
        QCOMPARE(m_db.sent(QStringLiteral("searchcompany")),
                 QStringList{QStringLiteral("Billing..sp_billing_searchcompany '', 3")});
        // F1 in the class box opens its list.
        setValue(f.optSpecific, 1);
        // The next list opens under the same form name, so the caption is what tells the class
        // list from the company list.
        modal.on(QStringLiteral("frmUtilities"), [&](Form &w) {
            auto &u = static_cast<frmUtilities &>(w);
            QCOMPARE(u.caption(), QStringLiteral("List of Business Classes"));
            QTRY_COMPARE(QApplication::activeWindow(), u.window());
            u.txtSearch->setFocus();
            QTest::keyClicks(u.txtSearch, QStringLiteral("HM"));
            QTest::keyClick(u.txtSearch, Qt::Key_Return);
        });
        f.txtClassification->setFocus();
        QTest::keyClick(f.txtClassification, Qt::Key_F1);
        // HMO has three letters, so OK treats it as a name. Had the list written a one-letter code
        // instead, OK would have searched by code.
        QCOMPARE(Text(f.txtClassification), QStringLiteral("HMO"));
        QVERIFY(!SearchRecordset().isOpen());
        const Printed p = print([&] { f.cmdOk->click(); });
        QCOMPARE(p.values.value(0), QStringLiteral("HMO"));
        QVERIFY(ui.texts().isEmpty());
    }

    // An empty company file: a message, and the window stays; an empty
    // class file: a message, and the window closes.
    void emptyBuildFiles()
    {
        ScriptedUi ui;
        auto &f = open();
        // The rows are deleted after the window has opened, so the messages below depend on the
        // lists being read when the buttons are pressed.
        SharedConnectionPtr()->execute("DELETE FROM Build_File..tbCoCompany");
        SharedConnectionPtr()->execute("DELETE FROM Build_File..tbCoBusinessClass");
        f.cmdHelp1->click();
        QCOMPARE(ui.texts(), QStringList{"The company build file has no record. You may contact your local EDP for support."});
        QVERIFY(f.isLoaded());
        QVERIFY(!SearchRecordset().isOpen());
        // Choosing the class option first enables cmdHelp3; a click on a disabled button does
        // nothing.
        setValue(f.optSpecific, 1);
        f.cmdHelp3->click();
        QCOMPARE(ui.last().text,
                 QStringLiteral("The company business class build file has no record. Please contact your local EDP for support."));
        QCOMPARE(ui.last().title, kNotification);
        QVERIFY(!f.isLoaded());
        QVERIFY(!SearchRecordset().isOpen());
    }

    // Keys: letters upper-cased and an apostrophe turned into a back-tick in
    // the code boxes; the pickers take digits and "/" only, and Enter moves
    // between them; Esc closes the window.
    void keys()
    {
        auto &f = open();
        f.txtFirstCompany->setFocus();
        // keyClicks sends real key events and so passes through the box's key handling, which
        // setText in the other tests bypasses.
        QTest::keyClicks(f.txtFirstCompany, QStringLiteral("ab'c"));
        QCOMPARE(Text(f.txtFirstCompany), QStringLiteral("AB`C"));
        f.DTPicker1->setFocus();
        QTest::keyClick(f.DTPicker1, Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("DTPicker2"));
        const QDate before = f.DTPicker2->date();
        QTest::keyClick(f.DTPicker2, Qt::Key_A);
        QCOMPARE(f.DTPicker2->date(), before);
        // In a plain QDateEdit the Up key would step the date. Here it moves back to the first
        // picker, and the date is compared again to show that it was not stepped as well.
        QTest::keyClick(f.DTPicker2, Qt::Key_Up);
        QCOMPARE(focused(), QStringLiteral("DTPicker1"));
        QCOMPARE(f.DTPicker2->date(), before);
        QTest::keyClick(f.DTPicker1, Qt::Key_Escape);
        QVERIFY(!f.isLoaded());
    }

    // Figures agree to the cent with the aging window's detailed reports of
    // the same period, cut-off included; the debit and the credit balances
    // add up to the whole.
    void figuresAgreeWithTheAgingWindow_data()
    {
        QTest::addColumn<bool>("fees");
        QTest::newRow("hospital bill") << false;
        QTest::newRow("with the fees") << true;
    }
    void figuresAgreeWithTheAgingWindow()
    {
        QFETCH(bool, fees);
        ScriptedUi ui;
        ReportRunner run;
        // The reference figures come straight from the aging window's own template. Its end date
        // carries the time 23:59:59.99 so that the whole last day counts, while the options window
        // passes the bare date; equal totals show that both cut off at the same point.
        run.open(ReportFolder + (fees ? QStringLiteral("\\Aging_PF_Ver2.rpt") : QStringLiteral("\\Aging_Ver2.rpt")),
                 {S, E + QStringLiteral(" 23:59:59.99"), QString(), QStringLiteral("C001"), QString(),
                  fees ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0")});
        const QStringList aging = footer(QString::fromUtf8(report::csvText(*run.document())));
        run.release();
        // The size is checked before mid(2) and last() are used, so a footer of another shape
        // fails here with a clear count.
        QCOMPARE(aging.size(), 8);
        auto &f = open();
        setValue(f.chkProfFee, fees ? 1 : 0);
        setText(f.txtFirstCompany, QStringLiteral("C001"));
        QStringList whole;
        Currency debit, credit;
        // Both balances come first, then debit only, then credit only. Each is printed detailed
        // and summarised from the same open window, six prints in all.
        for (const auto &[d, c] : {std::pair{true, true}, std::pair{true, false}, std::pair{false, true}}) {
            setValue(f.chkDebit, d ? 1 : 0);
            setValue(f.chkCredit, c ? 1 : 0);
            for (const bool summary : {false, true}) {
                setValue(summary ? f.optSummary : f.optDetailed, 1);
                const QStringList rf = footer(print([&] { f.cmdOk->click(); }, true).csv);
                QCOMPARE(rf.size(), 8);
                // Only the print with both balances can equal the aging report. mid(2) drops the
                // first two of the eight cells and leaves six to compare, for the detailed and the
                // summary form alike.
                if (d && c)
                    QCOMPARE(rf.mid(2), aging.mid(2)); // the five classes and the balance
                const Currency balance = amount(rf.last());
                // The balances added up below are taken from the detailed prints alone; a summary
                // has already had its comparison above.
                if (summary)
                    continue;
                if (d && !c)
                    debit = balance;
                else if (c && !d)
                    credit = balance;
            }
        }
        // The two signs are checked first so that the sum means something: without them, a debit
        // print holding the whole balance and a credit print of zero would also add up.
        QVERIFY(credit < Currency());
        QVERIFY(debit > Currency());
        // The sum must match exactly, with no tolerance for rounding.
        QCOMPARE(debit + credit, amount(aging.last()));
        QVERIFY(ui.texts().isEmpty());
    }
};

// Supplies main() with the application object the windows need. The include after it is required
// because the Q_OBJECT class is defined in a .cpp file, so its generated code has to be compiled
// in here.
QTEST_MAIN(TestAgingOptions)
#include "test_aging_options.moc"
