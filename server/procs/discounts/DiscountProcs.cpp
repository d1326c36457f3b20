// The discount window's procedures. Every posted discount is a ledger line
// of posting group 'DC' under the save's reference ("D" + control number):
// the hospital discount (the type's code), the doctors' discounts ('FD') and
// the VAT lines. Re-saving a type reverses every reference under which the
// visit still carries the type, so the figures always hold exactly the last
// save.

#include "server/procs/discounts/DiscountProcs.h"
#include "server/procs/rules/Vat.h"
#include "server/procs/store/ProcArgs.h"
#include "server/procs/store/LedgerStore.h"

#include <QHash>

#include <algorithm>

namespace srv {

namespace {

using namespace srv::store;

const QString kDiscountGroup = QStringLiteral("DC");

// Discounts and VAT round to the cent, a half cent going to the even cent.
Money percentOf(Money base, int percent)
{
    return moneyScaled(base, percent, 100, 2, MoneyRounding::HalfEven);
}

// sp_Billing_DiscType '<form type>', '<filter>': the discount types of the
// program, "CODE- DESCRIPTION" (the window takes the code from the first two
// characters and the description from the fifth on).
void discType(ProcContext &ctx, const QVariantList &a)
{
    const QString formType = trimmed(a, 0);
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT DiscountCode, coalesce(Description, '') AS Description FROM Billing__tbBillDiscountType "
                       "WHERE coalesce(FormType, '') = '' OR FormType = ? ORDER BY DiscountCode"),
        {formType});
    ResultSet out;
    out.columns = {QStringLiteral("DiscountType"), QStringLiteral("DiscountCode"), QStringLiteral("Description")};
    for (const auto &row : r.rows) {
        const QString code = str(row.at(0)).trimmed();
        const QString description = str(row.at(1)).trimmed();
        out.rows.push_back({code.leftJustified(2, QLatin1Char(' ')) + QStringLiteral("- ") + description, code,
                            description});
    }
    ctx.addResult(out);
}

// sp_Billing_LoadDiscountRates '<code>', '<account>', '<qualifier>', '<IDNum>':
// the type's rate per revenue, the account's own table when it has one,
// else the general one (account ''). Columns by position: revenue, rate in
// percent, 'Y' when taken on the gross less PhilHealth.
void loadDiscountRates(ProcContext &ctx, const QVariantList &a)
{
    const QString code = trimmed(a, 0);
    const QString account = trimmed(a, 1);
    const QString sql = QStringLiteral(
        "SELECT RevenueID, Rate, coalesce(LessPHIC, 'N') AS LessPHIC FROM Billing__tbBillDiscountRates "
        "WHERE DiscountCode = ? AND AccountNum = ? ORDER BY RevenueID");
    ResultSet r;
    if (!account.isEmpty())
        r = ctx.query(sql, {code, account});
    if (r.rows.empty())
        r = ctx.query(sql, {code, QString()});
    ResultSet out;
    out.columns = {QStringLiteral("RevenueID"), QStringLiteral("Rate"), QStringLiteral("LessPHIC")};
    for (const auto &row : r.rows)
        out.rows.push_back({str(row.at(0)).trimmed(), moneyValue(moneyFromColumn(row.at(1))),
                            str(row.at(2)).trimmed().toUpper()});
    ctx.addResult(out);
}

struct ItemLine {
    QString revenueId, description, reportItem, reportOrder, itemId, locationId;
    QString department; // the revenue file's MedicareType: where a PhilHealth posting says it belongs
    Money charges = 0, phic = 0;
};

// The senior-citizen (and PWD) discount of a line: 20 % of its base, the
// charges less the line's PhilHealth share, rounded once to the cent.
Money seniorDiscount(Money charges, Money phic)
{
    return percentOf(charges - phic, 20);
}

ResultSet linesResult(const QList<ItemLine> &lines)
{
    ResultSet out;
    out.columns = {QStringLiteral("RevenueID"),  QStringLiteral("Description"),    QStringLiteral("ReportItem"),
                   QStringLiteral("ReportOrder"), QStringLiteral("Charges"),       QStringLiteral("PHIC"),
                   QStringLiteral("ComputedVat"), QStringLiteral("SeniorDiscount"), QStringLiteral("GSISDiscount"),
                   QStringLiteral("ItemID"),     QStringLiteral("LocationID")};
    for (const ItemLine &l : lines) {
        const bool item = l.reportItem == QLatin1String("Y");
        const Money net = l.charges - l.phic;
        // The GSIS figure: 10 % of laboratory charges.
        const Money senior = item ? seniorDiscount(l.charges, l.phic) : 0;
        const Money gsis = item && l.revenueId == QLatin1String("LB") ? percentOf(l.charges, 10) : 0;
        const Money vat = item ? vat::contained(net) : 0;
        out.rows.push_back({l.revenueId, l.description, l.reportItem, l.reportOrder, moneyValue(l.charges),
                            moneyValue(l.phic), moneyValue(vat), moneyValue(senior), moneyValue(gsis), l.itemId,
                            l.locationId});
    }
    return out;
}

