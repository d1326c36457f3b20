/*
 * Checks how texts, QVariants and day counts become dates and how dates become text again. The
 * readers differ in strictness: ParseDateTimeText takes many shapes, ParseDateInForm with Full
 * demands every digit, and ParseDateInOrder follows the part order of a given format. In the
 * tables an invalid expected value stands for a refusal, so each test first compares presence with
 * validity and reads the result only when there is one. Day counts start from 30 December 1899,
 * which is also the date given to a time without one.
 */
#include "platform/runtime/DateText.h"

#include <QtTest>
#include <stdexcept>

class TestDates : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected"); // invalid = not a date
        QTest::newRow("MM/DD/YYYY") << "01/31/2024" << QDateTime(QDate(2024, 1, 31), QTime(0, 0));
        QTest::newRow("M/D/YYYY") << "2/9/2024" << QDateTime(QDate(2024, 2, 9), QTime(0, 0));
        QTest::newRow("blanks") << " 12/25/2023 " << QDateTime(QDate(2023, 12, 25), QTime(0, 0));
        QTest::newRow("leap day") << "02/29/2024" << QDateTime(QDate(2024, 2, 29), QTime(0, 0));
        // A century year is a leap year only when divisible by 400, so 1900 is refused and 2000,
        // in the next row, is taken.
        QTest::newRow("no leap 1900") << "02/29/1900" << QDateTime();
        QTest::newRow("leap 2000") << "02/29/2000" << QDateTime(QDate(2000, 2, 29), QTime(0, 0));
        QTest::newRow("month 13") << "13/01/2024" << QDateTime();
        QTest::newRow("day 32") << "01/32/2024" << QDateTime();
        QTest::newRow("april 31") << "04/31/2024" << QDateTime();
        // Two-digit years fall in different centuries: 24 becomes 2024 and 45 becomes 1945. The
        // turning point lies between them and is not fixed by these rows.
        QTest::newRow("two-digit year 2000s") << "1/2/24" << QDateTime(QDate(2024, 1, 2), QTime(0, 0));
        QTest::newRow("two-digit year 1900s") << "1/2/45" << QDateTime(QDate(1945, 1, 2), QTime(0, 0));
        QTest::newRow("with time") << "01/05/2024 13:07:09" << QDateTime(QDate(2024, 1, 5), QTime(13, 7, 9));
        QTest::newRow("with pm") << "01/05/2024 1:07 PM" << QDateTime(QDate(2024, 1, 5), QTime(13, 7));
        // 12 AM is hour 0, and this row must equal plain midnight.
        QTest::newRow("twelve am") << "01/05/2024 12:00:00 AM" << QDateTime(QDate(2024, 1, 5), QTime(0, 0));
        // The digits after the point are a fraction of a second, so .99 is 990 milliseconds, not
        // 99.
        QTest::newRow("with end of day") << "01/05/2024 23:59:59.99" << QDateTime(QDate(2024, 1, 5), QTime(23, 59, 59, 990));
        QTest::newRow("iso") << "2024-01-05" << QDateTime(QDate(2024, 1, 5), QTime(0, 0));
        QTest::newRow("iso time") << "2024-01-05 08:30:00" << QDateTime(QDate(2024, 1, 5), QTime(8, 30));
        QTest::newRow("iso millis") << "2024-01-05 08:30:00.123" << QDateTime(QDate(2024, 1, 5), QTime(8, 30, 0, 123));
        QTest::newRow("iso T") << "2024-01-05T08:30:00" << QDateTime(QDate(2024, 1, 5), QTime(8, 30));
        QTest::newRow("compare form") << "2024/01/05" << QDateTime(QDate(2024, 1, 5), QTime(0, 0));
        // A time alone lands on day zero of the day count.
        QTest::newRow("time only") << "13:30" << QDateTime(QDate(1899, 12, 30), QTime(13, 30));
        QTest::newRow("empty mask") << "  /  /    " << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
        // Digits alone are no date text, although SerialToDate takes the number 45000 as a day
        // count.
        QTest::newRow("number") << "45000" << QDateTime();
        QTest::newRow("bad time") << "01/05/2024 25:00" << QDateTime();
        // With an AM or PM marker the hour must fit a 12-hour clock.
        QTest::newRow("pm hour 13") << "01/05/2024 13:00 PM" << QDateTime();
        // Four typed digits are not treated as the short form 99, so this does not become 1999.
        QTest::newRow("year 99 four digits") << "01/01/0099" << QDateTime();
        QTest::newRow("words") << "tomorrow" << QDateTime();
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const auto dt = ParseDateTimeText(text);
        // IsDate and the parser must agree on each text, as callers may test with one and convert
        // with the other.
        QCOMPARE(IsDate(text), expected.isValid());
        QCOMPARE(dt.has_value(), expected.isValid());
        if (dt)
            QCOMPARE(*dt, expected);
    }

    // The full form of a masked box: every digit there, nothing around it.
    void fullDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected"); // invalid = not a date
        QTest::newRow("full") << "01/31/2024" << QDate(2024, 1, 31);
        QTest::newRow("leap day") << "02/29/2024" << QDate(2024, 2, 29);
        QTest::newRow("no leap day") << "02/29/2023" << QDate();
        // The general parser accepts one-digit months, short years, outer blanks and a time; the
        // full form refuses them all.
        QTest::newRow("one-digit month") << "1/31/2024" << QDate();
        // A mask position not yet filled holds a blank, so a half-typed year must not pass as year
        // 202.
        QTest::newRow("digit missing in the year") << "01/31/202 " << QDate();
        QTest::newRow("two-digit year") << "01/31/24" << QDate();
        QTest::newRow("blank around") << " 01/31/2024" << QDate();
        QTest::newRow("with time") << "01/31/2024 10:00" << QDate();
        QTest::newRow("empty mask") << "  /  /    " << QDate();
    }
    void fullDates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        const auto d = ParseDateInForm(text, DateForm::Full);
        QCOMPARE(d.has_value(), expected.isValid());
        if (d)
            QCOMPARE(*d, expected);
    }

    // A date typed whole into a date box, read in its format's order.
    void datesInOrder_data()
    {
        QTest::addColumn<QString>("text");
        // The format supplies the order of the parts, not the separators: "2.3-2026" is read under
        // "M/d/yyyy".
        QTest::addColumn<QString>("format");
        QTest::addColumn<QDate>("expected"); // invalid = not a date
        QTest::newRow("month first") << "12/31/2026" << "MM/dd/yyyy" << QDate(2026, 12, 31);
        QTest::newRow("day first, dots") << "31.12.2026" << "dd.MM.yyyy" << QDate(2026, 12, 31);
        // A year-first format is refused even when the text follows it exactly.
        QTest::newRow("year first: not taken") << "2026-2-3" << "yyyy-MM-dd" << QDate();
        // Day-first order makes 31 the month. The parts are not swapped to rescue the date.
        QTest::newRow("month first read as day first") << "12/31/2026" << "dd/MM/yyyy" << QDate();
        QTest::newRow("one-digit parts, mixed separators") << "2.3-2026" << "M/d/yyyy" << QDate(2026, 2, 3);
        QTest::newRow("no leap day") << "02/29/2027" << "MM/dd/yyyy" << QDate();
        QTest::newRow("leap day") << "02/29/2028" << "MM/dd/yyyy" << QDate(2028, 2, 29);
        // Without a day in the format the result is the first of the month.
        QTest::newRow("a month and year: its first day") << "2/2026" << "MM/yyyy" << QDate(2026, 2, 1);
        QTest::newRow("month thirteen") << "13/2026" << "MM/yyyy" << QDate();
        QTest::newRow("two-digit year typed") << "12/31/26" << "MM/dd/yyyy" << QDate();
        // The format itself is refused for its two-digit year, even though the typed year is
        // complete.
        QTest::newRow("a box with a two-digit year") << "12/31/2026" << "MM/dd/yy" << QDate();
        QTest::newRow("a trailing blank") << "12/31/2026 " << "MM/dd/yyyy" << QDate();
    }
    void datesInOrder()
    {
        QFETCH(QString, text);
        QFETCH(QString, format);
        QFETCH(QDate, expected);
        const auto d = ParseDateInOrder(text, format);
        QCOMPARE(d.has_value(), expected.isValid());
        if (d)
            QCOMPARE(*d, expected);
    }

    void variants()
    {
        QVERIFY(IsDate(QVariant(QDate(2024, 1, 1))));
        QVERIFY(!IsDate(QVariant(QDate())));
        // IsDate does not count a number as a date, yet ToDate converts one: 2.0 is two days after
        // 30 December 1899, so 1 January 1900.
        QVERIFY(!IsDate(QVariant(5)));
        QVERIFY(!IsDate(QVariant()));
        // ToDate drops the time of day. For text that is no date, and for null, it throws instead
        // of returning an invalid date.
        QCOMPARE(ToDate(QVariant(QStringLiteral("2024-03-01 10:00:00"))), QDate(2024, 3, 1));
        QCOMPARE(ToDate(QVariant(2.0)), QDate(1900, 1, 1));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ToDate(QVariant(QStringLiteral("abc"))));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ToDate(QVariant()));
    }

    void serials()
    {
        QCOMPARE(DateToSerial(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
        // The fraction is the share of the day gone by: .5 is noon, and .25 in the next check is
        // 06:00.
        QCOMPARE(DateToSerial(QDateTime(QDate(2023, 3, 15), QTime(12, 0))), 45000.5);
        QCOMPARE(SerialToDate(45000.25), QDateTime(QDate(2023, 3, 15), QTime(6, 0)));
        // Below zero the whole part moves the date back, but the fraction still counts forward
        // from midnight. So -1.5 is one day back plus half a day, noon on the 29th; plain addition
        // would give noon on the 28th.
        QCOMPARE(SerialToDate(-1.5), QDateTime(QDate(1899, 12, 29), QTime(12, 0)));
        QCOMPARE(DateText(QDate(2024, 7, 4)), QStringLiteral("07/04/2024"));
    }

    // The one form boxes and lists show a date-time in.
    void dateTimeTexts_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("text");
        // Midnight cannot be told apart from a date without a time, so the time is left out; one
        // second later it appears in full.
        QTest::newRow("midnight: the date alone") << QDateTime(QDate(2024, 1, 5), QTime(0, 0)) << "01/05/2024";
        QTest::newRow("afternoon, 24 hours") << QDateTime(QDate(2024, 1, 5), QTime(14, 5)) << "01/05/2024 14:05:00";
        QTest::newRow("a second after midnight") << QDateTime(QDate(2024, 12, 31), QTime(0, 0, 1))
                                                 << "12/31/2024 00:00:01";
        QTest::newRow("invalid") << QDateTime() << "";
    }
    void dateTimeTexts()
    {
        QFETCH(QDateTime, value);
        // QTEST fetches the expected value from the named column, so no QFETCH is needed for it.
        QTEST(DateTimeText(value), "text");
    }
};

QTEST_GUILESS_MAIN(TestDates)
#include "test_dates.moc"
