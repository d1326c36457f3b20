// The main window's commands: every table command against a recording
// stand-in of its window, the client variants, the order of members and
// load, windows already open, and the commands with logic of their own on
// the report fixture database.

#include "tests/app/commands/Expected.h"
#include "tests/app/commands/Recorder.h"

#include "app/AppGlobals.h"
#include "app/ModZEVA.h"
#include "app/ReportRunner.h"
#include "app/frmReportViewervbModal.h"
#include "lookup/search/SearchForms.h"
#include "lookup/search/frmSearcher.h"
#include "platform/components/picker/PickList.h"
#include "platform/components/registry/Components.h"
#include "platform/db/Connection.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "platform/report/Export.h"
#include "program/ProgramWindows.h"
#include "program/commands/CommandState.h"
#include "program/commands/MainCommands.h"
#include "program/frmMain.h"
#include "reports/additional/frmAdditionalReports.h"
#include "tests/support/FixtureDatabase.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace commands;

namespace {

// The search row that selectRow builds and the fixture database have to agree on these keys. The
// blocklist and account tests update patient 0001 and visit 1001 directly by SQL, so changing a
// value here without the fixture breaks them.
const QString Hosp = QStringLiteral("0001");
const QString Adm = QStringLiteral("1001");
const QString Acct = QStringLiteral("ACME");
// The prefix of the rows of the additional-reports window's commands.
const QString kHub = QStringLiteral("hub/");

// Empty parts are dropped, so an empty text gives an empty list and "+fraA;-chkB;" gives two
// tokens. mismatches reads the first character of a token without checking its length and depends
// on this.
QStringList split(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// The text comes in by value, so the replacing works on a copy. "HospNum=<H>" becomes
// "HospNum=0001". The account goes in last, so nothing inside it is replaced again.
QString substitute(QString s, const QString &acct)
{
    return s.replace(QStringLiteral("<H>"), Hosp).replace(QStringLiteral("<I>"), Adm).replace(QStringLiteral("<A>"), acct);
}

// The control a token names ("" for the window itself).
QString tokenControl(const QString &t)
{
    // Tokens that begin with @ or ^ speak of the window's own size or caption. They give an empty
    // name, which the callers take as "no control to look up".
    if (t.startsWith(QLatin1Char('@')) || t.startsWith(QLatin1Char('^')))
        return {};
    QString s = t;
    if (s.startsWith(QLatin1Char('+')) || s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('!'))
        || s.startsWith(QLatin1Char('*')) || s.startsWith(QLatin1Char('_')) || s.startsWith(QLatin1Char('#')))
        s = s.mid(1);
    // What remains is the text before the earliest separator, whatever the order of the list.
    // "Label1(1)'REPORT DATE" gives "Label1(1)", and a caption or date format that holds another
    // separator does no harm because it is already cut away.
    for (QChar stop : {QLatin1Char('\''), QLatin1Char('@'), QLatin1Char('%'), QLatin1Char('~')}) {
        const int at = s.indexOf(stop);
        if (at >= 0)
            s = s.left(at);
    }
    return s;
}

// Sizes and positions may be off by up to 15 either way, so an expected 4500 accepts 4485 to 4515.
// This leaves room for rounding between the form's units and the screen's.
bool near(int a, int b) { return std::abs(a - b) <= 15; }

// What is wrong with the window's state against the tokens.
QStringList mismatches(Recorder &w, const QStringList &tokens)
{
    QStringList bad;
    for (const QString &t : tokens) {
        const QString name = tokenControl(t);
        // The lookup goes through Recorder::registered, just as the design step in everyCommand
        // does, so both reach the same control for the same token. A token without a control
        // leaves a null pointer here, and the branches for window tokens do not touch it.
        QObject *c = name.isEmpty() ? nullptr : w.control(Recorder::registered(name));
        auto *widget = qobject_cast<QWidget *>(c);
        bool ok = true;
        const QChar first = t.at(0);
        // The order of the branches is part of the notation. Leading marks are tested before marks
        // inside the token, so a window caption after ^ may contain an apostrophe, % or @ without
        // being taken for something else.
        if (first == QLatin1Char('+') || first == QLatin1Char('-'))
            ok = forms::Visible(c) == (first == QLatin1Char('+'));
        else if (first == QLatin1Char('!'))
            ok = !forms::Enabled(c);
        else if (first == QLatin1Char('*') || first == QLatin1Char('_')) {
            auto *b = qobject_cast<QAbstractButton *>(c);
            // A control that is absent or of another type makes the cast null. The token then
            // counts as a mismatch and the test reports it, instead of crashing on the null
            // pointer. The branches for line edits, tabs and dates work the same way.
            ok = b && b->isChecked() == (first == QLatin1Char('*'));
        } else if (first == QLatin1Char('#')) {
            auto *e = qobject_cast<QLineEdit *>(c);
            ok = e && e->isReadOnly();
        } else if (first == QLatin1Char('^')) {
            ok = w.caption() == t.mid(1);
        } else if (t.startsWith(QStringLiteral("@FH"))) {
            // This has to come before the general @ branch. There "@FH4500" would be read as a
            // control's geometry with the edge letter F, which no case accepts, and the token
            // would fail whatever the window's height.
            ok = near(w.height(), t.mid(3).toInt());
        } else if (t.startsWith(QStringLiteral("@FW"))) {
            ok = near(w.width(), t.mid(3).toInt());
        } else if (t.contains(QLatin1Char('\''))) {
            // Everything after the first apostrophe is the expected caption, so a caption that has
            // an apostrophe of its own is still compared whole.
            ok = forms::Caption(c) == t.section(QLatin1Char('\''), 1);
        } else if (t.contains(QLatin1Char('%'))) {
            auto *tabs = qobject_cast<QTabWidget *>(c);
            // The number after % is a tab index counted from zero, and the token asks for that tab
            // to be disabled. "SSTab1%2" therefore holds when the third tab is switched off.
            ok = tabs && !tabs->isTabEnabled(t.section(QLatin1Char('%'), 1).toInt());
        } else if (t.contains(QLatin1Char('~'))) {
            auto *d = qobject_cast<QDateEdit *>(c);
            // Two things are asked at once: the date must be today's, and the display format must
            // equal the text after the ~ exactly.
            ok = d && d->date() == QDate::currentDate() && d->displayFormat() == t.section(QLatin1Char('~'), 1);
        } else if (t.contains(QLatin1Char('@'))) {
            // The first letter after @ picks the edge and the rest is the number. "fraA@T1200"
            // leaves "T1200", so the top of fraA must lie between 1185 and 1215. A letter must
            // follow the @, since it is read without a length check.
            const QString geo = t.section(QLatin1Char('@'), 1);
            const int v = geo.mid(1).toInt();
            switch (geo.at(0).toLatin1()) {
            case 'L': ok = near(forms::Left(widget), v); break;
            case 'T': ok = near(forms::Top(widget), v); break;
            case 'W': ok = near(forms::Width(widget), v); break;
            case 'H': ok = near(forms::Height(widget), v); break;
            default: ok = false;
            }
        } else {
            // A token without a known mark fails rather than being passed over, so a mistyped
            // expectation shows up in the test's output.
            ok = false;
        }
        if (!ok)
            bad << t;
    }
    // The failed tokens are returned as they were written, ready to be joined into the failure
    // message. An empty list means that the window matched.
    return bad;
}

} // namespace

class TestMainCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyCommand_data();
    void everyCommand();
    void tableAndExpectationsAgree();
    void waitingCommands();
    void availabilityFollowsTheRegistry();
    void menuItemsOfWaitingCommandsDisabled();

    void selectorStoredBeforeTheWindowLoads_data();
    void selectorStoredBeforeTheWindowLoads();
    void reprintClearsAStaleSelector();
    void modalShowOfAnOpenWindowBringsItForward();
    void subsidiaryTwiceSwitchesTheOpenWindow();
    void summaryOfAccountsThenAgingDetail();

    void patientCommandsWithoutSelection_data();
    void patientCommandsWithoutSelection();
    void statementWithoutAccountPassesHospitalNumber();

    void blocklist_data();
    void blocklist();
    void updateOfAccountNumber_data();
    void updateOfAccountNumber();
    void inPatientAndOutPatientFiles_data();
    void inPatientAndOutPatientFiles();
    void inquiryOfGuarantor_data();
    void inquiryOfGuarantor();
    void directReports_data();
    void directReports();
    void coMakerReport_data();
    void coMakerReport();
    void consolidatedPatientsAR();
    void quarterlyWithholdingTax_data();
    void quarterlyWithholdingTax();
    void comparativeReportReadsStartDate_data();
    void comparativeReportReadsStartDate();
    void mainWindowReachesTheCommands();

private:
    void loadFixture();
    void selectRow(const QString &hosp, const QString &adm, const QString &acct);
    QString viewerCsv(const std::function<void()> &run, QStringList *captions = nullptr);
    QByteArray golden(const QString &name);

    // Holds the fixture databases and also gives ReportFolder a path that is known not to exist.
    // The folder is removed with the test object.
    QTemporaryDir m_dir;
    // Numbers the database files, db1.db, db2.db and so on. A test that deletes rows or changes a
    // status therefore leaves nothing behind for the next one.
    int m_count = 0;
};

// A failure here keeps Qt Test from running the tests at all, which is right because each of them
// opens its database in this folder.
void TestMainCommands::initTestCase() { QVERIFY(m_dir.isValid()); }

void TestMainCommands::init()
{
    forms::resetForms();
    registerSearchForms();
    InstallTopServices();
    forms::registerForm<frmAdditionalReports>();
    // An empty client name selects the variant for clients without one of their own. Tests that
    // need another client set it themselves, and this line keeps the previous choice from leaking
    // in.
    ClientName.clear();
    PeriodReportCode.clear();
    // consolidatedPatientsAR expects both texts in the first line of its CSV: the name in
    // capitals, and the address in quotes because it contains a comma. A change here has to be
    // made there too.
    Company = QStringLiteral("St. Luke's Hospital");
    Address1 = QStringLiteral("12 Rizal Avenue, Quezon City");
    // A client folder that does not exist: the shipped templates are used.
    ReportFolder = m_dir.filePath(QStringLiteral("REPORTS_NONE"));
    loadFixture();
    SetReportDataSource(nullptr);
}

void TestMainCommands::cleanup()
{
    forms::resetForms();
    // The handlers the tests install capture local variables by reference. Left in place, a
    // handler would point at variables of a finished test, so it is removed after each one.
    components::setPickHandler({});
    // The billing server and the shared connection are released after the forms, so that a window
    // still open during the reset can reach its data.
    BillingServer.reset();
    SharedConnectionPtr().reset();
    ClientName.clear();
}

void TestMainCommands::loadFixture()
{
    // The macro returns only from this helper, but the recorded failure belongs to init, and Qt
    // Test then skips the test function instead of running it without a database.
    QVERIFY(testsupport::openAppFixture(m_dir.filePath(QStringLiteral("db%1.db").arg(++m_count))));
}

// Puts the real search window into the state it has after a user has found one patient and picked
// the row. Commands that work on the selected patient take their keys from here, so call this
// before running them. An earlier row is cleared first.
void TestMainCommands::selectRow(const QString &hosp, const QString &adm, const QString &acct)
{
    auto &s = forms::get<frmSearcher>();
    QTreeWidget *list = s.lvwLookUp;
    list->clear();
    list->setColumnCount(9);
    // Position matters more than content: hospital number in column 0, admission in column 1 and
    // account in column 8, which is why the list gets nine columns. The texts between them are
    // filler. The list owns the item once it has been added.
    auto *item = new QTreeWidgetItem(QStringList{hosp, adm, "NAME", "", "", "", "", "", acct});
    list->addTopLevelItem(item);
    // The list is disabled until something has been searched, and the commands then report that no
    // patient is selected. Enabling it is as necessary as making the row current.
    list->setEnabled(true);
    list->setCurrentItem(item);
}

