// The HMO / company breakdown of a visit's bill: the charge and fee lines as
// the ledger gives them, with the shares last stored for each line
// (tbBillHMOCharges, cleared and rewritten as a whole by each save).
// Amounts are sums of the visit's ledger lines; a stored line only adds the
// HMO shares and the remainder the breakdown windows computed.

#include "server/procs/partition/PartitionProcs.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

#include <QHash>

#include <algorithm>

namespace srv {

namespace {

using namespace srv::store;

// Key of a stored line: revenue code, item and ledger group, upper-cased
// (codes compare without case, as the database does).
QString lineKey(const QString &revenue, const QString &item, const QString &lgrp)
{
    return revenue.trimmed().toUpper() + QLatin1Char('\n') + item.trimmed().toUpper() + QLatin1Char('\n')
           + lgrp.trimmed().toUpper();
}

struct Shares {
    Money hmo = 0, hmo2 = 0;
};

// The shares last stored for a visit: the departmental lines, or the
// per-item lines (which carry no secondary share).
QHash<QString, Shares> storedShares(ProcContext &ctx, const QString &idNum, bool perItem = false)
{
    QHash<QString, Shares> out;
    const ResultSet rs = ctx.query(
        perItem ? QStringLiteral("SELECT RevenueID, ItemID, LGRP, HMO, 0 AS HMO2 FROM Billing__tbBillHMOChargesDetailed "
                                 "WHERE IDNum = ?")
                : QStringLiteral("SELECT RevenueID, ItemID, LGRP, HMO, HMO2 FROM Billing__tbBillHMOCharges "
                                 "WHERE IDNum = ?"),
        {idNum});
    for (const auto &r : rs.rows) {
        Shares &s = out[lineKey(str(r.at(0)), str(r.at(1)), str(r.at(2)))];
        s.hmo += moneyFromColumn(r.at(3));
        s.hmo2 += moneyFromColumn(r.at(4));
    }
    return out;
}

// Department order of the breakdowns: '1' to '4', then every other code.
int departmentRank(const QString &type)
{
    const QString t = type.trimmed();
    if (t.size() == 1 && t.at(0) >= QLatin1Char('1') && t.at(0) <= QLatin1Char('4'))
        return t.at(0).unicode() - '0';
    return 5;
}

// sp_BILLING_LoadHospCharges_Columns[_PNF] '<IDNum>': per department
// (revenue file MedicareType) first its PHIC record (TransType 1) when the
// department has Medicare lines, then one charge line per revenue code
// (TransType 0): Amount = Σ NetAmount of the code's 'H'/'I' lines,
// Discount = its computed discount per revenue, hmo / hmo2 = the stored
// shares. Codes whose lines sum to 0 are left out.
void loadHospCharges(ProcContext &ctx, const QVariantList &a)
{
    ResultSet out;
    out.columns = {QStringLiteral("MedicareType"), QStringLiteral("TransType"), QStringLiteral("PHIC"),
                   QStringLiteral("RevenueID"),    QStringLiteral("Description"), QStringLiteral("Amount"),
                   QStringLiteral("Discount"),     QStringLiteral("hmo"),       QStringLiteral("hmo2"),
                   QStringLiteral("ItemID"),       QStringLiteral("DrCr"),      QStringLiteral("LGRP")};
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    if (!visit.found) {
        ctx.addResult(out);
        return;
    }
    const ResultSet lines = ctx.query(
        QStringLiteral("SELECT l.RevenueID AS RevenueID, max(coalesce(r.Revenue, r.ItemName, l.Description)) AS Description, "
                       "max(coalesce(r.MedicareType, '')) AS MedicareType, sum(l.NetAmount) AS Amount, "
                       "max(l.LGRP) AS LGRP "
                       "FROM %1 l LEFT JOIN Build_File__tbCoRevenueCode r ON r.RevenueID = l.RevenueID "
                       "GROUP BY l.RevenueID ORDER BY l.RevenueID")
            .arg(visitLines(visit, QStringLiteral(" AND LGRP IN ('H', 'I')")).sql),
        visitLines(visit).params);
    const ResultSet phic = ctx.query(
        QStringLiteral("SELECT coalesce(r.MedicareType, '') AS MedicareType, sum(l.NetAmount) AS Amount "
                       "FROM %1 l LEFT JOIN Build_File__tbCoRevenueCode r ON r.RevenueID = l.RevenueID "
                       "GROUP BY coalesce(r.MedicareType, '')")
            .arg(visitLines(visit, QStringLiteral(" AND LGRP = 'M' AND DrCr <> 'P'")).sql),
        visitLines(visit).params);
    const ResultSet discounts = ctx.query(
        QStringLiteral("SELECT RevenueID, coalesce(sum(Discount), 0) AS Discount FROM Billing__tbBillDiscountPerRevenue "
                       "WHERE IDNum = ? GROUP BY RevenueID"),
        {visit.idNum});
    QHash<QString, Money> discountOf;
    for (const auto &r : discounts.rows)
        discountOf[str(r.at(0)).trimmed().toUpper()] += moneyFromColumn(r.at(1));
    const QHash<QString, Shares> stored = storedShares(ctx, visit.idNum);

    // department -> its PHIC (positive: what Medicare covers)
    QHash<QString, Money> phicOf;
    for (const auto &r : phic.rows)
        phicOf[str(r.at(0)).trimmed()] -= moneyFromColumn(r.at(1));

    struct Row {
        QString type;
        QVariantList values;
    };
    QList<Row> rows;
    QHash<QString, bool> hasLines;
    for (const auto &r : lines.rows) {
        const Money amount = moneyFromColumn(r.at(3));
        if (amount == 0)
            continue;
        const QString revenue = str(r.at(0)).trimmed();
        const QString type = str(r.at(2)).trimmed();
        const QString lgrp = str(r.at(4)).trimmed();
        const Shares s = stored.value(lineKey(revenue, QString(), lgrp));
        rows << Row{type,
                    {type, 0, moneyValue(0), revenue, str(r.at(1)), moneyValue(amount),
                     moneyValue(discountOf.value(revenue.toUpper())), moneyValue(s.hmo), moneyValue(s.hmo2), QString(),
                     QStringLiteral("D"), lgrp}};
        hasLines[type] = true;
    }
    for (auto it = phicOf.cbegin(); it != phicOf.cend(); ++it)
        if (it.value() != 0)
            rows << Row{it.key(),
                        {it.key(), 1, moneyValue(it.value()), QString(), QString(), moneyValue(0), moneyValue(0),
                         moneyValue(0), moneyValue(0), QString(), QStringLiteral("C"), QStringLiteral("M")}};
    // Departments in order, the PHIC record first in each, lines by code.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &x, const Row &y) {
        const int rx = departmentRank(x.type), ry = departmentRank(y.type);
        if (rx != ry)
            return rx < ry;
        if (x.type != y.type)
            return x.type < y.type;
        return x.values.at(1).toInt() > y.values.at(1).toInt();
    });
    for (const Row &r : rows)
        out.rows.push_back(r.values);
    ctx.addResult(out);
}

