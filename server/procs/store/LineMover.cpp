#include "server/procs/store/LineMover.h"
#include "server/procs/store/LineTables.h"
#include "server/procs/store/PayerShares.h"
#include "server/procs/rules/ReportDays.h"

#include <QDate>
#include <QHash>

#include <algorithm>

namespace srv::store {

namespace {

// Every stored column of a line but its number and ConsolidatedFrom.
const QString kColumns = QStringLiteral(
    "IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, ARCode, AccountNum, "
    "RoomID, TransDate, UserID, TransCode, PostingGroup, Remarks, PackageCode, DisbursementType, DisbursementDate, "
    "ORDate, WithholdingTax, WithholdingRate, VatDivisor, DocPostingDate, DocNumber, CommissionNum, ShareNum");

// The kind of a line table as side records name it.
QString kindCode(bool inPatient)
{
    return inPatient ? QStringLiteral("I") : QStringLiteral("O");
}

struct Moving {
    qint64 lineId = 0;
    QString lgrp, refNum, revenueId, drCr, itemId;
};

// Interest is reckoned per visit from how far it was charged: a charge that
// stands cannot leave its visit; a taken-back one takes its record along.
void interestHolds(ProcContext &ctx, const LineMove &m, const QString &from, const QString &where,
                   const QVariantList &params, const QList<Moving> &lines)
{
    QStringList refs;
    for (const Moving &l : lines)
        if (l.lgrp.compare(QLatin1String("I"), Qt::CaseInsensitive) == 0 && !refs.contains(l.refNum, Qt::CaseInsensitive))
            refs << l.refNum;
    for (const QString &ref : refs) {
        const Money standing = moneyFromColumn(
            scalar(ctx, QStringLiteral("SELECT coalesce(sum(l.NetAmount), 0) FROM %1 l WHERE %2 AND l.LGRP = 'I' AND l.RefNum = ?")
                            .arg(from, where),
                   params + QVariantList{ref}));
        const ResultSet record = ctx.query(QStringLiteral("SELECT ChargedThrough FROM Billing__tbZevaInterestCharged "
                                                          "WHERE IDNum = ? AND RefNum = ?"),
                                           {m.fromIdNum, ref});
        if (standing != 0) {
            const QString through = record.rows.empty() ? QString() : reportdays::dayText(record.rows.front().front());
            fail(m.procedure,
                 QStringLiteral("visit '%1' holds interest %2 of %3%4, reckoned on that visit alone; its lines cannot "
                                "move to '%5' while the charge stands (take it back first)")
                     .arg(m.fromIdNum, ref.trimmed(), moneyFixed(standing, 2, true),
                          through.isEmpty() ? QString() : QStringLiteral(" charged through ") + through, m.toIdNum));
        }
        if (record.rows.empty())
            continue;
        // The record names the visit's charge under the reference. It may
        // follow the lines only when that charge nets to nothing on the
        // whole visit: moving lines that net to nothing leave a standing
        // charge, and its record, where they are.
        const auto chargedOn = [&](const QString &idNum, bool inPatient) {
            return sumAcrossArchive(ctx, lineKind(inPatient), QStringLiteral("l.NetAmount"),
                                    QStringLiteral("l.IDNum = ? AND l.LGRP = 'I' AND l.RefNum = ?"), {idNum, ref});
        };
        const bool stands = chargedOn(m.fromIdNum, m.fromInPatient) != 0;
        const bool received = !scalar(ctx, QStringLiteral("SELECT 1 FROM Billing__tbZevaInterestCharged WHERE IDNum = ? "
                                                          "AND RefNum = ?"),
                                      {m.toIdNum, ref})
                                   .isNull();
        if (received && stands && chargedOn(m.toIdNum, m.toInPatient) != 0)
            fail(m.procedure, QStringLiteral("visits '%1' and '%2' both hold an interest charge %3; the lines cannot move")
                                  .arg(m.fromIdNum, m.toIdNum, ref.trimmed()));
        if (stands)
            continue;
        if (received) {
            // One interest run charged both visits under the same reference;
            // a charge taken back covered no day, so its record gives way to
            // the other visit's.
            ctx.exec(QStringLiteral("DELETE FROM Billing__tbZevaInterestCharged WHERE IDNum = ? AND RefNum = ?"),
                     {m.fromIdNum, ref});
            continue;
        }
        ctx.exec(QStringLiteral("UPDATE Billing__tbZevaInterestCharged SET IDNum = ? WHERE IDNum = ? AND RefNum = ?"),
                 {m.toIdNum, m.fromIdNum, ref});
    }
}

// A commission run recorded before paid lines were kept paid a visit's
// exams of its code whole: that mark cannot follow single lines.
void commissionHolds(ProcContext &ctx, const LineMove &m, const QList<Moving> &lines)
{
    QStringList codes;
    for (const Moving &l : lines)
        if (!codes.contains(l.revenueId, Qt::CaseInsensitive))
            codes << l.revenueId;
    for (const QString &code : codes) {
        const QVariant run = scalar(ctx,
                                    QStringLiteral("SELECT min(c.CommissionNum) FROM Billing__tbZevaCommission c "
                                                   "WHERE c.IDNum = ? AND c.RevenueID = ? AND NOT EXISTS "
                                                   "(SELECT 1 FROM Billing__tbZevaCommissionLine k WHERE k.CommissionNum = c.CommissionNum)"),
                                    {m.fromIdNum, code});
        if (!run.isNull())
            fail(m.procedure, QStringLiteral("commission run %1 paid the %2 exams of visit '%3' as a whole; its lines cannot "
                                             "move to '%4'")
                                  .arg(str(run).trimmed(), code.trimmed(), m.fromIdNum, m.toIdNum));
    }
}

// A doctor's fee of the visit set in part to another payer: the split is
// the visit's, and its fee lines cannot leave it while the split stands.
void partitionHolds(ProcContext &ctx, const LineMove &m, const QList<Moving> &lines)
{
    QStringList doctors;
    for (const Moving &l : lines)
        if (l.drCr.compare(QLatin1String("P"), Qt::CaseInsensitive) == 0 && !l.itemId.isEmpty()
            && !doctors.contains(l.itemId, Qt::CaseInsensitive))
            doctors << l.itemId;
    for (const QString &doctor : doctors) {
        const ResultSet r = ctx.query(QStringLiteral("SELECT AccountNum FROM Billing__tbZevaPFPartition "
                                                     "WHERE IDNum = ? AND ItemID = ? AND coalesce(Amount, 0) <> 0"),
                                      {m.fromIdNum, doctor});
        if (!r.rows.empty())
            fail(m.procedure, QStringLiteral("the fee of doctor '%1' on visit '%2' is set in part to payer '%3'; its lines "
                                             "cannot move to '%4' while that split stands")
                                  .arg(doctor, m.fromIdNum, str(r.rows.front().front()).trimmed(), m.toIdNum));
    }
}

// Part of a visit's lines leaving it: a discount or interest posted on the
// visit since they came in was computed over them, and cannot be split.
void postedSinceHolds(ProcContext &ctx, const LineMove &m, const QString &from, const QString &where,
                      const QVariantList &params)
{
    const QString kind = kindCode(m.fromInPatient);
    const QVariant stays = scalar(
        ctx, QStringLiteral("SELECT 1 FROM %1 WHERE IDNum = ? AND CASE WHEN %2 THEN 0 ELSE 1 END = 1 LIMIT 1").arg(from, m.condition),
        QVariantList{m.fromIdNum} + m.conditionParams);
    if (stays.isNull())
        return;
    // A line coming in gets the table's next number, so the first of them
    // tells when they came, recorded as a move or not (consolidations older
    // than the record of moves keep only ConsolidatedFrom, which also marks
    // a line a move brought).
    const QVariant cameIn =
        scalar(ctx, QStringLiteral("SELECT min(l.LineID) FROM %1 l WHERE %2").arg(from, where), params);
    if (cameIn.isNull())
        return;
    // The discount window posts under its own group; interest is group 'I'.
    // One taken back (its lines net to nothing, wherever they lie) was
    // computed over nothing and holds nothing.
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT coalesce(l.RefNum, ''), l.RevenueID, min(l.LGRP) FROM %1 l WHERE l.IDNum = ? AND l.LineID > ? "
                       "AND (l.PostingGroup = 'DC' OR l.LGRP = 'I') AND coalesce(l.ConsolidatedFrom, '') = '' "
                       "AND NOT EXISTS (SELECT 1 FROM Billing__tbZevaLineMove v WHERE v.ToTable = ? AND v.ToLineID = l.LineID) "
                       "GROUP BY coalesce(l.RefNum, ''), l.RevenueID ORDER BY min(l.LineID)")
            .arg(from),
        {m.fromIdNum, cameIn, kind});
    qsizetype standing = -1;
    for (qsizetype i = 0; standing < 0 && i < qsizetype(r.rows.size()); ++i) {
        const auto &candidate = r.rows.at(i);
        const Money net = sumAcrossArchive(
            ctx, lineKind(m.fromInPatient), QStringLiteral("l.NetAmount"),
            QStringLiteral("l.IDNum = ? AND l.RevenueID = ? AND coalesce(l.RefNum, '') = ?"),
            {m.fromIdNum, candidate.at(1), candidate.at(0)});
        if (net != 0)
            standing = i;
    }
    if (standing < 0)
        return;
    const auto &row = r.rows.at(standing);
    // What holds them, and what the clerk does about it.
    const QString what = str(row.at(2)).trimmed().compare(QLatin1String("I"), Qt::CaseInsensitive) == 0
                             ? QStringLiteral("interest")
                             : QStringLiteral("discount");
    fail(m.procedure, QStringLiteral("the %1 %2 under reference %3 was posted on visit '%4' after the lines now asked "
                                     "to move came in and was computed over them, so they cannot move to '%5'; take "
                                     "the %1 back first")
                          .arg(what, str(row.at(1)).trimmed(), str(row.at(0)).trimmed(), m.fromIdNum, m.toIdNum));
}

