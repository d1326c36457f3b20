// Start-up on a small demo hospital with a scripted login: the settings
// row and its NULL rules, the outside components, the login row, the login
// log's remarks and the log-out.

#include "tests/platform/components/DemoFixture.h"

#include "app/AppGlobals.h"
#include "app/clsPatientList.h"
#include "lookup/search/SearchForms.h"
#include "lookup/search/frmSearcher.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Form.h"
#include "tests/support/Testing.h"
#include "platform/runtime/AppInfo.h"
#include "platform/runtime/DateText.h"
#include "program/ProgramWindows.h"
#include "program/Startup.h"
#include "program/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QtTest>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace fixture;

namespace {

// Refuses to connect whatever it is given, so patientSearchFails() can stop Main() after a good
// log-in without touching the database.
class FailingPatientSearch : public clsPatientSearch {
public:
    bool InitConnection(const QString &, const QString &) override { return false; }
};

// A form with no controls. It is registered under the name frmMain so that a test can see whether
// Main() shows the registered form rather than a plain frame.
class StandInMain : public forms::Form {
public:
    void build() override {}
};

// Takes the place of the login dialog; init() installs it for each test. The outcome of Login() is
// not looked at here: a refused log-in shows up later, when CurrentUser->Connected is false and
// Main() does not start.
void loginAsManager(clsCurrentUser &u)
{
    u.Login(ManagerCode, ManagerPassword);
}

// Copies the SQL texts out of the shared connection's command log, in log order. Without a shared
// connection the list is empty, so a caller may ask even after a start that broke off.
QStringList sentCommands()
{
    QStringList out;
    if (SharedConnectionPtr())
        for (const auto &e : SharedConnectionPtr()->commandLog())
            out.append(e.sql);
    return out;
}

// Removes the top-level windows that carry the plainFrame property, such as one left by Main()
// when no main window is registered. A frame left visible would upset later tests that expect no
// visible frmMain.
void closePlainFrames()
{
    // Deleting one window can delete others that it owns. QPointer turns null when its widget
    // dies, and deleting null does nothing, so no widget is deleted twice.
    QList<QPointer<QWidget>> frames;
    // The property is read from all windows before the first one is deleted; the raw pointers of
    // this list would dangle if deletion took place in the same loop.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->property("plainFrame").toBool())
            frames.append(w);
    for (const QPointer<QWidget> &w : frames)
        delete w.data();
}

} // namespace

// Qt Test calls init() before and cleanup() after each test slot, so a test gets its own copy of
// the demo database and fresh program globals. The usual path of a test is to change the copy,
// create a ScriptedUi, call Main(), and then compare the globals, the messages and the login rows.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsOnDemoDatabase();
    void showsRegisteredMainWindow();
    void programMainWindowAndExit();
    void nullColumns_data();
    void nullColumns();
    void noSettingsRow();
    void cancelledLogin();
    void anotherWorkstationHoldsALock();
    void patientSearchFails();
    void emptyLoginTable();
    void loginLogUnusable();
    void remarksAndLogOut();
    void remarksEdgeCases();
    void remarksGoToTheNewestOpenLogin();

private:
    // Asks by file name and not through the shared connection, because the count is also needed
    // before Main() and after starts that fail, when there may be no shared connection.
    long loginRows() const
    {
        return scalar(m_file, QStringLiteral("select count(*) from Billing..tbBilling_UserLogin")).toLongLong();
    }

    // Built once for the whole run in initTestCase(); the tests change copies of it, not the
    // template itself.
    DemoFixture m_fixture;
    // Path of the current test's database copy. It changes with each init(), so a path kept from
    // an earlier test must not be reused.
    QString m_file;
};

// Runs once, before the first test. The fixed ProgramFolder lets startsOnDemoDatabase() compare
// the report folder with a full path, /opt/zeva/REPORTS_, whatever directory the test runs in.
void TestStartup::initTestCase()
{
    m_fixture.create();
    ProgramFolder = QStringLiteral("/opt/zeva");
}