// sp_BILLING_LoadProfessionalFees '<IDNum>': one line per doctor: Amount =
// Σ NetAmount of the doctor's 'F' lines; Payment, Discount and PHIC = what
// the doctor's payment ('S', 'W'), discount ('D') and Medicare ('M') lines
// take off; hmo / hmo2 = the stored shares.
void loadFees(ProcContext &ctx, const QVariantList &a, bool perItem)
{
    ResultSet out;
    out.columns = {QStringLiteral("RevenueID"), QStringLiteral("Description"), QStringLiteral("Payment"),
                   QStringLiteral("Amount"),    QStringLiteral("Discount"),    QStringLiteral("PHIC"),
                   QStringLiteral("hmo"),       QStringLiteral("hmo2"),        QStringLiteral("ItemID"),
                   QStringLiteral("DrCr"),      QStringLiteral("LGRP")};
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    if (!visit.found) {
        ctx.addResult(out);
        return;
    }
    const ResultSet rs = ctx.query(
        QStringLiteral("SELECT ItemID, max(CASE WHEN LGRP = 'F' THEN RevenueID END) AS RevenueID, "
                       "max(CASE WHEN LGRP = 'F' THEN Description END) AS Description, "
                       "sum(CASE WHEN LGRP = 'F' THEN NetAmount ELSE 0 END) AS Amount, "
                       "-sum(CASE WHEN LGRP IN ('S', 'W') THEN NetAmount ELSE 0 END) AS Payment, "
                       "-sum(CASE WHEN LGRP = 'D' THEN NetAmount ELSE 0 END) AS Discount, "
                       "-sum(CASE WHEN LGRP = 'M' THEN NetAmount ELSE 0 END) AS PHIC "
                       "FROM %1 l GROUP BY ItemID ORDER BY ItemID")
            .arg(visitLines(visit, QStringLiteral(" AND DrCr = 'P' AND coalesce(ItemID, '') <> ''")).sql),
        visitLines(visit).params);
    const QHash<QString, Shares> stored = storedShares(ctx, visit.idNum, perItem);
    for (const auto &r : rs.rows) {
        const Money amount = moneyFromColumn(r.at(3));
        if (amount == 0 || r.at(1).isNull())
            continue;
        const QString item = str(r.at(0)).trimmed();
        const QString revenue = str(r.at(1)).trimmed();
        const Shares s = stored.value(lineKey(revenue, item, QStringLiteral("F")));
        out.rows.push_back({revenue, str(r.at(2)), moneyValue(moneyFromColumn(r.at(4))), moneyValue(amount),
                            moneyValue(moneyFromColumn(r.at(5))), moneyValue(moneyFromColumn(r.at(6))),
                            moneyValue(s.hmo), moneyValue(s.hmo2), item, QStringLiteral("P"), QStringLiteral("F")});
    }
    ctx.addResult(out);
}