// AMOUNT split over LIMITS in proportion to them, in whole cents (the cents
// rounding leaves go to the largest remainders, the first line on a tie), no
// share above its limit. AMOUNT must not exceed the sum of the limits.
QList<Money> spreadInProportion(Money amount, const QList<Money> &limits)
{
    QList<Money> shares(limits.size(), 0);
    __int128 total = 0;
    for (Money w : limits)
        total += w > 0 ? w.raw() : 0;
    if (amount <= 0 || total <= 0)
        return shares;
    const Money cent = kMoneyScale / 100;
    QList<std::pair<__int128, int>> remainders;
    Money given = 0;
    for (int i = 0; i < limits.size(); ++i) {
        if (limits.at(i) <= 0)
            continue;
        const __int128 exact = __int128(amount.raw()) * limits.at(i).raw();
        const __int128 unit = total * cent.raw();
        shares[i] = Money(std::int64_t(exact / unit)) * cent.raw();
        given += shares[i];
        remainders.push_back({exact % unit, i});
    }
    std::stable_sort(remainders.begin(), remainders.end(),
                     [](const auto &x, const auto &y) { return x.first > y.first; });
    Money left = amount - given;
    for (int pass = 0; left > 0 && pass < 2; ++pass) {
        for (const auto &[rest, i] : remainders) {
            if (left <= 0)
                break;
            const Money step = std::min({left, cent, limits.at(i) - shares.at(i)});
            if (step <= 0 || (pass == 0 && rest == 0))
                continue;
            shares[i] += step;
            left -= step;
        }
    }
    return shares;
}

// The hospital's PhilHealth spread over the hospital lines it covers: a
// posting whose revenue names a department (MedicareType) goes to that
// department's lines, the rest over every line, in proportion to what each
// line still has uncovered. What no line can take stays on the heading.
void spreadHospitalPhic(QList<ItemLine> &lines, int first, int last, QHash<QString, Money> phicOf)
{
    Money pool = phicOf.take(QString());
    auto spreadOver = [&](Money amount, const QList<int> &rows) {
        QList<Money> room;
        Money roomTotal = 0;
        for (int r : rows) {
            room << std::max<Money>(lines.at(r).charges - lines.at(r).phic, 0);
            roomTotal += room.last();
        }
        const Money taken = std::min(amount, roomTotal);
        const QList<Money> shares = spreadInProportion(taken, room);
        for (int i = 0; i < rows.size(); ++i)
            lines[rows.at(i)].phic += shares.at(i);
        return amount - taken;
    };
    QStringList departments = phicOf.keys();
    departments.sort();
    for (const QString &department : departments) {
        const Money amount = phicOf.value(department);
        QList<int> rows;
        for (int r = first; r < last; ++r)
            if (lines.at(r).department == department)
                rows << r;
        pool += amount > 0 ? spreadOver(amount, rows) : amount;
    }
    QList<int> all;
    for (int r = first; r < last; ++r)
        all << r;
    lines[first - 1].phic = pool > 0 ? spreadOver(pool, all) : pool;
}