// Whether lines of the visit the move leaves that meet FILTER stay there:
// live ones outside the move's condition, or any in the archive.
bool linesStay(ProcContext &ctx, const LineMove &m, const QString &from, const QString &filter,
               const QVariantList &filterParams)
{
    if (!m.condition.isEmpty()
        && !scalar(ctx,
                   QStringLiteral("SELECT 1 FROM %1 WHERE IDNum = ? AND CASE WHEN %2 THEN 0 ELSE 1 END = 1 AND %3 LIMIT 1")
                       .arg(from, m.condition, filter),
                   QVariantList{m.fromIdNum} + m.conditionParams + filterParams)
                .isNull())
        return true;
    return !scalar(ctx, QStringLiteral("SELECT 1 FROM %1Old WHERE IDNum = ? AND %2 LIMIT 1").arg(from, filter),
                   QVariantList{m.fromIdNum} + filterParams)
                .isNull();
}

QString refKey(const QString &ref)
{
    return ref.trimmed().toUpper();
}

// What the discount window saved of a discount (per line, per revenue, per
// item), kept by visit and reference.
const char *const kDiscountDetailTables[] = {"Billing__tbBillDiscountDetails", "Billing__tbBillDiscountPerRevenue",
                                             "Billing__tbBillDiscountedItems"};

