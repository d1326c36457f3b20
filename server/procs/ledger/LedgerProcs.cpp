// The ledger's figures of one visit, summed from its lines (see the data
// model: nothing here reads a cached total).

#include "server/procs/ledger/LedgerProcs.h"
#include "server/procs/shell/ShellArgs.h"
#include "server/procs/shell/ShellStore.h"

namespace srv {

namespace {

using namespace srv::shell;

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

} // namespace

void registerLedgerProcs()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("sp_ZEVA_LoadConfinementBill"), 1, 1, loadConfinementBill, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_ZEVA_LoadConfinementBill_OutPatient"), 1, 1, loadConfinementBill, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_ZEVA_LoadConfinementBill_AVMS"), 1, 1, loadConfinementBillAvms, ProcAccess::ReadOnly);
}

} // namespace srv
