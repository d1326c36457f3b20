#pragma once
// Where a component's connection string points: a database file of the
// embedded server, or a PostgreSQL connection.

#include <QString>

// True when SOURCE names a database that is there: an existing file, or a
// PostgreSQL connection (the server answers for it when it is opened).
bool DataSourceExists(const QString &source);
// True when the two sources name the same database.
bool SameDataSource(const QString &a, const QString &b);
