// The side operations of charge entry: deleting a doctor's unpaid fees and
// the specifications of special-procedure lines.

#include "server/procs/charges/ChargeProcs.h"
#include "server/procs/store/RefundLines.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

namespace srv {

namespace {

using namespace srv::store;

// spBilling_DeleteDoctorTransaction '<IDNum>', '<doctor>', '<type>'
// Removes the doctor's fee lines and their VAT memos from the visit. A doctor
// already paid on the visit is refused: the payment would be left without
// the fee it settles. Returns one row, Deleted = the number of fee lines.
void deleteDoctorTransaction(ProcContext &ctx, const QVariantList &a)
{
    const QString idNum = trimmed(a, 0);
    const QString doctor = trimmed(a, 1);
    if (idNum.isEmpty())
        fail(ctx, QStringLiteral("the admission number is empty"));
    if (doctor.isEmpty())
        fail(ctx, QStringLiteral("the doctor code is empty"));
    const Visit visit = requireVisit(ctx, idNum);
    // The visit's index narrows the lines to one visit; a payment moved to
    // the archive still paid the doctor.
    const LineQuery payments = visitLines(visit, QStringLiteral(" AND ItemID = ? AND DrCr = 'P' AND LGRP = 'S'"),
                                          QStringLiteral("RefNum"));
    const ResultSet paid = ctx.query(QStringLiteral("SELECT RefNum FROM %1 p LIMIT 1").arg(payments.sql),
                                     {visit.idNum, doctor, visit.idNum, doctor});
    if (!paid.rows.empty())
        fail(ctx, QStringLiteral("A payment has been made for this doctor with O.R.# %1")
                       .arg(paid.rows.front().value(0).toString()));

    // Fees archived with a settled stretch of the visit stay: the count is
    // of the fee lines taken back.
    const long long fees = removeLiveLines(ctx, lineKind(visit.inPatient),
                                           QStringLiteral("IDNum = ? AND ItemID = ? AND DrCr = 'P' AND LGRP = 'F'"),
                                           {visit.idNum, doctor});
    removeLiveLines(ctx, lineKind(visit.inPatient), QStringLiteral("IDNum = ? AND ItemID = ? AND DrCr = 'P' AND LGRP = 'V'"),
                    {visit.idNum, doctor});
    ctx.addResult(oneRow({QStringLiteral("Deleted")}, {fees}));
}

// spZeva_SearchSpecialProcedures '<IDNum>': one row per charge slip and
// revenue code of the visit's operating-room charges (department group '4')
// and of every line that already has a specification, in posting order.
void searchSpecialProcedures(ProcContext &ctx, const QVariantList &a)
{
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    ResultSet out;
    out.columns = {QStringLiteral("RevenueID"), QStringLiteral("RefNum"),   QStringLiteral("Amount"),
                   QStringLiteral("UserID"),    QStringLiteral("Quantity"), QStringLiteral("RevenueName"),
                   QStringLiteral("TransDate"), QStringLiteral("Specification"), QStringLiteral("RequestNum")};
    if (visit.found) {
        const ResultSet r = ctx.query(
            QStringLiteral(
                "SELECT l.RevenueID AS RevenueID, coalesce(l.RefNum, '') AS RefNum, sum(l.Amount) AS Amount, "
                "max(coalesce(l.UserID, '')) AS UserID, sum(l.Quantity) AS Quantity, "
                "coalesce(max(r.Revenue), '') AS RevenueName, min(l.TransDate) AS TransDate, "
                "coalesce(max(s.Specification), '') AS Specification, coalesce(max(s.RequestNum), '') AS RequestNum, "
                "min(l.LineID) AS FirstLine "
                "FROM %1 l "
                "LEFT JOIN Build_File__tbCoRevenueCode r ON r.RevenueID = l.RevenueID "
                "LEFT JOIN Billing__tbZevaSpecialProcedure s ON s.IDNum = l.IDNum AND s.RefNum = l.RefNum "
                "AND s.RevenueID = l.RevenueID "
                "WHERE r.MedicareType = '4' OR s.IDNum IS NOT NULL "
                "GROUP BY l.RevenueID, coalesce(l.RefNum, '') ORDER BY FirstLine")
                .arg(visitLines(visit, QStringLiteral(" AND DrCr = 'D'")).sql),
            visitLines(visit).params);
        for (const auto &row : r.rows)
            out.rows.push_back(row.mid(0, 9));
    }
    ctx.addResult(out);
}

// spZeva_SaveSpecialProcedureSpecification '<IDNum>','<RefNum>','<text>',
//   '<RevenueID>',<amount>,'<RequestNum>': one line's specification.
void saveSpecialProcedureSpecification(ProcContext &ctx, const QVariantList &a)
{
    const QString idNum = trimmed(a, 0);
    const QString refNum = trimmed(a, 1);
    const QString revenueId = trimmed(a, 3);
    if (idNum.isEmpty() || revenueId.isEmpty())
        fail(ctx, QStringLiteral("the admission number and the revenue code are needed"));
    const QString specification = trimmed(a, 2).left(50);
    const Money amount = money(ctx, a, 4, QStringLiteral("amount"));
    checkRefundSpecification(ctx, idNum, refNum, revenueId, amount);
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaSpecialProcedure "
                            "(IDNum, RefNum, RevenueID, Specification, Amount, RequestNum, TransDate) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?) "
                            "ON CONFLICT (IDNum, RefNum, RevenueID) DO UPDATE SET "
                            "Specification = excluded.Specification, Amount = excluded.Amount, "
                            "RequestNum = excluded.RequestNum, TransDate = excluded.TransDate"),
             {idNum, refNum, revenueId, specification, moneyValue(amount), trimmed(a, 5), ctx.now()});
}

} // namespace

void registerChargeSideProcs()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("spBilling_DeleteDoctorTransaction"), 3, 3, deleteDoctorTransaction, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("spZeva_SearchSpecialProcedures"), 1, 1, searchSpecialProcedures,
                      ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("spZeva_SaveSpecialProcedureSpecification"), 6, 6,
                      saveSpecialProcedureSpecification, ProcAccess::Writes);
}

} // namespace srv
