#include "app/SupervisorCodes.h"

#include "platform/db/ServerRules.h"
#include "platform/db/SharedConnection.h"

namespace supervisor {

CodeCheck checkCode(const QString &storedHash, const QString &typed)
{
    if (storedHash.trimmed().isEmpty())
        return CodeCheck::NoneSet;
    const QString code = db::supervisorCode(typed);
    if (code.isEmpty())
        return CodeCheck::Wrong;
    if (db::passwordMatches(storedHash, code))
        return CodeCheck::Matches;
    // A code stored before the rule kept its blanks; typed with them, as
    // the box held them then, it still opens.
    const QString asHeld = typed.toUpper();
    return asHeld != code && db::passwordMatches(storedHash, asHeld) ? CodeCheck::Matches : CodeCheck::Wrong;
}

int codeLength() { return db::supervisorCodeLength(); }

QString noCodeMessage(const QString &owner, const QString &what)
{
    // The database as the administrator types it (a PostgreSQL setting
    // without its password), quoted when it holds a space.
    QString database = QStringLiteral("DATABASE");
    if (const auto &c = SharedConnectionPtr()) {
        database = db::settingWithoutPassword(c->setting());
        if (database.contains(QLatin1Char(' ')) || database.contains(QLatin1Char('\'')))
            database = QLatin1Char('"') + database + QLatin1Char('"');
    }
    return QStringLiteral("No %1 code is set, so %2 cannot be unlocked.\n"
                          "An administrator sets one with: zevaadmin password %3 %1")
        .arg(owner, what, database);
}

QString wrongCodeMessage(const QString &owner)
{
    return QStringLiteral("The code typed is not the %1 code.").arg(owner);
}

} // namespace supervisor
