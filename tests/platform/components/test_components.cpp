// The outside components on a small demo hospital: login, patient search,
// code search, billing totals and pickers, file names.

#include "tests/platform/components/DemoFixture.h"

#include "platform/components/login/frmLogin.h"
#include "platform/components/picker/PickList.h"
#include "platform/components/picker/frmListPicker.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ListCells.h"
#include "tests/support/Testing.h"
#include "tests/support/TestLooks.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QSysInfo>
#include <QtTest>

#include <ctime>
#include <limits>

using namespace fixture;

class TestComponents : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loginChecksPassword_data();
    void loginChecksPassword();
    void loginDialogAcceptsRightPassword_data();
    void loginDialogAcceptsRightPassword();
    void loginDialogRefusesWrongPassword();
    void loginDialogByKeyboard();
    void missingDatabaseThrows();
    void databaseWithoutUsers();
    void loginLockout_data();
    void loginLockout();
    void unknownCodeTakesAsLong();
    void loginDialogWipesPassword();
    void loginShowsTheWholeDatabase_data();
    void loginShowsTheWholeDatabase();

    void patientSearchConnects_data();
    void patientSearchConnects();
    void admissionAndVisit();
    void patientMasterRoundTrip();
    void validateRoom_data();
    void validateRoom();

    void listPickerWindow();
    void listPickerShowsWholeRows();
    void codeSearchLists();
    void codeSearchExactCodeSkipsList();
    void billingTotalsFromLines();
    void billingPickers();
    void revenueCodeChecks();

    void fileNames_data();
    void fileNames();
    void fileExistence();

private:
    std::shared_ptr<clsCurrentUser> loggedIn(const QString &file);
    QVariant first(const QString &sql);

    DemoFixture m_fixture;
    QString m_file;
};

void TestComponents::initTestCase()
{
    m_fixture.create();
}

void TestComponents::init()
{
    forms::resetForms();
    m_file = m_fixture.freshCopy();
}

void TestComponents::cleanup()
{
    components::setPickHandler({});
    clsCurrentUser::setLoginDialog({});
    components::releaseAll();
}

std::shared_ptr<clsCurrentUser> TestComponents::loggedIn(const QString &file)
{
    auto user = std::make_shared<clsCurrentUser>();
    user->DatabaseFile = file;
    user->PasswordDeptCode = QStringLiteral("7");
    user->openDatabase();
    if (!user->Login(ManagerCode, ManagerPassword))
        qFatal("the manager cannot log in");
    return user;
}

QVariant TestComponents::first(const QString &sql)
{
    db::Recordset rs = testsupport::query(SharedConnection(), sql);
    return rs.eof() ? QVariant() : rs.value(0);
}

void TestComponents::loginChecksPassword_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("why");
    QTest::newRow("right password") << ManagerCode << ManagerPassword << true << QString();
    QTest::newRow("code with blanks") << " 1001 " << ManagerPassword << true << QString();
    QTest::newRow("wrong password") << ManagerCode << "tamarind-1001" << false << "Invalid user code or password.";
    QTest::newRow("empty password") << ManagerCode << "" << false << "Invalid user code or password.";
    QTest::newRow("unknown user") << "9999" << ManagerPassword << false << "Invalid user code or password.";
    QTest::newRow("quote in code") << "1001' or '1'='1" << ManagerPassword << false << "Invalid user code or password.";
    QTest::newRow("other department") << CashierCode << CashierPassword << false
                                      << "This user may not use this program.";
    QTest::newRow("placeholder hash") << "1002" << "!" << false << "Invalid user code or password.";
}

void TestComponents::loginChecksPassword()
{
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    QFETCH(QString, why);
    clsCurrentUser user;
    user.DatabaseFile = m_file;
    user.PasswordDeptCode = QStringLiteral("7");
    user.openDatabase();
    QString reason;
    QCOMPARE(user.Login(code, password, &reason), accepted);
    QCOMPARE(user.Connected, accepted);
    if (accepted) {
        QCOMPARE(user.employeecode, ManagerCode);
        QCOMPARE(user.UserId, ManagerCode);
        QCOMPARE(user.employeename, QStringLiteral("ROMEO D. FAJARDO"));
        QCOMPARE(user.Position, QStringLiteral("CREDIT AND COLLECTION MANAGER"));
        QVERIFY(user.CheckUserSettings);
        QVERIFY(user.SQLCONNECTION);
        QCOMPARE(SharedConnectionPtr(), user.SQLCONNECTION);
        QCOMPARE(user.serverpassword(), QString());
        // The password is in no command sent.
        for (const auto &e : user.SQLCONNECTION->commandLog())
            QVERIFY(!e.sql.contains(password));
    } else {
        QCOMPARE(reason, why);
        QVERIFY(!user.SQLCONNECTION);
        QVERIFY(!SharedConnectionPtr());
    }
}

void TestComponents::loginDialogAcceptsRightPassword_data()
{
    // How the database is named when the program starts; the window and
    // the status bar show its folder with it either way, so a home copy and
    // a shared copy of zeva-demo.db are told apart.
    QTest::addColumn<bool>("relative");
    QTest::newRow("a full path") << false;
    QTest::newRow("a name in the working folder") << true;
}

