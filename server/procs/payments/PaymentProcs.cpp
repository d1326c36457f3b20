// Receipt maintenance on Billing..tbCashORMaster. The allocated amount of a
// receipt is the sum of its 'S' ledger lines (both line tables), read through
// the RefNum index.

#include "server/procs/payments/PaymentProcs.h"
#include "server/procs/payments/AllocationProcs.h"
#include "server/procs/payments/AllocationSearchProcs.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

namespace srv {

namespace {

using namespace srv::store;

// sp_ZEVA_LoadLumpsum '<OR number>': the receipt with its collector's and
// account's names; no row for an unknown receipt.
void loadLumpsum(ProcContext &ctx, const QVariantList &a)
{
    ResultSet out = ctx.query(
        QStringLiteral("SELECT r.RefNum, r.CollectorID, c.CollectorName, r.AccountNum, "
                       "coalesce(co.Company, CASE WHEN pm.HospNum IS NULL THEN NULL ELSE %1 END) AS Company, "
                       "r.Transdate, r.Amount "
                       "FROM Billing__tbCashORMaster r "
                       "LEFT JOIN Billing__tbCashCollector c ON c.CollectorID = r.CollectorID "
                       "LEFT JOIN Build_File__tbCoCompany co ON co.AccountNum = r.AccountNum "
                       "LEFT JOIN Patient_Data__tbMaster pm ON pm.HospNum = r.AccountNum "
                       "WHERE r.RefNum = ?")
            .arg(lastFirstSql(u"pm")),
        {trimmed(a, 0)});
    out.columns = {QStringLiteral("RefNum"),    QStringLiteral("CollectorID"), QStringLiteral("CollectorName"),
                   QStringLiteral("AccountNum"), QStringLiteral("Company"),     QStringLiteral("TransDate"),
                   QStringLiteral("Amount")};
    ctx.addResult(out);
}

// sp_ZEVA_UpdateORData '<OR number>', '<account>', '<collector>', '<OR date>':
// corrects the receipt's account, collector and date. The account must be a
// payer on file (a company or a patient's hospital number) and the collector
// a collector on file.
void updateORData(ProcContext &ctx, const QVariantList &a)
{
    const QString refNum = trimmed(a, 0);
    const QString account = trimmed(a, 1);
    const QString collector = trimmed(a, 2);
    const QVariant when = date(ctx, a, 3, QStringLiteral("OR date"));
    if (scalar(ctx, QStringLiteral("SELECT RefNum FROM Billing__tbCashORMaster WHERE RefNum = ?"), {refNum}).isNull())
        fail(ctx, QStringLiteral("OR number '%1' does not exist").arg(refNum));
    if (when.isNull())
        fail(ctx, QStringLiteral("the OR date is missing"));
    const bool company =
        !scalar(ctx, QStringLiteral("SELECT AccountNum FROM Build_File__tbCoCompany WHERE AccountNum = ?"), {account})
             .isNull();
    const bool patient =
        !company
        && !scalar(ctx, QStringLiteral("SELECT HospNum FROM Patient_Data__tbMaster WHERE HospNum = ?"), {account}).isNull();
    if (account.isEmpty() || (!company && !patient))
        fail(ctx, QStringLiteral("account '%1' does not exist").arg(account));
    if (collector.isEmpty()
        || scalar(ctx, QStringLiteral("SELECT CollectorID FROM Billing__tbCashCollector WHERE CollectorID = ?"),
                  {collector})
               .isNull())
        fail(ctx, QStringLiteral("collector '%1' does not exist").arg(collector));
    ctx.exec(QStringLiteral("UPDATE Billing__tbCashORMaster SET AccountNum = ?, CollectorID = ?, Transdate = ? "
                            "WHERE RefNum = ?"),
             {account, collector, when, refNum});
}

// sp_ZEVA_SearchRefNum '<reference number>': a row when a receipt or a
// ledger line carries the number.
void searchRefNum(ProcContext &ctx, const QVariantList &a)
{
    const QString ref = trimmed(a, 0);
    ResultSet out;
    out.columns = {QStringLiteral("RefNum")};
    if (!ref.isEmpty()) {
        const QVariant hit = scalar(
            ctx,
            QStringLiteral("SELECT v.RefNum FROM (SELECT RefNum FROM Billing__tbCashORMaster WHERE RefNum = ? "
                           "UNION ALL SELECT RefNum FROM %1 l WHERE RefNum = ? "
                           "UNION ALL SELECT RefNum FROM %2 o WHERE RefNum = ?) AS v LIMIT 1")
                .arg(allLinesTable(ctx, true), allLinesTable(ctx, false)),
            {ref, ref, ref});
        if (!hit.isNull())
            out.rows.push_back({str(hit)});
    }
    ctx.addResult(out);
}

// sp_ZEVA_SearchlumpSum '<reference number>': the payment (RefNum, Amount)
// of a valid receipt; no row for an unknown or cancelled one.
void searchLumpsum(ProcContext &ctx, const QVariantList &a)
{
    ResultSet out = ctx.query(QStringLiteral("SELECT RefNum, Amount FROM Billing__tbCashORMaster "
                                             "WHERE RefNum = ? AND coalesce(Status, '') <> 'C'"),
                              {trimmed(a, 0)});
    out.columns = {QStringLiteral("RefNum"), QStringLiteral("Amount")};
    ctx.addResult(out);
}

// sp_ZEVA_UpdateLumpsum '<reference number>', '<amount>': the payment's new
// amount. A blank, negative or non-numeric amount is refused, and so is one
// below what is already allocated from the receipt.
void updateLumpsum(ProcContext &ctx, const QVariantList &a)
{
    const QString refNum = trimmed(a, 0);
    if (trimmed(a, 1).isEmpty())
        fail(ctx, QStringLiteral("the amount is missing"));
    const Money amount = money(ctx, a, 1, QStringLiteral("amount"));
    if (amount < 0)
        fail(ctx, QStringLiteral("the amount may not be negative"));
    if (scalar(ctx, QStringLiteral("SELECT RefNum FROM Billing__tbCashORMaster WHERE RefNum = ? AND coalesce(Status, '') <> 'C'"),
               {refNum})
            .isNull())
        fail(ctx, QStringLiteral("payment '%1' does not exist").arg(refNum));
    const Money allocated = receiptAllocated(ctx, refNum);
    if (amount < allocated)
        fail(ctx, QStringLiteral("the amount is below the %1 already allocated").arg(moneyText(allocated)));
    ctx.exec(QStringLiteral("UPDATE Billing__tbCashORMaster SET Amount = ?, LumpSumAmount = ? WHERE RefNum = ?"),
             {moneyValue(amount), moneyValue(amount), refNum});
}

} // namespace

void registerPaymentProcs()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("sp_ZEVA_LoadLumpsum"), 1, 1, loadLumpsum, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_ZEVA_UpdateORData"), 4, 4, updateORData, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_ZEVA_SearchRefNum"), 1, 1, searchRefNum, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_ZEVA_SearchlumpSum"), 1, 1, searchLumpsum, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_ZEVA_UpdateLumpsum"), 2, 2, updateLumpsum, ProcAccess::Writes);
    registerAllocationProcs();
    registerAllocationSearchProcs();
}

} // namespace srv
