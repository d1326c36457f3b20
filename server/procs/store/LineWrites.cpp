/*
 * Builds the ledger lines a procedure posts and changes stored ones. A posting reads its revenue
 * code, exam and doctor, takes a ledger group and a description from them, and gets a LedgerLine
 * that still has to be completed before insertion. Those reads go either one by one or as a single
 * batch, and both ways choose the description in the same order. The statements at the end change
 * stored lines directly, taking their table names from lineTable and archiveLineTable.
 */
#include "server/procs/store/LineWrites.h"

#include "server/procs/store/LineTables.h"
#include "server/procs/store/ProcArgs.h"

namespace srv::store {

namespace {

ProcContext::Query revenueCodeQuery(const QString &revenueId)
{
    return {QStringLiteral("SELECT DrCr, LGRP, ItemName FROM Build_File__tbCoRevenueCode WHERE RevenueID = ?"),
            {revenueId}};
}

// Side and group are trimmed and upper-cased because ledgerGroup compares the side exactly: a
// stored " d " becomes "D". With no row, found stays false and the texts stay empty.
RevenueCode revenueCodeFrom(const ResultSet &r)
{
    RevenueCode rc;
    if (r.rows.empty())
        return rc;
    rc.found = true;
    rc.drCr = r.rows.front().at(0).toString().trimmed().toUpper();
    rc.lgrp = r.rows.front().at(1).toString().trimmed().toUpper();
    rc.itemName = r.rows.front().at(2).toString();
    return rc;
}

ProcContext::Query doctorQuery(const QString &itemId)
{
    // The alias given to doctorTitleSql must match the "d" of the FROM clause.
    return {QStringLiteral("SELECT %1 FROM Build_File__tbCoDoctor d WHERE d.DoctorID = ?").arg(doctorTitleSql(u"d")),
            {itemId}};
}

ProcContext::Query examQuery(const QString &revenueId, const QString &itemId)
{
    return {QStringLiteral("SELECT Description FROM Build_File__tbCoExam WHERE RevenueID = ? AND ItemID = ?"),
            {revenueId, itemId}};
}

// Doctors' lines read "DR. LAST, FIRST" on ledgers and statements.
QString doctorName(const ResultSet &d) { return d.rows.front().at(0).toString(); }

} // namespace

RevenueCode findRevenueCode(ProcContext &ctx, const QString &revenueId)
{
    const ProcContext::Query q = revenueCodeQuery(revenueId);
    return revenueCodeFrom(ctx.query(q.first, q.second));
}

PostingReads readForPosting(ProcContext &ctx, const QString &idNum, const QString &revenueId, const QString &itemId,
                            bool mayBeDoctor)
{
    // The order fixes the indexes used below: 0 visit, 1 revenue code, 2 exam, 3 doctor. The
    // doctor is read only when there is an item, so index 3 implies that 2 exists; without an item
    // there are just two sets.
    std::vector<ProcContext::Query> reads{visitQuery(idNum), revenueCodeQuery(revenueId)};
    const bool doctor = !itemId.isEmpty() && mayBeDoctor;
    if (!itemId.isEmpty())
        reads.push_back(examQuery(revenueId, itemId));
    if (doctor)
        reads.push_back(doctorQuery(itemId));
    const std::vector<ResultSet> sets = ctx.queryAll(reads);
    PostingReads r;
    r.visit = visitFrom(idNum, sets[0]);
    r.rev = revenueCodeFrom(sets[1]);
    if (!itemId.isEmpty()) {
        // A null description counts as no exam, so the line falls back to the revenue code's name.
        r.examFound = !sets[2].rows.empty() && !sets[2].rows.front().at(0).isNull();
        if (r.examFound)
            r.exam = sets[2].rows.front().at(0).toString();
    }
    if (doctor && !sets[3].rows.empty()) {
        r.doctorFound = true;
        r.doctor = doctorName(sets[3]);
    }
    return r;
}

QString PostingReads::description(const QString &itemId, const QString &drCr) const
{
    if (!itemId.isEmpty()) {
        // Reading a doctor is not enough: on side "D" the same item is described by its exam, or
        // else by the code's name.
        if (drCr == QLatin1String("P") && doctorFound)
            return doctor;
        if (examFound)
            return exam;
    }
    return rev.itemName;
}

QString ledgerGroup(ProcContext &ctx, const QString &revenueId, const QString &drCr, const RevenueCode &rev,
                    const QString &meant)
{
    // A group filed for another side is passed over: a code filed as "D" with "I", posted on "C"
    // with nothing meant, gets "A".
    if (rev.found && !rev.lgrp.isEmpty() && rev.drCr == drCr)
        return rev.lgrp;
    if (!meant.isEmpty())
        return meant;
    // Tested after the meant group, so a code not on file still passes when its procedure names a
    // group.
    if (!rev.found)
        fail(ctx, QStringLiteral("the revenue code '%1' is not on file").arg(revenueId));
    if (drCr == QLatin1String("P"))
        return QStringLiteral("F");
    if (drCr == QLatin1String("C"))
        return QStringLiteral("A");
    return QStringLiteral("H");
}

// Keeps the same precedence as PostingReads::description, so change both together. Here a doctor
// that is found saves the exam query.
QString lineDescription(ProcContext &ctx, const QString &revenueId, const QString &itemId,
                        const QString &drCr, const RevenueCode &rev)
{
    if (!itemId.isEmpty()) {
        if (drCr == QLatin1String("P")) {
            const ProcContext::Query q = doctorQuery(itemId);
            const ResultSet d = ctx.query(q.first, q.second);
            if (!d.rows.empty())
                return doctorName(d);
        }
        const ProcContext::Query q = examQuery(revenueId, itemId);
        const ResultSet e = ctx.query(q.first, q.second);
        if (!e.rows.empty() && !e.rows.front().at(0).isNull())
            return e.rows.front().at(0).toString();
    }
    return rev.itemName;
}

LedgerLine visitLine(ProcContext &ctx, const Visit &visit, const QString &revenueId, const QString &itemId,
                     const QString &drCr, const RevenueCode &rev)
{
    return visitLine(visit, revenueId, itemId, drCr, lineDescription(ctx, revenueId, itemId, drCr, rev));
}

LedgerLine visitLine(const Visit &visit, const QString &revenueId, const QString &itemId, const QString &drCr,
                     const QString &description)
{
    // Fields not set here keep their defaults, such as amount 0 and an empty ledger group.
    LedgerLine line;
    line.idNum = visit.idNum;
    line.hospNum = visit.hospNum;
    line.revenueId = revenueId;
    line.itemId = itemId;
    line.drCr = drCr;
    line.description = description;
    return line;
}

long long stampLines(ProcContext &ctx, LineKind kind, const QString &set, const QVariantList &setParams,
                     const QString &where, const QVariantList &whereParams)
{
    const bool inPatient = kind == LineKind::InPatient;
    long long n = 0;
    // The three texts go in through one arg call, so a percent sign within the set or where text
    // is not taken for a place marker. The set values are bound first, as SET precedes WHERE.
    for (const QString &table : {lineTable(inPatient), archiveLineTable(inPatient)})
        n += ctx.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, set, where), setParams + whereParams);
    return n;
}

long long removeLiveLines(ProcContext &ctx, LineKind kind, const QString &where, const QVariantList &params)
{
    return ctx.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(lineTable(kind == LineKind::InPatient), where), params);
}

long long chargeLiveSlipLines(ProcContext &ctx, LineKind kind, const QString &ref, const QString &account)
{
    // The values follow the order of the question marks: account first, then slip.
    return ctx.exec(QStringLiteral("UPDATE %1 SET AccountNum = ? WHERE RefNum = ?").arg(lineTable(kind == LineKind::InPatient)),
                    {account, ref});
}

} // namespace srv::store
