/*
 * Checks the formatting of numbers, dates and amounts against patterns and named formats. Format
 * takes a QVariant and a pattern; the pattern decides between number and date handling, and text
 * is first read as a number or date and otherwise handed back unchanged. AmountText is the
 * fixed-pattern shortcut for money and must match Format with AmountPattern. Rounding takes halves
 * away from zero throughout, and null gives an empty text.
 */
#include "platform/runtime/Currency.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TextFunctions.h"

#include <QtTest>

class TestFormat : public QObject {
    Q_OBJECT
private slots:
    void numbers_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("grouped") << QVariant(1234.5) << "#,##0.00" << "1,234.50";
        QTest::newRow("grouped millions") << QVariant(1234567.891) << "#,##0.00" << "1,234,567.89";
        QTest::newRow("grouped negative") << QVariant(-1234.5) << "#,##0.00" << "-1,234.50";
        QTest::newRow("grouped small") << QVariant(0.5) << "#,##0.00" << "0.50";
        QTest::newRow("plain") << QVariant(1234.5) << "####0.00" << "1234.50";
        QTest::newRow("plain big") << QVariant(123456789.0) << "####0.00" << "123456789.00";
        QTest::newRow("two decimals") << QVariant(-7) << "0.00" << "-7.00";
        QTest::newRow("half away") << QVariant(2.345) << "0.00" << "2.35";
        // The double nearest to 2.675 lies slightly below it, so rounding its binary value would
        // give 2.67. The expected 2.68 requires rounding the decimal figure.
        QTest::newRow("half away binary") << QVariant(2.675) << "0.00" << "2.68";
        QTest::newRow("half away neg") << QVariant(-2.345) << "0.00" << "-2.35";
        QTest::newRow("half of cent") << QVariant(0.005) << "0.00" << "0.01";
        // The sign is settled after rounding: -0.004 becomes zero and must not show as -0.00.
        QTest::newRow("rounds to zero no sign") << QVariant(-0.004) << "0.00" << "0.00";
        QTest::newRow("carry") << QVariant(9.995) << "#,##0.00" << "10.00";
        // Grouping must follow the rounding, since the carry creates a fourth digit and with it
        // the need for a comma.
        QTest::newRow("carry group") << QVariant(999.999) << "#,##0.00" << "1,000.00";
        QTest::newRow("eight zeros") << QVariant(41) << "00000000" << "00000041";
        // Zeros set a minimum width, not a maximum, so longer numbers are shown whole.
        QTest::newRow("eight zeros never cut") << QVariant(123456789) << "00000000" << "123456789";
        QTest::newRow("six zeros") << QVariant(7) << "000000" << "000007";
        QTest::newRow("two zeros") << QVariant(9) << "00" << "09";
        QTest::newRow("two zeros rounds") << QVariant(8.5) << "00" << "09";
        // A # shows only digits that are needed, so zero gives an empty text. Like zeros, too few
        // of them do not cut a number, as 12345 under "####" shows.
        QTest::newRow("hash of zero") << QVariant(0) << "##" << "";
        QTest::newRow("hash") << QVariant(12) << "##" << "12";
        QTest::newRow("hash year") << QVariant(2023) << "####" << "2023";
        QTest::newRow("hash extra digits") << QVariant(12345) << "####" << "12345";
        QTest::newRow("ten hashes") << QVariant(0) << "##########" << "";
        // With no 0 before the point, a value below one starts with the point itself.
        QTest::newRow("no leading zero") << QVariant(0.5) << "###,###.00" << ".50";
        QTest::newRow("no leading grouped") << QVariant(1234.5) << "###,###.00" << "1,234.50";
        // The two zeros before the point require two whole digits, so 5 becomes 05.00.
        QTest::newRow("min two digits") << QVariant(5) << "#,###,#00.00" << "05.00";
        QTest::newRow("four decimals") << QVariant(0.12345) << "0.0000" << "0.1235";
        // 12.5 tells the tie rules apart: halves to even would give 12. The next row, 11.5, gives
        // 12 under both.
        QTest::newRow("zero pattern") << QVariant(12.5) << "0" << "13";
        QTest::newRow("zero pattern even half up") << QVariant(11.5) << "0" << "12";
        // Decimals marked # are dropped when they would be trailing zeros.
        QTest::newRow("optional decimals") << QVariant(1.5) << "0.##" << "1.5";
        // The percent sign also multiplies by 100, so 0.125 becomes 12.5.
        QTest::newRow("percent") << QVariant(0.125) << "0.0%" << "12.5%";
        // Semicolons split the pattern into sections. The second serves negatives and shows the
        // value without its sign, because the parentheses already carry it; the third, in the next
        // row, serves zero.
        QTest::newRow("sections negative") << QVariant(-5) << "0.00;(0.00)" << "(5.00)";
        QTest::newRow("sections zero") << QVariant(0) << "0.00;(0.00);\"nil\"" << "nil";
        QTest::newRow("literal prefix") << QVariant(5) << "\"P\"0.00" << "P5.00";
        // Text is read as a number after dropping outer blanks and commas, then formatted afresh.
        QTest::newRow("text number") << QVariant(QStringLiteral(" 1,234.5 ")) << "#,##0.00" << "1,234.50";
        QTest::newRow("text not number") << QVariant(QStringLiteral("ABC")) << "#,##0.00" << "ABC";
        QTest::newRow("empty text") << QVariant(QString()) << "0.00" << "";
        QTest::newRow("null") << QVariant() << "0.00" << "";
        // This number does not fit 32 bits, so the integer must travel in its full width.
        QTest::newRow("long long") << QVariant(qlonglong(9876543210LL)) << "0000000000" << "9876543210";
        QTest::newRow("currency") << Currency::fromRaw(12345).toVariant() << "0.00" << "1.23";
        // Raw 125 is 0.0125, which rounds to 0.01 at two decimals.
        QTest::newRow("currency half") << Currency::fromRaw(125).toVariant() << "0.00" << "0.01";
        QTest::newRow("wide grouping") << QVariant(1234567890.5) << "###,###,###,###,##0.00" << "1,234,567,890.50";
        QTest::newRow("rate") << QVariant(150.0) << "#####.00" << "150.00";
    }
    void numbers()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(Format(value, pattern), expected);
    }

    void currencyOverload()
    {
        QCOMPARE(Format(Currency::parse("-1234.565"), "#,##0.00"), QStringLiteral("-1,234.57"));
        // With an empty pattern an amount appears in its plain form, without padding or grouping.
        QCOMPARE(Format(Currency::parse("1234.5"), ""), QStringLiteral("1234.5"));
    }

    void dates_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        const QDateTime afternoon(QDate(2024, 1, 5), QTime(13, 7, 9));
        const QDateTime morning(QDate(2024, 12, 25), QTime(0, 30, 0));
        QTest::newRow("MM/dd/yyyy") << QVariant(afternoon) << "MM/dd/yyyy" << "01/05/2024";
        // mm means the month here, but minutes in "hh:mm:ss". The row "date and time" has both
        // meanings in one pattern, so the letters can only be read by what precedes them.
        QTest::newRow("mm/dd/yyyy is month") << QVariant(afternoon) << "mm/dd/yyyy" << "01/05/2024";
        QTest::newRow("yyyy/mm/dd") << QVariant(afternoon) << "yyyy/mm/dd" << "2024/01/05";
        QTest::newRow("export stamp") << QVariant(afternoon) << "yyyy.MM.dd.hh.mm.ss" << "2024.01.05.13.07.09";
        QTest::newRow("time") << QVariant(afternoon) << "hh:mm:ss" << "13:07:09";
        // An AM/PM marker switches the hours to a 12-hour clock, so 13 becomes 01. The output
        // copies the marker's case, as the next row shows.
        QTest::newRow("time am/pm") << QVariant(afternoon) << "hh:mm AM/PM" << "01:07 PM";
        QTest::newRow("time lower am/pm") << QVariant(afternoon) << "hh:mm am/pm" << "01:07 pm";
        QTest::newRow("Hh:Nn") << QVariant(afternoon) << "Hh:Nn AM/PM" << "01:07 PM";
        // Half past midnight is 12:30 on the 12-hour clock, not 00:30.
        QTest::newRow("midnight half") << QVariant(morning) << "Hh:Nn AM/PM" << "12:30 AM";
        QTest::newRow("date and time") << QVariant(afternoon) << "mm/dd/yyyy hh:mm:ss" << "01/05/2024 13:07:09";
        QTest::newRow("MM/yyyy") << QVariant(afternoon) << "MM/yyyy" << "01/2024";
        QTest::newRow("iso") << QVariant(afternoon) << "yyyy-mm-dd" << "2024-01-05";
        QTest::newRow("long month") << QVariant(afternoon) << "mmmm dd, yyyy" << "January 05, 2024";
        QTest::newRow("short month") << QVariant(afternoon) << "yyyy/MMM" << "2024/Jan";
        QTest::newRow("QDate") << QVariant(QDate(2023, 3, 9)) << "mm/dd/yyyy" << "03/09/2023";
        QTest::newRow("server text") << QVariant(QStringLiteral("2024-02-29 08:05:00.000")) << "mm/dd/yyyy" << "02/29/2024";
        QTest::newRow("server text time") << QVariant(QStringLiteral("2024-02-29 08:05:00.000")) << "hh:mm:ss" << "08:05:00";
        QTest::newRow("server date only") << QVariant(QStringLiteral("2024-02-29")) << "MM/dd/yyyy" << "02/29/2024";
        QTest::newRow("us text") << QVariant(QStringLiteral("2/9/2024")) << "mm/dd/yyyy" << "02/09/2024";
        QTest::newRow("us text with time") << QVariant(QStringLiteral("02/09/2024 17:45:00")) << "yyyy/mm/dd hh:mm" << "2024/02/09 17:45";
        // An unfilled mask is no date and comes back exactly as it was, blanks included.
        QTest::newRow("not a date") << QVariant(QStringLiteral("  /  /    ")) << "mm/dd/yyyy" << "  /  /    ";
        QTest::newRow("empty") << QVariant(QString()) << "mm/dd/yyyy" << "";
        QTest::newRow("null") << QVariant() << "mm/dd/yyyy" << "";
        // Under a date pattern a number is a day count: 45000 is 15 March 2023 and .5 is noon.
        QTest::newRow("day count") << QVariant(45000.5) << "mm/dd/yyyy hh:mm" << "03/15/2023 12:00";
    }
    void dates()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(Format(value, pattern), expected);
    }

    void namedFormats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        const QDateTime afternoon(QDate(2024, 1, 5), QTime(13, 7, 9));
        QTest::newRow("general date") << QVariant(afternoon) << "General Date" << "1/5/2024 1:07:09 PM";
        // At midnight the general form leaves out the time.
        QTest::newRow("general date midnight") << QVariant(QDate(2024, 1, 5)) << "General Date" << "1/5/2024";
        QTest::newRow("general date text") << QVariant(QStringLiteral("2024-01-05 00:30:00")) << "General Date" << "1/5/2024 12:30:00 AM";
        // An empty pattern gives a date the same text as "General Date".
        QTest::newRow("no pattern date") << QVariant(afternoon) << "" << "1/5/2024 1:07:09 PM";
        QTest::newRow("short date") << QVariant(afternoon) << "Short Date" << "1/5/2024";
        QTest::newRow("long date") << QVariant(afternoon) << "Long Date" << "Friday, January 05, 2024";
        // The short time uses 24 hours without seconds, the long time 12 hours with seconds and a
        // marker.
        QTest::newRow("short time") << QVariant(afternoon) << "Short Time" << "13:07";
        QTest::newRow("long time") << QVariant(afternoon) << "Long Time" << "1:07:09 PM";
        // Fixed and Standard both give two decimals; only Standard groups the thousands.
        QTest::newRow("fixed") << QVariant(1234.567) << "Fixed" << "1234.57";
        QTest::newRow("standard") << QVariant(1234.567) << "Standard" << "1,234.57";
        QTest::newRow("percent") << QVariant(0.1234) << "Percent" << "12.34%";
        QTest::newRow("general number") << QVariant(1234.5) << "General Number" << "1234.5";
    }
    void namedFormats()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(Format(value, pattern), expected);
    }

    void patternKind()
    {
        QVERIFY(IsDatePattern("mm/dd/yyyy"));
        QVERIFY(IsDatePattern("hh:mm AM/PM"));
        QVERIFY(!IsDatePattern("#,##0.00"));
        // Quoted text must be skipped when the kind is decided, because the h in it would
        // otherwise pass for an hour.
        QVERIFY(!IsDatePattern("\"Php\" 0.00"));
    }

    // The program's one form of an amount, worked by hand: thousands
    // grouped, two decimals, halves away from zero, no sign on what rounds
    // to nothing. Format with the pattern and the old runtime's
    // FormatAmountText (any style but 1) are the same text.
    void amountText_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << "0" << "0.00";
        QTest::newRow("grouped") << "13402" << "13,402.00";
        QTest::newRow("negative") << "-1500.5" << "-1,500.50";
        // 0.005 is half a cent: away from zero, up to 0.01.
        QTest::newRow("half cent") << "0.005" << "0.01";
        QTest::newRow("half cent below zero") << "-0.005" << "-0.01";
        // 0.0049 rounds to nothing and shows no minus sign.
        QTest::newRow("below half a cent, negative") << "-0.0049" << "0.00";
        // 999,999.995: the half cent carries into a new group.
        QTest::newRow("carry into a group") << "999999.995" << "1,000,000.00";
        // The exact tie .125 goes to .13; halves to even would have given .12.
        QTest::newRow("billions") << "1234567890.125" << "1,234,567,890.13";
    }
    void amountText()
    {
        QFETCH(QString, amount);
        QFETCH(QString, text);
        const Currency c = Currency::parse(amount);
        // Four routes to the same text: the amount itself, the general formatter, the amount
        // wrapped in a QVariant, and FormatAmountText, which starts from the original string. A
        // change to one of them that leaves out the others fails here.
        QCOMPARE(AmountText(c), text);
        QCOMPARE(Format(c, AmountPattern()), text);
        QCOMPARE(AmountText(c.toVariant()), text);
        QCOMPARE(FormatAmountText(amount, 0), text);
    }
    // A text handed in as a QVariant: a number is shown as one, anything
    // else as it stands, nothing as nothing.
    void amountTextOfVariants()
    {
        // The variant holds a string, not a number, and must still be recognised as an amount and
        // grouped.
        QCOMPARE(AmountText(QVariant(QStringLiteral("12000"))), QStringLiteral("12,000.00"));
        QCOMPARE(AmountText(QVariant(QStringLiteral("N/A"))), QStringLiteral("N/A"));
        QCOMPARE(AmountText(QVariant()), QString());
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFormat)
#include "test_format.moc"
