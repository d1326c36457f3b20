// The commission run's texts and defaults: control numbers (ten digits, no
// 16-bit limit, a counter that is no number refused), the run time, the
// default period of the previous month, the exam kinds and the item lists
// of the commission-paid window, and its period check.

#include "fees/commission/CommissionTexts.h"

#include <QtTest>

using namespace commission;

// Checks plain functions with tables of cases: Qt Test runs each slot once for every row that its
// _data slot adds, while kindsAndLists has no table and runs once. No member state is shared, so
// the slots can run in any order. The current date is passed in as an argument, which keeps the
// expected periods independent of the clock.
class TestCommissionTexts : public QObject {
    Q_OBJECT
private slots:
    void controlNumbers_data()
    {
        QTest::addColumn<QString>("counter");
        QTest::addColumn<qint64>("parsed"); // -1: no number
        QTest::newRow("zeros") << "0000000000" << qint64(0);
        QTest::newRow("blanks around") << " 0000000041 " << qint64(41);
        QTest::newRow("past 16 bits") << "0000032767" << qint64(32767);
        QTest::newRow("ten nines") << "9999999999" << qint64(9999999999LL);
        // Ten billion still fits a qint64, so this row checks the ten-digit limit and not an
        // overflow.
        QTest::newRow("eleven digits") << "10000000000" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("letters") << "12AB" << qint64(-1);
        QTest::newRow("sign") << "-1" << qint64(-1);
    }
    void controlNumbers()
    {
        QFETCH(QString, counter);
        QFETCH(qint64, parsed);
        const auto n = parseControlNumber(counter);
        // The sign row relies on this check: a parser that accepted "-1" would return a value
        // where the table expects none.
        QCOMPARE(n.has_value(), parsed >= 0);
        if (n) {
            QCOMPARE(*n, parsed);
            // The successor must survive the trip through text: 41 gives "0000000042", which reads
            // back as 42. After ten nines the successor passes the limit and must be refused.
            QCOMPARE(parseControlNumber(controlNumberText(*n + 1)), *n + 1 <= LastControlNumber
                                                                        ? std::optional<qint64>(*n + 1)
                                                                        : std::nullopt);
        }
        QCOMPARE(controlNumberText(32768), QStringLiteral("0000032768"));
    }

    void runTime_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("text");
        // Hour 0 is written as 12 am, while hour 12 in the noon row stays 12 and turns pm.
        QTest::newRow("midnight") << QTime(0, 5) << "12:05 am";
        QTest::newRow("morning") << QTime(9, 15) << "09:15 am";
        QTest::newRow("noon") << QTime(12, 0) << "12:00 pm";
        QTest::newRow("evening") << QTime(23, 59) << "11:59 pm";
    }
    void runTime()
    {
        QFETCH(QTime, time);
        QFETCH(QString, text);
        QCOMPARE(runTimeText(time), text);
    }

    void defaultPeriod_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::newRow("January") << QDate(2025, 1, 15) << QDate(2024, 12, 1) << QDate(2024, 12, 31);
        QTest::newRow("March, leap year") << QDate(2024, 3, 1) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        // February has no 31st, so the period cannot come from just lowering the month of today's
        // date.
        QTest::newRow("March") << QDate(2023, 3, 31) << QDate(2023, 2, 1) << QDate(2023, 2, 28);
        QTest::newRow("May") << QDate(2024, 5, 20) << QDate(2024, 4, 1) << QDate(2024, 4, 30);
    }
    void defaultPeriod()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QCOMPARE(defaultStart(today), start);
        QCOMPARE(defaultEnd(today), end);
    }

    void kindsAndLists()
    {
        QCOMPARE(QString::fromLatin1(examKind(1).entry), QStringLiteral("Ultrasound (US)"));
        // Index and search type are different numbers, here 2 and 3, so one cannot stand in for
        // the other.
        QCOMPARE(examKind(2).searchType, 3);
        QCOMPARE(departmentOf(QStringLiteral(" ct ")), QStringLiteral("CT-SCAN"));
        QCOMPARE(departmentOf(QStringLiteral("LB")), QString());
        QCOMPARE(itemListOf(QStringLiteral(" xr")), 29);
        QCOMPARE(itemListOf(QStringLiteral("AU")), 12);
        QCOMPARE(itemListOf(QStringLiteral("RM")), 21);
    }

    void period_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<bool>("valid");
        // period() passes this same date as a literal, so change both together. Both bounds are
        // inclusive: start <= end <= today.
        const QDate today(2025, 2, 1);
        QTest::newRow("across the year") << QDate(2024, 12, 15) << QDate(2025, 1, 15) << true;
        QTest::newRow("one day, today") << today << today << true;
        QTest::newRow("start after end") << QDate(2025, 1, 16) << QDate(2025, 1, 15) << false;
        QTest::newRow("end after today") << QDate(2025, 1, 15) << QDate(2025, 2, 2) << false;
    }
    void period()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(bool, valid);
        QCOMPARE(periodIsValid(start, end, QDate(2025, 2, 1)), valid);
    }
};

// The guiless main creates no GUI application, so this test needs no display.
QTEST_GUILESS_MAIN(TestCommissionTexts)
#include "test_commission_texts.moc"
