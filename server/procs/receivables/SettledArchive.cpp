#include "server/procs/receivables/SettledArchive.h"

#include "server/procs/rules/ReportDays.h"
#include "server/procs/store/LineMover.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

namespace srv {

using namespace store;
using namespace reportdays;

ArchivedVisits archiveSettledVisits(ProcContext &ctx, const QString &proc, const QString &operation, bool inPatient,
                                    const QDate &from, const QDate &to, bool receivablesOnly)
{
    const QString visits = store::visitTable(inPatient);
    const QString receivable =
        receivablesOnly ? QStringLiteral(" AND EXISTS (SELECT 1 FROM Billing__tbZevaMaster m WHERE m.IDNum = p.IDNum)")
                        : QString();
    // Each visit with the count of its live lines (what would move), the sum
    // of all its lines and whether any is later, in one read: a visit's move
    // touches no other visit's lines. Grouped in the order of the
    // discharge-date index, so the visits are found through it.
    const ResultSet r = readVisitSums(
        ctx, inPatient,
        {QStringLiteral("SELECT p.IDNum, count(l.LineID) AS Lines, coalesce(sum(l.NetAmount), 0) AS Net, "
                        "coalesce(max(CASE WHEN l.TransDate >= ? THEN 1 ELSE 0 END), 0) AS Later "
                        "FROM %1 p LEFT JOIN {lines} l ON l.IDNum = p.IDNum "
                        "WHERE p.dcrdate >= ? AND p.dcrdate < ?%2 GROUP BY p.dcrdate, p.IDNum ORDER BY p.dcrdate, p.IDNum")
             .arg(visits, receivable),
         {dayAfter(to), dayStart(from.isValid() ? from : QDate(1, 1, 1)), dayAfter(to)},
         {0},
         {2, 3}});
    ArchivedVisits moved;
    for (const auto &t : r.rows) {
        const QString idNum = str(t.at(0));
        if (t.at(1).toInt() == 0 || moneyFromColumn(t.at(2)) != 0 || moneyFromColumn(t.at(3)) != 0)
            continue;
        store::LineMove move;
        move.procedure = proc;
        move.operation = operation;
        move.fromInPatient = inPatient;
        move.fromIdNum = idNum;
        move.toArchive = true;
        move.toInPatient = inPatient;
        move.toIdNum = idNum;
        ++moved.visits;
        moved.lines += int(store::moveLines(ctx, move));
    }
    return moved;
}

} // namespace srv