void loadProfessionalFees(ProcContext &ctx, const QVariantList &a)
{
    loadFees(ctx, a, false);
}

// sp_BILLING_LoadProfessionalFees_PerItem '<IDNum>': the same doctors'
// lines with the shares of the per-item breakdown.
void loadProfessionalFeesPerItem(ProcContext &ctx, const QVariantList &a)
{
    loadFees(ctx, a, true);
}

// sp_BILLING_LoadHospCharges_Columns_PerItem '<IDNum>': one line per
// charged item (revenue code and item) of the 'H'/'I' lines, departments
// in order: Description = the revenue's name, ItemDesc = the item's,
// Amount = Σ NetAmount, Discount = the item's computed discount, PHIC 0
// (Medicare is credited per department, not per item), hmo = the stored
// per-item share. Items whose lines sum to 0 are left out.
void loadHospChargesPerItem(ProcContext &ctx, const QVariantList &a)
{
    ResultSet out;
    out.columns = {QStringLiteral("RevenueID"), QStringLiteral("Description"), QStringLiteral("ItemID"),
                   QStringLiteral("ItemDesc"),  QStringLiteral("Amount"),      QStringLiteral("Discount"),
                   QStringLiteral("PHIC"),      QStringLiteral("hmo"),         QStringLiteral("DrCr"),
                   QStringLiteral("LGRP")};
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    if (!visit.found) {
        ctx.addResult(out);
        return;
    }
    const ResultSet lines = ctx.query(
        QStringLiteral("SELECT l.RevenueID AS RevenueID, coalesce(l.ItemID, '') AS ItemID, "
                       "max(coalesce(r.Revenue, r.ItemName, l.RevenueID)) AS Department, "
                       "max(coalesce(r.MedicareType, '')) AS MedicareType, max(l.Description) AS ItemDesc, "
                       "sum(l.NetAmount) AS Amount, max(l.LGRP) AS LGRP "
                       "FROM %1 l LEFT JOIN Build_File__tbCoRevenueCode r ON r.RevenueID = l.RevenueID "
                       "GROUP BY l.RevenueID, coalesce(l.ItemID, '') ORDER BY l.RevenueID, coalesce(l.ItemID, '')")
            .arg(visitLines(visit, QStringLiteral(" AND LGRP IN ('H', 'I')")).sql),
        visitLines(visit).params);
    const ResultSet discounts = ctx.query(
        QStringLiteral("SELECT RevenueID, coalesce(ItemID, '') AS ItemID, coalesce(sum(Discount), 0) AS Discount "
                       "FROM Billing__tbBillDiscountedItems WHERE IDNum = ? GROUP BY RevenueID, coalesce(ItemID, '')"),
        {visit.idNum});
    QHash<QString, Money> discountOf;
    for (const auto &r : discounts.rows)
        discountOf[lineKey(str(r.at(0)), str(r.at(1)), QString())] += moneyFromColumn(r.at(2));
    const QHash<QString, Shares> stored = storedShares(ctx, visit.idNum, true);

    struct Row {
        int rank;
        QVariantList values;
    };
    QList<Row> rows;
    for (const auto &r : lines.rows) {
        const Money amount = moneyFromColumn(r.at(5));
        if (amount == 0)
            continue;
        const QString revenue = str(r.at(0)).trimmed();
        const QString item = str(r.at(1)).trimmed();
        const QString lgrp = str(r.at(6)).trimmed();
        const Shares s = stored.value(lineKey(revenue, item, lgrp));
        rows << Row{departmentRank(str(r.at(3))),
                    {revenue, str(r.at(2)), item, str(r.at(4)), moneyValue(amount),
                     moneyValue(discountOf.value(lineKey(revenue, item, QString()))), moneyValue(0),
                     moneyValue(s.hmo), QStringLiteral("D"), lgrp}};
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row &x, const Row &y) { return x.rank < y.rank; });
    for (const Row &r : rows)
        out.rows.push_back(r.values);
    ctx.addResult(out);
}

