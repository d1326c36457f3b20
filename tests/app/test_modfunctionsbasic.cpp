/*
 * Exercises the text helpers for quoting, trimming, proper case, padding and cutting, and the
 * conversions between text, variants, amounts and 16-bit integers. Most tests are tables: Qt Test
 * runs a slot once for every row that the function of the same name ending in _data adds, and the
 * slot fetches its columns by name. The rows record edge cases such as empty text, blanks, grouped
 * digits and rounding ties. Separate slots cover calls that must throw and a fill argument that
 * the callee changes. No state is shared, so the tests can run in any order or alone.
 */
#include "platform/runtime/TextFunctions.h"

#include <QtTest>
#include <stdexcept>

class TestModFunctionsBasic : public QObject {
    Q_OBJECT
private slots:
    void quoting_data()
    {
        // Column names and types must agree with the QFETCH lines in quoting(): they are matched
        // at run time, not by the compiler.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("one apostrophe") << "O'NEIL" << "O`NEIL" << "O''NEIL";
        QTest::newRow("two apostrophes") << "'A'" << "`A`" << "''A''";
        // Just the apostrophe changes; the semicolons and dashes pass through both functions as
        // they are.
        QTest::newRow("injection") << "x'; DROP TABLE t; --" << "x`; DROP TABLE t; --" << "x''; DROP TABLE t; --";
        QTest::newRow("none") << "DELA CRUZ" << "DELA CRUZ" << "DELA CRUZ";
        QTest::newRow("empty") << "" << "" << "";
    }
    void quoting()
    {
        QFETCH(QString, text);
        QFETCH(QString, ticked);
        QFETCH(QString, quoted);
        // TickQuotes swaps each apostrophe for a backtick, so the length stays the same. SqlQuote
        // doubles it, so O'NEIL grows from 6 to 7 characters, and it puts no quotes around the
        // result.
        QCOMPARE(TickQuotes(text), ticked);
        QCOMPARE(SqlQuote(text), quoted);
    }

