#pragma once
// Helpers shared by the search and look-up procedures: reading arguments as
// sent, splitting a typed name, and turning a typed prefix into a condition
// that an index on a TSQL-collated column can serve.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "server/ProcRegistry.h"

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

// True when TEXT holds a pattern character of the server's LIKE.
bool hasWildcard(const QString &text);

// Adds to WHERE/PARAMS the condition "COLUMN starts with PREFIX" (user '%'
// and '_' act as wildcards). The literal head of the prefix becomes a range
// on the column, so an index on it (same collation) is used; the LIKE is added
// only when the prefix holds a wildcard. An empty prefix adds nothing.
void addPrefix(QStringList &where, QVariantList &params, const QString &column,
               const QString &prefix);

// Adds "COLUMN = VALUE" (the column's collation: case and trailing blanks ignored).
void addEquals(QStringList &where, QVariantList &params, const QString &column,
               const QVariant &value);

// Runs SQL like ProcContext::query, for results that may run to thousands of
// rows: a text cell equal to the cell above it shares that cell's string
// instead of allocating its own (names repeat down a sorted patient list).
ResultSet queryShared(ProcContext &ctx, const QString &sql, const QVariantList &params);

} // namespace srv::lookup
