#include "platform/components/login/clsCurrentUser.h"

#include "app/ModFunctionsBasic.h"
#include "app/SharedConnection.h"
#include "platform/components/login/frmLogin.h"

#include <QFileInfo>
#include <sodium.h>

namespace {

clsCurrentUser::LoginDialog &dialogSlot()
{
    static clsCurrentUser::LoginDialog d;
    return d;
}

void showLoginWindow(clsCurrentUser &user)
{
    auto &f = forms::get<frmLogin>();
    f.User = &user;
    f.showModal();
    f.User = nullptr;
}

const QString WrongLogin = QStringLiteral("Invalid user code or password.");

} // namespace

clsCurrentUser::LoginDialog clsCurrentUser::setLoginDialog(LoginDialog dialog)
{
    LoginDialog old = std::move(dialogSlot());
    dialogSlot() = std::move(dialog);
    return old;
}

void clsCurrentUser::openDatabase()
{
    if (m_pending || SQLCONNECTION)
        return;
    if (DatabaseFile.isEmpty() || !QFileInfo::exists(DatabaseFile))
        throw db::Error(QStringLiteral("The database \"%1\" does not exist.").arg(DatabaseFile));
    m_pending = db::Connection::open(DatabaseFile);
    ServerName = QFileInfo(DatabaseFile).fileName();
}

void clsCurrentUser::ShowMain()
{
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
    if (!m_pending)
        return fail(QStringLiteral("No database is open."));
    const QString code = userCode.trimmed();
    if (code.isEmpty())
        return fail(WrongLogin);
    db::Recordset rs = m_pending->execute(
        QStringLiteral("Select employeeid, lastname, firstname, middlename, Position, departmentid, "
                       "CanEditUserSettings, PasswordHash, isActive From password..tbpasswordmain Where employeeid = '")
        + SqlQuote(code) + QLatin1Char('\''));
    if (rs.eof())
        return fail(WrongLogin);
    if (sodium_init() < 0)
        return fail(QStringLiteral("The password check is not available."));
    const QByteArray hash = rs.text(QStringLiteral("PasswordHash")).toUtf8();
    QByteArray typed = password.toUtf8();
    const bool matches = !hash.isEmpty()
        && crypto_pwhash_str_verify(hash.constData(), typed.constData(), static_cast<unsigned long long>(typed.size())) == 0;
    sodium_memzero(typed.data(), static_cast<size_t>(typed.size()));
    if (!matches)
        return fail(WrongLogin);
    if (rs.value(QStringLiteral("isActive")).toInt() == 0)
        return fail(QStringLiteral("This user account is inactive."));
    const QString dept = rs.text(QStringLiteral("departmentid")).trimmed();
    if (!PasswordDeptCode.isEmpty() && dept != PasswordDeptCode && dept != QLatin1String("00"))
        return fail(QStringLiteral("This user may not use this program."));

    employeecode = rs.text(QStringLiteral("employeeid")).trimmed();
    UserId = employeecode;
    const QString first = rs.text(QStringLiteral("firstname")).trimmed();
    const QString middle = rs.text(QStringLiteral("middlename")).trimmed();
    const QString last = rs.text(QStringLiteral("lastname")).trimmed();
    QStringList parts;
    if (!first.isEmpty())
        parts << first;
    if (!middle.isEmpty())
        parts << middle.left(1) + QLatin1Char('.');
    if (!last.isEmpty())
        parts << last;
    employeename = parts.join(QLatin1Char(' '));
    Position = rs.text(QStringLiteral("Position"));
    CheckUserSettings = rs.value(QStringLiteral("CanEditUserSettings")).toInt() != 0;
    SQLCONNECTION = std::move(m_pending);
    SharedConnectionPtr() = SQLCONNECTION;
    Connected = true;
    return true;
}