    void trimming_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("trimmedLength");
        QTest::addColumn<QString>("upperTrim");
        QTest::addColumn<bool>("blank");
        QTest::addColumn<bool>("startsWithLetter");
        // The text has 11 characters; without the two blanks at either end 7 remain, the inner
        // blank included. StartsWithLetter is false because it reads the untrimmed text, whose
        // first character is a blank.
        QTest::newRow("padded lower") << "  abc def  " << 7 << "ABC DEF" << false << false;
        QTest::newRow("three blanks") << "   " << 0 << "" << true << false;
        QTest::newRow("zero") << "0" << 1 << "0" << false << false;
        QTest::newRow("empty") << "" << 0 << "" << true << false;
        QTest::newRow("abc") << "abc" << 3 << "ABC" << false << true;
        QTest::newRow("digit first") << "1ABC" << 4 << "1ABC" << false << false;
        QTest::newRow("apostrophe kept") << " o'neil " << 6 << "O'NEIL" << false << false;
        // The accented letter is put into upper case by UpperTrim, yet StartsWithLetter does not
        // count it as a letter. The escape takes exactly four hex digits, so the A after it is a
        // character of its own and the length is 2.
        QTest::newRow("accented first") << "\u00e9A" << 2 << "\u00c9A" << false << false;
    }
    void trimming()
    {
        QFETCH(QString, text);
        QFETCH(int, trimmedLength);
        QFETCH(QString, upperTrim);
        QFETCH(bool, blank);
        QFETCH(bool, startsWithLetter);
        // The cast gives both sides of QCOMPARE the same type as the int column.
        QCOMPARE(int(TrimmedLength(text)), trimmedLength);
        QCOMPARE(UpperTrim(text), upperTrim);
        QCOMPARE(IsBlank(text), blank);
        QCOMPARE(StartsWithLetter(text), startsWithLetter);
    }
    void startsWithLetterLooksAtFirstCharacter()
    {
        QVERIFY(!StartsWithLetter(" ABC")); // blank first
        QVERIFY(StartsWithLetter("z1"));
        // The bracket comes directly after Z in ASCII, so this catches a range check that reaches
        // one character too far.
        QVERIFY(!StartsWithLetter("[A"));
    }

    void properCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("example") << "ABC DEF-GHI, JKL" << "Abc Def-Ghi, Jkl";
        // The first character is kept as typed rather than capitalised, so text wholly in lower
        // case comes back unchanged.
        QTest::newRow("first unchanged") << "abc" << "abc";
        QTest::newRow("hyphen") << "ABC-DEF" << "Abc-Def";
        QTest::newRow("comma no blank") << "CEBU,PHILIPPINES" << "Cebu,Philippines";
        QTest::newRow("double blank") << "A  B" << "A  B";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("one") << "x" << "x";
        // Blank, hyphen and comma start a new word, a dot does not: the L after it is lowered like
        // any letter inside a word.
        QTest::newRow("dot is not a break") << "ST.LUKE" << "St.luke";
    }
    void properCase()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ProperCase(text), expected);
    }

    void padding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fill");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("left");
        // Only the first character of the fill is used. AB needs 5 - 2 = 3 more characters, which
        // gives three asterisks and no hyphen.
        QTest::newRow("long fill") << "AB" << "*-" << 5 << "AB***" << "***AB";
        // Text longer than the length is cut, and both functions keep its left part: PadLeft also
        // returns ABC, not DEF.
        QTest::newRow("cut") << "ABCDEF" << " " << 3 << "ABC" << "ABC";
        QTest::newRow("exact") << "ABC" << "0" << 3 << "ABC" << "ABC";
        QTest::newRow("pn number") << "41" << "0" << 8 << "41000000" << "00000041";
        // With nothing to fill with, the text comes back shorter than the length asked for, so
        // callers cannot count on the length when the fill may be empty.
        QTest::newRow("empty fill") << "AB" << "" << 5 << "AB" << "AB";
        QTest::newRow("empty text") << "" << "0" << 3 << "000" << "000";
        QTest::newRow("zero length") << "AB" << "0" << 0 << "" << "";
    }
    void padding()
    {
        QFETCH(QString, text);
        QFETCH(QString, fill);
        QFETCH(int, length);
        QFETCH(QString, right);
        QFETCH(QString, left);
        // Both functions shorten a fill they are allowed to change, as paddingCutsCallersFill
        // shows. Passing it as const keeps the fetched value whole for the second call.
        QCOMPARE(PadRight(text, std::as_const(fill), length), right);
        QCOMPARE(PadLeft(text, std::as_const(fill), length), left);
    }
    void paddingCutsCallersFill()
    {
        QString fill = QStringLiteral("*-");
        QCOMPARE(PadRight(QStringLiteral("AB"), fill, 5), QStringLiteral("AB***"));
        // The caller's own variable is cut to its first character, a side effect that code reusing
        // the fill afterwards will notice.
        QCOMPARE(fill, QStringLiteral("*"));
        QString zeros = QStringLiteral("00");
        QCOMPARE(PadLeft(QStringLiteral("7"), zeros, 3), QStringLiteral("007"));
        QCOMPARE(zeros, QStringLiteral("0"));
        // A negative length is refused with an exception, while length 0 in the table above is
        // valid and gives empty text.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, PadRight(QStringLiteral("A"), QStringLiteral("0"), -1));
    }

    void truncate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << "ABC" << 0 << "";
        QTest::newRow("equal") << "ABC" << 3 << "ABC";
        QTest::newRow("longer") << "ABCDEF" << 4 << "ABCD";
        // Text within the maximum is neither trimmed nor padded, so its blanks survive.
        QTest::newRow("shorter") << " a " << 10 << " a ";
    }
    void truncate()
    {
        QFETCH(QString, text);
        QFETCH(int, maximum);
        QFETCH(QString, expected);
        QCOMPARE(TruncateText(text, maximum), expected);
    }
    void truncateRefusesNegative()
    {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TruncateText(QStringLiteral("A"), -1));
    }

    void variantToText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("number") << QVariant(42) << "42";
        // Text that reads as a number is normalised like one, so leading blanks and zeros go: "
        // 007" becomes 7. Codes whose zeros matter must not pass through here unless they hold a
        // letter, like the out-patient number below.
        QTest::newRow("text with zeros") << QVariant(QStringLiteral(" 007")) << "7";
        QTest::newRow("grouped text") << QVariant(QStringLiteral("1,234.50")) << "1234.5";
        QTest::newRow("double") << QVariant(1234.5) << "1234.5";
        // In binary floating point the sum is slightly more than 0.3, so the expected text needs
        // rounding to fewer digits than a double can show.
        QTest::newRow("double sum") << QVariant(0.1 + 0.2) << "0.3";
        QTest::newRow("negative") << QVariant(-3.25) << "-3.25";
        QTest::newRow("currency") << Currency::parse("12.50").toVariant() << "12.5";
        QTest::newRow("blank") << QVariant(QStringLiteral("   ")) << "";
        QTest::newRow("null") << QVariant() << "";
        // Text that is no number keeps its outer blanks, whereas text of blanks alone becomes
        // empty.
        QTest::newRow("text kept") << QVariant(QStringLiteral(" ABC ")) << " ABC ";
        QTest::newRow("out-patient number") << QVariant(QStringLiteral("P00123")) << "P00123";
        QTest::newRow("date") << QVariant(QDate(2024, 2, 9)) << "2/9/2024";
        // Month, day and hour carry no leading zero and the clock has 12 hours: 17:05 becomes
        // 5:05:00 PM.
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2024, 2, 9), QTime(17, 5))) << "2/9/2024 5:05:00 PM";
    }
    void variantToText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QCOMPARE(VariantToText(value), expected);
    }

    void formatAmountText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "" << 0 << "0.00";
        QTest::newRow("empty style 1") << "" << 1 << "0.00";
        QTest::newRow("grouped") << "1234.5" << 0 << "1,234.50";
        QTest::newRow("plain") << "1234.5" << 1 << "1234.50";
        // Style 1 leaves out the thousands separators; the unlisted style 7 formats like style 0.
        QTest::newRow("other style") << "1234.5" << 7 << "1,234.50";
        QTest::newRow("negative") << "-7" << 0 << "-7.00";
        QTest::newRow("grouped input") << "1,234.50" << 1 << "1234.50";
        // Ties go away from zero. Rounding to the even digit would give 2.34 here.
        QTest::newRow("half away") << "2.345" << 1 << "2.35";
        QTest::newRow("half away negative") << "-2.345" << 0 << "-2.35";
        QTest::newRow("blanks") << " 12 " << 1 << "12.00";
        QTest::newRow("not a number") << "ABC" << 0 << "ABC";
        // Blanks alone are returned untouched like other text that is no number; of the inputs
        // without a figure, just the empty one becomes 0.00.
        QTest::newRow("blank only") << "   " << 0 << "   ";
        QTest::newRow("millions") << "1234567.891" << 0 << "1,234,567.89";
    }
    void formatAmountText()
    {
        QFETCH(QString, text);
        QFETCH(int, style);
        QFETCH(QString, expected);
        QCOMPARE(FormatAmountText(text, std::int16_t(style)), expected);
    }

    void conversions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("currency");
        QTest::newRow("empty") << "" << 0.0 << "0";
        QTest::newRow("letters") << "ABC" << 0.0 << "0";
        QTest::newRow("blanks around") << " 12 " << 12.0 << "12";
        QTest::newRow("grouped") << "1,234.50" << 1234.5 << "1234.5";
        QTest::newRow("negative") << "-7" << -7.0 << "-7";
        QTest::newRow("tenth") << "0.1" << 0.1 << "0.1";
        // Currency keeps four decimals, so the fifth is rounded away, while the double keeps it.
        QTest::newRow("five decimals") << "0.12345" << 0.12345 << "0.1235";
        // The digits before a stray letter are not used: the whole text counts as 0.
        QTest::newRow("trailing letter") << "12A" << 0.0 << "0";
    }
    void conversions()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(QString, currency);
        // QCOMPARE on doubles allows a small relative difference, so 0.1 need not match to the
        // last bit.
        QCOMPARE(ValueOrZero(text), value);
        QCOMPARE(TextToCurrency(text), Currency::parse(currency));
    }
    void textToCurrencyOverflow()
    {
        // Text that is no number quietly gives 0, but a number too large for Currency throws, so
        // that it cannot be mistaken for an amount of zero.
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, TextToCurrency(QStringLiteral("99999999999999999999")));
    }

    void textToInteger_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty") << QVariant(QString()) << 0;
        // Ties go to the even neighbour, unlike in FormatAmountText: 7.5 gives 8 and so does 8.5,
        // while 12.5 gives 12 and 13.5 gives 14. Beyond the tie, 8.51 rounds up to 9.
        QTest::newRow("7.5") << QVariant(QStringLiteral("7.5")) << 8;
        QTest::newRow("8.5") << QVariant(QStringLiteral("8.5")) << 8;
        QTest::newRow("12.5") << QVariant(QStringLiteral("12.5")) << 12;
        QTest::newRow("13.5") << QVariant(QStringLiteral("13.5")) << 14;
        QTest::newRow("-2.5") << QVariant(QStringLiteral("-2.5")) << -2;
        QTest::newRow("8.51") << QVariant(QStringLiteral("8.51")) << 9;
        QTest::newRow("blanks") << QVariant(QStringLiteral("  42  ")) << 42;
        QTest::newRow("grouped") << QVariant(QStringLiteral("1,234")) << 1234;
        QTest::newRow("letters") << QVariant(QStringLiteral("ABC")) << 0;
        QTest::newRow("null") << QVariant() << 0;
        QTest::newRow("double") << QVariant(2.5) << 2;
        QTest::newRow("int") << QVariant(-17) << -17;
        QTest::newRow("max") << QVariant(QStringLiteral("32767.4")) << 32767;
        QTest::newRow("min") << QVariant(QStringLiteral("-32768")) << -32768;
        // The tie goes to the even -32768, which still fits in 16 bits.
        QTest::newRow("min half even") << QVariant(QStringLiteral("-32768.5")) << -32768;
    }
    void textToInteger()
    {
        QFETCH(QVariant, value);
        QFETCH(int, expected);
        QCOMPARE(int(TextToInteger(value)), expected);
    }
    void textToIntegerRefusesOutOfRange_data()
    {
        QTest::addColumn<QVariant>("value");
        // The range is checked after rounding: 32767.5 goes to the even 32768, one above the
        // 16-bit maximum, although 32767.4 in the table above is accepted.
        QTest::newRow("32767.5") << QVariant(QStringLiteral("32767.5"));
        QTest::newRow("32768") << QVariant(32768);
        QTest::newRow("-32769") << QVariant(QStringLiteral("-32769"));
        // This number is too large even for 64 bits, so it must be refused before any narrowing
        // could wrap it into range.
        QTest::newRow("huge") << QVariant(QStringLiteral("123456789012345678901234"));
    }
    void textToIntegerRefusesOutOfRange()
    {
        QFETCH(QVariant, value);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, TextToInteger(value));
    }
};

// Runs without a GUI, so no display is needed. The moc include below is required because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestModFunctionsBasic)
#include "test_modfunctionsbasic.moc"