void TestComponents::loginDialogAcceptsRightPassword()
{
    QFETCH(bool, relative);
    const QFileInfo file(m_file);
    const QString oldFolder = QDir::currentPath();
    if (relative)
        QVERIFY(QDir::setCurrent(file.absolutePath()));
    auto back = qScopeGuard([&] { QDir::setCurrent(oldFolder); });
    // The fixture's copy lies in a temporary folder: folder, '/', name.
    const QString shown = file.absolutePath() + QLatin1Char('/') + file.fileName();
    QString title;
    forms::ScriptedUi ui;
    forms::ModalScript modal;
    modal.on(QStringLiteral("frmLogin"), [&title](forms::Form &w) {
        auto &f = static_cast<frmLogin &>(w);
        title = f.lblTitle->text();
        forms::setText(f.txtUserCode, ViewerCode);
        forms::setText(f.txtPassword, ViewerPassword);
        f.cmdOK->click();
    });
    clsCurrentUser user;
    user.DatabaseFile = relative ? file.fileName() : m_file;
    user.PasswordDeptCode = QStringLiteral("7");
    user.ShowMain();
    QCOMPARE(modal.shown(), QStringList{QStringLiteral("frmLogin")});
    QVERIFY(user.Connected);
    QCOMPARE(user.employeecode, ViewerCode);
    QVERIFY(!user.CheckUserSettings);
    QCOMPARE(user.ServerName, shown);
    // A long path is wrapped over lines, never cut.
    QCOMPARE(title.remove(QLatin1Char('\n')), shown);
    QVERIFY(ui.messages().isEmpty());
}

void TestComponents::loginDialogRefusesWrongPassword()
{
    forms::ScriptedUi ui;
    forms::ModalScript modal;
    QString passwordLeft;
    bool stillOpen = false;
    modal.on(QStringLiteral("frmLogin"), [&](forms::Form &w) {
        auto &f = static_cast<frmLogin &>(w);
        forms::setText(f.txtUserCode, ManagerCode);
        forms::setText(f.txtPassword, QStringLiteral("guess"));
        f.cmdOK->click();
        stillOpen = f.isLoaded();
        passwordLeft = f.txtPassword->text();
        f.cmdCancel->click();
    });
    clsCurrentUser user;
    user.DatabaseFile = m_file;
    user.ShowMain();
    QVERIFY(stillOpen);
    QCOMPARE(passwordLeft, QString());
    QVERIFY(!user.Connected);
    QVERIFY(!user.SQLCONNECTION);
    QCOMPARE(ui.texts(), QStringList{QStringLiteral("Invalid user code or password.")});
}

void TestComponents::loginDialogByKeyboard()
{
    forms::ScriptedUi ui;
    forms::ModalScript modal;
    modal.on(QStringLiteral("frmLogin"), [](forms::Form &w) {
        auto &f = static_cast<frmLogin &>(w);
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        f.txtUserCode->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), ViewerCode);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.txtPassword));
        // Every character of the password is kept: case and apostrophes too.
        QTest::keyClicks(QApplication::focusWidget(), ViewerPassword);
        QCOMPARE(f.txtPassword->text(), ViewerPassword);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    clsCurrentUser user;
    user.DatabaseFile = m_file;
    user.PasswordDeptCode = QStringLiteral("7");
    user.ShowMain();
    QVERIFY(user.Connected);
    QCOMPARE(user.employeecode, ViewerCode);
    QVERIFY(ui.messages().isEmpty());
}

void TestComponents::missingDatabaseThrows()
{
    clsCurrentUser user;
    user.DatabaseFile = m_fixture.path(QStringLiteral("nothing-here.db"));
    QVERIFY_THROWS_EXCEPTION(db::Error, user.ShowMain());
    QVERIFY(!QFileInfo::exists(user.DatabaseFile));
}

// A database nobody can log into says so, and how to recover.
void TestComponents::databaseWithoutUsers()
{
    fixture::exec(m_file, QStringLiteral("delete from password..tbpasswordmain"));
    clsCurrentUser user;
    user.DatabaseFile = m_file;
    try {
        user.ShowMain();
        QFAIL("opened");
    } catch (const db::Error &e) {
        QVERIFY2(e.message().contains(QLatin1String("has no users")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QLatin1String("start the program again")), qPrintable(e.message()));
    }
    QVERIFY(!user.Connected);
}

void TestComponents::loginLockout_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::newRow("known user") << ManagerCode << ManagerPassword;
    QTest::newRow("unknown user") << QStringLiteral("7777") << QString();
}