QByteArray TestMainCommands::golden(const QString &name)
{
    // The source folder is a string literal supplied by the build and is joined to the path at
    // compile time. A file that cannot be opened gives an empty array, so the comparison with a
    // printed report fails.
    QFile f(QStringLiteral(ZEVA_SOURCE_DIR "/reports/golden/") + name + QStringLiteral(".csv"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Runs a command that opens the modal report viewer; the viewer's report as
// CSV ("" when no viewer opened).
QString TestMainCommands::viewerCsv(const std::function<void()> &run, QStringList *captions)
{
    // The script answers modal windows only while it is in scope, so it has to exist before the
    // command runs. Without a handler that unloads the viewer, the modal show inside the command
    // would not come back.
    forms::ModalScript modal;
    QString shown;
    modal.on(QStringLiteral("frmReportViewervbModal"), [&](forms::Form &w) {
        auto &v = static_cast<frmReportViewervbModal &>(w);
        // The text is taken before the unload, while the viewer still has its document. Captions
        // are appended for each viewer opened, so comparing them with a list of one also proves
        // that the command opened it once.
        shown = QString::fromUtf8(report::csvText(*v.document()));
        if (captions)
            *captions << v.caption();
        v.unload();
    });
    run();
    return shown;
}

// --- the table ---------------------------------------------------------------

void TestMainCommands::everyCommand_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("show");
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<QStringList>("controls");
    for (const Expected &e : ExpectedCommands()) {
        // An empty client stands for the general variant and adds nothing to the tag. Other
        // clients are appended, so the variants of one command remain separate rows that can be
        // run by tag.
        const QString tag = QString::fromLatin1(e.name) + (*e.client ? QStringLiteral(" ") + e.client : QString());
        QTest::newRow(qPrintable(tag)) << e.name << e.client << e.target << e.show << split(e.members)
                                       << split(e.controls);
    }
    // The additional-reports window's commands go through the same checks.
    for (const Expected &e : ExpectedHubCommands()) {
        // The prefix tells everyCommand to start the command from the additional-reports window,
        // and keeps the tag apart from a main command of the same name.
        const QString name = kHub + QString::fromLatin1(e.name);
        const QString tag = name + (*e.client ? QStringLiteral(" ") + e.client : QString());
        QTest::newRow(qPrintable(tag)) << name << e.client << e.target << e.show << split(e.members)
                                       << split(e.controls);
    }
}

void TestMainCommands::everyCommand()
{
    QFETCH(QString, name);
    QFETCH(QString, client);
    QFETCH(QString, target);
    QFETCH(QString, show);
    QFETCH(QStringList, members);
    QFETCH(QStringList, controls);

    // The client decides which variant of the command runs, so it has to be set before the command
    // is looked up or started.
    ClientName = client;
    QStringList names;
    for (const QString &t : controls) {
        const QString c = tokenControl(t);
        if (!c.isEmpty() && !names.contains(c))
            names << c;
    }
    auto *rec = new Recorder(names);
    // The design state is the opposite of what the command must leave, so
    // a step left out shows.
    rec->design = [controls](Recorder &w) {
        // A control expected visible starts hidden, and a button expected unchecked starts
        // checked. A command that forgets the step then leaves the wrong state behind. The button
        // cast is not tested, so a token with a leading underscore must name a button.
        for (const QString &t : controls) {
            QObject *c = w.control(Recorder::registered(tokenControl(t)));
            if (t.startsWith(QLatin1Char('+')))
                forms::setVisible(c, false);
            else if (t.startsWith(QLatin1Char('_')))
                qobject_cast<QAbstractButton *>(c)->setChecked(true);
        }
    };
    forms::setStandIn(target, rec);
    selectRow(Hosp, Adm, Acct);
    forms::ScriptedUi ui;

    QStringList wrong;
    bool modalShown = false;
    forms::ModalScript modal;
    // The modal show blocks until the window is unloaded. The comparison therefore comes first and
    // the unload after it, because the controls are to be judged as the user would see them.
    modal.on(target, [&](forms::Form &) {
        modalShown = true;
        wrong = mismatches(*rec, controls);
        rec->unload();
    });
    const bool hub = name.startsWith(kHub);
    // "X" means a modal window whose command also closes the additional-reports window. The
    // closing is remembered here and the value turned into "M", so that the later check of
    // modality treats both alike.
    const bool closesHub = show == QLatin1String("X");
    if (closesHub)
        show = QStringLiteral("M");
    if (hub) {
        // Run from the hub's own menu item, so the hub's closing shows too.
        const QString item = name.mid(kHub.size());
        const Command *c = FindAdditionalReportCommand(item);
        QVERIFY(c);
        QVERIFY(IsAvailable(*c));
        // The flag in the command table and the expectation must agree before the command runs.
        // The check after the trigger then shows that the flag has its effect on the open window.
        QCOMPARE(c->closesOpener, closesHub);
        forms::Form *h = forms::form(QStringLiteral("frmAdditionalReports"));
        QVERIFY(h);
        h->show();
        // The menu item is looked up after the window has been shown, since controls are created
        // when a form loads. Triggering the action takes the same route as a click, including the
        // closing of the opener.
        auto *action = qobject_cast<QAction *>(h->control(item));
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        action->trigger();
        QCOMPARE(h->isLoaded(), !closesHub);
        if (h->isLoaded())
            h->unload();
    } else {
        QVERIFY(IsCommandAvailable(name));
        QVERIFY(RunMainCommand(name));
    }
    // A modeless window is still open at this point and is checked now. If a window that should be
    // modal was shown modelessly, it arrives here as well, and the comparison of modalShown below
    // reports it.
    if (!modalShown) {
        QVERIFY2(rec->isShown(), "the window was not shown");
        wrong = mismatches(*rec, controls);
    }
    QCOMPARE(modalShown, show == QLatin1String("M"));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char(' '))));
    QVERIFY(ui.messages().isEmpty());

    QStringList expected;
    for (const QString &m : members) {
        // A member marked with $ is a program global, not a value stored on the window, so it does
        // not appear in the recorder's log. The text after the mark is compared with the global,
        // written as "PeriodReportCode=" and its value.
        if (m.startsWith(QLatin1Char('$')))
            QCOMPARE(QStringLiteral("PeriodReportCode=") + PeriodReportCode, m.mid(1));
        else
            expected << substitute(m, Acct);
    }
    // The log keeps stores and loads in the order they happened, for instance "HospNum=0001",
    // "AdmissionNumber=1001", "load". With the load entries removed, the rest must equal the
    // expected members in the same order. A store made twice or out of turn fails.
    QStringList stored = rec->log;
    stored.removeAll(QStringLiteral("load"));
    QCOMPARE(stored, expected);
    // Loaded once, after every member was stored.
    QCOMPARE(rec->loads, 1);
    QCOMPARE(rec->log.last(), QStringLiteral("load"));
    if (!modalShown)
        rec->unload();
}

