/*
 * Builds and runs the reads that take ledger lines from a live table and its "Old" archive as one
 * set. Two shapes recur: one text repeated over both tables and joined by UNION ALL, and, for sums
 * by visit, two separate reads whose archived figures are held in a hash and added into the live
 * rows. The public readers turn a kind into a table name through lineTable and hand it to the
 * table-named helpers at the top. Several of them first probe the archive by date, so that an
 * empty one costs a single search.
 */
#include "server/procs/store/LineReads.h"

#include "server/procs/store/LineTables.h"
#include "server/core/LineWatch.h"
#include "server/procs/rules/ReportDays.h"

namespace srv::store {

namespace {

// The readers on a table named outright: the store's own forms.
LineQuery acrossTable(const QString &part, const QString &table, const QVariantList &params,
                      const QString &liveOnly = QString(), const QVariantList &liveParams = QVariantList())
{
    // Values are bound in the order the text names them: PART's for the live half, then
    // LIVEPARAMS, then PART's again for the archive. LIVEONLY is appended to the end of the live
    // half, so PART must end in its WHERE clause whenever LIVEONLY is given.
    return {part.arg(table) + liveOnly + QStringLiteral(" UNION ALL ") + part.arg(table + QStringLiteral("Old")),
            params + liveParams + params};
}

LineQuery linesAcrossTable(const QString &table, const QString &condition, const QVariantList &params,
                           const QString &columns = QString())
{
    // %1 is replaced by itself, so the table's place is still open when acrossTable fills it once
    // for each half.
    const LineQuery q = acrossTable(QStringLiteral("SELECT %2 FROM %1 WHERE %3")
                                          .arg(QStringLiteral("%1"), columns.isEmpty() ? lineColumns() : columns, condition),
                                      table, params);
    return {QLatin1Char('(') + q.sql + QLatin1Char(')'), q.params};
}


LineQuery sumAcrossTableQuery(const QString &table, const QString &expression, const QString &condition,
                              const QVariantList &params)
{
    // UNION ALL matters here: v is the only column, so a plain UNION would count two lines of
    // equal amount once. Live lines of 100 and -40 with an archived 25 give 85.
    const LineQuery q =
        acrossTable(QStringLiteral("SELECT %2 AS v FROM %1 l WHERE %3").arg(QStringLiteral("%1"), expression, condition),
                      table, params);
    return {QStringLiteral("(SELECT coalesce(sum(s.v), 0) FROM (%1) s)").arg(q.sql), q.params};
}

Money sumAcrossTable(ProcContext &ctx, const QString &table, const QString &expression, const QString &condition,
                     const QVariantList &params)
{
    const LineQuery q = sumAcrossTableQuery(table, expression, condition, params);
    return moneyFromColumn(scalar(ctx, QStringLiteral("SELECT %1").arg(q.sql), q.params));
}

} // namespace

namespace {

QString liveName(bool inPatient)
{
    return inPatient ? QStringLiteral("Billing__tbbilldailybill") : QStringLiteral("Billing__tbbillopdailyout");
}

} // namespace

QString lineTable(bool inPatient)
{
    // The queries here take their table name from this function, while watchLineTables registers
    // the bare names of liveName.
    return linewatch::marked(liveName(inPatient));
}

void watchLineTables()
{
    QHash<QString, QString> tables;
    for (const bool inPatient : {true, false})
        tables.insert(liveName(inPatient), liveName(inPatient) + QStringLiteral("Old"));
    linewatch::watchTables(tables);
}

QString archiveLineTable(bool inPatient)
{
    return lineTable(inPatient) + QStringLiteral("Old");
}

QString lineColumns()
{
    // UNION ALL pairs columns by position, so both halves must select this one list; a column
    // added here must exist in both line tables and both archives.
    return QStringLiteral(
        "LineID, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, DrCr, LGRP, ARCode, "
        "AccountNum, RoomID, TransDate, UserID, TransCode, PostingGroup, Remarks, PackageCode, DisbursementType, "
        "DisbursementDate, ORDate, WithholdingTax, WithholdingRate, VatDivisor, DocPostingDate, DocNumber, "
        "CommissionNum, ShareNum, ConsolidatedFrom, NetAmount, BillPart");
}

QString periodLineTable(ProcContext &ctx, bool inPatient, const QVariant &from)
{
    const QString live = lineTable(inPatient);
    const QString archive = live + QStringLiteral("Old");
    // One row is enough to decide: a single archived line on or after FROM brings in the whole
    // archive, older lines included.
    if (ctx.query(QStringLiteral("SELECT LineID FROM %1 WHERE TransDate >= ? LIMIT 1").arg(archive), {from}).rows.empty())
        return live;
    return QStringLiteral("(SELECT %3 FROM %1 UNION ALL SELECT %3 FROM %2)").arg(live, archive, lineColumns());
}

QString allLinesTable(ProcContext &ctx, bool inPatient)
{
    // The date serves as a floor below the ledger's lines, which turns the period's probe into the
    // question whether the archive holds any line.
    return periodLineTable(ctx, inPatient, reportdays::dayStart(QDate(1753, 1, 1)));
}

bool visitHasArchivedLines(ProcContext &ctx, const Visit &visit)
{
    return !ctx.query(QStringLiteral("SELECT 1 FROM %1 WHERE IDNum = ? LIMIT 1").arg(archiveLineTable(visit.inPatient)),
                      {visit.idNum})
                .rows.empty();
}

LineQuery visitLines(const Visit &visit, const QString &condition, const QString &columns)
{
    // CONDITION is appended as it stands, so it must bring its own leading " AND ", and it can
    // hold no placeholder, since the visit's number is the only value bound.
    return linesAcrossTable(lineTable(visit.inPatient), QStringLiteral("IDNum = ?") + condition, {visit.idNum}, columns);
}

LineQuery archivedSumSql(bool inPatient, const QString &expression, const QString &condition,
                         const QVariantList &params)
{
    const LineQuery any = archiveHoldsLinesSql(inPatient);
    // The EXISTS test stands first in the text, so its date is bound before PARAMS; placeholders
    // in EXPRESSION come before those in CONDITION.
    return {QStringLiteral("CASE WHEN %1 THEN (SELECT coalesce(sum(%3), 0) FROM %2Old o WHERE %4) ELSE 0 END")
                .arg(any.sql, lineTable(inPatient), expression, condition),
            any.params + params};
}

LineQuery archiveHoldsLinesSql(bool inPatient)
{
    // archiveHoldsLines' search of the date index, as an uncorrelated
    // subquery: both engines run it once per statement.
    return {QStringLiteral("EXISTS (SELECT 1 FROM %1Old WHERE TransDate >= ?)").arg(lineTable(inPatient)),
            {reportdays::dayStart(QDate(1753, 1, 1))}};
}

QString onLineHalf(const QString &sql, bool inPatient, bool archive)
{
    QString out = sql;
    out.replace(QStringLiteral("{lines}"), lineTable(inPatient) + (archive ? QStringLiteral("Old") : QString()));
    return out;
}

bool archiveHoldsLines(ProcContext &ctx, bool inPatient)
{
    // A search of the date index (every line has a date), not a walk.
    return !ctx.query(QStringLiteral("SELECT LineID FROM %1Old WHERE TransDate >= ? LIMIT 1").arg(lineTable(inPatient)),
                      {reportdays::dayStart(QDate(1753, 1, 1))})
                .rows.empty();
}

ProcContext::Query liveVisitSums(bool inPatient, const VisitSums &read)
{
    return {onLineHalf(read.sql, inPatient, false), read.params};
}

QString ArchivedVisitSums::keyOf(RowView row) const
{
    QString key;
    // The separator keeps composite keys apart: without it "1","23" and "12","3" would both read
    // "123".
    for (const int k : m_keys)
        key += str(row.at(k)) + QChar(1);
    return key;
}

// Changes the row in place, so it must be called once per row: a live 500 with an archived -200
// becomes 300, and a second call would make it 100. The KEYS columns must tell the live rows
// apart, or each row sharing a key would receive the full archived sums.
bool ArchivedVisitSums::addTo(RowRef row) const
{
    if (m_byVisit.isEmpty())
        return false;
    const auto it = m_byVisit.constFind(keyOf(row));
    if (it == m_byVisit.constEnd())
        return false;
    for (qsizetype i = 0; i < m_sums.size(); ++i)
        row[m_sums.at(i)] = moneyValue(moneyFromColumn(row.at(m_sums.at(i))) + it->at(i));
    return true;
}

ArchivedVisitSums archivedVisitSums(ProcContext &ctx, bool inPatient, const VisitSums &read)
{
    ArchivedVisitSums out;
    out.m_keys = read.keys;
    out.m_sums = read.sums;
    if (!archiveHoldsLines(ctx, inPatient))
        return out;
    const ResultSet r = ctx.query(onLineHalf(read.sql, inPatient, true), read.params);
    for (const auto &row : r.rows) {
        // A visit with nothing in the archive adds nothing: only the others
        // are kept.
        QList<Money> sums(read.sums.size());
        bool any = false;
        for (qsizetype i = 0; i < read.sums.size(); ++i) {
            sums[i] = moneyFromColumn(row.at(read.sums.at(i)));
            // Each sum is tested by itself, so a visit with archived sums of 50 and -50 is kept
            // although they cancel.
            any |= sums[i] != 0;
        }
        if (!any)
            continue;
        // Rows with the same key are added together. An empty list means the key is new, because a
        // row reaching this point has at least one sum.
        QList<Money> &kept = out.m_byVisit[out.keyOf(row)];
        if (kept.isEmpty())
            kept = sums;
        else
            for (qsizetype i = 0; i < sums.size(); ++i)
                kept[i] += sums[i];
    }
    return out;
}

ResultSet readVisitSums(ProcContext &ctx, bool inPatient, const VisitSums &read)
{
    const ProcContext::Query live = liveVisitSums(inPatient, read);
    ResultSet r = ctx.query(live.first, live.second);
    const ArchivedVisitSums archived = archivedVisitSums(ctx, inPatient, read);
    // The live read decides which rows appear and in what order; archived sums whose key matches
    // no live row are left out.
    if (!archived.empty())
        for (std::size_t i = 0; i < r.rows.size(); ++i)
            archived.addTo(r.rows[i]);
    return r;
}

// The readers' forms for the procedures: a kind, never a table.
LineQuery acrossArchive(const QString &part, LineKind kind, const QVariantList &params, const QString &liveOnly,
                        const QVariantList &liveParams)
{
    return acrossTable(part, lineTable(kind == LineKind::InPatient), params, liveOnly, liveParams);
}

LineQuery linesAcrossArchive(LineKind kind, const QString &condition, const QVariantList &params, const QString &columns)
{
    // The text comes back in parentheses, ready for a FROM clause, with CONDITION's values listed
    // twice, once for each half.
    return linesAcrossTable(lineTable(kind == LineKind::InPatient), condition, params, columns);
}

LineQuery sumAcrossArchiveQuery(LineKind kind, const QString &expression, const QString &condition,
                                const QVariantList &params)
{
    return sumAcrossTableQuery(lineTable(kind == LineKind::InPatient), expression, condition, params);
}

Money sumAcrossArchive(ProcContext &ctx, LineKind kind, const QString &expression, const QString &condition,
                       const QVariantList &params)
{
    // Runs at once as a statement of its own, so CONDITION cannot name an enclosing query's
    // columns as it may in sumAcrossArchiveQuery; with no matching line the result is 0.
    return sumAcrossTable(ctx, lineTable(kind == LineKind::InPatient), expression, condition, params);
}


} // namespace srv::store
