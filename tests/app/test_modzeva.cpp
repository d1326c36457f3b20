/*
 * Checks the date helpers: age in years, month lengths, the month before a given one and the step
 * to the next month. Dates go in and out as month/day/year text, so the tables pin down the exact
 * text, including leading zeros, as much as the arithmetic. The helpers differ on input they
 * cannot use: ComputeAge gives 0, DaysInMonth gives empty text and AddOneMonth throws. One test
 * joins the results of several helpers into the first and last day of a report period.
 */
#include "app/ModZEVA.h"

#include <QtTest>
#include <stdexcept>

class TestModZEVA : public QObject {
    Q_OBJECT
private slots:
    void computeAge_data()
    {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("at");
        QTest::addColumn<int>("age");
        // Age is the number of days divided by 365, rounded down. January 1 to December 31 of a
        // leap year is 365 days, so the result is already 1; in 2001 the same dates are 364 days
        // apart and give 0.
        QTest::newRow("365 days in a leap year") << "01/01/2000" << "12/31/2000" << 1;
        QTest::newRow("364 days") << "01/01/2001" << "12/31/2001" << 0;
        // This is the text of a date box whose input mask is not filled in; it counts as no date,
        // like empty text.
        QTest::newRow("empty mask") << "  /  /    " << "12/31/2001" << 0;
        QTest::newRow("empty") << "" << "12/31/2001" << 0;
        QTest::newRow("bad reckoning") << "01/01/2000" << "13/45/2001" << 0;
        QTest::newRow("no leap correction") << "03/01/1990" << "03/01/2020" << 30;
        // The dates are 25,560 days apart, and 70 x 365 = 25,550, so the result is 70 although the
        // 70th birthday is a week away.
        QTest::newRow("leap days add up") << "01/01/1950" << "12/25/2019" << 70;
        QTest::newRow("birthday not reached") << "06/15/1980" << "06/14/2020" << 40;
        QTest::newRow("later birth") << "01/02/2020" << "01/01/2020" << -1;
        QTest::newRow("later by 365") << "01/01/2022" << "01/01/2021" << -1;
        // Negative spans round down too, away from zero: -366 / 365 is just below -1 and becomes
        // -2, while exactly -365 gives -1.
        QTest::newRow("later by 366") << "01/02/2022" << "01/01/2021" << -2;
        QTest::newRow("with time") << "01/01/2000" << "01/01/2010 08:00:00" << 10;
    }
    void computeAge()
    {
        QFETCH(QString, birth);
        QFETCH(QString, at);
        QFETCH(int, age);
        QCOMPARE(int(ComputeAge(birth, at)), age);
    }