// Five failures in a row lock the user code for a minute, then for longer;
// every attempt is logged with code, time and workstation, never a password.
void TestComponents::loginLockout()
{
    QFETCH(QString, code);
    QFETCH(QString, password);
    clsCurrentUser user;
    user.DatabaseFile = m_file;
    user.PasswordDeptCode = QStringLiteral("7");
    user.openDatabase();
    QString why;
    for (int i = 1; i <= 4; ++i) {
        QVERIFY(!user.Login(code, QStringLiteral("guess-%1").arg(i), &why));
        QCOMPARE(why, QStringLiteral("Invalid user code or password."));
    }
    QVERIFY(!user.Login(code, QStringLiteral("guess-5"), &why));
    QVERIFY2(why.contains(QLatin1String("After 5 failed log-ins in a row this user code is locked for 1 minute.")),
             qPrintable(why));
    // Locked: even the right password is refused, without a check.
    QVERIFY(!user.Login(code, password.isEmpty() ? QStringLiteral("x") : password, &why));
    QVERIFY2(why.startsWith(QLatin1String("This user code is locked for 1 minute after 5 failed log-ins")),
             qPrintable(why));
    QVERIFY(!user.Connected);
    // Another user code is not touched.
    QVERIFY(user.Login(ViewerCode, QStringLiteral("wrong"), &why) == false);
    QCOMPARE(why, QStringLiteral("Invalid user code or password."));

    auto log = [&] {
        auto s = srv::Session::open(m_file);
        const srv::ExecResult r = s->execute(QStringLiteral(
            "select employeeid, Outcome, AttemptDate, Workstation from password..tbLoginAttempt "
            "where employeeid = '%1' order by AttemptID").arg(code));
        QStringList out;
        for (const auto &row : r.sets.front().rows) {
            if (row[2].toString().isEmpty() || row[3].toString() != QSysInfo::machineHostName())
                out << QStringLiteral("bad row");
            for (const QVariant &v : row)
                if (v.toString().contains(QLatin1String("guess")) || (!password.isEmpty() && v.toString().contains(password)))
                    out << QStringLiteral("password logged");
            out << row[1].toString();
        }
        return out.join(QLatin1Char(','));
    };
    QCOMPARE(log(), QStringLiteral("F,F,F,F,F,L"));

    // A minute later the code may try again; one more failure locks it for 2 minutes.
    fixture::exec(m_file, QStringLiteral("update password..tbLoginAttempt set AttemptDate = dateadd(second, -61, AttemptDate)"));
    QVERIFY(!user.Login(code, QStringLiteral("guess-6"), &why));
    QVERIFY2(why.contains(QLatin1String("locked for 2 minutes")), qPrintable(why));
    fixture::exec(m_file, QStringLiteral("update password..tbLoginAttempt set AttemptDate = dateadd(second, -61, AttemptDate)"));
    QVERIFY(!user.Login(code, password.isEmpty() ? QStringLiteral("x") : password, &why));
    QVERIFY2(why.startsWith(QLatin1String("This user code is locked for 2 minutes after 6 failed")), qPrintable(why));
    fixture::exec(m_file, QStringLiteral("update password..tbLoginAttempt set AttemptDate = dateadd(second, -61, AttemptDate)"));
    if (password.isEmpty()) {
        QCOMPARE(log(), QStringLiteral("F,F,F,F,F,L,F,L"));
        return;
    }
    // The right password after the lock logs in and ends the series.
    QVERIFY2(user.Login(code, password, &why), qPrintable(why));
    QCOMPARE(log(), QStringLiteral("F,F,F,F,F,L,F,L,S"));
    for (const auto &e : user.SQLCONNECTION->commandLog())
        QVERIFY(!e.sql.contains(password) && !e.sql.contains(QLatin1String("guess")));
}

// An unknown user code is answered no quicker than a known one, so codes
// cannot be found out by timing.
void TestComponents::unknownCodeTakesAsLong()
{
    {
        // The fixture's hashes are cheap; the comparison needs a real one.
        auto session = srv::Session::open(m_file);
        demo::setPassword(session->handle(), ViewerCode, ViewerPassword, demo::HashCost::Interactive);
    }
    clsCurrentUser user;
    user.DatabaseFile = m_file;
    user.openDatabase();
    QString why;
    user.Login(QStringLiteral("warm-up"), QStringLiteral("x"), &why);
    // The work itself is measured: this thread's processor time, which
    // other jobs on a busy machine do not add to (wall time did, and failed
    // the check under a parallel test run). Interleaved, the least of several
    // each. Fewer tries than lock a code, or the locked answer (no hash) is
    // what is measured.
    const auto cpuNow = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    };
    qint64 known = std::numeric_limits<qint64>::max(), unknown = known;
    for (int i = 0; i < 4; ++i) {
        for (qint64 *best : {&known, &unknown}) {
            const qint64 start = cpuNow();
            user.Login(best == &known ? ViewerCode : QStringLiteral("nobody-here"), QStringLiteral("wrong-%1").arg(i), &why);
            *best = std::min(*best, cpuNow() - start);
        }
    }
    QVERIFY2(unknown * 2 > known, qPrintable(QStringLiteral("known %1 ns, unknown %2 ns").arg(known).arg(unknown)));
}

// The typed password is cleared from the box for good (no undo) and the
// characters taken from it are overwritten after the check.
void TestComponents::loginDialogWipesPassword()
{
    forms::ScriptedUi ui;
    forms::ModalScript modal;
    QString taken;
    bool undoable = true;
    QString afterUndo = QStringLiteral("?");
    modal.on(QStringLiteral("frmLogin"), [&](forms::Form &w) {
        auto &f = static_cast<frmLogin &>(w);
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        forms::setText(f.txtUserCode, ManagerCode);
        f.txtPassword->setFocus();
        QTest::keyClicks(f.txtPassword, QStringLiteral("Secret-42"));
        taken = f.txtPassword->text(); // shares the box's characters
        f.cmdOK->click();
        undoable = f.txtPassword->isUndoAvailable();
        f.txtPassword->undo();
        afterUndo = f.txtPassword->text();
        f.cmdCancel->click();
    });
    clsCurrentUser user;
    user.DatabaseFile = m_file;
    user.ShowMain();
    QVERIFY(!undoable);
    QCOMPARE(afterUndo, QString());
    QCOMPARE(taken.size(), 9);
    QCOMPARE(taken, QString(9, QChar(0)));
    QCOMPARE(ui.texts(), QStringList{QStringLiteral("Invalid user code or password.")});
}