// Guards the expectations themselves: a command added to a table without an expectation would
// otherwise go untested without notice. Gaps are gathered in one list, so a single run names them
// together.
void TestMainCommands::tableAndExpectationsAgree()
{
    QStringList missing;
    for (const Command &c : CommandTable()) {
        // Commands with a handler run code of their own instead of a fixed list of members and
        // controls, so no row is demanded for them.
        if (c.handler)
            continue;
        for (const Variant &v : c.variants) {
            bool found = false;
            for (const Expected &e : ExpectedCommands())
                found = found || (c.name == QLatin1String(e.name) && v.client == QLatin1String(e.client));
            if (!found)
                missing << c.name + QLatin1Char('/') + v.client;
        }
    }
    // The other direction finds an expectation whose name is no longer in the command table, as
    // happens after a command is renamed.
    for (const Expected &e : ExpectedCommands())
        if (!FindCommand(QString::fromLatin1(e.name)))
            missing << QString::fromLatin1(e.name);
    for (const Command &c : AdditionalReportCommands()) {
        if (c.handler)
            continue;
        for (const Variant &v : c.variants) {
            bool found = false;
            for (const Expected &e : ExpectedHubCommands())
                found = found || (c.name == QLatin1String(e.name) && v.client == QLatin1String(e.client));
            if (!found)
                missing << kHub + c.name + QLatin1Char('/') + v.client;
        }
    }
    for (const Expected &e : ExpectedHubCommands())
        if (!FindAdditionalReportCommand(QString::fromLatin1(e.name)))
            missing << kHub + QString::fromLatin1(e.name);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

void TestMainCommands::waitingCommands()
{
    // Which commands wait depends on the windows the program has registered, so the list is
    // printed for information rather than compared with a fixed one. The checks below hold
    // whichever windows exist.
    const QStringList waiting = WaitingCommands();
    qInfo().noquote() << "Commands waiting for their windows:" << waiting.join(QStringLiteral(", "));
    // The search list exists: its hidden look-up procedures are not waiting;
    // the direct prints never wait.
    QVERIFY(!waiting.contains(QStringLiteral("LookUpListOfAREntries")));
    for (const char *print : {"mnuBlocklist", "mnuConsolidatedPatientsAR", "mnuInquiryOfGuarantor",
                              "mnuReceivablesWNoAccountNumber", "mnuCoMakerReport", "mnuBlocklistedPatients"})
        QVERIFY2(!waiting.contains(QLatin1String(print)), print);
    // A command counts as waiting when one of its variants lacks a window, yet it can still run
    // for the current client through another variant. That is why a waiting command may be
    // available only if it has more than one variant.
    for (const QString &name : waiting)
        QVERIFY2(!IsCommandAvailable(name) || FindCommand(name)->variants.size() > 1, qPrintable(name));
}

// Whatever windows the program has built, a command is available exactly
// when its window is registered: the check takes its window out and puts
// a stand-in back.
void TestMainCommands::availabilityFollowsTheRegistry()
{
    const QString name = QStringLiteral("mnuRefund");
    // Registering a name with an empty factory takes the window out of the registry. The test
    // therefore gives the same result whether or not the real window exists.
    forms::registerForm(QStringLiteral("frmRefund"), {});
    QVERIFY(!IsCommandAvailable(name));
    QVERIFY(WaitingCommands().contains(name));
    QVERIFY(!RunMainCommand(name));
    forms::registerForm(QStringLiteral("frmRefund"), [] { return new Recorder; });
    QVERIFY(IsCommandAvailable(name));
    QVERIFY(!WaitingCommands().contains(name));
    // An unknown name is answered with false by both functions, the same answer as for a command
    // whose window is missing.
    QVERIFY(!IsCommandAvailable(QStringLiteral("mnuNoSuchCommand")));
    QVERIFY(!RunMainCommand(QStringLiteral("mnuNoSuchCommand")));
    // A client variant waits for its own window only.
    forms::registerForm(QStringLiteral("frmReportDateEntry"), {});
    // For the empty client this command opens the window registered here, and for PZV it opens
    // frmReportDateEntry, which has just been taken out. Changing ClientName alone must therefore
    // turn the answer from true to false.
    forms::setStandIn(QStringLiteral("frmAccountsReceivable_byPeriod"), new Recorder({"Frame1"}));
    QVERIFY(IsCommandAvailable(QStringLiteral("mnuAllocatedPF")));
    ClientName = QStringLiteral("PZV");
    QVERIFY(!IsCommandAvailable(QStringLiteral("mnuAllocatedPF")));
    forms::registerForm(QStringLiteral("frmReportDateEntry"), [] { return new Recorder; });
    QVERIFY(IsCommandAvailable(QStringLiteral("mnuAllocatedPF")));
}

// A stand-in main window with a few menu items.
class FakeMain : public forms::Form {
public:
    QStringList items;
    QString buttonKey;
    // Runs when the form loads, so items and buttonKey must be filled before load is called. The
    // actions get the window as parent, which also deletes them.
    void build() override
    {
        for (const QString &n : items)
            registerControl(new QAction(n, windowIfLoaded()), n);
        if (!buttonKey.isEmpty()) {
            // The button is not registered as a control. It carries its key as a property, as a
            // toolbar button does, and the same text as its object name so that the test can find
            // it with findChild.
            auto *b = new QAction(windowIfLoaded());
            b->setObjectName(buttonKey);
            b->setProperty("Key", buttonKey);
        }
    }
};

// The menu items and toolbar buttons of commands whose window is missing
// are disabled by the one rule, even where every right is granted; items
// of commands that are there stay as they were.
void TestMainCommands::menuItemsOfWaitingCommandsDisabled()
{
    const QString waiting = QStringLiteral("mnuRefund");
    forms::registerForm(QStringLiteral("frmRefund"), {});
    forms::registerForm(QStringLiteral("frmVerification"), {}); // the Verification button's window
    FakeMain main;
    main.items = {waiting, QStringLiteral("mnuBlocklistedPatients"), QStringLiteral("mnuExit")};
    main.buttonKey = QStringLiteral("Verification");
    main.load();
    // With these rights granted, a disabled item cannot be blamed on a missing right. What remains
    // is the missing window, which is the rule under test.
    Rights all;
    for (const char *r : {"Verify", "Reports", "BuildFile", "PartitionAccount", "UpdateAccount", "SOA", "MasterFile",
                          "PatientLedger", "Allocation", "Blocklist", "ManualAR", "CIFile"})
        all.insert(QLatin1String(r), true);
    ApplyCommandStates(main, all);
    QVERIFY(!main.window()->findChild<QAction *>(main.buttonKey)->isEnabled());
    QVERIFY(!forms::Enabled(main.control(waiting)));
    QVERIFY(forms::Enabled(main.control(QStringLiteral("mnuBlocklistedPatients"))));
    QVERIFY(forms::Enabled(main.control(QStringLiteral("mnuExit"))));
    // Once the windows are there, the same rule enables them.
    forms::registerForm(QStringLiteral("frmRefund"), [] { return new Recorder; });
    forms::registerForm(QStringLiteral("frmVerification"), [] { return new Recorder; });
    // The states are worked out at the time of the call, from the registry as it then stands. The
    // earlier call saw no windows, so the rule is applied again after they have been registered.
    ApplyCommandStates(main, all);
    QVERIFY(main.window()->findChild<QAction *>(main.buttonKey)->isEnabled());
    QVERIFY(forms::Enabled(main.control(waiting)));
}

// --- order, open windows ------------------------------------------------------

void TestMainCommands::selectorStoredBeforeTheWindowLoads_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("controls");
    QTest::addColumn<QString>("selector");
    QTest::newRow("AR collection summary") << "mnuARCollectionSummary" << "frmAccountsReceivable_byPeriod"
                                           << QStringList{"chkPF"} << "AR Collection - Summary";
    QTest::newRow("PF allocated payments") << "mnuAllocatedPF" << "frmAccountsReceivable_byPeriod"
                                           << QStringList{"Frame1"} << "PF Allocated Payments";
    QTest::newRow("posted disbursements") << "mnuPosted" << "frmPerDoctorPerOR"
                                          << QStringList{"SSTab1", "optGroupDate", "cmdPost", "Label2",
                                                         "dtpReportDate(1)", "fraReportType"}
                                          << "5";
    QTest::newRow("fringe benefit") << "mnuFringeBenefit" << "frmReportPeriod"
                                    << QStringList{"fraRentals", "fraFooter"} << "Fringe Benefit";
}

// The window's load step sees this command's selector, not the one its
// previous opener left.
void TestMainCommands::selectorStoredBeforeTheWindowLoads()
{
    QFETCH(QString, name);
    QFETCH(QString, target);
    QFETCH(QStringList, controls);
    QFETCH(QString, selector);
    QString seen = QStringLiteral("(not loaded)");
    // Reads the selector at the moment the window is built, which is when a real window would use
    // it. A local class cannot capture variables of the function, so the result goes out through a
    // pointer that must be set before the window loads.
    class Probe : public Recorder {
    public:
        using Recorder::Recorder;
        QString *seen = nullptr;
        void build() override
        {
            Recorder::build();
            *seen = property("ReportType").toString();
        }
    };
    auto *probe = new Probe(controls);
    probe->seen = &seen;
    // Plays the part of an earlier opener. If the command stored its own selector only after the
    // load, the probe would see this text instead and the comparison would fail.
    probe->setProperty("ReportType", QStringLiteral("Company Payment - Detailed"));
    forms::setStandIn(target, probe);
    forms::ModalScript modal;
    modal.on(target, [](forms::Form &w) { w.unload(); });
    QVERIFY(RunMainCommand(name));
    QCOMPARE(seen, selector);
    probe->unload();
}

void TestMainCommands::reprintClearsAStaleSelector()
{
    auto *rec = new Recorder;
    rec->setProperty("ReportType", QStringLiteral("UNPAID BILLS"));
    forms::setStandIn(QStringLiteral("frmInvoiceReprinting"), rec);
    // The start value differs from the expected empty text. Otherwise the test would also pass if
    // the window never opened and the handler never ran.
    QString seen = QStringLiteral("?");
    forms::ModalScript modal;
    modal.on(QStringLiteral("frmInvoiceReprinting"), [&](forms::Form &w) {
        seen = w.property("ReportType").toString();
        w.unload();
    });
    QVERIFY(RunMainCommand(QStringLiteral("mnuInvoicingReprint")));
    QCOMPARE(seen, QString());
}

