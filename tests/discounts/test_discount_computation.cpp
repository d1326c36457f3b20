// The discount computation by itself: each type and client rule, rounding
// of half cents to the even cent, the VAT groups and the totals.
#include "charges/discounts/DiscountComputation.h"

#include <QtTest>

namespace {

// Amounts are given as text, so a value such as 0.995 never passes through a binary fraction.
Currency money(const char *text) { return Currency::parse(QString::fromLatin1(text)); }

// "LB:10:Y,RA:5:N"
QList<DiscountRate> rateTable(const QString &text)
{
    // An empty text gives an empty table, which the rules treat differently from a table that
    // lacks the revenue. Each entry needs all three parts, as they are read without a check.
    QList<DiscountRate> table;
    for (const QString &entry : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList f = entry.split(QLatin1Char(':'));
        table.append({f[0], Currency::parse(f[1]), f[2]});
    }
    return table;
}

// Builds one charge line; the amounts a case does not care about default to 0. The "DEPT " prefix
// and the IT1 and L1 codes are fixed because the tests below look for them in the result's cells.
DiscountLine line(const QString &revenue, const QString &reportItem, const char *charges, const char *phic,
                  const char *senior = "0", const char *gsis = "0", const char *vat = "0")
{
    DiscountLine l;
    l.revenueId = revenue;
    l.description = QStringLiteral("DEPT ") + revenue;
    l.reportItem = reportItem;
    l.reportOrder = QStringLiteral("1");
    l.charges = money(charges);
    l.phic = money(phic);
    l.seniorDiscount = money(senior);
    l.gsisDiscount = money(gsis);
    l.computedVat = money(vat);
    l.itemId = QStringLiteral("IT1");
    l.locationId = QStringLiteral("L1");
    return l;
}

} // namespace