// The database the log-in is for is shown whole above the user code, also a
// PostgreSQL connection longer than the window is wide: in lines that each
// fit the title's width (broken at spaces, or inside an address that has
// none), the fields and buttons moved down below them, still inside the window.
void TestComponents::loginShowsTheWholeDatabase_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("oneLine");
    QTest::newRow("a file") << "zeva-demo.db" << true;
    QTest::newRow("a connection with spaces")
        << "host=/tmp/zeva-pg.Ab12Cd port=55432 dbname=zeva_hospital_main user=zeva_owner sslmode=prefer "
           "application_name=zeva password=***" << false;
    QTest::newRow("an address without spaces")
        << "postgresql://zeva_owner:***@dbserver.hospital.example:5432/zeva_hospital_main?sslmode=require&"
           "application_name=zeva_receivables" << false;
}

void TestComponents::loginShowsTheWholeDatabase()
{
    QFETCH(QString, shown);
    QFETCH(bool, oneLine);
    auto &f = forms::get<frmLogin>();
    f.Database = shown;
    f.load();
    QLabel *title = f.lblTitle;
    const QStringList lines = title->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size() == 1, oneLine);
    QCOMPARE(lines.join(QString()).remove(QLatin1Char(' ')), QString(shown).remove(QLatin1Char(' ')));
    const QFontMetrics metrics(title->font());
    for (const QString &line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= title->width(), qPrintable(line));
    QVERIFY(title->height() >= metrics.lineSpacing() * int(lines.size()));
    QWidget *userCode = f.txtUserCode;
    QWidget *ok = f.cmdOK;
    QWidget *window = f.window();
    QVERIFY(title->geometry().bottom() < userCode->geometry().top());
    QVERIFY(ok->geometry().bottom() < window->height());
    f.Database.clear();
    f.unload();
}

void TestComponents::patientSearchConnects_data()
{
    QTest::addColumn<QString>("connectionString");
    QTest::addColumn<bool>("ok");
    QTest::newRow("own file") << "Provider=ZevaServer;Data Source=%1" << true;
    QTest::newRow("no source") << "Provider=ZevaServer" << false;
    QTest::newRow("missing file") << "Provider=ZevaServer;Data Source=/nonexistent/zeva.db" << false;
    QTest::newRow("empty") << "" << false;
}

void TestComponents::patientSearchConnects()
{
    QFETCH(QString, connectionString);
    QFETCH(bool, ok);
    auto user = loggedIn(m_file);
    clsPatientSearch ps;
    const QString cs = connectionString.contains(QLatin1String("%1")) ? connectionString.arg(m_file) : connectionString;
    QCOMPARE(ps.InitConnection(cs, QStringLiteral("LOCAL")), ok);
    if (ok)
        QCOMPARE(ps.connection(), user->SQLCONNECTION); // the shared connection, not a second one
}

void TestComponents::admissionAndVisit()
{
    auto user = loggedIn(m_file);
    const QString adm = first(QStringLiteral("select top 1 IDNum from Patient_Data..tbPatient where AccountNum <> 'PERSONAL' "
                                             "and dcrdate is not null order by IDNum")).toString();
    const QString hosp = first(QStringLiteral("select HospNum from Patient_Data..tbPatient where IDNum = '%1'").arg(adm)).toString();
    const QString last = first(QStringLiteral("select LastName from Patient_Data..tbMaster where HospNum = '%1'").arg(hosp)).toString();
    const QString company = first(QStringLiteral("select c.Company from Patient_Data..tbPatient p join Build_File..tbCoCompany c "
                                                 "on c.AccountNum = p.AccountNum where p.IDNum = '%1'").arg(adm)).toString();
    QVERIFY(!adm.isEmpty());

    clsPatientSearch ps;
    QVERIFY(ps.InitConnection(user->SQLCONNECTION->connectionString(), QStringLiteral("LOCAL")));
    QVERIFY(ps.Admission->OpenAdmission(adm, hosp));
    QCOMPARE(ps.Admission->Patient.HospitalNumber, hosp);
    QCOMPARE(ps.Admission->Patient.LastName, last);
    QCOMPARE(ps.Admission->Account.Company, company);
    QVERIFY(ps.Admission->AdmissionDate.isValid());
    QVERIFY(ps.Admission->DischargeDate.isValid());
    QVERIFY(QStringLiteral("ABCDEFGH").contains(ps.Admission->Room.RoomClassID));
    const QString doctor = first(QStringLiteral("select AttendingDoctor from Patient_Data..tbPatient where IDNum = '%1'").arg(adm)).toString();
    const QString doctorLast = first(QStringLiteral("select LastName from Build_File..tbCoDoctor where DoctorID = '%1'").arg(doctor)).toString();
    QCOMPARE(ps.Admission->AttendingDoctor1.DoctorID, doctor);
    if (!doctorLast.isEmpty())
        QVERIFY(ps.Admission->AttendingDoctor1.CompleteName.endsWith(doctorLast));
    QVERIFY(!ps.Admission->OpenAdmission(adm, QStringLiteral("NOTHIM")));
    QVERIFY(!ps.Admission->OpenAdmission(QStringLiteral("99999999"), QString()));

    const QString opd = first(QStringLiteral("select top 1 IDNum from Patient_Data..tbOutPatient order by IDNum")).toString();
    const QString opdAccount =
        first(QStringLiteral("select accountnum from Patient_Data..tbOutPatient where IDNum = '%1'").arg(opd)).toString();
    QVERIFY(ps.PatientClass->clsoutpatient->OpenOutPatient(opd));
    QCOMPARE(ps.PatientClass->clsoutpatient->Account.AccountNumber, opdAccount);
    QVERIFY(ps.PatientClass->clsoutpatient->AdmissionDate.isValid());
    QVERIFY(!ps.PatientClass->clsoutpatient->OpenOutPatient(QStringLiteral("P0000000")));

    QVERIFY(!ps.PatientClass->ExecuteCommand("select * from Patient_Data..tbMaster").eof());
}

