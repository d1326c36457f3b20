/*
 * Reads what a discount computation needs, shapes its result into grid rows and posts the finished
 * discount through stored procedures. loadDiscountInput fills the input; gridRows turns the result
 * into text cells, and such cells come back to saveDiscount in DiscountSave::grid. The save works
 * from those texts and not from the computed numbers, so the amounts posted are the ones in the
 * grid. It opens no transaction of its own and reports failure by throwing, so the caller has to
 * roll back whatever was sent before the throw.
 */
#include "charges/discounts/DiscountSave.h"

#include "charges/ChargePosting.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/ProcCall.h"

namespace discounts {

namespace {

using Col = DiscountRow::Column;

// Blank cells and text that is not a number count as zero, so sums over the grid need no test of
// their own.
Currency value(const QString &text) { return DiscountComputation::numericValue(text.trimmed()); }

bool isMD(const QString &revenue) { return revenue.trimmed().compare(QLatin1String("MD"), Qt::CaseInsensitive) == 0; }

// How the posting commands write an amount: a blank before zero or a
// positive amount, the minus sign before a negative one, no separators, only
// the decimals needed.
QString postedAmount(Currency value) { return value.isNegative() ? value.toString() : QStringLiteral(" ") + value.toString(); }

// Takes eleven values by position: visit type, visit, hospital number, reference, code, item or
// doctor, 1 or -1, amount, employee, room and the C or P mark. They are read by index without a
// check, so a caller must pass them all, blanks included. The two empty arguments at the end are
// added here.
ProcCall postingCommand(const QStringList &v)
{
    // The gaps are literal parts of the command text, blanks included; changing one changes the
    // text that the operation-sequence test sends.
    const QString wide = QStringLiteral(" ,  ");
    const QString after = QStringLiteral(",  ");
    return ProcCall(QStringLiteral("BILLING..sp_ZEVA_SaveCharges_Discount  "), {v[0], v[1]})
        .gap(wide)
        .arg(v[2])
        .arg(v[3])
        .arg(v[4])
        .gap(wide)
        .arg(v[5])
        .arg(v[6])
        .arg(v[7])
        .gap(after)
        .arg(v[8])
        .arg(v[9])
        .gap(after)
        .arg(v[10])
        .arg(QString())
        .arg(QString());
}


} // namespace

// The code and the perItem and phicPnf flags of IN must be set before the call, since they choose
// the procedures. Rates and lines are appended, so IN should arrive with both lists empty; a
// second call on the same input would double them.
void loadDiscountInput(db::Connection &c, DiscountInput &in, const QString &idNum, const QString &account,
                       const QString &qualifier)
{
    db::Recordset rates = c.execute(ProcCall(QStringLiteral("BILLING..sp_Billing_LoadDiscountRates"),
                                             {in.code, account, qualifier, idNum}, QStringLiteral(",")));
    // Columns are taken by position here, revenue, percent and flag, so the order in the
    // procedure's result matters.
    for (; !rates.eof(); rates.moveNext())
        in.rateTable.append({rates.value(0).toString(), Currency::fromVariant(rates.value(1)), rates.value(2).toString()});

    // The preparation and the three search procedures share one argument list, so the procedure
    // name is all that varies.
    const auto items = [&](const QString &procedure) {
        return ProcCall(procedure, {idNum, QString(), in.code}, QStringLiteral(","));
    };
    QString source;
    // Per item wins over the PHICPNF setting when both are on. Its preparation has to run before
    // the search below reads the lines.
    if (in.perItem) {
        c.execute(items(QStringLiteral("Billing..Billing_InsertSeniorDiscount")));
        source = QStringLiteral("Billing..spBilling_SearchItemsForDiscount_PerItem");
    } else if (in.phicPnf) {
        source = QStringLiteral("Billing..spBilling_SearchItemsForDiscount_PHICPNF");
    } else {
        source = QStringLiteral("Billing..spBilling_SearchItemsForDiscount");
    }
    db::Recordset rs = c.execute(items(source));
    for (; !rs.eof(); rs.moveNext()) {
        DiscountLine l;
        l.revenueId = rs.text(QStringLiteral("RevenueID"));
        l.description = rs.text(QStringLiteral("Description"));
        l.reportItem = rs.text(QStringLiteral("ReportItem"));
        l.reportOrder = rs.text(QStringLiteral("ReportOrder"));
        l.charges = Currency::fromVariant(rs.value(QStringLiteral("Charges")));
        l.phic = Currency::fromVariant(rs.value(QStringLiteral("PHIC")));
        l.computedVat = Currency::fromVariant(rs.value(QStringLiteral("ComputedVat")));
        l.seniorDiscount = Currency::fromVariant(rs.value(QStringLiteral("SeniorDiscount")));
        l.gsisDiscount = Currency::fromVariant(rs.value(QStringLiteral("GSISDiscount")));
        l.itemId = rs.text(QStringLiteral("ItemID"));
        l.locationId = rs.text(QStringLiteral("LocationID"));
        in.lines.append(l);
    }
}

// Row i of the result is matched with line i of the input, so IN must be the input that RESULT was
// computed from, in the same order.
QList<QStringList> gridRows(const DiscountResult &result, const DiscountInput &in)
{
    QList<QStringList> rows;
    for (qsizetype i = 0; i < result.rows.size(); ++i) {
        QStringList cells = result.rows.at(i).cells;
        // Padding to ColumnCount keeps the at() and index accesses below in range for a short row.
        while (cells.size() < Col::ColumnCount)
            cells << QString();
        // A doctor's discount is posted against the doctor, whatever the client.
        if (isMD(cells.at(Col::RevenueId)) && cells.at(Col::ItemId).isEmpty() && i < in.lines.size())
            cells[Col::ItemId] = in.lines.at(i).itemId;
        rows << cells;
    }
    return rows;
}

// The order of the steps matters: the reference is drawn first because the later postings carry
// it, and the earlier discounts are checked as a whole before the first of them is reversed. The
// receivable refresh comes last, after the charges it follows have been posted.
DiscountSaved saveDiscount(db::Connection &c, const DiscountSave &s)
{
    DiscountSaved saved;
    // The procedure returns the number it advanced to: no second read of the
    // counter, so two saves never share a number.
    db::Recordset number = c.execute("Billing..sp_BILLING_GetNewControlNum");
    // Without a number there is no reference to post under, so the save stops before it has
    // changed any charges.
    if (number.eof() || number.text(QStringLiteral("ControlNum")).trimmed().isEmpty())
        throw db::Error(QStringLiteral("No control number was drawn."));
    // A ControlNum of 1204 gives the reference D1204.
    saved.refNum = QStringLiteral("D") + QString::number(number.value(QStringLiteral("ControlNum")).toLongLong());
    // The conditional picks which total the row is added to. With rows of 300 and 200 for the
    // hospital and 150 for MD, hospital becomes 500 and professional 150.
    for (const QStringList &row : s.grid)
        (isMD(row.value(Col::RevenueId)) ? saved.professional : saved.hospital) += value(row.value(Col::Discount));

    const QString type = charges::visitType(s.idNum);
    // What this save replaces: every discount of the type the admission
    // carries, read inside the transaction. One that has no reference cannot
    // be taken back, so nothing is saved.
    db::Recordset old = c.execute(ProcCall(QStringLiteral("Billing..sp_Billing_SearchComputedDiscount"),
                                           {s.idNum, s.code}, QStringLiteral(",")));
    // This pass only collects. A row that cannot be reversed throws here, before any posting
    // command has gone out, even when it comes after reversible ones.
    for (; !old.eof(); old.moveNext()) {
        const Currency amount = Currency::fromVariant(old.value(QStringLiteral("Amount")));
        if (old.value(QStringLiteral("Reversible")).toInt() != 0)
            saved.reversals.append({old.text(QStringLiteral("RefNum")), amount});
        else
            throw db::Error(QStringLiteral("A discount of %1 of this type was posted without a reference and "
                                           "cannot be taken back; correct it in the ledger first.")
                                .arg(AmountText(amount)));
    }
    // The earlier discounts go back before anything of this save is posted:
    // the server holds one open reference per type, the doctors' lines of the
    // type included.
    for (const auto &[ref, amount] : std::as_const(saved.reversals))
        c.execute(postingCommand({type, s.idNum, s.hospNum, ref, s.code, QString(), QStringLiteral("-1"),
                                  postedAmount(-amount), s.employee, s.room, QStringLiteral("C")}));

    // The details of the computation, the doctors' lines beside them.
    c.execute(ProcCall(QStringLiteral("Billing..sp_BILLING_DeleteExistingDiscountDetails"), {s.idNum, s.code},
                       QStringLiteral(",")));
    // Each row can lead to two independent commands: a detail record, and for a doctor's line a
    // posting as well.
    for (const QStringList &row : s.grid) {
        const QString description = row.value(Col::Department).trimmed();
        const QString revenue = row.value(Col::RevenueId).trimmed();
        const QString discountText = row.value(Col::Discount).trimmed();
        // Amounts go out as plain numbers, whatever the cell shows.
        const Currency discount = value(discountText);
        const Currency gross = value(row.value(Col::Gross));
        const Currency phic = value(row.value(Col::Phic));
        const QString item = row.value(Col::ItemId);
        // The test is on the cell's text: a row with no department, no discount or exactly 0.00
        // leaves no detail record.
        if (!description.isEmpty() && !discountText.isEmpty() && discountText != QLatin1String("0.00")) {
            if (!s.perItem)
                c.execute(ProcCall(QStringLiteral("BILLING..sp_BILLING_SaveDiscountDetails_New"), {s.idNum})
                              .arg(s.code)
                              .gap(QStringLiteral(","))
                              .arg(description)
                              .arg(ProcArg::amount(discount, 2))
                              .arg(ProcArg::amount(gross, 2))
                              .arg(saved.refNum)
                              .gap(QStringLiteral(","))
                              .arg(ProcArg::amount(phic, 2))
                              .gap(QStringLiteral(","))
                              .arg(revenue)
                              .gap(QStringLiteral(","))
                              .arg(s.account)
                              .gap(QStringLiteral(","))
                              .arg(s.qualifier));
            else
                c.execute(ProcCall(QStringLiteral("Billing..sp_Billing_SaveDiscountedItems"),
                                   {s.idNum, revenue, item, ProcArg::amountText(gross), ProcArg::amountText(discount),
                                    row.value(Col::LocationId)}));
        }
        // This stands outside the detail test, so a doctor's line with an amount is posted even
        // when its department cell is blank. The item cell names the doctor, which gridRows filled
        // in, and the code is FD in place of the discount type.
        if (!discount.isZero() && revenue == QLatin1String("MD"))
            c.execute(postingCommand({type, s.idNum, s.hospNum, saved.refNum, QStringLiteral("FD"), item,
                                      QStringLiteral("1"), postedAmount(discount), s.employee, s.room,
                                      QStringLiteral("P")}));
    }
    // The per-item rows above were saved without a reference; this call passes the reference and
    // the account for the visit and type.
    if (s.perItem)
        c.execute(ProcCall(QStringLiteral("Billing..sp_Billing_SaveDiscountPerRevenue"),
                           {s.idNum, saved.refNum, s.code, s.account}));

    // VAT lines carry the save's reference, so the next save of the type
    // takes them back with the rest.
    const bool vatType = s.code == QLatin1String("PW") || s.code == QLatin1String("CF");
    // Captures by reference, so each call uses the visit type and reference of this save; just the
    // code and the amount differ.
    auto vatLine = [&](const QString &code, Currency amount) {
        c.execute(postingCommand({type, s.idNum, s.hospNum, saved.refNum, code, QString(), QStringLiteral("1"),
                                  postedAmount(amount), s.employee, s.room, QStringLiteral("C")}));
    };
    if (s.phicPnf) {
        if (s.vatIncluded && !s.vat.isZero() && vatType) {
            const std::pair<Currency, const char *> groups[] = {
                {s.pnfVat, "95"}, {s.nonPnfVat, "96"}, {s.arspVat, "97"}, {s.phSupplies, "98"}};
            for (const auto &[amount, code] : groups)
                if (!amount.isZero())
                    vatLine(QString::fromLatin1(code), amount);
        }
    } else if (s.vatIncluded && vatType) {
        vatLine(QStringLiteral("VT"), s.vat);
    }
    // Carries the sum of the rows that are not MD, in one line under the type's code. The
    // professional total is left out because doctors' lines are posted one by one in the loop
    // above; adding it here would count them twice.
    if (!saved.hospital.isZero())
        c.execute(postingCommand({type, s.idNum, s.hospNum, saved.refNum, s.code, QString(), QStringLiteral("1"),
                                  postedAmount(saved.hospital), s.employee, s.room, QStringLiteral("C")}));
    c.execute(ProcCall(QStringLiteral("Billing..spZeva_UpdateReceivableInfo"), {s.idNum, ProcArg::null(), s.employee}));
    return saved;
}

} // namespace discounts