// sp_BILLING_ClearPxHMO '<IDNum>': drops the visit's stored lines.
void clearPxHMO(ProcContext &ctx, const QVariantList &a)
{
    const QString idNum = trimmed(a, 0);
    if (idNum.isEmpty())
        fail(ctx, QStringLiteral("the admission number is missing"));
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbBillHMOCharges WHERE IDNum = ?"), {idNum});
}

// The values both share saves take: the visit, the revenue code and the
// amounts of the line (positions 4 to 8 and 11).
struct ShareLine {
    Visit visit;
    QString revenue;
    Money amount = 0, phic = 0, hmo = 0, excess = 0, discount = 0, payment = 0;
};

ShareLine readShareLine(ProcContext &ctx, const QString &proc, const QVariantList &a)
{
    ShareLine l;
    l.visit = findVisit(ctx, trimmed(a, 0));
    if (!l.visit.found)
        fail(proc, QStringLiteral("unknown admission number '%1'").arg(trimmed(a, 0)));
    l.revenue = trimmed(a, 1);
    if (l.revenue.isEmpty())
        fail(proc, QStringLiteral("the revenue code is missing"));
    l.amount = money(proc, a, 4, QStringLiteral("amount"));
    l.phic = money(proc, a, 5, QStringLiteral("PHIC"));
    l.hmo = money(proc, a, 6, QStringLiteral("HMO share"));
    l.excess = money(proc, a, 7, QStringLiteral("excess"));
    l.discount = money(proc, a, 8, QStringLiteral("discount"));
    l.payment = money(proc, a, 11, QStringLiteral("payment"));
    return l;
}

