#include "platform/forms/flexgrid/FlexGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include "platform/forms/ListCells.h"
#include "platform/forms/Twips.h"

#include <QtTest>
#include <stdexcept>

class TestFlexGrid : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { forms::setDpiOverride(96); } // 15 twips to the pixel
    void startsLikeTheFlexGrid()
    {
        FlexGrid grid;
        QCOMPARE(grid.Rows(), 2);
        QCOMPARE(grid.Cols(), 2);
        QCOMPARE(grid.FixedRows(), 1);
        QCOMPARE(grid.FixedCols(), 1);
        QCOMPARE(grid.Row(), 1);
        QCOMPARE(grid.Col(), 1);
        QCOMPARE(grid.TextMatrix(1, 1), QString());
    }

    void textMatrixEveryKindOfCell_data()
    {
        QTest::addColumn<int>("fixedRows");
        QTest::addColumn<int>("fixedCols");
        QTest::newRow("header row and column") << 1 << 1;
        QTest::newRow("header row only") << 1 << 0;
        QTest::newRow("no fixed cells") << 0 << 0;
        QTest::newRow("fixed column only") << 0 << 1;
    }
    void textMatrixEveryKindOfCell()
    {
        QFETCH(int, fixedRows);
        QFETCH(int, fixedCols);
        FlexGrid grid;
        grid.setFixedRows(fixedRows);
        grid.setFixedCols(fixedCols);
        grid.setRows(4);
        grid.setCols(3);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                grid.setTextMatrix(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                QCOMPARE(grid.TextMatrix(r, c), QStringLiteral("%1,%2").arg(r).arg(c));
        QCOMPARE(grid.horizontalHeader()->isHidden(), fixedRows == 0);
    }

    void fixedRowsKeepTexts()
    {
        FlexGrid grid;
        grid.setRows(3);
        grid.setTextMatrix(0, 1, QStringLiteral("Code"));
        grid.setTextMatrix(2, 1, QStringLiteral("X1"));
        grid.setFixedRows(0);
        QCOMPARE(grid.Rows(), 3);
        QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("Code"));
        QCOMPARE(grid.TextMatrix(2, 1), QStringLiteral("X1"));
        grid.setFixedRows(1);
        QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("Code"));
        QCOMPARE(grid.horizontalHeaderItem(0)->text(), QStringLiteral("Code"));
    }

    void outOfRangeIsRefused()
    {
        FlexGrid grid;
        grid.setRows(3);
        grid.setCols(3);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.TextMatrix(3, 0));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.TextMatrix(0, -1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.setTextMatrix(0, 3, "x"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.setRow(5));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.ColWidth(9));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.setColAlignment(1, 12));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.setRows(0));
    }

    void rowsGrowEmptyAndShrinkDropsRows()
    {
        FlexGrid grid;
        grid.setCols(3);
        grid.setRows(3);
        grid.setTextMatrix(2, 2, QStringLiteral("gone"));
        grid.setRows(2);
        grid.setRows(4);
        QCOMPARE(grid.TextMatrix(2, 2), QString());
        QCOMPARE(grid.TextMatrix(3, 0), QString());
    }

    void widthsInTwips()
    {
        FlexGrid grid;
        grid.setCols(3);
        grid.setColWidth(0, 0);
        grid.setColWidth(1, 1500);
        grid.setColWidth(2, 1000);
        QCOMPARE(grid.ColWidth(0), 0);
        QCOMPARE(grid.ColWidth(1), 1500);
        QCOMPARE(grid.ColWidth(2), 1000);
        QCOMPARE(grid.columnWidth(0), 100); // 15 twips to the pixel
        QVERIFY(grid.verticalHeader()->isHidden()); // fixed column of width 0
        grid.setWidth(4000);
        QCOMPARE(grid.Width(), 4000);
        QCOMPARE(grid.width(), 267);
        grid.resize(100, 100); // resized by other means: read from the pixels
        QCOMPARE(grid.Width(), 1500);
        QCOMPARE(FlexGrid::twipsToPixels(1440), 96);
        QCOMPARE(FlexGrid::pixelsToTwips(96), 1440);
    }

    void alignmentCodes()
    {
        FlexGrid grid;
        grid.setCols(3);
        QCOMPARE(grid.ColAlignment(1), int(FlexGrid::AlignGeneral));
        grid.setColAlignment(1, FlexGrid::AlignRightCenter);
        grid.setColAlignment(2, FlexGrid::AlignCenterCenter);
        grid.setTextMatrix(0, 1, QStringLiteral("Amount"));
        QCOMPARE(grid.ColAlignment(1), 7);
        QCOMPARE(grid.ColAlignment(2), 4);
        QCOMPARE(Qt::Alignment(grid.horizontalHeaderItem(0)->textAlignment()), Qt::AlignRight | Qt::AlignVCenter);
    }

    void addAndRemoveItems()
    {
        FlexGrid grid;
        grid.setCols(3);
        grid.setRows(1); // header only
        grid.AddItem(QStringLiteral("1\tA001\tFIRST"));
        grid.AddItem(QStringLiteral("2\tA002\tSECOND\tEXTRA"));
        grid.AddItem(QStringLiteral("0\tA000"), 1);
        QCOMPARE(grid.Rows(), 4);
        QCOMPARE(grid.TextMatrix(1, 1), QStringLiteral("A000"));
        QCOMPARE(grid.TextMatrix(1, 2), QString());
        QCOMPARE(grid.TextMatrix(2, 0), QStringLiteral("1"));
        QCOMPARE(grid.TextMatrix(3, 2), QStringLiteral("SECOND"));
        grid.RemoveItem(2);
        QCOMPARE(grid.Rows(), 3);
        QCOMPARE(grid.TextMatrix(2, 1), QStringLiteral("A002"));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, grid.RemoveItem(0));
        grid.RemoveItem(1);
        QVERIFY_THROWS_EXCEPTION(std::logic_error, grid.RemoveItem(1)); // the last data row stays
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.AddItem(QStringLiteral("x"), 0));
    }

    void clearKeepsShape()
    {
        FlexGrid grid;
        grid.setCols(3);
        grid.setRows(3);
        grid.setTextMatrix(0, 0, QStringLiteral("#"));
        grid.setTextMatrix(0, 1, QStringLiteral("Name"));
        grid.setTextMatrix(2, 0, QStringLiteral("2"));
        grid.setTextMatrix(2, 2, QStringLiteral("X"));
        grid.Clear();
        QCOMPARE(grid.Rows(), 3);
        QCOMPARE(grid.Cols(), 3);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                QCOMPARE(grid.TextMatrix(r, c), QString());
    }

    void currentCellAndSelection()
    {
        FlexGrid grid;
        grid.setCols(4);
        grid.setRows(5);
        QSignalSpy changes(&grid, &FlexGrid::RowColChange);
        grid.setRow(3);
        grid.setCol(2);
        QCOMPARE(changes.count(), 2);
        QCOMPARE(grid.currentRow(), 2);
        QCOMPARE(grid.currentColumn(), 1);
        grid.setText(QStringLiteral("here"));
        QCOMPARE(grid.TextMatrix(3, 2), QStringLiteral("here"));
        grid.setCol(1);
        grid.setColSel(3);
        QCOMPARE(grid.RowSel(), 3);
        QCOMPARE(grid.ColSel(), 3);
        QCOMPARE(grid.selectionModel()->selectedIndexes().size(), 3);
        grid.setRow(0); // the header row can be current
        QCOMPARE(grid.Row(), 0);
        grid.setText(QStringLiteral("Head"));
        QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("Head"));
    }

    void userMovesUpdateRowAndCol()
    {
        FlexGrid grid;
        grid.setCols(3);
        grid.setRows(4);
        grid.setCurrentCell(2, 1); // as a click would
        QCOMPARE(grid.Row(), 3);
        QCOMPARE(grid.Col(), 2);
    }

    void cellFormatting()
    {
        FlexGrid grid;
        grid.setRows(3);
        grid.setRow(2);
        grid.setCol(1);
        grid.setCellBackColor(Qt::yellow);
        grid.setCellFontBold(true);
        QCOMPARE(grid.CellBackColor(), QColor(Qt::yellow));
        QVERIFY(grid.CellFontBold());
        QCOMPARE(grid.TextMatrix(2, 1), QString());
    }

    void geometry()
    {
        FlexGrid grid;
        grid.setCols(3);
        grid.setRows(50);
        grid.setColWidth(0, 300);
        grid.setColWidth(1, 1500);
        grid.setRowHeight(1, 300);
        grid.resize(400, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QVERIFY(grid.ColPos(2) - grid.ColPos(1) == 1500);
        QVERIFY(grid.RowPos(2) - grid.RowPos(1) == 300);
        grid.setRow(1);
        grid.setCol(1);
        QCOMPARE(grid.CellWidth(), 1500);
        QCOMPARE(grid.CellHeight(), 300);
        QCOMPARE(grid.CellLeft(), grid.ColPos(1));
        QVERIFY(grid.RowIsVisible(1));
        QVERIFY(!grid.RowIsVisible(49));
        grid.setTopRow(30);
        QCOMPARE(grid.TopRow(), 30);
        QVERIFY(grid.RowIsVisible(30));
        QVERIFY(!grid.RowIsVisible(1));
    }

    void cellTexts_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << QVariant() << "";
        QTest::newRow("integer") << QVariant(qlonglong(42)) << "42";
        QTest::newRow("money") << QVariant(1234.5) << "1234.5";
        // The program's one date form: "MM/dd/yyyy", a time in 24 hours.
        QTest::newRow("server date") << QVariant(QStringLiteral("2024-01-05 00:00:00.000")) << "01/05/2024";
        QTest::newRow("server date-time") << QVariant(QStringLiteral("2024-01-05 13:07:09.000")) << "01/05/2024 13:07:09";
        QTest::newRow("date-time") << QVariant(QDateTime(QDate(2024, 1, 5), QTime(9, 5))) << "01/05/2024 09:05:00";
        QTest::newRow("date") << QVariant(QDate(2024, 12, 31)) << "12/31/2024";
        QTest::newRow("text like a date") << QVariant(QStringLiteral("2024-01-05")) << "2024-01-05";
        QTest::newRow("text") << QVariant(QStringLiteral(" DELA CRUZ ")) << " DELA CRUZ ";
    }
    void cellTexts()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(FlexGrid::cellText(value), text);
    }

    void bindRows()
    {
        FlexGrid grid;
        grid.setColWidth(0, 0);
        grid.setDataSource(QStringList{"Code", "Name", "Amount"},
                           {QVariantList{"A1", "FIRST", 10.5}, QVariantList{"A2", QVariant(), qlonglong(7)}});
        QCOMPARE(grid.Rows(), 3);
        QCOMPARE(grid.Cols(), 4);
        QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("Code"));
        QCOMPARE(grid.TextMatrix(0, 3), QStringLiteral("Amount"));
        QCOMPARE(grid.TextMatrix(1, 3), QStringLiteral("10.5"));
        QCOMPARE(grid.TextMatrix(2, 2), QString());
        QCOMPARE(grid.TextMatrix(2, 0), QString());
        QCOMPARE(grid.ColWidth(0), 0);
        grid.setDataSource(QStringList{"Code"}, {});
        QCOMPARE(grid.Rows(), 1); // header only
        QCOMPARE(grid.Cols(), 2);
        QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("Code"));
    }

    void formatString()
    {
        FlexGrid grid;
        grid.setFormatString(QStringLiteral("|<Code|>Amount|^Qty;|1|2"));
        QCOMPARE(grid.FormatString(), QStringLiteral("|<Code|>Amount|^Qty;|1|2"));
        QCOMPARE(grid.Cols(), 4);
        QCOMPARE(grid.Rows(), 3);
        QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("Code"));
        QCOMPARE(grid.TextMatrix(0, 2), QStringLiteral("Amount"));
        QCOMPARE(grid.ColAlignment(1), 1);
        QCOMPARE(grid.ColAlignment(2), 7);
        QCOMPARE(grid.ColAlignment(3), 4);
        QCOMPARE(grid.TextMatrix(2, 0), QStringLiteral("2"));
        QVERIFY(grid.ColWidth(2) > grid.ColWidth(3));
    }

    // Every grid fits its columns to what they show, at the default font:
    // a patient number, a visit number and a long name are shown whole
    // under their header however narrow the window drew the column. A
    // hidden column stays hidden, a wide one is not narrowed, and a text
    // longer than the limit stops there (its tool tip shows it whole).
    void columnsFitTheirContent_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("designed"); // twips
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expect");
        QTest::addColumn<bool>("drawnLate"); // the width drawn after the rows are shown
        QTest::newRow("patient number") << "ID No." << 600 << "P00000081" << "whole" << false;
        QTest::newRow("visit number") << "Adm." << 450 << "2300071" << "whole" << false;
        QTest::newRow("long name") << "Patient Name" << 1500 << "DELA CRUZ-SANTIAGO, MARIA CONCEPCION"
                                   << "whole" << false;
        QTest::newRow("header wider than its cells") << "Hospital Number" << 300 << "7" << "whole" << false;
        QTest::newRow("bold cell") << "ID" << 600 << "P00000081" << "bold" << false;
        QTest::newRow("hidden column") << "Key" << 0 << "P00000081" << "hidden" << false;
        QTest::newRow("already wide") << "ID" << 6000 << "P00000081" << "kept" << false;
        QTest::newRow("past the limit") << "Remarks" << 600 << QString(120, QLatin1Char('W')) << "limit" << false;
        // A window that draws its widths once the rows are in (or as it
        // comes forward): the narrow width drawn last is fitted again.
        QTest::newRow("patient number drawn late") << "ID No." << 600 << "P00000081" << "whole" << true;
        QTest::newRow("heading drawn late") << "Hospital Number" << 300 << "7" << "whole" << true;
        QTest::newRow("hidden late") << "Key" << 0 << "P00000081" << "hidden" << true;
    }
    void columnsFitTheirContent()
    {
        QFETCH(QString, header);
        QFETCH(int, designed);
        QFETCH(QString, text);
        QFETCH(QString, expect);
        QFETCH(bool, drawnLate);
        FlexGrid grid;
        grid.resize(900, 200);
        grid.setRows(3);
        grid.setCols(3);
        if (!drawnLate)
            grid.setColWidth(1, designed);
        grid.setTextMatrix(0, 1, header);
        grid.setTextMatrix(1, 1, text);
        grid.setTextMatrix(2, 1, QStringLiteral("1"));
        grid.setTextMatrix(0, 2, QStringLiteral("Next"));
        if (expect == QLatin1String("bold")) {
            grid.setRow(1);
            grid.setCol(1);
            grid.setCellFontBold(true);
        }
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QApplication::processEvents();
        if (drawnLate) {
            grid.setColWidth(1, designed);
            QApplication::processEvents();
        }
        const QModelIndex cell = grid.model()->index(0, 0);
        const int width = grid.columnWidth(0);
        if (expect == QLatin1String("hidden")) {
            QCOMPARE(width, 0);
        } else if (expect == QLatin1String("kept")) {
            QCOMPARE(grid.ColWidth(1), designed);
        } else if (expect == QLatin1String("limit")) {
            QCOMPARE(width, grid.fitLimitPixels());
            QCOMPARE(forms::truncatedCellTip(&grid, cell), text);
        } else {
            // Not cut: the cell needs no tool tip and the header's text fits.
            QCOMPARE(forms::truncatedCellTip(&grid, cell), QString());
            QVERIFY(grid.horizontalHeader()->fontMetrics().horizontalAdvance(header) < width);
        }
    }

    // Columns never push the next ones out of sight (the salary batch's
    // MD Deduction off-screen, the disbursement's Net Amount behind a
    // scroll): when they would run past the grid's right edge, the widest
    // give room back, capped alike and cut (a tool tip shows them whole),
    // none narrower than its window drew it or, when less, than what it
    // shows, nor narrower than its heading; room a column does not use goes
    // first. Without long texts nothing is cut; a grid too narrow for even
    // those widths scrolls.
    void widenedColumnsStayInView_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("nameTwips"); // each of the two name columns
        QTest::addColumn<int>("amountTwips"); // each of the two amount columns
        QTest::addColumn<int>("gridWidth");
        QTest::addColumn<QString>("expect");
        const QString longName = QStringLiteral("DELA CRUZ-SANTIAGO, MARIA CONCEPCION ESPERANZA");
        QTest::newRow("long names") << longName << 2000 << 1300 << 600 << "capped";
        QTest::newRow("short names") << "CRUZ, ANA" << 2000 << 1300 << 600 << "whole";
        // 2 x 133 + 2 x 300 pixels drawn: the amounts give back what they do not show.
        QTest::newRow("amounts drawn wide") << longName << 2000 << 4500 << 600 << "capped";
        QTest::newRow("grid too narrow") << longName << 2000 << 1300 << 240 << "scrolls";
        // Names a little wider than drawn beside amounts drawn 300 pixels:
        // what the amounts do not use makes room for the names, none cut.
        QTest::newRow("names beside half-empty amounts") << "DELA CRUZ-SANTIAGO, MARIA" << 2000 << 4500 << 600
                                                         << "whole";
        // The names hold 2 x 267 of the 600 pixels; the amounts, drawn 20
        // pixels each, would have to give back below "MD Deduction" to stay
        // in view: the grid scrolls instead, every heading whole.
        QTest::newRow("headings wider than drawn") << longName << 4000 << 300 << 600 << "scrolls";
    }
    void widenedColumnsStayInView()
    {
        QFETCH(QString, name);
        QFETCH(int, nameTwips);
        QFETCH(int, amountTwips);
        QFETCH(int, gridWidth);
        QFETCH(QString, expect);
        FlexGrid grid;
        grid.resize(gridWidth, 200);
        grid.setFixedCols(0);
        grid.setRows(3);
        grid.setCols(4);
        const int drawn[] = {nameTwips, nameTwips, amountTwips, amountTwips};
        const char *headers[] = {"Patient Name", "Employee Name", "MD", "MD Deduction"};
        for (int c = 0; c < 4; ++c) {
            grid.setColWidth(c, drawn[c]);
            grid.setTextMatrix(0, c, QString::fromLatin1(headers[c]));
        }
        for (int r = 1; r < 3; ++r) {
            grid.setTextMatrix(r, 0, name);
            grid.setTextMatrix(r, 1, name);
            grid.setTextMatrix(r, 2, QStringLiteral("1,250.00"));
            grid.setTextMatrix(r, 3, QStringLiteral("31,500.00"));
        }
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QApplication::processEvents();
        const int room = grid.viewport()->width();
        const int right = grid.columnViewportPosition(3) + grid.columnWidth(3);
        const QModelIndex nameCell = grid.model()->index(0, 0);
        // The names never below the width drawn for them (133 or 267 pixels).
        for (int c : {0, 1})
            QVERIFY2(grid.ColWidth(c) >= drawn[c], qPrintable(QString::number(c)));
        // The amounts are never what gives way: whole, under whole headings.
        for (int c : {2, 3}) {
            QCOMPARE(forms::truncatedCellTip(&grid, grid.model()->index(0, c)), QString());
            QVERIFY(grid.horizontalHeader()->fontMetrics().horizontalAdvance(QString::fromLatin1(headers[c]))
                    < grid.columnWidth(c));
        }
        if (expect == QLatin1String("scrolls")) {
            QVERIFY(right > room);
            return;
        }
        QVERIFY2(right <= room, qPrintable(QStringLiteral("%1 of %2").arg(right).arg(room)));
        QVERIFY(!grid.horizontalScrollBar()->isVisible());
        if (expect == QLatin1String("capped")) {
            QCOMPARE(grid.columnWidth(0), grid.columnWidth(1));
            QCOMPARE(forms::truncatedCellTip(&grid, nameCell), name);
        } else {
            QCOMPARE(forms::truncatedCellTip(&grid, nameCell), QString());
        }
    }

    // The widest cell counts once its row comes into view.
    void aRowScrolledIntoViewFits()
    {
        FlexGrid grid;
        grid.resize(400, 150);
        grid.setRows(201);
        grid.setCols(2);
        grid.setColWidth(1, 450);
        for (int r = 1; r < 200; ++r)
            grid.setTextMatrix(r, 1, QString::number(r));
        grid.setTextMatrix(200, 1, QStringLiteral("P00000081"));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const QModelIndex last = grid.model()->index(199, 0);
        QCOMPARE(forms::truncatedCellTip(&grid, last), QStringLiteral("P00000081")); // not in view yet
        grid.setTopRow(200);
        QTRY_COMPARE(forms::truncatedCellTip(&grid, last), QString());
    }

    // The table's own destructor clears its model and scroll bar after the
    // grid's part is gone; their signals must not reach the grid then (the
    // sanitizer build aborts on a call into a destroyed grid).
    void goneWhileFilledAndScrolled()
    {
        auto *grid = new FlexGrid;
        grid->setRows(300);
        grid->setCols(4);
        for (int r = 1; r < 300; ++r)
            grid->setTextMatrix(r, 2, QString::number(r));
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid));
        grid->setTopRow(250);
        grid->setRow(260);
        grid->setCol(2);
        QSignalSpy left(grid, &FlexGrid::LeaveCell);
        delete grid;
        QCOMPARE(left.count(), 0);
    }

    void keyPressCanSwallow()
    {
        FlexGrid grid;
        grid.setRows(3);
        int seen = 0;
        connect(&grid, &FlexGrid::KeyPress, &grid, [&](int &key) {
            seen = key;
            key = 0;
        });
        QTest::keyClick(&grid, Qt::Key_A, Qt::NoModifier);
        QCOMPARE(seen, int('a'));
    }
};

QTEST_MAIN(TestFlexGrid)
#include "test_flexgrid.moc"