// The visit's hospital charges per revenue (or per item) and doctors' fees per
// doctor, each under a heading line. Every line carries its own PhilHealth
// share (the hospital's spread over its lines, each doctor's his own); a
// heading carries only what no line could take.
QList<ItemLine> visitLines(ProcContext &ctx, const Visit &visit, bool perItem)
{
    const LineQuery lines = store::visitLines(visit);
    QList<ItemLine> out;
    const ResultSet hospital = ctx.query(
        QStringLiteral("SELECT l.RevenueID AS RevenueID, %2 AS ItemID, "
                       "max(coalesce(%3, r.Revenue, r.ItemName, l.Description, l.RevenueID)) AS Description, "
                       "sum(l.NetAmount) AS Charges, max(coalesce(r.MedicareType, '')) AS Department "
                       "FROM %1 l LEFT JOIN Build_File__tbCoRevenueCode r ON r.RevenueID = l.RevenueID "
                       "WHERE l.LGRP IN ('H', 'I') "
                       "GROUP BY l.RevenueID%4 ORDER BY l.RevenueID%4")
            .arg(lines.sql, perItem ? QStringLiteral("coalesce(l.ItemID, '')") : QStringLiteral("''"),
                 perItem ? QStringLiteral("l.Description") : QStringLiteral("NULL"),
                 perItem ? QStringLiteral(", coalesce(l.ItemID, '')") : QString()),
        lines.params);
    const ResultSet hospitalPhic = ctx.query(
        QStringLiteral("SELECT coalesce(r.MedicareType, '') AS Department, -sum(l.NetAmount) AS PHIC "
                       "FROM %1 l LEFT JOIN Build_File__tbCoRevenueCode r ON r.RevenueID = l.RevenueID "
                       "WHERE l.LGRP = 'M' AND l.DrCr <> 'P' GROUP BY coalesce(r.MedicareType, '')")
            .arg(lines.sql),
        lines.params);
    QHash<QString, Money> phicOf;
    for (const auto &row : hospitalPhic.rows)
        phicOf[str(row.at(0)).trimmed()] += moneyFromColumn(row.at(1));
    ItemLine head;
    head.description = QStringLiteral("HOSPITAL CHARGES");
    head.reportItem = QStringLiteral("N");
    head.reportOrder = QStringLiteral("1");
    out.append(head);
    for (const auto &row : hospital.rows) {
        const Money charges = moneyFromColumn(row.at(3));
        if (charges == 0)
            continue;
        ItemLine l;
        l.revenueId = str(row.at(0)).trimmed();
        l.itemId = str(row.at(1)).trimmed();
        l.description = str(row.at(2)).trimmed();
        l.department = str(row.at(4)).trimmed();
        l.reportItem = QStringLiteral("Y");
        l.reportOrder = QStringLiteral("1");
        l.charges = charges;
        out[0].charges += charges;
        out.append(l);
    }
    spreadHospitalPhic(out, 1, int(out.size()), phicOf);

    const ResultSet fees = ctx.query(
        QStringLiteral("SELECT coalesce(l.ItemID, '') AS ItemID, "
                       "sum(CASE WHEN l.LGRP = 'F' THEN l.NetAmount ELSE 0 END) AS Fee, "
                       "-sum(CASE WHEN l.LGRP = 'M' THEN l.NetAmount ELSE 0 END) AS PHIC, "
                       "max(coalesce(d.LastName, '')) AS LastName, max(%2) AS Doctor "
                       "FROM %1 l LEFT JOIN Build_File__tbCoDoctor d ON d.DoctorID = l.ItemID "
                       "WHERE l.DrCr = 'P' AND l.LGRP IN ('F', 'M') "
                       "GROUP BY coalesce(l.ItemID, '') ORDER BY coalesce(l.ItemID, '')")
            .arg(lines.sql, doctorTitleSql(u"d")),
        lines.params);
    QList<ItemLine> doctors;
    Money feeTotal = 0;
    for (const auto &row : fees.rows) {
        const Money fee = moneyFromColumn(row.at(1));
        if (fee == 0)
            continue;
        ItemLine l;
        l.revenueId = QStringLiteral("MD");
        l.itemId = str(row.at(0)).trimmed();
        l.description = str(row.at(3)).trimmed().isEmpty() ? l.itemId : str(row.at(4));
        l.reportItem = QStringLiteral("Y");
        l.reportOrder = QStringLiteral("2");
        l.charges = fee;
        l.phic = moneyFromColumn(row.at(2));
        feeTotal += fee;
        doctors.append(l);
    }
    if (!doctors.isEmpty()) {
        ItemLine feeHead;
        feeHead.description = QStringLiteral("PROFESSIONAL FEES");
        feeHead.reportItem = QStringLiteral("N");
        feeHead.reportOrder = QStringLiteral("2");
        feeHead.charges = feeTotal;
        out.append(feeHead);
        out.append(doctors);
    }
    return out;
}

// spBilling_SearchItemsForDiscount (and _PHICPNF) '<IDNum>', '', '<code>':
// the lines a discount is computed on, one per revenue and one per doctor.
void searchItemsForDiscount(ProcContext &ctx, const QVariantList &a)
{
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    ctx.addResult(linesResult(visit.found ? visitLines(ctx, visit, false) : QList<ItemLine>()));
}

// Billing_InsertSeniorDiscount '<IDNum>', '', '<code>': prepares the visit's
// items for a per-item discount of the type (replacing an earlier preparation).
void insertSeniorDiscount(ProcContext &ctx, const QVariantList &a)
{
    const QString code = trimmed(a, 2);
    const Visit visit = requireVisit(ctx, trimmed(a, 0));
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbBillSeniorDiscountItems WHERE IDNum = ? AND DiscountCode = ?"),
             {visit.idNum, code});
    for (const ItemLine &l : visitLines(ctx, visit, true)) {
        if (l.reportItem != QLatin1String("Y"))
            continue;
        ctx.exec(QStringLiteral("INSERT INTO Billing__tbBillSeniorDiscountItems (IDNum, DiscountCode, RevenueID, ItemID, "
                                "Description, Charges, PHIC, LocationID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {visit.idNum, code, l.revenueId, l.itemId, l.description, moneyValue(l.charges), moneyValue(l.phic),
                  l.locationId});
    }
}