    void daysInMonth_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("days");
        QTest::newRow("0") << 0 << 2024 << "";
        QTest::newRow("13") << 13 << 2024 << "";
        QTest::newRow("-1") << -1 << 2024 << "";
        QTest::newRow("feb 2000") << 2 << 2000 << "29";
        QTest::newRow("feb 2024") << 2 << 2024 << "29";
        // A century year is a leap year only when 400 divides it, so 1900 and 2100 have 28 days in
        // February and 2000 has 29.
        QTest::newRow("feb 1900") << 2 << 1900 << "28";
        QTest::newRow("feb 2023") << 2 << 2023 << "28";
        QTest::newRow("feb 2100") << 2 << 2100 << "28";
        QTest::newRow("jan") << 1 << 2023 << "31";
        QTest::newRow("apr") << 4 << 2023 << "30";
        QTest::newRow("jun") << 6 << 2023 << "30";
        QTest::newRow("sep") << 9 << 2023 << "30";
        QTest::newRow("nov") << 11 << 2023 << "30";
        QTest::newRow("dec") << 12 << 2023 << "31";
        QTest::newRow("aug") << 8 << 2023 << "31";
    }
    void daysInMonth()
    {
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(QString, days);
        // The result is text, so that a month outside 1 to 12 can give an empty string.
        QCOMPARE(DaysInMonth(std::int16_t(month), std::int16_t(year)), days);
    }

    void previousMonth_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("year");
        // January is the one month whose predecessor lies in another year: month 1 gives 12, and
        // 2022 becomes 2021.
        QTest::newRow("january") << 1 << QDate(2022, 1, 15) << "12" << "2021";
        QTest::newRow("october") << 10 << QDate(2022, 10, 3) << "09" << "2022";
        QTest::newRow("may") << 5 << QDate(2022, 5, 31) << "04" << "2022";
        QTest::newRow("february") << 2 << QDate(2022, 2, 1) << "01" << "2022";
        QTest::newRow("december") << 12 << QDate(2022, 12, 1) << "11" << "2022";
    }
    void previousMonth()
    {
        QFETCH(int, month);
        QFETCH(QDate, today);
        QFETCH(QString, text);
        QFETCH(QString, year);
        QCOMPARE(PreviousMonthText(std::int16_t(month)), text);
        // The month decides whether a year is taken off; the date supplies the year to start from.
        QCOMPARE(PreviousMonthYear(std::int16_t(month), today), year);
    }
    void previousMonthYearDefaultsToToday()
    {
        // May is used because its previous month lies in the same year, so the expected value is
        // simply the current year.
        QCOMPARE(PreviousMonthYear(5), QString::number(QDate::currentDate().year()));
    }
    void januaryPresetIsLastDecember()
    {
        // The period preset of the report windows for a January run.
        const QDate today(2024, 1, 10);
        const QString first = PreviousMonthText(1) + "/01/" + PreviousMonthYear(1, today);
        // The month text is already two digits wide and DaysInMonth gives "31", so the parts join
        // into a full date without further padding.
        const QString last = PreviousMonthText(1) + "/" + DaysInMonth(12, 2023) + "/" + PreviousMonthYear(1, today);
        QCOMPARE(first, QStringLiteral("12/01/2023"));
        QCOMPARE(last, QStringLiteral("12/31/2023"));
    }

    void addOneMonth_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("next");
        QTest::newRow("jan 31 common") << "01/31/2023" << "2/28/2023";
        // A day the next month lacks is cut to that month's last day: 30 becomes 29 in the leap
        // year 2024, and 28 in a common year.
        QTest::newRow("jan 30 leap") << "01/30/2024" << "2/29/2024";
        QTest::newRow("jan 29 common") << "01/29/2023" << "2/28/2023";
        QTest::newRow("jan 28") << "01/28/2023" << "2/28/2023";
        QTest::newRow("jan 15") << "01/15/2024" << "2/15/2024";
        QTest::newRow("mar 31") << "03/31/2022" << "4/30/2022";
        QTest::newRow("may 31") << "05/31/2022" << "6/30/2022";
        QTest::newRow("aug 31") << "08/31/2022" << "9/30/2022";
        QTest::newRow("oct 31") << "10/31/2022" << "11/30/2022";
        QTest::newRow("jul 31") << "07/31/2022" << "8/31/2022";
        // The step from December writes the month as 01, while the other months below ten come
        // back without a leading zero, as in 2/15/2024. Code that compares these results as text
        // must allow for both forms.
        QTest::newRow("dec 15") << "12/15/2022" << "01/15/2023";
        QTest::newRow("dec 31") << "12/31/2022" << "01/31/2023";
        QTest::newRow("feb 28") << "02/28/2022" << "3/28/2022";
        // The day number is kept, not the position at the end of the month: September 30 goes to
        // October 30, not 31.
        QTest::newRow("sep 30") << "09/30/2022" << "10/30/2022";
        QTest::newRow("century not leap") << "01/31/2100" << "2/28/2100";
        QTest::newRow("400 years leap") << "01/31/2000" << "2/29/2000";
    }
    void addOneMonth()
    {
        QFETCH(QString, date);
        QFETCH(QString, next);
        QCOMPARE(AddOneMonth(date), next);
    }
    void addOneMonthRefusesOtherForms_data()
    {
        QTest::addColumn<QString>("date");
        // Two-digit month and day and a four-digit year are required, although the function's own
        // results may have a one-digit month. Such a result cannot be passed straight back in.
        QTest::newRow("short month") << "1/31/2023";
        QTest::newRow("iso") << "2023-01-31";
        QTest::newRow("empty") << "";
        QTest::newRow("mask") << "  /  /    ";
        QTest::newRow("month 13") << "13/01/2023";
        QTest::newRow("month 00") << "00/01/2023";
        QTest::newRow("day 00") << "01/00/2023";
        QTest::newRow("two-digit year") << "01/31/23";
        QTest::newRow("with time") << "01/31/2023 10:00";
    }
    void addOneMonthRefusesOtherForms()
    {
        QFETCH(QString, date);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, AddOneMonth(date));
    }
};

QTEST_GUILESS_MAIN(TestModZEVA)
#include "test_modzeva.moc"