void TestMainCommands::modalShowOfAnOpenWindowBringsItForward()
{
    auto *rec = new Recorder({"chkCutOff"});
    forms::setStandIn(QStringLiteral("frmReportPeriod"), rec);
    // The script has no handler on purpose. A window that did start a modal loop would be listed
    // as unanswered, and the check further down asks for that list to be empty.
    forms::ModalScript modal;
    QVERIFY(RunMainCommand(QStringLiteral("mnuProoflist")));
    QVERIFY(rec->isShown());
    // Asked for modally while open: no second load, no modal loop, the
    // command returns and the window stays open with the new selector.
    QVERIFY(RunMainCommand(QStringLiteral("mnuScheduleofDiscountReport")));
    QVERIFY(rec->isShown());
    QVERIFY(!rec->isShownModal());
    QCOMPARE(rec->loads, 1);
    QCOMPARE(rec->property("ReportType").toString(), QStringLiteral("Schedule of Discount"));
    QVERIFY(modal.unanswered().isEmpty());
    // The same pair for the payment-summary window.
    auto *ps = new Recorder;
    forms::setStandIn(QStringLiteral("frmPaymentSummary"), ps);
    QVERIFY(RunMainCommand(QStringLiteral("mnuOverCollectionDetail")));
    QVERIFY(RunMainCommand(QStringLiteral("mnuPaymentReport")));
    QVERIFY(ps->isShown());
    QCOMPARE(ps->loads, 1);
    QCOMPARE(ps->property("ReportType").toString(), QStringLiteral("Payment Summary Report"));
    rec->unload();
    ps->unload();
}

void TestMainCommands::subsidiaryTwiceSwitchesTheOpenWindow()
{
    auto *rec = new Recorder({"optOption(0)", "optOption(1)"});
    forms::setStandIn(QStringLiteral("frmSubsidiary"), rec);
    QVERIFY(RunMainCommand(QStringLiteral("mnuUnpaid")));
    QVERIFY(RunMainCommand(QStringLiteral("mnuFullyPaid")));
    QCOMPARE(rec->loads, 1);
    // The second command must move the choice from the first option to the second in the window
    // that is already open. The single load shows that it was not closed and opened again on the
    // way.
    QVERIFY(mismatches(*rec, {"_optOption(0)", "*optOption(1)"}).isEmpty());
    rec->unload();
}

// The summary of accounts re-lays the aging window; once that window has
// unloaded, the aging detail gets the design layout with its own changes.
void TestMainCommands::summaryOfAccountsThenAgingDetail()
{
    QStringList names;
    for (const Step &s : InitializefrmAgingSteps())
        if (!s.name.isEmpty() && !names.contains(s.name))
            names << s.name;
    names << "optOption(0)";
    auto *rec = new Recorder(names);
    forms::setStandIn(QStringLiteral("frmAging"), rec);
    forms::ModalScript modal;
    modal.on(QStringLiteral("frmAging"), [](forms::Form &w) { w.unload(); });
    QVERIFY(RunMainCommand(QStringLiteral("mnuSummaryofAccts")));
    bool designAgain = false;
    // This handler takes over from the one above for the second command. designAgain starts as
    // false, so the test also fails if the aging window does not open modally this time.
    modal.on(QStringLiteral("frmAging"), [&](forms::Form &w) {
        auto &r = static_cast<Recorder &>(w);
        designAgain = forms::Visible(r.control("chkNewFormat")) && forms::Visible(r.control("dtpPeriod_0"))
                      && !forms::Visible(r.control("chkWAdd"));
        w.unload();
    });
    QVERIFY(RunMainCommand(QStringLiteral("mnuAgingDetailed_1")));
    QVERIFY(designAgain);
    QCOMPARE(rec->property("ReportType").toString(), QStringLiteral("Aging - Detail Report"));
}

// --- the selected patient ------------------------------------------------------

void TestMainCommands::patientCommandsWithoutSelection_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("target");
    // Each text holds a command and the window it would open, parted by a colon. Nothing after the
    // colon, as in "mnuBlocklist:", marks a command without a window of its own to watch. The
    // whole text serves as the row's tag.
    for (const char *n : {"mnuCompanyProfileSelect:frmPatientProfile", "mnuManualPostingSelect:frmManualPosting",
                          "mnuSOA:frmStatementOfAccountOptions", "mnuPatientsLedger:frmPatientsLedger",
                          "mnuPartitionAccount:frmTransferAccount", "OpenZoningForSelected:frmZoningEntry",
                          "OpenTransferForSelected:frmTransferAccount", "mnuBlocklist:",
                          "mnuConsolidatedPatientsAR:", "mnuUpdateOfAccountNumber:frmUpDateAccountNum",
                          "CIFile:frmCIFile", "ER:frmERFile"}) {
        const QString s = QString::fromLatin1(n);
        QTest::newRow(n) << s.section(QLatin1Char(':'), 0, 0) << s.section(QLatin1Char(':'), 1);
    }
}

void TestMainCommands::patientCommandsWithoutSelection()
{
    QFETCH(QString, name);
    QFETCH(QString, target);
    Recorder *rec = nullptr;
    if (!target.isEmpty())
        forms::setStandIn(target, rec = new Recorder);
    // These stand for the keys of a patient chosen earlier. The hospital number must be emptied by
    // the command, or later code could act on a patient who is no longer selected.
    SelectedHospNum = QStringLiteral("stale");
    SelectedAccountNum = QStringLiteral("stale");
    forms::get<frmSearcher>().load(); // searched nothing: the list is disabled
    forms::ScriptedUi ui;
    forms::ModalScript modal;
    // True says that the command was found and run, not that a window opened. A refusal with a
    // message still counts as handled.
    QVERIFY(RunMainCommand(name));
    QCOMPARE(ui.texts(), QStringList{SelectPatientMessage});
    QVERIFY(SelectedHospNum.isEmpty());
    QVERIFY(modal.shown().isEmpty());
    if (rec)
        QVERIFY(!rec->isLoaded());
}

void TestMainCommands::statementWithoutAccountPassesHospitalNumber()
{
    auto *rec = new Recorder;
    forms::setStandIn(QStringLiteral("frmStatementOfAccountOptions"), rec);
    // With the account column empty, the statement window must receive the hospital number,
    // "0001", in place of an account. The stale global set next must not get through either.
    selectRow(Hosp, Adm, QString());
    SelectedAccountNum = QStringLiteral("stale");
    QVERIFY(RunMainCommand(QStringLiteral("mnuSOA")));
    QCOMPARE(rec->property("AccountNum").toString(), Hosp);
    rec->unload();
}

// --- commands with logic of their own ---------------------------------------------