void TestComponents::patientMasterRoundTrip()
{
    auto user = loggedIn(m_file);
    clsPatientSearch ps;
    QVERIFY(ps.InitConnection(user->SQLCONNECTION->connectionString(), QString()));
    clsPatient &p = *ps.Patientmaster;
    QVERIFY(!p.LoadPatient(QStringLiteral("NEW0001")));
    p.HospitalNumber = QStringLiteral("NEW0001");
    p.LastName = QStringLiteral("O'BRIEN");
    p.FirstName = QStringLiteral("ANNA");
    p.Sex = QStringLiteral("F");
    p.BirthDate = QDateTime(QDate(1980, 2, 29), QTime());
    p.CivilStatus.code = QStringLiteral("2");
    p.Address.Town = QStringLiteral("LIPA CITY");
    QVERIFY(p.Update());
    QVERIFY(p.LoadPatient(QStringLiteral("NEW0001")));
    QCOMPARE(p.LastName, QStringLiteral("O'BRIEN"));
    QCOMPARE(p.BirthDate.date(), QDate(1980, 2, 29));
    QCOMPARE(p.CivilStatus.Description, QStringLiteral("Married"));
    QCOMPARE(p.Address.Town, QStringLiteral("LIPA CITY"));
    p.FirstName = QStringLiteral("ANNE");
    QVERIFY(p.Update());
    QCOMPARE(first(QStringLiteral("select count(*) from Patient_Data..tbMaster where HospNum = 'NEW0001'")).toInt(), 1);
    QVERIFY(p.LoadPatient(QStringLiteral("NEW0001")));
    QCOMPARE(p.FirstName, QStringLiteral("ANNE"));
    p.HospitalNumber.clear();
    QVERIFY(!p.Update());

    // A patient with the second part of the record keeps the new religion.
    const QString hosp = first(QStringLiteral("select top 1 hospnum from Patient_Data..tbmaster2 order by hospnum")).toString();
    QVERIFY(p.LoadPatient(hosp));
    p.Religion.code = QStringLiteral("IGLESIA NI CRISTO");
    p.Nationality.code = QStringLiteral("FILIPINO");
    QVERIFY(p.Update());
    QVERIFY(p.LoadPatient(hosp));
    QCOMPARE(p.Religion.Description, QStringLiteral("IGLESIA NI CRISTO"));
    QCOMPARE(p.Nationality.code, QStringLiteral("FILIPINO"));
}

void TestComponents::validateRoom_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("room");
    QTest::newRow("ward") << "201" << true << "201";
    QTest::newRow("lower case") << "icu1" << true << "ICU1";
    QTest::newRow("blanks") << " 401 " << true << "401";
    QTest::newRow("unknown") << "999" << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void TestComponents::validateRoom()
{
    QFETCH(QString, code);
    QFETCH(bool, valid);
    QFETCH(QString, room);
    auto user = loggedIn(m_file);
    clsPatientSearch ps;
    QVERIFY(ps.InitConnection(user->SQLCONNECTION->connectionString(), QString()));
    QCOMPARE(ps.validateroom(code), valid);
    QCOMPARE(ps.Room, room);
}

void TestComponents::listPickerWindow()
{
    components::PickList list;
    list.caption = QStringLiteral("Collectors");
    list.headers = {QStringLiteral("Code"), QStringLiteral("Name")};
    list.rows = {{"CL01", "RENATO"}, {"CL02", "MARILOU"}, {"CL03", "MARIO"}};
    list.searchText = QStringLiteral("mar");
    forms::ModalScript modal;
    int listed = 0;
    int afterTyping = 0;
    modal.once(QStringLiteral("frmListPicker"), [&](forms::Form &w) {
        auto &f = static_cast<frmListPicker &>(w);
        QCOMPARE(f.caption(), QStringLiteral("Collectors"));
        listed = f.lvwList->topLevelItemCount();
        forms::setText(f.txtSearch, QStringLiteral("MARIO"));
        afterTyping = f.lvwList->topLevelItemCount();
        f.cmdSelect->click();
    });
    QCOMPARE(components::pick(list), 2); // the index in the whole list
    QCOMPARE(listed, 2);
    QCOMPARE(afterTyping, 1);

    modal.once(QStringLiteral("frmListPicker"), [](forms::Form &w) {
        static_cast<frmListPicker &>(w).cmdCancel->click();
    });
    QCOMPARE(components::pick(list), -1);
    modal.once(QStringLiteral("frmListPicker"), [](forms::Form &w) {
        auto &f = static_cast<frmListPicker &>(w);
        forms::setText(f.txtSearch, QStringLiteral("nobody"));
        QVERIFY(!f.cmdSelect->isEnabled());
        f.unload();
    });
    QCOMPARE(components::pick(list), -1);
}

