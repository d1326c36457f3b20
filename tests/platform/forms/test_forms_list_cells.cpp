// How lists sort their cells (dates and amounts by value, not as text),
// when a cell shows its whole text as a tool tip, and captions that are
// wider than their control.

#include "platform/forms/Form.h"
#include "platform/forms/ListCells.h"
#include "platform/forms/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <QApplication>
#include <QHeaderView>
#include <QFontMetrics>
#include <QTreeWidget>
#include <QtTest>

namespace {
// A label with room to its right, one with a text box right after it, and
// a check box with room.
class CaptionForm : public forms::Form {
protected:
    void build() override
    {
        setClientSize(9000, 2000);
        add<QLabel>(QStringLiteral("lblFree"), QStringLiteral("Search By Patient Name:"), 60, 60, 300, 255);
        add<QLabel>(QStringLiteral("lblTight"), QStringLiteral("Search By Patient Name:"), 60, 600, 300, 255);
        add<QLineEdit>(QStringLiteral("txtNext"), 400, 600, 2000, 315);
        add<QCheckBox>(QStringLiteral("chkFree"), QStringLiteral("Include discharged patients"), 60, 1200, 300, 255);
    }
};
} // namespace

class TestListCells : public QObject {
    Q_OBJECT

private slots:
    // A caption wider than its control widens it where nothing stands in
    // the way; next to another control it keeps its designed width.
    void captionsFit()
    {
        CaptionForm f;
        f.load();
        auto *free = f.ctl<QLabel>(QStringLiteral("lblFree"));
        auto *tight = f.ctl<QLabel>(QStringLiteral("lblTight"));
        auto *check = f.ctl<QCheckBox>(QStringLiteral("chkFree"));
        QVERIFY(free->width() >= free->sizeHint().width());
        QVERIFY(check->width() >= check->sizeHint().width());
        QCOMPARE(tight->width(), forms::twipsToPixelsX(300));
        f.unload();
    }

