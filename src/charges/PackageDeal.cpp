/*
 * Works out what a package deal covers and costs, and turns it into the ordered commands that
 * replace the admission's previous deal. Marks come first: MarkCoveredItems stars the items that
 * the actual charges cover, and the totals, the check and the commands all treat a starred item as
 * already charged. SaveDeal then ties the steps together by checking the deal, drawing a slip
 * number inside the transaction and sending what SaveCommands builds. The other functions only
 * compute from the deal they are given, so figures can be shown without touching the database.
 */
#include "charges/PackageDeal.h"

#include "platform/db/Connection.h"
#include "platform/db/ServerRules.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

namespace package {

namespace {

QString fixed(Currency value)
{
    return Format(value, QStringLiteral("0.00"));
}

// An amount or quantity cell: empty counts as 0, anything else must be a number.
bool numberOrEmpty(const QString &cell)
{
    const QString t = cell.trimmed();
    return t.isEmpty() || IsNumeric(t);
}

// A grid's amount as the procedures take it: the window shows it with
// separators (12,000.00), the call gets the figure (12000.00).
QString sentAmount(const QString &cell)
{
    // Text that is not a number passes through unchanged; in a save, CheckDeal has already refused
    // such a cell.
    const QString t = cell.trimmed();
    return t.isEmpty() || !IsNumeric(t) ? t : fixed(TextToCurrency(t));
}

// Builds every ledger line of the deal in one layout: a "D" line marked "PK" that carries the
// package code, filed as in-patient or out-patient by the admission number.
ProcCall chargeLine(const Deal &deal, const QString &slip, const QString &revenueId, const QString &itemId,
                   const QString &quantity, const QString &amount)
{
    const QString type = IsInPatient(deal.idNum) ? QStringLiteral("I") : QStringLiteral("O");
    const QString tight = QStringLiteral(",");
    return ProcCall(QStringLiteral("BILLING..sp_ZEVA_SaveCharges"), {type, deal.idNum})
        .gap(QStringLiteral(" , "))
        .arg(deal.hospNum)
        .arg(slip)
        .arg(revenueId)
        .arg(itemId)
        .arg(quantity)
        .arg(amount)
        .arg(deal.employeeCode)
        .arg(deal.room)
        .arg(QStringLiteral("D"))
        .arg(QString())
        .gap(tight)
        .arg(QString())
        .arg(deal.accountNum)
        .gap(tight)
        .arg(QStringLiteral("PK"))
        .gap(tight)
        .arg(deal.packageCode);
}

ProcCall packageRow(const QString &id, const QString &revenueId, const QString &itemId, const QString &description,
                   const QString &amount, const QString &quantity, const QString &code, const QString &ref,
                   const QString &chargeDate)
{
    return ProcCall(QStringLiteral("BILLING..spPre_SavePackage"),
                    {id, revenueId, itemId, description, amount, quantity, code, ref, QString(), chargeDate});
}

} // namespace

// Works in two passes over the charges, by code and then by group, and returns one entry per item
// in the same order, so callers can index both lists together.
std::vector<Covered> CoveredItems(const std::vector<PackageItem> &items, const std::vector<ActualCharge> &actual)
{
    std::vector<Covered> covered(items.size(), Covered::No);
    for (const ActualCharge &a : actual)
        for (size_t r = 0; r < items.size(); ++r)
            if (items[r].revenueId.trimmed() == a.revenueId.trimmed() && items[r].itemId.trimmed() == a.itemId.trimmed()) {
                // The search stops at the first matching row, so one charge marks one row by code.
                covered[r] = Covered::ByCode;
                break;
            }
    for (const ActualCharge &a : actual) {
        const QString group = a.groupCode.trimmed();
        // An empty group or "0" means no group; without this test, one ungrouped charge would
        // cover every item that has the same empty or "0" group.
        if (group.isEmpty() || group == QLatin1String("0"))
            continue;
        // There is no break here, as a group covers all its items. Running after the first pass
        // lets ByGroup replace ByCode.
        for (size_t r = 0; r < items.size(); ++r)
            if (items[r].groupCode.trimmed() == group)
                covered[r] = Covered::ByGroup;
    }
    return covered;
}

void MarkCoveredItems(Deal &deal)
{
    // Marks are only added: an item that already has one keeps it even when no charge covers it
    // now.
    const std::vector<Covered> covered = CoveredItems(deal.items, deal.actual);
    for (size_t r = 0; r < deal.items.size(); ++r)
        if (covered[r] != Covered::No)
            deal.items[r].mark = QStringLiteral("*");
}

bool IsInPatient(const QString &idNum)
{
    return db::isInPatientNumber(idNum);
}

bool IsBlank(const PackageItem &item)
{
    // The quantity is not looked at, so a row holding nothing but a quantity still counts as blank
    // and is left out of the save.
    return item.revenueId.trimmed().isEmpty() && item.itemId.trimmed().isEmpty()
        && item.description.trimmed().isEmpty() && TextToCurrency(item.amount).isZero();
}

bool IsBlank(const ActualCharge &charge)
{
    return charge.revenueId.trimmed().isEmpty() && charge.itemId.trimmed().isEmpty()
        && charge.description.trimmed().isEmpty() && TextToCurrency(charge.amount).isZero();
}

Totals ComputeTotals(const Deal &deal)
{
    Totals t;
    t.packageAmount = deal.packageAmount;
    for (const ActualCharge &c : deal.actual)
        t.charged += TextToCurrency(c.amount);
    for (const PackageItem &i : deal.items)
        if (i.mark.isEmpty())
            t.notCharged += TextToCurrency(i.amount);
    // With 8,000 charged, 5,000 not charged and a package price of 12,000, the discount is 1,000.
    // It goes negative when the items come to less than the price.
    t.incomeDiscount = t.charged + t.notCharged - t.packageAmount;
    return t;
}

// Returns the first problem found, in the order package, admission, items, charges.
QString CheckDeal(const Deal &deal)
{
    if (deal.packageCode.trimmed().isEmpty())
        return QStringLiteral("Please search for the package first: there is no package to save.");
    if (deal.idNum.trimmed().isEmpty())
        return QStringLiteral("There is no admission to save the package for.");
    for (const PackageItem &i : deal.items) {
        // Blank and marked items are skipped because SaveCommands sends nothing for them, so a bad
        // cell there cannot reach the database.
        if (IsBlank(i) || !i.mark.isEmpty())
            continue;
        if (!numberOrEmpty(i.amount) || !numberOrEmpty(i.quantity))
            return QStringLiteral("The package item \"%1\" has an amount or quantity that is not a number.")
                .arg(i.description.trimmed());
    }
    for (const ActualCharge &c : deal.actual) {
        if (IsBlank(c))
            continue;
        if (!numberOrEmpty(c.amount) || !numberOrEmpty(c.quantity))
            return QStringLiteral("The charge \"%1\" has an amount or quantity that is not a number.")
                .arg(c.description.trimmed());
        if (!c.chargeDate.trimmed().isEmpty() && !ParseDateTimeText(c.chargeDate))
            return QStringLiteral("The charge \"%1\" has a charge date that is not a date.")
                .arg(c.description.trimmed());
    }
    return QString();
}

QString ChargeDateText(const QString &cell)
{
    const QString t = cell.trimmed();
    if (t.isEmpty())
        return QString();
    const auto dt = ParseDateTimeText(t);
    // Text that does not parse is passed on, cut to 23 characters. SaveDeal refuses such a date
    // beforehand, so this matters only to direct callers.
    if (!dt)
        return t.left(23);
    return dt->toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
}

// Order matters throughout: the earlier deal is reversed and its stored rows cleared before new
// ones are added, otherwise the clearing calls would come after the rows they must not touch.
ProcCalls SaveCommands(const Deal &deal, const QString &slip)
{
    const Totals t = ComputeTotals(deal);
    const QString id = deal.idNum.trimmed();
    const QString code = deal.packageCode.trimmed();
    ProcCalls out;

    out << ProcCall(IsInPatient(deal.idNum) ? QStringLiteral("BILLING..spPre_SavePDeal_Reverse")
                                            : QStringLiteral("BILLING..spPre_SavePDealOut_Reverse"),
                    {id, deal.employeeCode});
    out << ProcCall(QStringLiteral("BILLING..spPre_ClearPackageUnused"), {id});
    for (const PackageItem &i : deal.items) {
        if (!i.mark.isEmpty() || IsBlank(i))
            continue;
        // The call as always sent, a blank after its last value.
        out << ProcCall(QStringLiteral("BILLING..spPre_SavePackageUnused"),
                        {id, i.revenueId.trimmed(), i.itemId.trimmed(), i.description.trimmed(), sentAmount(i.amount),
                         i.quantity.trimmed(), code})
                       .tail(QStringLiteral(" "));
        // Uncovered items reach the ledger in one of two ways, never both: line by line here, or
        // as a single "PK" line further down. Doing both would charge them twice.
        if (deal.chargeUnusedItems)
            out << chargeLine(deal, slip, i.revenueId, i.itemId, fixed(TextToCurrency(i.quantity)),
                              fixed(TextToCurrency(i.amount)));
    }
    out << ProcCall(QStringLiteral("BILLING..spPre_ClearPackage"), {id});
    for (const ActualCharge &c : deal.actual) {
        if (IsBlank(c))
            continue;
        out << packageRow(id, c.revenueId.trimmed(), c.itemId.trimmed(), c.description.trimmed(),
                          sentAmount(c.amount), c.quantity.trimmed(), code, c.refNum.trimmed(),
                          ChargeDateText(c.chargeDate));
    }
    const QString name = deal.packageName.trimmed();
    // Two summary rows without revenue or item follow the charges: the amount charged and what is
    // left of the price. With a price of 12,000 and 8,000 charged they hold 8000.00 and 4000.00,
    // which add up to the price.
    out << packageRow(id, QString(), QString(), name, fixed(t.charged), QString(), code, QString(), QString());
    out << packageRow(id, QString(), QString(), name, fixed(t.packageAmount - t.charged), QString(), code, QString(),
                      QString());
    // The single line carries the sum of the unmarked items, 5000.00 in the same example.
    if (!deal.chargeUnusedItems)
        out << chargeLine(deal, slip, QStringLiteral("PK"), QString(), QStringLiteral("1"), fixed(t.notCharged));
    out << chargeLine(deal, slip, QStringLiteral("EP"), QString(), QStringLiteral("1"), fixed(t.incomeDiscount));
    out << ProcCall(QStringLiteral("BILLING..sp_Bill_SavePackage"), {code, id}, QStringLiteral(","));
    return out;
}

// The check runs before the transaction opens, so a refused deal draws no slip number. The slip
// must be drawn before the commands are built, since its number goes into each ledger line.
void SaveDeal(db::Connection &connection, const Deal &deal, const std::function<QString()> &drawSlip)
{
    const QString problem = CheckDeal(deal);
    if (!problem.isEmpty())
        throw db::Error(problem);
    connection.transaction([&] {
        const QString slip = drawSlip();
        for (const ProcCall &call : SaveCommands(deal, slip))
            connection.execute(call);
    });
}

} // namespace package
