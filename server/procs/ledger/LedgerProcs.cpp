// The ledger's figures of one visit, summed from its lines (see the data
// model: nothing here reads a cached total).

#include "server/procs/ledger/LedgerProcs.h"
#include "server/procs/store/PayerShares.h"
#include "server/procs/store/LineMover.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

#include <algorithm>

#include <QHash>
#include <QPair>

namespace srv {

namespace {

using namespace srv::store;

// sp_ZEVA_LoadConfinementBill '<IDNum>' (and the _OutPatient form): one row
// of HospitalBill, Medicare, ProfFee, TotalPayment; no row for an unknown visit.
void loadConfinementBill(ProcContext &ctx, const QVariantList &a)
{
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    ResultSet out;
    out.columns = {QStringLiteral("HospitalBill"), QStringLiteral("Medicare"), QStringLiteral("ProfFee"),
                   QStringLiteral("TotalPayment")};
    if (visit.found) {
        const Figures f = visitFigures(ctx, visit);
        out.rows.push_back({moneyValue(f.hospitalBill), moneyValue(f.medicare), moneyValue(f.profFee),
                            moneyValue(f.totalPayment)});
    }
    ctx.addResult(out);
}

// sp_ZEVA_LoadConfinementBill_AVMS '<visit>': the out-patient form with three columns.
void loadConfinementBillAvms(ProcContext &ctx, const QVariantList &a)
{
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    ResultSet out;
    out.columns = {QStringLiteral("HospitalBill"), QStringLiteral("TotalPayment"), QStringLiteral("ProfFee")};
    if (visit.found) {
        const Figures f = visitFigures(ctx, visit);
        out.rows.push_back({moneyValue(f.hospitalBill), moneyValue(f.totalPayment), moneyValue(f.profFee)});
    }
    ctx.addResult(out);
}

// sp_ZEVA_LoadMultipleCompanies_Ver2 '<IDNum>': the payers of a visit with
// their balances (IsPrimary, AccountNum, Company, Amount, ProfFee, HospBill,
// Invoice), as payerShares gives them.
void loadMultipleCompanies(ProcContext &ctx, const QVariantList &a)
{
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    ResultSet out;
    out.columns = {QStringLiteral("IsPrimary"), QStringLiteral("AccountNum"), QStringLiteral("Company"),
                   QStringLiteral("Amount"),    QStringLiteral("ProfFee"),    QStringLiteral("HospBill"),
                   QStringLiteral("Invoice")};
    for (const PayerShare &p : payerShares(ctx, visit))
        out.rows.push_back({p.primary ? 1 : 0, p.account, p.company, moneyValue(p.hosp + p.fee), moneyValue(p.fee),
                            moneyValue(p.hosp), str(newestOpenStatement(ctx, visit.idNum, p.account).number)});
    ctx.addResult(out);
}

// spZeva_SearchReceivableInfo '<IDNum>': the visit's receivable record with
// its remarks and adjustment flag read from the visit; no row when the visit
// is not a receivable account.
void searchReceivableInfo(ProcContext &ctx, const QVariantList &a)
{
    const QString idNum = trimmed(a, 0);
    const bool in = isInPatientNumber(idNum);
    ResultSet out = ctx.query(
        in ? QStringLiteral("SELECT z.LastUpdateAR, z.UserName, z.ARClerk, z.AccountStatus, "
                            "coalesce(p2.Remarks, z.Remarks), z.lateCharges, coalesce(p.isAdjust, z.isAdjust) "
                            "FROM Billing__tbZevaMaster z "
                            "LEFT JOIN Patient_Data__tbPatient p ON p.IDNum = z.IDNum "
                            "LEFT JOIN Patient_Data__tbPatient2 p2 ON p2.IDNum = z.IDNum WHERE z.IDNum = ?")
           : QStringLiteral("SELECT z.LastUpdateAR, z.UserName, z.ARClerk, z.AccountStatus, "
                            "coalesce(o.Remarks, z.Remarks), z.lateCharges, coalesce(o.isAdjust, z.isAdjust) "
                            "FROM Billing__tbZevaMaster z "
                            "LEFT JOIN Patient_Data__tbOutPatient o ON o.IDNum = z.IDNum WHERE z.IDNum = ?"),
        {idNum});
    out.columns = {QStringLiteral("LastUpdateAR"), QStringLiteral("UserName"), QStringLiteral("ARClerk"),
                   QStringLiteral("AccountStatus"), QStringLiteral("Remarks"), QStringLiteral("lateCharges"),
                   QStringLiteral("isAdjust")};
    ctx.addResult(out);
}

// sp_Zeva_UpdateReceivableOtherInfo '<IDNum>','<0|1>': the late-charges flag.
void updateReceivableOtherInfo(ProcContext &ctx, const QVariantList &a)
{
    const int on = flag(ctx, a, 1, QStringLiteral("late-charges flag"));
    ctx.exec(QStringLiteral("UPDATE Billing__tbZevaMaster SET lateCharges = ? WHERE IDNum = ?"),
             {on, trimmed(a, 0)});
}

// Zeva_Save_LateChargesLog '<IDNum>', '<Emp>', '<OPEN|CLOSE>'
void saveLateChargesLog(ProcContext &ctx, const QVariantList &a)
{
    // Only the ledger of a visit on file opens or closes it to late charges.
    const Visit visit = requireVisit(ctx, trimmed(a, 0));
    const QString user = userArg(ctx, a, 1);
    const QString action = trimmed(a, 2).toUpper();
    if (action != QLatin1String("OPEN") && action != QLatin1String("CLOSE"))
        fail(ctx, QStringLiteral("the action must be OPEN or CLOSE, not '%1'").arg(trimmed(a, 2)));
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaLateChargesLog (IDNum, EmployeeID, Action, TransDate) "
                            "VALUES (?, ?, ?, ?)"),
             {visit.idNum, user, action, ctx.now()});
}

