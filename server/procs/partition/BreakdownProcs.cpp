// The HMO / company breakdown of a visit's bill: the charge and fee lines as
// the ledger gives them, with the shares last stored for each line
// (tbBillHMOCharges, cleared and rewritten as a whole by each save).
// Amounts are sums of the visit's ledger lines; a stored line only adds the
// HMO shares and the remainder the breakdown windows computed.

#include "server/procs/partition/PartitionProcs.h"
#include "server/procs/shell/ShellArgs.h"
#include "server/procs/shell/ShellStore.h"

#include <QHash>

#include <algorithm>

namespace srv {

namespace {

using namespace srv::shell;

QString str(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

QString lineTable(bool inPatient)
{
    return inPatient ? QStringLiteral("Billing__tbbilldailybill") : QStringLiteral("Billing__tbbillopdailyout");
}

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

QHash<QString, Shares> storedShares(ProcContext &ctx, const QString &idNum)
{
    QHash<QString, Shares> out;
    const ResultSet rs = ctx.query(QStringLiteral("SELECT RevenueID, ItemID, LGRP, HMO, HMO2 FROM Billing__tbBillHMOCharges "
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
                       "WHERE l.IDNum = ? AND l.LGRP IN ('H', 'I') GROUP BY l.RevenueID ORDER BY l.RevenueID")
            .arg(lineTable(visit.inPatient)),
        {visit.idNum});
    const ResultSet phic = ctx.query(
        QStringLiteral("SELECT coalesce(r.MedicareType, '') AS MedicareType, sum(l.NetAmount) AS Amount "
                       "FROM %1 l LEFT JOIN Build_File__tbCoRevenueCode r ON r.RevenueID = l.RevenueID "
                       "WHERE l.IDNum = ? AND l.LGRP = 'M' AND l.DrCr <> 'P' "
                       "GROUP BY coalesce(r.MedicareType, '')")
            .arg(lineTable(visit.inPatient)),
        {visit.idNum});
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
void loadProfessionalFees(ProcContext &ctx, const QVariantList &a)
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
                       "FROM %1 WHERE IDNum = ? AND DrCr = 'P' AND coalesce(ItemID, '') <> '' "
                       "GROUP BY ItemID ORDER BY ItemID")
            .arg(lineTable(visit.inPatient)),
        {visit.idNum});
    const QHash<QString, Shares> stored = storedShares(ctx, visit.idNum);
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

// sp_BILLING_ClearPxHMO '<IDNum>': drops the visit's stored lines.
void clearPxHMO(ProcContext &ctx, const QVariantList &a)
{
    const QString idNum = trimmed(a, 0);
    if (idNum.isEmpty())
        fail(QStringLiteral("Billing..sp_BILLING_ClearPxHMO"), QStringLiteral("the admission number is missing"));
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbBillHMOCharges WHERE IDNum = ?"), {idNum});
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
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    if (!visit.found)
        fail(proc, QStringLiteral("unknown admission number '%1'").arg(trimmed(a, 0)));
    const QString revenue = trimmed(a, 1);
    if (revenue.isEmpty())
        fail(proc, QStringLiteral("the revenue code is missing"));
    const Money amount = money(proc, a, 4, QStringLiteral("amount"));
    const Money phic = money(proc, a, 5, QStringLiteral("PHIC"));
    const Money hmo = money(proc, a, 6, QStringLiteral("HMO share"));
    const Money excess = money(proc, a, 7, QStringLiteral("excess"));
    const Money discount = money(proc, a, 8, QStringLiteral("discount"));
    const Money payment = money(proc, a, 11, QStringLiteral("payment"));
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
    registerProcedure(db, QStringLiteral("sp_BILLING_ClearPxHMO"), 1, 1, clearPxHMO);
    registerProcedure(db, QStringLiteral("sp_BILLING_SaveHMO"), 12, 18, saveHMO);
}

} // namespace srv
