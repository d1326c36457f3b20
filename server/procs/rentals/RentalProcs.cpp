// Clinic rentals: the monthly assessment lines of the doctors who rent
// clinics, kept in Billing..tbCashassessment (never the patient ledger).
//
// One meaning of the words across these procedures (docs/data-model.md, 12):
// - a line is paid when it carries a receipt number, revoked when its status
//   is 'R', carried forward when its status is 'F' (its amount moved to a
//   later line), and open otherwise;
// - the balance of lines is the sum of their open lines;
// - an assessment (one Refnum) is partial when it has paid and open lines,
//   unpaid when all its lines are open.
// Each month an occupant gets a line per revenue code at most, whatever
// assessment number it comes under; a second one for the same month is
// refused, never added. The balances of earlier assessments re-assessed into
// the month are theirs, not the month's.

#include "server/procs/rentals/RentalProcs.h"
#include "server/procs/rules/ReportDays.h"
#include "server/procs/store/LedgerStore.h"
#include "server/procs/store/PostingWindow.h"
#include "server/procs/store/ProcArgs.h"

#include <QDate>

namespace srv {

namespace {

using namespace srv::store;
using srv::reportdays::dayOf;
using srv::reportdays::dayStart;

const QString kOpen = QStringLiteral("coalesce(ORNumber, '') = '' AND coalesce(RecordStatus, '') NOT IN ('R', 'F')");
const QString kPaid = QStringLiteral("coalesce(ORNumber, '') NOT IN ('', 'REVOKED')");
// No line of the assessment of row c is paid.
const QString kNonePaid = QStringLiteral(
    " AND NOT EXISTS (SELECT 1 FROM Billing__tbCashassessment p WHERE p.Refnum = c.Refnum "
    "AND coalesce(p.ORNumber, '') NOT IN ('', 'REVOKED'))");

QDate monthStart(const QDate &d)
{
    return QDate(d.year(), d.month(), 1);
}

Money sumOf(ProcContext &ctx, const QString &sql, const QVariantList &params)
{
    return moneyFromColumn(scalar(ctx, sql, params));
}

// The doctor code of an occupant's hospital number "0" + code + "R".
QString doctorOf(const QString &hospNum)
{
    if (hospNum.size() < 3 || !hospNum.startsWith(u'0') || !hospNum.endsWith(u'R', Qt::CaseInsensitive))
        return QString();
    return hospNum.mid(1, hospNum.size() - 2);
}

// The revenue codes a re-assessed balance line of CODE gathers: the rental
// with its withholding, the electricity, and every other charge.
QString codeGroup(const QString &code)
{
    if (code == QLatin1String("28"))
        return QStringLiteral("RevenueID IN ('28', 'WT')");
    if (code == QLatin1String("13"))
        return QStringLiteral("RevenueID = '13'");
    return QStringLiteral("RevenueID NOT IN ('28', 'WT', '13')");
}

// BILLING..sp_ZEVA_LoadAssessRental '<start>', '<end>': one row per
// occupant's assessment with lines dated in the range, with the occupant's
// rental values and what is already posted for the month. An assessment
// begun before the range is an earlier balance re-assessed into it, not one
// of the range's.
void loadAssessRental(ProcContext &ctx, const QVariantList &a)
{
    const QString proc = QStringLiteral("BILLING..sp_ZEVA_LoadAssessRental");
    const QVariant start = date(proc, a, 0, QStringLiteral("start date"));
    const QVariant end = date(proc, a, 1, QStringLiteral("end date"));
    if (start.isNull() || end.isNull())
        fail(proc, QStringLiteral("a start and an end date are needed"));
    const QDate endDay = dayOf(end);
    const QString until = dayStart(endDay.addDays(1));
    const QString before = dayStart(monthStart(endDay));
    const ResultSet heads = ctx.query(
        QStringLiteral("SELECT Refnum, min(LineID), "
                       "sum(CASE WHEN RevenueID = '28' THEN Amount ELSE 0 END), "
                       "sum(CASE WHEN RevenueID = 'WT' THEN Amount ELSE 0 END), "
                       "sum(CASE WHEN RevenueID = '13' THEN Quantity ELSE 0 END), "
                       "sum(CASE WHEN RevenueID = '13' THEN Amount ELSE 0 END), "
                       "sum(CASE WHEN RevenueID = 'MC' THEN Amount ELSE 0 END), "
                       "sum(CASE WHEN RevenueID = 'MH' THEN Amount ELSE 0 END), "
                       "count(CASE WHEN RevenueID = 'MH' THEN 1 END) "
                       "FROM Billing__tbCashassessment c WHERE PeriodDate >= ? AND PeriodDate < ? "
                       "AND coalesce(RecordStatus, '') NOT IN ('R', 'F') AND NOT EXISTS (SELECT 1 FROM "
                       "Billing__tbCashassessment e WHERE e.Refnum = c.Refnum AND e.PeriodDate < ?) "
                       "GROUP BY Refnum ORDER BY min(LineID)"),
        {start, until, start});
    ResultSet r;
    r.columns = QStringList{"RefNum",      "PatientName", "GrossRental", "WTax",     "EVat",
                            "MonthlyDues", "CCTV",        "TelBill",     "WaterBill", "CableBill",
                            "PerWatt",     "Watts",       "LightBill",   "Miscellaneous", "GoodWill",
                            "balance",     "IDNum",       "HospNum"};
    for (const auto &h : heads.rows) {
        const ResultSet line = ctx.query(
            QStringLiteral("SELECT HospNum, IDNum, Name FROM Billing__tbCashassessment WHERE LineID = ?"), {h.at(1)});
        const auto &l = line.rows.front();
        const QString hospNum = l.at(0).toString();
        const ResultSet doc = ctx.query(
            QStringLiteral("SELECT TelBill, WaterBill, Cable, ElectricRate, RentalVAT, MonthlyDues, CCTV, GoodWill "
                           "FROM Build_File__tbCoDoctor WHERE DoctorID = ?"),
            {doctorOf(hospNum)});
        const QVariantList d = doc.rows.empty() ? QVariantList(8) : doc.rows.front();
        const Money gross = moneyFromColumn(h.at(2));
        // Earlier assessments of the occupant with no payment at all.
        const Money balance = sumOf(
            ctx,
            QStringLiteral("SELECT sum(Amount) FROM Billing__tbCashassessment c WHERE HospNum = ? AND Refnum <> ? "
                           "AND PeriodDate < ? AND ")
                + kOpen + kNonePaid,
            {hospNum, h.at(0), before});
        const Money vat = moneyScaled(gross, moneyFromColumn(d.at(4)).raw(), 100 * kMoneyScale);
        const bool goodwillPosted = h.at(8).toLongLong() > 0;
        r.rows.push_back({h.at(0), l.at(2), moneyValue(gross), moneyValue(moneyFromColumn(h.at(3))), moneyValue(vat),
                          moneyValue(moneyFromColumn(d.at(5))), moneyValue(moneyFromColumn(d.at(6))),
                          moneyValue(moneyFromColumn(d.at(0))), moneyValue(moneyFromColumn(d.at(1))),
                          moneyValue(moneyFromColumn(d.at(2))), moneyValue(moneyFromColumn(d.at(3))),
                          moneyValue(moneyFromColumn(h.at(4))), moneyValue(moneyFromColumn(h.at(5))),
                          moneyValue(moneyFromColumn(h.at(6))),
                          moneyValue(goodwillPosted ? moneyFromColumn(h.at(7)) : moneyFromColumn(d.at(7))),
                          moneyValue(balance), l.at(1), hospNum});
    }
    ctx.addResult(std::move(r));
}

// BILLING..sp_ZEVA_LoadReAssessBalance '<start>': the partial assessments
// with open lines dated before the start, with their open balances by kind.
// The assessed figures count each amount once: a line carried forward
// ('F') is counted on the line it went to.
void loadReAssessBalance(ProcContext &ctx, const QVariantList &a)
{
    const QString proc = QStringLiteral("BILLING..sp_ZEVA_LoadReAssessBalance");
    const QVariant start = date(proc, a, 0, QStringLiteral("start date"));
    if (start.isNull())
        fail(proc, QStringLiteral("a start date is needed"));
    const QString &open = kOpen;
    // Neither revoked nor carried forward.
    const QString counted = QStringLiteral("coalesce(c.RecordStatus, '') NOT IN ('R', 'F')");
    const ResultSet rows = ctx.query(
        QStringLiteral("SELECT c.Refnum, min(c.LineID), "
                       "sum(CASE WHEN ") + counted + QStringLiteral(" THEN c.Amount ELSE 0 END), "
                       "max(CASE WHEN ") + kPaid + QStringLiteral(" THEN c.ORNumber END), "
                       "sum(CASE WHEN ") + kPaid + QStringLiteral(" THEN c.Amount ELSE 0 END), "
                       "sum(CASE WHEN c.RevenueID = '28' AND ") + counted + QStringLiteral(" THEN c.Amount ELSE 0 END), "
                       "sum(CASE WHEN c.RevenueID = '13' AND ") + counted + QStringLiteral(" THEN c.Amount ELSE 0 END), "
                       "sum(CASE WHEN c.RevenueID NOT IN ('28', 'WT', '13') AND ") + counted + QStringLiteral(" "
                       "THEN c.Amount ELSE 0 END), "
                       "sum(CASE WHEN c.RevenueID IN ('28', 'WT') AND ") + open + QStringLiteral(" THEN c.Amount ELSE 0 END), "
                       "sum(CASE WHEN c.RevenueID = '13' AND ") + open + QStringLiteral(" THEN c.Amount ELSE 0 END), "
                       "sum(CASE WHEN c.RevenueID NOT IN ('28', 'WT', '13') AND ") + open
            + QStringLiteral(" THEN c.Amount ELSE 0 END), "
                             "count(CASE WHEN ") + open + QStringLiteral(" THEN 1 END) "
                             "FROM Billing__tbCashassessment c WHERE c.PeriodDate < ? "
                             "AND c.Refnum IN (SELECT Refnum FROM Billing__tbCashassessment WHERE PeriodDate < ? AND ")
            + kPaid + QStringLiteral(") GROUP BY c.Refnum ORDER BY min(c.LineID)"),
        {start, start});
    ResultSet r;
    r.columns = QStringList{"RefNum",       "PatientName",   "AssessAmount", "ORNumber",     "ORAmount",
                            "GrossRental",  "TelBill",       "OtherCharges", "RentalBalance", "ElectBalance",
                            "OtherBalance", "IDNum",         "HospNum"};
    for (const auto &row : rows.rows) {
        if (row.at(11).toLongLong() == 0)
            continue; // fully paid
        const ResultSet line = ctx.query(
            QStringLiteral("SELECT HospNum, IDNum, Name FROM Billing__tbCashassessment WHERE LineID = ?"), {row.at(1)});
        const auto &l = line.rows.front();
        QVariantList out{row.at(0), l.at(2), moneyValue(moneyFromColumn(row.at(2))), row.at(3)};
        for (int k = 4; k <= 10; ++k)
            out << moneyValue(moneyFromColumn(row.at(k)));
        out << l.at(1) << l.at(0);
        r.rows.push_back(out);
    }
    ctx.addResult(std::move(r));
}

struct LineArgs {
    QString hospNum, idNum, name, refNum, revenue, userId;
    QVariant period;
    Money amount;
    Money quantity;
};

// The eight or nine values every save sends, checked: an occupant on file,
// a revenue code on file, a period, a user on file and an amount above 0 in
// whole cents.
LineArgs lineArgs(ProcContext &ctx, const QString &proc, const QVariantList &a)
{
    LineArgs l;
    l.hospNum = trimmed(a, 0);
    l.idNum = trimmed(a, 1);
    l.name = text(a, 2).trimmed();
    l.refNum = trimmed(a, 3);
    l.revenue = trimmed(a, 4).toUpper();
    l.period = date(proc, a, 5, QStringLiteral("period"));
    l.userId = userArg(ctx, proc, a, 6);
    l.amount = money(proc, a, 7, QStringLiteral("amount"));
    l.quantity = a.size() > 8 ? money(proc, a, 8, QStringLiteral("quantity")) : Money();
    const QString doctor = doctorOf(l.hospNum);
    if (doctor.isEmpty() || l.idNum.compare(u'0' + doctor + u'B', Qt::CaseInsensitive) != 0
        || scalar(ctx, QStringLiteral("SELECT 1 FROM Build_File__tbCoDoctor WHERE DoctorID = ?"), {doctor}).isNull())
        fail(proc, QStringLiteral("occupant '%1' / '%2' is not a doctor on file; nothing was saved").arg(l.hospNum, l.idNum));
    if (l.refNum.isEmpty())
        fail(proc, QStringLiteral("no assessment number was given; nothing was saved"));
    if (l.revenue.isEmpty()
        || scalar(ctx, QStringLiteral("SELECT 1 FROM Build_File__tbCoRevenueCode WHERE RevenueID = ?"), {l.revenue}).isNull())
        fail(proc, QStringLiteral("revenue code '%1' is not on file; nothing was saved").arg(l.revenue));
    if (l.period.isNull())
        fail(proc, QStringLiteral("no period was given; nothing was saved"));
    requirePostingDate(proc, dayOf(l.period), QStringLiteral("rental period"), dayOf(ctx.now()));
    if (l.amount == Money())
        fail(proc, QStringLiteral("the amount is 0; nothing was saved"));
    if (l.amount.raw() % (kMoneyScale / 100) != 0)
        fail(proc, QStringLiteral("the amount %1 is not in whole cents; nothing was saved").arg(moneyText(l.amount)));
    if (l.amount < Money()) {
        // Only the withholding is taken off, and never more than the rental
        // it is withheld from.
        if (l.revenue != QLatin1String("WT"))
            fail(proc, QStringLiteral("the amount %1 is below zero; nothing was saved").arg(moneyText(l.amount)));
        const QDate p = dayOf(l.period);
        const Money rental = sumOf(ctx,
                                   QStringLiteral("SELECT sum(Amount) FROM Billing__tbCashassessment WHERE HospNum = ? "
                                                  "AND RevenueID = '28' AND PeriodDate >= ? AND PeriodDate < ? AND "
                                                  "coalesce(RecordStatus, '') NOT IN ('R', 'F')"),
                                   {l.hospNum, dayStart(monthStart(p)), dayStart(monthStart(p).addMonths(1))});
        if (-l.amount > rental)
            fail(proc, QStringLiteral("the withholding %1 is more than the rental of %2 for %3 (%4); nothing was saved")
                           .arg(moneyText(l.amount), l.hospNum, p.toString(QStringLiteral("MM/yyyy")),
                                moneyText(rental)));
    }
    if (l.quantity < Money())
        fail(proc, QStringLiteral("the quantity %1 is below zero").arg(moneyText(l.quantity)));
    return l;
}

// Refuses a second line of the revenue code in the period's month: one of
// the same assessment, or (unless the line re-assesses an earlier balance)
// one of the occupant's under any other assessment number. Lines carried
// forward do not count, nor the balances of assessments begun before the
// month that were re-assessed into it.
void refuseSecondOfMonth(ProcContext &ctx, const QString &proc, const LineArgs &l, bool reAssessed)
{
    const QDate p = dayOf(l.period);
    const QString from = dayStart(monthStart(p)), until = dayStart(monthStart(p).addMonths(1));
    const QString ofMonth = QStringLiteral(
        "SELECT c.Refnum FROM Billing__tbCashassessment c WHERE c.RevenueID = ? AND c.PeriodDate >= ? "
        "AND c.PeriodDate < ? AND coalesce(c.RecordStatus, '') NOT IN ('R', 'F') AND ");
    QVariant found = scalar(ctx, ofMonth + QStringLiteral("c.Refnum = ?"), {l.revenue, from, until, l.refNum});
    if (found.isNull() && !reAssessed)
        found = scalar(ctx,
                       ofMonth
                           + QStringLiteral("c.HospNum = ? AND NOT EXISTS (SELECT 1 FROM Billing__tbCashassessment e "
                                            "WHERE e.Refnum = c.Refnum AND e.PeriodDate < ?) ORDER BY c.LineID"),
                       {l.revenue, from, until, l.hospNum, from});
    if (!found.isNull())
        fail(proc, QStringLiteral("assessment %1 already has a '%2' line for %3; nothing was saved")
                       .arg(found.toString().trimmed(), l.revenue, p.toString(QStringLiteral("MM/yyyy"))));
}

void insertLine(ProcContext &ctx, const LineArgs &l, bool partial)
{
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbCashassessment (Refnum, HospNum, IDNum, Name, RevenueID, PeriodDate, "
                            "Amount, Quantity, ORNumber, RecordStatus, isPartial, UserID, TransDate) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, NULL, '', ?, ?, ?)"),
             {l.refNum, l.hospNum, l.idNum, l.name, l.revenue, l.period, moneyValue(l.amount), moneyValue(l.quantity),
              partial ? 1 : 0, l.userId, ctx.now()});
}

// Moves the open lines WHERE (before the period's month) into the new line:
// their sum must be the amount sent, else the balance changed since it was
// shown and nothing is saved.
void carryForward(ProcContext &ctx, const QString &proc, const LineArgs &l, const QString &where,
                  const QVariantList &params, const QString &what)
{
    const Money open = sumOf(ctx, QStringLiteral("SELECT sum(Amount) FROM Billing__tbCashassessment c WHERE ") + where,
                             params);
    if (open != l.amount)
        fail(proc, QStringLiteral("the %1 sent is %2 but the open balance is %3; load the balances again. Nothing was saved")
                       .arg(what, moneyText(l.amount), moneyText(open)));
    ctx.exec(QStringLiteral("UPDATE Billing__tbCashassessment SET RecordStatus = 'F' WHERE LineID IN "
                            "(SELECT LineID FROM Billing__tbCashassessment c WHERE ")
                 + where + u')',
             params);
}

QString unpaidEarlier()
{
    return QStringLiteral("HospNum = ? AND Refnum <> ? AND PeriodDate < ? AND ") + kOpen + kNonePaid;
}

// BILLING..sp_Zeva_SaveBill '<hosp>', '<adm>', '<occupant>', '<ref>',
// '<revenue>', '<period>', '<user>', <amount>[, <quantity>]: one assessment
// line. A 'BB' line brings the occupant's unpaid earlier assessments
// forward: its amount must be their open balance.
void saveLine(ProcContext &ctx, const QVariantList &a, const QString &proc, const QStringList &codes)
{
    const LineArgs l = lineArgs(ctx, proc, a);
    if (!codes.isEmpty() && !codes.contains(l.revenue))
        fail(proc, QStringLiteral("revenue code '%1' is not one of %2; nothing was saved").arg(l.revenue, codes.join(u'/')));
    refuseSecondOfMonth(ctx, proc, l, false);
    if (l.revenue == QLatin1String("BB"))
        carryForward(ctx, proc, l, unpaidEarlier(), {l.hospNum, l.refNum, dayStart(monthStart(dayOf(l.period)))},
                     QStringLiteral("balance brought forward"));
    insertLine(ctx, l, false);
}

void saveBill(ProcContext &ctx, const QVariantList &a)
{
    saveLine(ctx, a, QStringLiteral("BILLING..sp_Zeva_SaveBill"), {});
}

void saveLightBill(ProcContext &ctx, const QVariantList &a)
{
    saveLine(ctx, a, QStringLiteral("BILLING..sp_Zeva_SaveLightBill"), {QStringLiteral("13"), QStringLiteral("MH")});
}

// BILLING..sp_Zeva_SaveReAssessBill '<hosp>', '<adm>', '<occupant>', '<ref>',
// '<13|MC|28>', '<period>', '<user>', <amount>: the open balance of one kind
// of a partial assessment, brought into the period as one line.
void saveReAssessBill(ProcContext &ctx, const QVariantList &a)
{
    const QString proc = QStringLiteral("BILLING..sp_Zeva_SaveReAssessBill");
    const LineArgs l = lineArgs(ctx, proc, a);
    if (l.revenue != QLatin1String("13") && l.revenue != QLatin1String("MC") && l.revenue != QLatin1String("28"))
        fail(proc, QStringLiteral("revenue code '%1' is not 13, MC or 28; nothing was saved").arg(l.revenue));
    // Only a partial assessment is re-assessed (the window offers no other):
    // an unpaid one is brought forward whole by the balance line ('BB').
    if (scalar(ctx, QStringLiteral("SELECT 1 FROM Billing__tbCashassessment WHERE Refnum = ? AND ") + kPaid
                        + QStringLiteral(" LIMIT 1"),
               {l.refNum})
            .isNull())
        fail(ctx, QStringLiteral("assessment %1 has no paid line: only a partial assessment is re-assessed (an unpaid "
                                  "one is brought forward as a balance, 'BB'); nothing was saved")
                       .arg(l.refNum));
    refuseSecondOfMonth(ctx, proc, l, true);
    carryForward(ctx, proc, l,
                 QStringLiteral("Refnum = ? AND PeriodDate < ? AND ") + codeGroup(l.revenue) + QStringLiteral(" AND ")
                     + kOpen,
                 {l.refNum, dayStart(monthStart(dayOf(l.period)))}, QStringLiteral("balance"));
    insertLine(ctx, l, true);
}

// BILLING..sp_Zeva_LoadAssessmentDetails '<assessment>': the lines of one
// assessment (those carried forward are shown on the line they went to).
void loadAssessmentDetails(ProcContext &ctx, const QVariantList &a)
{
    ResultSet r = ctx.query(
        QStringLiteral("SELECT c.Name, c.RevenueID, coalesce(v.ItemName, c.RevenueID), c.Quantity, c.Amount, "
                       "c.ORNumber, c.RecordStatus FROM Billing__tbCashassessment c "
                       "LEFT JOIN Build_File__tbCoRevenueCode v ON v.RevenueID = c.RevenueID "
                       "WHERE c.Refnum = ? AND coalesce(c.RecordStatus, '') <> 'F' ORDER BY c.LineID"),
        {trimmed(a, 0)});
    r.columns = QStringList{"Name", "RevenueID", "ItemName", "Quantity", "Amount", "ORNumber", "RecordStatus"};
    ctx.addResult(std::move(r));
}

} // namespace

void registerRentalProcs()
{
    const QString b = QStringLiteral("Billing");
    registerProcedure(b, QStringLiteral("sp_ZEVA_LoadAssessRental"), 2, 2, loadAssessRental, ProcAccess::ReadOnly);
    registerProcedure(b, QStringLiteral("sp_ZEVA_LoadReAssessBalance"), 1, 1, loadReAssessBalance,
                      ProcAccess::ReadOnly);
    registerProcedure(b, QStringLiteral("sp_Zeva_LoadAssessmentDetails"), 1, 1, loadAssessmentDetails,
                      ProcAccess::ReadOnly);
    registerProcedure(b, QStringLiteral("sp_Zeva_SaveBill"), 8, 9, saveBill, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_Zeva_SaveLightBill"), 8, 9, saveLightBill, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_Zeva_SaveReAssessBill"), 8, 8, saveReAssessBill, ProcAccess::Writes);
}

} // namespace srv
