/*
 * Pins down a fixed-point money type whose raw integer counts ten-thousandths, so that 1 is raw
 * 10000. Amounts enter as text, doubles or QVariants, and the results are mostly compared as raw
 * integers or as parsed Currency values, which keeps display formatting out of the verdict. The
 * remaining tests cover exact summing, range and zero-divisor refusals by exception, the two tie
 * rules for rounding, and text output. No fixture state is kept between tests, so their order does
 * not matter.
 */
#include "platform/runtime/Currency.h"

#include <QtTest>
#include <limits>
#include <stdexcept>

// Qt Test finds the private slots through Q_OBJECT. A slot ending in _data is not a test itself:
// it fills the table for the slot of the same stem, which then runs once per row.
class TestCurrency : public QObject {
    Q_OBJECT
private slots:
    void tenthsAddUpExactly()
    {
        // One tenth is raw 1000, so 100000 additions make raw 100000000, exactly 10000. Binary
        // doubles would drift here, because 0.1 has no exact binary form.
        Currency sum;
        const Currency tenth = Currency::parse(QStringLiteral("0.1"));
        for (int i = 0; i < 100000; ++i)
            sum += tenth;
        QCOMPARE(sum, Currency(10000));
        QCOMPARE(sum.toString(), QStringLiteral("10000"));
        for (int i = 0; i < 100000; ++i)
            sum -= tenth;
        QVERIFY(sum.isZero());
    }

