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

// The mechanics kept in one place (docs/architecture.md), judged by where
// FILE lies (its path from the source root): no hand-made day bound in a
// procedure (server/procs: ReportDays.h), no transaction opened in a window
// outside forms::SaveInTransaction (src/ above the platform), no date parsed
// outside the date readers (src/, server/), no GO-batch splitter but the
// server's (server/ScriptBatches.h) and no CSV quoter but server/CsvText.h
// (both everywhere, tools and tests included).
QList<Violation> checkMechanics(const QString &file, const QString &source);

// A statement that inserts into a ledger line table or updates what a line
// adds up to (amount, quantity, entry type, ledger group, visit).
struct LineWrite {
    QString file;
    int line = 0;
    QString function; // the enclosing function
    QString excerpt;
    QString toString() const;
};

// Every such statement in SOURCE (the text of FILE). A table given by a
// placeholder counts when its .arg() names a line table: the name itself, a
// call of lineTable, or a variable bound to either in the file.
QList<LineWrite> lineWrites(const QString &file, const QString &source);

} // namespace sqlrules
