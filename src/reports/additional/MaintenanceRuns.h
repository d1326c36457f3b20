#pragma once
// The maintenance runs of the single-date window: the batch assessment of
// the doctors' clinic rentals, purging, and the recomputation of the
// in-patient and out-patient receivables. Each run is one transaction: a
// command that fails leaves nothing of the run behind; only the run's
// housekeeping move (purging, the closing transfer after a recomputation)
// goes after it in pieces of whole visits, each its own transaction, as the
// transfer of old transactions does (reports/common/HousekeepingPieces.h).

#include "reports/additional/MonthDateReports.h"
#include "reports/common/HousekeepingPieces.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace maintenance {

using monthdate::Maintenance;

// The commands of a run, in the order they are sent (the move, last, in
// pieces: Move).
ProcCalls Commands(Maintenance run, const QDate &day, const QString &userCode);
// The run's housekeeping move, a piece at a time (Commands' last with a
// piece's visits and where the piece before ended); none for the batch
// assessment.
reportkit::PieceCommand Move(Maintenance run, const QDate &day);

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
    reportkit::Pieces moved; // the move's pieces (its Done is the last of done)
};
// Sends COMMANDS in one transaction on CONN; on a failure rolls back and
// throws again.
Ran RunAll(db::Connection &conn, const ProcCalls &commands);
// How the move's pieces go: on the caller's thread (the administrator's
// tool) or on a thread of their own while the window answers.
enum class MoveOn { CallerThread, OwnThread };
// Sends a run on CONN: its commands but the move in one transaction
// (RunAll, which throws on a failure), then the move in pieces through
// LOOP; a failed piece is told in moved (the pieces before it stay).
// COMPUTED, when given, hears what the commands did once they are saved,
// before the move begins.
Ran Run(db::Connection &conn, Maintenance run, const QDate &day, const QString &userCode,
        const reportkit::PieceLoop &loop = {}, MoveOn on = MoveOn::CallerThread,
        const std::function<void(const Ran &)> &computed = {});
// What the window tells when the run's move failed after the rest of the
// run went through, on DATABASE (as opened: a full disk names its file).
QString MoveFailed(Maintenance run, const QDate &day, const Ran &ran, const QString &database);
// What the window tells when its move was stopped after a piece (the
// window closed while it ran): what was moved, and that a second run goes on.
QString MoveStopped(Maintenance run, const QDate &day, const Ran &ran);
// What the window tells after the batch assessment: whom it assessed with
// what, or that every occupant already had the month's lines, and whom it
// left out and why.
QString AssessedText(const QList<QStringList> &rows, const QDate &day);

} // namespace maintenance