// The copy has to be made before the environment variable is set, since its path goes into the
// variable, and both must be done before the test calls Main().
void TestStartup::init()
{
    forms::resetForms();
    m_file = m_fixture.freshCopy();
    qputenv("ZEVA_DATABASE", m_file.toUtf8());
    clsCurrentUser::setLoginDialog(loginAsManager);
    // Values a previous run could leave behind.
    TinNo = ClientName = ReportFolder = EmployeeCode = QStringLiteral("stale");
    // Both values differ from what start-up must leave behind: the limit becomes 50000 from the
    // demo row or zero from a NULL, and the flag becomes false from a NULL. An assignment that
    // start-up leaves out therefore shows as 7 or true.
    QMSHCLimit = Currency(7);
    isSOAColumnar = true;
}

// Qt Test calls this after a failed test as well, so a broken check does not pass its login dialog
// or its component creator on to the next test. The empty creator undoes the one set by
// patientSearchFails().
void TestStartup::cleanup()
{
    closePlainFrames();
    forms::resetForms();
    clsCurrentUser::setLoginDialog({});
    components::setCreator(components::PatientSearchProgId, {});
    components::releaseAll();
}

// The full good start: the settings row fills the globals, the outside components share one
// connection, the login row is written last, and a main window appears.
void TestStartup::startsOnDemoDatabase()
{
    // Read before Main(), because Main() adds a row and the same query would then give a number
    // one too high.
    const qlonglong next =
        scalar(m_file, QStringLiteral("select max(logsequence) + 1 from Billing..tbBilling_UserLogin")).toLongLong();
    // Has to exist before Main() runs, as it stands in for the user and collects the messages that
    // the checks look at.
    forms::ScriptedUi ui;
    QVERIFY(Main());
    QVERIFY(ui.messages().isEmpty());

    QCOMPARE(EmployeeCode, ManagerCode);
    QCOMPARE(Company, QStringLiteral("SAN ANSELMO GENERAL HOSPITAL"));
    QCOMPARE(Address1, QStringLiteral("12 RIZAL AVENUE, POBLACION, SAN ANSELMO, BATANGAS"));
    QCOMPARE(MTSServerName, QStringLiteral("LOCAL"));
    QVERIFY(ReceivablePassword.startsWith(QLatin1String("$argon2id$"))); // the hash, never the password
    QCOMPARE(QMSHCLimit, Currency(50000));
    QCOMPARE(ClientName, QString());
    // The demo row has no client name, so the folder name ends right after the underscore.
    QCOMPARE(ReportFolder, QStringLiteral("/opt/zeva/REPORTS_"));
    QVERIFY(isHMOItemized && isHMOTabular && isLoyaltyCard && !isChargeUnusedPackageItems && !ActivatePHICPNF);
    QVERIFY(IsDate(CurDate));
    QVERIFY(IsDate(LoginDate));
    QCOMPARE(LoginRemarks, QStringLiteral("LogIn (ZEVA):"));
    QCOMPARE(ConnectionString, QStringLiteral("Provider=ZevaServer;Data Source=") + m_file);

    QVERIFY(CurrentUser && CurrentUser->Connected);
    QCOMPARE(CurrentUser->PasswordDeptCode, QStringLiteral("7"));
    QCOMPARE(CurrentUser->SQLCONNECTION->commandTimeout(), 120);
    // The shared connection must be the very connection of the logged-in user, not a second one to
    // the same file. The search form and the billing server below are held to the same rule.
    QCOMPARE(SharedConnectionPtr(), CurrentUser->SQLCONNECTION);
    // The two globals must point to the objects inside PatientSearch; separate objects would not
    // share its state.
    QVERIFY(PatientClass && PatientClass == PatientSearch->PatientClass);
    QVERIFY(Admission && Admission == PatientSearch->Admission);
    QVERIFY(CodeSearch->SearchMode);
    QCOMPARE(CodeSearch->MTS_Server, QStringLiteral("LOCAL"));
    QCOMPARE(CodeSearch->Connection, CurrentUser->SQLCONNECTION);
    QCOMPARE(CodeSearch->CompanyName, Company);
    QCOMPARE(BillingServer->connection(), CurrentUser->SQLCONNECTION);
    QVERIFY(FSO);

    const QStringList sent = sentCommands();
    QVERIFY(sent.contains(QStringLiteral("Select *, GetDate() as CurDate From Patient_Data..tbHospitalInfo")));
    QVERIFY(sent.contains(QStringLiteral("Select Max(logsequence) + 1  as LogSequence from Billing..tbBilling_UserLogin")));
    // The first place takes the sequence number and the second the LoginDate that Main() has just
    // set. With a highest number of 41 in the table, the command would carry '42'.
    const QString login = QStringLiteral("Billing..SP_Billing_UserLogin '%1','1001', 'LogIn (ZEVA):', '%2', ''")
                              .arg(next)
                              .arg(LoginDate);
    // The login row must be the last command of the start. Anything that fails earlier then leaves
    // no row behind, which the failing tests below rely on when they count rows.
    QCOMPARE(sent.last(), login);
    // A NULL LogOutDate marks a login as still open; the log-out fills it.
    QCOMPARE(scalar(m_file, QStringLiteral("select Remarks from Billing..tbBilling_UserLogin where logsequence = %1 "
                                           "and EmployeeID = '1001' and LogOutDate is null")
                                .arg(next))
                 .toString(),
             QStringLiteral("LogIn (ZEVA):"));

    // Until the program's main window is registered, a plain frame stands in.
    bool frame = false;
    for (QWidget *w : QApplication::topLevelWidgets())
        frame = frame || (w->objectName() == QLatin1String("frmMain") && w->isVisible());
    QVERIFY(frame);
}