// spBilling_SearchItemsForDiscount_PerItem '<IDNum>', '', '<code>': the
// prepared items, in revenue and item order.
void searchItemsPerItem(ProcContext &ctx, const QVariantList &a)
{
    const QString idNum = trimmed(a, 0);
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT RevenueID, coalesce(Description, '') AS Description, Charges, PHIC, coalesce(ItemID, '') AS ItemID, "
                       "coalesce(LocationID, '') AS LocationID FROM Billing__tbBillSeniorDiscountItems "
                       "WHERE IDNum = ? AND DiscountCode = ? ORDER BY CASE WHEN RevenueID = 'MD' THEN 1 ELSE 0 END, "
                       "RevenueID, ItemID"),
        {idNum, trimmed(a, 2)});
    QList<ItemLine> lines;
    for (const auto &row : r.rows) {
        ItemLine l;
        l.revenueId = str(row.at(0)).trimmed();
        l.description = str(row.at(1)).trimmed();
        l.reportItem = QStringLiteral("Y");
        l.reportOrder = l.revenueId == QLatin1String("MD") ? QStringLiteral("2") : QStringLiteral("1");
        l.charges = moneyFromColumn(row.at(2));
        l.phic = moneyFromColumn(row.at(3));
        l.itemId = str(row.at(4)).trimmed();
        l.locationId = str(row.at(5)).trimmed();
        lines.append(l);
    }
    ctx.addResult(linesResult(lines));
}

// The reference of the discount of a type saved last by the window: the one
// its saved details carry ('' when none).
QString savedReference(ProcContext &ctx, const Visit &visit, const QString &code)
{
    QString ref = str(scalar(ctx,
                             QStringLiteral("SELECT max(DiscountRefNum) FROM Billing__tbBillDiscountDetails "
                                            "WHERE IDNum = ? AND DiscountCode = ?"),
                             {visit.idNum, code}))
                      .trimmed();
    if (ref.isEmpty())
        ref = str(scalar(ctx,
                         QStringLiteral("SELECT max(DiscountRefNum) FROM Billing__tbBillDiscountPerRevenue "
                                        "WHERE IDNum = ? AND DiscountCode = ?"),
                         {visit.idNum, code}))
                  .trimmed();
    return ref;
}

struct RefGroup {
    QString revenueId, itemId, drCr, lgrp, description, accountNum, consolidatedFrom;
    Money amount = 0;
};

// What is still posted under a discount reference, per revenue and item:
// every line the window posted there, and the type's own lines whatever
// posted them (a manual or older posting shares its reference with lines
// that are none of the discount's business).
QList<RefGroup> postedUnder(ProcContext &ctx, const Visit &visit, const QString &ref, const QString &code)
{
    const LineQuery lines = store::visitLines(visit);
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT RevenueID, coalesce(ItemID, '') AS ItemID, DrCr, LGRP, max(coalesce(Description, '')) AS Description, "
                       "max(coalesce(AccountNum, '')) AS AccountNum, coalesce(ConsolidatedFrom, '') AS ConsolidatedFrom, "
                       "sum(Amount) AS Amount "
                       "FROM %1 l WHERE RefNum = ? AND (PostingGroup = ? OR RevenueID = ?) "
                       "GROUP BY RevenueID, coalesce(ItemID, ''), DrCr, LGRP, coalesce(ConsolidatedFrom, '') "
                       "ORDER BY min(LineID)")
            .arg(lines.sql),
        lines.params + QVariantList{ref, kDiscountGroup, code});
    QList<RefGroup> out;
    for (const auto &row : r.rows) {
        RefGroup g;
        g.revenueId = str(row.at(0));
        g.itemId = str(row.at(1));
        g.drCr = str(row.at(2));
        g.lgrp = str(row.at(3));
        g.description = str(row.at(4));
        g.accountNum = str(row.at(5));
        g.consolidatedFrom = str(row.at(6));
        g.amount = moneyFromColumn(row.at(7));
        if (g.amount != 0)
            out.append(g);
    }
    return out;
}

Money heldOfType(const QList<RefGroup> &groups, const QString &code)
{
    Money held = 0;
    for (const RefGroup &g : groups)
        if (g.revenueId.compare(code, Qt::CaseInsensitive) == 0)
            held += g.amount;
    return held;
}

struct HeldDiscount {
    QString ref;
    Money amount = 0;     // the type's line still posted under the reference
    bool reversible = false;
};

