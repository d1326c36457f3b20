// What the billing windows read of a visit's lines, live and archived: the
// visit's hospital bill and fees, the standing posted lines of a code, a
// doctor's payment and his revenue code. A settled visit's lines moved by
// housekeeping are still its lines, so each reads both halves.

#include "server/procs/charges/ChargeProcs.h"
#include "server/procs/rules/ReportDays.h"
#include "server/procs/store/LedgerStore.h"
#include "server/procs/store/ProcArgs.h"

namespace srv {

namespace {

using namespace srv::store;

LineKind kindOfType(const QVariantList &a, int i)
{
    return lineKind(trimmed(a, i).toUpper() == QLatin1String("I"));
}

// spZeva_VisitLineTotal '<IDNum>', '<part>': one row, Total = the sum of the
// visit's net amounts of the hospital charges ('H': groups H and I) or of the
// doctors' fees charged ('F'); or what is still open of the hospital bill
// ('OH') or of the doctors' fees ('OF'): the charges less the Medicare
// shares, discounts and payments that went to that side.
void visitLineTotal(ProcContext &ctx, const QVariantList &a)
{
    const QString idNum = trimmed(a, 0);
    const QString part = trimmed(a, 1).toUpper();
    // What is open is the store's figure, the one the promissory note's
    // save holds the window to.
    if (part == QLatin1String("OH") || part == QLatin1String("OF")) {
        Visit visit;
        visit.idNum = idNum;
        visit.inPatient = isInPatientNumber(idNum);
        const Money open = part == QLatin1String("OH") ? openHospitalBill(ctx, visit) : openDoctorFees(ctx, visit);
        ctx.addResult(oneRow({QStringLiteral("Total")}, {moneyValue(open)}));
        return;
    }
    QString groups;
    if (part == QLatin1String("H"))
        groups = QStringLiteral(" AND l.LGRP IN ('H', 'I')");
    else if (part == QLatin1String("F"))
        groups = QStringLiteral(" AND l.LGRP = 'F'");
    else
        fail(ctx, QStringLiteral("the part '%1' is none of the hospital charges (H), the fees (F) or what is open "
                                 "of either (OH, OF)")
                      .arg(part));
    const Money total = sumAcrossArchive(ctx, lineKind(isInPatientNumber(idNum)), QStringLiteral("l.NetAmount"),
                                         QStringLiteral("l.IDNum = ?") + groups, {idNum});
    ctx.addResult(oneRow({QStringLiteral("Total")}, {moneyValue(total)}));
}

// What stands of each posted line of a code on the visit: its postings less
// their corrections (a correction repeats the quantity with the amount
// negated), the latest line first. REF and ITEM, when given, pick one line.
ResultSet postedLines(ProcContext &ctx, const QVariantList &a, const QString &ref, const QString &item)
{
    const QString idNum = trimmed(a, 1);
    const QString code = trimmed(a, 2);
    QString condition = QStringLiteral("IDNum = ?");
    QVariantList params{idNum};
    if (!code.isEmpty()) {
        condition += QStringLiteral(" AND RevenueID = ?");
        params << code;
    }
    if (!ref.isEmpty()) {
        condition += QStringLiteral(" AND RefNum = ? AND ItemID = ?");
        params << ref << item;
    }
    const LineQuery lines = linesAcrossArchive(kindOfType(a, 0), condition, params,
                                               QStringLiteral("RefNum, ItemID, AccountNum, TransDate, Quantity, Amount, LineID"));
    return ctx.query(QStringLiteral("SELECT l.RefNum, l.ItemID, l.AccountNum, max(l.TransDate), "
                                    "sum(CASE WHEN l.Amount < 0 THEN -l.Quantity ELSE l.Quantity END), sum(l.Amount) "
                                    "FROM %1 l GROUP BY l.ItemID, l.RefNum, l.AccountNum HAVING sum(l.Amount) > 0 "
                                    "ORDER BY max(l.LineID) DESC")
                         .arg(lines.sql),
                     lines.params);
}

// spZeva_PostedLinesOfCode '<type>', '<IDNum>', '<code>': the standing
// posted lines of the code (every code when empty), to pick one from.
void postedLinesOfCode(ProcContext &ctx, const QVariantList &a)
{
    const ResultSet lines = postedLines(ctx, a, QString(), QString());
    ResultSet out;
    out.columns = {QStringLiteral("RefNum"), QStringLiteral("ItemID"), QStringLiteral("Posted"),
                   QStringLiteral("Quantity"), QStringLiteral("Amount")};
    for (const auto &row : lines.rows)
        out.rows.push_back({row.value(0), row.value(1), reportdays::dayText(row.value(3)), row.value(4), row.value(5)});
    ctx.addResult(out);
}

// spZeva_PostedLineStanding '<type>', '<IDNum>', '<code>', '<RefNum>',
// '<ItemID>': what stands of that one posted line; no row when nothing does.
void postedLineStanding(ProcContext &ctx, const QVariantList &a)
{
    const ResultSet lines = postedLines(ctx, a, trimmed(a, 3), trimmed(a, 4));
    ResultSet out;
    out.columns = {QStringLiteral("ItemID"), QStringLiteral("RefNum"), QStringLiteral("AccountNum"),
                   QStringLiteral("Quantity"), QStringLiteral("Amount")};
    if (!lines.rows.empty()) {
        const auto &row = lines.rows.front();
        out.rows.push_back({row.value(1), row.value(0), row.value(2), row.value(4), row.value(5)});
    }
    ctx.addResult(out);
}

// spZeva_DoctorPaymentOnVisit '<type>', '<IDNum>', '<doctor>': the receipt
// of a payment to the doctor on the visit; no row when he was not paid.
void doctorPaymentOnVisit(ProcContext &ctx, const QVariantList &a)
{
    const LineQuery paid = linesAcrossArchive(kindOfType(a, 0),
                                              QStringLiteral("IDNum = ? AND DrCr = 'P' AND ItemID = ? AND LGRP = 'S'"),
                                              {trimmed(a, 1), trimmed(a, 2)}, QStringLiteral("RefNum"));
    ResultSet out = ctx.query(QStringLiteral("SELECT l.RefNum FROM %1 l LIMIT 1").arg(paid.sql), paid.params);
    out.columns = {QStringLiteral("RefNum")};
    ctx.addResult(out);
}

// spZeva_DoctorRevenueOfVisit '<IDNum>', '<doctor>': the revenue code the
// doctor's lines on the admission were posted under; no row for none.
void doctorRevenueOfVisit(ProcContext &ctx, const QVariantList &a)
{
    const LineQuery lines = linesAcrossArchive(LineKind::InPatient, QStringLiteral("IDNum = ? AND ItemID = ?"),
                                               {trimmed(a, 0), trimmed(a, 1)}, QStringLiteral("RevenueID"));
    ResultSet out = ctx.query(QStringLiteral("SELECT l.RevenueID FROM %1 l LIMIT 1").arg(lines.sql), lines.params);
    out.columns = {QStringLiteral("RevenueID")};
    ctx.addResult(out);
}

} // namespace

void registerChargeLineReads()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("spZeva_VisitLineTotal"), 2, 2, visitLineTotal, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("spZeva_PostedLinesOfCode"), 3, 3, postedLinesOfCode, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("spZeva_PostedLineStanding"), 5, 5, postedLineStanding, ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("spZeva_DoctorPaymentOnVisit"), 3, 3, doctorPaymentOnVisit,
                      ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("spZeva_DoctorRevenueOfVisit"), 2, 2, doctorRevenueOfVisit,
                      ProcAccess::ReadOnly);
}

} // namespace srv
