#pragma once
// Helpers of the benchmark programs. They print figures; nothing here is a test.

#include "server/core/LineWatch.h"

#include <QString>
#include <QStringList>

#include <vector>

class QTextStream;
struct sqlite3;

namespace bench {

// The benchmark's own statements through the program's session (its set-up,
// the figures it compares with, its own calls, a logged command run again):
// its texts, not the program's, so the watch does not hold them; the
// procedures they call are still watched.
class OwnStatements : public srv::linewatch::Unwatched {
public:
    OwnStatements() : Unwatched(srv::linewatch::Reader::Bench) {}
};

QTextStream &out();
double median(std::vector<double> v);

// First column of the first row as text ('' for none or NULL); exits on an error.
QString one(sqlite3 *db, const QString &sql);
// Runs SQL straight on SQLite; exits on an error.
void exec(sqlite3 *db, const QString &sql);
// A user on file to save as (every writer checks its user); exits when the
// database holds none.
QString userOnFile(sqlite3 *db);

// The command line every visit benchmark takes:
//   [database copy] [--source big.db] [--lines N] [--runs N]
struct VisitOptions {
    QString file;
    QString source = QStringLiteral("big.db");
    int lines = 2000;
    int runs = 21;
};
VisitOptions visitOptions(const QStringList &args, const QString &defaultCopyName, int defaultRuns);

// Copies the source to the file (cp --reflink=auto) when the file is missing
// and opens it as the program's shared connection; false after a printed error.
bool openCopy(const VisitOptions &o);

// The command line of the report benchmarks on the large database:
//   [--source big.db] [--runs N] [--report NAME]
struct ReportOptions {
    QString source = QStringLiteral("big.db");
    QString report;
    int runs = 3;
};
// Reads the options (REPORT unless --report says otherwise), opens the
// source as the program's shared connection and prints what it holds;
// false after a printed error when there is no such file.
bool openLargeDatabase(const QStringList &args, const QString &report, ReportOptions &o);

// Whether the archive of the line table LINES holds any line.
bool archiveHolds(sqlite3 *db, const QString &lines);

// The open balances of one kind of visit summed straight on SQLite, the
// floor a report listing them can be held to: the receivable visits of
// VISITS discharged where DISCHARGED says (a condition on p.dcrdate), each
// visit's lines of LINES posted before BEFORE (a stored instant, exclusive:
// the next midnight, srv::reportdays::dayAfter) summed through the visit index,
// the non-zero ones counted and added (with the lines of its archive, when
// it holds any). Text "N visits, sum"; MS its time.
QString directOpenBalances(sqlite3 *db, const QString &visits, const QString &lines, const QString &discharged,
                           const QString &before, double &ms);

// Both kinds summed so, in-patients first: the texts of each kind and the
// times of the in-patients alone and of both.
struct DirectSums {
    QString inPatients, outPatients;
    double inMs = 0, bothMs = 0;
    double bothCpuMs = 0; // user + system time of both
};
DirectSums directOpenBalances(sqlite3 *db, const QString &discharged, const QString &before);

// The newest command of the shared connection's log naming PROCEDURE, run
// again alone: its time in ms, or a negative figure when none was sent.
double rerunLogged(const QString &procedure);

// Wall time and the CPU time of the whole process (user + system, every
// thread: a procedure's second read connection counts too) since start().
class Stopwatch {
public:
    Stopwatch() { start(); }
    void start();
    double wallMs() const;
    double cpuMs() const;

private:
    qint64 wallStart = 0;
    double cpuStart = 0;
};

// "12.3x" (one decimal): how many times the floor a figure took.
QString times(double figure, double floor);

struct BenchVisit {
    QString idNum;
    QString hospNum;
};
// A discharged admission of the copy whose lines are topped up to LINES with
// lines tagged REFTAG, and registered as a receivable account.
BenchVisit visitWithLines(sqlite3 *db, int lines, const QString &refTag);

} // namespace bench
