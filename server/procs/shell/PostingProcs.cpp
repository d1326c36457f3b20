// Posting of ledger lines and the receivable record of a visit.

#include "server/procs/store/ProcArgs.h"
#include "server/procs/shell/ShellProcs.h"
#include "server/procs/store/LedgerStore.h"

namespace srv::shell {

using namespace srv::store;

namespace {

// The codes and numbers a window puts on a line (a slip or receipt number,
// a doctor's, exam's or company's code) run to a few dozen characters.
constexpr qsizetype kMaxLineText = 50;

// Argument I of a line, trimmed, refused when longer than any window sends.
QString lineText(ProcContext &ctx, const QVariantList &a, int i, const QString &what)
{
    const QString value = trimmed(a, i);
    if (value.size() > kMaxLineText)
        fail(ctx, QStringLiteral("the %1 '%2...' is %3 characters long; it holds at most %4")
                       .arg(what, value.left(20))
                       .arg(value.size())
                       .arg(kMaxLineText));
    return value;
}

// ---------------------------------------------------------------------------
// sp_ZEVA_SaveCharges: one charge, credit or package line (12 to 19 values).
void saveCharges(ProcContext &ctx, const QVariantList &a)
{
    const QString idNum = trimmed(a, 1);
    const QString revenueId = lineText(ctx, a, 4, QStringLiteral("revenue code"));
    const QString itemId = lineText(ctx, a, 5, QStringLiteral("item code"));
    const QString sentSide = trimmed(a, 10).toUpper();
    const PostingReads reads =
        readForPosting(ctx, idNum, revenueId, itemId, sentSide.isEmpty() || sentSide == QLatin1String("P"));
    refuseMissingVisit(ctx.procedure(), idNum, reads.visit);
    const Visit &visit = reads.visit;

    if (revenueId.isEmpty())
        fail(ctx, QStringLiteral("the revenue code is empty"));

    const RevenueCode &rev = reads.rev;
    const QString drCr = sentSide.isEmpty() ? rev.drCr : sentSide;
    // A code the file does not hold is refused here, before its side.
    QString lgrp = ledgerGroup(ctx, revenueId, drCr, rev);
    if (drCr != QLatin1String("D") && drCr != QLatin1String("C") && drCr != QLatin1String("P"))
        fail(ctx, QStringLiteral("entry type '%1' is not D, C or P").arg(text(a, 10)));

    // Every window sends a figure, 0.00 included: nothing is no amount.
    if (trimmed(a, 7).isEmpty())
        fail(ctx, QStringLiteral("the line has no amount (empty or NULL)"));
    Money amount = money(ctx, a, 7, QStringLiteral("amount"));
    const QString packageMarker = trimmed(a, 14).toUpper();
    // A package posting brings the bill to the package amount: its 'PK' line
    // bills the package items no charge covers, and its 'EP' line comes with
    // the breakdown's income (discount), the amount by which the items exceed
    // the package amount, which the bill takes off (stored negated, so a
    // discount is a negative adjustment).
    if (packageMarker == QLatin1String("PK") && drCr == QLatin1String("D")) {
        if (revenueId.compare(QLatin1String("PK"), Qt::CaseInsensitive) == 0)
            lgrp = QStringLiteral("H");
        else if (revenueId.compare(QLatin1String("EP"), Qt::CaseInsensitive) == 0)
            amount = -amount;
    }
    Money quantity = kMoneyScale;
    if (!trimmed(a, 6).isEmpty())
        quantity = money(ctx, a, 6, QStringLiteral("quantity"));
    // A take-back may count its units negative beside its negative amount;
    // a negative count of a charge is none.
    if (quantity < 0 && amount > 0)
        fail(ctx, QStringLiteral("the quantity %1 is negative while the amount %2 is not")
                       .arg(trimmed(a, 6), shownAmount(amount)));

    QString hospNum = lineText(ctx, a, 2, QStringLiteral("hospital number"));
    if (hospNum.isEmpty())
        hospNum = visit.hospNum;

    QString accountNum = lineText(ctx, a, 13, QStringLiteral("account"));
    if (accountNum.isEmpty())
        accountNum = visitAccount(ctx, visit);

    const QVariant disbursementDate = date(ctx, a, 17, QStringLiteral("disbursement date"));
    const QVariant orDate = date(ctx, a, 18, QStringLiteral("OR date"));

    const QString refNum = lineText(ctx, a, 3, QStringLiteral("document number"));

    LedgerLine line = visitLine(visit, revenueId, itemId, drCr, reads.description(itemId, drCr));
    line.hospNum = hospNum;
    line.refNum = refNum;
    line.quantity = quantity;
    line.amount = amount;
    line.lgrp = lgrp;
    line.arCode = lineText(ctx, a, 11, QStringLiteral("receivable code"));
    line.accountNum = accountNum;
    line.roomId = lineText(ctx, a, 9, QStringLiteral("room"));
    line.userId = trimmed(a, 8);
    line.postingGroup = packageMarker == QLatin1String("PK") ? QStringLiteral("PK") : QString();
    line.packageCode = lineText(ctx, a, 15, QStringLiteral("package code"));
    line.disbursementType = lineText(ctx, a, 16, QStringLiteral("disbursement type"));
    line.disbursementDate = disbursementDate;
    line.orDate = orDate;
    insertLine(ctx, visit.inPatient, line);

    // A deposit applied to fees ('AF') must be covered by what is left of the
    // visit's deposit ('DP' less 'AF'), so a stale list or a second
    // workstation cannot apply one deposit twice.
    if (revenueId.compare(QLatin1String("AF"), Qt::CaseInsensitive) == 0 && amount > 0) {
        const Money left = sumAcrossArchive(
            ctx, lineKind(visit.inPatient),
            QStringLiteral("CASE WHEN upper(l.RevenueID) = 'DP' THEN l.Amount ELSE -l.Amount END"),
            QStringLiteral("l.IDNum = ? AND upper(l.RevenueID) IN ('DP', 'AF')"), {visit.idNum});
        if (left < 0)
            fail(ctx, QStringLiteral("the deposit left on admission '%1' (%2) does not cover %3")
                           .arg(visit.idNum, moneyText(left + amount), moneyText(amount)));
    }
    // The visit's receivable record follows its lines, whoever posts them
    // (the salary-deduction posting keeps it the same way).
    refreshReceivable(ctx, visit.idNum, QVariant(), line.userId);
}

// ---------------------------------------------------------------------------
// spZeva_UpdateReceivableInfo '<IDNum>', <status | NULL | ''>, '<Emp>'
void updateReceivableInfo(ProcContext &ctx, const QVariantList &a)
{
    const QString idNum = trimmed(a, 0);
    const QString emp = trimmed(a, 2);
    refreshReceivable(ctx, idNum, isNull(a, 1) ? QVariant() : QVariant(trimmed(a, 1)), emp);
}

// ---------------------------------------------------------------------------
// sp_Zeva_ManualPosting: the visit's receivable record (14 or 18 values).
void manualPosting(ProcContext &ctx, const QVariantList &a)
{
    if (a.size() != 14 && a.size() != 18)
        fail(ctx, QStringLiteral("expects 14 or 18 values, got %1").arg(a.size()));
    const QString hospNum = trimmed(a, 0);
    const QString idNum = trimmed(a, 1);
    if (idNum.isEmpty())
        fail(ctx, QStringLiteral("the admission number is empty"));
    if (hospNum.isEmpty())
        fail(ctx, QStringLiteral("the hospital number is empty"));

    ReceivableEntry e;
    e.hospNum = hospNum;
    e.idNum = idNum;
    e.dcrDate = date(ctx, a, 2, QStringLiteral("discharge date"));
    e.billingDate = date(ctx, a, 3, QStringLiteral("billing date"));
    e.accountNum = trimmed(a, 4);
    e.dueDate = date(ctx, a, 5, QStringLiteral("due date"));
    e.guarantorName = text(a, 6);
    e.guarantorAddress = text(a, 7);
    e.guarantorEmployer = text(a, 8);
    e.guarantorTelNum = text(a, 9);
    e.employerAddress = text(a, 10);
    e.userId = trimmed(a, 11);
    e.admissionDate = date(ctx, a, 12, QStringLiteral("admission date"));
    e.age = trimmed(a, 13);
    e.full = a.size() == 18;
    if (e.full) {
        e.creditLimit = money(ctx, a, 14, QStringLiteral("credit limit"));
        e.card = money(ctx, a, 15, QStringLiteral("card"));
        e.check = money(ctx, a, 16, QStringLiteral("check"));
        e.loa = money(ctx, a, 17, QStringLiteral("LOA"));
    }
    saveReceivableEntry(ctx, e);
}

} // namespace

void registerPostingProcedures()
{
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("sp_ZEVA_SaveCharges"), 12, 19, saveCharges, ProcAccess::Writes);
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("spZeva_UpdateReceivableInfo"), 3, 3,
                      updateReceivableInfo, ProcAccess::Writes);
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("sp_Zeva_ManualPosting"), 14, 18, manualPosting, ProcAccess::Writes);
}

} // namespace srv::shell
