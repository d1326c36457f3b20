/*
 * Logs a user in against the password table of one database and hands the opened connection to the
 * rest of the program. ShowMain calls openDatabase, which parks the connection in m_pending, then
 * runs a dialog that calls back into Login. A passed check ends in connect, which moves m_pending
 * into SQLCONNECTION and the shared pointer. Failures are counted from rows in the database, not
 * in memory, so a lock outlasts a restart of the program. Login refuses until openDatabase has
 * succeeded.
 */
#include "platform/components/login/clsCurrentUser.h"

#include "platform/components/login/frmLogin.h"
#include "platform/components/patientsearch/DataSource.h"
#include "platform/components/patientsearch/clsPatientSearch.h"
#include "platform/db/SharedConnection.h"
#include "platform/runtime/TextFunctions.h"
#include "platform/db/ServerRules.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/ProcCall.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>

#include <algorithm>

namespace {

clsCurrentUser::LoginDialog &dialogSlot()
{
    // Built at the first call, so setLoginDialog works at any moment, even while other statics are
    // still being set up.
    static clsCurrentUser::LoginDialog d;
    return d;
}

void showLoginWindow(clsCurrentUser &user)
{
    auto &f = forms::get<frmLogin>();
    f.Database = user.ServerName;
    f.CheckLogin = [&user](const QString &code, const QString &password, QString *why) {
        return user.Login(code, password, why);
    };
    f.showModal();
    // The check holds a reference to user; dropping it once the modal window returns keeps the
    // form from reaching a user object that may be gone by then.
    f.CheckLogin = nullptr;
}

// One text for an empty code, an unknown code and a wrong password, so the answer does not tell
// which of them was wrong.
const QString WrongLogin = QStringLiteral("Invalid user code or password.");

// A user code is locked after this many failed log-ins in a row.
constexpr int FailuresBeforeLock = 5;
// The longest a user code stays locked (the lock doubles with each failure).
constexpr qint64 LongestLockSeconds = 3600;
// User codes are at most this long; a longer text is logged cut.
constexpr int LoggedCodeLength = 50;

qint64 lockSeconds(qint64 failures)
{
    if (failures < FailuresBeforeLock)
        return 0;
    // The cap on doublings keeps the shift small however many failures there are. 5 failures give
    // 60 seconds, 6 give 120, 10 give 1920; 11 would give 3840 and are held to 3600.
    const qint64 doublings = std::min<qint64>(failures - FailuresBeforeLock, 6);
    return std::min<qint64>(60LL << doublings, LongestLockSeconds);
}

QString minutesText(qint64 seconds)
{
    // Rounds up, so the text never promises too short a wait: 60 seconds are 1 minute, 61 are 2.
    const qint64 minutes = (seconds + 59) / 60;
    return minutes == 1 ? QStringLiteral("1 minute") : QStringLiteral("%1 minutes").arg(minutes);
}

// A hash of a password nobody knows, with the limits the users' hashes have:
// checking an unknown user code against it costs what a known one costs.
const QString &unknownUserHash()
{
    // Made once per run, from four random 64-bit numbers that are not kept.
    static const QString hash = [] {
        QString random;
        for (int i = 0; i < 4; ++i)
            random += QString::number(QRandomGenerator::system()->generate64(), 16);
        return db::hashPassword(random);
    }();
    return hash;
}

} // namespace

clsCurrentUser::LoginDialog clsCurrentUser::setLoginDialog(LoginDialog dialog)
{
    LoginDialog old = std::move(dialogSlot());
    dialogSlot() = std::move(dialog);
    return old;
}

void clsCurrentUser::openDatabase()
{
    // A second call keeps the connection that is already waiting, and after a log-in none is
    // opened.
    if (m_pending || SQLCONNECTION)
        return;
    if (!DataSourceExists(DatabaseFile))
        throw db::Error(QStringLiteral("The database \"%1\" does not exist.").arg(DatabaseFile));
    db::requireProgramDatabase(DatabaseFile);
    auto connection = db::Connection::open(DatabaseFile);
    // A database without users (a first run stopped half-way, a wrong file)
    // would show a log-in nobody can pass.
    db::Recordset users = connection->execute("Select count(*) as Users From password..tbpasswordmain");
    if (users.value(0).toLongLong() == 0)
        throw db::Error(QStringLiteral("The database \"%1\" has no users, so nobody can log in. It is "
                                       "probably left from a first run that was stopped while it created "
                                       "the demo database. Close the program, move the file away (or delete "
                                       "it if it holds no work) and start the program again to create a new "
                                       "demo database, or restore the database from a backup.")
                            .arg(DatabaseFile));
    // Set only after all checks have passed: when one throws, no connection is left waiting for
    // Login.
    m_pending = std::move(connection);
    // Shown whole, so two databases of the same name are told apart: a
    // file with its folder, a PostgreSQL setting (host and database) without
    // its password.
    ServerName = db::isPostgresSetting(DatabaseFile) ? DataSourceOf(m_pending->connectionString())
                                                      : QFileInfo(DatabaseFile).absoluteFilePath();
}

void clsCurrentUser::logAttempt(const QString &code, const QString &outcome)
{
    // Needs m_pending, so it must run before connect moves it away. The code is cut to the same
    // length as in Login, otherwise the failure count would not find these rows.
    m_pending->execute(Statement("Insert Into password..tbLoginAttempt (employeeid, AttemptDate, Workstation, "
                                 "Outcome) Values (?, GetDate(), ?, ?)",
                                 {code.left(LoggedCodeLength), QSysInfo::machineHostName().left(100), outcome}));
}

void clsCurrentUser::ShowMain()
{
    // Reset first, so a dialog that is cancelled reads as not logged in.
    Connected = false;
    openDatabase();
    if (dialogSlot())
        dialogSlot()(*this);
    else
        showLoginWindow(*this);
    if (!Connected)
        m_pending.reset();
}

