// The main window (client rules, toolbar, status bar, rights at activation,
// log-out at unload), the rights procedures, the user-settings window and
// its password window, on a fresh database per test.

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "app/frmUserPassword.h"
#include "app/frmUserSettings.h"
#include "lookup/search/SearchForms.h"
#include "lookup/search/frmSearcher.h"
#include "platform/components/registry/Components.h"
#include "platform/db/Connection.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "tests/support/Testing.h"
#include "platform/runtime/AppInfo.h"
#include "program/ProgramWindows.h"
#include "program/commands/MainCommands.h"
#include "program/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <QHeaderView>
#include <QScrollBar>
#include <QtTest>

#include <sodium.h>
#include <sqlite3.h>

using namespace forms;

namespace {

class StubUser : public ShellUser {
public:
    QString name = QStringLiteral("MARIA L. SANTOS");
    QString server = QStringLiteral("zeva-test.db");
    // Equal to the EmployeeCode that init sets, and the UserID of the rights rows that most rights
    // tests store.
    QString code = QStringLiteral("1001");
    // Answer of CheckUserSettings; userSettingsCommand sets it to false to see the settings window
    // refused.
    bool canEdit = true;
    QString employeename() const override { return name; }
    QString ServerName() const override { return server; }
    QString employeecode() const override { return code; }
    bool CheckUserSettings() const override { return canEdit; }
};

// The patient ledger as far as the rights reach it.
class FakeLedger : public Form {
public:
    // Both pointers stay null unless a test wants to watch the unload. They are borrowed:
    // unloadWritesLogOut points events at a local list and sets it back to null before that list
    // goes away.
    QStringList *events = nullptr;
    db::Connection *connection = nullptr;

protected:
    void build() override
    {
        // Makes the control array cmdOptions 0 to 18. ledgerRights expects the rights to reach 0,
        // 3, 4, 8, 10, 11 and 14 only, so the other buttons show whether something else was
        // touched.
        for (int i = 0; i <= 18; ++i)
            addAt<QPushButton>(QStringLiteral("cmdOptions"), i, QStringLiteral("B%1").arg(i), 0, i * 300, 900, 300);
        add<QCheckBox>(QStringLiteral("chkLateCharges"), QStringLiteral("OPEN For Late Charges"), 1000, 0, 2000, 300);
    }
    void Form_Unload(bool &) override
    {
        // The number of commands logged so far dates the unload against the SQL. The test clears
        // the log just before closing, so "after 0 commands" means that the ledger went before the
        // first log-out command.
        if (events && connection)
            *events << QStringLiteral("ledger unloaded after %1 commands").arg(connection->commandLog().size());
    }
};

// Stands in for a command's window that is not built yet.
class EmptyForm : public Form {
protected:
    // Nothing to build: the rights tests need the window's name to be registered, not anything
    // inside it.
    void build() override {}
};

// A work window the clerk keeps open beside the main window.
class OwnWindow : public Form {
protected:
    void build() override
    {
        // The Window menu is expected to list this caption behind its number, as in "&2 Doctors'
        // Fee Disbursement" when one child window comes first.
        setCaption(QStringLiteral("Doctors' Fee Disbursement"));
        setClientSize(6000, 3000);
        add<QLineEdit>("txtHere", 120, 120, 2000, 300);
    }
};

// A work window with no caption of its own (as the disbursement window).
class UntitledWindow : public Form {
protected:
    void build() override
    {
        // No caption is set here, so the Window menu has to take its text from elsewhere; the test
        // expects the application's display name.
        setClientSize(6000, 3000);
        add<QLineEdit>("txtHere", 120, 120, 2000, 300);
    }
};

// Records the commands the main window hands to its dispatcher.
class RecordingMain : public frmMain {
public:
    QStringList commands;
    // Takes the place of the real dispatcher, so no command runs and no window opens. Names are
    // kept in the order they arrive, and a click that should do nothing leaves the list as it was.
    void RunCommand(const QString &name) override { commands << name; }
};

// Menu items that userRights checks one by one. An item not named in a data row must be disabled,
// so each row tests what is refused as well as what is granted.
const QStringList MainRightsMenus = {
    "mnuVerification",      "mnuReports",           "mnuBuildFile",         "mnuPartitionAccount",
    "mnuUpdateOfAccountNumber", "mnuSOA",           "mnuCompanyProfileNew", "mnuCompanyProfileSelect",
    "mnuPatientsLedger",    "mnuSubAllocationOfPayment", "mnuAdjustmentCorrection", "mnuBlocklist",
    "mnuManualPostingNew",  "mnuManualPostingSelect"};
// Toolbar positions, counted from 1. By the key list in toolbarDesign these are Blocklist,
// ManualPosting, UpdateAccount, PxLedger, CIFile, Registration and Transfer.
const QList<int> MainRightsButtons = {7, 8, 10, 12, 13, 15, 16};

// Collects captions in menu-bar order, so a comparison with the expected list checks the order
// too. The cast relies on the form's window being a QMainWindow.
QStringList visibleTopMenus(frmMain &f)
{
    QStringList out;
    auto *w = static_cast<QMainWindow *>(f.window());
    for (QAction *a : w->menuBar()->actions())
        if (a->isVisible())
            out << a->text();
    return out;
}

// Walks the positions from 1 to ButtonCount. A visible separator is written as "|", so a separator
// that appears or vanishes changes the result just as a button does.
QStringList visibleButtons(frmMain &f)
{
    QStringList out;
    for (int i = 1; i <= f.ButtonCount(); ++i) {
        QAction *a = f.Button(i);
        if (a->isVisible())
            out << (a->isSeparator() ? QStringLiteral("|") : frmMain::Key(a));
    }
    return out;
}

bool menuVisible(frmMain &f, const QString &name) { return Visible(f.ctl<QAction>(name)); }

} // namespace