// The form must be registered before Main() is called, because otherwise the plain frame is shown
// and forms::form() has nothing to find. The window must also be modeless.
void TestStartup::showsRegisteredMainWindow()
{
    forms::registerForm(QStringLiteral("frmMain"), [] { return new StandInMain; });
    forms::ScriptedUi ui;
    QVERIFY(Main());
    forms::Form *f = forms::form(QStringLiteral("frmMain"));
    QVERIFY(f && f->isShown());
    QVERIFY(!f->isShownModal());
}

// Uses the program's real windows, so services, main windows and search forms are registered
// first, before Main() looks for frmMain.
void TestStartup::programMainWindowAndExit()
{
    InstallTopServices();
    registerMainWindows();
    registerSearchForms();
    forms::ScriptedUi ui;
    QVERIFY(Main());
    forms::Form *main = forms::form(QStringLiteral("frmMain"));
    QVERIFY(main && main->isShown());
    // Closing the main window writes the log-out.
    QVERIFY(main->unload());
    // The row is closed by now, so the query cannot look for an open login; the descending order
    // puts this run's row first instead.
    const QString remarks = scalar(m_file, QStringLiteral("select Remarks from Billing..tbBilling_UserLogin where "
                                                          "EmployeeID = '1001' order by logsequence desc"))
                                .toString();
    QCOMPARE(remarks, QStringLiteral("LogIn (ZEVA):Exit program;"));
    QCOMPARE(scalar(m_file, QStringLiteral("select count(*) from Billing..tbBilling_UserLogin where EmployeeID = '1001' "
                                           "and LogOutDate is null"))
                 .toInt(),
             0);
    QVERIFY(sentCommands().contains(QStringLiteral("Billing..SP_Billing_UserLogin_Update '1001'")));
}

// Sorts the settings columns by what a NULL does. With starts true, the program falls back to an
// empty value and goes on; with false, it reports the column and stops. The column name doubles as
// the row name, so a failed check tells which column it was.
void TestStartup::nullColumns_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("starts");
    for (const char *c : {"TinNo", "ContactNo", "FinanceOfficer", "ClientName", "QMSHCLimit", "isSOAColumnar"})
        QTest::newRow(c) << QString::fromLatin1(c) << true;
    for (const char *c : {"Company", "Address1", "MTSServerName", "ReceivablePassword", "isChargeUnusedPackageItems",
                          "isHMOItemized", "isHMOTabular", "isLoyaltyCard", "ActivatePHICPNF"})
        QTest::newRow(c) << QString::fromLatin1(c) << false;
}

