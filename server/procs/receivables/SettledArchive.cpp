#include "server/procs/receivables/SettledArchive.h"

#include "server/procs/rules/ReportDays.h"
#include "server/procs/store/LineMover.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

namespace srv {

using namespace store;
using namespace reportdays;

ArchivedVisits archiveSettledVisits(ProcContext &ctx, bool inPatient, const QDate &from, const QDate &to,
                                    bool receivablesOnly, qint64 limit)
{
    SettledPiece piece;
    piece.inPatient = inPatient;
    // Found through the discharge-date index, in its order, so a piece
    // stops at its count.
    piece.visitFilter = QStringLiteral("p.dcrdate >= ? AND p.dcrdate < ?");
    if (receivablesOnly)
        piece.visitFilter += QStringLiteral(" AND EXISTS (SELECT 1 FROM Billing__tbZevaMaster m WHERE m.IDNum = p.IDNum)");
    piece.filterParams = {dayStart(from.isValid() ? from : QDate(1, 1, 1)), dayAfter(to)};
    piece.order = QStringLiteral("p.dcrdate, p.IDNum");
    piece.laterThan = dayAfter(to);
    piece.limit = limit;
    const SettledMoved moved = archiveSettledPiece(ctx, piece);
    return {moved.visits, moved.lines};
}

qint64 pieceLimit(const ProcContext &ctx, const QVariantList &args, int i)
{
    if (i >= args.size() || args.at(i).isNull() || args.at(i).toString().trimmed().isEmpty())
        return -1;
    const std::optional<qint64> n = parseInteger(args.at(i));
    if (!n || *n < 0)
        fail(ctx, QStringLiteral("the number of visits of a piece must be a whole number of 0 or more, not '%1'; "
                                 "nothing was moved")
                      .arg(args.at(i).toString()));
    return *n;
}

} // namespace srv
