// Package deals: the package's items, the visit's charges that count toward
// it, the recorded package rows and the reversal of an earlier package
// posting. The money of a package is ledger lines (posting group 'PK');
// Billing..tbPackage_Transaction only records what the clerk saw.

#include "server/procs/charges/ChargeProcs.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

namespace srv {

namespace {

using namespace srv::store;

// The ten-column layout the package window shows for a charge (its row
// heading column is the grid's own).
const QStringList &chargeColumns()
{
    static const QStringList c{QStringLiteral("RevID"),    QStringLiteral("Code"),     QStringLiteral("Description"),
                               QStringLiteral("Amount"),   QStringLiteral("Qty"),      QStringLiteral("RefNum"),
                               QStringLiteral("UserID"),   QStringLiteral("TransDate"), QStringLiteral("GroupCode")};
    return c;
}

// One row per charge (slip, revenue and item code) of the visit still on the
// bill: hospital charges and doctors' fees, package postings left out. The
// amount is the charge's net after corrections; a charge corrected to nothing
// is no charge. PACKAGE non-empty keeps the charges of that package's items
// and gives each the item's group code.
ResultSet visitCharges(ProcContext &ctx, const Visit &visit, const QString &package)
{
    const bool byPackage = !package.isEmpty();
    const QString join = byPackage
        ? QStringLiteral("JOIN (SELECT coalesce(RevenueID, '') AS RevenueID, coalesce(ItemID, '') AS ItemID, "
                         "max(coalesce(GroupCode, '')) AS GroupCode FROM Build_File__tbcoadmpackage_items "
                         "WHERE packageid = ? GROUP BY coalesce(RevenueID, ''), coalesce(ItemID, '')) AS i "
                         "ON i.RevenueID = l.RevenueID AND i.ItemID = coalesce(l.ItemID, '') ")
        : QString();
    const QString group = byPackage ? QStringLiteral("max(i.GroupCode)") : QStringLiteral("''");
    // The visit's lines, those housekeeping moved to the archive included.
    const LineQuery lines = visitLines(visit, QStringLiteral(" AND LGRP IN ('H', 'F') AND coalesce(PostingGroup, '') <> 'PK'"));
    QVariantList params = lines.params;
    if (byPackage)
        params << package;
    ResultSet r = ctx.query(
        QStringLiteral("SELECT l.RevenueID AS RevID, coalesce(l.ItemID, '') AS Code, "
                       "max(coalesce(l.Description, '')) AS Description, sum(l.NetAmount) AS Amount, "
                       "max(coalesce(l.Quantity, 0)) AS Qty, coalesce(l.RefNum, '') AS RefNum, "
                       "max(coalesce(l.UserID, '')) AS UserID, min(l.TransDate) AS TransDate, "
                       "%1 AS GroupCode, min(l.LineID) AS FirstLine "
                       "FROM %2 l %3"
                       "GROUP BY coalesce(l.RefNum, ''), l.RevenueID, coalesce(l.ItemID, '') "
                       "HAVING sum(l.NetAmount) <> 0 ORDER BY FirstLine")
            .arg(group, lines.sql, join),
        params);
    ResultSet out;
    out.columns = chargeColumns();
    for (const auto &row : r.rows)
        out.rows.push_back(row.mid(0, 9));
    return out;
}

// spPre_SearchPackageDetailsII '<package>': the package's items.
void searchPackageDetails(ProcContext &ctx, const QVariantList &a)
{
    ResultSet r = ctx.query(QStringLiteral(
                                "SELECT coalesce(RevenueID, '') AS RevID, coalesce(ItemID, '') AS Code, "
                                "coalesce(Description, '') AS Description, Amount AS Amount, Quantity AS Qty, "
                                "coalesce(GroupCode, '') AS GroupCode FROM Build_File__tbcoadmpackage_items "
                                "WHERE packageid = ? ORDER BY RevenueID, ItemID"),
                            {trimmed(a, 0)});
    r.columns = {QStringLiteral("RevID"), QStringLiteral("Code"), QStringLiteral("Description"),
                 QStringLiteral("Amount"), QStringLiteral("Qty"), QStringLiteral("Group Code")};
    ctx.addResult(std::move(r));
}

// spPre_SearchPackageDetails_WithUpdate '<package>': the items carry the
// package's current price as their gross total, which the window reads as
// the package amount.
void searchPackageDetailsWithUpdate(ProcContext &ctx, const QVariantList &a)
{
    const QString package = trimmed(a, 0);
    ctx.exec(QStringLiteral("UPDATE Build_File__tbcoadmpackage_items SET TotalGross = "
                            "(SELECT p.RateF FROM Build_File__tbCoAdmPackage p WHERE p.PackageID = ?) "
                            "WHERE packageid = ? AND EXISTS (SELECT 1 FROM Build_File__tbCoAdmPackage p "
                            "WHERE p.PackageID = ? AND p.RateF IS NOT NULL)"),
             {package, package, package});
}

// spPre_MyPackage '<IDNum>', '<package>': the visit's charges of the
// package's items.
void myPackage(ProcContext &ctx, const QVariantList &a)
{
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    const QString package = trimmed(a, 1);
    if (!visit.found || package.isEmpty()) {
        ResultSet empty;
        empty.columns = chargeColumns();
        ctx.addResult(empty);
        return;
    }
    ctx.addResult(visitCharges(ctx, visit, package));
}

// spLoadAllPackageII '<IDNum>': every charge of the visit.
void loadAllPackage(ProcContext &ctx, const QVariantList &a)
{
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    if (!visit.found) {
        ResultSet empty;
        empty.columns = chargeColumns();
        ctx.addResult(empty);
        return;
    }
    ctx.addResult(visitCharges(ctx, visit, QString()));
}

// SearchPackageTransaction '<IDNum>', '<package>': the package rows saved
// for the visit, in the order they were saved.
void searchPackageTransaction(ProcContext &ctx, const QVariantList &a)
{
    ResultSet r = ctx.query(
        QStringLiteral("SELECT coalesce(RevenueID, '') AS RevID, coalesce(ItemID, '') AS Code, "
                       "coalesce(Description, '') AS Description, Amount AS Amount, Quantity AS Qty, "
                       "coalesce(RefNum, '') AS RefNum, coalesce(Carried, '') AS Carried, ChargeDate AS TransDate, "
                       "coalesce(GroupCode, '') AS GroupCode FROM Billing__tbPackage_Transaction "
                       "WHERE IDNum = ? AND PackageCode = ? AND RowType = 'I' ORDER BY LineID"),
        {trimmed(a, 0), trimmed(a, 1)});
    r.columns = chargeColumns();
    ctx.addResult(std::move(r));
}

// spPre_SavePDeal_Reverse / spPre_SavePDealOut_Reverse '<IDNum>', '<Emp>':
// every package posting of the visit still in effect gets its negated copy,
// so the bill is back to the actual charges. Lines already reversed net to
// nothing and are left alone, so a second reversal posts nothing.
void reversePackage(ProcContext &ctx, const QVariantList &a, const QString &proc)
{
    const QString idNum = trimmed(a, 0);
    const Visit visit = requireVisit(ctx, proc, idNum);
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT coalesce(l.RefNum, '') AS RefNum, l.RevenueID AS RevenueID, "
                       "coalesce(l.ItemID, '') AS ItemID, l.DrCr AS DrCr, l.LGRP AS LGRP, "
                       "coalesce(l.AccountNum, '') AS AccountNum, coalesce(l.PackageCode, '') AS PackageCode, "
                       "sum(l.Amount) AS Amount, max(coalesce(l.Quantity, 0)) AS Quantity, "
                       "max(coalesce(l.Description, '')) AS Description, max(coalesce(l.HospNum, '')) AS HospNum, "
                       "max(coalesce(l.RoomID, '')) AS RoomID, max(coalesce(l.ARCode, '')) AS ARCode, "
                       "min(l.LineID) AS FirstLine "
                       "FROM %1 l "
                       "GROUP BY coalesce(l.RefNum, ''), l.RevenueID, coalesce(l.ItemID, ''), l.DrCr, l.LGRP, "
                       "coalesce(l.AccountNum, ''), coalesce(l.PackageCode, '') "
                       "HAVING sum(l.Amount) <> 0 ORDER BY FirstLine")
            .arg(visitLines(visit, QStringLiteral(" AND PostingGroup = 'PK'")).sql),
        visitLines(visit).params);
    const QString emp = trimmed(a, 1);
    for (const auto &row : r.rows) {
        LedgerLine line;
        line.idNum = visit.idNum;
        line.hospNum = row.at(10).toString().isEmpty() ? visit.hospNum : row.at(10).toString();
        line.refNum = row.at(0).toString();
        line.revenueId = row.at(1).toString();
        line.itemId = row.at(2).toString();
        line.drCr = row.at(3).toString();
        line.lgrp = row.at(4).toString();
        line.accountNum = row.at(5).toString();
        line.packageCode = row.at(6).toString();
        line.amount = -moneyFromColumn(row.at(7));
        line.quantity = moneyFromColumn(row.at(8));
        line.description = row.at(9).toString();
        line.roomId = row.at(11).toString();
        line.arCode = row.at(12).toString();
        line.userId = emp;
        line.postingGroup = QStringLiteral("PK");
        insertLine(ctx, visit.inPatient, line);
    }
}