// Sets one column to NULL and follows whichever of the two outcomes the data row asks for.
void TestStartup::nullColumns()
{
    QFETCH(QString, column);
    QFETCH(bool, starts);
    // A column name cannot be a bound parameter, so it is put into the SQL text; the names come
    // from the fixed lists above.
    exec(m_file, QStringLiteral("update Patient_Data..tbHospitalInfo set %1 = NULL").arg(column));
    if (column == QLatin1String("isSOAColumnar"))
        exec(m_file, QStringLiteral("update Patient_Data..tbHospitalInfo set isSOAColumnar = NULL"));
    const long rowsBefore = loginRows();
    forms::ScriptedUi ui;
    QCOMPARE(Main(), starts);
    if (starts) {
        QVERIFY(ui.messages().isEmpty());
        QCOMPARE(loginRows(), rowsBefore + 1);
        // These checks matter because init() filled the globals with old values: a NULL must
        // overwrite "stale", 7 and true, not leave them standing.
        if (column == QLatin1String("TinNo"))
            QCOMPARE(TinNo, QString());
        if (column == QLatin1String("ClientName")) {
            QCOMPARE(ClientName, QString());
            QVERIFY(ReportFolder.endsWith(QLatin1String("/REPORTS_")));
        }
        if (column == QLatin1String("QMSHCLimit"))
            QCOMPARE(QMSHCLimit, Currency());
        if (column == QLatin1String("isSOAColumnar"))
            QCOMPARE(isSOAColumnar, false);
    } else {
        // Exactly one message, and it has to name the column, so that the user can tell which
        // setting is empty.
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY(ui.last().text.contains(column));
        QCOMPARE(ui.last().title, AppTitle);
        QVERIFY(ui.last().buttons == forms::Buttons::OK);
        QCOMPARE(loginRows(), rowsBefore); // no login row
        // A frmMain that exists but is hidden would pass; what must not happen is that a window is
        // visible after a refused start.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != QLatin1String("frmMain") || !w->isVisible());
    }
}

// With the settings table empty, Main() must return false after a single message and before the
// login row is written.
void TestStartup::noSettingsRow()
{
    exec(m_file, QStringLiteral("delete from Patient_Data..tbHospitalInfo"));
    const long rowsBefore = loginRows();
    forms::ScriptedUi ui;
    QVERIFY(!Main());
    QCOMPARE(ui.messages().size(), 1);
    QCOMPARE(loginRows(), rowsBefore);
}

// The dialog returns without calling Login(), as when the user gives up. This is no error, so no
// message may appear, and CurrentUser exists but stays unconnected.
void TestStartup::cancelledLogin()
{
    clsCurrentUser::setLoginDialog([](clsCurrentUser &) {});
    const long rowsBefore = loginRows();
    forms::ScriptedUi ui;
    QVERIFY(!Main());
    QVERIFY(ui.messages().isEmpty());
    QCOMPARE(loginRows(), rowsBefore);
    QVERIFY(!CurrentUser->Connected);
    QVERIFY(!SharedConnectionPtr());
    QCOMPARE(EmployeeCode, QStringLiteral("stale")); // nothing after the login ran
}

