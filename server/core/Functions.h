#pragma once
// The collations TSQL and TSQLDATE and the server's built-in SQL functions.

#include <QString>

struct sqlite3;

namespace srv {

void installFunctions(sqlite3 *db);

// T-SQL LIKE: case-insensitive, '%', '_', '[abc]', '[a-z]', '[^x]', ESCAPE.
bool tsqlLike(const QString &pattern, const QString &value, QChar escape = QChar());

} // namespace srv
