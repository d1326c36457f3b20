/*
 * Checks the helpers that work on finished controls: selecting text, centring windows, and setting
 * up progress bars and grids. Controls are first put into a state that differs from the expected
 * one, so a helper that does nothing is noticed. Grid widths are in twips, which is why the
 * resolution is fixed before the first test.
 */
#include "app/ModControls.h"
#include "platform/forms/flexgrid/FlexGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include "platform/forms/Twips.h"

#include <QtTest>

class TestModControls : public QObject {
    Q_OBJECT
private slots:
    // The fixed resolution keeps results from depending on the screen: 1440 twips to the inch / 96
    // dots = 15.
    void initTestCase() { forms::setDpiOverride(96); } // 15 twips to the pixel
    void selectAllText()
    {
        QLineEdit box(QStringLiteral("12345"));
        // Starts with the cursor in the middle, so a selection running only from the cursor to the
        // end would fail.
        box.setCursorPosition(2);
        SelectAllText(&box);
        QCOMPARE(box.selectionStart(), 0);
        QCOMPARE(box.selectedText(), QStringLiteral("12345"));
        box.setText(QStringLiteral("AB"));
        HighlightText(&box);
        QCOMPARE(box.selectedText(), QStringLiteral("AB"));

        QPlainTextEdit memo(QStringLiteral("line one\nline two"));
        SelectAllText(&memo);
        // Qt gives line breaks in selectedText() as paragraph separators and not as "\n", so the
        // texts would differ. The lengths agree: 8 + 1 + 8 = 17.
        QCOMPARE(memo.textCursor().selectedText().size(), memo.toPlainText().size());
        QComboBox combo;
        combo.setEditable(true);
        combo.setEditText(QStringLiteral("O.K."));
        combo.lineEdit()->deselect();
        SelectAllText(&combo);
        QCOMPARE(combo.lineEdit()->selectedText(), QStringLiteral("O.K."));

        SelectAllText(nullptr); // nothing to do
    }

