// The one reading of typed amounts and the one exact percentage.

#include "platform/runtime/Currency.h"

#include <QRandomGenerator>
#include <QtTest>

// Covers three readers of differing strictness and one percentage calculation. fromTyped refuses a
// doubtful entry with a message, its LeadingAmount rule stops at the first thing that is not part
// of the amount, and fromShown never refuses in these rows but falls back to 0. percentOf is
// checked by worked rows and then against integer arithmetic, because its single rounding is what
// the results hinge on.
class TestCurrencyTyped : public QObject {
    Q_OBJECT
private slots:
    void fromTyped_data()
    {
        QTest::addColumn<QString>("text");
        // The number of decimals the entry may have. It does not change the scale of raw, which
        // stays at ten-thousandths.
        QTest::addColumn<int>("places");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qlonglong>("raw");
        QTest::newRow("grouped") << "1,500" << 2 << true << 15000000LL;
        QTest::newRow("grouped with cents") << "1,500.00" << 2 << true << 15000000LL;
        QTest::newRow("blanks around") << " 1500 " << 2 << true << 15000000LL;
        QTest::newRow("millions") << "1,234,567.89" << 2 << true << 12345678900LL;
        QTest::newRow("negative") << "-100.25" << 2 << true << -1002500LL;
        QTest::newRow("fraction only") << ".5" << 2 << true << 5000LL;
        QTest::newRow("trailing point") << "1500." << 2 << true << 15000000LL;
        // An empty box counts as a valid zero, not as an error.
        QTest::newRow("blank is zero") << "  " << 2 << true << 0LL;
        QTest::newRow("four places") << "0.1234" << 4 << true << 1234LL;
        // A comma is only a thousands mark before the point, so this is refused instead of being
        // read as 1.5 or 1500.
        QTest::newRow("european") << "1.500,00" << 2 << false << 0LL;
        QTest::newRow("letter O") << "15OO" << 2 << false << 0LL;
        QTest::newRow("exponent") << "1e3" << 2 << false << 0LL;
        QTest::newRow("double minus") << "--5" << 2 << false << 0LL;
        // Each comma must be followed by a group of exactly three digits, with one to three digits
        // ahead of the first comma. The rows from here to "four digit head" each break one part of
        // that rule.
        QTest::newRow("comma short group") << "1,50" << 2 << false << 0LL;
        QTest::newRow("comma long group") << "1,5000" << 2 << false << 0LL;
        QTest::newRow("leading comma") << ",500" << 2 << false << 0LL;
        QTest::newRow("four digit head") << "1500,000" << 2 << false << 0LL;
        QTest::newRow("comma in cents") << "1.5,0" << 2 << false << 0LL;
        // Surplus decimals are refused, not rounded, so a typed figure is never changed silently.
        // The LeadingAmount rule keeps to this too.
        QTest::newRow("sub-cent") << "0.004" << 2 << false << 0LL;
        QTest::newRow("sub-cent negative") << "-100.005" << 2 << false << 0LL;
        QTest::newRow("two points") << "1.2.3" << 2 << false << 0LL;
        QTest::newRow("sign alone") << "-" << 2 << false << 0LL;
        QTest::newRow("inner blank") << "1 500" << 2 << false << 0LL;
        QTest::newRow("currency sign") << "P1500" << 2 << false << 0LL;
        // Scaled by 10000 this exceeds the qint64 range. It must come back as a failed result,
        // where parse would throw overflow_error.
        QTest::newRow("out of range") << "99999999999999999" << 2 << false << 0LL;
    }
    void fromTyped()
    {
        QFETCH(QString, text);
        QFETCH(int, places);
        QFETCH(bool, ok);
        QFETCH(qlonglong, raw);
        // The second argument is the label of the box; it opens the message so that the user can
        // tell which entry was refused.
        const Currency::Typed t = Currency::fromTyped(text, QStringLiteral("Doctor's Fee"), places);
        QCOMPARE(t.ok(), ok);
        // On refusal the message must quote the entry with its outer blanks trimmed. Only the
        // start is compared, which leaves the wording of the reason free.
        if (ok)
            QCOMPARE(t.value.raw(), raw);
        else
            QVERIFY2(t.message.startsWith(QStringLiteral("Doctor's Fee: \"") + text.trimmed() + QLatin1Char('"')),
                     qPrintable(t.message));
    }

