#pragma once
// The one mover of ledger lines. A line keeps one identity from its posting
// to its end; what other subsystems keep beside it goes where it goes, or
// the move is refused, naming what holds it, and nothing is changed.
//
// Into the archive of its own kind a line keeps its number (numbers are
// never handed out twice, so the archive's numbers are the line's). Into the
// other kind's table it gets that table's next number, and the mover
// carries what names it by (kind, number): the commission run that paid it
// and the disbursement that stamped it; the move is recorded with both
// numbers. The discount window's saved details go with the lines of their
// reference (same rows, the receiving visit's key), and a loyalty
// redemption with the credit it was posted with. Refused while:
// - interest charged on the visit the lines leave still stands (interest is
//   reckoned per visit; taken-back charges go along with their record);
// - a commission run recorded before paid lines were kept paid the visit's
//   exams of a moved code whole;
// - a doctor's fee among the lines is set in part to another payer;
// - part of a visit's lines leave it, and a discount (the discount window's
//   postings) or interest was posted on the visit since they came in: it
//   was computed over them;
// - lines the move would take were moved to the archive of their kind;
// - a discount reference whose details go along keeps lines on the visit
//   the others leave, or a loyalty holder's credits would be divided;
// - either visit is on an open statement of a payer the move would leave
//   owing less than the statement bills (as for a change of account).

#include "server/procs/store/LedgerStore.h"

namespace srv::store {

struct LineMove {
    QString procedure;   // the procedure moving them, for its messages
    QString operation;   // what the move is, as recorded ("consolidation", ...)
    QString userId;
    bool fromInPatient = false;
    QString fromIdNum;
    // Narrows the visit's lines ("ConsolidatedFrom = ?"); empty for all of them.
    QString condition;
    QVariantList conditionParams;
    // The archive of the lines' own kind (same visit), or a visit's live table.
    bool toArchive = false;
    bool toInPatient = false;
    QString toIdNum;
    QVariant consolidatedFrom; // what the moved lines' ConsolidatedFrom becomes
};

// Moves the lines; returns how many moved. Throws (fail) when refused.
qint64 moveLines(ProcContext &ctx, const LineMove &move);

// Housekeeping's move of whole settled visits into the archive of their
// kind, a piece at a time. A visit is settled when all its lines, live and
// archived, add up to nothing and none is dated on or after LATERTHAN; only
// visits with live lines count. It belongs to the period in which it was
// settled: its discharge or its last line, live or archived, whichever
// came later, lies on or after SETTLEDFROM (empty: no lower bound), so
// consecutive periods take every settled visit once. The visits (alias p)
// are those VISITFILTER (with its PARAMS) picks, read by discharge date and
// number a chunk at a time (so a piece stops early): with SETTLEDFROM,
// those discharged before it with a line, live or archived, on or after it
// and before LATERTHAN (found from those lines through their date index),
// then those discharged on or after it (the visit table's discharge
// index); without, all of them through that index. Each chunk's lines are
// summed by visit, at most LIMIT of them:
// LIMIT 0 moves nothing and counts what would move; a negative LIMIT takes
// all. A piece reads at most READLIMIT visits (negative: no bound; checked
// after each chunk), so a piece finding nothing to move does not read the
// whole period either.
// The piece copies each settled visit's lines whole and deletes them by the
// same list of visits, failing whole should the counts differ, so it moves
// every line of a visit or none; the archive keeps the lines' numbers.
// AFTER (a discharge date-time and visit, as a piece's NEXT gave them) skips
// the visits up to it in that order, so a run's next piece does not read
// again the visits an earlier one passed over; empty starts at the first.
struct SettledPiece {
    bool inPatient = false;
    QString visitFilter;
    QVariantList filterParams;
    QString laterThan;
    QString settledFrom;
    qint64 limit = -1;
    qint64 readLimit = -1;
    QVariant afterDischarge;
    QString afterVisit;
};
struct SettledMoved {
    qint64 visits = 0;
    qint64 lines = 0;
    qint64 read = 0; // visits read
    // Where the next piece goes on: the last visit moved when the piece
    // took its count, else the last read when it reached its read limit;
    // no visit when every visit was read.
    QVariant nextDischarge;
    QString nextVisit;
};
// What a piece of LIMIT visits may read: eight times its count, so a piece
// that finds few to move takes about as long as one that fills.
qint64 settledReadLimit(qint64 limit);
SettledMoved archiveSettledPiece(ProcContext &ctx, const SettledPiece &piece);

} // namespace srv::store
