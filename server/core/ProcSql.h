#pragma once
// Conditions procedures build for their SQL in the form SQLite and
// PostgreSQL share (see docs/server.md): pattern matching through the
// server's own like function, prefix searches as key ranges.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace srv {

// True when TEXT holds a pattern character of the server's like ('%', '_', '[').
bool hasLikeWildcard(const QString &text);

// Adds "COLUMN matches PATTERN" the program's way (case-insensitive; '%',
// '_', '[a-z]', '[^x]'): tsql_like(COLUMN, ?), never a bare LIKE. An empty
// pattern adds nothing.
void addLike(QStringList &where, QVariantList &params, const QString &column,
             const QString &pattern);

// Adds "COLUMN starts with PREFIX" (the user's '%' and '_' act as
// wildcards). The literal head of the prefix becomes a range on the column,
// so an index on it (same collation) is used; the like condition is added
// only when the prefix holds a wildcard. An empty prefix adds nothing.
void addPrefix(QStringList &where, QVariantList &params, const QString &column,
               const QString &prefix);

} // namespace srv
