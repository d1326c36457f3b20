/*
 * Computes the discount sheet of a bill: one row of text cells per billed line, plus totals. The
 * compute method picks a rate for each line, chooses one of several discount rules and fills the
 * cells, then sums charges, PhilHealth, discounts and VAT. The sheet can be changed afterwards:
 * applyRate rewrites the discount cells with one rate, and recount rebuilds the totals from the
 * cells, which are then the source of the figures. Rates and senior discounts are worked out in
 * integers, so half cents are decided exactly.
 */
#include "charges/discounts/DiscountComputation.h"

#include "platform/db/ServerRules.h"
#include "platform/runtime/Numeric.h"

namespace {

QString cents(Currency value) { return value.roundedHalfAwayFromZero(2).toText(2); }


} // namespace

// Rounds to the cent with halves going to the even cent: 10 % of 10.25 is 1.025 and gives 1.02,
// while 10 % of 10.35 is 1.035 and gives 1.04.
Currency DiscountComputation::rateProduct(Currency amount, Currency ratePercent)
{
    // raw * raw is in units of 1e-8 of amount*percent, so 1e-10 of the
    // discount; a cent is 1e8 of those. Exact, so a half cent is a half.
    const __int128 product = __int128(amount.raw()) * __int128(ratePercent.raw());
    const __int128 unit = 100000000;
    __int128 q = product / unit;
    __int128 r = product % unit;
    // The remainder has the sign of the product, so its size is compared instead.
    if (r < 0) {
        r = -r;
    }
    const bool negative = product < 0;
    if (2 * r > unit || (2 * r == unit && (q % 2) != 0)) {
        // Division cut q toward zero, so rounding moves it away from zero. The sign comes from the
        // product because q itself may be 0, as with -0.6 of a cent.
        q += negative ? -1 : 1;
    }
    return Currency::fromRaw(std::int64_t(q) * 100);
}

bool DiscountComputation::vatExempt(const QString &code, const QString &revenue, bool vatIncluded, bool phicPnf)
{
    const QString c = code.trimmed().toUpper();
    // Only the two senior codes qualify, and only on a bill whose charges include VAT.
    if (!vatIncluded || (c != QLatin1String("CF") && c != QLatin1String("PW")))
        return false;
    static const QStringList pnf{QStringLiteral("PH"), QStringLiteral("CS"), QStringLiteral("93"), QStringLiteral("92"),
                                 QStringLiteral("94")};
    static const QStringList plain{QStringLiteral("CS"), QStringLiteral("PH")};
    // With phicPnf set, "92", "93" and "94" are exempt too; without it, just "CS" and "PH".
    return (phicPnf ? pnf : plain).contains(revenue.trimmed().toUpper());
}

// PhilHealth is taken off first. On a base of 1,120.00 the plain discount is 224.00; the exempt
// one is 20 % of 1,000.00, so 200.00.
Currency DiscountComputation::seniorDiscount(Currency charges, Currency phic, bool vatExempt)
{
    const Currency base = charges - phic;
    if (!vatExempt) {
        return rateProduct(base, Currency(20));
    }
    // 20 % of the base net of VAT (100/112 at 12 %) in one step:
    // base * 2000 / 112 percent.
    const __int128 product = __int128(base.raw()) * 20 * 100;
    // Dividing once avoids rounding the net amount first and the discount again. For 1,120.00, raw
    // 11,200,000 times 2,000 over 1,120,000 is 20,000 cents.
    const __int128 unit = __int128(100 + db::vatPercent()) * 100 * 100; // raw units per cent, times 112 * 100
    __int128 q = product / unit;
    __int128 r = product % unit;
    if (r < 0) {
        r = -r;
    }
    if (2 * r > unit || (2 * r == unit && (q % 2) != 0)) {
        q += product < 0 ? -1 : 1;
    }
    return Currency::fromRaw(std::int64_t(q) * 100);
}

Currency DiscountComputation::numericValue(const QString &text)
{
    // Text that cannot be read as an amount counts as zero, so an empty cell adds nothing to a
    // total.
    return Currency::fromText(text).value_or(Currency());
}

