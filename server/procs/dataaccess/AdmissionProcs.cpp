// What the admission searches read beside the merge look-ups: an
// admission's receivable total. Only reads.

#include "server/procs/dataaccess/DataAccessProcs.h"

#include "server/ProcRegistry.h"
#include "server/procs/lookup/SearchText.h"
#include "server/procs/store/ProcArgs.h"

namespace srv::dataaccess {

namespace {

using lookup::textArg;

// The visit's balance: the sum of its lines' NetAmount (no row for a visit
// that does not exist).
void receivableTotal(ProcContext &ctx, const QVariantList &args)
{
    const QString visit = textArg(args, 0).trimmed();
    ResultSet r = ctx.query(
        QStringLiteral("SELECT coalesce((SELECT sum(NetAmount) FROM Billing__tbbilldailybill WHERE IDNum = ?), 0) + "
                       "coalesce((SELECT sum(NetAmount) FROM Billing__tbbillopdailyout WHERE IDNum = ?), 0) "
                       "AS receivabletotal FROM Patient_Data__tbPatient WHERE IDNum = ? "
                       "UNION ALL SELECT coalesce((SELECT sum(NetAmount) FROM Billing__tbbillopdailyout "
                       "WHERE IDNum = ?), 0) AS receivabletotal FROM Patient_Data__tbOutPatient WHERE IDNum = ?"),
        {visit, visit, visit, visit, visit});
    r.columns = {"receivabletotal"};
    ctx.addResult(std::move(r));
}

} // namespace

void registerAdmissionProcedures()
{
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("sp_Zeva_Search_Admission_Receivable_Total"), 1, 1,
                      receivableTotal, ProcAccess::ReadOnly);
}

} // namespace srv::dataaccess
