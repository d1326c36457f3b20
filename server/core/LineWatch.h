#pragma once
// The watch over the live line tables (tests): a statement the program or a
// procedure sends may read a live line table only where the store spelled
// it. The store names the tables once (watchTables) and spells each through
// marked(); while watching, marked() puts a mark of this run beside the
// name, and the session (SQLite) asks its engine which tables a statement
// reads with the marked names taken out. A read that is left came from
// somewhere else (a name written or put together by hand, a constant, a
// view over the table) and the statement fails. Off unless the environment
// sets ZEVA_WATCH_LINE_READS (every test run does); the engine's own
// access (schema, fixtures, the administrator's copy: runQuery, runScript)
// is not watched.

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

// The reads still let through, each with its reason. Opened around the
// statement it covers; a procedure that statement calls is watched as ever.
enum class Exception {
    // A report template's own data command: the report engine runs the
    // template's SQL as written, and 154 templates still read the live
    // tables (and the views over them) themselves, until the engine reads a
    // template's line table through the store's readers of both halves.
    TemplateQuery,
    // The program's own reads that no procedure makes yet, each where it is
    // sent (platform/db/LineReadsByHand.h):
    // the billing component's sums of a visit's lines over both halves (clsAR);
    VisitSumsOfTheBillingComponent,
    // the posted lines of a code on a visit that a correction takes back (clsRevenueCode);
    PostedLinesOfACode,
    // the charge entry's look for a doctor's payment before it deletes the doctor's fees;
    DoctorPaymentsOfAVisit,
    // the account transfer's revenue code of a doctor's line;
    DoctorRevenueOfAnItem,
    // the data-access class's removal of a doctor's line (clsDeleteProcedures, Doctor_Transaction).
    DoctorLineRemoval,
};
class Excepted {
public:
    explicit Excepted(Exception why);
    ~Excepted();
    Excepted(const Excepted &) = delete;
    Excepted &operator=(const Excepted &) = delete;
};
bool excepted();

// A test's own look at the tables, beside the program: not watched.
class Unwatched {
public:
    Unwatched();
    ~Unwatched();
    Unwatched(const Unwatched &) = delete;
    Unwatched &operator=(const Unwatched &) = delete;
};
bool unwatched();

// A read found: kept for the end of the run (which then fails) and told at once.
void report(const QString &breach);
// The breaches found so far, forgotten (a test that plants them takes its own).
QStringList takeBreaches();

} // namespace srv::linewatch