// A discount's saved details describe the lines posted under its reference:
// they go with those lines, whole, to the visit the lines go to (the same
// rows, the visit key changed), so the receiving visit's discount reads as
// computed and its next save finds them. A reference whose lines would be
// divided between the visits cannot be carried: refused.
void carryDiscountDetails(ProcContext &ctx, const LineMove &m, const QString &from, const QList<Moving> &lines)
{
    QHash<QString, QString> moving; // key -> a reference among the moving lines
    for (const Moving &l : lines)
        if (!l.refNum.trimmed().isEmpty())
            moving.insert(refKey(l.refNum), l.refNum.trimmed());
    QStringList carried;
    for (const char *table : kDiscountDetailTables) {
        const ResultSet r = ctx.query(
            QStringLiteral("SELECT DISTINCT DiscountRefNum FROM %1 WHERE IDNum = ? AND DiscountRefNum IS NOT NULL")
                .arg(QLatin1String(table)),
            {m.fromIdNum});
        for (const auto &row : r.rows) {
            const QString key = refKey(str(row.front()));
            if (moving.contains(key) && !carried.contains(moving.value(key)))
                carried << moving.value(key);
        }
    }
    for (const QString &ref : carried) {
        if (linesStay(ctx, m, from, QStringLiteral("RefNum = ?"), {ref}))
            fail(m.procedure, QStringLiteral("the discount saved under reference '%1' on visit '%2' covers lines that "
                                             "stay there; its details cannot be divided, so its lines cannot move to '%3'")
                                  .arg(ref, m.fromIdNum, m.toIdNum));
        for (const char *table : kDiscountDetailTables)
            if (!scalar(ctx, QStringLiteral("SELECT 1 FROM %1 WHERE IDNum = ? AND DiscountRefNum = ? LIMIT 1")
                                 .arg(QLatin1String(table)),
                        {m.toIdNum, ref})
                     .isNull())
                fail(m.procedure, QStringLiteral("visits '%1' and '%2' both hold a discount saved under reference '%3'; "
                                                 "the lines cannot move")
                                      .arg(m.fromIdNum, m.toIdNum, ref));
        for (const char *table : kDiscountDetailTables)
            ctx.exec(QStringLiteral("UPDATE %1 SET IDNum = ? WHERE IDNum = ? AND DiscountRefNum = ?").arg(QLatin1String(table)),
                     {m.toIdNum, m.fromIdNum, ref});
    }
}

