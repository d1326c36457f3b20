#pragma once
// The administrator's tools for a database file: what the hospital server's
// own query and maintenance tools did.

#include <QString>
#include <QStringList>

class QTextStream;

namespace admin {

// True when DATABASE is there and may be opened: a file that exists, or a
// PostgreSQL database holding the program's schema. Otherwise why not goes
// to ERR: a missing file, a connection that fails, another application's
// database, an empty one (made the program's only by create or copy).
// Nothing is changed in it.
bool databaseThere(const QString &database, QTextStream &err);

// Makes DATABASE the program's: a new file, or an empty PostgreSQL database,
// given the program's schema. Returns 0, or 1 with the reason on ERR.
int createDatabase(const QString &database, QTextStream &out, QTextStream &err);

// Splits command text into commands: at a ';' outside quotes, brackets and
// comments, and at a line holding only GO.
QStringList splitCommands(const QString &text);

// Runs each command on DATABASE as the program would and writes each row set
// to OUT as CSV (a header line, then the rows; an empty line between row
// sets). Counts of changed rows and errors go to ERR. Stops at the first
// error; returns 0, or 1 after an error.
int runCommands(const QString &database, const QString &text, QTextStream &out, QTextStream &err);

// Checks the file's structure and its indexes, including those ordered by
// the server's own collations, and its foreign keys. Writes "ok" or every
// problem found; returns 0 when sound, 1 otherwise.
int checkIntegrity(const QString &database, QTextStream &out, QTextStream &err);

// Copies DATABASE to TARGET (which must not exist) while other programs go
// on using it: a consistent copy of the last committed state, readable by
// the owner only. Returns 0, or 1 with the reason on ERR.
int backup(const QString &database, const QString &target, QTextStream &err);

// Copies every row of every table of DATABASE into TARGET (opened, and its
// schema created, as the program does), in one transaction: a demo or
// generated database moved to PostgreSQL. TARGET's tables must be empty.
// Returns 0, or 1 with the reason on ERR (nothing is written then).
int copyDatabase(const QString &database, const QString &target, QTextStream &out, QTextStream &err);

} // namespace admin