// Every discount of the type the visit still carries, newest first: each
// reference under which its lines do not net to nothing, whatever posted
// them (the window, a manual posting, the demo's or older data, a
// consultation's discount moved in by consolidation), and the window's last
// save while anything of it is still posted. A line without a reference
// cannot be taken back.
QList<HeldDiscount> heldDiscounts(ProcContext &ctx, const Visit &visit, const QString &code)
{
    const LineQuery lines = store::visitLines(visit);
    const ResultSet r = ctx.query(
        QStringLiteral("SELECT coalesce(RefNum, '') AS RefNum, sum(Amount) AS Amount, max(LineID) AS LastLine "
                       "FROM %1 l WHERE RevenueID = ? GROUP BY coalesce(RefNum, '') "
                       "ORDER BY max(LineID) DESC")
            .arg(lines.sql),
        lines.params + QVariantList{code});
    QList<HeldDiscount> out;
    const QString saved = savedReference(ctx, visit, code);
    bool savedSeen = saved.isEmpty();
    for (const auto &row : r.rows) {
        HeldDiscount h;
        h.ref = str(row.at(0)).trimmed();
        if (h.ref.compare(saved, Qt::CaseInsensitive) == 0)
            savedSeen = true;
        if (h.ref.isEmpty()) {
            h.amount = moneyFromColumn(row.at(1));
            if (h.amount != 0)
                out.append(h);
            continue;
        }
        const QList<RefGroup> groups = postedUnder(ctx, visit, h.ref, code);
        h.amount = heldOfType(groups, code);
        h.reversible = !groups.isEmpty();
        if (h.reversible)
            out.append(h);
    }
    if (!savedSeen) {
        // Only the doctors' or VAT lines of the last save are left.
        const QList<RefGroup> groups = postedUnder(ctx, visit, saved, code);
        if (!groups.isEmpty())
            out.prepend({saved, heldOfType(groups, code), true});
    }
    return out;
}

// sp_Billing_SearchComputedDiscount '<IDNum>', '<code>': the discounts of
// the type the visit still carries, newest first, one row per reference:
// RefNum, Amount (the type's line still posted under it) and Reversible (1
// when a save can take it back: it has a reference). No row when the visit
// carries none.
void searchComputedDiscount(ProcContext &ctx, const QVariantList &a)
{
    const QString code = trimmed(a, 1).toUpper();
    const Visit visit = findVisit(ctx, trimmed(a, 0));
    ResultSet out;
    out.columns = {QStringLiteral("RefNum"), QStringLiteral("Amount"), QStringLiteral("Reversible")};
    if (visit.found && !code.isEmpty())
        for (const HeldDiscount &h : heldDiscounts(ctx, visit, code))
            out.rows.push_back({h.ref, moneyValue(h.amount), h.reversible ? 1 : 0});
    ctx.addResult(out);
}

// A visit whose lines purging, a closing transfer or the transfer of old
// transactions moved to the archive keeps its discounts as they were
// settled: the window reads the lines of both halves, but a save posts and
// takes back live lines only, and the archived ones never move again, so the
// save is refused before it changes anything (the details included).
void refuseArchivedVisit(ProcContext &ctx, const Visit &visit)
{
    if (visit.found && visitHasArchivedLines(ctx, visit))
        fail(ctx, QStringLiteral("the lines of visit '%1' were moved to the archive (by purging, a closing "
                                 "transfer or the transfer of old transactions); its discounts can no longer be "
                                 "changed")
                      .arg(visit.idNum.trimmed()));
}

// sp_BILLING_DeleteExistingDiscountDetails '<IDNum>', '<code>': the saved
// details of the type (per line, per item and per revenue). The details are
// what makes a reference's doctors' lines ('FD') lines of the type: deleted
// while those lines still stand, they would leave a discount that neither
// holds the type's one open reference nor is found by the next save to take
// back. So they go only once their doctors' lines are taken back (the
// window takes them back first in its save).
void deleteExistingDiscountDetails(ProcContext &ctx, const QVariantList &a)
{
    const QString idNum = trimmed(a, 0);
    const QString code = trimmed(a, 1);
    const Visit visit = findVisit(ctx, idNum);
    refuseArchivedVisit(ctx, visit);
    if (visit.found) {
        const LineQuery lines = store::visitLines(visit, QStringLiteral(" AND RevenueID = 'FD'"));
        const QVariant open = scalar(
            ctx,
            QStringLiteral("SELECT l.RefNum FROM %1 l WHERE l.RefNum IN "
                           "(SELECT DiscountRefNum FROM Billing__tbBillDiscountDetails WHERE IDNum = ? AND DiscountCode = ? "
                           "UNION SELECT DiscountRefNum FROM Billing__tbBillDiscountPerRevenue WHERE IDNum = ? "
                           "AND DiscountCode = ?) "
                           "GROUP BY l.RefNum HAVING sum(l.NetAmount) <> 0 ORDER BY l.RefNum LIMIT 1")
                .arg(lines.sql),
            lines.params + QVariantList{visit.idNum, code, visit.idNum, code});
        if (!open.isNull())
            fail(ctx, QStringLiteral("discount reference '%1' still holds doctors' discounts of type %2 on admission '%3'; "
                                     "take it back before its details are deleted")
                           .arg(str(open).trimmed(), code.toUpper(), visit.idNum.trimmed()));
    }
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbBillDiscountDetails WHERE IDNum = ? AND DiscountCode = ?"), {idNum, code});
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbBillDiscountedItems WHERE IDNum = ? AND (DiscountCode = ? OR DiscountCode IS NULL)"),
             {idNum, code});
    ctx.exec(QStringLiteral("DELETE FROM Billing__tbBillDiscountPerRevenue WHERE IDNum = ? AND DiscountCode = ?"), {idNum, code});
}