// The exams of a section as the charge entry lists them: a description
// the list has room for is whole (it showed "EXTRA COPY ..."), one longer
// than the room is cut with its whole text in a tool tip and never pushes
// the price out of sight; a search that finds nothing says so in the list.
void TestComponents::listPickerShowsWholeRows()
{
    components::PickList list;
    list.caption = QStringLiteral("Exams");
    list.headers = {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Price")};
    list.amountColumns = {2};
    const QString longest = QStringLiteral(
        "EXTRA COPY OF RESULT (CERTIFIED TRUE COPY, WITH THE PATHOLOGIST'S SIGNATURE AND THE HOSPITAL'S DRY SEAL)");
    list.rows = {{"LB101", "COMPLETE BLOOD COUNT WITH PLATELET COUNT", "400.00"},
                 {"LB902", "EXTRA COPY OF RESULT (CERTIFIED TRUE COPY)", "50.00"},
                 {"LB903", longest, "1,250.00"}};
    forms::ModalScript modal;
    QStringList tips;
    int priceRight = 0, room = 0;
    QString note, noteAfter;
    modal.once(QStringLiteral("frmListPicker"), [&](forms::Form &w) {
        auto &f = static_cast<frmListPicker &>(w);
        QVERIFY(QTest::qWaitForWindowExposed(f.window()));
        QApplication::processEvents();
        QTreeWidget *l = f.lvwList;
        for (int r = 0; r < l->topLevelItemCount(); ++r)
            for (int c = 0; c < 3; ++c)
                tips << forms::truncatedCellTip(l, l->model()->index(r, c));
        priceRight = l->header()->sectionViewportPosition(2) + l->header()->sectionSize(2);
        room = l->viewport()->width();
        note = forms::emptyListNote(l);
        forms::setText(f.txtSearch, QStringLiteral("ZZ"));
        noteAfter = forms::emptyListNote(l);
        f.cmdCancel->click();
    });
    QCOMPARE(components::pick(list), -1);
    // Only the longest description is cut; codes and prices are whole.
    QCOMPARE(tips, (QStringList{"", "", "", "", "", "", "", longest, ""}));
    QVERIFY2(priceRight <= room, qPrintable(QStringLiteral("%1 of %2").arg(priceRight).arg(room)));
    QCOMPARE(note, QString());
    QCOMPARE(noteAfter, QStringLiteral("Nothing matches \"ZZ\"."));
}

void TestComponents::codeSearchLists()
{
    auto user = loggedIn(m_file);
    clsCodeSearch cs;
    cs.Connection = user->SQLCONNECTION;
    cs.Initialize_Classes();

    components::PickList seen;
    components::setPickHandler([&](const components::PickList &l) {
        seen = l;
        return l.rows.isEmpty() ? -1 : 0;
    });
    QVERIFY(cs.SearchListing(QString(), clsCodeSearch::DoctorList));
    QVERIFY(!cs.DoctorRecord.ResultCode.isEmpty());
    QCOMPARE(seen.rows.first().first(), cs.DoctorRecord.ResultCode);
    QCOMPARE(seen.rows.first().at(1), cs.DoctorRecord.LastName);

    QVERIFY(cs.SearchListing(QStringLiteral("CBC"), clsCodeSearch::LABExamList));
    QCOMPARE(seen.searchText, QStringLiteral("CBC"));
    const QString item = cs.LABExamRecord.ResultCode;
    const Currency rateC = Currency::fromVariant(first(
        QStringLiteral("select RateC from Build_File..tbCoExam where RevenueID = 'LB' and ItemID = '%1'").arg(item)));
    QCOMPARE(*cs.LABExamRecord.rate(QStringLiteral("C")), rateC);
    QCOMPARE(cs.LABExamRecord.LABEXAM(), cs.LABExamRecord.Description);
    QVERIFY(!cs.LABExamRecord.rate(QStringLiteral("Z")));
    for (const QStringList &row : seen.rows) // only the laboratory's exams
        QVERIFY(row.first().startsWith(QLatin1String("LB")));

    QVERIFY(cs.SearchListing(QString(), clsCodeSearch::AddressList));
    QVERIFY(!cs.AddressRecord.ResultCode.isEmpty());
    QVERIFY(cs.SearchListing(QString(), clsCodeSearch::ReligionList));
    QVERIFY(!cs.ReligionRecord.Religion.isEmpty());
    QVERIFY(cs.SearchListing(QString(), clsCodeSearch::NationalityList));
    QCOMPARE(cs.NationalityRecord.ResultCode, cs.NationalityRecord.Nationality);
    cs.OtherSectionID = QStringLiteral("XR");
    QVERIFY(cs.SearchListing(QString(), clsCodeSearch::OtherRevenueList));
    QVERIFY(cs.OtherRevenueRecord.ResultCode.startsWith(QLatin1String("XR")));

    components::setPickHandler([](const components::PickList &) { return -1; });
    const QString before = cs.DoctorRecord.ResultCode;
    QVERIFY(!cs.SearchListing(QString(), clsCodeSearch::DoctorList));
    QCOMPARE(cs.DoctorRecord.ResultCode, before); // a cancelled list keeps the last choice
    QVERIFY(!cs.SearchListing(QString(), 99));
}

void TestComponents::codeSearchExactCodeSkipsList()
{
    auto user = loggedIn(m_file);
    clsCodeSearch cs;
    cs.Connection = user->SQLCONNECTION;
    int shown = 0;
    components::setPickHandler([&](const components::PickList &) {
        ++shown;
        return -1;
    });
    const QString doctor = first(QStringLiteral("select top 1 DoctorID from Build_File..tbCoDoctor order by DoctorID")).toString();
    QVERIFY(cs.SearchListing(doctor.toLower(), clsCodeSearch::DoctorList));
    QCOMPARE(shown, 0);
    QCOMPARE(cs.DoctorRecord.ResultCode, doctor);
}

void TestComponents::billingTotalsFromLines()
{
    auto user = loggedIn(m_file);
    clsBilling b;
    b.InitConnection(user->SQLCONNECTION->connectionString());
    QCOMPARE(b.connection(), user->SQLCONNECTION);
    const QString adm = first(QStringLiteral("select top 1 IDNum from Billing..tbbilldailybill where LGRP = 'F' order by IDNum")).toString();
    const Currency hospital = Currency::fromVariant(first(
        QStringLiteral("select sum(NetAmount) from Billing..tbbilldailybill where IDNum = '%1' and LGRP in ('H','I')").arg(adm)));
    const Currency fees = Currency::fromVariant(first(
        QStringLiteral("select sum(NetAmount) from Billing..tbbilldailybill where IDNum = '%1' and LGRP = 'F'").arg(adm)));
    QVERIFY(hospital != Currency());
    QCOMPARE(b.HospitalBill(adm), hospital);
    QCOMPARE(b.MedicalFee(adm), fees);
    QCOMPARE(b.clsAR.HospitalBill(adm), hospital);
    const QString opd = first(QStringLiteral("select top 1 IDNum from Billing..tbbillopdailyout order by IDNum")).toString();
    const Currency opdBill = Currency::fromVariant(first(
        QStringLiteral("select sum(NetAmount) from Billing..tbbillopdailyout where IDNum = '%1' and LGRP in ('H','I')").arg(opd)));
    QCOMPARE(b.HospitalBill(opd), opdBill);
    QCOMPARE(b.HospitalBill(QStringLiteral("00000000")), Currency());
    // Lines housekeeping moved to the archive are still the visit's: the
    // admission's hospital charges moved there, its totals stay.
    {
        testsupport::query(*user->SQLCONNECTION, QStringLiteral(
            "insert into Billing..tbbilldailybillOld (LineID, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, TransDate) "
            "select LineID, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, LGRP, TransDate from Billing..tbbilldailybill "
            "where IDNum = '%1' and LGRP in ('H', 'I')").arg(adm));
        testsupport::query(*user->SQLCONNECTION, QStringLiteral("delete from Billing..tbbilldailybill where IDNum = '%1' and LGRP in ('H', 'I')").arg(adm));
    }
    QCOMPARE(b.HospitalBill(adm), hospital);
    QCOMPARE(b.MedicalFee(adm), fees);
    QVERIFY_THROWS_EXCEPTION(db::Error, b.InitConnection(QStringLiteral("Provider=ZevaServer")));
}

void TestComponents::billingPickers()
{
    auto user = loggedIn(m_file);
    clsBilling b;
    b.InitConnection(user->SQLCONNECTION->connectionString());
    int shown = 0;
    int answer = 0;
    components::setPickHandler([&](const components::PickList &) {
        ++shown;
        return answer;
    });
    // An exact code chooses without a list.
    QVERIFY(b.clsSearch.SearchCompany(QStringLiteral("personal")));
    QCOMPARE(shown, 0);
    QCOMPARE(b.clsSearch.CompanyCode, QStringLiteral("PERSONAL"));
    QVERIFY(!b.clsSearch.CompanyName.isEmpty());
    // Otherwise the list decides.
    QVERIFY(b.clsSearch.SearchBusinessClass(QString()));
    QCOMPARE(shown, 1);
    QVERIFY(!b.clsSearch.BusinessClassCode.isEmpty());
    QVERIFY(b.clsSearch.SearchCollector(QString()));
    QVERIFY(!b.clsSearch.CollectorName.isEmpty());
    QVERIFY(b.clsSearch.SearchApprovedBy(QString()));
    QVERIFY(!b.clsSearch.ApproveByName.isEmpty());
    QVERIFY(b.clsSearch.SearchBarangay(QString()));
    QVERIFY(!b.clsSearch.Barangay.isEmpty());
    answer = -1;
    const QString before = b.clsSearch.CompanyCode;
    QVERIFY(!b.clsSearch.SearchCompany(QStringLiteral("ZZZ")));
    QCOMPARE(b.clsSearch.CompanyCode, before);
    QVERIFY(!b.clsSearch.SearchCoMaker(QString()));
    // A co-maker is named as every person is: "REYES," without a first or
    // middle name (LAST + ", " + "" + " " + "", trimmed).
    {
        const testsupport::TestLooks adding;
        user->SQLCONNECTION->execute(db::HandWritten(QStringLiteral(
            "insert into Billing..tbZevaCoMaker (code, LastName, FirstName, MiddleName) values ('990001', 'REYES', '', NULL)")));
    }
    QVERIFY(b.clsSearch.SearchCoMaker(QStringLiteral("990001")));
    QCOMPARE(b.clsSearch.CoMakerCode, QStringLiteral("990001"));
    QCOMPARE(b.clsSearch.CoMakerDesc, QStringLiteral("REYES,"));
}

void TestComponents::revenueCodeChecks()
{
    auto user = loggedIn(m_file);
    clsBilling b;
    b.InitConnection(user->SQLCONNECTION->connectionString());
    QVERIFY(b.clsRevenueCode.ValidateZEVARevenue(QStringLiteral("md")));
    QCOMPARE(b.clsRevenueCode.RevenueID, QStringLiteral("MD"));
    QCOMPARE(b.clsRevenueCode.DrCr, QStringLiteral("P"));
    QCOMPARE(b.clsRevenueCode.LGRP, QStringLiteral("F"));
    QVERIFY(!b.clsRevenueCode.ValidateRevenue(QStringLiteral("Q9")));
    QCOMPARE(b.clsRevenueCode.RevenueID, QStringLiteral("MD")); // kept from the last valid code
    QVERIFY(!b.clsRevenueCode.ValidateRevenue(QString()));

    const QString adm = first(QStringLiteral("select top 1 IDNum from Billing..tbbilldailybill where RevenueID = 'LB' order by IDNum")).toString();
    QVERIFY(b.clsRevenueCode.ValidatePostedTransactions(QStringLiteral("I"), QStringLiteral("LB"), adm));
    QVERIFY(!b.clsRevenueCode.ItemID.isEmpty());
    const QString item = b.clsRevenueCode.ItemID, ref = b.clsRevenueCode.RefNum;
    const Currency amount = b.clsRevenueCode.Amount;
    // A posted line housekeeping moved to the archive still stands to be
    // taken back: the same line is found.
    const QString columns = QStringLiteral("LineID, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, "
                                           "LGRP, AccountNum, TransDate");
    {
        testsupport::query(*user->SQLCONNECTION, QStringLiteral("insert into Billing..tbbilldailybillOld (%1) select %1 from "
                                                    "Billing..tbbilldailybill where IDNum = '%2' and RevenueID = 'LB'")
                                         .arg(columns, adm));
        testsupport::query(*user->SQLCONNECTION, QStringLiteral("delete from Billing..tbbilldailybill where IDNum = '%1' and RevenueID = 'LB'").arg(adm));
    }
    QVERIFY(b.clsRevenueCode.ValidatePostedTransactions(QStringLiteral("I"), QStringLiteral("LB"), adm));
    QCOMPARE(b.clsRevenueCode.ItemID, item);
    QCOMPARE(b.clsRevenueCode.RefNum, ref);
    QCOMPARE(b.clsRevenueCode.Amount, amount);
    QVERIFY(!b.clsRevenueCode.ValidatePostedTransactions(QStringLiteral("I"), QStringLiteral("LB"), QStringLiteral("0")));
}

void TestComponents::fileNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("built");
    QTest::addColumn<QString>("base");
    QTest::newRow("backslash") << "C:\\My Documents" << "Aging.2024.xls" << "C:\\My Documents\\Aging.2024.xls" << "Aging.2024";
    QTest::newRow("trailing separator") << "C:\\x\\" << "a.rpt" << "C:\\x\\a.rpt" << "a";
    QTest::newRow("slashes") << "/home/u/Documents" << "r.txt" << "/home/u/Documents/r.txt" << "r";
    QTest::newRow("empty folder") << "" << "a.rpt" << "a.rpt" << "a";
    QTest::newRow("no extension") << "/tmp" << "Payroll" << "/tmp/Payroll" << "Payroll";
}

void TestComponents::fileNames()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, built);
    QFETCH(QString, base);
    FileSystemObject fso;
    QCOMPARE(fso.BuildPath(path, name), built);
    QCOMPARE(fso.GetBaseName(built), base);
}

void TestComponents::fileExistence()
{
    FileSystemObject fso;
    const QString file = m_fixture.path(QStringLiteral("out.txt"));
    QVERIFY(!fso.FileExists(file));
    QVERIFY(!fso.deletefile(file));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(fso.FileExists(file));
    QVERIFY(!fso.FileExists(m_fixture.path(QString()))); // a folder is no file
    QVERIFY(fso.DriveExists(m_fixture.path(QString())));
    QVERIFY(fso.deletefile(file));
    QVERIFY(!QFileInfo::exists(file));
    QVERIFY(!fso.DriveExists(QString()));
}

QTEST_MAIN(TestComponents)
#include "test_components.moc"