    void order_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected"); // sign of compare(a, b)
        QTest::newRow("dates across months") << "1/22/2026" << "10/27/2025" << 1;
        QTest::newRow("dates across days") << "4/10/2026" << "4/9/2026" << 1;
        QTest::newRow("date with time") << "4/8/2026 2:05:00 PM" << "4/8/2026 11:00:00 AM" << 1;
        QTest::newRow("noon and midnight") << "4/8/2026 12:00:00 AM" << "4/8/2026 12:00:00 PM" << -1;
        QTest::newRow("date alone before its times") << "4/8/2026" << "4/8/2026 8:00:00 AM" << -1;
        QTest::newRow("server form") << "2025-12-31 23:00:00.000" << "2026-01-01 00:00:00.000" << -1;
        QTest::newRow("amounts") << "999.00" << "1,234.50" << -1;
        QTest::newRow("negative in parentheses") << "(5.00)" << "1.00" << -1;
        QTest::newRow("negative sign") << "-12.5" << "-3" << -1;
        QTest::newRow("equal amounts") << "1,000.00" << "1000" << -1; // equal value: the text decides
        QTest::newRow("numbers by value") << "99999" << "100001" << -1;
        // Beyond what a double tells apart, the exact value still decides.
        QTest::newRow("exact near the money limit") << "900,000,000,000,000.02" << "900000000000000.01" << 1;
        QTest::newRow("exact cents of a large amount") << "(900,000,000,000,000.01)" << "-900000000000000.02" << 1;
        QTest::newRow("leading zeros and sign of zero") << "-0.00" << "000.001" << -1;
        QTest::newRow("empty first") << "" << "0.00" << -1;
        QTest::newRow("numbers before text") << "100001" << "P000001" << -1;
        QTest::newRow("text ignores case") << "dela cruz" << "DELGADO" << -1;
        QTest::newRow("not a date: month 13") << "13/1/2026" << "2/1/2026" << 1; // text after dates
        QTest::newRow("id with letter is text") << "12345B" << "12346" << 1;
        // Past what a sort prefix holds (11 letters, 13 digits), and across
        // its sign and size: the prefix may tie but never contradicts.
        QTest::newRow("texts alike to the 12th letter") << "ABCDEFGHIJKLMN" << "abcdefghijklmM" << 1;
        QTest::newRow("a text before its longer self") << "P00000000" << "P000000001" << -1;
        QTest::newRow("consultation numbers") << "P000000012" << "P000000009" << 1;
        QTest::newRow("numbers alike to the 14th digit") << "123456789012345" << "123456789012346" << -1;
        QTest::newRow("a number before its longer self") << "1.5" << "1.55" << -1;
        QTest::newRow("more integer digits") << "10" << "9.99" << 1;
        QTest::newRow("larger negative first") << "-1,000.00" << "-999.99" << -1;
        QTest::newRow("negatives alike to the 14th digit") << "-123456789012345" << "-123456789012346" << 1;
        QTest::newRow("later date and time") << "2026-01-01 00:00:01.000" << "2026-01-01 00:00:00.000" << 1;
    }
    void order()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        const int c = forms::compareCells(a, b);
        QCOMPARE((c > 0) - (c < 0), expected);
        const int back = forms::compareCells(b, a);
        QCOMPARE((back > 0) - (back < 0), -expected);
        // Prefixes that differ order as the keys do.
        const forms::SortPrefix pa = forms::sortPrefixOf(forms::sortKeyOf(a));
        const forms::SortPrefix pb = forms::sortPrefixOf(forms::sortKeyOf(b));
        if (pa != pb)
            QCOMPARE(pa < pb ? -1 : 1, expected);
    }

    // Where a prefix holds all that orders two cells it decides alone; past
    // its reach it ties.
    void prefixReach_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("ties");
        QTest::newRow("numbers of 7 digits") << "3000003" << "3000004" << false;
        QTest::newRow("consultation numbers of 10 letters") << "P000000001" << "P000000002" << false;
        QTest::newRow("amount and text") << "12.00" << "A" << false;
        QTest::newRow("texts alike for 11 letters") << "ABCDEFGHIJKX" << "ABCDEFGHIJKY" << true;
        QTest::newRow("same text, other case") << "Cruz" << "CRUZ" << true;
        QTest::newRow("numbers alike for 13 digits") << "12345678901234" << "12345678901235" << true;
        QTest::newRow("equal amounts") << "1,000.00" << "1000" << true;
    }
    void prefixReach()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, ties);
        const forms::SortPrefix pa = forms::sortPrefixOf(forms::sortKeyOf(a));
        const forms::SortPrefix pb = forms::sortPrefixOf(forms::sortKeyOf(b));
        QCOMPARE(pa == pb, ties);
    }

    // A cell's prefix read straight from its text is the prefix of its key,
    // whether the text takes the short road (ASCII words, whole numbers) or
    // not. Two are worked by hand: "Cruz" is a text (kind 3 in the top two
    // bits) of C, R, U (16 bits each from bit 32 down) then Z at bit 48 of
    // the second word; "00120" is a number (kind 1, bit 61 for not
    // negative) of 3 integer digits at bit 52, then 1, 2, 0 as 2, 3, 1 from
    // bit 48 down by fours.
    void prefixOfCell_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QList<quint64>>("byHand");
        const QList<quint64> none;
        QTest::newRow("text") << "Cruz" << QList<quint64>{0xC000004300520055, 0x005A000000000000, 0};
        QTest::newRow("number with leading zeros") << "00120" << QList<quint64>{0x6032310000000000, 0, 0};
        QTest::newRow("empty") << "" << none;
        QTest::newRow("blanks") << "   " << none;
        QTest::newRow("lower case") << "dela cruz" << none;
        QTest::newRow("letters past the reach") << "abcdefghijklmnop" << none;
        QTest::newRow("accent first") << QStringLiteral("\u00d1ANDU") << none;
        QTest::newRow("accent inside") << QStringLiteral("Mu\u00f1oz") << none;
        QTest::newRow("sharp s inside") << QStringLiteral("stra\u00dfe") << none;
        QTest::newRow("sharp s past the reach") << QStringLiteral("abcdefghijk\u00df") << none;
        QTest::newRow("a nought letter") << QString::fromUtf16(u"AB\u0000CD", 5) << none;
        QTest::newRow("consultation number") << "P000000012" << none;
        QTest::newRow("id with a letter") << "12345B" << none;
        QTest::newRow("zeros alone") << "000" << none;
        QTest::newRow("zero") << "0" << none;
        QTest::newRow("digits past the reach") << "123456789012345678" << none;
        QTest::newRow("41 digits") << QString(41, QLatin1Char('7')) << none;
        QTest::newRow("40 digits") << QString(40, QLatin1Char('7')) << none;
        QTest::newRow("date") << "4/8/2026" << none;
        QTest::newRow("server date") << "2026-04-08 14:05:00.000" << none;
        QTest::newRow("amount") << "1,234.50" << none;
        QTest::newRow("digits then a blank") << "123 " << none;
    }
    void prefixOfCell()
    {
        QFETCH(QString, cell);
        QFETCH(QList<quint64>, byHand);
        const forms::SortPrefix p = forms::sortPrefixOfCell(cell);
        QCOMPARE(p, forms::sortPrefixOf(forms::sortKeyOf(cell)));
        if (!byHand.isEmpty())
            QCOMPARE(p, (forms::SortPrefix{byHand[0], byHand[1], byHand[2]}));
    }

    // A text's width by its letters is the width the layout gives it, or
    // -1 where the letters cannot tell: a letter beyond plain Latin (a soft
    // hyphen, a control character, a letter past Latin-1) anywhere in it.
    // Each text is asked twice, the second time from the kept tables.
    void letterWidths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("byLetters");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("one letter") << "W" << true;
        QTest::newRow("a name") << "DELA CRUZ-SANTIAGO Y MERCADO" << true;
        QTest::newRow("digits") << "P000000136" << true;
        QTest::newRow("Latin-1 accent") << QStringLiteral("MU\u00d1OZ") << true;
        QTest::newRow("accent first") << QStringLiteral("\u00c9LISE") << true;
        QTest::newRow("soft hyphen") << QStringLiteral("AB\u00adCD") << false;
        QTest::newRow("tab") << "AB\tCD" << false;
        QTest::newRow("past Latin-1 last") << QStringLiteral("ABC\u0141") << false;
        QTest::newRow("past Latin-1 first") << QStringLiteral("\u0141ABC") << false;
    }
    void letterWidths()
    {
        QFETCH(QString, text);
        QFETCH(bool, byLetters);
        QFont font;
        font.setKerning(false); // no pair moves: every plain text is told by its letters
        forms::LetterWidths letters(font);
        const int expected = byLetters ? QFontMetrics(font).horizontalAdvance(text) : -1;
        QCOMPARE(letters.width(text), expected);
        QCOMPARE(letters.width(text), expected);
    }

    // A list of ValueSortItem rows sorts a date column by date.
    void listSortsByValue()
    {
        QTreeWidget list;
        list.setColumnCount(2);
        const QStringList dates = {"1/22/2026", "10/27/2025", "2/3/2026", "", "12/1/2025"};
        const QStringList amounts = {"1,500.00", "200.00", "(50.00)", "0.00", "10,000.00"};
        for (int i = 0; i < dates.size(); ++i)
            list.addTopLevelItem(new forms::ValueSortItem(QStringList{dates[i], amounts[i]}));
        auto column = [&](int c) {
            QStringList out;
            for (int i = 0; i < list.topLevelItemCount(); ++i)
                out << list.topLevelItem(i)->text(c);
            return out;
        };
        list.sortItems(0, Qt::AscendingOrder);
        QCOMPARE(column(0), (QStringList{"", "10/27/2025", "12/1/2025", "1/22/2026", "2/3/2026"}));
        list.sortItems(1, Qt::DescendingOrder);
        QCOMPARE(column(1), (QStringList{"10,000.00", "1,500.00", "200.00", "0.00", "(50.00)"}));
    }

    // The tool tip shows the whole text only where the column cuts it.
    void truncatedTip()
    {
        QTreeWidget list;
        list.setColumnCount(2);
        list.setItemDelegate(new forms::TruncatedTipDelegate(&list));
        list.header()->setStretchLastSection(false);
        list.addTopLevelItem(new QTreeWidgetItem(QStringList{"DELA CRUZ-SANTIAGO Y MERCADO", "JUAN"}));
        list.resize(800, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setColumnWidth(0, 40);
        list.setColumnWidth(1, 200);
        const QModelIndex name = list.model()->index(0, 0), first = list.model()->index(0, 1);
        QCOMPARE(forms::truncatedCellTip(&list, name), QStringLiteral("DELA CRUZ-SANTIAGO Y MERCADO"));
        QCOMPARE(forms::truncatedCellTip(&list, first), QString());
        forms::fitColumnsToContent(&list);
        QCOMPARE(forms::truncatedCellTip(&list, name), QString());
        QVERIFY(list.columnWidth(1) == 200); // never narrowed
    }
};

QTEST_MAIN(TestListCells)
#include "test_forms_list_cells.moc"
