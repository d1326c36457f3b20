/*
 * Builds, sends and words the stored-procedure runs that assess rentals, purge accounts and
 * recompute receivables. Run() takes the list from Commands(), drops its last entry when Move()
 * offers that step in pieces, sends what remains through RunAll() and then makes the move. The
 * counts gather in Ran::done by position and Success() reads them by the same position, so the
 * order of commands, counts and messages has to change together. Question() and PostedAssessment()
 * serve the time before a run, the remaining text functions the time after it.
 */
#include "reports/additional/MaintenanceRuns.h"

#include "app/ModRights.h"
#include "platform/db/Connection.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/TextFunctions.h"
#include "reports/common/ReportWindow.h"
#include "platform/runtime/ProcCall.h"

#include <exception>

namespace maintenance {

namespace {

// Words a log value for display: null reads "(none)", a date at 14:05 ends in "02:05 PM", and a
// value that gives no valid date is shown as its plain text.
QString shown(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("(none)");
    const auto t = DateTimeFromVariant(v);
    return t && t->isValid() ? t->toString(QStringLiteral("MM/dd/yyyy hh:mm AP")) : v.toString();
}

} // namespace

// For purging and both recomputations the move must stay the last entry, because Run() removes the
// last one without looking at its name. Computing comes before transferring.
ProcCalls Commands(Maintenance run, const QDate &day, const QString &userCode)
{
    const auto onDay = [&day](const QString &procedure) { return ProcCall(procedure, {day}); };
    switch (run) {
    case Maintenance::AssessRentals:
        return {ProcCall(QStringLiteral("Billing..sp_Cash_RentalCharging"), {day, userCode}, QStringLiteral(","))};
    case Maintenance::Purging:
        return {onDay(QStringLiteral("Billing..sp_Zeva_Purging"))};
    case Maintenance::RecomputeIn:
        return {onDay(QStringLiteral("Billing..sp_ZEVA_ComputeCloseInPatients")),
                onDay(QStringLiteral("Billing..sp_ZEVA_TransferCloseInPatients"))};
    case Maintenance::RecomputeOut:
        return {onDay(QStringLiteral("Billing..sp_ZEVA_ComputeCloseOutPatients")),
                onDay(QStringLiteral("Billing..sp_ZEVA_TransferCloseOutPatients"))};
    case Maintenance::None:
        break;
    }
    return {};
}

// The procedures named here must be the same as the last ones in Commands(), since Run() sends
// this form in their place. The empty result for the other runs tests false in Run() and means
// that nothing is to be moved.
reportkit::PieceCommand Move(Maintenance run, const QDate &day)
{
    QString procedure;
    switch (run) {
    case Maintenance::Purging:
        procedure = QStringLiteral("Billing..sp_Zeva_Purging");
        break;
    case Maintenance::RecomputeIn:
        procedure = QStringLiteral("Billing..sp_ZEVA_TransferCloseInPatients");
        break;
    case Maintenance::RecomputeOut:
        procedure = QStringLiteral("Billing..sp_ZEVA_TransferCloseOutPatients");
        break;
    case Maintenance::AssessRentals:
    case Maintenance::None:
        return {};
    }
    // Procedure and day are captured by value because the command is called after Move() has
    // returned. The first piece has no predecessor, so AFTER is empty and the argument is left out
    // altogether; later pieces pass on where the one before ended.
    return [procedure, day](qint64 visits, const QString &after) {
        if (after.isEmpty())
            return ProcCall(procedure, {day, qlonglong(visits)});
        return ProcCall(procedure, {day, qlonglong(visits), after});
    };
}

QString Question(Maintenance run, const QDate &day)
{
    const QString d = reportkit::Mdy(day);
    switch (run) {
    // The rental question names the month, not the day, in line with PostedAssessment(), which
    // looks at the whole month of the day.
    case Maintenance::AssessRentals:
        return QStringLiteral("Are you sure you want to batch assess Doctor Rentals for ") + day.toString(QStringLiteral("MMMM yyyy"))
               + QStringLiteral("?");
    case Maintenance::Purging:
        return QStringLiteral("Are you sure you want to purge the accounts as of ") + d + QStringLiteral("?");
    case Maintenance::RecomputeIn:
        return QStringLiteral("Are you sure you want to recompute the in-patient receivables as of ") + d + QStringLiteral("?");
    case Maintenance::RecomputeOut:
        return QStringLiteral("Are you sure you want to recompute the out-patient receivables as of ") + d + QStringLiteral("?");
    case Maintenance::None:
        break;
    }
    return {};
}

QString Success(Maintenance run, const QDate &day, const QList<Done> &done)
{
    const QString d = reportkit::Mdy(day);
    // A count that is not there reads as zeros, so a short list leads to the "nothing was changed"
    // wording and not to an access past its end.
    auto at = [&](qsizetype i) { return i < done.size() ? done.at(i) : Done{}; };
    // Only exactly 1 takes the singular: "1 line", but "0 lines" and "2 lines".
    auto many = [](int n, const char *one, const char *more) {
        return reportkit::Grouped(n) + QLatin1Char(' ') + QString::fromLatin1(n == 1 ? one : more);
    };
    switch (run) {
    case Maintenance::AssessRentals:
        return QStringLiteral("Assessment successfully executed... ");
    case Maintenance::Purging: {
        // Purging has no command besides its move, so the move's counts stand first in the list.
        const Done p = at(0);
        if (p.records == 0)
            return QStringLiteral("Purging as of ") + d + QStringLiteral(": there was no zero account to purge; nothing was changed.");
        return QStringLiteral("Purging as of ") + d + QStringLiteral(" successfull!\n") + many(p.records, "zero account", "zero accounts")
               + QStringLiteral(" purged; their ") + many(p.lines, "line", "lines") + QStringLiteral(" kept in the archive.");
    }
    case Maintenance::RecomputeIn:
    case Maintenance::RecomputeOut: {
        const QString kind = run == Maintenance::RecomputeIn ? QStringLiteral("AR In Patient") : QStringLiteral("AR Out Patient");
        // Here the computation stands first and the move second. Only the first decides whether
        // anything was done; a move of zero accounts is still reported as a success.
        const Done computed = at(0);
        const Done moved = at(1);
        if (computed.records == 0)
            return kind + QStringLiteral(": there was no receivable record as of ") + d
                   + QStringLiteral(" to recompute; nothing was changed.");
        return kind + QStringLiteral(" was successfully recomputed as of ") + d + QStringLiteral(".\n")
               + many(computed.records, "record", "records") + QStringLiteral(" recomputed; ")
               + many(moved.records, "settled account", "settled accounts") + QStringLiteral(" (")
               + many(moved.lines, "line", "lines") + QStringLiteral(") transferred to the archive.");
    }
    case Maintenance::None:
        break;
    }
    return {};
}

std::optional<Assessment> PostedAssessment(const QDate &day)
{
    // The month's log rows, through the log's date (a range, so an index on
    // ReportDate serves it).
    const QDate first(day.year(), day.month(), 1);
    // The upper bound is the first of the next month and is excluded, so rows with a time on the
    // last day still count: for 15 March 2024 the range is 2024-03-01 up to, but not including,
    // 2024-04-01. December runs on into January of the next year. With several rows, the order by
    // AssessDate makes the earliest one the answer.
    db::Recordset rs = shellUser().SQLCONNECTION().execute(
        Statement("Select UserId, AssessDate, ReportDate from Billing..tbBillRentalAssessLog where "
                  "ReportDate >= ? and ReportDate < ? order by AssessDate", {first.toString(QStringLiteral("yyyy-MM-dd")), first.addMonths(1).toString(QStringLiteral("yyyy-MM-dd"))}));
    if (rs.eof())
        return std::nullopt;
    return Assessment{rs.text(QStringLiteral("UserId")), shown(rs.value(QStringLiteral("AssessDate"))),
                      shown(rs.value(QStringLiteral("ReportDate")))};
}

Ran RunAll(db::Connection &conn, const ProcCalls &commands)
{
    Ran ran;
    conn.transaction([&] {
        for (const ProcCall &call : commands) {
            // Emptied before each command, so that only the last command's rows are left at the
            // end.
            ran.rows.clear();
            db::Recordset rs = conn.execute(call);
            Done d;
            // The counts come from the first row and must be read before the loop below moves past
            // it. No rows, or no column of that name, leaves the count at zero.
            if (!rs.eof() && rs.hasField(QStringLiteral("Records")))
                d.records = rs.value(QStringLiteral("Records")).toInt();
            if (!rs.eof() && rs.hasField(QStringLiteral("Lines")))
                d.lines = rs.value(QStringLiteral("Lines")).toInt();
            // Added even when the command returned nothing, so that a command's place in the list
            // and its counts' place stay the same.
            ran.done << d;
            for (; !rs.eof(); rs.moveNext()) {
                QStringList cells;
                for (int i = 0; i < rs.fieldCount(); ++i)
                    cells << rs.value(i).toString().trimmed();
                ran.rows << cells;
            }
        }
    });
    return ran;
}
// Housekeeping is outside the run's one transaction: a large hospital's
// move of settled visits cannot finish within the command time-out, so it
// goes in pieces of whole visits after the rest of the run has committed
// (a recomputation stands without the move: the move changes no figure).
Ran Run(db::Connection &conn, Maintenance run, const QDate &day, const QString &userCode, const reportkit::PieceLoop &loop,
        MoveOn on, const std::function<void(const Ran &)> &computed)
{
    ProcCalls commands = Commands(run, day, userCode);
    const reportkit::PieceCommand move = Move(run, day);
    // The move must not also go out inside the transaction, so its whole form is taken off the
    // list first.
    if (move)
        commands.removeLast();
    // For purging the list is now empty, and no transaction is opened at all.
    Ran ran = commands.isEmpty() ? Ran{} : RunAll(conn, commands);
    // Called for purging too, then with an empty Ran. If RunAll() throws, neither this call nor
    // the move is reached.
    if (computed)
        computed(ran);
    if (move) {
        ran.moved = on == MoveOn::OwnThread ? reportkit::MoveInPiecesAside(conn, {move}, loop)
                                            : reportkit::MoveInPieces(conn, {move}, loop);
        // Puts the move's totals where the removed command's counts would have stood, so Success()
        // finds them at index 0 after purging and at index 1 after a recomputation.
        ran.done << Done{int(ran.moved.visits), int(ran.moved.lines)};
    }
    return ran;
}

// The opening words differ because a failed purge has no earlier step to speak of, while a
// recomputation has already been committed and still stands. A run that is neither purging nor
// RecomputeIn is worded as out-patient, so call this only for runs that have a move.
QString MoveFailed(Maintenance run, const QDate &day, const Ran &ran, const QString &database)
{
    const QString d = reportkit::Mdy(day);
    const QString head = run == Maintenance::Purging
        ? QStringLiteral("There was an error in purging as of ") + d + QStringLiteral(".\n")
        : (run == Maintenance::RecomputeIn ? QStringLiteral("AR In Patient") : QStringLiteral("AR Out Patient"))
            + QStringLiteral(" was recomputed as of ") + d
            + QStringLiteral(", but there was an error in transferring its settled accounts to the archive.\n");
    return head + reportkit::MoveFailedText(ran.moved, QStringLiteral("it"), database);
}

// Takes its figures from ran.moved, which holds what the pieces did before the stop. As in
// MoveFailed(), the rental assessment has no wording here.
QString MoveStopped(Maintenance run, const QDate &day, const Ran &ran)
{
    const QString d = reportkit::Mdy(day);
    const QString head = run == Maintenance::Purging
        ? QStringLiteral("Purging as of ") + d + QStringLiteral(" was stopped: ")
        : (run == Maintenance::RecomputeIn ? QStringLiteral("AR In Patient") : QStringLiteral("AR Out Patient"))
            + QStringLiteral(" was recomputed as of ") + d
            + QStringLiteral("; the transfer of its settled accounts to the archive was stopped: ");
    return head + reportkit::VisitsAndLines(ran.moved.visits, ran.moved.lines)
        + QStringLiteral(" moved to the archive, each visit whole. Running it again goes on from there.");
}

// Cells by index: 1 the name, 2 the assessment number, 3 the codes, 4 the remark. value() gives an
// empty text for a cell that is missing, so a short row does no harm.
QString AssessedText(const QList<QStringList> &rows, const QDate &day)
{
    const QString month = day.toString(QStringLiteral("MMMM yyyy"));
    QStringList assessed, leftOut;
    for (const QStringList &c : rows) {
        // The assessment number decides the list: cells "NAME", "15", "A,B" and no remark give
        // "NAME (15: A,B)"; with an empty number the occupant goes to the left-out list with the
        // remark in brackets.
        if (!c.value(2).isEmpty())
            assessed << QStringLiteral("%1 (%2: %3)").arg(c.value(1), c.value(2), c.value(3))
                            + (c.value(4).isEmpty() ? QString() : QStringLiteral(", ") + c.value(4));
        else
            leftOut << QStringLiteral("%1 (%2)").arg(c.value(1), c.value(4));
    }
    // With nobody assessed this sentence stands even if some were left out; they are then named on
    // the line after it.
    QString text = assessed.isEmpty()
        ? QStringLiteral("No occupant was assessed: every occupant already has the lines of ") + month
            + QLatin1Char('.')
        : QStringLiteral("Assessed for %1: %2.").arg(month, assessed.join(QStringLiteral("; ")));
    if (!leftOut.isEmpty())
        text += QStringLiteral("\nLeft out: %1.").arg(leftOut.join(QStringLiteral("; ")));
    return text;
}

} // namespace maintenance