// sp_BILLING_SaveDiscountDetails_New '<IDNum>', '<code>', '<description>',
// discount, gross, '<ref>', philhealth, '<revenue>', '<account>', '<qualifier>'
void saveDiscountDetails(ProcContext &ctx, const QVariantList &a, const QString &user)
{
    const Visit visit = requireVisit(ctx, trimmed(a, 0));
    refuseArchivedVisit(ctx, visit);
    if (trimmed(a, 1).isEmpty())
        fail(ctx, QStringLiteral("the discount type is empty"));
    // The window's call names no user; a caller that sends one names a user on file.
    const QString who = a.size() > 10 ? requireUser(ctx, user) : user;
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbBillDiscountDetails (IDNum, DiscountCode, Description, Discount, Gross, "
                            "DiscountRefNum, PhilHealth, RevenueID, AccountNum, Qualifier, UserID, TransDate) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {visit.idNum, trimmed(a, 1), trimmed(a, 2), moneyValue(money(ctx, a, 3, QStringLiteral("discount"))),
              moneyValue(money(ctx, a, 4, QStringLiteral("gross amount"))), trimmed(a, 5),
              moneyValue(money(ctx, a, 6, QStringLiteral("PhilHealth amount"))), trimmed(a, 7), trimmed(a, 8),
              trimmed(a, 9), who, ctx.now()});
}

// sp_Billing_SaveDiscountedItems '<IDNum>', '<revenue>', '<item>', '<gross>',
// '<discount>', '<location>': one item's discount; the per-revenue summary
// stamps it with the save's reference and type.
void saveDiscountedItems(ProcContext &ctx, const QVariantList &a)
{
    const Visit visit = requireVisit(ctx, trimmed(a, 0));
    refuseArchivedVisit(ctx, visit);
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbBillDiscountedItems (IDNum, RevenueID, ItemID, Gross, Discount, LocationID) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {visit.idNum, trimmed(a, 1), trimmed(a, 2), moneyValue(money(ctx, a, 3, QStringLiteral("gross amount"))),
              moneyValue(money(ctx, a, 4, QStringLiteral("discount"))), trimmed(a, 5)});
}

// sp_Billing_SaveDiscountPerRevenue '<IDNum>', '<ref>', '<code>', '<account>'
void saveDiscountPerRevenue(ProcContext &ctx, const QVariantList &a)
{
    const QString idNum = trimmed(a, 0);
    const QString ref = trimmed(a, 1);
    const QString code = trimmed(a, 2);
    refuseArchivedVisit(ctx, findVisit(ctx, idNum));
    ctx.exec(QStringLiteral("UPDATE Billing__tbBillDiscountedItems SET DiscountRefNum = ?, DiscountCode = ? "
                            "WHERE IDNum = ? AND DiscountCode IS NULL"),
             {ref, code, idNum});
    ctx.exec(QStringLiteral("INSERT INTO Billing__tbBillDiscountPerRevenue (IDNum, DiscountRefNum, DiscountCode, AccountNum, "
                            "RevenueID, Gross, Discount) "
                            "SELECT IDNum, ?, ?, ?, RevenueID, sum(Gross), sum(Discount) FROM Billing__tbBillDiscountedItems "
                            "WHERE IDNum = ? AND DiscountRefNum = ? GROUP BY IDNum, RevenueID"),
             {ref, code, trimmed(a, 3), idNum, ref});
}