bool clsCurrentUser::Login(const QString &userCode, const QString &password, QString *why)
{
    auto fail = [&](const QString &text) {
        if (why)
            *why = text;
        return false;
    };
    // The checks run in a fixed order: lock, password, active account, department. Whether an
    // account is inactive or belongs elsewhere is told only to someone who gave its password.
    if (!m_pending)
        return fail(QStringLiteral("No database is open."));
    const QString code = userCode.trimmed();
    if (code.isEmpty())
        return fail(WrongLogin);
    // Asked before the user is looked up, so the one-time cost of making the hash falls on known
    // and unknown codes alike.
    if (unknownUserHash().isEmpty())
        return fail(QStringLiteral("The password check is not available."));
    const QString logged = code.left(LoggedCodeLength);
    try {
        // Failed log-ins in a row: those since the last success.
        db::Recordset series = m_pending->execute(
            Statement("Select count(*) as Failures, max(AttemptDate) as LastFailure From password..tbLoginAttempt "
                      "Where employeeid = ? and Outcome = 'F' and AttemptID > (Select coalesce(max(AttemptID), 0) From "
                      "password..tbLoginAttempt Where employeeid = ? and Outcome = 'S')",
                      {logged, logged}));
        // A code that never succeeded counts from AttemptID 0, which takes in all its failures.
        const qint64 failures = series.value(QStringLiteral("Failures")).toLongLong();
        const qint64 locked = lockSeconds(failures);
        if (locked > 0) {
            const QDateTime last =
                ParseDateTimeText(series.text(QStringLiteral("LastFailure")).left(19)).value_or(QDateTime());
            const QDateTime until = last.addSecs(locked);
            const QDateTime now = QDateTime::currentDateTime();
            if (last.isValid() && now < until) {
                // "L" rows are not counted as failures, so trying again during a lock neither
                // lengthens it nor moves its start. The password is not looked at.
                logAttempt(code, QStringLiteral("L"));
                return fail(QStringLiteral("This user code is locked for %1 after %2 failed log-ins in a row. "
                                           "Try again after %3.")
                                .arg(minutesText(locked))
                                .arg(failures)
                                .arg(until.toString(QStringLiteral("h:mm:ss AP"))));
            }
        }

        db::Recordset rs = m_pending->execute(
            Statement("Select employeeid, lastname, firstname, middlename, Position, departmentid, "
                      "CanEditUserSettings, PasswordHash, isActive From password..tbpasswordmain Where "
                      "employeeid = ?", {code}));
        // An unknown user code is checked against a hash as well, so the
        // answer takes as long as for a known one.
        const bool known = !rs.eof();
        const QString stored = known ? rs.text(QStringLiteral("PasswordHash")).trimmed() : QString();
        // The costly check stands first so that it runs in either case. A user without a stored
        // hash is compared with the made-up one and then refused by the second test, whatever the
        // comparison said.
        const bool matches = db::passwordMatches(stored.isEmpty() ? unknownUserHash() : stored, password)
            && !stored.isEmpty();
        if (!matches) {
            logAttempt(code, QStringLiteral("F"));
            // The failure just logged is not in failures yet, hence the + 1: the fourth in a row
            // gives 0 and the plain text, the fifth announces 1 minute.
            const qint64 now = lockSeconds(failures + 1);
            if (now > 0)
                return fail(WrongLogin
                            + QStringLiteral("\nAfter %1 failed log-ins in a row this user code is locked for %2.")
                                  .arg(failures + 1)
                                  .arg(minutesText(now)));
            return fail(WrongLogin);
        }
        // Ends the series of failures; without one there is nothing to end and no row is written.
        // This happens even if the account is refused below.
        if (failures > 0)
            logAttempt(code, QStringLiteral("S"));
        if (rs.value(QStringLiteral("isActive")).toInt() == 0)
            return fail(QStringLiteral("This user account is inactive."));
        const QString dept = rs.text(QStringLiteral("departmentid")).trimmed();
        // With an empty PasswordDeptCode every department passes.
        if (!PasswordDeptCode.isEmpty() && dept != PasswordDeptCode && dept != QLatin1String("00"))
            return fail(QStringLiteral("This user may not use this program."));
        return connect(rs);
    } catch (const db::Error &e) {
        // A database error becomes the reason the dialog shows instead of ending the dialog.
        return fail(e.message());
    }
}

bool clsCurrentUser::connect(const db::Recordset &rs)
{
    employeecode = rs.text(QStringLiteral("employeeid")).trimmed();
    UserId = employeecode;
    const QString first = rs.text(QStringLiteral("firstname")).trimmed();
    const QString middle = rs.text(QStringLiteral("middlename")).trimmed();
    const QString last = rs.text(QStringLiteral("lastname")).trimmed();
    QStringList parts;
    if (!first.isEmpty())
        parts << first;
    // The middle name is cut to its initial, and empty parts leave no stray space or dot: "ANA",
    // "LUNA", "CRUZ" give "ANA L. CRUZ".
    if (!middle.isEmpty())
        parts << middle.left(1) + QLatin1Char('.');
    if (!last.isEmpty())
        parts << last;
    employeename = parts.join(QLatin1Char(' '));
    Position = rs.text(QStringLiteral("Position"));
    CheckUserSettings = rs.value(QStringLiteral("CanEditUserSettings")).toInt() != 0;
    // The move empties m_pending, so ShowMain has nothing left to drop and a further Login answers
    // that no database is open.
    SQLCONNECTION = std::move(m_pending);
    SharedConnectionPtr() = SQLCONNECTION;
    Connected = true;
    return true;
}