void TestMainCommands::blocklist_data()
{
    QTest::addColumn<QString>("hosp");
    QTest::addColumn<QString>("status"); // "none": no master-file row
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("done");
    QTest::addColumn<QString>("after");
    const QString block = QStringLiteral("Are you sure you want to blocklist the patient?");
    const QString revoke = QStringLiteral("Are you sure you want to revoke blocklisting of the patient?");
    const QString blocked = QStringLiteral("The patient has been successfully blocklisted");
    const QString revoked = QStringLiteral("Revoke blocklisting successfull");
    // The data column holds plain integers, so the answers are converted here and turned back into
    // the enumeration when the test hands them to the script.
    const int yes = int(forms::Answer::Yes), no = int(forms::Answer::No);
    QTest::newRow("active, yes") << "0001" << "" << yes << block << blocked << "B";
    QTest::newRow("active, no") << "0001" << "" << no << block << "" << "";
    // Patient 0002 is already blocklisted in the fixture, so this row asks the revoking question
    // and ends with an empty status. The test writes a status only for patient 0001.
    QTest::newRow("blocklisted, yes") << "0002" << "B" << yes << revoke << revoked << "";
    QTest::newRow("lower-case b counts as not blocklisted") << "0001" << "b" << yes << block << blocked << "B";
    QTest::newRow("NULL status") << "0001" << "NULL" << no << block << "" << "NULL";
    // The apostrophe checks that the number reaches the database as data and does not end the SQL
    // text early. The question must still appear, and "none" tells the test that there is no row
    // to read afterwards.
    QTest::newRow("quote in the number, no row") << "0'9" << "none" << no << block << "" << "none";
    // The procedure refuses a number it does not know: the error is shown.
    QTest::newRow("no row, yes") << "0'9" << "none" << yes << block << "Unknown hospital number '0'9'" << "none";
}

void TestMainCommands::blocklist()
{
    QFETCH(QString, hosp);
    QFETCH(QString, status);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(QString, done);
    QFETCH(QString, after);
    db::Connection &c = SharedConnection();
    if (status == QLatin1String("NULL"))
        c.execute("Update Patient_Data..tbMaster Set PatientStatus = NULL Where HospNum = '0001'");
    else if (status != QLatin1String("none") && hosp == QLatin1String("0001"))
        c.execute(db::HandWritten(QStringLiteral("Update Patient_Data..tbMaster Set PatientStatus = '%1' Where HospNum = '0001'").arg(status)));
    selectRow(hosp, Adm, Acct);
    forms::ScriptedUi ui;
    // The answer is queued before the command runs, because the question is asked and answered
    // inside RunMainCommand.
    ui.answer(forms::Answer(answer));
    QVERIFY(RunMainCommand(QStringLiteral("mnuBlocklist")));
    const auto boxes = ui.messages();
    QVERIFY(!boxes.isEmpty());
    QCOMPARE(boxes.first().text, question);
    QCOMPARE(boxes.first().title, QStringLiteral("Warning"));
    QVERIFY(boxes.first().icon == forms::Icon::Question);
    QVERIFY(boxes.first().buttons == forms::Buttons::YesNo);
    // Answering No, or a row without a closing message, must leave the question as the only box.
    // Otherwise a second box follows with the outcome.
    if (done.isEmpty()) {
        QCOMPARE(boxes.size(), 1);
    } else {
        QCOMPARE(boxes.size(), 2);
        if (status == QLatin1String("none")) {
            // The error comes from the database, and its text may carry more than the procedure's
            // own message. It is therefore searched for the expected words instead of being
            // compared whole.
            QVERIFY2(boxes.at(1).text.contains(done), qPrintable(boxes.at(1).text));
            QVERIFY(boxes.at(1).icon == forms::Icon::Critical);
        } else {
            QCOMPARE(boxes.at(1).text, done);
            QCOMPARE(boxes.at(1).title, QStringLiteral("Notification"));
            QVERIFY(boxes.at(1).icon == forms::Icon::Information);
        }
    }
    if (after != QLatin1String("none")) {
        // The status is read back from the table, so the test does not rely on the message alone.
        // After No the row must still hold the status set above, and after Yes the new one. NULL
        // is tested separately because it must not have become an empty text.
        db::Recordset rs = c.execute(db::HandWritten(QStringLiteral("Select PatientStatus From Patient_Data..tbMaster Where HospNum = '")
                                     + hosp + QStringLiteral("'")));
        QVERIFY(!rs.eof());
        if (after == QLatin1String("NULL"))
            QVERIFY(rs.isNull(QStringLiteral("PatientStatus")));
        else if (answer == int(forms::Answer::No))
            QCOMPARE(rs.text(QStringLiteral("PatientStatus")), status);
        else
            QCOMPARE(rs.text(QStringLiteral("PatientStatus")), after);
    }
}

void TestMainCommands::updateOfAccountNumber_data()
{
    QTest::addColumn<bool>("invoiced");
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::newRow("free") << false << false << "" << "";
    // The two lines, then the invoice that holds the visit (its number,
    // date and company, as the invoice header keeps them) and what lifts it.
    const QString onInvoice = QStringLiteral(
        "You cannot update primary account number \r\nPatient's account has already been invoiced.\r\nIt is on "
        "invoice INV1 of 02/01/2020 to PACIFIC MERIDIAN SHIPPING CORP.; cancel that invoice first, then change the "
        "account.");
    QTest::newRow("invoiced") << true << false << onInvoice << "WARNING!";
    QTest::newRow("multiple") << false << true
                              << "You cannot update primary account number because this patient has multiple accounts."
                              << "Warning!";
    // When both reasons apply, the invoice is reported and the multiple accounts are not
    // mentioned, so the user sees one box. The icon check in the test follows the same precedence.
    QTest::newRow("both: only the invoice warning") << true << true << onInvoice << "WARNING!";
}

void TestMainCommands::updateOfAccountNumber()
{
    QFETCH(bool, invoiced);
    QFETCH(bool, multiple);
    QFETCH(QString, message);
    QFETCH(QString, title);
    db::Connection &c = SharedConnection();
    // Admission 1001 of patient 0001, paid by account 1001 in the fixture.
    const QString account = QStringLiteral("1001");
    c.execute(db::HandWritten(QStringLiteral("Update Patient_Data..tbPatient Set isMultiple = %1 Where IDNum = '1001'").arg(multiple ? 1 : 0)));
    if (invoiced) {
        // Old company rows of the account are removed first, so that the message can find only the
        // company inserted here. The invoice then takes two rows: the master gives number and
        // date, and the detail ties it to the visit.
        c.execute("Delete From Build_File..tbCoCompany Where AccountNum = '1001'");
        c.execute("Insert Into Build_File..tbCoCompany (AccountNum, Company) "
                                 "Values ('1001', 'PACIFIC MERIDIAN SHIPPING CORP.')");
        c.execute("Insert Into Billing..tbZevaInvoiceMaster (InvoiceNumber, InvoiceDate, AccountNum) "
                                 "Values ('INV1', '02/01/2020', '1001')");
        c.execute("Insert Into Billing..tbZevaInvoiceDetail (InvoiceNumber, IDNum, AccountNum) "
                                 "Values ('INV1', '1001', '1001')");
    }
    auto *rec = new Recorder;
    forms::setStandIn(QStringLiteral("frmUpDateAccountNum"), rec);
    selectRow(Hosp, Adm, account);
    // Confirms that the prepared rows really count as an invoice, or that none exists, before the
    // command is judged. A failure here points to the setup or to IsInvoiced rather than to the
    // command.
    QCOMPARE(IsInvoiced(Adm, account), invoiced);
    forms::ScriptedUi ui;
    QVERIFY(RunMainCommand(QStringLiteral("mnuUpdateOfAccountNumber")));
    if (message.isEmpty()) {
        QVERIFY(ui.messages().isEmpty());
        QVERIFY(rec->isShown());
        QCOMPARE(rec->log, (QStringList{"HospNum=0001", "AdmissionNumber=1001", "load"}));
        rec->unload();
    } else {
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(ui.last().title, title);
        QVERIFY(ui.last().icon == (invoiced ? forms::Icon::Exclamation : forms::Icon::Critical));
        QVERIFY(!rec->isLoaded());
    }
}