// Checks the rules on hand-built input, without a database or a window. Most tests come in pairs:
// the _data method lists cases with worked results and the method of the same name runs once for
// each.
class TestDiscountComputation : public QObject {
    Q_OBJECT
private slots:
    // The result is amount x percent / 100, rounded to the cent with exact halves going to the
    // even cent.
    void rateProduct_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("expected");
        QTest::newRow("half down to even") << "1.25" << "10" << "0.12";
        QTest::newRow("half up to even") << "3.75" << "10" << "0.38";
        // 10 % of 1.2501 is 0.12501, just over the half. Cutting the product to four decimals
        // before rounding would make it 0.1250 and give 0.12.
        QTest::newRow("above half") << "1.2501" << "10" << "0.13";
        // 20 % of 1,234.375 = 246.875: 7 is odd, up to 246.88 (a cut gives 246.87).
        QTest::newRow("senior half up to even") << "1234.375" << "20" << "246.88";
        // 20 % of 0.625 = 0.125: 2 is even, 0.12 (half-up 0.13).
        QTest::newRow("senior half down to even") << "0.625" << "20" << "0.12";
        QTest::newRow("plain 20%") << "1000" << "20" << "200.00";
        // 12.5 % of 333.33 is 41.66625, which rounds up to 41.67.
        QTest::newRow("fractional percent") << "333.33" << "12.5" << "41.67";
        // The sign does not change the rule: -0.125 goes to the even -0.12.
        QTest::newRow("negative half") << "-1.25" << "10" << "-0.12";
        QTest::newRow("zero rate") << "999.99" << "0" << "0.00";
    }
    void rateProduct()
    {
        QFETCH(QString, amount);
        QFETCH(QString, percent);
        QFETCH(QString, expected);
        QCOMPARE(DiscountComputation::rateProduct(Currency::parse(amount), Currency::parse(percent)).toText(2),
                 expected);
    }

    // One line, every type and client rule.
    void lineRules_data()
    {
        // The first ten columns are the input and the last three the expected cells. The typed
        // rate is often set to 5 so that a result taken from it by mistake would stand out.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("typedRate");
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<QString>("reportItem");
        QTest::addColumn<QString>("charges");
        QTest::addColumn<QString>("phic");
        QTest::addColumn<QString>("senior");
        QTest::addColumn<QString>("gsis");
        QTest::addColumn<QString>("discount"); // column 6
        QTest::addColumn<QString>("netFlag");  // column 7
        QTest::addColumn<QString>("rate");     // column 8

        // The prepared senior figure of 12.125 is only rounded, and the typed 5 is ignored. With
        // no table the rate cell shows 20.0000.
        QTest::newRow("CF takes the senior figure, half even") << "CF" << "" << "" << "5" << "LB" << "Y" << "1000"
            << "0" << "12.125" << "0" << "12.12" << "N" << "20.0000";
        // The table's 10 appears in the rate cell, but the discount is still the senior figure:
        // neither 10 % of 1,000 nor the PhilHealth of 400 has a part in it.
        QTest::newRow("CF flag always N even when the table says Y") << "CF" << "" << "LB:10:Y" << "5" << "LB" << "Y"
            << "1000" << "400" << "50" << "0" << "50.00" << "N" << "10.0000";
        QTest::newRow("PW takes the senior figure") << "PW" << "" << "" << "5" << "RX" << "Y" << "500" << "0"
            << "100.375" << "0" << "100.38" << "N" << "20.0000";
        // Unlike CF, PW passes the table's Y on to the flag cell; the amount remains the senior
        // figure.
        QTest::newRow("PW with a flagged table keeps the flag") << "PW" << "" << "RX:10:Y" << "5" << "RX" << "Y"
            << "500" << "0" << "40" << "0" << "40.00" << "Y" << "10.0000";
        // Client, type and revenue must all match for the GSIS figure. The next two cases change
        // the revenue and then the client, and both fall back to 10 % of 1,000 = 100.00.
        QTest::newRow("NRQ GD laboratory takes the GSIS figure") << "GD" << "NRQ" << "LB:10:N" << "5" << "LB" << "Y"
            << "1000" << "0" << "0" << "77.77" << "77.77" << "N" << "10.0000";
        QTest::newRow("NRQ GD other revenue takes the rate") << "GD" << "NRQ" << "RX:10:N" << "5" << "RX" << "Y"
            << "1000" << "0" << "0" << "77.77" << "100.00" << "N" << "10.0000";
        QTest::newRow("GD for another client takes the rate") << "GD" << "TNX" << "LB:10:N" << "5" << "LB" << "Y"
            << "1000" << "0" << "0" << "77.77" << "100.00" << "N" << "10.0000";
        // The discount cell stays empty instead of showing 0.00, while the rate cell is still
        // filled.
        QTest::newRow("not a report item: empty") << "EM" << "" << "" << "10" << "LB" << "N" << "1000" << "0" << "0"
            << "0" << "" << "N" << "10.0000";
        // 20 % of 1,000 is 200, but PhilHealth leaves only 1,000 - 900 = 100 to pay, so the
        // discount stops at 100.
        QTest::newRow("GQLN capped at the uncovered part") << "EM" << "GQLN" << "" << "20" << "LB" << "Y" << "1000"
            << "900" << "0" << "0" << "100.00" << "N" << "20.0000";
        QTest::newRow("GQLN fully covered: 0") << "EM" << "GQLN" << "" << "20" << "LB" << "Y" << "1000" << "1000"
            << "0" << "0" << "0.00" << "N" << "20.0000";
        // Here 1,000 - 100 = 900 is left, so the limit does not bite. The rate is taken on the
        // gross 1,000: 200.00, not 20 % of 900 = 180.00.
        QTest::newRow("GQLN on gross when below the uncovered part") << "EM" << "GQLN" << "" << "20" << "LB" << "Y"
            << "1000" << "100" << "0" << "0" << "200.00" << "N" << "20.0000";
        // With Y the base is 1,000 - 400 = 600, and 10 % of it is 60.00. The next case has the
        // same amounts with N and gets 100.00.
        QTest::newRow("table flag Y: net of PhilHealth") << "EM" << "" << "LB:10:Y" << "5" << "LB" << "Y" << "1000"
            << "400" << "0" << "0" << "60.00" << "Y" << "10.0000";
        QTest::newRow("table flag N: on gross") << "EM" << "" << "LB:10:N" << "5" << "LB" << "Y" << "1000" << "400"
            << "0" << "0" << "100.00" << "N" << "10.0000";
        // Once a table exists it decides alone: a revenue it does not list gets rate 0, and the
        // typed 15 is not a fallback.
        QTest::newRow("revenue missing from the table: 0 even with a typed rate") << "EM" << "" << "RX:10:Y" << "15"
            << "LB" << "Y" << "1000" << "400" << "0" << "0" << "0.00" << "N" << "0.0000";
        // 12.5 % of 3.75 is 0.46875, so 0.47. Had the PhilHealth of 1 been taken off first, 2.75
        // would have given 0.34.
        QTest::newRow("no table: typed rate on gross") << "EM" << "" << "" << "12.5" << "LB" << "Y" << "3.75" << "1"
            << "0" << "0" << "0.47" << "N" << "12.5000";
        QTest::newRow("typed rate, half cent to even") << "EM" << "" << "" << "10" << "LB" << "Y" << "1.25" << "0"
            << "0" << "0" << "0.12" << "N" << "10.0000";
    }
    void lineRules()
    {
        QFETCH(QString, code);
        QFETCH(QString, client);
        QFETCH(QString, table);
        QFETCH(QString, typedRate);
        QFETCH(QString, revenue);
        QFETCH(QString, reportItem);
        QFETCH(QString, charges);
        QFETCH(QString, phic);
        QFETCH(QString, senior);
        QFETCH(QString, gsis);
        QFETCH(QString, discount);
        QFETCH(QString, netFlag);
        QFETCH(QString, rate);

        DiscountInput in;
        in.code = code;
        in.client = client;
        in.ratePercent = Currency::parse(typedRate);
        in.rateTable = rateTable(table);
        // The converted texts are temporaries that live until the end of this statement. That is
        // long enough, because line() turns them into amounts before it returns.
        in.lines = {line(revenue, reportItem, charges.toLatin1(), phic.toLatin1(), senior.toLatin1(),
                         gsis.toLatin1())};
        const DiscountResult r = DiscountComputation::compute(in);
        QCOMPARE(r.rows.size(), 1);
        const QStringList &c = r.rows[0].cells;
        QCOMPARE(c[DiscountRow::Discount], discount);
        QCOMPARE(c[DiscountRow::NetOfPhic], netFlag);
        QCOMPARE(c[DiscountRow::RatePercent], rate);
        // Report items are indented by four blanks under their department; other lines are not.
        QCOMPARE(c[DiscountRow::Department],
                 (reportItem == QLatin1String("Y") ? QStringLiteral("    DEPT ") : QStringLiteral("DEPT ")) + revenue);
        // With a single line the total must equal its cell, and an empty cell counts as 0.
        QCOMPARE(r.totals.discount, DiscountComputation::numericValue(discount));
        // Charges are totalled for report items only, but PhilHealth is totalled for every line,
        // as the next check shows.
        QCOMPARE(r.totals.charges, reportItem == QLatin1String("Y") ? Currency::parse(charges) : Currency());
        QCOMPARE(r.totals.phic, Currency::parse(phic));
    }

    // Doctors' lines show their discount, count in the professional total
    // and stay out of the hospital total, in the computation and the recount.
    void doctorsLines()
    {
        DiscountInput in;
        in.code = QStringLiteral("EM");
        in.ratePercent = Currency(10);
        // The third line is no report item: its charges of 1,000 stay out of the total, leaving
        // 1,000 + 2,000 = 3,000, while its PhilHealth of 50 is the whole PhilHealth total.
        in.lines = {line(QStringLiteral("LB"), QStringLiteral("Y"), "1000", "0"),
                    line(QStringLiteral("MD"), QStringLiteral("Y"), "2000", "0"),
                    line(QStringLiteral("LB"), QStringLiteral("N"), "1000", "50")};
        DiscountResult r = DiscountComputation::compute(in);
        QCOMPARE(r.rows[1].cells[DiscountRow::Discount], QStringLiteral("200.00"));
        QCOMPARE(r.totals.discount, Currency(100));
        QCOMPARE(r.totals.professional, Currency(200));
        QCOMPARE(r.totals.charges, Currency(3000));
        QCOMPARE(r.totals.phic, Currency(50));

        // The cells are changed as an entry in the grid would change them. The recount has to read
        // the text back, including the thousands comma, and must not compute the discounts anew.
        r.rows[1].cells[DiscountRow::Discount] = QStringLiteral("150.00");
        r.rows[0].cells[DiscountRow::Discount] = QStringLiteral("1,000.00");
        DiscountComputation::recount(r);
        QCOMPARE(r.totals.discount, Currency(1000));
        QCOMPARE(r.totals.professional, Currency(150));

        // A new rate recomputes the report items on gross less PhilHealth.
        DiscountComputation::applyRate(r, Currency(5));
        // The new rate replaces typed amounts: 5 % of 1,000 is 50.00, although the cell held
        // 1,000.00.
        QCOMPARE(r.rows[0].cells[DiscountRow::Discount], QStringLiteral("50.00"));
        QCOMPARE(r.rows[1].cells[DiscountRow::Discount], QStringLiteral("100.00"));
        // The line that is not a report item still has an empty cell after the new rate.
        QCOMPARE(r.rows[2].cells[DiscountRow::Discount], QString());
        QCOMPARE(r.totals.discount, Currency(50));
        QCOMPARE(r.totals.professional, Currency(100));
    }

    void vatGroups_data()
    {
        // The expected text joins five totals with blanks, so one comparison covers them all.
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("vatIncluded");
        QTest::addColumn<bool>("phicPnf");
        QTest::addColumn<QString>("expected"); // total, PNF, non-PNF, ARSP, PH supplies
        QTest::addColumn<QString>("discount");

        // A line whose VAT is exempted takes 20 % of 100/112 of 100.00.
        QTest::newRow("CF, PNF on") << "CF" << true << true << "15.00 1.00 6.00 4.00 4.00" << "89.30";
        QTest::newRow("PW, PNF on") << "PW" << true << true << "15.00 1.00 6.00 4.00 4.00" << "89.30";
        // Without PNF just the pharmacy and central-supply lines count: 1.00 + 2.00 = 3.00 of VAT.
        // The discount is two lines of 17.86, and the separate groups stay at zero.
        QTest::newRow("CF, PNF off: CS and PH only") << "CF" << true << false << "3.00 0.00 0.00 0.00 0.00" << "35.72";
        QTest::newRow("CF without VAT") << "CF" << false << true << "0.00 0.00 0.00 0.00 0.00" << "0.00";
        QTest::newRow("rate type gathers no VAT") << "EM" << true << true << "0.00 0.00 0.00 0.00 0.00" << "0.00";
    }
    void vatGroups()
    {
        QFETCH(QString, code);
        QFETCH(bool, vatIncluded);
        QFETCH(bool, phicPnf);
        QFETCH(QString, expected);
        QFETCH(QString, discount);
        DiscountInput in;
        in.code = code;
        in.vatIncluded = vatIncluded;
        // The cents are 1.00, 2.00, 4, 4 and 4, together 15.00; the laboratory's 9 is left out.
        // The non-PNF 6.00 is the central-supply 2.00 and one of the 4.00 amounts. Each exempted
        // line gives 100 / 1.12 x 20 % = 17.86, and five make 89.30; rounding only the sum would
        // give 89.29. The senior figure passed in is 0, so these discounts must come from the
        // charges.
        in.phicPnf = phicPnf;
        // VAT is taken to the cent (half away from zero) line by line.
        in.lines = {line(QStringLiteral("PH"), QStringLiteral("Y"), "100", "0", "0", "0", "0.995"),
                    line(QStringLiteral("CS"), QStringLiteral("Y"), "100", "0", "0", "0", "2.004"),
                    line(QStringLiteral("93"), QStringLiteral("Y"), "100", "0", "0", "0", "4"),
                    line(QStringLiteral("92"), QStringLiteral("Y"), "100", "0", "0", "0", "4"),
                    line(QStringLiteral("94"), QStringLiteral("Y"), "100", "0", "0", "0", "4"),
                    line(QStringLiteral("LB"), QStringLiteral("Y"), "100", "0", "0", "0", "9")};
        const DiscountResult r = DiscountComputation::compute(in);
        const DiscountTotals &t = r.totals;
        const QString got = QStringList{t.vat.toText(2), t.pnfVat.toText(2), t.nonPnfVat.toText(2),
                                        t.arspVat.toText(2), t.phSupplies.toText(2)}
                                .join(QLatin1Char(' '));
        QCOMPARE(got, expected);
        // VAT is gathered beside the discount, never added to it.
        QCOMPARE(r.totals.discount.toText(2), discount);
    }

    // The senior-citizen (and PWD) figure against hand-computed lines: 20 %
    // of charges less PhilHealth, VAT-exclusive where the VAT is exempted,
    // rounded once to the cent, halves to the even cent.
    void seniorBase_data()
    {
        // The order is to take off PhilHealth, divide by 1.12 if exempt, then take 20 %. For 2,240
        // less 1,120 that is 1,120 / 1.12 = 1,000 and 200.00.
        QTest::addColumn<QString>("charges");
        QTest::addColumn<QString>("phic");
        QTest::addColumn<bool>("exempt");
        QTest::addColumn<QString>("expected");
        QTest::newRow("less PhilHealth") << "1000" << "200" << false << "160.00";
        QTest::newRow("half cent to even") << "100.625" << "0" << false << "20.12";
        QTest::newRow("VAT-exclusive") << "1120" << "0" << true << "200.00";
        QTest::newRow("VAT-exclusive, less PhilHealth") << "2240" << "1120" << true << "200.00";
        // 0.14 / 1.12 = 0.125, and 20 % of it is 0.025, which goes to the even 0.02. The next case
        // gives 0.375 and 0.075, which goes up to 0.08.
        QTest::newRow("VAT-exclusive, half cent down to even") << "0.14" << "0" << true << "0.02";
        QTest::newRow("VAT-exclusive, half cent up to even") << "0.42" << "0" << true << "0.08";
        QTest::newRow("all covered by PhilHealth") << "500" << "500" << true << "0.00";
    }
    void seniorBase()
    {
        QFETCH(QString, charges);
        QFETCH(QString, phic);
        QFETCH(bool, exempt);
        QFETCH(QString, expected);
        QCOMPARE(DiscountComputation::seniorDiscount(Currency::parse(charges), Currency::parse(phic), exempt).toText(2),
                 expected);
    }

    void vatExemption_data()
    {
        // The exemption needs a CF or PW discount, VAT included in the charges and a revenue that
        // qualifies. CS and PH qualify with PNF off, 93 only with it on. Each false case breaks
        // one of these conditions.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<bool>("vatIncluded");
        QTest::addColumn<bool>("phicPnf");
        QTest::addColumn<bool>("exempt");
        QTest::newRow("CF central supply") << "CF" << "CS" << true << false << true;
        QTest::newRow("PW pharmacy") << "PW" << "PH" << true << false << true;
        QTest::newRow("93 only under PNF") << "CF" << "93" << true << false << false;
        QTest::newRow("93 under PNF") << "CF" << "93" << true << true << true;
        QTest::newRow("laboratory never") << "CF" << "LB" << true << true << false;
        QTest::newRow("VAT not included") << "CF" << "CS" << false << false << false;
        QTest::newRow("rate type") << "EM" << "CS" << true << false << false;
    }
    void vatExemption()
    {
        QFETCH(QString, code);
        QFETCH(QString, revenue);
        QFETCH(bool, vatIncluded);
        QFETCH(bool, phicPnf);
        QFETCH(bool, exempt);
        QCOMPARE(DiscountComputation::vatExempt(code, revenue, vatIncluded, phicPnf), exempt);
    }

    void itemColumns_data()
    {
        // Per item, a row keeps both its item and its location. Otherwise two clients still keep
        // the item but not the location; the lower-case "nbxr" shows that the client is matched
        // without regard to case.
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("perItem");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("location");
        QTest::newRow("per item") << "ABC" << true << "IT1" << "L1";
        QTest::newRow("GQLN keeps the item") << "GQLN" << false << "IT1" << "";
        QTest::newRow("NBXR keeps the item") << "nbxr" << false << "IT1" << "";
        QTest::newRow("others keep none") << "ABC" << false << "" << "";
    }
    void itemColumns()
    {
        QFETCH(QString, client);
        QFETCH(bool, perItem);
        QFETCH(QString, item);
        QFETCH(QString, location);
        DiscountInput in;
        in.code = QStringLiteral("EM");
        in.client = client;
        in.perItem = perItem;
        in.lines = {line(QStringLiteral("LB"), QStringLiteral("Y"), "100", "0")};
        const DiscountResult r = DiscountComputation::compute(in);
        QCOMPARE(r.rows[0].cells[DiscountRow::ItemId], item);
        QCOMPARE(r.rows[0].cells[DiscountRow::LocationId], location);
    }

    void noLines()
    {
        // A visit without charges must give no rows and zero totals, even with the senior type and
        // VAT switched on.
        DiscountInput in;
        in.code = QStringLiteral("CF");
        in.vatIncluded = true;
        const DiscountResult r = DiscountComputation::compute(in);
        QVERIFY(r.rows.isEmpty());
        QCOMPARE(r.totals.discount, Currency());
        QCOMPARE(r.totals.charges, Currency());
        QCOMPARE(r.totals.vat, Currency());
    }

    void numericValue_data()
    {
        // Text that is no number counts as 0 instead of failing. The totals need this, since
        // discount cells can be empty or carry a thousands comma.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("grouped") << "1,234.50" << "1234.50";
        QTest::newRow("empty") << "" << "0.00";
        QTest::newRow("text") << "abc" << "0.00";
        QTest::newRow("blanks") << " 12 " << "12.00";
    }
    void numericValue()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(DiscountComputation::numericValue(text).toText(2), expected);
    }
};

// The guiless main starts no graphical application, so this test also runs where there is no
// display.
QTEST_GUILESS_MAIN(TestDiscountComputation)
#include "test_discount_computation.moc"
