/*
 * Checks the key filters for text boxes and the raising of application errors, mostly from tables:
 * Qt Test runs a check once for each row of its _data function. A filter takes a key code and
 * returns the code to pass on, or 0 to swallow the key. FilterKey() also changes the caller's
 * variable, so its rows give the expected result and the expected key afterwards. The error checks
 * catch the thrown AppError and compare its parts.
 */
#include "app/ModCompany.h"
#include "app/modErrorHandling.h"

#include <QtTest>

class TestModCompany : public QObject {
    Q_OBJECT
private slots:
    void charSets()
    {
        QCOMPARE(DigitChars(), QStringLiteral("1234567890"));
        QCOMPARE(LetterChars(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    }

    void filterKey_data()
    {
        QTest::addColumn<QString>("allowed");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("keyAfter");
        const QString digits = DigitChars();
        const QString letters = LetterChars();
        // The key is raised to a capital before it is looked up. 'a' (97) becomes 'A' (65), which
        // is no digit, so the result is 0 while the variable keeps 65.
        QTest::newRow("digits refuse a") << digits << int('a') << 0 << int('A');
        QTest::newRow("digits keep 5") << digits << int('5') << int('5') << int('5');
        QTest::newRow("digits keep backspace") << digits << 8 << 8 << 8;
        QTest::newRow("digits keep tab") << digits << 9 << 9 << 9;
        QTest::newRow("digits keep enter") << digits << 13 << 13 << 13;
        QTest::newRow("digits keep escape") << digits << 27 << 27 << 27;
        QTest::newRow("digits refuse blank") << digits << int(' ') << 0 << int(' ');
        // Code 127 is not among the control keys that pass, unlike 8, 9, 13 and 27 above.
        QTest::newRow("digits refuse delete char") << digits << 127 << 0 << 127;
        QTest::newRow("letters take a as A") << letters << int('a') << int('A') << int('A');
        QTest::newRow("letters take z as Z") << letters << int('z') << int('Z') << int('Z');
        QTest::newRow("letters refuse 1") << letters << int('1') << 0 << int('1');
        QTest::newRow("search box punctuation") << digits + letters + ",.-/ " << int(',') << int(',') << int(',');
        QTest::newRow("date box slash") << digits + "/" << int('/') << int('/') << int('/');
        QTest::newRow("date box refuses minus") << digits + "/" << int('-') << 0 << int('-');
        QTest::newRow("null key") << digits << 0 << 0 << 0;
    }
    void filterKey()
    {
        QFETCH(QString, allowed);
        QFETCH(int, key);
        QFETCH(int, result);
        QFETCH(int, keyAfter);
        // FilterKey() writes to its argument, so it gets a variable of its own and the fetched
        // value stays as it was.
        int k = key;
        QCOMPARE(FilterKey(allowed, k), result);
        QCOMPARE(int(k), keyAfter);
    }

    void filterNameKey_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        // A name may not begin with a comma or a blank, and text made of blanks alone counts as
        // empty. Once there is a name, one comma is allowed; "ABC, DEF" already has it, so a
        // further comma gives 0.
        QTest::newRow("empty comma") << "" << int(',') << 0;
        QTest::newRow("empty blank") << "" << int(' ') << 0;
        QTest::newRow("empty letter") << "" << int('A') << int('A');
        QTest::newRow("blanks comma") << "   " << int(',') << 0;
        QTest::newRow("blanks blank") << "   " << int(' ') << 0;
        QTest::newRow("name comma") << "ABC" << int(',') << int(',');
        QTest::newRow("name blank") << "ABC" << int(' ') << int(' ');
        QTest::newRow("second comma") << "ABC, DEF" << int(',') << 0;
        QTest::newRow("after comma letter") << "ABC, DEF" << int('G') << int('G');
        QTest::newRow("backspace") << "" << 8 << 8;
    }
    void filterNameKey()
    {
        QFETCH(QString, text);
        QFETCH(int, key);
        QFETCH(int, result);
        QCOMPARE(FilterNameKey(text, key), result);
    }

    void upperKeyAscii_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("a") << int('a') << int('A');
        QTest::newRow("z") << int('z') << int('Z');
        QTest::newRow("A") << int('A') << int('A');
        // The apostrophe (39) is turned into the backquote (96).
        QTest::newRow("apostrophe") << int('\'') << 96;
        // Letters outside a to z keep their code, so 0xE9 stays 0xE9.
        QTest::newRow("accented") << 0xE9 << 0xE9;
        QTest::newRow("digit") << int('7') << int('7');
        QTest::newRow("enter") << 13 << 13;
    }
    void upperKeyAscii()
    {
        QFETCH(int, key);
        QFETCH(int, result);
        QCOMPARE(UpperKeyAscii(key), result);
    }

    void errorText()
    {
        QCOMPARE(GetErrorText(9999), QStringLiteral("An unknown error has occurred!"));
        QCOMPARE(GetErrorText(0), QStringLiteral("An unknown error has occurred!"));
    }

    void raiseAppError_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("raised");
        // The raised number is the given one added to a fixed base: -2147221504 + 9999 =
        // -2147211505, the figure written out in the third row. A number of 0 still raises and
        // gives the base itself.
        QTest::newRow("fee item") << 9999 << "clsDoctorBill:DocCode Property Get" << -2147221504 + 9999;
        QTest::newRow("zero") << 0 << "x" << -2147221504;
        QTest::newRow("description let") << 9999 << "clsDoctorBill:Description Property Let" << -2147211505;
    }
    void raiseAppError()
    {
        QFETCH(int, number);
        QFETCH(QString, source);
        QFETCH(int, raised);
        try {
            RaiseAppError(number, source);
            // Reached only when RaiseAppError() returns, which it must not do.
            QFAIL("no error raised");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), raised);
            QCOMPARE(e.source(), source);
            QCOMPARE(e.description(), QStringLiteral("An unknown error has occurred!"));
            QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("An unknown error has occurred!"));
        }
    }
};

QTEST_GUILESS_MAIN(TestModCompany)
#include "test_modcompany.moc"
