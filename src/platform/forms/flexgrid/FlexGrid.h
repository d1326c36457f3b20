#pragma once
// FlexGrid: the read-only list grid of the program's lists and tables, with
// the members of the hierarchical flex grid the windows use. Rows and
// columns are numbered from 0 including the fixed ones: with FixedRows 1 row
// 0 is the header row (shown as the grid's column header, never scrolled
// away); with FixedCols 1 column 0 is the fixed first column (shown as the
// row header; ColWidth(0) 0 hides it). Sizes and positions are in twips.
// A row or column outside the grid throws std::out_of_range.

#include "server/Rows.h"
#include <QColor>
#include <QString>
#include <QTableWidget>
#include <QVector>
#include <cstdint>
#include <vector>

namespace db {
class Recordset;
}

class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    // Column alignment codes of the flex grid.
    enum Alignment {
        AlignLeftTop = 0, AlignLeftCenter = 1, AlignLeftBottom = 2,
        AlignCenterTop = 3, AlignCenterCenter = 4, AlignCenterBottom = 5,
        AlignRightTop = 6, AlignRightCenter = 7, AlignRightBottom = 8,
        AlignGeneral = 9, // text left, numbers right
    };

    explicit FlexGrid(QWidget *parent = nullptr);
    ~FlexGrid() override;

    // Horizontal twips and pixels, through the window framework's
    // conversion (15 twips to the pixel at 96 DPI).
    static int twipsToPixels(int twips);
    static int pixelsToTwips(int pixels);

    int Rows() const;
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int fixedRows); // 0 or 1
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int fixedCols); // 0 or 1

    // The current cell (may be a fixed one) and the far corner of the
    // selection; setting Row or Col also resets RowSel or ColSel.
    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    int RowSel() const { return m_rowSel; }
    void setRowSel(int row);
    int ColSel() const { return m_colSel; }
    void setColSel(int col);
    // First scrollable row shown at the top.
    int TopRow() const;
    void setTopRow(int row);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    // Text of the current cell.
    QString Text() const { return TextMatrix(m_row, m_col); }
    void setText(const QString &text) { setTextMatrix(m_row, m_col, text); }

    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    int ColAlignment(int col) const;
    void setColAlignment(int col, int code);

    // Width and height of the control in twips.
    int Width() const;
    void setWidth(int twips);
    int Height() const;
    void setHeight(int twips);

    // Formatting of the current cell.
    QColor CellBackColor() const;
    void setCellBackColor(const QColor &color);
    QColor CellForeColor() const;
    void setCellForeColor(const QColor &color);
    bool CellFontBold() const;
    void setCellFontBold(bool bold);

    // Geometry of the current cell and of rows/columns, in twips from the
    // control's top-left corner.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;
    int ColPos(int col) const;
    int RowPos(int row) const;
    bool RowIsVisible(int row) const;
    bool ColIsVisible(int col) const;

    // Empties every cell (fixed ones too); the grid keeps its shape.
    void Clear();
    // Adds a row at `index` (the end when -1) whose cells, from column 0,
    // take the tab-separated parts of `item`.
    void AddItem(const QString &item, int index = -1);
    // Removes a row; a fixed row or the last non-fixed row is refused
    // (std::logic_error).
    void RemoveItem(int index);
    // Binds the grid to the current row set: Cols := FixedCols + its
    // columns, Rows := FixedRows + its rows (a header only when it is
    // empty); the header row shows the column names, the values fill the
    // columns from FixedCols on, as cellText writes them. The row set's
    // position is not moved; the grid keeps its own copy.
    void setDataSource(const db::Recordset &rows);
    void setDataSource(const QStringList &columns, const srv::Rows &rows);
    // A value as a bound grid shows it: NULL "", numbers as plain decimal
    // text, dates and date-times (QDate, QDateTime or the server's ISO text)
    // as DateTimeText writes them ("MM/dd/yyyy[ HH:mm:ss]"), other texts
    // unchanged.
    static QString cellText(const QVariant &value);

    // The flex grid's format string: "|"-separated column headers, each
    // optionally led by "<" (left), "^" (centre) or ">" (right); after a
    // ";" the row headers of column 0. Sets Cols (and Rows) to fit, the
    // headers, the alignments and widths fitting the header texts.
    QString FormatString() const { return m_formatString; }
    void setFormatString(const QString &format);

    // Every grid sizes its columns to what they show: a shown column (width
    // above 0) widens to its header and the widest cell of the rows in view,
    // up to fitLimitPixels(); a hidden column stays hidden. Runs by itself
    // once the cells change, the grid scrolls or is resized (after the
    // events in hand); call it to fit at once. Columns never push others
    // out of sight: when they would run past the grid's right edge, room a
    // column does not use goes back first, then the widest give room back,
    // capped alike (a cut cell shows its whole text as a tool tip), none
    // narrower than the width its window drew (setColWidth) or, when less,
    // than what it shows, nor than its heading. A grid whose columns cannot
    // all be in view at those widths scrolls. A width drawn later is fitted
    // again the same way.
    void fitColumnsToContent();
    // Widens column COL to PIXELS to show its content (never narrows it),
    // under the same rule: a fitted width, not one the window drew.
    void widenToFit(int col, int pixels);
    // The widest a column is made to fit its content: about 48 digits of
    // the grid's font (a long patient name).
    int fitLimitPixels() const;
    // The grid's width with every shown column at its fitted width, none
    // given back (row headers, frame and scroll bar included): more than
    // width() while some are cut to stay in view.
    int fittedWidth() const;

    // Whole-row highlighting (the flex grid's selection mode "by row").
    void setSelectByRow(bool byRow);
    void setRedraw(bool redraw) { setUpdatesEnabled(redraw); }

signals:
    void Click();
    void DblClick();
    void RowColChange();
    void EnterCell();
    void LeaveCell();
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // The typed character; a handler may change it, 0 swallows it.
    void KeyPress(int &KeyAscii);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void checkRow(int row) const;
    void checkCol(int col) const;
    QTableWidgetItem *cellItem(int row, int col) const;     // existing item or null
    QTableWidgetItem *ensureItem(int row, int col);          // creates it
    void applyHeaderVisibility();
    void applySelection();
    void moveCurrent(int row, int col);
    QVector<QVector<QString>> snapshot() const;
    void restore(const QVector<QVector<QString>> &texts);
    Qt::Alignment alignmentFor(int col, const QString &text) const;
    void refreshColumnAlignment(int col);
    void scheduleFit();
    // The narrowest scrollable column C (from 0) is made to keep the others
    // in view: the width its window drew (setColWidth), or what it shows
    // (header and cells) when that is less; never less than its heading.
    int leastWidth(int c) const;
    // Takes room back from widened columns so that all are in view.
    void keepColumnsInView();
    friend class FlexGridDelegate;

    int m_fixedRows = 1;
    int m_fixedCols = 1;
    int m_row = 1;
    int m_col = 1;
    int m_rowSel = 1;
    int m_colSel = 1;
    int m_fixedColWidth = 0; // pixels
    bool m_syncing = false;
    QString m_corner;        // cell (0, 0) when both fixed
    QString m_formatString;
    // Twips as last set, kept while the pixel size they gave is unchanged,
    // so a width written in twips reads back exactly.
    QVector<QPair<int, int>> m_colTwips; // per column: (twips, pixels)
    QPair<int, int> m_widthTwips{-1, -1};
    QPair<int, int> m_heightTwips{-1, -1};
    QVector<int> m_alignment;
    bool m_fitPending = false;
    QVector<int> m_contentPx; // per scrollable column: what its content needs at the last fit
};
