#pragma once
// Helpers shared by the search and look-up procedures: reading arguments as
// sent, splitting a typed name, and turning a typed prefix into a condition
// that an index on a TSQL-collated column can serve.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "server/ProcRegistry.h"
#include "server/core/ProcSql.h"

namespace srv::lookup {

// A text argument as sent; NULL or a missing argument reads as "".
QString textArg(const QVariantList &args, int index);

// A whole-number argument (bare or quoted); NULL, missing or blank reads as 0.
// Anything else is refused with an SqlError about WHAT (the registry adds the
// procedure's name).
long long intArg(const QVariantList &args, int index, const QString &what);

// "LAST, FIRST, MIDDLE" split at commas, each part trimmed; missing parts "".
struct NameKey {
    QString last;
    QString first;
    QString middle;
};
NameKey splitName(const QString &text);

// True when TEXT holds a pattern character of the server's like.
inline bool hasWildcard(const QString &text)
{
    return hasLikeWildcard(text);
}

// "COLUMN starts with PREFIX" as a key range (see server/core/ProcSql.h).
inline void addPrefix(QStringList &where, QVariantList &params, const QString &column,
                      const QString &prefix)
{
    srv::addPrefix(where, params, column, prefix);
}

// Adds "COLUMN = VALUE" (the column's collation: case and trailing blanks ignored).
void addEquals(QStringList &where, QVariantList &params, const QString &column,
               const QVariant &value);

// ProcContext::queryShared: text cells equal to the cell above share its string.
inline ResultSet queryShared(ProcContext &ctx, const QString &sql, const QVariantList &params)
{
    return ctx.queryShared(sql, params);
}

} // namespace srv::lookup
