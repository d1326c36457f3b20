#pragma once
// The discount of one admission for one discount type, line by line: which
// figure each line takes (the senior-citizen figure, the GSIS figure or a
// rate), the VAT groups gathered beside it and the totals. No widgets: the
// discount window feeds it the rows of the rate and line procedures and
// shows the result in its grid.

#include "platform/runtime/Currency.h"

#include <QList>
#include <QString>
#include <QStringList>

// One row of the line procedure.
struct DiscountLine {
    QString revenueId;
    QString description;
    QString reportItem; // "Y": takes a discount and counts in the gross total
    QString reportOrder;
    Currency charges;
    Currency phic;
    Currency computedVat;
    Currency seniorDiscount;
    Currency gsisDiscount;
    QString itemId;
    QString locationId;
};

// One row of the rate table: a revenue's rate in percent and whether it is
// taken on the gross less the PhilHealth share ("Y").
struct DiscountRate {
    QString revenueId;
    Currency ratePercent;
    QString netOfPhic;
};

struct DiscountInput {
    QString code;   // two-letter discount type
    QString client; // the hospital's client code (NRQ, GQLN, ...)
    // The typed rate in percent; types CF and PW always take 20.
    Currency ratePercent;
    QList<DiscountRate> rateTable; // empty: the type has no rate table
    QList<DiscountLine> lines;
    bool vatIncluded = false; // "Include VAT" (only CF and PW gather VAT)
    bool phicPnf = false;     // the ActivatePHICPNF setting
    bool perItem = false;     // "Per Item"
};

// One grid row: the eleven columns as the grid shows them, and the line's
// discount as a number (0 for a line that is not a report item).
struct DiscountRow {
    enum Column {
        RevenueId, Department, Gross, Phic, ReportItem, ReportOrder,
        Discount, NetOfPhic, RatePercent, ItemId, LocationId, ColumnCount
    };
    QStringList cells; // ColumnCount entries
    Currency discount;
};

struct DiscountTotals {
    Currency charges;      // gross of the report-item lines
    Currency phic;         // PhilHealth share of all lines
    Currency discount;     // discount of all lines but the doctors' ("MD")
    Currency professional; // discount of the doctors' lines
    Currency vat;          // total VAT
    Currency pnfVat, nonPnfVat, arspVat, phSupplies; // VAT groups
};

struct DiscountResult {
    QList<DiscountRow> rows;
    DiscountTotals totals;
};

class DiscountComputation {
public:
    static DiscountResult compute(const DiscountInput &input);

    // The rate applied to every report-item line on gross less PhilHealth
    // (a changed rate box or a step of the spinner); totals recounted.
    static void applyRate(DiscountResult &result, Currency ratePercent);

    // Totals recounted from the rows as they stand (after editing).
    static void recount(DiscountResult &result);

    // amount * ratePercent / 100 rounded to the cent, halves to the even cent.
    static Currency rateProduct(Currency amount, Currency ratePercent);

    // Whether the VAT of a line of REVENUE is taken off the bill with the
    // discount: types CF and PW with "Include VAT", the revenues whose VAT
    // the window gathers under the ActivatePHICPNF setting.
    static bool vatExempt(const QString &code, const QString &revenue, bool vatIncluded, bool phicPnf);

    // The senior-citizen (and PWD) discount of a line: 20 % of its base,
    // charges less its PhilHealth share, taken VAT-exclusive (100/112 of
    // it) when the line's VAT is exempted; rounded once to the cent.
    static Currency seniorDiscount(Currency charges, Currency phic, bool vatExempt);

    // The number a box shows ("1,234.50"), 0 when it is not a number.
    static Currency numericValue(const QString &text);

    // Whether a client keeps the item of each line in column 9.
    static bool keepsItemId(const QString &client);
};
