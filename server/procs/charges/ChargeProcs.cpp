// Charge entry's own procedures. The charge lines themselves go through
// sp_ZEVA_SaveCharges (shell); these add the VAT memo line that follows a
// doctor's fee and read back how a doctor payment was disbursed.

#include "server/procs/charges/ChargeProcs.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

namespace srv {

namespace {

using namespace srv::store;

// sp_ZEVA_SaveDoctor_Vat '<type>', '<IDNum>', '<HospNum>', '<RefNum>', 'VT',
//   '<doctor>', '<quantity>', '<VAT>', '<employee>', '<room>', 'P', '<AR code>', ''
// The VAT contained in a doctor's fee, as a memo line of the fee's doctor:
// it counts in no figure of the visit (ledger group V).
void saveDoctorVat(ProcContext &ctx, const QVariantList &a)
{
    const QString idNum = trimmed(a, 1);
    const Visit visit = requireVisit(ctx, idNum);
    QString revenueId = trimmed(a, 4);
    if (revenueId.isEmpty())
        revenueId = QStringLiteral("VT");
    const QString itemId = trimmed(a, 5);
    if (itemId.isEmpty())
        fail(ctx, QStringLiteral("the doctor code is empty"));

    QString drCr = trimmed(a, 10).toUpper();
    if (drCr.isEmpty())
        drCr = QStringLiteral("P");
    const RevenueCode rev = findRevenueCode(ctx, revenueId);

    LedgerLine line = visitLine(ctx, visit, revenueId, itemId, drCr, rev);
    if (!trimmed(a, 2).isEmpty())
        line.hospNum = trimmed(a, 2);
    line.refNum = trimmed(a, 3);
    line.quantity = trimmed(a, 6).isEmpty() ? kMoneyScale : money(ctx, a, 6, QStringLiteral("quantity"));
    line.amount = money(ctx, a, 7, QStringLiteral("VAT"));
    // Always a memo: the fee line already carries the gross amount.
    line.lgrp = QStringLiteral("V");
    line.arCode = trimmed(a, 11);
    line.accountNum = visitAccount(ctx, visit);
    line.roomId = trimmed(a, 9);
    line.userId = trimmed(a, 8);
    insertLine(ctx, visit.inPatient, line);
}

// sp_Zeva_GetDisbursementType '<IDNum>','<ItemID>','<DocNum>': DisbursementType
// and ARTransDate of the newest doctor payment (FP) of that doctor under that
// document on the visit; no row when there is none.
void getDisbursementType(ProcContext &ctx, const QVariantList &a)
{
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    ResultSet out;
    out.columns = {QStringLiteral("DisbursementType"), QStringLiteral("ARTransDate")};
    if (visit.found) {
        const QString table = store::allLinesTable(ctx, visit.inPatient);
        // The visit's index narrows the lines to one visit.
        const ResultSet r = ctx.query(
            QStringLiteral("SELECT coalesce(DisbursementType, '') AS DisbursementType, DisbursementDate AS ARTransDate "
                           "FROM %1 l WHERE IDNum = ? AND RevenueID = 'FP' AND ItemID = ? AND RefNum = ? "
                           "ORDER BY LineID DESC LIMIT 1")
                .arg(table),
            {visit.idNum, trimmed(a, 1), trimmed(a, 2)});
        for (const auto &row : r.rows)
            out.rows.push_back(row);
    }
    ctx.addResult(out);
}

} // namespace

void registerChargeProcs()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("sp_ZEVA_SaveDoctor_Vat"), 8, 13, saveDoctorVat, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_Zeva_GetDisbursementType"), 3, 3, getDisbursementType, ProcAccess::ReadOnly);
    registerChargeSideProcs();
    registerChargeLineReads();
    registerPackageProcs();
}

} // namespace srv
