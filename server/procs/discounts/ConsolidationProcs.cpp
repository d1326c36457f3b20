// Consolidation of a consultation's charges into an admission of the same
// patient: the one mover takes the consultation's lines into the admission's
// table marked with where they came from, so the ledger's unconsolidation can
// move them back, each line with what is kept beside it.

#include "server/procs/discounts/DiscountProcs.h"
#include "server/procs/store/LineMover.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

namespace srv {

namespace {

using namespace srv::store;

// sp_BILLING_LoadOPDCharges '<visit>': the consultation's lines as the
// consolidation window lists them, oldest first.
void loadOPDCharges(ProcContext &ctx, const QVariantList &a)
{
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    ResultSet out;
    out.columns = {QStringLiteral("TransDate"), QStringLiteral("Department"),  QStringLiteral("RefNum"),
                   QStringLiteral("RevenueID"), QStringLiteral("Quantity"),    QStringLiteral("Description"),
                   QStringLiteral("Amount")};
    // An unknown visit number is not an error here: the caller still gets the seven column names,
    // with no rows under them.
    if (visit.found) {
        // The left join keeps lines whose revenue code has no row in the revenue file; their
        // Department then shows the bare code. LineID settles the order of lines with the same
        // TransDate.
        const ResultSet r = ctx.query(
            QStringLiteral("SELECT l.TransDate, coalesce(c.Revenue, l.RevenueID) AS Department, coalesce(l.RefNum, '') AS RefNum, "
                           "l.RevenueID, l.Quantity, coalesce(l.Description, '') AS Description, l.NetAmount "
                           "FROM %1 l LEFT JOIN Build_File__tbCoRevenueCode c ON c.RevenueID = l.RevenueID "
                           "WHERE l.IDNum = ? ORDER BY l.TransDate, l.LineID")
                .arg(store::allLinesTable(ctx, visit.inPatient)),
            {visit.idNum});
        for (const auto &row : r.rows) {
            QVariantList values = row;
            // Positions 4 and 6 are Quantity and NetAmount in the SELECT above, so a change to its
            // column order must be carried over here and to the column names.
            values[4] = moneyValue(moneyFromColumn(row.at(4)));
            values[6] = moneyValue(moneyFromColumn(row.at(6)));
            out.rows.push_back(values);
        }
    }
    ctx.addResult(out);
}

// sp_BILLING_Consolidate '<admission>', '<visit>', '<HospNum>', '<amount>', '<Emp>'
void consolidate(ProcContext &ctx, const QVariantList &a)
{
    const QString user = userArg(ctx, a, 4);
    const QString admission = trimmed(a, 0);
    const QString opd = trimmed(a, 1);
    if (admission.isEmpty())
        fail(ctx, QStringLiteral("the admission number is empty"));
    if (opd.isEmpty())
        fail(ctx, QStringLiteral("the out-patient number is empty"));
    (void)money(ctx, a, 3, QStringLiteral("amount"));
    const Visit adm = findVisit(ctx, admission);
    if (!adm.found || !adm.inPatient)
        fail(ctx, QStringLiteral("'%1' is not an in-patient admission").arg(admission));
    const Visit out = findVisit(ctx, opd);
    if (!out.found || out.inPatient)
        fail(ctx, QStringLiteral("'%1' is not an out-patient visit").arg(opd));
    // The patient is compared through the hospital numbers the two visits carry, ignoring case and
    // outer spaces, so " a12" and "A12" count as the same patient.
    if (adm.hospNum.trimmed().compare(out.hospNum.trimmed(), Qt::CaseInsensitive) != 0)
        fail(ctx, QStringLiteral("visit '%1' is not of the admission's patient").arg(opd));
    // OPDIdnum holds a single visit number, so an admission takes one consultation at a time; a
    // second would overwrite the link to the first.
    const QString linked =
        str(scalar(ctx, QStringLiteral("SELECT OPDIdnum FROM Patient_Data__tbPatient WHERE IDNum = ?"), {adm.idNum})).trimmed();
    if (!linked.isEmpty())
        fail(ctx, QStringLiteral("admission '%1' already holds consolidated visit '%2'").arg(adm.idNum, linked));
    // The same link is checked from the other side: no admission at all may already name this
    // consultation.
    if (!scalar(ctx, QStringLiteral("SELECT IDNum FROM Patient_Data__tbPatient WHERE OPDIdnum = ?"), {out.idNum}).isNull())
        fail(ctx, QStringLiteral("visit '%1' is already consolidated").arg(out.idNum));

    LineMove move;
    move.procedure = ctx.procedure();
    move.operation = QStringLiteral("consolidation");
    move.userId = user;
    move.fromIdNum = out.idNum;
    move.toInPatient = true;
    move.toIdNum = adm.idNum;
    // Same value as fromIdNum: once the lines carry the admission's number, this mark is what
    // still tells them from the admission's own.
    move.consolidatedFrom = out.idNum;
    moveLines(ctx, move);
    // Written only after the move, this link is what both checks above look for, and what the
    // department listing follows to add the consultation's remaining lines.
    ctx.exec(QStringLiteral("UPDATE Patient_Data__tbPatient SET OPDIdnum = ? WHERE IDNum = ?"), {out.idNum, adm.idNum});
    // Both visits are refreshed, and only after the move, because it takes lines from one and
    // gives them to the other.
    refreshReceivable(ctx, adm.idNum, QVariant(), user);
    refreshReceivable(ctx, out.idNum, QVariant(), user);
}

} // namespace

// Called at the end of registerDiscountProcs, so these two procedures are registered along with
// the discount window's.
void registerConsolidationProcs()
{
    const QString b = QStringLiteral("Billing");
    registerProcedure(b, QStringLiteral("sp_BILLING_LoadOPDCharges"), 1, 1, loadOPDCharges, ProcAccess::ReadOnly);
    registerProcedure(b, QStringLiteral("sp_BILLING_Consolidate"), 5, 5, consolidate, ProcAccess::Writes);
}

} // namespace srv
