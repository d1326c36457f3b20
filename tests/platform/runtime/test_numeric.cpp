/*
 * Pins down which texts and variants count as numbers, the Decimal they give, and how that value
 * is rounded or narrowed to an integer. Two readers are held apart: ParseNumber takes the whole
 * text or nothing, while LeadingNumber reads as far as it can and gives zero when no number starts
 * the text. The table tests run once per row of the _data slot that shares their name. Decimal
 * rounding and the integer conversions start from ParseNumber, so a parsing failure shows up there
 * too.
 */
#include "platform/runtime/Currency.h"
#include "platform/runtime/Numeric.h"

#include <QtTest>

class TestNumeric : public QObject {
    Q_OBJECT
private slots:
    void isNumericText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        // Left empty on refused rows, where it is not compared.
        QTest::addColumn<QString>("plain"); // the value as plain text
        QTest::newRow("integer") << "42" << true << "42";
        QTest::newRow("leading zeros") << "007" << true << "7";
        QTest::newRow("blanks around") << "  12  " << true << "12";
        QTest::newRow("tab around") << "\t12\t" << true << "12";
        QTest::newRow("sign") << "-7" << true << "-7";
        QTest::newRow("plus sign") << "+7" << true << "7";
        QTest::newRow("sign then blank") << "- 7" << true << "-7";
        // Grouping commas are dropped from the value, and toPlainText leaves out the fraction's
        // trailing zero.
        QTest::newRow("grouped") << "1,234.50" << true << "1234.5";
        QTest::newRow("grouped millions") << "12,345,678" << true << "12345678";
        QTest::newRow("point first") << ".25" << true << "0.25";
        QTest::newRow("point last") << "5." << true << "5";
        // Zero carries no sign: the minus is accepted and then lost.
        QTest::newRow("negative zero") << "-0.00" << true << "0";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("blanks") << "   " << false << "";
        QTest::newRow("point alone") << "." << false << "";
        QTest::newRow("sign alone") << "-" << false << "";
        QTest::newRow("letters") << "ABC" << false << "";
        QTest::newRow("digits then letter") << "12A" << false << "";
        QTest::newRow("out-patient number") << "P123" << false << "";
        QTest::newRow("inner blank") << "1 2" << false << "";
        QTest::newRow("two points") << "1.2.3" << false << "";
        // A comma needs a digit on both sides and may not follow the point, so this row and the
        // next three are refused.
        QTest::newRow("comma first") << ",123" << false << "";
        QTest::newRow("comma last") << "123," << false << "";
        QTest::newRow("comma in fraction") << "1.2,3" << false << "";
        QTest::newRow("double comma") << "1,,2" << false << "";
        QTest::newRow("two signs") << "--1" << false << "";
        QTest::newRow("trailing sign") << "1-" << false << "";
        // Refused here, although LeadingNumber does read exponents.
        QTest::newRow("exponent") << "1E5" << false << "";
        QTest::newRow("date") << "01/02/2024" << false << "";
    }
    void isNumericText()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QFETCH(QString, plain);
        QCOMPARE(IsNumeric(text), numeric);
        const auto d = ParseNumber(text);
        QCOMPARE(d.has_value(), numeric);
        // A refused text leaves the optional empty, and it must not be dereferenced then.
        if (d)
            QCOMPARE(d->toPlainText(), plain);
    }

    void isNumericVariant_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("int") << QVariant(5) << true;
        QTest::newRow("double") << QVariant(2.5) << true;
        QTest::newRow("currency") << Currency(3).toVariant() << true;
        QTest::newRow("numeric text") << QVariant(QStringLiteral(" 1,000 ")) << true;
        QTest::newRow("null") << QVariant() << false;
        QTest::newRow("date") << QVariant(QDate(2024, 1, 1)) << false;
        QTest::newRow("text") << QVariant(QStringLiteral("x")) << false;
    }
    void isNumericVariant()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, numeric);
        QCOMPARE(IsNumeric(value), numeric);
    }

    void decimalRounding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("away");
        QTest::addColumn<QString>("even");
        // 12.5 is an exact tie: away from zero gives 13, half even gives the even neighbour 12.
        // For 13.5 both rules meet at 14.
        QTest::newRow("12.5") << "12.5" << 0 << "13" << "12";
        QTest::newRow("13.5") << "13.5" << 0 << "14" << "14";
        QTest::newRow("-2.5") << "-2.5" << 0 << "-3" << "-2";
        QTest::newRow("0.5") << "0.5" << 0 << "1" << "0";
        QTest::newRow("-0.4") << "-0.4" << 0 << "0" << "0";
        // Just past the tie, so half even must go up to 3 as well; looking at the first dropped
        // digit alone would give 2.
        QTest::newRow("2.5000001") << "2.5000001" << 0 << "3" << "3";
        // The carry runs through every nine: 999.995 becomes 1000.00, printed without its zeros.
        QTest::newRow("999.995") << "999.995" << 2 << "1000" << "1000";
        QTest::newRow("0.125") << "0.125" << 2 << "0.13" << "0.12";
        // Asking for more places than the value has adds no padding.
        QTest::newRow("short") << "1.2" << 4 << "1.2" << "1.2";
    }
    void decimalRounding()
    {
        QFETCH(QString, text);
        QFETCH(int, places);
        QFETCH(QString, away);
        QFETCH(QString, even);
        // Dereferenced unchecked, so each text in the table must be one ParseNumber accepts.
        const Decimal d = *ParseNumber(text);
        QCOMPARE(d.rounded(places, RoundMode::HalfAwayFromZero).toPlainText(), away);
        QCOMPARE(d.rounded(places, RoundMode::HalfEven).toPlainText(), even);
    }

    void fromDouble_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("plain");
        // The double sum is really 0.30000000000000004; the conversion must drop that binary
        // noise.
        QTest::newRow("sum") << 0.1 + 0.2 << "0.3";
        QTest::newRow("2.675") << 2.675 << "2.675";
        QTest::newRow("large") << 1e20 << "100000000000000000000";
        QTest::newRow("small") << 0.000123 << "0.000123";
        QTest::newRow("negative") << -42.0 << "-42";
        QTest::newRow("zero") << 0.0 << "0";
    }
    void fromDouble()
    {
        QFETCH(double, value);
        QFETCH(QString, plain);
        QCOMPARE(Decimal::fromDouble(value)->toPlainText(), plain);
    }

    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        QTest::newRow("trailing letter") << "12A" << "12";
        // The comma ends the number here, where ParseNumber would read 1234.5.
        QTest::newRow("comma stops") << "1,234.50" << "1";
        QTest::newRow("percent") << "2%" << "2";
        // Blanks are skipped even between digits, so this reads as 12.5; ParseNumber refuses an
        // inner blank.
        QTest::newRow("inner blanks") << " 1 2 . 5 " << "12.5";
        QTest::newRow("sign") << "-7.25x" << "-7.25";
        QTest::newRow("second point stops") << "1.2.3" << "1.2";
        QTest::newRow("exponent") << "1.5E3" << "1500";
        QTest::newRow("negative exponent") << "25e-2" << "0.25";
        // D marks an exponent just as E does: 2 times 10 squared is 200.
        QTest::newRow("D exponent") << "2D2" << "200";
        // An E with no digits after it is left unread and the 3 stands.
        QTest::newRow("bare E") << "3E" << "3";
        QTest::newRow("empty") << "" << "0";
        QTest::newRow("letters") << "ABC" << "0";
        QTest::newRow("point") << ".5" << "0.5";
        QTest::newRow("word with e") << "E5" << "0";
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        QCOMPARE(LeadingNumber(text).toPlainText(), plain);
        QCOMPARE(Val(text), plain.toDouble());
    }
    void leadingNumberOverflow()
    {
        // 1E400 is beyond the largest double, about 1.8E308, and throws, while 1E-500 is too small
        // for a double and quietly becomes zero.
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, LeadingNumber(QStringLiteral("1E400")));
        QCOMPARE(Val(QStringLiteral("1E-500")), 0.0);
    }

    void doubleRounding()
    {
        // Halves are exact in binary, so these are true ties.
        QCOMPARE(RoundHalfEven(12.5), 12.0);
        QCOMPARE(RoundHalfEven(13.5), 14.0);
        QCOMPARE(RoundHalfEven(-2.5), -2.0);
        QCOMPARE(RoundHalfEven(-3.5), -4.0);
        QCOMPARE(RoundHalfEven(2.6), 3.0);
        QCOMPARE(RoundHalfAwayFromZero(2.5), 3.0);
        QCOMPARE(RoundHalfAwayFromZero(-2.5), -3.0);
    }

    void integerConversions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits16");
        QTest::addColumn<int>("value");
        QTest::newRow("half even") << "2.5" << true << 2;
        QTest::newRow("half odd") << "3.5" << true << 4;
        QTest::newRow("16-bit max") << "32767.49" << true << 32767;
        // The range is checked after rounding: the tie goes to the even 32768, one above the
        // 16-bit maximum, while 32767.49 still rounds down into range.
        QTest::newRow("16-bit over") << "32767.5" << false << 32768;
        // Here the tie rounds back to the even -32768, so a value below the minimum still fits.
        QTest::newRow("16-bit min") << "-32768.5" << true << -32768;
        QTest::newRow("32-bit") << "-100000" << false << -100000;
    }
    void integerConversions()
    {
        QFETCH(QString, text);
        QFETCH(bool, fits16);
        QFETCH(int, value);
        const Decimal d = *ParseNumber(text);
        if (fits16)
            QCOMPARE(int(ToInt16(d)), value);
        else
            QVERIFY_THROWS_EXCEPTION(std::out_of_range, ToInt16(d));
        // Checked on both kinds of row, since a value too wide for 16 bits must still convert to
        // 32.
        QCOMPARE(ToInt32(d), value);
        // The tie goes to the even 2147483648, one past the 32-bit maximum.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, ToInt32(*ParseNumber("2147483647.5")));
    }

    void int64Limits()
    {
        QCOMPARE(*ParseNumber("9223372036854775807")->toInt64(RoundMode::HalfEven),
                 std::numeric_limits<qint64>::max());
        QCOMPARE(*ParseNumber("-9223372036854775808")->toInt64(RoundMode::HalfEven),
                 std::numeric_limits<qint64>::min());
        // One above the maximum gives an empty result, not an exception as ToInt16 and ToInt32 do.
        // The text itself still parses, as do the thirty digits below.
        QVERIFY(!ParseNumber("9223372036854775808")->toInt64(RoundMode::HalfEven));
        QVERIFY(!ParseNumber("123456789012345678901234567890")->toInt64(RoundMode::HalfEven));
    }
};

QTEST_GUILESS_MAIN(TestNumeric)
#include "test_numeric.moc"