    void fromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        // The column types must match those named in QFETCH exactly, hence qlonglong here and the
        // LL suffixes on the rows.
        QTest::addColumn<qlonglong>("raw");
        QTest::newRow("grouped") << "1,234.50" << true << 12345000LL;
        QTest::newRow("blanks") << " 12 " << true << 120000LL;
        QTest::newRow("negative") << "-7" << true << -70000LL;
        QTest::newRow("plus") << "+3.25" << true << 32500LL;
        QTest::newRow("point only fraction") << ".5" << true << 5000LL;
        // The fifth decimal is rounded with halves away from zero: 0.00005 is half a raw unit and
        // becomes 1, while 1.00004 is 10000.4 units and stays 10000.
        QTest::newRow("five decimals half up") << "0.00005" << true << 1LL;
        QTest::newRow("five decimals half up negative") << "-0.00005" << true << -1LL;
        QTest::newRow("five decimals below half") << "1.00004" << true << 10000LL;
        // For refused texts the raw column is only a filler; the test does not compare it.
        QTest::newRow("empty") << "" << false << 0LL;
        QTest::newRow("letters") << "ABC" << false << 0LL;
        QTest::newRow("two points") << "1.2.3" << false << 0LL;
        QTest::newRow("max") << "922337203685477.5807" << true << std::numeric_limits<qlonglong>::max();
    }
    void fromText()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QFETCH(qlonglong, raw);
        // The two readers must agree on what is a number: where fromText returns an empty
        // optional, parse throws invalid_argument.
        const auto c = Currency::fromText(text);
        QCOMPARE(c.has_value(), numeric);
        if (numeric)
            QCOMPARE(c->raw(), raw);
        else
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Currency::parse(text));
    }

    void overflowIsRefused()
    {
        // One raw unit above the largest qint64, which the "max" row of fromText still accepts.
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, Currency::parse(QStringLiteral("922337203685477.5808")));
        const Currency max = Currency::fromRaw(std::numeric_limits<qint64>::max());
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, max + Currency::fromRaw(1));
        // The negative range reaches one unit further than the positive one, so -max minus 1 would
        // still fit; 2 is the smallest step that overflows.
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, -max - Currency::fromRaw(2));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, max * 2);
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, max * Currency(2));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, max * 1.5);
        // 1e16 times 10000 is 1e20, beyond the qint64 limit of about 9.22e18. NaN is reported with
        // the same exception type.
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, Currency::fromDouble(1e16));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, Currency::fromDouble(std::numeric_limits<double>::quiet_NaN()));
        // The int, Currency and double divisors are each tried, since a zero must raise
        // domain_error whichever form it takes.
        QVERIFY_THROWS_EXCEPTION(std::domain_error, Currency(1) / 0);
        QVERIFY_THROWS_EXCEPTION(std::domain_error, Currency(1) / Currency());
        QVERIFY_THROWS_EXCEPTION(std::domain_error, Currency(1) / 0.0);
    }

    void fromDouble_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qlonglong>("raw");
        QTest::newRow("tenth") << 0.1 << 1000LL;
        // The double sum is slightly more than 0.3; scaling and rounding to the nearest unit
        // brings it back to 3000.
        QTest::newRow("sum of doubles") << (0.1 + 0.2) << 3000LL;
        QTest::newRow("rounds, not truncates") << 1.00005 << 10001LL;
        // This is 26749.9999 raw units, which truncation would turn into 26749.
        QTest::newRow("binary just below") << 2.67499999 << 26750LL;
        QTest::newRow("negative half") << -1.00005 << -10001LL;
        QTest::newRow("amount") << 1234.56 << 12345600LL;
    }
    void fromDouble()
    {
        QFETCH(double, value);
        QFETCH(qlonglong, raw);
        QCOMPARE(Currency::fromDouble(value).raw(), raw);
    }

    void fromVariant_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qlonglong>("raw");
        // A plain integer means whole units, not raw ones: 42 becomes raw 420000.
        QTest::newRow("qlonglong") << QVariant(qlonglong(42)) << 420000LL;
        QTest::newRow("int") << QVariant(-3) << -30000LL;
        QTest::newRow("double") << QVariant(19.99) << 199900LL;
        QTest::newRow("double rounded") << QVariant(0.123456) << 1235LL;
        QTest::newRow("text") << QVariant(QStringLiteral("1,000.25")) << 10002500LL;
        // Null and blank are zero here, unlike in fromText, where an empty text has no value.
        QTest::newRow("null") << QVariant() << 0LL;
        QTest::newRow("blank text") << QVariant(QStringLiteral("  ")) << 0LL;
        QTest::newRow("currency") << Currency::fromRaw(5).toVariant() << 5LL;
    }
    void fromVariant()
    {
        QFETCH(QVariant, value);
        QFETCH(qlonglong, raw);
        QCOMPARE(Currency::fromVariant(value).raw(), raw);
    }
    void fromVariantRefusesText()
    {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Currency::fromVariant(QStringLiteral("12A")));
    }

    void arithmetic_data()
    {
        QTest::addColumn<QString>("a");
        // The letter after the operator picks the type of the right operand: d for double, i for
        // int, none for Currency.
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("result");
        QTest::newRow("add negative") << "-5.25" << "+" << "2.5" << "-2.75";
        QTest::newRow("sub") << "10" << "-" << "0.0001" << "9.9999";
        QTest::newRow("mul cur") << "1.5" << "*" << "1.5" << "2.25";
        // The exact product is half a raw unit, so it rounds away from zero to 0.0001; the next
        // row mirrors it below zero.
        QTest::newRow("mul cur rounds half away") << "0.0001" << "*" << "0.5" << "0.0001";
        QTest::newRow("mul cur rounds half away neg") << "-0.0001" << "*" << "0.5" << "-0.0001";
        QTest::newRow("mul double") << "100" << "*d" << "0.15" << "15";
        QTest::newRow("mul double half") << "0.0001" << "*d" << "0.5" << "0.0001";
        QTest::newRow("mul double vat") << "1234.56" << "*d" << "0.12" << "148.1472";
        QTest::newRow("mul int") << "-2.5" << "*i" << "3" << "-7.5";
        QTest::newRow("div int") << "10" << "/i" << "3" << "3.3333";
        // Three raw units over two is 1.5, which rounds to 2.
        QTest::newRow("div int half") << "0.0003" << "/i" << "2" << "0.0002";
        QTest::newRow("div int negative half") << "-0.0003" << "/i" << "2" << "-0.0002";
        QTest::newRow("div cur") << "2" << "/" << "3" << "0.6667";
        QTest::newRow("div double") << "100" << "/d" << "1.12" << "89.2857";
    }
    void arithmetic()
    {
        QFETCH(QString, a);
        QFETCH(QString, op);
        QFETCH(QString, b);
        QFETCH(QString, result);
        const Currency x = Currency::parse(a);
        // A new operator code needs a branch below as well as a row, since without a match r keeps
        // its zero value.
        Currency r;
        if (op == "+") r = x + Currency::parse(b);
        else if (op == "-") r = x - Currency::parse(b);
        else if (op == "*") r = x * Currency::parse(b);
        else if (op == "*d") r = x * b.toDouble();
        else if (op == "*i") r = x * b.toInt();
        else if (op == "/i") r = x / b.toInt();
        else if (op == "/") r = x / Currency::parse(b);
        else if (op == "/d") r = x / b.toDouble();
        QCOMPARE(r, Currency::parse(result));
    }

    void rounding_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("awayFromZero");
        QTest::addColumn<QString>("halfEven");
        // Only an exact tie separates the two rules: 2.345 goes to 2.35 away from zero, but to
        // 2.34 because 4 is even. In the next row 5 is odd, so both give 2.36.
        QTest::newRow("half up") << "2.345" << "2.35" << "2.34";
        QTest::newRow("half odd") << "2.355" << "2.36" << "2.36";
        QTest::newRow("negative half") << "-2.345" << "-2.35" << "-2.34";
        QTest::newRow("above half") << "2.3451" << "2.35" << "2.35";
        QTest::newRow("below half") << "2.3449" << "2.34" << "2.34";
        QTest::newRow("carry") << "9.995" << "10" << "10";
        QTest::newRow("exact") << "1.1" << "1.1" << "1.1";
    }
    void rounding()
    {
        QFETCH(QString, value);
        QFETCH(QString, awayFromZero);
        QFETCH(QString, halfEven);
        const Currency c = Currency::parse(value);
        QCOMPARE(c.roundedHalfAwayFromZero(2), Currency::parse(awayFromZero));
        QCOMPARE(c.roundedHalfEven(2), Currency::parse(halfEven));
    }

    void variantConversions()
    {
        const QVariant v = Currency::parse("1234.5").toVariant();
        QCOMPARE(v.toString(), QStringLiteral("1234.5"));
        QCOMPARE(v.toDouble(), 1234.5);
        QCOMPARE(Currency::fromVariant(v), Currency::parse("1234.5"));
    }

    void textAndComparison()
    {
        // toText pads to the places asked, whereas toString drops trailing zeros.
        QCOMPARE(Currency::parse("-1234.5").toText(2), QStringLiteral("-1234.50"));
        QCOMPARE(Currency::parse("0.005").toText(2), QStringLiteral("0.01"));
        // What rounds to zero must lose its minus sign.
        QCOMPARE(Currency::parse("-0.004").toText(2), QStringLiteral("0.00"));
        QCOMPARE(Currency::parse("0.5").toString(), QStringLiteral("0.5"));
        QCOMPARE(Currency::parse("3.1416").raw(), 31416);
        QVERIFY(Currency::parse("-1") < Currency());
        QVERIFY(Currency::parse("0.0001") > Currency());
        QVERIFY(Currency::parse("1.10") == Currency::parse("1.1"));
    }
};

QTEST_GUILESS_MAIN(TestCurrency)
#include "test_currency.moc"
