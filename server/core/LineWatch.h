#pragma once
// The watch over the live line tables (tests): a statement a procedure
// runs may read a live line table only where the store spelled it. The store names the tables once (watchTables) and spells each through
// marked(); while watching, marked() puts a mark of this run beside the
// name, and the session (SQLite) asks its engine which tables a statement
// reads with the marked names taken out. A read that is left came from
// somewhere else (a name written or put together by hand, a constant, a
// view over the table) and the statement fails. Off unless the environment
// sets ZEVA_WATCH_LINE_READS (every test run does). Every statement the
// session runs is watched: a procedure's, a command's own (a window's, a
// template's), the engine's direct access (runQuery, runScript). Whoever
// else reads the live lines on purpose says so by a scope (Unwatched): a
// test's own statements by the fixture helpers that send them
// (tests/support/TestLooks.h), never in a test's body.

#include <QHash>
#include <QString>
#include <QStringList>

namespace srv::linewatch {

bool on();

// The live tables and the archive beside each (same columns), named by the store.
void watchTables(const QHash<QString, QString> &liveToArchive);
const QHash<QString, QString> &watchedTables();

// TABLE as the store spells it in SQL.
QString marked(const QString &table);
// SQL with every marked live table replaced by its archive: what it reads
// besides the store's spellings.
QString withoutStoreReads(const QString &sql);

// Who reads the live lines outside the store on purpose.
enum class Reader {
    // A test's plant, run past the watch so another check catches it.
    Plant,
    // A test's own statement (its fixture, what it asserts, a command it
    // writes), held by the test fixture's helpers for each one they send.
    Test,
    // The report engine reads a template's declared line table as both
    // halves (a template naming the table in its text is refused), and runs
    // a template's commands as the file writes them.
    ReportLines,
    // A benchmark's own statements: its set-up, the figures it compares the
    // program's with, a logged command run again.
    Bench,
    // The administrator's own SQL and the whole copy of a database
    // (zevaadmin): text typed or every table read as it stands.
    Administrator,
};

// While one is open the statements this thread runs are not watched: a
// plant's all of them, the others' own statements only (a command, not
// what the procedures it calls run).
class Unwatched {
public:
    explicit Unwatched(Reader who = Reader::Plant);
    ~Unwatched();
    Unwatched(const Unwatched &) = delete;
    Unwatched &operator=(const Unwatched &) = delete;

private:
    Reader m_who;
};
bool unwatched();
bool ownStatementsUnwatched();
// A command's own statements (a window's, a template's, the engine's direct
// access) are watched where the environment sets ZEVA_WATCH_COMMANDS, as
// every test run does (tests/support/own-home.sh), beside a procedure's.
bool commandsOn();

// A read found: kept for the end of the run (which then fails) and told at once.
void report(const QString &breach);
// The breaches found so far, forgotten (a test that plants them takes its own).
QStringList takeBreaches();

} // namespace srv::linewatch
