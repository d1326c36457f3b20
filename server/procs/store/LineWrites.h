#pragma once
// Writing ledger lines: the revenue codes a line is posted under and the
// one guarded insert. What is kept beside a line moves through the one
// mover (LineMover.h).
#include "server/procs/store/LineReads.h"
#include "server/procs/store/Visits.h"

namespace srv::store {

struct RevenueCode {
    bool found = false;
    QString drCr;
    QString lgrp;
    QString itemName;
};
RevenueCode findRevenueCode(ProcContext &ctx, const QString &revenueId);
// The ledger group a line of REVENUEID (REV, as found) posts under on side
// DRCR, for every procedure that posts one: the file's group when the file
// names one and gives the code that side; else MEANT, the group the
// procedure posts the code for (a payment's 'S', PhilHealth's 'M'), when it
// has one; else the side's own group, 'H' for D, 'F' for P, 'A' for C. An
// empty group on file is none (a fee line without 'F' would lower the
// bill). A code neither on file nor meant by its procedure is refused: its
// line would land in a group nobody chose.
QString ledgerGroup(ProcContext &ctx, const QString &revenueId, const QString &drCr, const RevenueCode &rev,
                    const QString &meant = {});
QString lineDescription(ProcContext &ctx, const QString &revenueId, const QString &itemId,
                        const QString &drCr, const RevenueCode &rev);

// What posting one line reads before it writes, sent together (one round
// trip on PostgreSQL): the visit (not yet refused when missing), the
// revenue code, and for an item the doctor and the exam it may name.
struct PostingReads {
    Visit visit;
    RevenueCode rev;
    QString doctor, exam;
    bool doctorFound = false, examFound = false;
    // lineDescription's answer for the line's side DRCR.
    QString description(const QString &itemId, const QString &drCr) const;
};
// MAYBEDOCTOR: the line may be a doctor's ('P' sent, or no side sent and
// the code's own taken), so the doctor is read too; else the posting's
// one hot path reads no doctor it cannot name.
PostingReads readForPosting(ProcContext &ctx, const QString &idNum, const QString &revenueId, const QString &itemId,
                            bool mayBeDoctor);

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
// The same with the description already known (PostingReads::description).
LedgerLine visitLine(const Visit &visit, const QString &revenueId, const QString &itemId, const QString &drCr,
                     const QString &description);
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

// Sets what is kept beside lines (a disbursement's stamp, a payer, the mark
// of a consolidation) wherever they lie, the line keeping its number: SET
// ("DocNumber = ?, DocPostingDate = ?") on the lines of KIND meeting WHERE
// (on an indexed column: a line's number, a reference), in the live table
// and in its archive, SETPARAMS then WHEREPARAMS bound for each. Returns how
// many lines changed.
long long stampLines(ProcContext &ctx, LineKind kind, const QString &set, const QVariantList &setParams,
                     const QString &where, const QVariantList &whereParams);
// Takes back live lines of KIND meeting WHERE (the charge entry's removal of
// a doctor's fee lines). An archived line is a settled visit's and is never
// taken back. Returns how many lines went.
long long removeLiveLines(ProcContext &ctx, LineKind kind, const QString &where, const QVariantList &params);
// Charges the live lines of KIND on slip REF to ACCOUNT (the change of a
// charge slip's account). Lines moved to the archive with a settled stretch
// of their visit keep their payer, as an archived line keeps all it holds.
// Returns how many lines changed.
long long chargeLiveSlipLines(ProcContext &ctx, LineKind kind, const QString &ref, const QString &account);

} // namespace srv::store