void reverseInPatient(ProcContext &ctx, const QVariantList &a)
{
    reversePackage(ctx, a, QStringLiteral("BILLING..spPre_SavePDeal_Reverse"));
}

void reverseOutPatient(ProcContext &ctx, const QVariantList &a)
{
    reversePackage(ctx, a, QStringLiteral("BILLING..spPre_SavePDealOut_Reverse"));
}

QString requiredVisitNumber(const QVariantList &a, const QString &proc)
{
    const QString idNum = trimmed(a, 0);
    if (idNum.isEmpty())
        fail(proc, QStringLiteral("the admission number is empty"));
    return idNum;
}

// spPre_ClearPackageUnused '<IDNum>': the recorded unused items.
void clearPackageUnused(ProcContext &ctx, const QVariantList &a)
{
    const QString idNum = requiredVisitNumber(a, QStringLiteral("BILLING..spPre_ClearPackageUnused"));
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbPackage_Transaction WHERE IDNum = ? AND RowType = 'U'"), {idNum});
}

// spPre_ClearPackage '<IDNum>': the recorded package and summary rows.
void clearPackage(ProcContext &ctx, const QVariantList &a)
{
    const QString idNum = requiredVisitNumber(a, QStringLiteral("BILLING..spPre_ClearPackage"));
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbPackage_Transaction WHERE IDNum = ? AND RowType IN ('I', 'S')"),
             {idNum});
}

