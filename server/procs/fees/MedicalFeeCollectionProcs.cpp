// Fee-collection runs (Billing..tbZevaMedicalFeeCollection): one row per
// control number. A run covers a period, a user code ("ALL" for every user)
// and a doctor category ("" for every category); a new run may not report
// again what an earlier run reported.

#include "server/procs/fees/MedicalFeeCollectionProcs.h"
#include "server/core/Counters.h"
#include "server/procs/store/LedgerStore.h"
#include "server/procs/store/PostingWindow.h"
#include "server/procs/store/ProcArgs.h"

namespace srv {

namespace {

using namespace srv::store;

struct Range {
    QVariant start, end;
    QString user, category;
};

Range readRange(const ProcContext &ctx, const QVariantList &a, int first)
{
    Range r;
    r.start = date(ctx, a, first, QStringLiteral("start date"));
    r.end = date(ctx, a, first + 1, QStringLiteral("end date"));
    if (r.start.isNull() || r.end.isNull())
        fail(ctx, QStringLiteral("the report period needs a start and an end date"));
    if (r.start.toString() > r.end.toString())
        fail(ctx, QStringLiteral("the period starts after it ends"));
    r.user = trimmed(a, first + 2);
    r.category = trimmed(a, first + 3);
    return r;
}

// Earlier runs that reported part of the range: the periods overlap, the
// users are the same or either is "ALL", the categories are the same or
// either is every category.
ResultSet conflicts(ProcContext &ctx, const Range &r)
{
    ResultSet rows = ctx.query(
        QStringLiteral("SELECT UserId, ControlNo, StartDate, EndDate, coalesce(DocCategory, '') AS DocCategory "
                       "FROM Billing__tbZevaMedicalFeeCollection "
                       "WHERE StartDate <= ? AND EndDate >= ? "
                       "AND (UserId = ? OR UserId = 'ALL' OR ? = 'ALL') "
                       "AND (coalesce(DocCategory, '') = ? OR coalesce(DocCategory, '') = '' OR ? = '') "
                       "ORDER BY TransDate, StartDate"),
        {r.end, r.start, r.user, r.user.toUpper(), r.category, r.category});
    rows.columns = {QStringLiteral("UserId"), QStringLiteral("ControlNo"), QStringLiteral("StartDate"),
                    QStringLiteral("EndDate"), QStringLiteral("DocCategory")};
    return rows;
}

// Billing..spZeva_Search_MedicalFeeCollection '<start>','<end>','<user>', '<category>'
void searchRuns(ProcContext &ctx, const QVariantList &a) { ctx.addResult(conflicts(ctx, readRange(ctx, a, 0))); }

// Billing..spZeva_Save_MedicalFeeCollection '<control no>','<user>','<start>','<end>', '<category>':
// "NEW" records a new run under the next control number; the number of a
// stored run (a reprint) keeps that run as it is. Returns the run's number.
void saveRun(ProcContext &ctx, const QVariantList &a)
{
    const QString control = trimmed(a, 0);
    if (control.isEmpty())
        fail(ctx, QStringLiteral("no control number was given (\"NEW\" for a new run); nothing was saved"));
    if (control.compare(QLatin1String("NEW"), Qt::CaseInsensitive) != 0) {
        const QVariant stored = scalar(
            ctx, QStringLiteral("SELECT ControlNo FROM Billing__tbZevaMedicalFeeCollection WHERE ControlNo = ?"),
            {control});
        if (stored.isNull())
            fail(ctx, QStringLiteral("control number '%1' is not on file; nothing was saved").arg(control));
        ctx.addResult(oneRow({QStringLiteral("ControlNo")}, {stored.toString()}));
        return;
    }
    Range r = readRange(ctx, {a.value(2), a.value(3), a.value(1), a.value(4)}, 0);
    // "ALL" is the run of every user; any other code names one on file,
    // stored as it stands there.
    if (r.user.compare(QLatin1String("ALL"), Qt::CaseInsensitive) != 0)
        r.user = requireUser(ctx, r.user);
    // The run is dated by its end; the start only bounds what is read.
    requirePostingDate(ctx, r.end, QStringLiteral("end date"));
    // Checked again here, in the write: two workstations may both have
    // passed the window's check for the same range.
    const ResultSet taken = conflicts(ctx, r);
    if (!taken.rows.empty())
        fail(ctx, QStringLiteral("the report range and category were already reported by user %1 with "
                                      "control # %2; nothing was saved")
                           .arg(taken.rows.front().at(0).toString(), taken.rows.front().at(1).toString()));
    // A number written by other means is passed over.
    QString number;
    do {
        number = QString::number(nextCounter(ctx, QStringLiteral("Billing__tbZevaMedicalFeeCollectionNum"),
                                             QStringLiteral("LastControlNo")));
    } while (!scalar(ctx, QStringLiteral("SELECT 1 FROM Billing__tbZevaMedicalFeeCollection WHERE ControlNo = ?"),
                     {number})
                  .isNull());
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbZevaMedicalFeeCollection "
                            "(ControlNo, UserId, StartDate, EndDate, DocCategory, TransDate) VALUES (?, ?, ?, ?, ?, ?)"),
             {number, r.user.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0 ? QStringLiteral("ALL") : r.user,
              r.start, r.end, r.category, ctx.now()});
    ctx.addResult(oneRow({QStringLiteral("ControlNo")}, {number}));
}

} // namespace

void registerMedicalFeeCollectionProcs()
{
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("spZeva_Search_MedicalFeeCollection"), 4, 4,
                      searchRuns, ProcAccess::ReadOnly);
    registerProcedure(QStringLiteral("Billing"), QStringLiteral("spZeva_Save_MedicalFeeCollection"), 5, 5, saveRun, ProcAccess::Writes);
}

} // namespace srv
