/*
 * Moves settled visits to the archive one piece at a time, with a text key carrying the position
 * between calls. A caller's arguments are checked by pieceAfter and pieceLimit, then
 * archiveSettledVisits turns them into a SettledPiece, runs it and builds the key for the next
 * call. Nothing is remembered here between calls, so the caller must hand each returned key back.
 */
#include "server/procs/receivables/SettledArchive.h"

#include "server/procs/rules/ReportDays.h"
#include "server/procs/store/LineMover.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

namespace srv {

using namespace store;
using namespace reportdays;

namespace {

QString kindOf(bool inPatient) { return inPatient ? QStringLiteral("I") : QStringLiteral("O"); }

} // namespace

// True when the key already lies among the out-patients, so "O|2020-01-31|77" leaves no in-patient
// work.
bool pastKind(const QString &after, bool inPatient)
{
    // In-patients go first.
    return inPatient && after.startsWith(QLatin1String("O|"));
}

ArchivedVisits archiveSettledVisits(ProcContext &ctx, bool inPatient, const QDate &from, const QDate &to,
                                    bool receivablesOnly, qint64 limit, const QString &after,
                                    std::optional<qint64> reads)
{
    SettledPiece piece;
    piece.inPatient = inPatient;
    // Found through the discharge-date index, in its order, so a piece
    // stops at its count. Discharged before the period, a visit may still
    // be settled in it.
    piece.visitFilter = QStringLiteral("p.dcrdate >= ? AND p.dcrdate < ?");
    // EXISTS keeps a visit with several master rows from appearing more than once, and adds no
    // placeholder to match in filterParams.
    if (receivablesOnly)
        piece.visitFilter += QStringLiteral(" AND EXISTS (SELECT 1 FROM Billing__tbZevaMaster m WHERE m.IDNum = p.IDNum)");
    piece.filterParams = {dayStart(QDate(1, 1, 1)), dayAfter(to)};
    piece.laterThan = dayAfter(to);
    if (from.isValid())
        piece.settledFrom = dayStart(from);
    piece.limit = limit;
    piece.readLimit = reads.value_or(settledReadLimit(limit));
    const QStringList key = after.split(QLatin1Char('|'));
    // A key of the other kind is ignored, so out-patients start from their beginning after an "I|"
    // key.
    if (key.size() == 3 && key.at(0) == kindOf(inPatient)) {
        piece.afterDischarge = key.at(1);
        piece.afterVisit = key.at(2);
    }
    const SettledMoved moved = archiveSettledPiece(ctx, piece);
    ArchivedVisits out{moved.visits, moved.lines, moved.read, QString()};
    // An empty next means the move reported no visit to continue from.
    if (!moved.nextVisit.isEmpty())
        out.next = kindOf(inPatient) + QLatin1Char('|') + parseDate(moved.nextDischarge).value_or(QVariant()).toString()
                   + QLatin1Char('|') + moved.nextVisit;
    return out;
}

QString pieceAfter(const ProcContext &ctx, const QVariantList &args, int i)
{
    if (i >= args.size() || args.at(i).isNull() || args.at(i).toString().trimmed().isEmpty())
        return QString();
    const QString key = args.at(i).toString().trimmed();
    const QStringList parts = key.split(QLatin1Char('|'));
    // Checked here because archiveSettledVisits would silently start over on a key without three
    // parts.
    if (parts.size() != 3 || (parts.at(0) != QLatin1String("I") && parts.at(0) != QLatin1String("O"))
        || !parseDate(parts.at(1)).has_value() || parts.at(2).isEmpty())
        fail(ctx, QStringLiteral("'%1' is not where a piece ended (the Next of the piece before); nothing was moved")
                      .arg(key));
    return key;
}

qint64 pieceLimit(const ProcContext &ctx, const QVariantList &args, int i)
{
    // A blank gives -1, which stays distinct from an explicit 0.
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
