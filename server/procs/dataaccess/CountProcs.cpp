// The procedures behind the count members: pending department requests,
// admissions with closed bills, discharges with open bills, the discharges
// of a billing day and duplicate postings of an admission. Each only reads.
// (The receivable-record count lives with the receivable searches.)

#include "server/procs/dataaccess/DataAccessProcs.h"
#include "server/procs/rules/ReportDays.h"

#include "server/ProcRegistry.h"
#include "server/procs/lookup/SearchText.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/Queries.h"
#include "server/procs/store/LineReads.h"

#include <QDate>

namespace srv::dataaccess {

namespace {

using lookup::intArg;
using lookup::textArg;

ResultSet recCount(ProcContext &ctx, const QString &sql, const QVariantList &params)
{
    const QVariant n = store::scalar(ctx, sql, params);
    return store::oneRow({QStringLiteral("RecCount")}, {n.isNull() ? QVariant(0) : n});
}

// The lines of a visit's kind, those in the archive included: mode 1
// in-patient, 2 out-patient.
QString visitKindLines(ProcContext &ctx, const QVariantList &args, int i)
{
    const long long mode = intArg(args, i, QStringLiteral("patient mode"));
    if (mode == 1 || mode == 2)
        return store::allLinesTable(ctx, mode == 1);
    throw SqlError(QStringLiteral("unknown patient mode '%1' (1 or 2)").arg(mode));
}

// The admission's department requests still pending, oldest first.
void pendingRequests(ProcContext &ctx, const QVariantList &args)
{
    ResultSet r = ctx.query(
        QStringLiteral("SELECT RequestNum, IDNum, HospNum, RevenueID, ItemID, Description, Quantity, Amount, "
                       "RequestDate, UserID FROM Billing__tbBillDepartmentRequest "
                       "WHERE IDNum = ? AND Status = 'P' ORDER BY RequestDate, RequestNum"),
        {textArg(args, 0).trimmed()});
    r.columns = {"RequestNum", "IDNum",  "HospNum",     "RevenueID", "ItemID",
                 "Description", "Quantity", "Amount", "RequestDate", "UserID"};
    ctx.addResult(std::move(r));
}

// Admissions in a state of their bill, by number.
void admissionsWhere(ProcContext &ctx, const QString &condition)
{
    ResultSet r = ctx.query(QStringLiteral("SELECT IDNum, HospNum, AccountNum, AdmDate, dcrdate, BillingDate "
                                           "FROM Patient_Data__tbPatient WHERE %1 ORDER BY IDNum")
                                .arg(condition));
    r.columns = {"IDNum", "HospNum", "AccountNum", "AdmDate", "dcrdate", "BillingDate"};
    ctx.addResult(std::move(r));
}

// Patients still admitted whose bill is already closed (a billing date set).
void admissionsWithClosedBills(ProcContext &ctx, const QVariantList &)
{
    admissionsWhere(ctx, QStringLiteral("dcrdate IS NULL AND BillingDate IS NOT NULL"));
}

// Discharged admissions whose bill was never closed.
void dischargesWithOpenBills(ProcContext &ctx, const QVariantList &)
{
    admissionsWhere(ctx, QStringLiteral("BillingDate IS NULL AND dcrdate IS NOT NULL"));
}

// Admissions discharged on the day.
void dischargesForTheDay(ProcContext &ctx, const QVariantList &args)
{
    const QVariant day = store::date(ctx, args, 0, QStringLiteral("billing date"));
    if (day.isNull())
        store::fail(ctx, QStringLiteral("a billing date is needed"));
    const QString from = day.toString().left(10);
    const QString to = reportdays::dayOf(from).addDays(1).toString(Qt::ISODate);
    ctx.addResult(recCount(ctx,
                           QStringLiteral("SELECT count(*) FROM Patient_Data__tbPatient "
                                          "WHERE dcrdate >= ? AND dcrdate < ?"),
                           {from, to}));
}

// Lines of the visit already posted under the revenue code.
void duplicateRevenuePosting(ProcContext &ctx, const QVariantList &args)
{
    ctx.addResult(recCount(ctx,
                           QStringLiteral("SELECT count(*) FROM %1 l WHERE IDNum = ? AND RevenueID = ?")
                               .arg(visitKindLines(ctx, args, 2)),
                           {textArg(args, 0).trimmed(), textArg(args, 1).trimmed()}));
}

// Lines of the visit already posted for the exam on the same slip.
void duplicateExamPosting(ProcContext &ctx, const QVariantList &args)
{
    ctx.addResult(recCount(ctx,
                           QStringLiteral("SELECT count(*) FROM %1 l WHERE IDNum = ? AND RefNum = ? "
                                          "AND RevenueID = ? AND ItemID = ?")
                               .arg(visitKindLines(ctx, args, 4)),
                           {textArg(args, 0).trimmed(), textArg(args, 1).trimmed(), textArg(args, 2).trimmed(),
                            textArg(args, 3).trimmed()}));
}

} // namespace

void registerCountProcedures()
{
    const auto read = [](const char *name, int minArgs, int maxArgs, ProcFn fn) {
        registerProcedure(QStringLiteral("Billing"), QString::fromLatin1(name), minArgs, maxArgs, std::move(fn),
                          ProcAccess::ReadOnly);
    };
    read("sp_billing_searchpendingrequests_screen_only", 1, 1, pendingRequests);
    read("sp_Billing_Admissions_With_Closed_Bills", 0, 0, admissionsWithClosedBills);
    read("sp_Billing_Discharges_With_Open_Bills", 0, 0, dischargesWithOpenBills);
    read("sp_Billing_Discharges_For_The_Day_Count", 1, 1, dischargesForTheDay);
    read("sp_Search_For_Duplicate_Revenue_Center_Posting_In_Billing_Tables", 3, 3, duplicateRevenuePosting);
    read("sp_Search_For_Duplicate_Exam_Posting_In_Billing_Tables", 5, 5, duplicateExamPosting);
}

} // namespace srv::dataaccess