// sp_ZEVA_RecomputeInPatient / sp_ZEVA_RecomputeOutPatient '<IDNum>': the
// figures are sums of the lines, so recomputing rewrites the receivable
// record's cached totals from them (status and clerk stamp untouched).
void recompute(ProcContext &ctx, const QVariantList &a)
{
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    if (!visit.found)
        fail(QStringLiteral("Billing..sp_ZEVA_Recompute"),
             QStringLiteral("unknown admission number '%1'").arg(trimmed(a, 0)));
    const Figures f = visitFigures(ctx, visit);
    ctx.exec(QStringLiteral("UPDATE Billing__tbZevaMaster SET HospitalBill = ?, ProfFee = ?, Medicare = ?, "
                            "TotalPayment = ?, Balance = ? WHERE IDNum = ?"),
             {moneyValue(f.hospitalBill), moneyValue(f.profFee), moneyValue(f.medicare),
              moneyValue(f.totalPayment), moneyValue(f.balance), visit.idNum});
}

QString consolidatedVisit(ProcContext &ctx, const QString &idNum)
{
    if (!isInPatientNumber(idNum))
        return QString();
    return str(scalar(ctx, QStringLiteral("SELECT OPDIdnum FROM Patient_Data__tbPatient WHERE IDNum = ?"), {idNum}))
        .trimmed();
}

// sp_Billing_CheckIfConsolidated '<IDNum>': a row when a consultation is
// consolidated into the admission.
void checkIfConsolidated(ProcContext &ctx, const QVariantList &a)
{
    const QString idNum = trimmed(a, 0);
    ResultSet out;
    out.columns = {QStringLiteral("IDNum"), QStringLiteral("OPDIdnum")};
    const QString opd = consolidatedVisit(ctx, idNum);
    if (!opd.isEmpty())
        out.rows.push_back({idNum, opd});
    ctx.addResult(out);
}

// sp_BILLING_UnConsolidate '<IDNum>', '<HospNum>', '<Emp>': moves the lines
// that came from the consolidated consultation back to it (the one mover:
// each with what is kept beside it, or refused) and clears the admission's
// link. Nothing consolidated is an error.
void unConsolidate(ProcContext &ctx, const QVariantList &a)
{
    const QString user = userArg(ctx, a, 2);
    const QString idNum = trimmed(a, 0);
    const QString opd = consolidatedVisit(ctx, idNum);
    if (opd.isEmpty())
        fail(ctx, QStringLiteral("admission '%1' has no consolidated consultation").arg(idNum));
    LineMove move;
    move.procedure = ctx.procedure();
    move.operation = QStringLiteral("unconsolidation");
    move.userId = user;
    move.fromInPatient = true;
    move.fromIdNum = idNum;
    move.condition = QStringLiteral("ConsolidatedFrom = ?");
    move.conditionParams = {opd};
    move.toIdNum = opd;
    moveLines(ctx, move);
    ctx.exec(QStringLiteral("UPDATE Patient_Data__tbPatient SET OPDIdnum = NULL WHERE IDNum = ?"), {idNum});
    refreshReceivable(ctx, idNum, QVariant(), user);
    refreshReceivable(ctx, opd, QVariant(), user);
}

// sp_ZEVA_ComputeCompleteHospitalBill / sp_ZEVA_ComputeCompleteMedicalFee
// '<IDNum>': the hospital-bill (fee) balance of the visit.
void computeCompletePart(ProcContext &ctx, const QVariantList &a, bool fee)
{
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    ResultSet out;
    out.columns = {fee ? QStringLiteral("MedicalFeeSummarized") : QStringLiteral("HospitalBillSummarized")};
    if (visit.found) {
        const Money sum = sumAcrossArchive(ctx, lineKind(visit.inPatient), QStringLiteral("l.NetAmount"),
                                           QStringLiteral("l.IDNum = ? AND l.BillPart = ?"),
                                           {visit.idNum, fee ? QStringLiteral("P") : QStringLiteral("H")});
        out.rows.push_back({moneyValue(sum)});
    }
    ctx.addResult(out);
}

} // namespace

void registerLedgerProcs()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("sp_ZEVA_LoadConfinementBill"), 1, 1, loadConfinementBill, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_ZEVA_LoadConfinementBill_OutPatient"), 1, 1, loadConfinementBill, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_ZEVA_LoadConfinementBill_AVMS"), 1, 1, loadConfinementBillAvms, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_ZEVA_LoadMultipleCompanies_Ver2"), 1, 1, loadMultipleCompanies, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("spZeva_SearchReceivableInfo"), 1, 1, searchReceivableInfo, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_Zeva_UpdateReceivableOtherInfo"), 2, 2, updateReceivableOtherInfo, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("Zeva_Save_LateChargesLog"), 3, 3, saveLateChargesLog, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_ZEVA_RecomputeInPatient"), 1, 1, recompute, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_ZEVA_RecomputeOutPatient"), 1, 1, recompute, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_Billing_CheckIfConsolidated"), 1, 1, checkIfConsolidated, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_BILLING_UnConsolidate"), 3, 3, unConsolidate, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_ZEVA_ComputeCompleteHospitalBill"), 1, 1,
                      [](ProcContext &ctx, const QVariantList &a) { computeCompletePart(ctx, a, false); },
                      ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_ZEVA_ComputeCompleteMedicalFee"), 1, 1,
                      [](ProcContext &ctx, const QVariantList &a) { computeCompletePart(ctx, a, true); },
                      ProcAccess::ReadOnly);
    registerStatementProcs();
    registerSummaryProcs();
}

} // namespace srv