void TestMainCommands::inPatientAndOutPatientFiles_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("idNum");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("members");
    // The two kinds of visit are told apart by the admission number: "1001" is an admission and
    // "P0001" a consultation. Each command accepts one kind and refuses the other with a message.
    // The emergency file receives the admission number alone, without the hospital number.
    QTest::newRow("CI file, admission") << "CIFile" << "1001" << ""
                                        << QStringList{"HospNum=0001", "AdmissionNumber=1001"};
    QTest::newRow("CI file, consultation") << "CIFile" << "P0001" << "This option is only allowed for In-Patients"
                                           << QStringList{};
    QTest::newRow("ER, consultation") << "ER" << "P0001" << "" << QStringList{"AdmissionNumber=P0001"};
    QTest::newRow("ER, admission") << "ER" << "1001" << "This option is only allowed for Out-Patients" << QStringList{};
}

void TestMainCommands::inPatientAndOutPatientFiles()
{
    QFETCH(QString, command);
    QFETCH(QString, idNum);
    QFETCH(QString, message);
    QFETCH(QStringList, members);
    const QString target = command == QLatin1String("CIFile") ? QStringLiteral("frmCIFile") : QStringLiteral("frmERFile");
    auto *rec = new Recorder;
    forms::setStandIn(target, rec);
    selectRow(Hosp, idNum, Acct);
    forms::ScriptedUi ui;
    forms::ModalScript modal;
    modal.on(target, [](forms::Form &w) { w.unload(); });
    QVERIFY(RunMainCommand(command));
    if (message.isEmpty()) {
        QVERIFY(ui.messages().isEmpty());
        QCOMPARE(modal.shown(), QStringList{target});
        // The load entry closes the expected log, so the members must have been stored before the
        // window loaded. Comparing the raw log also rules out extra stores.
        QCOMPARE(rec->log, members + QStringList{"load"});
    } else {
        QCOMPARE(ui.texts(), QStringList{message});
        QCOMPARE(ui.last().title, QStringLiteral("Notification"));
        QVERIFY(ui.last().icon == forms::Icon::Information);
        QVERIFY(modal.shown().isEmpty());
    }
}

void TestMainCommands::inquiryOfGuarantor_data()
{
    QTest::addColumn<bool>("emptyTable");
    QTest::addColumn<int>("choice"); // -1 cancels the picker
    QTest::newRow("chosen") << false << 0;
    QTest::newRow("picker cancelled") << false << -1;
    QTest::newRow("no guarantors") << true << 0;
}

void TestMainCommands::inquiryOfGuarantor()
{
    QFETCH(bool, emptyTable);
    QFETCH(int, choice);
    if (emptyTable)
        SharedConnection().execute("Delete From Patient_Data..tbPatientGuarantor");
    // The command needs the billing server for this report, and init does not create one. It is
    // given the connection string of the fixture, so it reads the same database as the test,
    // including a table that was emptied just before.
    BillingServer = std::make_shared<clsBilling>();
    BillingServer->InitConnection(SharedConnection().connectionString());
    int picks = 0;
    // The row is found by its code in the first column, so the order in which the picker lists the
    // guarantors does not matter. Returning -1 is how the picker is cancelled, and a negative
    // choice always ends there.
    components::setPickHandler([&](const components::PickList &l) {
        ++picks;
        for (int i = 0; i < l.rows.size(); ++i)
            if (choice >= 0 && l.rows.at(i).value(0) == QLatin1String("G001"))
                return i;
        return -1;
    });
    forms::ScriptedUi ui;
    QStringList captions;
    const QString csv = viewerCsv([] { QVERIFY(RunMainCommand(QStringLiteral("mnuInquiryOfGuarantor"))); }, &captions);
    // With no guarantors the picker must not open at all, and the user gets a message. Cancelling
    // an open picker is different: it ends the command without a word.
    if (emptyTable) {
        QCOMPARE(picks, 0);
        QCOMPARE(ui.texts(), QStringList{"No data to print."});
        QVERIFY(ui.last().icon == forms::Icon::Information);
        QVERIFY(csv.isEmpty());
    } else if (choice < 0) {
        QCOMPARE(picks, 1);
        QVERIFY(ui.messages().isEmpty());
        QVERIFY(csv.isEmpty());
    } else {
        QCOMPARE(captions, QStringList{"Inquiry By Guarantor"});
        QCOMPARE(csv.toUtf8(), golden(QStringLiteral("InquiryByGuarantor")));
    }
}

void TestMainCommands::directReports_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("asksExport");
    QTest::newRow("receivables without account") << "mnuReceivablesWNoAccountNumber" << "KQF"
                                                 << "ReceivableWithNoAccountNumber" << "Recevables W/ no Account #" << false;
    QTest::newRow("blocklisted patients") << "mnuBlocklistedPatients" << "" << "BlockListedPatients"
                                          << "Blocklisted Patients" << false;
    // The same report as in the row above, but for this client the program first asks whether to
    // export it. The answer No must still lead to the viewer with the same contents.
    QTest::newRow("blocklisted patients, KQF") << "mnuBlocklistedPatients" << "KQF" << "BlockListedPatients"
                                               << "Blocklisted Patients" << true;
}

void TestMainCommands::directReports()
{
    QFETCH(QString, command);
    QFETCH(QString, client);
    QFETCH(QString, report);
    QFETCH(QString, caption);
    QFETCH(bool, asksExport);
    ClientName = client;
    forms::ScriptedUi ui;
    // The answer is queued for all rows, though only the exporting one uses it. For the others the
    // check that no message appeared shows that nothing was asked.
    ui.answer(forms::Answer::No);
    QStringList captions;
    const QString csv = viewerCsv([&] { QVERIFY(RunMainCommand(command)); }, &captions);
    QCOMPARE(captions, QStringList{caption});
    QCOMPARE(csv.toUtf8(), golden(report));
    if (asksExport) {
        QCOMPARE(ui.texts(), QStringList{"Do you wish to export the report?"});
        QCOMPARE(ui.last().title, QStringLiteral("Export Report to Disk"));
    } else {
        QVERIFY(ui.messages().isEmpty());
    }
}

void TestMainCommands::coMakerReport_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<bool>("choose");
    QTest::newRow("chosen") << "" << true;
    QTest::newRow("chosen, KQF") << "KQF" << true;
    QTest::newRow("cancelled") << "" << false;
}

