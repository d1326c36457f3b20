/*
 * Refuses a posting whose date lies too far from today and from the dates of its visit. The
 * overloads feed one another: the visit form reads admission and discharge, the context forms add
 * the server's day and the procedure's name, and the last one compares and throws. A null QVariant
 * passes unchecked, while an invalid QDate is refused because no window contains it.
 */
#include "server/procs/store/PostingWindow.h"
#include "server/procs/rules/ReportDays.h"
#include "server/procs/store/LedgerStore.h"
#include "server/procs/store/ProcArgs.h"

namespace srv::store {

namespace {
constexpr int kYearsBack = 10;
constexpr int kYearsAhead = 1;
} // namespace

PostingWindow postingWindow(const QDate &today, std::initializer_list<QDate> visitDates)
{
    // Starting from today keeps the window defined when no visit date is valid. With today
    // 12/14/2026 and an admission on 03/01/2020 it runs from 03/01/2010 to 12/14/2027.
    QDate earliest = today, latest = today;
    for (const QDate &d : visitDates) {
        if (!d.isValid())
            continue;
        if (d < earliest)
            earliest = d;
        if (d > latest)
            latest = d;
    }
    return {earliest.addYears(-kYearsBack), latest.addYears(kYearsAhead)};
}

void requirePostingDate(const QString &procedure, const QDate &day, const QString &what, const QDate &today,
                        std::initializer_list<QDate> visitDates)
{
    const PostingWindow w = postingWindow(today, visitDates);
    if (w.contains(day))
        return;
    const QString mdy = QStringLiteral("MM/dd/yyyy");
    fail(procedure, QStringLiteral("the %1 %2 is outside the dates that can be posted to (%3 to %4); nothing was "
                                   "posted")
                        .arg(what, day.toString(mdy), w.first.toString(mdy), w.last.toString(mdy)));
}

void requirePostingDate(const ProcContext &ctx, const QVariant &day, const QString &what,
                        std::initializer_list<QDate> visitDates)
{
    if (day.isNull())
        return;
    requirePostingDate(ctx, reportdays::dayOf(day), what, visitDates);
}

void requirePostingDate(const ProcContext &ctx, const QDate &day, const QString &what,
                        std::initializer_list<QDate> visitDates)
{
    requirePostingDate(ctx.procedure(), day, what, reportdays::dayOf(ctx.now()), visitDates);
}

void requirePostingDate(ProcContext &ctx, const Visit &visit, const QVariant &day, const QString &what)
{
    // Tested before the query, so a line without a date costs no read of the visit.
    if (day.isNull())
        return;
    const ResultSet stay = ctx.query(
        QStringLiteral("SELECT AdmDate, DcrDate FROM %1 WHERE IDNum = ?").arg(visitTable(visit.inPatient)),
        {visit.idNum});
    // A visit without a row gives two invalid dates, which postingWindow skips, leaving the window
    // around today alone.
    const auto at = [&](int i) { return stay.rows.empty() ? QDate() : reportdays::dayOf(stay.rows.front().at(i)); };
    requirePostingDate(ctx, day, what, {at(0), at(1)});
}

} // namespace srv::store