bool DiscountComputation::keepsItemId(const QString &client)
{
    static const QStringList clients{QStringLiteral("NBXR"), QStringLiteral("GQLN"), QStringLiteral("NRQ"),
                                     QStringLiteral("TNX")};
    return clients.contains(client.trimmed().toUpper());
}

DiscountResult DiscountComputation::compute(const DiscountInput &in)
{
    DiscountResult out;
    const QString code = in.code.trimmed().toUpper();
    const QString client = in.client.trimmed().toUpper();
    const bool senior = code == QLatin1String("CF") || code == QLatin1String("PW");
    const bool hasTable = !in.rateTable.isEmpty();
    // Senior codes start from 20 % whatever rate was typed in.
    const Currency typedRate = senior ? Currency(20) : in.ratePercent;
    const bool gatherVat = senior && in.vatIncluded;

    for (const DiscountLine &line : in.lines) {
        DiscountRow row;
        // All cells are created empty up front, since they are filled by index below and some are
        // set only in certain cases.
        row.cells = QStringList(DiscountRow::ColumnCount, QString());
        const QString revenue = line.revenueId.trimmed().toUpper();
        const bool reportItem = line.reportItem.trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
        row.cells[DiscountRow::RevenueId] = line.revenueId;

        Currency rate = typedRate;
        QString flag = QStringLiteral("N");
        if (hasTable) {
            // Once a table is given, the typed rate no longer applies: a revenue code missing from
            // the table gets 0 %. The first matching entry wins.
            rate = Currency();
            for (const DiscountRate &r : in.rateTable) {
                if (r.revenueId.trimmed().compare(revenue, Qt::CaseInsensitive) == 0) {
                    rate = r.ratePercent;
                    flag = r.netOfPhic.trimmed().toUpper() == QLatin1String("Y") ? QStringLiteral("Y")
                                                                                  : QStringLiteral("N");
                    break;
                }
            }
        }
        row.cells[DiscountRow::NetOfPhic] = code == QLatin1String("CF") ? QStringLiteral("N") : flag;
        row.cells[DiscountRow::RatePercent] = rate.toText(4);
        row.cells[DiscountRow::Department] = reportItem ? QStringLiteral("    ") + line.description : line.description;
        row.cells[DiscountRow::Gross] = cents(line.charges);
        row.cells[DiscountRow::Phic] = cents(line.phic);
        row.cells[DiscountRow::ReportItem] = line.reportItem;
        row.cells[DiscountRow::ReportOrder] = line.reportOrder;

        const bool exempt = vatExempt(code, revenue, in.vatIncluded, in.phicPnf);
        // VAT is added up for senior bills that include it. With phicPnf it is split over four
        // totals by revenue code, which are joined into the overall VAT after the loop.
        if (gatherVat) {
            const Currency vat = line.computedVat.roundedHalfAwayFromZero(2);
            if (in.phicPnf) {
                if (revenue == QLatin1String("PH")) {
                    out.totals.pnfVat += vat;
                } else if (revenue == QLatin1String("CS") || revenue == QLatin1String("93")) {
                    out.totals.nonPnfVat += vat;
                } else if (revenue == QLatin1String("92")) {
                    out.totals.arspVat += vat;
                } else if (revenue == QLatin1String("94")) {
                    out.totals.phSupplies += vat;
                }
            } else if (revenue == QLatin1String("CS") || revenue == QLatin1String("PH")) {
                out.totals.vat += vat;
            }
        }

        if (in.perItem) {
            row.cells[DiscountRow::ItemId] = line.itemId;
            row.cells[DiscountRow::LocationId] = line.locationId;
        } else if (keepsItemId(client)) {
            row.cells[DiscountRow::ItemId] = line.itemId;
        }

        // The first matching rule decides, so the order counts: senior rules come before client
        // rules, and the special "GD" case on "LB" before the test for report items. The senior
        // branches do not use the rate found above.
        Currency discount;
        if (senior && exempt) {
            discount = seniorDiscount(line.charges, line.phic, true);
        } else if (senior) {
            // The line brings this discount with it; here it is only rounded to the cent.
            discount = line.seniorDiscount.roundedHalfEven(2);
        } else if (client == QLatin1String("NRQ") && code == QLatin1String("GD") && revenue == QLatin1String("LB")) {
            discount = line.gsisDiscount;
        } else if (!reportItem) {
            discount = Currency();
        } else if (client == QLatin1String("GQLN")) {
            const Currency uncovered = line.charges - line.phic;
            if (!uncovered.isZero()) {
                discount = rateProduct(line.charges, rate);
                // The discount is capped at what PhilHealth left open: 20 % of 1,000.00 is 200.00,
                // but with 900.00 covered it becomes 100.00.
                if (discount > uncovered) {
                    discount = uncovered;
                }
            }
        } else if (row.cells[DiscountRow::NetOfPhic] == QLatin1String("Y")) {
            // The flag changes the base: on 1,000.00 with 400.00 from PhilHealth, 20 % gives
            // 120.00 here and 200.00 in the last branch.
            discount = rateProduct(line.charges - line.phic, rate);
        } else {
            discount = rateProduct(line.charges, rate);
        }
        // Other lines keep an empty discount cell and add nothing to the discount totals, whatever
        // was computed above.
        if (reportItem) {
            row.cells[DiscountRow::Discount] = cents(discount);
            // The total takes the figure as shown.
            row.discount = numericValue(row.cells[DiscountRow::Discount]);
        }
        out.rows.append(row);
    }
    if (in.phicPnf && gatherVat) {
        out.totals.vat = out.totals.pnfVat + out.totals.nonPnfVat + out.totals.arspVat + out.totals.phSupplies;
    }
    // Charges and PhilHealth from the lines themselves, not their shown text.
    for (const DiscountLine &line : in.lines) {
        // Charges count report items only, so detail lines do not raise the sum, while PhilHealth
        // is added from every line.
        if (line.reportItem.trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0) {
            out.totals.charges += line.charges;
        }
        out.totals.phic += line.phic;
    }
    for (const DiscountRow &row : out.rows) {
        // Discounts on "MD" lines are kept apart as the professional share; the rest go to the
        // general discount.
        if (row.cells[DiscountRow::RevenueId].trimmed().compare(QLatin1String("MD"), Qt::CaseInsensitive) == 0) {
            out.totals.professional += row.discount;
        } else {
            out.totals.discount += row.discount;
        }
    }
    return out;
}