// sp_BILLING_SaveHMO: one stored line. 12 values (a doctors' fee line,
// Payment last), 13 (a hospital line: Payment "0", MedicareType) or 18
// (either, with the secondary share, both accounts and both incremental
// costs). Refused: an unknown visit, an amount that is not a number, a
// negative share, and a remainder that is not what the shares leave of the
// amount (Excess = Amount - Discount - PHIC - HMO - HMO2 - Payment).
void saveHMO(ProcContext &ctx, const QVariantList &a)
{
    const QString proc = QStringLiteral("BILLING..sp_BILLING_SaveHMO");
    if (a.size() != 12 && a.size() != 13 && a.size() != 18)
        fail(proc, QStringLiteral("takes 12, 13 or 18 values, not %1").arg(a.size()));
    const ShareLine l = readShareLine(ctx, proc, a);
    const Visit &visit = l.visit;
    const QString &revenue = l.revenue;
    const Money amount = l.amount, phic = l.phic, hmo = l.hmo, excess = l.excess, discount = l.discount,
                payment = l.payment;
    const bool extended = a.size() >= 18;
    const Money hmo2 = extended ? money(proc, a, 13, QStringLiteral("secondary HMO share")) : 0;
    const Money primaryCost = extended ? money(proc, a, 16, QStringLiteral("primary incremental cost")) : 0;
    const Money secondaryCost = extended ? money(proc, a, 17, QStringLiteral("secondary incremental cost")) : 0;
    if (hmo < 0 || hmo2 < 0)
        fail(proc, QStringLiteral("the HMO share of '%1' may not be negative").arg(revenue));
    if (excess != amount - discount - phic - hmo - hmo2 - payment)
        fail(proc, QStringLiteral("the excess %1 of '%2' is not what the shares leave of %3")
                       .arg(moneyText(excess), revenue, moneyText(amount)));
    const QString type = a.size() >= 13 ? trimmed(a, 12) : QString();
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbBillHMOCharges (IDNum, RevenueID, ItemID, Description, Amount, PHIC, "
                            "HMO, HMO2, Excess, Discount, DrCr, LGRP, Payment, MedicareType, PrimaryAccount, "
                            "SecondaryAccount, PrimaryInCost, SecondaryInCost) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {visit.idNum, revenue, trimmed(a, 2), text(a, 3), moneyValue(amount), moneyValue(phic), moneyValue(hmo),
              moneyValue(hmo2), moneyValue(excess), moneyValue(discount), trimmed(a, 9), trimmed(a, 10),
              moneyValue(payment), type.isEmpty() ? QVariant() : QVariant(type),
              extended ? QVariant(trimmed(a, 14)) : QVariant(), extended ? QVariant(trimmed(a, 15)) : QVariant(),
              extended ? moneyValue(primaryCost) : QVariant(), extended ? moneyValue(secondaryCost) : QVariant()});
}

// sp_BILLING_ClearPxHMO_PerItem '<IDNum>': drops the visit's per-item
// lines and their summary.
void clearPxHMOPerItem(ProcContext &ctx, const QVariantList &a)
{
    const QString idNum = trimmed(a, 0);
    if (idNum.isEmpty())
        fail(ctx, QStringLiteral("the admission number is missing"));
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbBillHMOChargesDetailed WHERE IDNum = ?"), {idNum});
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbBillHMOSummary WHERE IDNum = ?"), {idNum});
}

// sp_BILLING_SaveHMO_Detailed: one per-item line. 12 values (a doctors'
// fee line, Payment last) or 13 (a charged item: Payment "0", then the
// department key, usually empty). Refused as sp_BILLING_SaveHMO refuses.
void saveHMODetailed(ProcContext &ctx, const QVariantList &a)
{
    const QString proc = QStringLiteral("BILLING..sp_BILLING_SaveHMO_Detailed");
    const ShareLine l = readShareLine(ctx, proc, a);
    const Visit &visit = l.visit;
    const QString &revenue = l.revenue;
    const Money amount = l.amount, phic = l.phic, hmo = l.hmo, excess = l.excess, discount = l.discount,
                payment = l.payment;
    if (hmo < 0)
        fail(proc, QStringLiteral("the HMO share of '%1' may not be negative").arg(revenue));
    if (excess != amount - discount - phic - hmo - payment)
        fail(proc, QStringLiteral("the excess %1 of '%2' is not what the shares leave of %3")
                       .arg(moneyText(excess), revenue, moneyText(amount)));
    const QString type = a.size() >= 13 ? trimmed(a, 12) : QString();
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbBillHMOChargesDetailed (IDNum, RevenueID, ItemID, Description, "
                            "Amount, PHIC, HMO, Excess, Discount, DrCr, LGRP, Payment, MedicareType) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {visit.idNum, revenue, trimmed(a, 2), text(a, 3), moneyValue(amount), moneyValue(phic), moneyValue(hmo),
              moneyValue(excess), moneyValue(discount), trimmed(a, 9), trimmed(a, 10), moneyValue(payment),
              type.isEmpty() ? QVariant() : QVariant(type)});
}

