/*
 * Matches a table of texts and patterns with Like and compares the results with answers written by
 * hand. QtTest calls like_data first, then like once per row, and the body tries each pair twice:
 * with the default case rule and with Qt::CaseInsensitive. Patterns with broken lists are tested
 * by direct calls.
 */
#include "platform/runtime/Like.h"

#include <QtTest>

class TestLike : public QObject {
    Q_OBJECT
private slots:
    void like_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("binary");      // case-sensitive
        QTest::addColumn<bool>("insensitive"); // text comparison
        QTest::newRow("star prefix") << "DELA CRUZ" << "DELA*" << true << true;
        QTest::newRow("star empty text") << "" << "*" << true << true;
        QTest::newRow("empty pattern") << "" << "" << true << true;
        QTest::newRow("empty pattern text") << "A" << "" << false << false;
        QTest::newRow("star middle") << "ABCXYZ" << "A*Z" << true << true;
        // The first star takes A, and the second must stretch over B and X before the final C can
        // match.
        QTest::newRow("star backtrack") << "AXBXC" << "*X*C" << true << true;
        QTest::newRow("question") << "CAT" << "C?T" << true << true;
        QTest::newRow("question needs one") << "CT" << "C?T" << false << false;
        QTest::newRow("digit") << "A1" << "A#" << true << true;
        QTest::newRow("digit refuses letter") << "AB" << "A#" << false << false;
        QTest::newRow("list") << "B" << "[ABC]" << true << true;
        QTest::newRow("range") << "M" << "[A-Z]" << true << true;
        // A lower-case m lies outside A-Z by default and inside it once case is ignored.
        QTest::newRow("range case") << "m" << "[A-Z]" << false << true;
        QTest::newRow("negated") << "1" << "[!A-Z]" << true << true;
        QTest::newRow("negated refuses") << "Q" << "[!A-Z]" << false << false;
        QTest::newRow("literal star") << "A*" << "A[*]" << true << true;
        QTest::newRow("literal star refuses") << "AB" << "A[*]" << false << false;
        QTest::newRow("case") << "abc" << "ABC" << false << true;
        QTest::newRow("whole text") << "ABCD" << "ABC" << false << false;
        QTest::newRow("upper search") << "SANTOS, MARIA" << "SANTOS*" << true << true;
        // An empty list takes up no character, so A and B match side by side.
        QTest::newRow("empty list") << "AB" << "A[]B" << true << true;
    }
    void like()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, binary);
        QFETCH(bool, insensitive);
        QCOMPARE(Like(text, pattern), binary);
        QCOMPARE(Like(text, pattern, Qt::CaseInsensitive), insensitive);
    }

    void malformedPatternsAreNotRefused()
    {
        QVERIFY(Like("A[B", "A[B"));
        // Without a closing bracket the [ stands for itself, yet the star after it still matches
        // X.
        QVERIFY(Like("[X", "[*"));
        QVERIFY(!Like("AB", "A[B"));
        QVERIFY(!Like("M", "[Z-A]"));
        // The reversed range Z-A matches nothing, but the list reads on and finds the single M.
        QVERIFY(Like("M", "[Z-AM]"));
    }
};

QTEST_GUILESS_MAIN(TestLike)
#include "test_like.moc"