// spPre_SavePackageUnused '<IDNum>', '<rev>', '<item>', '<description>',
//   '<amount>', '<quantity>', '<package>': a package item no charge covers.
void savePackageUnused(ProcContext &ctx, const QVariantList &a)
{
    const QString proc = QStringLiteral("BILLING..spPre_SavePackageUnused");
    const QString idNum = requiredVisitNumber(a, proc);
    const Money amount = money(proc, a, 4, QStringLiteral("amount"));
    const Money quantity = money(proc, a, 5, QStringLiteral("quantity"));
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbPackage_Transaction "
                            "(IDNum, RowType, RevenueID, ItemID, Description, Amount, Quantity, PackageCode) "
                            "VALUES (?, 'U', ?, ?, ?, ?, ?, ?)"),
             {idNum, trimmed(a, 1), trimmed(a, 2), text(a, 3), moneyValue(amount), moneyValue(quantity),
              trimmed(a, 6)});
}

// spPre_SavePackage '<IDNum>', '<rev>', '<item>', '<description>', '<amount>',
//   '<quantity>', '<package>', '<ref>', '<carried>', '<charge date>': one
// charge counted in the package, or a summary row (no revenue or item code).
void savePackage(ProcContext &ctx, const QVariantList &a)
{
    const QString proc = QStringLiteral("BILLING..spPre_SavePackage");
    const QString idNum = requiredVisitNumber(a, proc);
    const Money amount = money(proc, a, 4, QStringLiteral("amount"));
    const Money quantity = money(proc, a, 5, QStringLiteral("quantity"));
    const QVariant chargeDate = date(proc, a, 9, QStringLiteral("charge date"));
    const QString revenueId = trimmed(a, 1);
    const QString itemId = trimmed(a, 2);
    const bool summary = revenueId.isEmpty() && itemId.isEmpty();
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbPackage_Transaction "
                            "(IDNum, RowType, RevenueID, ItemID, Description, Amount, Quantity, PackageCode, "
                            "RefNum, Carried, ChargeDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {idNum, summary ? QStringLiteral("S") : QStringLiteral("I"), revenueId, itemId, text(a, 3),
              moneyValue(amount), moneyValue(quantity), trimmed(a, 6), trimmed(a, 7), trimmed(a, 8), chargeDate});
}

