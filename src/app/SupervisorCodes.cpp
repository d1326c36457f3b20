#include "app/SupervisorCodes.h"

#include "platform/db/ServerRules.h"

namespace supervisor {

CodeCheck checkCode(const QString &storedHash, const QString &typed)
{
    if (storedHash.trimmed().isEmpty())
        return CodeCheck::NoneSet;
    return db::passwordMatches(storedHash, typed) ? CodeCheck::Matches : CodeCheck::Wrong;
}

QString noCodeMessage(const QString &owner, const QString &what)
{
    return QStringLiteral("No %1 code is set, so %2 cannot be unlocked.\n"
                          "An administrator sets one with: zevaadmin password <database> %1")
        .arg(owner, what);
}

QString wrongCodeMessage(const QString &owner)
{
    return QStringLiteral("The code typed is not the %1 code.").arg(owner);
}

} // namespace supervisor