// Reads the cells again, so changed text reaches both the row's discount and the totals. The VAT
// totals are left as they were, having no cell to be rebuilt from.
void DiscountComputation::recount(DiscountResult &result)
{
    DiscountTotals &t = result.totals;
    t.charges = t.phic = t.discount = t.professional = Currency();
    for (DiscountRow &row : result.rows) {
        const bool reportItem =
            row.cells[DiscountRow::ReportItem].trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
        row.discount = numericValue(row.cells[DiscountRow::Discount]);
        if (reportItem) {
            t.charges += numericValue(row.cells[DiscountRow::Gross]);
        }
        t.phic += numericValue(row.cells[DiscountRow::Phic]);
        if (row.cells[DiscountRow::RevenueId].trimmed().compare(QLatin1String("MD"), Qt::CaseInsensitive) == 0) {
            t.professional += row.discount;
        } else {
            t.discount += row.discount;
        }
    }
}

void DiscountComputation::applyRate(DiscountResult &result, Currency ratePercent)
{
    for (DiscountRow &row : result.rows) {
        if (row.cells[DiscountRow::ReportItem].trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) != 0) {
            continue;
        }
        // The base is gross less PhilHealth for every report item, whatever its NetOfPhic cell
        // says: 1,000.00 less 400.00 at 10 % gives 60.00.
        const Currency base = numericValue(row.cells[DiscountRow::Gross]) - numericValue(row.cells[DiscountRow::Phic]);
        row.cells[DiscountRow::Discount] = cents(rateProduct(base, ratePercent));
        row.cells[DiscountRow::RatePercent] = ratePercent.toText(4);
    }
    // Must come last, because it takes the totals from the cells just written.
    recount(result);
}
