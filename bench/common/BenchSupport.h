#pragma once
// Helpers of the benchmark programs. They print figures; nothing here is a test.

#include <QString>
#include <QStringList>

#include <vector>

class QTextStream;
struct sqlite3;

namespace bench {

QTextStream &out();
double median(std::vector<double> v);

// First column of the first row as text ('' for none or NULL); exits on an error.
QString one(sqlite3 *db, const QString &sql);
// Runs SQL straight on SQLite; exits on an error.
void exec(sqlite3 *db, const QString &sql);

// The command line every visit benchmark takes:
//   [database copy] [--source big.db] [--lines N] [--runs N]
struct VisitOptions {
    QString file;
    QString source = QStringLiteral("/work/bigdata/big.db");
    int lines = 2000;
    int runs = 21;
};
VisitOptions visitOptions(const QStringList &args, const QString &defaultCopyName, int defaultRuns);

// Copies the source to the file (cp --reflink=auto) when the file is missing
// and opens it as the program's shared connection; false after a printed error.
bool openCopy(const VisitOptions &o);

struct BenchVisit {
    QString idNum;
    QString hospNum;
};
// A discharged admission of the copy whose lines are topped up to LINES with
// lines tagged REFTAG, and registered as a receivable account.
BenchVisit visitWithLines(sqlite3 *db, int lines, const QString &refTag);

} // namespace bench
