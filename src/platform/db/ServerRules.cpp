/*
 * Hands calls from the layers above on to the server's own functions and keeps no state between
 * them. Where the server throws srv::SqlError, the schema check turns it into db::Error, while the
 * two password functions turn it into a plain false or an empty string.
 */
#include "platform/db/ServerRules.h"
#include "platform/db/Connection.h"

#include "server/Server.h"
#include "server/core/Passwords.h"
#include "server/core/PieceLog.h"
#include "server/core/Postgres.h"
#include "server/procs/rules/AgingBuckets.h"
#include "server/procs/rules/Vat.h"
#include "server/procs/rules/VisitNumbers.h"

namespace db {

bool tidyLog(srv::Session &session, bool end, const std::function<bool()> &stop)
{
    return srv::tidyLog(session, end, stop);
}

bool isPostgresSetting(const QString &setting)
{
    return srv::isPostgresSetting(setting);
}

QString settingWithoutPassword(const QString &setting)
{
    return srv::settingWithoutPassword(setting);
}

void requireProgramDatabase(const QString &setting)
{
    if (!srv::isPostgresSetting(setting))
        return;
    // Only srv::SqlError is translated; an exception of another type passes through unchanged.
    try {
        srv::requirePostgresOurs(setting);
    } catch (const srv::SqlError &e) {
        throw Error(e.message());
    }
}

int agingClass(const QDate &agesFrom, const QDate &asOf)
{
    return srv::aging::classNumber(agesFrom, asOf);
}

bool isInPatientNumber(const QString &idNum)
{
    return srv::visits::isInPatientNumber(idNum.trimmed());
}

QString patientTypeOf(const QString &idNum)
{
    // Asks the wrapper above rather than the server, so blanks are trimmed here too: " 123 " gives
    // "I".
    return isInPatientNumber(idNum) ? QStringLiteral("I") : QStringLiteral("O");
}

int vatPercent()
{
    return int(srv::vat::kPercent);
}

srv::Money vatDivisor()
{
    return srv::vat::kDivisor;
}

srv::Money vatContained(srv::Money amount)
{
    return srv::vat::contained(amount);
}

bool passwordMatches(const QString &hash, const QString &password)
{
    try {
        return srv::passwordMatches(hash, password);
    } catch (const srv::SqlError &) {
        // A check that could not run looks the same to the caller as a wrong password.
        return false;
    }
}

QString supervisorCode(const QString &typed, QString *why)
{
    return srv::supervisorCode(typed, why);
}

int supervisorCodeLength()
{
    return srv::SupervisorCodeLength;
}

QString hashPassword(const QString &password)
{
    try {
        return srv::hashPassword(password);
    } catch (const srv::SqlError &) {
        // The empty string is the only sign of failure, so a caller must test for it before
        // storing the result.
        return QString();
    }
}

} // namespace db
