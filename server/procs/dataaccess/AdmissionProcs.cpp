// What the admission searches read beside the merge look-ups: an
// admission's receivable total. Only reads.

#include "server/procs/dataaccess/DataAccessProcs.h"

#include "server/ProcRegistry.h"
#include "server/procs/lookup/SearchText.h"
#include "server/procs/store/LedgerStore.h"
#include "server/procs/store/ProcArgs.h"

namespace srv::dataaccess {

namespace {

using lookup::textArg;

// The visit's balance: the sum of its lines' NetAmount (no row for a visit
// that does not exist).
void receivableTotal(ProcContext &ctx, const QVariantList &args)
{
    const QString visit = textArg(args, 0).trimmed();
    // Both line tables (a consolidated consultation's lines sit in the
    // admission's) and their archives.
    const store::LineQuery in = store::sumAcrossArchiveQuery(store::lineKind(true), QStringLiteral("l.NetAmount"),
                                                             QStringLiteral("l.IDNum = ?"), {visit});
    const store::LineQuery out = store::sumAcrossArchiveQuery(store::lineKind(false), QStringLiteral("l.NetAmount"),
                                                              QStringLiteral("l.IDNum = ?"), {visit});
    ResultSet r = ctx.query(QStringLiteral("SELECT %1 + %2 AS receivabletotal FROM Patient_Data__tbPatient WHERE IDNum = ? "
                                           "UNION ALL SELECT %2 AS receivabletotal FROM Patient_Data__tbOutPatient "
                                           "WHERE IDNum = ?")
                                .arg(in.sql, out.sql),
                            in.params + out.params + QVariantList{visit} + out.params + QVariantList{visit});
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