void TestMainCommands::coMakerReport()
{
    QFETCH(QString, client);
    QFETCH(bool, choose);
    ClientName = client;
    BillingServer = std::make_shared<clsBilling>();
    BillingServer->InitConnection(SharedConnection().connectionString());
    // Works like the guarantor picker: CM001 is looked for by its code, and -1 stands for
    // cancelling. The captured flag must outlive the handler's use, which it does as long as
    // cleanup removes the handler.
    components::setPickHandler([&](const components::PickList &l) {
        for (int i = 0; i < l.rows.size(); ++i)
            if (choose && l.rows.at(i).value(0) == QLatin1String("CM001"))
                return i;
        return -1;
    });
    forms::ScriptedUi ui;
    if (choose && client == QLatin1String("KQF"))
        ui.answer(forms::Answer::No);
    QStringList captions;
    const QString csv = viewerCsv([] { QVERIFY(RunMainCommand(QStringLiteral("mnuCoMakerReport"))); }, &captions);
    // Unlike the guarantor inquiry, cancelling here does bring a message, and with the critical
    // icon. Nothing was printed, so the comparisons below are skipped.
    if (!choose) {
        QVERIFY(csv.isEmpty());
        QCOMPARE(ui.texts(), QStringList{"No data to print."});
        QVERIFY(ui.last().icon == forms::Icon::Critical);
        return;
    }
    QCOMPARE(captions, QStringList{"Co-Maker Report"});
    // The heading carries the chosen name upper-cased; the lines are the golden ones.
    QStringList lines = csv.split(QLatin1Char('\n'));
    QStringList want = QString::fromUtf8(golden(QStringLiteral("CoMakerReport"))).split(QLatin1Char('\n'));
    QVERIFY(lines.first().contains(QStringLiteral("BAUTISTA, ROSA LOPEZ (CM001)")));
    // The first line is left out because it carries the name chosen in the picker, which is
    // checked separately above. The remaining lines must match the golden file in content and
    // order.
    QCOMPARE(lines.mid(1), want.mid(1));
    QCOMPARE(ui.messages().size(), client == QLatin1String("KQF") ? 1 : 0);
}

void TestMainCommands::consolidatedPatientsAR()
{
    selectRow(Hosp, Adm, Acct);
    forms::ScriptedUi ui;
    QStringList captions;
    // The report must cover the selected patient alone. Finding 0001 proves that it was printed
    // for the row chosen above, and the absence of 0003 that other patients were filtered out.
    const QString csv = viewerCsv([] { QVERIFY(RunMainCommand(QStringLiteral("mnuConsolidatedPatientsAR"))); }, &captions);
    QCOMPARE(captions, QStringList{"Consolidated AR Patients"});
    QVERIFY(csv.startsWith(QStringLiteral("RH,ST. LUKE'S HOSPITAL,\"12 Rizal Avenue, Quezon City\"\n")));
    QVERIFY(csv.contains(QStringLiteral("Hosp. No. 0001")));
    QVERIFY(!csv.contains(QStringLiteral("Hosp. No. 0003")));
    QVERIFY(ui.messages().isEmpty());
}

void TestMainCommands::quarterlyWithholdingTax_data()
{
    QTest::addColumn<bool>("valid");
    QTest::newRow("printed") << true;
    QTest::newRow("cancelled") << false;
}

void TestMainCommands::quarterlyWithholdingTax()
{
    QFETCH(bool, valid);
    auto *rec = new Recorder;
    forms::setStandIn(QStringLiteral("frmSelectQuarter"), rec);
    forms::ModalScript modal;
    // Plays the user in the quarter window. The command reads these properties after the window
    // has closed, so they have to be set before the unload. Year and quarter are filled in even
    // when Valid is false, which shows that the flag alone decides whether to print.
    modal.on(QStringLiteral("frmSelectQuarter"), [&](forms::Form &w) {
        w.setProperty("Valid", valid);
        w.setProperty("Year", QStringLiteral("2024"));
        w.setProperty("Quarter", QVariant::fromValue<qint16>(3));
        w.unload();
    });
    QString shown;
    QString caption;
    // One command opens two modal windows in turn, so both handlers sit in the same script. If the
    // quarter is cancelled this one does not run, and shown stays empty.
    modal.on(QStringLiteral("frmReportViewervbModal"), [&](forms::Form &w) {
        auto &v = static_cast<frmReportViewervbModal &>(w);
        shown = QString::fromUtf8(report::csvText(*v.document()));
        caption = v.caption();
        v.unload();
    });
    forms::ScriptedUi ui;
    QVERIFY(RunMainCommand(QStringLiteral("mnuForm2307")));
    QVERIFY(ui.messages().isEmpty());
    if (valid) {
        QCOMPARE(caption, QStringLiteral("Quarterly Withholding Tax Report"));
        QCOMPARE(shown.toUtf8(), golden(QStringLiteral("WTaxQuarter")));
    } else {
        QVERIFY(shown.isEmpty());
    }
}

void TestMainCommands::comparativeReportReadsStartDate_data()
{
    QTest::addColumn<QString>("startDate");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("a date") << "01/01/2024" << QStringList{};
    // The month window hands back this text in place of a date when no period was chosen. The
    // command must notice that it is no date and tell the user.
    QTest::newRow("no date") << "Invalid period" << QStringList{"Invalid period"};
}

void TestMainCommands::comparativeReportReadsStartDate()
{
    QFETCH(QString, startDate);
    QFETCH(QStringList, messages);
    auto *rec = new Recorder;
    forms::setStandIn(QStringLiteral("frmReportMonth"), rec);
    forms::ModalScript modal;
    modal.on(QStringLiteral("frmReportMonth"), [&](forms::Form &w) {
        w.setProperty("StartDate", startDate);
        w.unload();
    });
    forms::ScriptedUi ui;
    QVERIFY(RunMainCommand(QStringLiteral("mnuReportComparative")));
    QCOMPARE(rec->property("ReportType").toString(), QStringLiteral("Comparative Credit and Collection Report"));
    QCOMPARE(ui.texts(), messages);
    if (!messages.isEmpty()) {
        QVERIFY(ui.last().icon == forms::Icon::None);
        QVERIFY(ui.last().buttons == forms::Buttons::OK);
    }
}

// The main window's menu items, toolbar buttons and InitializefrmAging run
// these commands.
void TestMainCommands::mainWindowReachesTheCommands()
{
    auto &main = forms::get<frmMain>();
    QStringList captions;
    const QString csv = viewerCsv([&] { main.MenuClick(QStringLiteral("mnuReceivablesWNoAccountNumber")); }, &captions);
    QCOMPARE(captions, QStringList{"Recevables W/ no Account #"});
    QVERIFY(!csv.isEmpty());

    forms::setStandIn(QStringLiteral("frmReprintSlip"), new Recorder);
    forms::ModalScript modal;
    modal.on(QStringLiteral("frmReprintSlip"), [](forms::Form &w) { w.unload(); });
    main.Toolbar1_ButtonClick(QStringLiteral("ChargeSlip"));
    QCOMPARE(modal.shown(), QStringList{"frmReprintSlip"});

    QStringList names;
    for (const Step &s : InitializefrmAgingSteps())
        if (!s.name.isEmpty() && !names.contains(s.name))
            names << s.name;
    auto *aging = new Recorder(names);
    forms::setStandIn(QStringLiteral("frmAging"), aging);
    main.InitializefrmAging();
    QVERIFY(aging->isLoaded());
    // A few telling results of the layout steps are enough here: a hidden box, a changed label, a
    // visible frame and the window's height. They would be missing if the main window loaded the
    // form without running the steps.
    QVERIFY(mismatches(*aging, {"-chkWAdd", "Label1(1)'REPORT DATE", "+fraRemarks", "@FH4500"}).isEmpty());
    aging->unload();
}

// Supplies main with a QApplication, which the windows need. The class is declared in a source
// file rather than a header, so its generated moc code has to be included after it.
QTEST_MAIN(TestMainCommands)
#include "test_main_commands.moc"