// sp_Bill_SavePackage '<package>', '<IDNum>': the visit's package.
void billSavePackage(ProcContext &ctx, const QVariantList &a)
{
    const QString proc = QStringLiteral("BILLING..sp_Bill_SavePackage");
    const QString package = trimmed(a, 0);
    const QString idNum = trimmed(a, 1);
    const Visit visit = requireVisit(ctx, proc, idNum);
    if (visit.inPatient)
        ctx.exec(QStringLiteral("INSERT INTO Patient_Data__tbPatient2 (IDNum, PackageID) VALUES (?, ?) "
                                "ON CONFLICT (IDNum) DO UPDATE SET PackageID = excluded.PackageID"),
                 {visit.idNum, package});
    else
        ctx.exec(QStringLiteral("UPDATE Patient_Data__tbOutPatient SET PackageID = ? WHERE IDNum = ?"),
                 {package, visit.idNum});
}

// Prepaid..spPre_GetPackage '<package>': the prepaid package's code and name.
void getPackage(ProcContext &ctx, const QVariantList &a)
{
    ResultSet r = ctx.query(QStringLiteral("SELECT PackageId AS PackageId, Package AS Package FROM PrePaid__tbPackage "
                                           "WHERE PackageId = ?"),
                            {trimmed(a, 0)});
    r.columns = {QStringLiteral("PackageId"), QStringLiteral("Package")};
    ctx.addResult(std::move(r));
}

// PrePaid..spPre_SaveBillingChargesAndDepartmentsMaster: one prepaid
// package charge handed to billing (twelve values, the quantity bare).
void saveBillingChargesAndDepartments(ProcContext &ctx, const QVariantList &a)
{
    const QString user = userArg(ctx, a, 6);
    const Money amount = money(ctx, a, 4, QStringLiteral("amount"));
    const std::optional<qint64> quantity = parseInteger(a.value(11));
    if (!quantity)
        fail(ctx, QStringLiteral("the quantity '%1' is not a whole number").arg(text(a, 11)));
    ctx.exec(QStringLiteral("INSERT INTO PrePaid__tbBillingChargesAndDepartments "
                            "(A1, A2, RequestNum, ItemID, Amount, DoctorID, UserID, A8, A9, RevenueID, PackageID, "
                            "Quantity, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {text(a, 0), text(a, 1), trimmed(a, 2), trimmed(a, 3), moneyValue(amount), trimmed(a, 5),
              user, text(a, 7), text(a, 8), trimmed(a, 9), trimmed(a, 10), *quantity, ctx.now()});
}

} // namespace

void registerPackageProcs()
{
    const QString billing = QStringLiteral("Billing");
    registerProcedure(billing, QStringLiteral("spPre_SearchPackageDetailsII"), 1, 1, searchPackageDetails,
                      ProcAccess::ReadOnly);
    registerProcedure(billing, QStringLiteral("spPre_SearchPackageDetails_WithUpdate"), 1, 1,
                      searchPackageDetailsWithUpdate, ProcAccess::Writes);
    registerProcedure(billing, QStringLiteral("spPre_MyPackage"), 2, 2, myPackage, ProcAccess::ReadOnly);
    registerProcedure(billing, QStringLiteral("spLoadAllPackageII"), 1, 1, loadAllPackage, ProcAccess::ReadOnly);
    registerProcedure(billing, QStringLiteral("SearchPackageTransaction"), 2, 2, searchPackageTransaction,
                      ProcAccess::ReadOnly);
    registerProcedure(billing, QStringLiteral("spPre_SavePDeal_Reverse"), 2, 2, reverseInPatient, ProcAccess::Writes);
    registerProcedure(billing, QStringLiteral("spPre_SavePDealOut_Reverse"), 2, 2, reverseOutPatient, ProcAccess::Writes);
    registerProcedure(billing, QStringLiteral("spPre_ClearPackageUnused"), 1, 1, clearPackageUnused, ProcAccess::Writes);
    registerProcedure(billing, QStringLiteral("spPre_SavePackageUnused"), 7, 7, savePackageUnused, ProcAccess::Writes);
    registerProcedure(billing, QStringLiteral("spPre_ClearPackage"), 1, 1, clearPackage, ProcAccess::Writes);
    registerProcedure(billing, QStringLiteral("spPre_SavePackage"), 10, 10, savePackage, ProcAccess::Writes);
    registerProcedure(billing, QStringLiteral("sp_Bill_SavePackage"), 2, 2, billSavePackage, ProcAccess::Writes);
    const QString prepaid = QStringLiteral("PrePaid");
    registerProcedure(prepaid, QStringLiteral("spPre_GetPackage"), 1, 1, getPackage, ProcAccess::ReadOnly);
    registerProcedure(prepaid, QStringLiteral("spPre_SaveBillingChargesAndDepartmentsMaster"), 12, 12,
                      saveBillingChargesAndDepartments, ProcAccess::Writes);
}

} // namespace srv
