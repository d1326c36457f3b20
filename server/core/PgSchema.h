#pragma once
// The schema of server/schema/*.sql as PostgreSQL DDL: the same tables and
// indexes, with text as a case-insensitive blank-padded type, money as
// numeric(19,4), date-times as timestamps, and the server's SQL helpers as
// PostgreSQL functions.

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace srv::pg {

struct Script {
    QString name;     // "Billing.sql", or the helpers' own name
    QString sql;      // PostgreSQL text, several statements
    QString checksum; // of the source it was made from
};

// The helpers first (collation, functions), then every schema file.
const std::vector<Script> &schemaScripts();

// One SQLite schema file in PostgreSQL's words (exposed for tests).
QString convertSchema(const QString &sqlite);

// Names as the schema spells them, by their lower-case form: tables
// ("billing__tbzevamaster" -> "Billing__tbZevaMaster") and columns
// ("idnum" -> "IDNum"). PostgreSQL folds unquoted names to lower case;
// results are given back in the program's spelling.
const QHash<QString, QString> &spelling();
// The columns of a table in their spelling and order, by lower-case table name.
const QHash<QString, QStringList> &tableColumns();

} // namespace srv::pg