// Qt Test runs the private slots in the order they are declared, with init before and cleanup
// after each data row. A slot named x_data fills the table whose columns x reads with QFETCH;
// initTestCase runs once, before the first test.
class TestMainWindow : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Raised by each init, giving db1.db, db2.db and so on, so no test or data row meets the rows
    // of another.
    int m_count = 0;
    std::shared_ptr<db::Connection> m_cn;
    std::shared_ptr<StubUser> m_user;

    // Runs text on the raw SQLite handle instead of through the Connection. Table names must
    // therefore be the stored ones, Billing__tbX where program text says Billing..tbX, and the
    // text stays out of the command log, which the tests that expect an empty log rely on.
    void sql(const QString &text)
    {
        char *err = nullptr;
        if (sqlite3_exec(m_cn->session().handle(), text.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            // Copied before sqlite3_free, because the message lives in a buffer that SQLite
            // allocated and that the caller has to free.
            const QString msg = QString::fromUtf8(err);
            sqlite3_free(err);
            // QFAIL marks the running test as failed but returns from this helper only; the
            // calling test goes on with its next line.
            QFAIL(qPrintable(msg));
        }
    }

    // The department decides which program's user search finds the employee: the tests use '7' for
    // ZEVA, '47' for the cashier and '2' for billing. The values are placed in the SQL text as
    // they are, so pass names without apostrophes.
    void addEmployee(const QString &id, const QString &last, const QString &first, const QString &dept)
    {
        sql(QStringLiteral("INSERT INTO password__tbpasswordmain (employeeid, lastname, firstname, middlename, "
                           "departmentid, PasswordHash) VALUES ('%1', '%2', '%3', '', '%4', 'x')")
                .arg(id, last, first, dept));
    }

    // A rights row of form type `type` with the named flags set to 1.
    void addRights(const QString &user, const QString &type, const QStringList &on)
    {
        // Names and values grow in step, so the nth value belongs to the nth column. With user
        // 1002, type 3 and {"Reports"} the statement inserts (UserID, FormType, Reports) with
        // ('1002', '3', 1). Flags that are not named are left to the table's default.
        QStringList cols{QStringLiteral("UserID"), QStringLiteral("FormType")};
        // Apostrophes are doubled to stay inside the SQL literal: O'NEIL is written 'O''NEIL' and
        // stored as O'NEIL.
        QStringList vals{QStringLiteral("'%1'").arg(QString(user).replace(QLatin1Char('\''), QStringLiteral("''"))),
                         QStringLiteral("'%1'").arg(type)};
        for (const QString &c : on) {
            cols << c;
            vals << QStringLiteral("1");
        }
        sql(QStringLiteral("INSERT INTO Billing__tbFinancialUserSettings (%1) VALUES (%2)")
                .arg(cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", "))));
    }

    // Gives the SQL texts in the order they were sent, since the connection was opened or its log
    // last cleared. Tests that compare by position or count clear the log first.
    QStringList commandTexts() const
    {
        QStringList out;
        for (const auto &e : m_cn->commandLog())
            out << e.sql;
        return out;
    }

    // Flag columns of the rights table that the tests switch on. The list is returned by value, so
    // a caller may take flags out of its copy, as userRights_data does with ManualAR.
    static QStringList allFlags()
    {
        return {"Verify", "Reports", "BuildFile", "PartitionAccount", "UpdateAccount", "SOA", "MasterFile",
                "PatientLedger", "Allocation", "Blocklist", "ManualAR", "CIFile", "RecomputeBill", "UpdateBill",
                "AdjustBill", "OpenLateCharge"};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // sodium_init returns 0 the first time, 1 when the library is already set up and -1 on
        // failure. It has to come before password() makes a hash.
        QVERIFY(sodium_init() >= 0);
        InstallTopServices();
        registerMainWindows();
        registerForm(QStringLiteral("frmPatientsLedger"), [] { return new FakeLedger; });
        // Every command's window exists here, so the rights alone decide
        // what is enabled.
        QSet<QString> targets;
        // Gathers the windows that the command table opens or needs. It is a set because two
        // commands may name the same window, which then gets registered once.
        for (const commands::Command &c : commands::CommandTable()) {
            for (const commands::Variant &v : c.variants)
                targets << v.target;
            for (const QString &w : c.needs)
                targets << w;
        }
        // A variant's target may be empty and is passed over. The ledger already has its fake,
        // frmMain is the window under test, and frmSearcher stays out until
        // searchListIsTheFirstChild registers the search forms.
        for (const QString &t : targets)
            if (!t.isEmpty() && t != QLatin1String("frmPatientsLedger") && t != QLatin1String("frmSearcher")
                && t != QLatin1String("frmMain"))
                registerForm(t, [] { return new EmptyForm; });
    }

    void init()
    {
        // Forms are reset before the globals change, so that no form from before is still in use
        // when the new connection and user arrive.
        resetForms();
        m_cn = db::Connection::open(m_dir.filePath(QStringLiteral("db%1.db").arg(++m_count)));
        SharedConnectionPtr() = m_cn;
        m_user = std::make_shared<StubUser>();
        setShellUser(m_user);
        ClientName.clear();
        // Same code as StubUser's, so the rights lookup and the "own row" tests speak of one
        // employee.
        EmployeeCode = QStringLiteral("1001");
        // password() leaves a hash here. Its "no stored hash" row needs the value empty, and it
        // runs after rows that set one.
        ReceivablePassword.clear();
    }

    void cleanup()
    {
        // The forms go first, while user and connection are still in place, because unloading the
        // main window writes the log-out through them.
        resetForms();
        setShellUser(nullptr);
        // The connection is shared: it can close only when both this pointer and m_cn have let go.
        SharedConnectionPtr().reset();
        m_cn.reset();
    }

    // --- client rules --------------------------------------------------------

    void clientRules_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QStringList>("menus");   // visible top-level menus, in order
        QTest::addColumn<QStringList>("buttons"); // visible toolbar buttons, in order
        QTest::addColumn<bool>("kqf");            // the KQF-only items
        QTest::addColumn<bool>("nrq");            // the NRQ-only items
        QTest::addColumn<bool>("pzv");            // the two PZV items
        QTest::addColumn<bool>("hqtnb");          // the two HQTNB items
        QTest::addColumn<bool>("transmitted");    // the rule-g items other than PZV's

        // Menus of a client without a rule of its own. "Rental" without the ampersand is a
        // separate entry from "&Rental", which KQF gets in addition; BTQ has neither and gains
        // "&BTQ Reports".
        const QStringList common{"&File", "&Verification", "&Payment Allocation", "Rental", "&Reports",
                                 "&Maintenance", "&Window"};
        // 13 of the 18 toolbar positions, two of them separators. PatientProfile, ManualPosting,
        // Zoning, RevTrans and DocDiscRef are the five that must be hidden.
        const QStringList buttons{"ORDataCorrection", "Verification", "ChargeSlip", "|", "ConsolidatedAR",
                                  "Blocklist", "|", "UpdateAccount", "PxLedger", "CIFile", "ER", "Registration",
                                  "Transfer"};
        QStringList kqfMenus{"&File", "&Verification", "&Payment Allocation", "&Rental", "Rental", "&Reports",
                             "&Maintenance", "&Window"};
        QStringList btqMenus{"&File", "&Verification", "&Payment Allocation", "&Reports", "&BTQ Reports",
                             "&Maintenance", "&Window"};
        QStringList hqtnbButtons = buttons;
        // RevTrans sits at position 17, just behind Transfer at 16, so adding it at the end keeps
        // the toolbar order.
        hqtnbButtons << "RevTrans";

        QTest::newRow("empty") << "" << common << buttons << false << false << false << false << true;
        QTest::newRow("KQF") << "KQF" << kqfMenus << buttons << true << false << false << false << true;
        QTest::newRow("NRQ") << "NRQ" << common << buttons << false << true << false << false << true;
        QTest::newRow("BTQ") << "BTQ" << btqMenus << buttons << false << false << false << false << true;
        QTest::newRow("PZV") << "PZV" << common << buttons << false << false << true << false << true;
        QTest::newRow("HQTNB") << "HQTNB" << common << hqtnbButtons << false << false << false << true << true;
        // The one row that expects the transmitted items to be hidden; its menus and buttons are
        // the common ones.
        QTest::newRow("QWZLE") << "QWZLE" << common << buttons << false << false << false << false << false;
        // This row and the next two pin down that the client code is compared exactly: "kqf",
        // "btq" and "KQF " with a trailing blank all get what an unknown client gets.
        QTest::newRow("kqf lower case") << "kqf" << common << buttons << false << false << false << false << true;
        QTest::newRow("btq lower case") << "btq" << common << buttons << false << false << false << false << true;
        QTest::newRow("KQF with blank") << "KQF " << common << buttons << false << false << false << false << true;
    }

    void clientRules()
    {
        QFETCH(QString, client);
        QFETCH(QStringList, menus);
        QFETCH(QStringList, buttons);
        QFETCH(bool, kqf);
        QFETCH(bool, nrq);
        QFETCH(bool, pzv);
        QFETCH(bool, hqtnb);
        QFETCH(bool, transmitted);

        // Must be set before load(), after which the menus are compared; init leaves it empty.
        ClientName = client;
        auto &f = get<frmMain>();
        f.load();
        QCOMPARE(visibleTopMenus(f), menus);
        QCOMPARE(visibleButtons(f), buttons);

        // Comparing with the flag checks both directions, so these items must be shown for KQF and
        // hidden for every other row. The item's name is the failure text, as the loop would
        // otherwise not tell which one differed.
        for (const char *n : {"mnuDisbursement", "mnuAcct", "mnuWTAX", "mnuQO", "mnuKQFAging", "mnuSummaryofAccts",
                              "mnuKRN", "mnuARCollection", "mnuLocalPosting", "mnuUnpost"})
            QVERIFY2(menuVisible(f, n) == kqf, n);
        for (const char *n : {"mnuEmployeesReport", "mnuTransaction", "mnuMonthlyCensus", "mnuSalaryDeduction",
                              "mnuARVer1", "mnuARVer02", "mnuAgingDetailed_3"})
            QVERIFY2(menuVisible(f, n) == nrq, n);
        QCOMPARE(menuVisible(f, "mnuTransSOA"), pzv);
        QCOMPARE(menuVisible(f, "mnuHMOLedger"), pzv);
        QCOMPARE(menuVisible(f, "mnuAgingOld"), hqtnb);
        QCOMPARE(menuVisible(f, "mnuSubsidiary"), hqtnb);
        for (const char *n : {"mnuBatchPayment", "HMOAR", "mnuUnTransmittedAccount", "mnuTransAging"})
            QVERIFY2(menuVisible(f, n) == transmitted, n);
        // Hidden for every client.
        QVERIFY(!menuVisible(f, "mnuAgingEmployees"));
        QVERIFY(!menuVisible(f, "mnuReprintSlip"));
        QVERIFY(!menuVisible(f, "mnuORCollectionEntry"));
        QVERIFY(!menuVisible(f, "mnuPosted"));
        // Position 11 is Zoning, which is also missing from the expected buttons of every row.
        QVERIFY(!f.Button(11)->isEnabled());
        // Items every client keeps.
        QVERIFY(menuVisible(f, "mnuAgingDetailed_1"));
        QVERIFY(menuVisible(f, "mnuUserSettings"));
    }

    // Samples the tree from the menu bar down to submenus within submenus, such as mnuFiscal_2
    // below mnuAgingDetailed_3. Captions are compared character by character, with the ampersand.
    void menuTree_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("parent"); // "" = menu bar
        QTest::addColumn<bool>("designVisible");

        QTest::newRow("file") << "mnuFile" << "&File" << "" << true;
        QTest::newRow("exit") << "mnuExit" << "Exit" << "mnuFile" << true;
        QTest::newRow("manual posting new") << "mnuManualPostingNew" << "&New" << "mnuConfinement" << true;
        QTest::newRow("masterfile edit") << "mnuCompanyProfileSelect" << "Edit" << "mnuMasterFile" << true;
        QTest::newRow("verification") << "mnuVerification" << "&Verification" << "" << true;
        QTest::newRow("monthly rental") << "mnuMonthlyRental" << "Monthy Report" << "mnuRental2" << true;
        QTest::newRow("btq") << "mnuBTQ" << "&BTQ Reports" << "" << false;
        QTest::newRow("reprint slip") << "mnuReprintSlip" << "Reprint Charge Slip" << "mnuZevaMaintenanceMenu" << false;
        QTest::newRow("co maker") << "mnuBuildCoMaker" << "Co Maker" << "mnuBuildFile" << true;
        QTest::newRow("fiscal") << "mnuFiscal_2" << "Breakdown" << "mnuAgingDetailed_3" << true;
        QTest::newRow("pf ledger") << "mnuPFPatientLedger_1" << "PF AR Report" << "mnuDoctorReports" << true;
        QTest::newRow("atm") << "mnuATM" << "ATM Diskette" << "mnuBank" << true;
        QTest::newRow("by month") << "mnuAgingScheduleByMonthSummarized" << "Summarized" << "mnuAgingScheduleByMonth"
                                  << true;
        QTest::newRow("daily collection") << "mnuDailyColectionReport" << "Daily Collection Report"
                                          << "mnuCollection" << false;
        QTest::newRow("ludo") << "mnuSOALudoFormat" << "Statement of Accounts-LUDO format" << "mnuStatement" << false;
        QTest::newRow("hmo ar") << "HMOARSum" << "Summary" << "HMOAR" << true;
        QTest::newRow("income") << "mnuIncomeOutSummary" << "[Outpatient]Income All Companies" << "mnuIncomeComp"
                                << true;
        QTest::newRow("comparative") << "mnuReportComparative" << "Comparative Credit and Collection Report"
                                     << "mnuOtherS" << false;
        QTest::newRow("window") << "mnuWindow" << "&Window" << "" << true;
    }

    void menuTree()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, parent);
        QFETCH(bool, designVisible);

        ClientName = QStringLiteral("HQTNB"); // no rule touches these items
        auto &f = get<frmMain>();
        QAction *a = f.ctl<QAction>(name);
        QCOMPARE(Caption(a), caption);
        // The visibility of mnuBTQ is left to clientRules, which expects it for client BTQ alone.
        if (name != QLatin1String("mnuBTQ"))
            QCOMPARE(Visible(a), designVisible);
        auto *w = static_cast<QMainWindow *>(f.window());
        if (parent.isEmpty()) {
            QVERIFY(w->menuBar()->actions().contains(a));
        } else {
            QMenu *menu = f.ctl<QAction>(parent)->menu();
            // menu() is null for an action without a submenu; the check ends the test before the
            // pointer is used.
            QVERIFY(menu);
            QVERIFY(menu->actions().contains(a));
        }
    }

    void fileMenuOrder()
    {
        auto &f = get<frmMain>();
        QStringList names;
        // actions() also returns hidden entries, so mnuSalaryDeduction is in the list although
        // only client NRQ gets to see it.
        for (QAction *a : f.ctl<QAction>(QStringLiteral("mnuFile"))->menu()->actions())
            names << a->objectName();
        QCOMPARE(names, (QStringList{"mnuMasterFile", "mnuConfinement", "mnuSalaryDeduction", "mnuUserSettings",
                                     "mnuPrinterSetup", "mnuExit"}));
    }

    // --- toolbar ---------------------------------------------------------------

    void toolbarDesign()
    {
        auto &f = get<frmMain>();
        QCOMPARE(f.ButtonCount(), 18);
        QCOMPARE(frmMain::ImageList1().size(), 23);
        // An empty key stands for a separator, here at positions 4 and 9. Positions count from 1
        // and the list from 0, hence keys.at(i - 1) below.
        const QStringList keys{"ORDataCorrection", "Verification", "ChargeSlip", "", "ConsolidatedAR",
                               "PatientProfile", "Blocklist", "ManualPosting", "", "UpdateAccount", "Zoning",
                               "PxLedger", "CIFile", "ER", "Registration", "Transfer", "RevTrans", "DocDiscRef"};
        for (int i = 1; i <= 18; ++i) {
            QCOMPARE(frmMain::Key(f.Button(i)), keys.at(i - 1));
            QCOMPARE(f.Button(i)->isSeparator(), keys.at(i - 1).isEmpty());
            if (!f.Button(i)->isSeparator())
                QVERIFY(!f.Button(i)->icon().isNull());
        }
        QCOMPARE(f.Button(2)->toolTip(), QStringLiteral("Verification"));
        QCOMPARE(f.Button(15)->toolTip(), QStringLiteral("Manual Posting of Receivables"));
        QCOMPARE(f.Button(17)->toolTip(), QString());
        // PatientProfile and ManualPosting carry a drop-down menu. toolbarDispatch shows the other
        // half: pressing the face of these two runs no command, only the entries do.
        QVERIFY(f.ButtonByKey(QStringLiteral("PatientProfile"))->menu());
        QStringList items;
        // Text and key are joined into one string, such as "New=ManualPostingNew", so a single
        // comparison covers both and the order.
        for (QAction *a : f.ButtonByKey(QStringLiteral("ManualPosting"))->menu()->actions())
            items << a->text() + "=" + frmMain::Key(a);
        QCOMPARE(items, (QStringList{"Select=ManualPostingSelect", "New=ManualPostingNew"}));
    }

    // The last column is the full list of commands expected, so an empty list says that the click
    // must run nothing. Two ways may lead to one command: the Registration button and the
    // drop-down entry New both give mnuManualPostingNew.
    void toolbarDispatch_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("dropDownItem");
        QTest::addColumn<QStringList>("commands");

        QTest::newRow("OR data correction") << "ORDataCorrection" << false << QStringList{"mnuORCollectionEntry"};
        QTest::newRow("verification") << "Verification" << false << QStringList{"mnuVerification"};
        QTest::newRow("charge slip") << "ChargeSlip" << false << QStringList{"mnuReprintSlip"};
        QTest::newRow("consolidated") << "ConsolidatedAR" << false << QStringList{"mnuConsolidatedPatientsAR"};
        QTest::newRow("profile face") << "PatientProfile" << false << QStringList{};
        QTest::newRow("manual posting face") << "ManualPosting" << false << QStringList{};
        QTest::newRow("update account") << "UpdateAccount" << false << QStringList{"mnuUpdateOfAccountNumber"};
        QTest::newRow("ledger") << "PxLedger" << false << QStringList{"mnuPatientsLedger"};
        QTest::newRow("registration") << "Registration" << false << QStringList{"mnuManualPostingNew"};
        QTest::newRow("transfer") << "Transfer" << false << QStringList{"OpenTransferForSelected"};
        QTest::newRow("profile new") << "PatientProfileNew" << true << QStringList{"mnuCompanyProfileNew"};
        QTest::newRow("profile select") << "PatientProfileSelect" << true << QStringList{"mnuCompanyProfileSelect"};
        QTest::newRow("posting new") << "ManualPostingNew" << true << QStringList{"mnuManualPostingNew"};
        QTest::newRow("posting select") << "ManualPostingSelect" << true << QStringList{"mnuManualPostingSelect"};
    }

    void toolbarDispatch()
    {
        QFETCH(QString, key);
        QFETCH(bool, dropDownItem);
        QFETCH(QStringList, commands);

        // setStandIn puts the recorder in the place of frmMain before anything is loaded. The test
        // does not delete it.
        auto *f = new RecordingMain;
        setStandIn(QStringLiteral("frmMain"), f);
        f->load();
        QAction *a = dropDownItem ? nullptr : f->ButtonByKey(key);
        // Drop-down entries have no toolbar position, so they are looked for by key in the menus
        // below the toolbar.
        if (dropDownItem) {
            for (QMenu *m : f->Toolbar1->findChildren<QMenu *>())
                for (QAction *item : m->actions())
                    if (frmMain::Key(item) == key)
                        a = item;
        }
        // No match leaves a null pointer, for instance after a key was renamed; this ends the test
        // before trigger() uses it.
        QVERIFY(a);
        a->trigger();
        QCOMPARE(f->commands, commands);
    }

    void menuClickGoesToDispatcher()
    {
        auto *f = new RecordingMain;
        setStandIn(QStringLiteral("frmMain"), f);
        f->ctl<QAction>(QStringLiteral("mnuBlocklist"))->trigger();
        f->ctl<QAction>(QStringLiteral("mnuAgingDetailed_2"))->trigger();
        f->ctl<QAction>(QStringLiteral("mnuMasterFile"))->trigger(); // a submenu: nothing
        // Two names for three clicks: the entry that only opens a submenu must not reach the
        // dispatcher, and the other two arrive in the order they were clicked.
        QCOMPARE(f->commands, (QStringList{"mnuBlocklist", "mnuAgingDetailed_2"}));
    }

    // --- status bar --------------------------------------------------------------

    void statusBar()
    {
        // Name and server are changed before load(), after which the first panel must show them.
        m_user->name = QStringLiteral("JUAN D. CRUZ");
        m_user->server = QStringLiteral("ZEVASERVER");
        auto &f = get<frmMain>();
        f.load();
        // The blanks between the name and the server are part of the compared text.
        QCOMPARE(Caption(f.Panels(1)), QStringLiteral("User: JUAN D. CRUZ           SERVER NAME: ZEVASERVER"));
        // Month and day carry no leading zero, so 5 March 2024 reads 3/5/2024.
        QCOMPARE(Caption(f.Panels(2)), QDate::currentDate().toString(QStringLiteral("M/d/yyyy")));
        QVERIFY(!Caption(f.Panels(3)).isEmpty());
        QCOMPARE(f.sbStatusBar->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(f.caption(), AppTitle);
    }

    void defaultUserIsTheLoginComponent()
    {
        // Without a ShellUser the window must fall back to CurrentUser, for the status bar and for
        // the rights as well.
        setShellUser(nullptr);
        CurrentUser = std::make_shared<clsCurrentUser>();
        CurrentUser->employeename = QStringLiteral("ANA B. REYES");
        CurrentUser->ServerName = QStringLiteral("HOSPITALDB");
        CurrentUser->employeecode = QStringLiteral("2002");
        CurrentUser->SQLCONNECTION = m_cn;
        // The row belongs to 2002 while EmployeeCode still says 1001. Reports can become enabled
        // only if the rights are looked up by the code of CurrentUser.
        addRights(QStringLiteral("2002"), QStringLiteral("3"), {"Reports"});
        auto &f = get<frmMain>();
        f.show();
        QCOMPARE(Caption(f.Panels(1)), QStringLiteral("User: ANA B. REYES           SERVER NAME: HOSPITALDB"));
        QVERIFY(Enabled(f.ctl<QAction>(QStringLiteral("mnuReports"))));
        QVERIFY(!Enabled(f.ctl<QAction>(QStringLiteral("mnuVerification"))));
        // A global that cleanup does not reset. It also holds the connection, which could not
        // close while this object lives.
        CurrentUser.reset();
    }

    // --- rights --------------------------------------------------------------------

    void userRights_data()
    {
        QTest::addColumn<QString>("formType"); // of the stored row; "" = none
        QTest::addColumn<QStringList>("on");
        QTest::addColumn<QStringList>("enabledMenus");
        QTest::addColumn<QList<int>>("enabledButtons");
        QTest::addColumn<bool>("lateCharges");

        QTest::newRow("no row") << "" << QStringList{} << QStringList{} << QList<int>{} << false;
        // Every flag is on, but in a row of form type 2. The main window asks for type 3, so this
        // row must count for nothing.
        QTest::newRow("row of another program") << "2" << allFlags() << QStringList{} << QList<int>{} << false;
        QTest::newRow("everything") << "3" << allFlags() << MainRightsMenus << MainRightsButtons << true;
        QStringList noManual = allFlags();
        noManual.removeAll("ManualAR");
        QStringList menusNoManual = MainRightsMenus;
        menusNoManual.removeAll("mnuManualPostingNew");
        menusNoManual.removeAll("mnuManualPostingSelect");
        // Without ManualAR the two manual posting entries go, and with them positions 8 and 15 of
        // MainRightsButtons.
        QTest::newRow("all but manual AR") << "3" << noManual << menusNoManual << QList<int>{7, 10, 12, 13, 16}
                                            << true;
        QTest::newRow("reports only") << "3" << QStringList{"Reports"} << QStringList{"mnuReports"} << QList<int>{}
                                      << false;
        QTest::newRow("ledger and CI file") << "3" << QStringList{"PatientLedger", "CIFile", "OpenLateCharge"}
                                            << QStringList{"mnuPatientsLedger"} << QList<int>{12, 13} << true;
        // Each flag opens its own items and no others: these three give five menu entries, but of
        // the checked buttons only position 16.
        QTest::newRow("master file and allocation")
            << "3" << QStringList{"MasterFile", "Allocation", "PartitionAccount"}
            << QStringList{"mnuCompanyProfileNew", "mnuCompanyProfileSelect", "mnuSubAllocationOfPayment",
                           "mnuAdjustmentCorrection", "mnuPartitionAccount"}
            << QList<int>{16} << false;
    }

    void userRights()
    {
        QFETCH(QString, formType);
        QFETCH(QStringList, on);
        QFETCH(QStringList, enabledMenus);
        QFETCH(QList<int>, enabledButtons);
        QFETCH(bool, lateCharges);

        // An empty form type stands for a user with no row at all, which must end like a row with
        // no flag set.
        if (!formType.isEmpty())
            addRights(QStringLiteral("1001"), formType, on);
        // The ledger is loaded before the main window is shown, so its late-charges box already
        // exists when the activation applies the rights to it.
        auto &ledger = *form(QStringLiteral("frmPatientsLedger"));
        ledger.load();
        auto &f = get<frmMain>();
        f.show(); // activation applies the rights
        for (const QString &m : MainRightsMenus)
            QVERIFY2(Enabled(f.ctl<QAction>(m)) == enabledMenus.contains(m), qPrintable(m));
        // Button 8 is hidden for good, and a hidden action reads as disabled.
        for (int b : MainRightsButtons)
            if (b != 8)
                QVERIFY2(f.Button(b)->isEnabled() == enabledButtons.contains(b), qPrintable(QString::number(b)));
        QCOMPARE(Enabled(ledger.ctl<QCheckBox>(QStringLiteral("chkLateCharges"))), lateCharges);
        // Controls outside the rights are left alone.
        QVERIFY(Enabled(f.ctl<QAction>(QStringLiteral("mnuFile"))));
        QVERIFY(Enabled(f.ctl<QAction>(QStringLiteral("mnuZevaMaintenanceMenu"))));
        QVERIFY(Enabled(f.ctl<QAction>(QStringLiteral("mnuCompanyInfo"))));
        // Checks the exact lookup, with the user's code and form type 3. contains() is enough
        // because showing the window may send other commands around it.
        QVERIFY(commandTexts().contains(QStringLiteral(
            "Select * From BILLING..tbFinancialUserSettings WHERE UserID = '1001' and FormType = '3'")));
    }

    // A toolbar button follows the right of the command it runs: without the
    // Verify or Reports right the toolbar gives no way round the menus.
    void toolbarButtonsFollowTheirCommandsRight_data()
    {
        QTest::addColumn<QStringList>("on");
        QTest::addColumn<QStringList>("enabled");
        // The visible buttons of a client without rules, separators left out. With every right on,
        // each of the eleven must be enabled.
        const QStringList shown = {"ORDataCorrection", "Verification", "ChargeSlip", "ConsolidatedAR", "Blocklist",
                                   "UpdateAccount", "PxLedger", "CIFile", "ER", "Registration", "Transfer"};
        QTest::newRow("no right") << QStringList{} << QStringList{};
        QTest::newRow("verify") << QStringList{"Verify"} << QStringList{"Verification"};
        // One flag may open several buttons: Reports gives ChargeSlip and ConsolidatedAR, and
        // CIFile below gives CIFile and ER.
        QTest::newRow("reports") << QStringList{"Reports"} << QStringList{"ChargeSlip", "ConsolidatedAR"};
        QTest::newRow("allocation") << QStringList{"Allocation"} << QStringList{"ORDataCorrection"};
        QTest::newRow("CI file") << QStringList{"CIFile"} << QStringList{"CIFile", "ER"};
        QTest::newRow("every right") << allFlags() << shown;
    }
    void toolbarButtonsFollowTheirCommandsRight()
    {
        QFETCH(QStringList, on);
        QFETCH(QStringList, enabled);
        // Even the "no right" case stores a row, only without flags. The case of a missing row
        // belongs to userRights.
        addRights(QStringLiteral("1001"), QStringLiteral("3"), on);
        auto &f = get<frmMain>();
        f.show(); // activation applies the rights
        QStringList got;
        for (int i = 1; i <= f.ButtonCount(); ++i) {
            QAction *b = f.Button(i);
            // Hidden buttons and separators are left out, so the result can be compared with the
            // expected keys in toolbar order.
            if (b->isVisible() && !b->isSeparator() && b->isEnabled())
                got << frmMain::Key(b);
        }
        QCOMPARE(got, enabled);
        // A button and the (shown) menu item of the same command agree.
        for (const auto &[key, menu] : {std::pair{"Verification", "mnuVerification"},
                                        std::pair{"ConsolidatedAR", "mnuConsolidatedPatientsAR"},
                                        std::pair{"Blocklist", "mnuBlocklist"},
                                        std::pair{"PxLedger", "mnuPatientsLedger"}})
            QCOMPARE(f.ButtonByKey(QLatin1String(key))->isEnabled(), Enabled(f.ctl<QAction>(QLatin1String(menu))));
    }

    void rightsChangeAtNextActivation()
    {
        // A row without flags, so Reports starts out refused. The window is only loaded and
        // ApplyUserRights is called by hand, which keeps the test apart from real activation
        // events.
        addRights(QStringLiteral("1001"), QStringLiteral("3"), {});
        auto &f = get<frmMain>();
        f.load();
        ApplyUserRights(QStringLiteral("1001"), QStringLiteral("3"));
        QVERIFY(!Enabled(f.ctl<QAction>(QStringLiteral("mnuReports"))));
        // Changed behind the program's back. The second call must read the table again; a result
        // kept from the first call would leave the menu disabled. No WHERE is needed, as this
        // database has a single row.
        sql(QStringLiteral("UPDATE Billing__tbFinancialUserSettings SET Reports = 1"));
        ApplyUserRights(QStringLiteral("1001"), QStringLiteral("3"));
        QVERIFY(Enabled(f.ctl<QAction>(QStringLiteral("mnuReports"))));
    }

    void rightsQuoteTheUser()
    {
        addRights(QStringLiteral("O'NEIL"), QStringLiteral("3"), {"Reports"});
        auto &f = get<frmMain>();
        f.load();
        ApplyUserRights(QStringLiteral("O'NEIL"), QStringLiteral("3"));
        QVERIFY(Enabled(f.ctl<QAction>(QStringLiteral("mnuReports"))));
        // The rights lookup is the last command sent. The doubled apostrophe keeps the name inside
        // its literal, and the enabled menu above shows that the row was really found.
        QCOMPARE(commandTexts().last(),
                 QStringLiteral("Select * From BILLING..tbFinancialUserSettings WHERE UserID = 'O''NEIL' and FormType = '3'"));
    }

    void rightsReadFailureGrantsNothing()
    {
        // Every right is granted first, so the disabled entries at the end can come only from the
        // failed read.
        addRights(QStringLiteral("1001"), QStringLiteral("3"), allFlags());
        sql(QStringLiteral("DROP TABLE Billing__tbFinancialUserSettings"));
        ScriptedUi ui;
        auto &f = get<frmMain>();
        f.show();
        // Exactly one message for the whole activation, not one for each item that could not be
        // decided.
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(ui.last().icon == Icon::Critical);
        for (const QString &m : MainRightsMenus)
            QVERIFY(!Enabled(f.ctl<QAction>(m)));
    }

    void ledgerRights_data()
    {
        QTest::addColumn<QString>("formType");
        QTest::addColumn<QStringList>("on");
        QTest::addColumn<QList<int>>("enabled"); // cmdOptions indexes
        QTest::addColumn<bool>("lateCharges");

        QTest::newRow("no row") << "" << QStringList{} << QList<int>{} << false;
        QTest::newRow("everything") << "3" << allFlags() << QList<int>{0, 3, 4, 8, 10, 11, 14} << true;
        // All the ledger's flags but UpdateBill: 3 and 14 are missing. The next row has UpdateBill
        // alone and gets just those two, so together the rows tie both buttons to that flag.
        QTest::newRow("update bill off") << "3" << QStringList{"SOA", "Reports", "AdjustBill", "RecomputeBill",
                                                                "PartitionAccount", "OpenLateCharge"}
                                         << QList<int>{0, 4, 8, 10, 11} << true;
        QTest::newRow("update bill only") << "3" << QStringList{"UpdateBill"} << QList<int>{3, 14} << false;
        QTest::newRow("billing row only") << "2" << allFlags() << QList<int>{} << false;
    }

    void ledgerRights()
    {
        QFETCH(QString, formType);
        QFETCH(QStringList, on);
        QFETCH(QList<int>, enabled);
        QFETCH(bool, lateCharges);

        if (!formType.isEmpty())
            addRights(QStringLiteral("1001"), formType, on);
        Form &ledger = *form(QStringLiteral("frmPatientsLedger"));
        // The ledger passes its form type; only the row of type "3" counts.
        ApplyLedgerRights(QStringLiteral("1001"), QStringLiteral("2"));
        // Both directions again: a button of this group that the row does not name has to be
        // disabled.
        for (int i : {0, 3, 4, 8, 10, 11, 14})
            QVERIFY2(Enabled(ledger.ctl<QPushButton>(elementName("cmdOptions", i))) == enabled.contains(i),
                     qPrintable(QString::number(i)));
        // These lie outside the rights and must stay enabled, even for a user without a row.
        for (int i : {1, 2, 5, 6, 7, 9, 12, 13})
            QVERIFY(Enabled(ledger.ctl<QPushButton>(elementName("cmdOptions", i))));
        QCOMPARE(Enabled(ledger.ctl<QCheckBox>(QStringLiteral("chkLateCharges"))), lateCharges);
    }

    // --- unload ----------------------------------------------------------------------

    void unloadWritesLogOut_data()
    {
        QTest::addColumn<bool>("ledgerOpen");
        QTest::addColumn<bool>("viaExit");
        QTest::newRow("close, no ledger") << false << false;
        QTest::newRow("exit, no ledger") << false << true;
        QTest::newRow("exit, ledger open") << true << true;
    }

    void unloadWritesLogOut()
    {
        QFETCH(bool, ledgerOpen);
        QFETCH(bool, viaExit);

        // Gives the log-out a login to finish. The remarks start as 'Login;' so that the added
        // text can be told apart, and LogOutDate is left out because the closing has to fill it.
        sql(QStringLiteral("INSERT INTO Billing__tbBilling_UserLogin (logsequence, EmployeeID, Remarks, LoginDate) "
                           "VALUES (1, '1001', 'Login;', '2024-05-01 08:00:00')"));
        QStringList events;
        auto &ledger = static_cast<FakeLedger &>(*form(QStringLiteral("frmPatientsLedger")));
        ledger.events = &events;
        ledger.connection = m_cn.get();
        if (ledgerOpen)
            ledger.load();
        auto &f = get<frmMain>();
        f.load();
        // Cleared after loading, so that the ledger's count and the three commands below start at
        // the moment of closing.
        m_cn->clearCommandLog();
        if (viaExit)
            f.ctl<QAction>(QStringLiteral("mnuExit"))->trigger();
        else
            QVERIFY(f.unload(UnloadMode::ControlMenu));
        QVERIFY(!f.isLoaded());
        QVERIFY(!ledger.isLoaded());
        // Shows the order: an open ledger is unloaded before the first log-out command is sent. A
        // ledger that was never loaded must not report an unload.
        QCOMPARE(events, ledgerOpen ? QStringList{"ledger unloaded after 0 commands"} : QStringList{});
        const QStringList texts = commandTexts();
        // Closing sends three commands: read the remarks, write them back with 'Exit program;'
        // added to 'Login;', then mark the log-out.
        QCOMPARE(texts.size(), 3);
        QVERIFY(texts.at(0).startsWith(QStringLiteral("Select Remarks From Billing..tbBilling_UserLogin")));
        QCOMPARE(texts.at(1), QStringLiteral("Billing..sp_Billing_UpdateLogRemarks '1001', 'Login;Exit program;'"));
        QCOMPARE(texts.at(2), QStringLiteral("Billing..SP_Billing_UserLogin_Update '1001'"));
        // The text of a command is logged whether or not it worked, so success is checked
        // separately for each one.
        for (const auto &e : m_cn->commandLog())
            QVERIFY2(e.ok, qPrintable(e.error));
        // Runs after texts was taken, so this read is not counted among the three commands.
        auto rs = m_cn->execute("Select Remarks, LogOutDate From Billing..tbBilling_UserLogin Where EmployeeID = '1001'");
        QCOMPARE(rs.text(QStringLiteral("Remarks")), QStringLiteral("Login;Exit program;"));
        QVERIFY(!rs.isNull(QStringLiteral("LogOutDate")));
        // The list is a local of this test, while the ledger form may live on until cleanup;
        // without this it could write to a list that is gone.
        ledger.events = nullptr;
    }

    void unloadFailureStillCloses()
    {
        ScriptedUi ui;
        auto &f = get<frmMain>();
        f.load();
        // Only the shared pointer is emptied. m_cn still keeps the connection alive, but the
        // program looks for it here and finds none.
        SharedConnectionPtr().reset(); // the connection is gone
        // The failed log-out is reported once and does not veto the closing, so a user can leave
        // the program when the database is gone.
        QVERIFY(f.unload());
        QVERIFY(!f.isLoaded());
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(ui.last().icon == Icon::Critical);
    }

    // --- File menu commands -----------------------------------------------------------

    void userSettingsCommand_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::newRow("allowed") << true;
        QTest::newRow("not allowed") << false;
    }

    void userSettingsCommand()
    {
        QFETCH(bool, allowed);
        // The right is asked for at the click, through CheckUserSettings of the stub.
        m_user->canEdit = allowed;
        ScriptedUi ui;
        auto &f = get<frmMain>();
        f.ctl<QAction>(QStringLiteral("mnuUserSettings"))->trigger();
        auto &s = get<frmUserSettings>();
        QCOMPARE(s.isShown(), allowed);
        if (allowed) {
            // The command hands the form type over itself. The settings window needs it to choose
            // its tab, as the later tests show when they set it by hand.
            QCOMPARE(s.FormType, QStringLiteral("ZEVA"));
            QVERIFY(!s.isShownModal());
            QVERIFY(ui.messages().isEmpty());
        } else {
            QCOMPARE(ui.texts(), QStringList{"You are not authorized to edit USER SETTINGS."});
            QVERIFY(ui.last().icon == Icon::Information);
            QCOMPARE(ui.last().title, QStringLiteral("Message"));
        }
    }

    void printerSetup()
    {
        ScriptedUi ui;
        // Queued before the trigger, because the dialog is asked for and answered while the click
        // is still being handled.
        ui.answerDialog(false); // a cancel is simply the end
        auto &f = get<frmMain>();
        f.ctl<QAction>(QStringLiteral("mnuPrinterSetup"))->trigger();
        QCOMPARE(ui.shown().size(), 1);
        QCOMPARE(ui.last().title, QStringLiteral("Page Setup"));
        QVERIFY(f.isLoaded());
    }

    // --- user-settings window -------------------------------------------------------------

    void settingsRoundTrip()
    {
        // The last names are chosen to share their first letters: "SANTI", typed further down,
        // fits SANTIAGO but not SANTOS, so that search has a single result.
        addEmployee("1001", "SANTOS", "MARIA", "7");
        addEmployee("1002", "SANTIAGO", "PEDRO", "7");
        ScriptedUi ui;
        auto &s = get<frmUserSettings>();
        // Written in lower case on purpose: the form type is accepted in either case, unlike the
        // client code of the main window.
        s.FormType = QStringLiteral("zeva");
        s.show();
        // Tab 2 belongs to this form type; the tabs of the other two programs are shown but cannot
        // be opened.
        QVERIFY(s.tabSettings->isTabEnabled(2));
        QVERIFY(!s.tabSettings->isTabEnabled(0));
        QVERIFY(!s.tabSettings->isTabEnabled(1));
        QCOMPARE(s.tabSettings->currentIndex(), 2);
        // Until a user has been found, the OK button and the tick boxes are locked, so nothing can
        // be saved for nobody.
        QVERIFY(!Enabled(s.optOptions(4)));
        QVERIFY(!Enabled(s.chkCashier(27)));
        QCOMPARE(Caption(s.optOptions(4)), QStringLiteral("&OK    "));

        setText(s.txtFileValue(0), QStringLiteral("1002"));
        // Starts the search for the code in box 0. A hit puts the name into box 1 and unlocks the
        // OK button and the tick boxes.
        s.cmdHeld->click();
        QCOMPARE(Text(s.txtFileValue(1)), QStringLiteral("SANTIAGO, PEDRO"));
        QVERIFY(Enabled(s.optOptions(4)));
        // Boxes 26 to 42 are the ones on this tab. An employee without a stored row starts with
        // all of them empty.
        for (int i = 26; i <= 42; ++i) {
            QVERIFY(Enabled(s.chkCashier(i)));
            QCOMPARE(Value(s.chkCashier(i)), 0);
        }
        setValue(s.chkCashier(27), 1); // Reports
        setValue(s.chkCashier(29), 1); // Patient Ledger
        setValue(s.chkCashier(41), 1); // Verification
        setValue(s.chkCashier(42), 1); // Open for Late Charges
        // From here the first command in the log has to be the save.
        m_cn->clearCommandLog();
        s.optOptions(4)->click();
        // The four ticked boxes appear as the four 1s, and '3' is the form type under which the
        // main window later looks for the row.
        QCOMPARE(commandTexts().first(),
                 QStringLiteral("BILLING..spBilling_SaveUserSettings '1002',1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                                "0,0,1,0,0,0,0,0,'3', 0,0,0,1"));
        QCOMPARE(ui.texts(), QStringList{"ZEVA Settings has been successfully saved."});
        QCOMPARE(ui.last().title, QStringLiteral("Message"));
        // A successful save returns the window to "no user": both boxes empty, OK locked and the
        // ticks cleared.
        QCOMPARE(Text(s.txtFileValue(0)), QString());
        QCOMPARE(Text(s.txtFileValue(1)), QString());
        QVERIFY(!Enabled(s.optOptions(4)));
        QCOMPARE(Value(s.chkCashier(27)), 0);

        // Reloaded from the database by a new search.
        setText(s.txtFileValue(0), QStringLiteral("SANTI"));
        // Return in the code box searches just as the button does. The letters typed are replaced
        // by the ID of the employee found.
        QTest::keyClick(s.txtFileValue(0), Qt::Key_Return);
        QCOMPARE(Text(s.txtFileValue(0)), QStringLiteral("1002"));
        for (int i = 27; i <= 42; ++i)
            QVERIFY2(Value(s.chkCashier(i)) == ((i == 27 || i == 29 || i == 41 || i == 42) ? 1 : 0),
                     qPrintable(QString::number(i)));
        // The rights procedure reads what was saved.
        auto rs = m_cn->execute("Select Reports, PatientLedger, Verify, OpenLateCharge, SOA From Billing..tbFinancialUserSettings "
            "Where UserID = '1002' and FormType = '3'");
        // Reads the table by column name, which ties each tick box to the flag that the rights
        // procedure will look at; SOA was not ticked and has to be 0.
        QCOMPARE(rs.value(QStringLiteral("Reports")).toInt(), 1);
        QCOMPARE(rs.value(QStringLiteral("Verify")).toInt(), 1);
        QCOMPARE(rs.value(QStringLiteral("SOA")).toInt(), 0);
    }

    void settingsSearchRefusals()
    {
        ScriptedUi ui;
        auto &s = get<frmUserSettings>();
        s.FormType = QStringLiteral("ZEVA");
        s.show();
        // Blanks alone count as no input, and the answer is the request to enter something, not a
        // failed search.
        setText(s.txtFileValue(0), QStringLiteral("   "));
        s.cmdHeld->click();
        QCOMPARE(ui.last().text,
                 QStringLiteral("Please enter Employee ID or First Few Letters of Last Name to Search."));
        QCOMPARE(ui.last().title, QStringLiteral("Information"));
        QVERIFY(ui.last().icon == Icon::Information);
        setText(s.txtFileValue(0), QStringLiteral("NOBODY"));
        s.cmdHeld->click();
        QCOMPARE(ui.last().text, QStringLiteral("Employee(s) not found."));
        QVERIFY(ui.last().icon == Icon::Critical);
        QCOMPARE(ui.last().title, QStringLiteral("Message"));
        // A failed search empties the code box and leaves OK locked, so the code that was not
        // found cannot be saved.
        QCOMPARE(Text(s.txtFileValue(0)), QString());
        QVERIFY(!Enabled(s.optOptions(4)));
        // The first value is the department '7', the one given to the employees that the ZEVA
        // tests expect to find.
        QVERIFY(commandTexts().contains(QStringLiteral("BILLING..spBilling_SearchFinancialUsers '7','NOBODY'")));
    }

    void settingsCheckAll()
    {
        addEmployee("1001", "SANTOS", "MARIA", "7");
        auto &s = get<frmUserSettings>();
        s.FormType = QStringLiteral("ZEVA");
        s.show();
        setText(s.txtFileValue(0), QStringLiteral("1001"));
        s.cmdHeld->click();
        // Box 26 sets boxes 27 to 41 at once, to ticked or to empty. Box 42 is not part of this
        // and must be ticked by itself: it stays 0 here and keeps its 1 when box 26 is cleared
        // below.
        setValue(s.chkCashier(26), 1);
        for (int i = 27; i <= 41; ++i)
            QCOMPARE(Value(s.chkCashier(i)), 1);
        QCOMPARE(Value(s.chkCashier(42)), 0);
        setValue(s.chkCashier(42), 1);
        setValue(s.chkCashier(26), 0);
        for (int i = 27; i <= 41; ++i)
            QCOMPARE(Value(s.chkCashier(i)), 0);
        QCOMPARE(Value(s.chkCashier(42)), 1);
        // Emptying the code box returns to "no user".
        setText(s.txtFileValue(0), QString());
        QCOMPARE(Text(s.txtFileValue(1)), QString());
        QVERIFY(!Enabled(s.optOptions(4)));
        QCOMPARE(Value(s.chkCashier(42)), 0);
    }

    void settingsSaveOnlyForTheFoundUser()
    {
        addEmployee("1001", "SANTOS", "MARIA", "7");
        ScriptedUi ui;
        auto &s = get<frmUserSettings>();
        s.FormType = QStringLiteral("ZEVA");
        s.show();
        setText(s.txtFileValue(0), QStringLiteral("1001"));
        // This search makes 1001 the found user, which is the only one a save may be for.
        s.cmdHeld->click();
        setValue(s.chkCashier(27), 1);
        setText(s.txtFileValue(0), QStringLiteral("9999")); // typed, never searched
        m_cn->clearCommandLog();
        s.optOptions(4)->click();
        // The code in the box no longer matches the found user, so the save is refused before any
        // command is sent, for the old code as well as for the new one.
        QVERIFY(commandTexts().isEmpty());
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(ui.last().icon == Icon::Information);
        QCOMPARE(Value(s.chkCashier(27)), 1); // the ticks stay for another try
        // The table itself is the last proof: eof() at once means that no row was written for
        // anybody.
        QVERIFY(m_cn->execute("Select * From Billing..tbFinancialUserSettings").eof());
    }

    void settingsSaveErrorKeepsTheTicks()
    {
        addEmployee("1001", "SANTOS", "MARIA", "7");
        ScriptedUi ui;
        auto &s = get<frmUserSettings>();
        s.FormType = QStringLiteral("ZEVA");
        s.show();
        setText(s.txtFileValue(0), QStringLiteral("1001"));
        s.cmdHeld->click();
        setValue(s.chkCashier(28), 1);
        // Dropped only after the search, so that the search still works and the save is the step
        // that fails.
        sql(QStringLiteral("DROP TABLE Billing__tbFinancialUserSettings"));
        s.optOptions(4)->click();
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(ui.last().title, QStringLiteral("Warning!"));
        QVERIFY(ui.last().icon == Icon::Critical);
        // After a failed save the code, the ticks and the OK button all stay, so the user can try
        // again without searching and ticking anew.
        QCOMPARE(Text(s.txtFileValue(0)), QStringLiteral("1001"));
        QCOMPARE(Value(s.chkCashier(28)), 1);
        QVERIFY(Enabled(s.optOptions(4)));
    }

    void settingsOwnRowReappliesRights()
    {
        addEmployee("1001", "SANTOS", "MARIA", "7");
        addEmployee("1002", "SANTIAGO", "PEDRO", "7");
        ScriptedUi ui;
        auto &f = get<frmMain>();
        f.load();
        // Sets the starting point by hand: 1001 has no row yet, so Reports must be disabled.
        ApplyUserRights(QStringLiteral("1001"), QStringLiteral("3"));
        QVERIFY(!Enabled(f.ctl<QAction>(QStringLiteral("mnuReports"))));
        auto &s = get<frmUserSettings>();
        s.FormType = QStringLiteral("ZEVA");
        s.show();
        // Another employee's row changes nothing here.
        setText(s.txtFileValue(0), QStringLiteral("1002"));
        s.cmdHeld->click();
        setValue(s.chkCashier(27), 1);
        s.optOptions(4)->click();
        // The row just saved belongs to 1002, while the logged-in user is 1001.
        QVERIFY(!Enabled(f.ctl<QAction>(QStringLiteral("mnuReports"))));
        // One's own row takes effect at once.
        setText(s.txtFileValue(0), QStringLiteral("1001"));
        s.cmdHeld->click();
        setValue(s.chkCashier(27), 1);
        s.optOptions(4)->click();
        // The main window is only loaded, never shown, so no activation can have applied this; the
        // change comes from the save itself.
        QVERIFY(Enabled(f.ctl<QAction>(QStringLiteral("mnuReports"))));
        // Verification was not ticked, so the save must apply the row as stored and not simply
        // open everything.
        QVERIFY(!Enabled(f.ctl<QAction>(QStringLiteral("mnuVerification"))));
    }

    // Saving one's own rights grants nothing whose window is not built:
    // the same rule as the main window's activation.
    void settingsOwnRowKeepsMissingWindowsDisabled()
    {
        addEmployee("1001", "SANTOS", "MARIA", "7");
        // Registering a name with an empty factory makes its window one that cannot be opened. The
        // ledger and CI file commands then have nothing to show, whatever the rights say.
        registerForm(QStringLiteral("frmPatientsLedger"), {});
        registerForm(QStringLiteral("frmCIFile"), {});
        ScriptedUi ui;
        auto &f = get<frmMain>();
        f.load();
        auto &s = get<frmUserSettings>();
        s.FormType = QStringLiteral("ZEVA");
        s.show();
        setText(s.txtFileValue(0), QStringLiteral("1001"));
        s.cmdHeld->click();
        // Ticks whatever a clerk could tick now. The indexes come from the control array itself,
        // so the loop also takes in boxes added later.
        for (int i : s.chkCashier.indexes())
            if (Visible(s.chkCashier(i)) && Enabled(s.chkCashier(i)))
                setValue(s.chkCashier(i), 1);
        s.optOptions(4)->click();
        // Reports and Blocklist still have their windows from initTestCase, so the same save opens
        // them. That shows the two refusals below come from the missing windows and not from the
        // rights.
        QVERIFY(Enabled(f.ctl<QAction>(QStringLiteral("mnuReports"))));
        QVERIFY(Enabled(f.ctl<QAction>(QStringLiteral("mnuBlocklist"))));
        QVERIFY(!Enabled(f.ctl<QAction>(QStringLiteral("mnuPatientsLedger"))));
        QVERIFY(!f.ButtonByKey(QStringLiteral("PxLedger"))->isEnabled());
        QVERIFY(!f.ButtonByKey(QStringLiteral("CIFile"))->isEnabled());
        QVERIFY(f.ButtonByKey(QStringLiteral("Blocklist"))->isEnabled());
        // Registrations are shared by the whole run, so both names get a working window back for
        // the tests that follow.
        registerForm(QStringLiteral("frmPatientsLedger"), [] { return new FakeLedger; });
        registerForm(QStringLiteral("frmCIFile"), [] { return new EmptyForm; });
    }

    void settingsOtherPrograms_data()
    {
        QTest::addColumn<QString>("formType");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("box");
        // Index in optOptions of the OK button on that program's tab; it differs by program: 2, 0,
        // and 4 for ZEVA.
        QTest::addColumn<int>("ok");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("message");
        // One tick in box 2 gives a single 1 in the saved text, and the form type is '1'. Billing
        // below does the same with box 13 and type '2'.
        QTest::newRow("cashier") << "CASHIER" << "47" << 0 << 2 << 2
                                 << "BILLING..spBilling_SaveUserSettings '3001',0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,"
                                    "0,0,0,0,0,0,0,0,0,0,'1', 0,0,0,0"
                                 << "Cashier Settings has been successfully saved.";
        QTest::newRow("billing") << "Billing" << "2" << 1 << 13 << 0
                                 << "BILLING..spBilling_SaveUserSettings '3001',0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                                    "0,0,0,0,0,0,0,0,0,0,'2', 0,0,0,0"
                                 << "Billing Settings has been successfully saved.";
    }

    void settingsOtherPrograms()
    {
        QFETCH(QString, formType);
        QFETCH(QString, dept);
        QFETCH(int, tab);
        QFETCH(int, box);
        QFETCH(int, ok);
        QFETCH(QString, saved);
        QFETCH(QString, message);
        // The department has to be the one this program's search looks in, otherwise the employee
        // is not found and the tick box stays locked.
        addEmployee("3001", "REYES", "ANA", dept);
        ScriptedUi ui;
        auto &s = get<frmUserSettings>();
        s.FormType = formType;
        s.show();
        QCOMPARE(s.tabSettings->currentIndex(), tab);
        setText(s.txtFileValue(0), QStringLiteral("3001"));
        s.cmdHeld->click();
        setValue(s.chkCashier(box), 1);
        m_cn->clearCommandLog();
        s.optOptions(ok)->click();
        // value(0) gives an empty string when nothing was logged, so a save that never happened
        // fails the comparison instead of reading past the end.
        QCOMPARE(commandTexts().value(0), saved);
        QCOMPARE(ui.texts(), QStringList{message});
    }

    void settingsUnknownProgramIsInert()
    {
        addEmployee("1001", "SANTOS", "MARIA", "7");
        auto &s = get<frmUserSettings>();
        s.FormType = QStringLiteral("PAYROLL");
        s.show();
        // No tab belongs to this form type, so all three stay closed.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!s.tabSettings->isTabEnabled(i));
        setText(s.txtFileValue(0), QStringLiteral("1001"));
        s.cmdHeld->click();
        // The log has not been cleared since init opened the connection, so neither showing the
        // window nor the search may have sent a command. The employee above was added past the
        // log.
        QVERIFY(commandTexts().isEmpty());
    }

    void settingsCancel()
    {
        auto &s = get<frmUserSettings>();
        s.FormType = QStringLiteral("ZEVA");
        s.show();
        // Button 5 cancels and closes the window, next to button 4, which saves.
        s.optOptions(5)->click();
        QVERIFY(!s.isLoaded());
    }

    // --- password window -----------------------------------------------------------------

    void password_data()
    {
        QTest::addColumn<QString>("stored"); // clear text hashed into ReceivablePassword; "" = none
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        QTest::newRow("right") << "Recv-2024!" << "Recv-2024!" << true;
        // Differs only in the case of the first letter, so the comparison must be exact.
        QTest::newRow("wrong") << "Recv-2024!" << "recv-2024!" << false;
        QTest::newRow("empty typed") << "Recv-2024!" << "" << false;
        // Nothing stored and nothing typed must still be refused: an empty password may not match
        // an empty setting.
        QTest::newRow("no stored hash") << "" << "" << false;
        // Lacks only the last character, so a comparison of the beginning alone would let it
        // through.
        QTest::newRow("prefix") << "Recv-2024!" << "Recv-2024" << false;
    }

    void password()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, opens);

        if (!stored.isEmpty()) {
            char hash[crypto_pwhash_STRBYTES];
            const QByteArray pw = stored.toUtf8();
            // Writes a zero-terminated text that holds the salt and the cost limits along with the
            // hash, so checking it later needs no other data. The smallest limits keep the rows
            // quick.
            QCOMPARE(crypto_pwhash_str(hash, pw.constData(), pw.size(), crypto_pwhash_OPSLIMIT_MIN,
                                       crypto_pwhash_MEMLIMIT_MIN),
                     0);
            ReceivablePassword = QString::fromLatin1(hash);
        }
        ScriptedUi ui;
        ModalScript modal;
        QString seenType;
        // Stands in for the user at the modal settings window: it notes the form type handed over
        // and unloads the window at once, so the modal call returns and the test can go on.
        modal.on(QStringLiteral("frmUserSettings"), [&](Form &w) {
            seenType = static_cast<frmUserSettings &>(w).FormType;
            w.unload();
        });
        auto &p = get<frmUserPassword>();
        p.show();
        QLineEdit *box = p.txtPassword;
        QCOMPARE(box->echoMode(), QLineEdit::Password);
        QTest::keyClicks(box, typed);
        // Return submits the password; the test presses no button.
        QTest::keyClick(box, Qt::Key_Return);
        if (opens) {
            QCOMPARE(modal.shown(), QStringList{"frmUserSettings"});
            QCOMPARE(seenType, QStringLiteral("ZEVA"));
            // The right password closes this window and opens the settings; no message is shown.
            QVERIFY(!p.isLoaded());
            QVERIFY(ui.messages().isEmpty());
        } else {
            QVERIFY(modal.shown().isEmpty());
            QCOMPARE(ui.texts(), QStringList{"Invalid Password!"});
            QCOMPARE(ui.last().title, QStringLiteral("Warning!"));
            QVERIFY(ui.last().icon == Icon::Critical);
            // After a wrong password the window stays open with an emptied box, ready for another
            // try.
            QVERIFY(p.isLoaded());
            QCOMPARE(p.txtPassword->text(), QString());
        }
    }

    // Last: the search list stays registered for the rest of the run.
    void searchListIsTheFirstChild()
    {
        // Up to here frmSearcher has no form, and the earlier tests run without the list. The
        // tests below depend on this call having been made.
        registerSearchForms();
        auto &f = get<frmMain>();
        f.show();
        Form *searcher = form(QStringLiteral("frmSearcher"));
        QVERIFY(searcher && searcher->isShown());
        QVERIFY(searcher->isMdiChild());
        QVERIFY(Form::mdiArea());
        // Exactly one child window: the list must not be opened twice while the main window is
        // shown.
        QCOMPARE(Form::mdiArea()->subWindowList().size(), 1);
        QVERIFY(f.unload());
    }

    // The main window opens on the screen's whole free area, also where no
    // window manager maximises it, and on a 1366x768 screen the search list
    // shows every column without scrolling sideways.
    void mainWindowFillsTheScreen()
    {
        auto &f = get<frmMain>();
        f.show();
        QWidget *w = f.window();
        const QRect free = w->screen()->availableGeometry();
        // Asks whether the frame covers the free area rather than equals it, as a maximised frame
        // may reach a little beyond the edges.
        auto covers = [&] { return w->frameGeometry().contains(free); };
        QVERIFY(w->isMaximized());
        // Retried for a while, because the window system applies sizes and states some time after
        // the call.
        QTRY_VERIFY(covers());
        // Restored from maximised it returns to the geometry it asked for,
        // the free area too (test_forms_screen: without a window manager).
        w->setWindowState(Qt::WindowNoState);
        QTRY_VERIFY2(covers(), qPrintable(QStringLiteral("%1x%2 in %3x%4")
                                               .arg(w->frameGeometry().width())
                                               .arg(w->frameGeometry().height())
                                               .arg(free.width())
                                               .arg(free.height())));
        // What the window gets on a 1366x768 screen with a 32-pixel panel.
        w->setGeometry(0, 0, 1366, 768 - 32);
        // 768 - 32 leaves 736 pixels of height. The layout inside can be measured only once the
        // window has really taken this size.
        QTRY_COMPARE(w->size(), QSize(1366, 768 - 32));
        auto &s = get<frmSearcher>();
        QTreeWidget *list = s.lvwLookUp;
        // Waits until the new width has reached the list, since the column widths are compared
        // with this viewport next.
        QTRY_VERIFY(list->viewport()->width() > 1000);
        // The header's length is the sum of the visible column widths; if it is larger than the
        // viewport, the list has to scroll sideways.
        QVERIFY2(list->header()->length() <= list->viewport()->width(),
                 qPrintable(QStringLiteral("columns %1 px, list %2 px")
                                .arg(list->header()->length())
                                .arg(list->viewport()->width())));
        QTRY_VERIFY2(!list->horizontalScrollBar()->isVisible(),
                     qPrintable(QStringLiteral("columns %1 px, list %2 px, scroll range %3")
                                    .arg(list->header()->length())
                                    .arg(list->viewport()->width())
                                    .arg(list->horizontalScrollBar()->maximum())));
        QVERIFY(f.unload());
    }

    // Closing the search list is not for good: the next reference to it
    // (a menu command, a toolbar button, the Window menu, the main window's
    // activation) loads and shows it again, listed by its caption.
    void searchListComesBack_data()
    {
        QTest::addColumn<QString>("how");
        for (const char *h : {"menu command", "toolbar button", "window menu", "activation"})
            QTest::newRow(h) << QString::fromLatin1(h);
    }
    void searchListComesBack()
    {
        QFETCH(QString, how);
        ScriptedUi ui;
        ModalScript modal;
        auto &f = get<frmMain>();
        f.show();
        Form *searcher = form(QStringLiteral("frmSearcher"));
        QVERIFY(searcher && searcher->isShown());
        // Closed as a user would close it. Only the window goes: the form object is used again
        // below, when the list has to be back.
        QVERIFY(searcher->unload(UnloadMode::ControlMenu));
        QVERIFY(!searcher->isLoaded());
        QMenu *windowMenu = f.ctl<QAction>(QStringLiteral("mnuWindow"))->menu();
        if (how == QLatin1String("menu command")) {
            f.MenuClick(QStringLiteral("mnuPatientsLedger"));
        } else if (how == QLatin1String("toolbar button")) {
            f.Toolbar1_ButtonClick(QStringLiteral("PxLedger"));
        } else if (how == QLatin1String("window menu")) {
            // Sent by hand: the menu refills itself on this signal, so it need not really pop up.
            emit windowMenu->aboutToShow();
        } else {
            // Back from a modal window: the main window is activated again.
            modal.on(QStringLiteral("frmUserPassword"), [](Form &w) { w.unload(); });
            // The scripted handler unloads the password window at once, so this call returns and
            // the main window becomes active again.
            get<frmUserPassword>().showModal();
        }
        QVERIFY(searcher->isShown());
        QVERIFY(searcher->isMdiChild());
        // Widgets given to deleteLater go only when this event is handled. Without it the old
        // frame could still be among the child windows and the count below could be 2.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed one's frame
        QCOMPARE(Form::mdiArea()->subWindowList().size(), 1);
        emit windowMenu->aboutToShow();
        // value(0) is null for an empty menu; the test then compares an empty text and fails
        // instead of crashing.
        QCOMPARE(windowMenu->actions().value(0) ? windowMenu->actions().value(0)->text() : QString(),
                 QStringLiteral("&1 Patient Search"));
        QVERIFY(f.unload());
    }

    // After log-in, and whenever the list is activated with nothing listed,
    // typing goes to the search box.
    void searchBoxHasTheFocus()
    {
        ScriptedUi ui;
        auto &f = get<frmMain>();
        f.show();
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // focus can be checked only after this.
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        auto &s = get<frmSearcher>();
        // The cast gives both sides the same type, which QTRY_COMPARE requires.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.txtSearch));
        // Closed and brought back: the search box again.
        QVERIFY(s.unload(UnloadMode::ControlMenu));
        f.MenuClick(QStringLiteral("mnuPatientsLedger")); // nothing listed: a message, the list comes back
        QVERIFY(s.isShown());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.txtSearch));
        QVERIFY(f.unload());
    }

    // A window the program opens is owned by the main window, centred on
    // it, and carries the program's icon.
    void dialogsOwnedByTheMainWindow()
    {
        ScriptedUi ui;
        auto &f = get<frmMain>();
        f.window()->setWindowState(Qt::WindowNoState);
        f.show();
        // Set again after show(), because the main window maximises itself when it opens, and a
        // maximised window would not keep the geometry set below.
        f.window()->setWindowState(Qt::WindowNoState);
        const QRect screen = f.window()->screen()->availableGeometry();
        // Moves the window's centre about 15 pixels right and 10 down from the centre of the
        // screen. A dialog centred on the screen would then be some 25 pixels off and miss the
        // limit of 4 below.
        f.window()->setGeometry(screen.adjusted(40, 30, -10, -10));
        QVERIFY(QTest::qWaitForWindowExposed(f.window()));
        auto &settings = get<frmUserPassword>();
        settings.show();
        QWidget *w = settings.window();
        // The native window exists only after the dialog was shown; the owner is read from it.
        QVERIFY(w->windowHandle());
        QCOMPARE(w->windowHandle()->transientParent(), f.window()->windowHandle());
        const QPoint off = w->frameGeometry().center() - f.window()->frameGeometry().center();
        // The limit is on the x and y distance added together and leaves room for halves lost in
        // rounding.
        QVERIFY2(off.manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));
        QVERIFY(!w->windowIcon().isNull());
        // QIcon has no comparison of its own; equal cache keys mean that both share the same icon
        // data.
        QCOMPARE(w->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
        QVERIFY(!f.window()->windowIcon().isNull());
        settings.unload();
        QVERIFY(f.unload());
    }

    // A window of its own the clerk keeps open (it may lie behind the
    // full-screen main window) is listed in the Window menu after the child
    // windows, and choosing it brings it forward; a closed one is not listed.
    void windowMenuListsWindowsOfTheirOwn()
    {
        ScriptedUi ui;
        registerForm(QStringLiteral("OwnWindow"), [] { return new OwnWindow; });
        auto &f = get<frmMain>();
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        Form &own = *form(QStringLiteral("OwnWindow"));
        own.show();
        QVERIFY(QTest::qWaitForWindowActive(own.window()));
        f.window()->activateWindow();
        // The main window has to be in front first. Otherwise the clerk's window would still be
        // active and the check after the menu click would prove nothing.
        QTRY_COMPARE(QApplication::activeWindow(), f.window());
        QMenu *windowMenu = f.ctl<QAction>(QStringLiteral("mnuWindow"))->menu();
        const auto listed = [&] {
            // The menu is filled when it is about to show, so the signal is sent before each
            // reading to get the current list.
            emit windowMenu->aboutToShow();
            QStringList out;
            for (QAction *a : windowMenu->actions())
                out << a->text();
            return out;
        };
        // The child windows come first (the search list, where the rights
        // open it), then the windows of their own. Opening the menu shows
        // the search list when it should be: counted after that.
        listed();
        // Builds the expected child entries from the visible child windows, numbered without gaps:
        // a hidden one takes no number.
        QStringList children;
        for (QMdiSubWindow *sub : Form::mdiArea()->subWindowList())
            if (sub->isVisible())
                children << QStringLiteral("&%1 %2").arg(children.size() + 1).arg(sub->windowTitle());
        // Expected list with one more window behind the children. With one child window the title
        // given gets number 2.
        const auto then = [&](const QString &title) {
            return children + QStringList{QStringLiteral("&%1 %2").arg(children.size() + 1).arg(title)};
        };
        QCOMPARE(listed(), then(QStringLiteral("Doctors' Fee Disbursement")));
        // The menu counts from 0, so the number of children is the index of the first entry after
        // them.
        windowMenu->actions().at(children.size())->trigger();
        QTRY_COMPARE(QApplication::activeWindow(), own.window());
        QVERIFY(own.unload());
        // With its window closed, the entry must be gone and the children keep their numbers.
        QCOMPARE(listed(), children);
        // One without a caption is listed by what its title bar shows.
        registerForm(QStringLiteral("UntitledWindow"), [] { return new UntitledWindow; });
        const QString program = QGuiApplication::applicationDisplayName();
        // With an empty display name the comparison below would expect an entry without any text.
        QVERIFY(!program.isEmpty());
        Form &untitled = *form(QStringLiteral("UntitledWindow"));
        untitled.show();
        QCOMPARE(listed(), then(program));
        QVERIFY(untitled.unload());
        QVERIFY(f.unload());
    }
};

// Supplies main() with a QApplication. The moc file is included after it because the Q_OBJECT
// class is defined in a .cpp file and its generated code needs that definition.
QTEST_MAIN(TestMainWindow)
#include "test_mainwin.moc"
