#pragma once
// Reads C++ procedure sources and reports SQL that only SQLite understands
// (the rules of the shared SQL subset, see docs/server.md). The SQL of a
// procedure is the text of its string literals; adjacent literals are read
// as one text, so a condition split over several lines is seen whole.

#include <QList>
#include <QSet>
#include <QString>

namespace sqlrules {

struct Violation {
    QString file;
    int line = 0;
    QString rule;    // short name, e.g. "ifnull"
    QString excerpt; // the offending text
    QString toString() const;
};

// Names of the date-time columns (DATETIME in the schema files), lower case.
QSet<QString> dateColumns(const QString &schemaDir);

// Every violation in SOURCE (the text of FILE).
QList<Violation> check(const QString &file, const QString &source, const QSet<QString> &dateColumns);

} // namespace sqlrules