// The loyalty programmes' redemptions are kept by visit beside the credit
// line each was posted with ("DL" with the doctor in ItemID, "JQ" for the
// patient's card).
struct LoyaltyProgramme {
    const char *code, *table, *points, *holder, *kind;
};
const LoyaltyProgramme kLoyaltyProgrammes[] = {
    {"DL", "Billing__DoctorsLoyaltyTrans", "HospitalPoints", "DoctorID", "PatientType"},
    {"JQ", "Billing__CardTransaction", "Points", nullptr, nullptr},
};

// A redemption goes where its credit goes: the visit's redemptions of a
// holder follow when its credits of that programme all move; when some of
// them would stay, which redemption belongs to which cannot be told, so
// the move is refused.
void carryLoyalty(ProcContext &ctx, const LineMove &m, const QString &from, const QList<Moving> &lines)
{
    for (const LoyaltyProgramme &p : kLoyaltyProgrammes) {
        const QString code = QLatin1String(p.code), table = QLatin1String(p.table);
        const ResultSet r = ctx.query(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE IDNum = ? AND %3 < 0")
                                          .arg(p.holder ? QLatin1String(p.holder) : QLatin1String("''"), table,
                                               QLatin1String(p.points)),
                                      {m.fromIdNum});
        for (const auto &row : r.rows) {
            const QString holder = str(row.front()).trimmed();
            bool moves = false;
            for (const Moving &l : lines)
                moves = moves || (l.revenueId.trimmed().compare(code, Qt::CaseInsensitive) == 0
                                  && (!p.holder || l.itemId.compare(holder, Qt::CaseInsensitive) == 0));
            if (!moves)
                continue;
            QString filter = QStringLiteral("RevenueID = ?");
            QVariantList filterParams{code};
            QString rows = QStringLiteral("IDNum = ? AND %1 < 0").arg(QLatin1String(p.points));
            QVariantList rowParams{m.fromIdNum};
            if (p.holder) {
                filter += QStringLiteral(" AND ItemID = ?");
                filterParams << holder;
                rows += QStringLiteral(" AND %1 = ?").arg(QLatin1String(p.holder));
                rowParams << holder;
            }
            const QString who = p.holder ? QStringLiteral("doctor '%1'").arg(holder) : QStringLiteral("the patient's card");
            if (linesStay(ctx, m, from, filter, filterParams))
                fail(m.procedure, QStringLiteral("loyalty points of %1 redeemed on visit '%2' are kept with its %3 "
                                                 "credits, some of which stay there; its lines cannot move to '%4'")
                                      .arg(who, m.fromIdNum, code, m.toIdNum));
            if (p.kind)
                ctx.exec(QStringLiteral("UPDATE %1 SET IDNum = ?, %2 = ? WHERE %3").arg(table, QLatin1String(p.kind), rows),
                         QVariantList{m.toIdNum, kindCode(m.toInPatient)} + rowParams);
            else
                ctx.exec(QStringLiteral("UPDATE %1 SET IDNum = ? WHERE %2").arg(table, rows),
                         QVariantList{m.toIdNum} + rowParams);
        }
    }
}

} // namespace