// The saved details of a type under a reference just taken back describe
// lines that now net to nothing: they go in the same call, as the window's
// save deletes them beside its take-back, so a take-back sent alone leaves
// what the window leaves. Doctors' lines still standing under the reference
// (posted there by hand, outside the window's group) are of the type only
// through those details, so the take-back is refused rather than leaving
// them of no type.
void dropTakenBackDetails(ProcContext &ctx, const Visit &visit, const QString &ref, const QString &code)
{
    const QVariant saved = scalar(
        ctx,
        QStringLiteral("SELECT 1 FROM Billing__tbBillDiscountDetails WHERE IDNum = ? AND DiscountRefNum = ? "
                       "AND upper(DiscountCode) = ? UNION ALL SELECT 1 FROM Billing__tbBillDiscountPerRevenue "
                       "WHERE IDNum = ? AND DiscountRefNum = ? AND upper(DiscountCode) = ? UNION ALL SELECT 1 FROM "
                       "Billing__tbBillDiscountedItems WHERE IDNum = ? AND DiscountRefNum = ? AND upper(DiscountCode) = ? "
                       "LIMIT 1"),
        {visit.idNum, ref, code, visit.idNum, ref, code, visit.idNum, ref, code});
    if (saved.isNull())
        return;
    const LineQuery lines = linesAcrossArchive(lineKind(visit.inPatient),
                                               QStringLiteral("IDNum = ? AND RefNum = ? AND RevenueID = 'FD'"),
                                               {visit.idNum, ref});
    const Money doctors = moneyFromColumn(scalar(ctx, QStringLiteral("SELECT coalesce(sum(l.NetAmount), 0) FROM %1 l").arg(lines.sql),
                                                 lines.params));
    if (doctors != 0)
        fail(ctx, QStringLiteral("discount reference '%1' still holds %2 of doctors' discounts of type %3 on admission "
                                 "'%4' that the discount window did not post; take them back before the discount, so "
                                 "its saved details can go with it")
                       .arg(ref, moneyFixed(doctors < 0 ? -doctors : doctors, 2, true), code, visit.idNum.trimmed()));
    for (const char *table :
         {"Billing__tbBillDiscountDetails", "Billing__tbBillDiscountPerRevenue", "Billing__tbBillDiscountedItems"})
        ctx.exec(QStringLiteral("DELETE FROM %1 WHERE IDNum = ? AND DiscountRefNum = ? AND upper(DiscountCode) = ?")
                     .arg(QLatin1String(table)),
                 {visit.idNum, ref, code});
}