    void centerForm()
    {
        QWidget window;
        window.resize(300, 200);
        window.show();
        CenterForm(&window);
        const QRect screen = window.screen()->geometry();
        const QRect frame = window.frameGeometry();
        // The centre of a rectangle is rounded to whole pixels, hence the tolerance of one.
        QVERIFY(qAbs(frame.center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(frame.center().y() - screen.center().y()) <= 1);
        QCOMPARE(window.size(), QSize(300, 200));
    }

    void centerFormInsideMdiArea()
    {
        QMdiArea area;
        area.resize(800, 600);
        area.show();
        auto *child = new QWidget;
        QMdiSubWindow *sub = area.addSubWindow(child);
        sub->resize(200, 100);
        sub->show();
        CenterForm(child);
        // CenterForm() is given the inner widget but must move the sub-window around it, within
        // the area's viewport. A viewport of 800 by 600 would give the position 300, 250.
        QCOMPARE(sub->pos(), QPoint((area.viewport()->width() - 200) / 2, (area.viewport()->height() - 100) / 2));
    }

    void progressRange_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("shown");
        // The maximum is the number of items, last - first + 1, so 0 to 4 gives 5. The bar is
        // shown when there is more than one item.
        QTest::newRow("one item") << 1 << 1 << 1 << false;
        QTest::newRow("ten items") << 1 << 10 << 10 << true;
        QTest::newRow("from zero") << 0 << 4 << 5 << true;
    }
    void progressRange()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, maximum);
        QFETCH(bool, shown);
        QWidget parent;
        // A child of a hidden parent is never visible to isVisible(), so the parent has to be
        // shown first.
        parent.show();
        auto *bar = new QProgressBar(&parent);
        bar->setRange(5, 50);
        bar->hide();
        SetProgressRange(bar, std::int16_t(first), std::int16_t(last));
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), maximum);
        QCOMPARE(bar->isVisible(), shown);
        // Never hidden here.
        bar->show();
        // A single item does not bring the bar up, but it must not hide one that is already
        // showing.
        SetProgressRange(bar, 1, 1);
        QVERIFY(bar->isVisible());
    }

    void gridHeaders_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QStringList>("headers"); // row 0, columns 0..columns-1
        QTest::newRow("all closed") << 4 << "A?B?C?" << QStringList{"", "A", "B", "C"};
        // A header counts only when a question mark closes it. In "A?B" the B is dropped, and
        // column 2 keeps its old text.
        QTest::newRow("last unclosed") << 4 << "A?B" << QStringList{"", "A", "old2", "old3"};
        QTest::newRow("fewer pieces") << 4 << "A?" << QStringList{"", "A", "old2", "old3"};
        QTest::newRow("more pieces") << 3 << "A?B?C?D?" << QStringList{"", "A", "B"};
        QTest::newRow("empty piece") << 4 << "A??C?" << QStringList{"", "A", "", "C"};
        QTest::newRow("doctors") << 5 << "Doctor?Code?License?Tax. No.?" << QStringList{"", "Doctor", "Code", "License", "Tax. No."};
    }
    void gridHeaders()
    {
        QFETCH(int, columns);
        QFETCH(QString, spec);
        QFETCH(QStringList, headers);
        FlexGrid grid;
        // Begins with four columns while some rows ask for three or five, so SetGridHeaders() has
        // to change the count itself. Column 0 gets no header; the first piece goes into column 1.
        grid.setCols(4);
        for (int c = 1; c < 4; ++c)
            grid.setTextMatrix(0, c, QStringLiteral("old%1").arg(c));
        SetGridHeaders(&grid, columns, spec);
        QCOMPARE(grid.Cols(), columns);
        QStringList actual;
        for (int c = 0; c < columns; ++c)
            actual << grid.TextMatrix(0, c);
        QCOMPARE(actual, headers);
        QCOMPARE(grid.Col(), columns - 1);
    }

    void gridAlignment_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QList<int>>("codes"); // columns 0..4
        // The marks stand for alignment codes: < is 1, > is 7 and ^ is 4, while 9 is what a column
        // without a mark keeps. Other characters use up no column, so in ">x<" the second mark
        // still lands on column 1.
        QTest::newRow("two left two right centre") << "<<>>^" << QList<int>{1, 1, 7, 7, 4};
        QTest::newRow("letter skipped") << ">x<" << QList<int>{7, 1, 9, 9, 9};
        QTest::newRow("bars skipped") << "<|>|^" << QList<int>{1, 7, 4, 9, 9};
        QTest::newRow("beyond last column") << "<<<<<>>>" << QList<int>{1, 1, 1, 1, 1};
        QTest::newRow("empty") << "" << QList<int>{9, 9, 9, 9, 9};
    }
    void gridAlignment()
    {
        QFETCH(QString, spec);
        QFETCH(QList<int>, codes);
        FlexGrid grid;
        grid.setCols(5);
        SetGridAlignment(&grid, spec);
        QList<int> actual;
        for (int c = 0; c < 5; ++c)
            actual << grid.ColAlignment(c);
        QCOMPARE(actual, codes);
    }

    void fitWidth_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("visibleRows");
        QTest::addColumn<int>("extra");
        // More rows than fit add 310 for the scroll bar, otherwise 50 is added. Equal counts still
        // fit: 10 rows in 10 give 2700 + 50 = 2750, while 20 rows give 3010.
        QTest::newRow("scroll bar") << 20 << 10 << 310;
        QTest::newRow("fits") << 5 << 10 << 50;
        QTest::newRow("equal") << 10 << 10 << 50;
        QTest::newRow("visible zero") << 2 << 0 << 310;
    }
    void fitWidth()
    {
        QFETCH(int, rows);
        QFETCH(int, visibleRows);
        QFETCH(int, extra);
        FlexGrid grid;
        grid.setCols(4);
        grid.setRows(rows);
        const int widths[] = {300, 1500, 900, 1200};
        for (int c = 0; c < 4; ++c)
            grid.setColWidth(c, widths[c]);
        // Far too wide at first, so the width must really be set anew.
        grid.setWidth(99999);
        FitGridWidth(&grid, 3, std::int16_t(visibleRows)); // the first three columns only
        QCOMPARE(grid.Width(), 300 + 1500 + 900 + extra);
    }
};

QTEST_MAIN(TestModControls)
#include "test_modcontrols.moc"