qint64 moveLines(ProcContext &ctx, const LineMove &m)
{
    const QString from = lineTable(m.fromInPatient);
    QString where = QStringLiteral("l.IDNum = ?");
    QVariantList params{m.fromIdNum};
    if (!m.condition.isEmpty()) {
        where += QStringLiteral(" AND (%1)").arg(m.condition);
        params += m.conditionParams;
    }
    if (m.toArchive) {
        // Same kind, same visit: the archive keeps the numbers, so every
        // record naming a line by its number still names it.
        const QString columns = QStringLiteral("LineID, ") + kColumns + QStringLiteral(", ConsolidatedFrom");
        const qint64 moved = ctx.exec(
            QStringLiteral("INSERT INTO %1Old (%2) SELECT %2 FROM %1 l WHERE %3").arg(from, columns, where), params);
        ctx.exec(QStringLiteral("DELETE FROM %1 WHERE LineID IN (SELECT l.LineID FROM %1 l WHERE %2)").arg(from, where),
                 params);
        return moved;
    }

    const ResultSet r = ctx.query(
        QStringLiteral("SELECT l.LineID, l.LGRP, coalesce(l.RefNum, ''), l.RevenueID, l.DrCr, coalesce(l.ItemID, '') "
                       "FROM %1 l WHERE %2 ORDER BY l.LineID")
            .arg(from, where),
        params);
    // Lines of the visit that purging or a closing transfer moved to the
    // archive cannot follow: moving the rest would split what they were
    // settled with, and would leave them behind.
    if (!scalar(ctx, QStringLiteral("SELECT 1 FROM %1Old l WHERE %2 LIMIT 1").arg(from, where), params).isNull())
        fail(m.procedure, QStringLiteral("lines of visit '%1' that would move to '%2' were moved to the archive (by "
                                         "purging or a closing transfer); they cannot move")
                              .arg(m.fromIdNum, m.toIdNum));
    QList<Moving> lines;
    for (const auto &row : r.rows)
        lines.append({row.at(0).toLongLong(), str(row.at(1)), str(row.at(2)), str(row.at(3)), str(row.at(4)),
                      str(row.at(5)).trimmed()});
    if (lines.isEmpty())
        return 0;

    if (!m.condition.isEmpty())
        postedSinceHolds(ctx, m, from, where, params);
    commissionHolds(ctx, m, lines);
    partitionHolds(ctx, m, lines);
    interestHolds(ctx, m, from, where, params, lines);
    carryDiscountDetails(ctx, m, from, lines);
    carryLoyalty(ctx, m, from, lines);

    // Moving lines changes what both visits' payers owe: held against their
    // open statements as a change of account is.
    const Visit fromVisit = findVisit(ctx, m.fromIdNum), toVisit = findVisit(ctx, m.toIdNum);
    const auto fromBefore = statementClaims(ctx, fromVisit), toBefore = statementClaims(ctx, toVisit);

    const QString to = lineTable(m.toInPatient);
    const QString fromKind = kindCode(m.fromInPatient), toKind = kindCode(m.toInPatient);
    QString source = kColumns;
    source.replace(0, 5, QStringLiteral("?")); // IDNum becomes the receiving visit
    const QString when = ctx.now();
    for (const Moving &l : lines) {
        const ResultSet key = ctx.query(QStringLiteral("INSERT INTO %1 (%2, ConsolidatedFrom) SELECT %3, ? FROM %4 "
                                                       "WHERE LineID = ? RETURNING LineID")
                                            .arg(to, kColumns, source, from),
                                        {m.toIdNum, m.consolidatedFrom, l.lineId});
        const qint64 moved = key.rows.front().front().toLongLong();
        const QVariantList carried{toKind, moved, m.toIdNum, fromKind, l.lineId};
        ctx.exec(QStringLiteral("UPDATE Billing__tbZevaCommissionLine SET LineTable = ?, LineID = ?, IDNum = ? "
                                "WHERE LineTable = ? AND LineID = ?"),
                 carried);
        ctx.exec(QStringLiteral("UPDATE Billing__tbbillPostedDisbDetail SET LineTable = ?, LineID = ?, IDNum = ? "
                                "WHERE LineTable = ? AND LineID = ?"),
                 carried);
        ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaLineMove (FromTable, FromLineID, FromIDNum, ToTable, ToLineID, "
                                "ToIDNum, Operation, UserID, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {fromKind, l.lineId, m.fromIdNum, toKind, moved, m.toIdNum, m.operation, m.userId, when});
        ctx.exec(QStringLiteral("DELETE FROM %1 WHERE LineID = ?").arg(from), {l.lineId});
    }
    checkVisitExact(ctx, m.toInPatient, m.toIdNum);
    requireOpenStatementsOwed(ctx, m.procedure, fromVisit, fromBefore);
    requireOpenStatementsOwed(ctx, m.procedure, toVisit, toBefore);
    return lines.size();
}

namespace {

// The marks of an IN list of visits, their numbers put into KEYS, padded to
// a multiple of 100 with the last again: a handful of statement texts, each
// prepared once and kept, however the pieces fall.
QString paddedList(const QStringList &visits, QVariantList &keys)
{
    constexpr qsizetype kStep = 100;
    const qsizetype n = (visits.size() + kStep - 1) / kStep * kStep;
    keys = QVariantList(visits.cbegin(), visits.cend());
    while (keys.size() < n)
        keys << visits.back();
    return QStringList(n, QStringLiteral("?")).join(QLatin1Char(','));
}

} // namespace

qint64 settledReadLimit(qint64 limit)
{
    return limit > 0 ? 8 * limit : -1;
}

SettledMoved archiveSettledPiece(ProcContext &ctx, const SettledPiece &piece)
{
    const QString live = lineTable(piece.inPatient);
    // The visits are read in the order of the discharge-date index a chunk
    // at a time: a piece reads as far as it needs, never the whole period,
    // on either engine. Each visit's lines are summed by a subquery of its
    // own through the visit index of each half, so the statement's plan is
    // the same for every chunk and never a scan of a whole line table, even
    // where the planner last saw the archive empty. A sum comes back null
    // where a line is dated after the run (and, live, where there is none).
    // The sums are compared in exact money.
    constexpr int kChunk = 1000;
    const QString sums = QStringLiteral(
        "(SELECT CASE WHEN max(CASE WHEN l.TransDate >= ? THEN 1 ELSE 0 END) = 0 THEN coalesce(sum(l.NetAmount), 0) "
        "END FROM %1 l WHERE l.IDNum = c.IDNum) AS Live, "
        "(SELECT CASE WHEN max(CASE WHEN o.TransDate >= ? THEN 1 ELSE 0 END) = 1 THEN NULL "
        "ELSE coalesce(sum(o.NetAmount), 0) END FROM %1Old o WHERE o.IDNum = c.IDNum) AS Archived, "
        "CASE WHEN c.dcrdate >= ? OR EXISTS (SELECT 1 FROM %1 l WHERE l.IDNum = c.IDNum AND l.TransDate >= ?) "
        "OR EXISTS (SELECT 1 FROM %1Old o WHERE o.IDNum = c.IDNum AND o.TransDate >= ?) THEN 1 ELSE 0 END AS InPeriod")
                             .arg(live);
    // A visit settled before the period (discharged and last posted before
    // its start) belonged to an earlier one.
    const QString settledFrom = piece.settledFrom.isEmpty() ? reportdays::dayStart(QDate(1, 1, 1)) : piece.settledFrom;
    QVariant afterDischarge = piece.afterDischarge;
    QString afterVisit = piece.afterVisit;
    // With a start, a visit discharged before it is the period's only
    // through a line of the period, live or archived: those visits are
    // found from the period's lines by their date index (they come first
    // in discharge order), then those discharged in the period from the
    // discharge index, so a period never reads the visits of the periods
    // before it. Without a start every visit discharged by the end counts.
    bool earlier = !piece.settledFrom.isEmpty()
        && (afterVisit.isEmpty() || parseDate(afterDischarge).value_or(QVariant()).toString() < piece.settledFrom);
    const QString periodVisits =
        QStringLiteral("(SELECT l.IDNum FROM %1 l WHERE l.TransDate >= ? AND l.TransDate < ? UNION "
                       "SELECT o.IDNum FROM %1Old o WHERE o.TransDate >= ? AND o.TransDate < ?) AS v CROSS JOIN %2 p")
            .arg(live, visitTable(piece.inPatient));
    SettledMoved out;
    qint64 visits = 0;
    std::vector<QStringList> settledByChunk; // the visits to move, a chunk's at a time
    bool full = false;
    // Planned for the values: the order and limit through the discharge
    // index is what keeps a chunk to its visits.
    ctx.planStatements(ProcContext::Plans::ForValues);
    // No visit discharged before the start: none to look for among the
    // period's lines, which would be read whole to find none.
    if (earlier
        && scalar(ctx, QStringLiteral("SELECT 1 FROM %1 p WHERE %2 AND p.dcrdate < ? LIMIT 1")
                           .arg(visitTable(piece.inPatient), piece.visitFilter),
                  piece.filterParams + QVariantList{settledFrom})
               .isNull())
        earlier = false;
    bool more = false;
    // Whether the query goes on past the last visit read: not when the
    // visits discharged in the period start, all of them after it.
    bool keyed = !afterVisit.isEmpty();
    while (!full) {
        QString source = visitTable(piece.inPatient) + QStringLiteral(" p");
        QString filter = piece.visitFilter;
        QVariantList params{piece.laterThan, piece.laterThan, settledFrom, settledFrom, settledFrom};
        if (earlier) {
            source = periodVisits;
            params << settledFrom << piece.laterThan << settledFrom << piece.laterThan;
        }
        params += piece.filterParams;
        if (!piece.settledFrom.isEmpty()) {
            filter += earlier ? QStringLiteral(" AND p.IDNum = v.IDNum AND p.dcrdate < ?")
                              : QStringLiteral(" AND p.dcrdate >= ?");
            params << settledFrom;
        }
        if (keyed) {
            // The lone lower bound lets the index start at the last visit
            // read; the visits read before are left out by what they are,
            // not by an OR of what follows: PostgreSQL reckoned the OR to
            // leave fewer visits than the chunk's limit and read them all,
            // sorted in parallel workers, not the first in index order.
            filter += QStringLiteral(" AND p.dcrdate >= ? AND NOT (p.dcrdate = ? AND p.IDNum <= ?)");
            params << afterDischarge << afterDischarge << afterVisit;
        }
        // Near a piece's count, a chunk of about twice the visits still
        // wanted (about half are settled): whatever a chunk reads past the
        // count the next piece reads again.
        int chunkSize = kChunk;
        if (piece.limit > 0)
            chunkSize = int(std::clamp<qint64>((2 * (piece.limit - visits) + 99) / 100 * 100, 100, kChunk));
        if (piece.readLimit >= 0)
            chunkSize = int(std::clamp<qint64>((piece.readLimit - out.read + 99) / 100 * 100, 100, chunkSize));
        // The chunk's visits are picked first and only they summed, whatever
        // the plan: a plan that read the period before its limit would sum
        // every visit of it.
        const ResultSet chunk = ctx.query(QStringLiteral("SELECT c.IDNum, c.dcrdate, %1 FROM (SELECT p.IDNum, p.dcrdate "
                                                         "FROM %2 WHERE %3 ORDER BY p.dcrdate, p.IDNum LIMIT %4) AS c "
                                                         "ORDER BY c.dcrdate, c.IDNum")
                                              .arg(sums, source, filter)
                                              .arg(chunkSize),
                                          params);
        out.read += qint64(chunk.rows.size());
        QStringList settled;
        for (const auto &row : chunk.rows) {
            if (row.at(2).isNull() || row.at(3).isNull() || row.at(4).toInt() == 0
                || moneyFromColumn(row.at(2)) + moneyFromColumn(row.at(3)) != 0)
                continue;
            const QString id = str(row.at(0));
            ++visits;
            settled << id;
            if (piece.limit > 0 && visits >= piece.limit) {
                full = more = true;
                out.nextDischarge = row.at(1);
                out.nextVisit = id;
                break;
            }
        }
        if (!settled.isEmpty())
            settledByChunk.push_back(std::move(settled));
        if (full)
            break;
        if (!chunk.rows.empty()) {
            afterDischarge = chunk.rows.back().at(1);
            afterVisit = str(chunk.rows.back().at(0));
            keyed = true;
        }
        if (chunk.rows.size() < std::size_t(chunkSize)) {
            if (!earlier)
                break;
            // On to the visits discharged in the period, from its start.
            earlier = keyed = false;
        }
        if (piece.readLimit >= 0 && out.read >= piece.readLimit) {
            more = true;
            out.nextDischarge = afterDischarge;
            out.nextVisit = afterVisit;
            break;
        }
    }
    out.visits = visits;
    ctx.planStatements(ProcContext::Plans::AsTheEngineChooses);
    if (piece.limit == 0) {
        // Counted only: the settled visits' lines.
        for (const QStringList &settled : settledByChunk) {
            QVariantList keys;
            const QString in = paddedList(settled, keys);
            out.lines += scalar(ctx, QStringLiteral("SELECT count(*) FROM %1 l WHERE l.IDNum IN (%2)").arg(live, in), keys)
                             .toLongLong();
        }
        return out;
    }
    if (visits == 0)
        return out;
    // A piece that stopped early has more after it.
    ctx.writingInPieces(more);
    // The copy and the delete run hundreds of times a run with other
    // visits; their plan (through the visit index) is the same for every
    // list.
    ctx.planStatements(ProcContext::Plans::Kept);
    // Each chunk's settled visits copied whole and deleted, one statement
    // each, through the visit index; the archive keeps each line's number,
    // so whatever names a line still names it. Nothing else writes lines
    // while the piece holds the write lock, so the delete takes exactly the
    // lines the copy took; were it otherwise the piece fails whole. The
    // copy goes in line number order, not the visit index's: the archive's
    // indexes then take a chunk's lines in order, which on PostgreSQL
    // costs about a third less than the visit index's order.
    const QString columns = QStringLiteral("LineID, ") + kColumns + QStringLiteral(", ConsolidatedFrom");
    qint64 moved = 0;
    for (const QStringList &settled : settledByChunk) {
        QVariantList keys;
        const QString in = paddedList(settled, keys);
        const qint64 copied = ctx.exec(
            QStringLiteral("INSERT INTO %1Old (%2) SELECT %2 FROM %1 l WHERE l.IDNum IN (%3) ORDER BY l.LineID")
                .arg(live, columns, in),
            keys);
        const qint64 deleted = ctx.exec(QStringLiteral("DELETE FROM %1 WHERE IDNum IN (%2)").arg(live, in), keys);
        if (deleted != copied)
            fail(ctx, QStringLiteral("%1 lines were copied into the archive but %2 left the live table; nothing was moved")
                          .arg(copied)
                          .arg(deleted));
        moved += copied;
    }
    ctx.planStatements(ProcContext::Plans::AsTheEngineChooses);
    out.lines = moved;
    return out;
}

} // namespace srv::store
