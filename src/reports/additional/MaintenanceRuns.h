#pragma once
// The maintenance runs of the single-date window: the batch assessment of
// the doctors' clinic rentals, purging, and the recomputation of the
// in-patient and out-patient receivables. Each run is one transaction: a
// command that fails leaves nothing of the run behind.

#include "reports/additional/MonthDateReports.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace maintenance {

using monthdate::Maintenance;

// The commands of a run, in the order they are sent.
QStringList Commands(Maintenance run, const QDate &day, const QString &userCode);

// What the window asks before a run starts, naming the period it touches.
QString Question(Maintenance run, const QDate &day);
// What a command of a run says it did: the records it touched and the
// lines that went with them.
struct Done {
    int records = 0;
    int lines = 0;
};
// What the window tells when the run has gone through, from what its
// commands did (in the order of Commands).
QString Success(Maintenance run, const QDate &day, const QList<Done> &done);

// The assessment of the month of DAY already posted (the first log row).
struct Assessment {
    QString user, assessDate, reportDate;
};
std::optional<Assessment> PostedAssessment(const QDate &day);

// What a run's commands said: what each did (in the order of Commands), and
// the rows the last one gave, as their cells' texts (the batch assessment
// names every occupant: doctor, name, the assessment number and the codes
// it posted, or none where it left the occupant out, and a remark: what the
// occupant already had, or why it was left out).
struct Ran {
    QList<Done> done;
    QList<QStringList> rows;
};
// Sends COMMANDS in one transaction on the shared connection; on a failure
// rolls back and throws again.
Ran RunAll(const QStringList &commands);
// What the window tells after the batch assessment: whom it assessed with
// what, or that every occupant already had the month's lines, and whom it
// left out and why.
QString AssessedText(const QList<QStringList> &rows, const QDate &day);

} // namespace maintenance