    // A box that takes a remark after its figure reads the leading amount
    // by the same rules; no leading amount is 0.
    void leadingAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qlonglong>("raw");
        QTest::newRow("remark after") << "1500.50 pesos" << true << 15005000LL;
        QTest::newRow("grouped") << " 1,500.00 for PhilHealth" << true << 15000000LL;
        // Two digits after the comma make no group, so reading stops before it and gives 1, raw
        // 10000. Under the default rule the same text is refused.
        QTest::newRow("comma not a group: the 1 before it") << "1,50" << true << 10000LL;
        // No figure at all is a valid zero, so ok stays true.
        QTest::newRow("words only") << "none yet" << true << 0LL;
        QTest::newRow("point then remark") << "12. percent" << true << 120000LL;
        QTest::newRow("negative") << "-2.5%" << true << -25000LL;
        // Five decimals against the four allowed. The extra digit is not taken as the start of a
        // remark.
        QTest::newRow("too many decimals refused") << "12.34567 rate" << false << 0LL;
    }
    void leadingAmount()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qlonglong, raw);
        const Currency::Typed t =
            Currency::fromTyped(text, QStringLiteral("Rate"), 4, Currency::TypedRule::LeadingAmount);
        QCOMPARE(t.ok(), ok);
        // Compared for refused texts as well, so a failed reading must leave the value at zero.
        QCOMPARE(t.value.raw(), raw);
    }

    // A figure the program wrote into a box: grouping and blanks read, no
    // number is 0, rounded once half away from zero to the places asked.
    void fromShown_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("places");
        // There is no ok column because fromShown returns a bare Currency: text without a number
        // simply gives 0.
        QTest::addColumn<qlonglong>("raw");
        QTest::newRow("grouped") << "18,000.00" << 2 << 180000000LL;
        QTest::newRow("blank") << "   " << 2 << 0LL;
        QTest::newRow("no number") << "N/A" << 2 << 0LL;
        // 5000.005 is raw 50000050, a tie at two places, and goes up to 5000.01. With four places,
        // in the last row, it is kept as it is.
        QTest::newRow("half cent up") << "5,000.005" << 2 << 50000100LL;
        QTest::newRow("half cent negative") << "-0.005" << 2 << -100LL;
        QTest::newRow("kept at four") << "5,000.005" << 4 << 50000050LL;
    }
    void fromShown()
    {
        QFETCH(QString, text);
        QFETCH(int, places);
        QFETCH(qlonglong, raw);
        QCOMPARE(Currency::fromShown(text, places).raw(), raw);
    }

    // Withholding tax and the like: amount x rate% (of the amount net of VAT
    // when a divisor is given), one rounding to the cent, halves to even.
    void percentOf_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("vat");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1.5% of 1,002.33") << "1002.33" << "1.5" << false << "15.03";
        // The exact figure is 1002.85 x 2.5 / 112 = 22.38504..., just over half a cent, hence
        // 22.39. Rounding to four decimals first would leave 22.3850, a false tie that goes to the
        // even 22.38.
        QTest::newRow("2.5% net of VAT of 1,002.85") << "1002.85" << "2.5" << true << "22.39";
        QTest::newRow("2% of 1,000") << "1000" << "2" << false << "20.00";
        QTest::newRow("2% net of VAT of 1,000") << "1000" << "2" << true << "17.86";
        QTest::newRow("10% net of VAT of 5,600") << "5600" << "10" << true << "500.00";
        // 10.025 is a true tie and goes to the even cent 10.02; 10.035 in the next row goes up to
        // 10.04 for the same reason.
        QTest::newRow("half cent to even down") << "100.25" << "10" << false << "10.02";
        QTest::newRow("half cent to even up") << "100.35" << "10" << false << "10.04";
        // The exact figure 2.499975 must reach 2.50 in one step.
        QTest::newRow("0.75% of 333.33") << "333.33" << "0.75" << false << "2.50";
        QTest::newRow("12.5% net of VAT of 0.09") << "0.09" << "12.5" << true << "0.01";
        QTest::newRow("negative amount keeps sign") << "-1002.33" << "1.5" << false << "-15.03";
        QTest::newRow("zero rate") << "1002.33" << "0" << true << "0.00";
        QTest::newRow("fractional rate 1.125%") << "8000" << "1.125" << false << "90.00";
        // A rate of 0.0625 uses all four decimals that Currency holds. The exact figure is about
        // 55.8036.
        QTest::newRow("fractional rate 0.0625% net of VAT") << "99999.99" << "0.0625" << true << "55.80";
    }
    void percentOf()
    {
        QFETCH(QString, amount);
        QFETCH(QString, rate);
        QFETCH(bool, vat);
        QFETCH(QString, expected);
        // A divisor of 1 leaves the amount as it is; 1.12 takes the tax out before the rate
        // applies.
        const Currency got = Currency::percentOf(Currency::parse(amount), Currency::parse(rate),
                                                 vat ? Currency::parse(QStringLiteral("1.12")) : Currency(1));
        QCOMPARE(got.toText(2), expected);
        // toText(2) rounds by itself and could hide stray decimals, so this line proves that the
        // result already sits on a whole cent.
        QCOMPARE(got, got.roundedHalfEven(2));
    }

    // Against an exact reference in whole numbers over many amounts: the
    // result is the nearest cent of the exact figure, ties to even.
    void percentOfIsExactOverRandomAmounts()
    {
        // The fixed seed gives the same amounts on each run, so a failure can be reproduced.
        QRandomGenerator rng(31);
        const qint64 rates[] = {15000, 25000, 20000, 12500, 10000, 50000}; // 1.5%, 2.5%, 2%, 1.25%, 1%, 5%
        for (int i = 0; i < 100000; ++i) {
            // The upper bound is exclusive, so amounts run from 0.01 to 99,999.99.
            const qint64 cents = rng.bounded(1, 10000000);
            const qint64 rate = rates[i % 6];
            // Because the list has an even number of rates, each rate stays paired with one
            // choice: 1.5%, 2% and 1% run without the divisor, and 2.5%, 1.25% and 5% with it.
            const bool vat = i % 2 != 0;
            // exact cents x rate / (100 x 10^4) [/ 1.12]: numerator over denominator in integers
            const __int128 num = __int128(cents) * rate * (vat ? 100 : 112);
            // One denominator serves both cases: the factor 112 cancels without VAT, and 100 over
            // 112 divides by 1.12. For 1,000.00 at 2% net of VAT, 100000 x 20000 x 100 over
            // 112000000 is 1785.71 cents, so 1786.
            const __int128 den = __int128(100) * 10000 * 112;
            __int128 q = num / den;
            // Comparing twice the remainder with the denominator finds the half without fractions.
            // On a tie q moves up only when it is odd. All values are positive, so the integer
            // division rounds down.
            const __int128 r = num % den;
            if (r * 2 > den || (r * 2 == den && q % 2 != 0))
                ++q;
            const Currency got = Currency::percentOf(Currency::fromRaw(cents * 100), Currency::fromRaw(rate),
                                                     vat ? Currency::fromRaw(11200) : Currency(1));
            // q counts cents and raw counts ten-thousandths, hence the factor 100. QFAIL leaves
            // the test at the first mismatch and prints its inputs.
            if (got.raw() != qint64(q) * 100)
                QFAIL(qPrintable(QStringLiteral("%1 at %2 (VAT %3): %4")
                                     .arg(cents).arg(rate).arg(vat).arg(got.toString())));
        }
    }

    void percentOfRefusesZeroDivisor()
    {
        // The omitted-tax divisor is 1, not 0; a default Currency is zero and must raise
        // domain_error.
        QVERIFY_THROWS_EXCEPTION(std::domain_error,
                                 Currency::percentOf(Currency(100), Currency(2), Currency()));
    }

    // A negative factor keeps the sign, whatever form the factor takes.
    void negativeFactorKeepsSign_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("int") << "int";
        QTest::newRow("int64") << "int64";
        QTest::newRow("double") << "double";
        QTest::newRow("currency") << "currency";
    }
    void negativeFactorKeepsSign()
    {
        QFETCH(QString, kind);
        const Currency amount = Currency::parse(QStringLiteral("1234.56"));
        const Currency negAmount = -amount;
        // The factor comes in as an int and is converted inside, so the four forms multiply by the
        // same number and differ only in the overload chosen. Any kind not named falls through to
        // Currency.
        const auto times = [&](Currency c, int f) {
            if (kind == QLatin1String("int"))
                return c * f;
            if (kind == QLatin1String("int64"))
                return c * std::int64_t(f);
            if (kind == QLatin1String("double"))
                return c * double(f);
            return c * Currency(f);
        };
        QCOMPARE(times(amount, -3).toString(), QStringLiteral("-3703.68"));
        QCOMPARE(times(negAmount, -3).toString(), QStringLiteral("3703.68"));
        QCOMPARE(times(negAmount, 2).toString(), QStringLiteral("-2469.12"));
        QCOMPARE((amount * -0.5).toString(), QStringLiteral("-617.28"));
        // Two negatives give a positive, and the exact product 148.1472 fits four decimals, so no
        // rounding can blur the sign check.
        QCOMPARE((negAmount * Currency::parse(QStringLiteral("-0.12"))).toString(), QStringLiteral("148.1472"));
    }
};

QTEST_GUILESS_MAIN(TestCurrencyTyped)
#include "test_currency_typed.moc"
