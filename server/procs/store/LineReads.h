#pragma once
// Reading ledger lines: which lines are a visit's, or a period's. Only the
// store knows where a line lives (the live table or its archive); a
// procedure reads lines through these, never naming a table.
#include "server/procs/store/Visits.h"

#include <QHash>
#include <QList>

namespace srv::store {

// Which lines a reader reads: a kind's, in-patient or out-patient. The
// tables they lie in are the store's own (LineTables.h).
enum class LineKind { OutPatient, InPatient };
constexpr LineKind lineKind(bool inPatient) { return inPatient ? LineKind::InPatient : LineKind::OutPatient; }

// A visit's lines are those of its line table and those that housekeeping
// (the transfer of old transactions, the closing transfers, purging) moved
// to the table's archive, "<table>Old": the same columns, the same numbers,
// still the visit's. So a housekeeping move changes no figure, every
// balance, as-of figure, limit and start date reads the two together, each
// half through its own index, through one of these (the housekeeping-reads
// test runs every read-only procedure before and after each move):
//  - acrossArchive, sumAcrossArchiveQuery, sumAcrossArchive: a query, or a
//    sum, over the lines meeting a condition (a visit, a reference);
//  - linesAcrossArchive: those lines as the source of a query that groups
//    or joins them;
//  - VisitSums (readVisitSums, archivedVisitSums): a read of many visits,
//    each with sums of its lines, and onLineHalf for such a read of
//    another kind: once over each half, the figures added; archivedSumSql
//    for the archive's half read beside the live one (the aging);
//  - periodLineTable: the lines of a report period.

// Every column of a line, in one order for both tables and their archives.
QString lineColumns();
// The line table a report over a period starting at FROM reads in a query
// of its own, for its FROM clause, without an alias: the query writes its
// own after it ("FROM %1 l" serves "<table> l" and "(... UNION ALL ...) l"
// alike). The live table alone while the archive of that kind holds no line
// dated on or after FROM; otherwise the live table and the whole archive
// together, whichever run moved those lines there (the transfer of old
// transactions, purging, a closing transfer), so the period reads as it did
// before they moved (the archive keeps the lines' numbers and columns). It
// bounds nothing: the report's WHERE bounds the period. The figures of given
// visits read through acrossArchive, each half through its visit index.
QString periodLineTable(ProcContext &ctx, bool inPatient, const QVariant &from);
// The same for a read of given visits' lines or given references whatever
// their dates: the live table alone while its archive holds no line, else
// both. The query's WHERE must name an indexed column (the visit, the
// reference), which each half is then read through.
QString allLinesTable(ProcContext &ctx, bool inPatient);

// Whether housekeeping moved any of the visit's lines to the archive.
bool visitHasArchivedLines(ProcContext &ctx, const Visit &visit);

// A query over the lines of KIND and over those purging or a closing
// transfer moved to its archive, which are still their visit's: PART (with
// %1 for the table) once over each, joined by UNION ALL, each half filtered
// by its own WHERE so each reads through the table's index; PARAMS are bound
// for each half. LIVEONLY (with LIVEPARAMS) narrows the live half alone,
// e.g. " AND LineID <> ?" to leave out a line just written there.
struct LineQuery {
    QString sql;
    QVariantList params;
};
LineQuery acrossArchive(const QString &part, LineKind kind, const QVariantList &params,
                        const QString &liveOnly = QString(), const QVariantList &liveParams = QVariantList());
// The lines of KIND meeting CONDITION (on the line's own columns: the
// visit, a reference; it must name an indexed one), those in its archive
// included, as the source of a FROM clause, "(... UNION ALL ...)" to be
// given an alias: COLUMNS (every column by default) of each half.
LineQuery linesAcrossArchive(LineKind kind, const QString &condition, const QVariantList &params,
                             const QString &columns = QString());
// The lines of one visit the same way (CONDITION, when given, AND-ed to the
// visit's, e.g. " AND LGRP = 'F'"); the visit is read through its index.
LineQuery visitLines(const Visit &visit, const QString &condition = QString(), const QString &columns = QString());
// The sum of EXPRESSION over the lines (alias l) of KIND meeting CONDITION,
// those in its archive included, as one scalar query; CONDITION may name
// the columns of an enclosing query, so the query can stand as a column of
// it (e.g. "l.IDNum = p.IDNum", read through each table's visit index).
LineQuery sumAcrossArchiveQuery(LineKind kind, const QString &expression, const QString &condition,
                                const QVariantList &params);
// That sum, read.
Money sumAcrossArchive(ProcContext &ctx, LineKind kind, const QString &expression, const QString &condition,
                       const QVariantList &params);

// The archive's half of a sum over a visit's lines, as a correlated
// subquery that a read of many visits (the visits leading) adds to its live
// sum: EXPRESSION over the archived lines (alias o) meeting CONDITION, which
// names the visit ("o.IDNum = p.IDNum AND o.TransDate < ?", PARAMS bound),
// found by one search of the archive's visit index per visit; 0 when there
// is none. For a large report that reads its visits in pieces side by side,
// where a second read of the archive (VisitSums) would walk every visit
// again. Whether the archive holds any line is asked inside the statement,
// once per run (an uncorrelated subquery, one search of its date index):
// an empty archive is then searched for no visit, and the report needs no
// read of its own first, which would take the procedure's snapshot before
// the reads side by side could share it.
LineQuery archivedSumSql(bool inPatient, const QString &expression, const QString &condition,
                         const QVariantList &params);
// That question alone, as a condition for a statement: whether the archive
// of the kind holds any line (archiveHoldsLines), asked once per run.
LineQuery archiveHoldsLinesSql(bool inPatient);
// SQL naming a kind's lines "{lines}", over one half: the live table, or
// with ARCHIVE its archive. For a read done once over each half whose
// figures are added (VisitSums below; a listing's figures by document).
QString onLineHalf(const QString &sql, bool inPatient, bool archive);
// A read of many visits (alias p), each with sums of its lines (alias l):
// SQL joins the lines as "LEFT JOIN {lines} l ON l.IDNum = p.IDNum ..." and
// groups by the visit; its filters are on the visits, never on the sums.
// It is read over the live table (LEFT JOIN: every visit, with lines or
// none) and, when the archive of the kind holds a line, over the archive
// (the visits leading again, the archive searched through its visit
// index), whose SUMS columns are added into the live row of the same visit
// (the KEYS columns); a visit whose archived sums are all 0 adds nothing
// and counts as having none there. A large
// report reads the live rows its own way (in pieces, side by side) and adds
// the archived sums to each (archivedVisitSums); the others read both at
// once (readVisitSums).
struct VisitSums {
    QString sql;
    QVariantList params;
    QList<int> keys{0};
    QList<int> sums;
};
// The live read's text and values.
ProcContext::Query liveVisitSums(bool inPatient, const VisitSums &read);
class ArchivedVisitSums {
public:
    bool empty() const { return m_byVisit.isEmpty(); }
    // Adds what the archive holds for ROW's visit into its sums; false when
    // it holds nothing for it.
    bool addTo(RowRef row) const;
    QString keyOf(RowView row) const;

private:
    friend ArchivedVisitSums archivedVisitSums(ProcContext &ctx, bool inPatient, const VisitSums &read);
    QList<int> m_keys, m_sums;
    QHash<QString, QList<Money>> m_byVisit;
};
// The archived half: nothing (no read) when the archive holds no line.
ArchivedVisitSums archivedVisitSums(ProcContext &ctx, bool inPatient, const VisitSums &read);
// The live rows with the archived sums added, in the live read's order.
ResultSet readVisitSums(ProcContext &ctx, bool inPatient, const VisitSums &read);
// Whether the archive of the kind holds any line.
bool archiveHoldsLines(ProcContext &ctx, bool inPatient);

} // namespace srv::store
