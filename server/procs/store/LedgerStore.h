#pragma once
// Reads and writes of the receivable stores every procedure shares: visits,
// revenue codes, ledger lines and the receivable record.

#include "server/procs/store/ProcArgs.h"

#include <QHash>
#include <QList>

namespace srv::store {

struct Visit {
    bool found = false;
    bool inPatient = false; // all-digit IDNum: tbPatient, else tbOutPatient
    QString idNum;
    QString hospNum;
    QString accountNum;
};

// A column's text, empty for NULL.
QString str(const QVariant &v);
// The ledger line table of a visit: in-patient or out-patient lines. A
// writer names it; a reader of a visit's or a period's lines reads it with
// its archive through one of the readers below.
QString lineTable(bool inPatient);

// ---- which lines are a visit's, or a period's --------------------------------
// A visit's lines are those of its line table and those that housekeeping
// (the transfer of old transactions, the closing transfers, purging) moved
// to the table's archive, "<table>Old": the same columns, the same numbers,
// still the visit's. So a housekeeping move changes no figure, every
// balance, as-of figure, limit and start date reads the two together, each
// half through its own index, through one of these (the rules test refuses
// a procedure that sums a live line table by itself):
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
// of its own, for its FROM clause ("<table> l" and "(... UNION ALL ...) l"
// alike): the live table alone while the archive of that kind holds no line
// dated on or after FROM; otherwise the live table and the whole archive
// together, whichever run moved those lines there (the transfer of old
// transactions, purging, a closing transfer), so the period reads as it did
// before they moved (the archive keeps the lines' numbers and columns). It
// bounds nothing: the report's WHERE bounds the period. The figures of given
// visits read through acrossArchive, each half through its visit index.
QString periodLineTable(ProcContext &ctx, bool inPatient, const QVariant &from);
// A query over the lines of TABLE and over those purging or a closing
// transfer moved to its archive, which are still their visit's: PART (with
// %1 for the table) once over each, joined by UNION ALL, each half filtered
// by its own WHERE so each reads through the table's index; PARAMS are bound
// for each half. LIVEONLY (with LIVEPARAMS) narrows the live half alone,
// e.g. " AND LineID <> ?" to leave out a line just written there.
struct LineQuery {
    QString sql;
    QVariantList params;
};
LineQuery acrossArchive(const QString &part, const QString &table, const QVariantList &params,
                        const QString &liveOnly = QString(), const QVariantList &liveParams = QVariantList());
// The lines of TABLE meeting CONDITION (on the line's own columns: the
// visit, a reference; it must name an indexed one), those in its archive
// included, as the source of a FROM clause, "(... UNION ALL ...)" to be
// given an alias: COLUMNS (every column by default) of each half.
LineQuery linesAcrossArchive(const QString &table, const QString &condition, const QVariantList &params,
                             const QString &columns = QString());
// The lines of one visit the same way (CONDITION, when given, AND-ed to the
// visit's, e.g. " AND LGRP = 'F'"); the visit is read through its index.
LineQuery visitLines(const Visit &visit, const QString &condition = QString(), const QString &columns = QString());
// The sum of EXPRESSION over the lines (alias l) of TABLE meeting CONDITION,
// those in its archive included, as one scalar query; CONDITION may name
// the columns of an enclosing query, so the query can stand as a column of
// it (e.g. "l.IDNum = p.IDNum", read through each table's visit index).
LineQuery sumAcrossArchiveQuery(const QString &table, const QString &expression, const QString &condition,
                                const QVariantList &params);
// That sum, read.
Money sumAcrossArchive(ProcContext &ctx, const QString &table, const QString &expression, const QString &condition,
                       const QVariantList &params);

// The archive's half of a sum over a visit's lines, as a correlated
// subquery that a read of many visits (the visits leading) adds to its live
// sum: EXPRESSION over the archived lines (alias o) meeting CONDITION, which
// names the visit ("o.IDNum = p.IDNum AND o.TransDate < ?"), found by one
// search of the archive's visit index per visit; 0 when there is none. For a
// large report that reads its visits in pieces side by side, where a second
// read of the archive (VisitSums) would walk every visit again; asked for
// only when the archive holds a line (archiveHoldsLines).
QString archivedSumSql(bool inPatient, const QString &expression, const QString &condition);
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

// The visit table: in-patient or out-patient visits.
QString visitTable(bool inPatient);

// SQL for a person's name as "LAST, FIRST MIDDLE" from the LastName,
// FirstName and MiddleName columns of the row aliased ALIAS (a patient's
// master-file row, a doctor's): a missing part counts as blank and blanks at
// either end are trimmed ("DOE, JOHN" without a middle name).
QString fullNameSql(QStringView alias);

// The in-patient test of a visit number: all digits.
bool isInPatientNumber(const QString &idNum);
Visit findVisit(ProcContext &ctx, const QString &idNum);
// The visit a procedure works on; refuses an empty or unknown number.
Visit requireVisit(ProcContext &ctx, const QString &procedure, const QString &idNum);
// The same, refused in the name of the procedure CTX runs.
Visit requireVisit(ProcContext &ctx, const QString &idNum);
// The payer of a visit's lines when the caller names none: the receivable
// record's account, else the visit's, both read as they stand now (never
// the account VISIT was read with).
QString visitAccount(ProcContext &ctx, const Visit &visit);

struct RevenueCode {
    bool found = false;
    QString drCr;
    QString lgrp;
    QString itemName;
};
RevenueCode findRevenueCode(ProcContext &ctx, const QString &revenueId);
// Ledger group of a code missing from the revenue file.
QString defaultLgrp(const QString &drCr);
QString lineDescription(ProcContext &ctx, const QString &revenueId, const QString &itemId,
                        const QString &drCr, const RevenueCode &rev);

struct LedgerLine {
    QString idNum, hospNum, refNum, revenueId, itemId, description;
    Money quantity = kMoneyScale;
    Money amount = 0;
    QString drCr, lgrp, arCode, accountNum, roomId, userId;
    QString postingGroup, packageCode, disbursementType;
    QVariant disbursementDate, orDate; // ISO text or null
    // The line's date-time (ISO text); null: the moment of posting.
    QVariant transDate;
    // The posting procedure's call carries no user (the PhilHealth
    // deduction): the line is stored without one. Every other line names a
    // user on file.
    bool withoutUser = false;
};
// A new line of VISIT under revenue code REVENUEID (REV, as found) and ITEMID
// on side DRCR: the visit's numbers, the code, the item, the side and the
// description the ledgers show (lineDescription). The posting fills in the
// rest (amount, ledger group, payer, user, ...) before insertLine.
LedgerLine visitLine(ProcContext &ctx, const Visit &visit, const QString &revenueId, const QString &itemId,
                     const QString &drCr, const RevenueCode &rev);
// The one guarded insert: writes one line into the visit's line table and
// returns its LineID. Every writer of ledger lines goes through it, so its
// rules hold whatever procedure posts (docs/data-model.md, "The one guarded
// insert"): no text holds a NUL; the line names a user on file (unless
// the procedure's call carries none); a refund line ("RV", "99", and the other
// codes under a voucher number) matches its stored voucher once and to the
// cent; a salary deduction ("SD", "SF") in any entry type is whole cents,
// never more than what is left of the part it takes from, and a
// cancellation never more than stands deducted; and the visit's figures
// stay exact (checkVisitExact). A refused line leaves nothing written.
qint64 insertLine(ProcContext &ctx, bool inPatient, const LedgerLine &line);

// A figure with decimals is stored with 15 digits at most: every sum of a
// visit's lines (bill, fees, payments, any part of them) has no more
// decimals than its line with the most (D), so it stays readable while the
// sizes of the lines add up to less than 10^(15 - D) (99,999,999,999.9999
// with four decimals). Throws naming the visit when they do not; whole
// amounts alone are bound by the money range.
void checkVisitExact(ProcContext &ctx, bool inPatient, const QString &idNum);

// What the visit still owes the hospital (bill part 'H'), from its lines.
Money openHospitalBill(ProcContext &ctx, const Visit &visit);
// What the visit still owes one doctor (bill part 'P' with the doctor in
// ItemID), from its lines.
Money openDoctorFee(ProcContext &ctx, const Visit &visit, const QString &doctor);

struct Figures {
    Money hospitalBill = 0, profFee = 0, medicare = 0, totalPayment = 0, balance = 0;
};
// The figures of a visit, summed exactly from its lines (those moved to the
// archive of its kind included); with BEFORE (a stored date-time, exclusive)
// from the lines posted before it.
Figures visitFigures(ProcContext &ctx, const Visit &visit, const QString &before = QString());
// Adds one line (its LGRP and NetAmount columns) to F.
void addToFigures(Figures &f, const QVariant &lgrp, const QVariant &netAmount);

// Refuses an empty user code, or one that names no user of the program:
// the code a procedure stores as who did it. Returns the code as it stands
// on file (the check ignores the letter case; what is stored never does),
// the one to store. The stores below check the user they write and store
// that code (insertLine, refreshReceivable, saveReceivableEntry); a
// procedure storing one elsewhere calls this first and stores what it
// returns.
QString requireUser(ProcContext &ctx, const QString &procedure, const QString &employeeId);
QString requireUser(ProcContext &ctx, const QString &employeeId);
// Argument I (trimmed) as the user who does what PROCEDURE stores, refused
// as requireUser does; the code as on file.
QString userArg(ProcContext &ctx, const QString &procedure, const QVariantList &args, int i);
QString userArg(ProcContext &ctx, const QVariantList &args, int i);

// "LAST, FIRST M." of a user, or '' when the code is unknown.
QString employeeName(ProcContext &ctx, const QString &employeeId);

// Recomputes the receivable record's cached figures from the lines and stamps
// the update with the user (refused unless on file; WITHOUTUSER where the
// procedure's call carries none); STATUS '0'/'1'/'2' is stored, anything else leaves it. No
// receivable record: nothing happens.
void refreshReceivable(ProcContext &ctx, const QString &idNum, const QVariant &status,
                       const QString &employeeId, bool withoutUser = false);

struct ReceivableEntry {
    QString hospNum, idNum, accountNum, age, userId;
    QVariant dcrDate, billingDate, dueDate, admissionDate;
    QString guarantorName, guarantorAddress, guarantorEmployer, guarantorTelNum, employerAddress;
    bool full = false; // the 18-value form carries the credit values
    Money creditLimit = 0, card = 0, check = 0, loa = 0;
};
void saveReceivableEntry(ProcContext &ctx, const ReceivableEntry &e);

} // namespace srv::store
