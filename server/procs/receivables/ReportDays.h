#pragma once
// The days of the report procedures' periods: the stored (ISO) bounds of a
// day, and a date argument that must be given.

#include "server/procs/shell/ShellArgs.h"
#include "server/procs/shell/ShellStore.h"

#include <QDate>

namespace srv::reportdays {

inline QDate dayOf(const QVariant &iso)
{
    return QDate::fromString(shell::str(iso).left(10), QStringLiteral("yyyy-MM-dd"));
}
inline QString dayStart(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000"); }
inline QString dayEnd(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59.997"); }

// Argument I as a day; refused ("no <what>") when blank, as any date that is none.
inline QDate requiredDay(const QString &proc, const QVariantList &args, int i, const QString &what)
{
    const QVariant d = shell::date(proc, args, i, what);
    if (d.isNull())
        shell::fail(proc, QStringLiteral("no %1").arg(what));
    return dayOf(d);
}

} // namespace srv::reportdays
