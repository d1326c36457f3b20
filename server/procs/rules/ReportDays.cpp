#include "server/procs/rules/ReportDays.h"

namespace srv::reportdays {

QDate dayOf(const QVariant &iso)
{
    return QDate::fromString(iso.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

QDateTime instantOf(const QVariant &iso)
{
    return QDateTime::fromString(iso.toString().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace srv::reportdays