// sp_ZEVA_SaveCharges_Discount: one discount posting (13 values): patient
// type, IDNum, HospNum, reference, code, item, quantity, amount, user, room,
// kind ('P' doctor, 'C' hospital), '', ''.
// A negative quantity or amount is the reversal of the reference: every line
// still posted under it is posted back negated, and the type's saved
// details naming it go. The amount must be minus what the type's line still
// holds there, so a reversal never takes back another type's or another
// save's discount.
void saveChargesDiscount(ProcContext &ctx, const QVariantList &a)
{
    const QString idNum = trimmed(a, 1);
    const Visit visit = requireVisit(ctx, idNum);
    refuseArchivedVisit(ctx, visit);
    const QString ref = trimmed(a, 3);
    const QString code = trimmed(a, 4).toUpper();
    if (code.isEmpty())
        fail(ctx, QStringLiteral("the discount code is empty"));
    Money quantity = kMoneyScale;
    if (!trimmed(a, 6).isEmpty())
        quantity = money(ctx, a, 6, QStringLiteral("quantity"));
    const Money amount = money(ctx, a, 7, QStringLiteral("amount"));
    const QString user = trimmed(a, 8);
    const QString room = trimmed(a, 9);
    const QString kind = trimmed(a, 10).toUpper();
    QString hospNum = trimmed(a, 2);
    if (hospNum.isEmpty())
        hospNum = visit.hospNum;

    if (quantity < 0 || amount < 0) {
        if (ref.isEmpty())
            fail(ctx, QStringLiteral("a reversal needs the reference of the discount it takes back"));
        const QList<RefGroup> groups = postedUnder(ctx, visit, ref, code);
        if (groups.isEmpty())
            fail(ctx, QStringLiteral("nothing is posted under discount reference '%1'").arg(ref));
        const Money held = heldOfType(groups, code);
        const Money asked = amount < 0 ? -amount : amount;
        if (asked != held)
            fail(ctx, QStringLiteral("discount reference '%1' holds %2 of type %3, not %4")
                           .arg(ref, moneyText(held), code, moneyText(asked)));
        for (const RefGroup &g : groups) {
            LedgerLine line;
            line.idNum = visit.idNum;
            line.hospNum = hospNum;
            line.refNum = ref;
            line.revenueId = g.revenueId;
            line.itemId = g.itemId;
            line.description = g.description;
            line.quantity = -kMoneyScale;
            line.amount = -g.amount;
            line.drCr = g.drCr;
            line.lgrp = g.lgrp;
            line.accountNum = g.accountNum;
            line.roomId = room;
            line.userId = user;
            line.postingGroup = kDiscountGroup;
            const qint64 id = insertLine(ctx, visit.inPatient, line);
            // A consultation's discount moved in by consolidation is taken
            // back as part of that consultation, so unconsolidating moves
            // the pair out together.
            if (!g.consolidatedFrom.isEmpty())
                stampLines(ctx, lineKind(visit.inPatient), QStringLiteral("ConsolidatedFrom = ?"), {g.consolidatedFrom},
                           QStringLiteral("LineID = ?"), {id});
        }
        dropTakenBackDetails(ctx, visit, ref, code);
        return;
    }

    if (ref.isEmpty())
        fail(ctx, QStringLiteral("the discount reference is empty"));
    if (amount == 0)
        return; // nothing to post
    // The window computes the senior-citizen discount only for a senior's
    // visit (marked, an ID on file, or 60 by the birth date): no call posts
    // one for anyone else.
    if (code == QLatin1String("CF") && !countsAsSenior(ctx, visit))
        fail(ctx, QStringLiteral("discount type CF is a senior citizen's: admission '%1' is not marked senior, and its "
                                 "patient has no senior-citizen ID on file and is under 60 by the birth date; tick "
                                 "Senior Citizen and type the ID in the discount window first")
                       .arg(visit.idNum.trimmed()));
    // One open reference per discount type: the one guarded insert refuses
    // a second (store::insertLine).
    // The revenue file decides the line's kind; a code missing from it is a
    // discount of the kind sent.
    const RevenueCode rev = findRevenueCode(ctx, code);
    QString drCr = rev.found && !rev.drCr.isEmpty() ? rev.drCr : (kind == QLatin1String("P") ? QStringLiteral("P") : QStringLiteral("C"));
    QString lgrp = ledgerGroup(ctx, code, drCr, rev, QStringLiteral("D"));
    // The VAT a senior's or PWD's exemption takes off the hospital bill is a
    // credit like the discount itself (VT is otherwise a doctor's VAT memo).
    if (code == QLatin1String("VT") && kind == QLatin1String("C")) {
        drCr = QStringLiteral("C");
        lgrp = QStringLiteral("D");
    }
    const QString itemId = trimmed(a, 5);
    LedgerLine line = visitLine(ctx, visit, code, itemId, drCr, rev);
    if (line.description.isEmpty())
        line.description = code;
    line.hospNum = hospNum;
    line.refNum = ref;
    line.quantity = quantity;
    line.amount = moneyMul(quantity, amount);
    line.lgrp = lgrp;
    line.accountNum = visitAccount(ctx, visit);
    line.roomId = room;
    line.userId = user;
    line.postingGroup = kDiscountGroup;
    insertLine(ctx, visit.inPatient, line);
}

} // namespace

void registerDiscountProcs()
{
    const QString b = QStringLiteral("Billing");
    registerProcedure(b, QStringLiteral("sp_Billing_DiscType"), 0, 2, discType, ProcAccess::ReadOnly);
    registerProcedure(b, QStringLiteral("sp_Billing_LoadDiscountRates"), 1, 4, loadDiscountRates, ProcAccess::ReadOnly);
    registerProcedure(b, QStringLiteral("spBilling_SearchItemsForDiscount"), 1, 3, searchItemsForDiscount, ProcAccess::ReadOnly);
    registerProcedure(b, QStringLiteral("spBilling_SearchItemsForDiscount_PHICPNF"), 1, 3, searchItemsForDiscount,
                      ProcAccess::ReadOnly);
    registerProcedure(b, QStringLiteral("Billing_InsertSeniorDiscount"), 3, 3, insertSeniorDiscount, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("spBilling_SearchItemsForDiscount_PerItem"), 3, 3, searchItemsPerItem,
                      ProcAccess::ReadOnly);
    registerProcedure(b, QStringLiteral("sp_Billing_SearchComputedDiscount"), 2, 2, searchComputedDiscount,
                      ProcAccess::ReadOnly);
    registerProcedure(b, QStringLiteral("sp_BILLING_DeleteExistingDiscountDetails"), 2, 2, deleteExistingDiscountDetails, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_BILLING_SaveDiscountDetails_New"), 10, 11,
                      [](ProcContext &ctx, const QVariantList &a) { saveDiscountDetails(ctx, a, trimmed(a, 10)); }, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_Billing_SaveDiscountedItems"), 6, 6, saveDiscountedItems, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_Billing_SaveDiscountPerRevenue"), 4, 4, saveDiscountPerRevenue, ProcAccess::Writes);
    registerProcedure(b, QStringLiteral("sp_ZEVA_SaveCharges_Discount"), 13, 13, saveChargesDiscount, ProcAccess::Writes);
    registerConsolidationProcs();
}

} // namespace srv