// Another workstation holds a write longer than the old fixed wait of 5 s
// while this one starts: the log-in and the settings need no write lock, and
// the login row waits within the command time-out of 120 s.
void TestStartup::anotherWorkstationHoldsALock()
{
    // The child sends one byte through this pipe once its write is in place. Without that signal
    // the parent could run Main() before the lock exists, and the test would prove nothing.
    int ready[2];
    QCOMPARE(pipe(ready), 0);
    const pid_t pid = fork();
    QVERIFY(pid >= 0);
    if (pid == 0) {
        // The child only writes, so it gives up its copy of the reading end.
        close(ready[0]);
        try {
            auto s = srv::Session::open(m_file);
            s->beginTransaction();
            // The update comes before the byte is sent, so the write is already under way in the
            // open transaction when the parent goes on.
            s->execute("update Patient_Data..tbHospitalInfo set ContactNo = '555-0101'");
            if (write(ready[1], "x", 1) != 1)
                _exit(3);
            // Six seconds is longer than the old wait of five and far below the time-out of 120,
            // so a start with the old wait would fail here and the present one succeeds.
            sleep(6);
            s->commit();
        } catch (...) {
            _exit(1);
        }
        // _exit() ends the child at once, without the exit handlers it copied from the parent and
        // without running on into the other tests. Code 1 stands for an exception, 3 for a failed
        // write to the pipe, 0 for a finished commit.
        _exit(0);
    }
    // If the child dies early, no writer is left once this end is closed, so read() returns 0 and
    // the check fails instead of blocking forever.
    close(ready[1]);
    char c = 0;
    QCOMPARE(read(ready[0], &c, 1), ssize_t(1));
    close(ready[0]);
    const long rowsBefore = loginRows();
    QElapsedTimer timer;
    timer.start();
    forms::ScriptedUi ui;
    const bool started = Main();
    QVERIFY2(started, qPrintable(ui.texts().join(QLatin1Char('\n'))));
    // Shows that Main() really waited. The limit is 5000 and not 6000 because the child's sleep
    // begins before this timer: if counting the rows took 200 ms, about 5800 ms would be left.
    QVERIFY(timer.elapsed() >= 5000);
    QVERIFY(ui.messages().isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor()); // the busy pointer of the wait is gone
    QCOMPARE(loginRows(), rowsBefore + 1);
    // The settings were read as committed before the other workstation's write.
    QCOMPARE(ContactNo, scalar(m_fixture.path(QStringLiteral("template.db")),
                               QStringLiteral("select ContactNo from Patient_Data..tbHospitalInfo"))
                            .toString());
    // Collects the child so that no zombie stays behind; exit code 0 confirms that its commit went
    // through.
    int status = 0;
    QCOMPARE(waitpid(pid, &status, 0), pid);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A component that refuses its connection must end the start without a message from Main(),
// without a login row, and with the two globals still null.
void TestStartup::patientSearchFails()
{
    // Set before Main(), which creates its components through this registry. The lambda converts
    // the pointer to the base class, so its return type is that of the ordinary component.
    components::setCreator(components::PatientSearchProgId,
                           [] { return std::shared_ptr<clsPatientSearch>(std::make_shared<FailingPatientSearch>()); });
    const long rowsBefore = loginRows();
    forms::ScriptedUi ui;
    QVERIFY(!Main());
    QVERIFY(ui.messages().isEmpty());
    QCOMPARE(loginRows(), rowsBefore);
    QVERIFY(!PatientClass);
    QVERIFY(!Admission);
}

// In SQL, the maximum of no rows is NULL, and NULL + 1 is NULL too. The sequence therefore goes
// out as an empty text, and the start must still succeed.
void TestStartup::emptyLoginTable()
{
    exec(m_file, QStringLiteral("delete from Billing..tbBilling_UserLogin"));
    forms::ScriptedUi ui;
    QVERIFY(Main());
    const QString login = QStringLiteral("Billing..SP_Billing_UserLogin '','1001', 'LogIn (ZEVA):', '%1', ''").arg(LoginDate);
    QVERIFY(sentCommands().contains(login));
    QCOMPARE(loginRows(), 1L);
    // The log procedure numbers the first row itself.
    QCOMPARE(scalar(m_file, QStringLiteral("select logsequence from Billing..tbBilling_UserLogin")).toInt(), 1);
    // The table now holds one row with number 1, so the next is 1 + 1 = 2. After the delete below,
    // the answer must be NULL again, not 0 or 1.
    QCOMPARE(GetNextLogSequence().toInt(), 2);
    SharedConnection().execute("delete from Billing..tbBilling_UserLogin");
    QVERIFY(GetNextLogSequence().isNull());
}

void TestStartup::loginLogUnusable()
{
    {
        // The inner block closes this session before Main() opens the same file.
        auto session = srv::Session::open(m_file);
        // Goes straight to SQLite, so it needs the table's name as stored there, with two
        // underscores in place of the two dots.
        QCOMPARE(sqlite3_exec(session->handle(), "DROP TABLE Billing__tbBilling_UserLogin", nullptr, nullptr, nullptr),
                 SQLITE_OK);
    }
    forms::ScriptedUi ui;
    QVERIFY(!Main());
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY(ui.last().text.contains(QLatin1String("tbBilling_UserLogin")));
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(w->objectName() != QLatin1String("frmMain") || !w->isVisible());
}

// Follows one login from its first remark to the log-out, both in the commands sent and in the row
// they leave.
void TestStartup::remarksAndLogOut()
{
    forms::ScriptedUi ui;
    QVERIFY(Main());
    // Drops the start-up commands, so the list below can be compared as a whole.
    SharedConnection().clearCommandLog();
    PatientList->Update_LogFile(EmployeeCode, QStringLiteral("Open Patient Info 24000017;"));
    // The same remark a second time on purpose: it must be added again, not merged with the first.
    PatientList->Update_LogFile(EmployeeCode, QStringLiteral("Open Patient Info 24000017;"));
    LogOutUser();

    const QString select =
        QStringLiteral("Select Remarks From Billing..tbBilling_UserLogin Where EmployeeID = '1001' and LogOutDate is null Order By logsequence Desc;");
    // A remark takes two commands, one to read the open row's text and one to write that text back
    // with the remark at its end. Two remarks plus the log-out's own "Exit program;" make six
    // commands, and the closing of the row is the seventh.
    const QStringList expected = {
        select,
        QStringLiteral("Billing..sp_Billing_UpdateLogRemarks '1001', 'LogIn (ZEVA):Open Patient Info 24000017;'"),
        select,
        QStringLiteral("Billing..sp_Billing_UpdateLogRemarks '1001', "
                       "'LogIn (ZEVA):Open Patient Info 24000017;Open Patient Info 24000017;'"),
        select,
        QStringLiteral("Billing..sp_Billing_UpdateLogRemarks '1001', "
                       "'LogIn (ZEVA):Open Patient Info 24000017;Open Patient Info 24000017;Exit program;'"),
        QStringLiteral("Billing..SP_Billing_UserLogin_Update '1001'"),
    };
    QCOMPARE(sentCommands(), expected);
    const QString remarks = scalar(m_file, QStringLiteral("select Remarks from Billing..tbBilling_UserLogin where "
                                                          "EmployeeID = '1001' order by logsequence desc"))
                                .toString();
    QCOMPARE(remarks, QStringLiteral("LogIn (ZEVA):Open Patient Info 24000017;Open Patient Info 24000017;Exit program;"));
    QCOMPARE(scalar(m_file, QStringLiteral("select count(*) from Billing..tbBilling_UserLogin where EmployeeID = '1001' "
                                           "and LogOutDate is null"))
                 .toInt(),
             0);
}

void TestStartup::remarksEdgeCases()
{
    forms::ScriptedUi ui;
    QVERIFY(Main());
    // An open row whose remarks are NULL gets just the new remark.
    SharedConnection().execute("update Billing..tbBilling_UserLogin set Remarks = NULL "
                                              "where EmployeeID = '1001' and LogOutDate is null");
    // The apostrophe would end the quoted SQL text if it were sent as it is; the check below
    // expects it back exactly once.
    PatientList->Update_LogFile(EmployeeCode, QStringLiteral("Click Save; Sign Doctor Code : O'NEIL;"));
    QCOMPARE(scalar(m_file, QStringLiteral("select Remarks from Billing..tbBilling_UserLogin where EmployeeID = '1001' "
                                           "and LogOutDate is null"))
                 .toString(),
             QStringLiteral("Click Save; Sign Doctor Code : O'NEIL;"));
    // With no open row nothing is sent.
    SharedConnection().execute("Billing..SP_Billing_UserLogin_Update '1001'");
    SharedConnection().clearCommandLog();
    PatientList->Update_LogFile(EmployeeCode, QStringLiteral("Click Edit;"));
    // The one command is the search for an open row. As it finds none, no update may follow.
    QCOMPARE(sentCommands().size(), 1);
    QVERIFY(sentCommands().first().startsWith(QLatin1String("Select Remarks")));
}

// Two open logins of one employee (an earlier run that never logged out,
// inserted after this one): the remark extends the newest login's own text
// and lands on that row; the older row is left alone.
void TestStartup::remarksGoToTheNewestOpenLogin()
{
    forms::ScriptedUi ui;
    QVERIFY(Main());
    // The number of the login that Main() has just written, which is the newest for this employee.
    const int mine = scalar(m_file, QStringLiteral("select max(logsequence) from Billing..tbBilling_UserLogin "
                                                   "where EmployeeID = '1001'"))
                         .toInt();
    // Inserted later but numbered 1000 lower, so the test tells order by logsequence from order of
    // insertion. LogOutDate is not given and stays NULL, which makes this row an open login as
    // well.
    SharedConnection().execute(db::HandWritten(QStringLiteral("insert into Billing..tbBilling_UserLogin (logsequence, EmployeeID, Remarks) "
                                              "values (%1, '1001', 'OLD RUN:')")
                                   .arg(mine - 1000)));
    PatientList->Update_LogFile(EmployeeCode, QStringLiteral("Open Patient Info 24000017;"));
    auto remarksOf = [this](int seq) {
        return scalar(m_file, QStringLiteral("select Remarks from Billing..tbBilling_UserLogin where logsequence = %1").arg(seq))
            .toString();
    };
    QCOMPARE(remarksOf(mine), QStringLiteral("LogIn (ZEVA):Open Patient Info 24000017;"));
    QCOMPARE(remarksOf(mine - 1000), QStringLiteral("OLD RUN:"));
}

// The tests create and look for widgets, so they need the full QApplication that this macro sets
// up.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