// sp_BILLING_SaveHMO_Summary '<IDNum>': the per-item lines summed per
// revenue code (charged items, under the revenue's name) and per doctor
// (fee lines), rebuilt as a whole for the itemized HMO statement.
void saveHMOSummary(ProcContext &ctx, const QVariantList &a)
{
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    if (!visit.found)
        fail(ctx, QStringLiteral("unknown admission number '%1'").arg(trimmed(a, 0)));
    const ResultSet rs = ctx.query(
        QStringLiteral("SELECT d.RevenueID, CASE WHEN d.LGRP = 'F' THEN coalesce(d.ItemID, '') ELSE '' END AS Doctor, "
                       "max(CASE WHEN d.LGRP = 'F' THEN d.Description "
                       "ELSE coalesce(r.Revenue, r.ItemName, d.RevenueID) END) AS Description, "
                       "sum(d.Amount) AS Amount, sum(d.PHIC) AS PHIC, sum(d.HMO) AS HMO, sum(d.Excess) AS Excess, "
                       "sum(d.Discount) AS Discount, sum(d.Payment) AS Payment, "
                       "min(d.LineID) AS FirstLine "
                       "FROM Billing__tbBillHMOChargesDetailed d "
                       "LEFT JOIN Build_File__tbCoRevenueCode r ON r.RevenueID = d.RevenueID "
                       "WHERE d.IDNum = ? "
                       "GROUP BY d.RevenueID, CASE WHEN d.LGRP = 'F' THEN coalesce(d.ItemID, '') ELSE '' END "
                       "ORDER BY FirstLine"),
        {visit.idNum});
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbBillHMOSummary WHERE IDNum = ?"), {visit.idNum});
    for (const auto &r : rs.rows)
        ctx.exec(QStringLiteral("INSERT INTO Billing__tbBillHMOSummary (IDNum, RevenueID, Description, Amount, PHIC, "
                                "HMO, Excess, Discount, Payment) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {visit.idNum, str(r.at(0)), str(r.at(2)), moneyValue(moneyFromColumn(r.at(3))),
                  moneyValue(moneyFromColumn(r.at(4))), moneyValue(moneyFromColumn(r.at(5))),
                  moneyValue(moneyFromColumn(r.at(6))), moneyValue(moneyFromColumn(r.at(7))),
                  moneyValue(moneyFromColumn(r.at(8)))});
}

} // namespace

void registerBreakdownProcs()
{
    const QString db = QStringLiteral("Billing");
    registerProcedure(db, QStringLiteral("sp_BILLING_LoadHospCharges_Columns"), 1, 1, loadHospCharges,
                      ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_BILLING_LoadHospCharges_Columns_PNF"), 1, 1, loadHospCharges,
                      ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_BILLING_LoadProfessionalFees"), 1, 1, loadProfessionalFees,
                      ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_BILLING_LoadHospCharges_Columns_PerItem"), 1, 1, loadHospChargesPerItem,
                      ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_BILLING_LoadProfessionalFees_PerItem"), 1, 1, loadProfessionalFeesPerItem,
                      ProcAccess::ReadOnly);
    registerProcedure(db, QStringLiteral("sp_BILLING_ClearPxHMO"), 1, 1, clearPxHMO, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_BILLING_ClearPxHMO_PerItem"), 1, 1, clearPxHMOPerItem, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_BILLING_SaveHMO_Detailed"), 12, 13, saveHMODetailed, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_BILLING_SaveHMO_Summary"), 1, 1, saveHMOSummary, ProcAccess::Writes);
    registerProcedure(db, QStringLiteral("sp_BILLING_SaveHMO"), 12, 18, saveHMO, ProcAccess::Writes);
}

} // namespace srv
