/*
 * Presents a table whose row and column numbers include the fixed heading row and column, on top
 * of a QTableWidget whose model holds body cells only. Calls take grid numbers and subtract
 * m_fixedRows or m_fixedCols to reach the model; a fixed row lives in the horizontal header, a
 * fixed column in the vertical header and their crossing in m_corner. The current cell and the
 * selection's far end are kept here as m_row, m_col, m_rowSel and m_colSel and pushed to Qt under
 * m_syncing, so that program moves and user moves raise the same events once. Sizes go in and out
 * as twips. Changes to the content queue one deferred fit, which widens columns to their text and
 * then takes back room until they suit the viewport.
 */
#include "platform/forms/flexgrid/FlexGrid.h"

#include "platform/db/Connection.h"
#include "platform/forms/ListCells.h"
#include "platform/forms/Twips.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numeric.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace {
constexpr int kDefaultColWidthPx = 64;  // 960 twips
constexpr int kDefaultRowHeightPx = 20; // 300 twips

Qt::Alignment alignmentOfCode(int code)
{
    switch (code) {
    case FlexGrid::AlignLeftTop: return Qt::AlignLeft | Qt::AlignTop;
    case FlexGrid::AlignLeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
    case FlexGrid::AlignLeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case FlexGrid::AlignCenterTop: return Qt::AlignHCenter | Qt::AlignTop;
    case FlexGrid::AlignCenterCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    case FlexGrid::AlignCenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
    case FlexGrid::AlignRightTop: return Qt::AlignRight | Qt::AlignTop;
    case FlexGrid::AlignRightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case FlexGrid::AlignRightBottom: return Qt::AlignRight | Qt::AlignBottom;
    // Any code without a case of its own lands here; alignmentFor deals with AlignGeneral before
    // it calls this.
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
} // namespace

// A cell cut at its column's edge shows its whole text as a tool tip.
class FlexGridDelegate : public forms::TruncatedTipDelegate {
public:
    explicit FlexGridDelegate(FlexGrid *grid) : forms::TruncatedTipDelegate(grid), m_grid(grid) {}

protected:
    // Body cells carry no alignment of their own: it is worked out each time a cell's style is set
    // up, from the column's code and the text. A change of ColAlignment therefore needs only a
    // repaint.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // Must run first, because it fills option->text, which the general alignment looks at to
        // tell numbers from words.
        QStyledItemDelegate::initStyleOption(option, index);
        // The index counts body columns, while alignments are stored by grid column: with one
        // fixed column, model column 0 is grid column 1.
        option->displayAlignment = m_grid->alignmentFor(index.column() + m_grid->m_fixedCols, option->text);
    }

private:
    FlexGrid *m_grid;
};

FlexGrid::FlexGrid(QWidget *parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setItemDelegate(new FlexGridDelegate(this));
    // Without a minimum of 0 the header's own lower bound would keep a column from being set to
    // width 0, which is how a column is put out of sight here.
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultSectionSize(kDefaultColWidthPx);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(kDefaultRowHeightPx);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionsClickable(false);
    verticalHeader()->setHighlightSections(false);
    // Has to be set before applyHeaderVisibility, which hides the vertical header when this width
    // is 0.
    m_fixedColWidth = kDefaultColWidthPx;
    // The flex grid starts with 2 rows and 2 columns, one of each fixed.
    setRows(2);
    setCols(2);
    applyHeaderVisibility();

    // Handles moves made by the user. The model position is turned into a grid position, so a
    // click on the first body cell with one fixed row and column gives m_row = 1 and m_col = 1.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
        // moveCurrent sets m_syncing and raises the events itself, so reacting here as well would
        // raise them twice. Negative numbers mean that the table has no current cell.
        if (m_syncing || row < 0 || col < 0)
            return;
        const int newRow = row + m_fixedRows, newCol = col + m_fixedCols;
        if (newRow == m_row && newCol == m_col)
            return;
        // Sent before m_row and m_col change, so a handler still reads the cell being left; the
        // two events after the change see the new one.
        emit LeaveCell();
        m_row = m_rowSel = newRow;
        m_col = m_colSel = newCol;
        emit RowColChange();
        emit EnterCell();
    });
    connect(this, &QTableWidget::cellClicked, this, [this](int, int) { emit Click(); });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int, int) { emit DblClick(); });
    // Columns follow their content: a new text, a new row or column, a
    // header text, a scroll that brings other rows into view.
    QAbstractItemModel *m = model();
    connect(m, &QAbstractItemModel::dataChanged, this, &FlexGrid::scheduleFit);
    connect(m, &QAbstractItemModel::rowsInserted, this, &FlexGrid::scheduleFit);
    connect(m, &QAbstractItemModel::columnsInserted, this, &FlexGrid::scheduleFit);
    connect(m, &QAbstractItemModel::headerDataChanged, this, &FlexGrid::scheduleFit);
    connect(m, &QAbstractItemModel::modelReset, this, &FlexGrid::scheduleFit);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &FlexGrid::scheduleFit);
}

FlexGrid::~FlexGrid()
{
    // The table's destructor clears the model and the scroll bar once this
    // part is gone: their signals must not reach the grid then.
    disconnect(model(), nullptr, this, nullptr);
    disconnect(verticalScrollBar(), nullptr, this, nullptr);
    // Drops the lambdas the constructor attached to the grid's own signals, as they were connected
    // with the grid as receiver.
    disconnect(this, nullptr, this, nullptr);
}

void FlexGrid::scheduleFit()
{
    // One fit for a whole load: after the events in hand, not per cell.
    if (m_fitPending)
        return;
    m_fitPending = true;
    // With the grid as context, the call is dropped if the grid is destroyed before the timer
    // fires.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the fit, so that a request raised while fitting queues another run
        // instead of being lost.
        m_fitPending = false;
        fitColumnsToContent();
    });
}

// Upper bound for a column's automatic width: 48 digits of the grid's font. With digits 7 pixels
// wide that is 336 pixels.
int FlexGrid::fitLimitPixels() const
{
    return 48 * fontMetrics().horizontalAdvance(QLatin1Char('0'));
}

// Width in pixels at which the visible columns would show their measured content. A column
// squeezed to 80 whose content needs 120 counts as 120, so the result can exceed the present width
// of the grid.
int FlexGrid::fittedWidth() const
{
    int sum = 2 * frameWidth();
    if (verticalHeader()->isVisible())
        sum += verticalHeader()->width();
    if (verticalScrollBar()->isVisible())
        sum += verticalScrollBar()->width();
    for (int c = 0; c < columnCount(); ++c)
        if (!isColumnHidden(c) && columnWidth(c) > 0)
            sum += std::max(columnWidth(c), c < m_contentPx.size() ? m_contentPx[c] : 0);
    return sum;
}

// Measures the heading and the rows in view, records the need of each column in m_contentPx and
// widens those that are too narrow. Nothing is narrowed in this loop; that is left to
// keepColumnsInView, which needs the fresh m_contentPx. With a pad of 14, a heading of 50 and a
// widest text of 100, a 64 pixel column wants 114 and grows to it.
void FlexGrid::fitColumnsToContent()
{
    const int columns = columnCount();
    if (columns == 0)
        return;
    const QFontMetrics body(font());
    const QFontMetrics head(horizontalHeader()->font());
    // The cell's margins and grid line on both sides.
    const int pad = 2 * body.horizontalAdvance(QLatin1Char('0'));
    const int limit = fitLimitPixels();
    // The rows in view (all of a grid not laid out yet, up to a screenful).
    int first = rowAt(0);
    // rowAt gives -1 where no row lies, as in an empty grid.
    if (first < 0)
        first = 0;
    int last = rowAt(std::max(0, viewport()->height() - 1));
    // The rows end above the bottom edge, or there is no layout yet. Five rows in a tall view give
    // last = 4; no rows give -1 and the row loop does not run.
    if (last < 0)
        last = std::min(rowCount() - 1, first + 60);
    const bool headerShown = m_fixedRows > 0;
    m_contentPx.resize(columns);
    for (int c = 0; c < columns; ++c) {
        const int now = columnWidth(c);
        // A column of width 0 was hidden on purpose and must not come back because it has text.
        if (now <= 0 || isColumnHidden(c))
            continue;
        int want = pad;
        if (headerShown)
            if (const QTableWidgetItem *h = horizontalHeaderItem(c); h && !h->text().isEmpty())
                want = head.horizontalAdvance(h->text()) + pad;
        for (int r = first; r <= last && r < rowCount(); ++r) {
            const QTableWidgetItem *it = item(r, c);
            if (!it || it->text().isEmpty())
                continue;
            // A cell with its own font is measured in that font, since bold text is usually wider
            // than the grid's.
            const QVariant own = it->data(Qt::FontRole); // a bold cell
            const int w = own.isValid() ? QFontMetrics(own.value<QFont>()).horizontalAdvance(it->text())
                                        : body.horizontalAdvance(it->text());
            want = std::max(want, w + pad);
        }
        want = std::min(want, limit);
        // Holds the need of the rows now in view, so it can also fall after a scroll; the
        // difference then counts as spare room in keepColumnsInView.
        m_contentPx[c] = want;
        if (want > now)
            setColumnWidth(c, want);
    }
    keepColumnsInView();
}

// Makes room for something of the given pixel width in a grid column, without the limit that
// fitColumnsToContent applies. It only ever asks for more width, and a hidden column stays hidden.
void FlexGrid::widenToFit(int col, int pixels)
{
    checkCol(col);
    if (col < m_fixedCols) {
        if (pixels > m_fixedColWidth && m_fixedColWidth > 0) {
            m_fixedColWidth = pixels;
            applyHeaderVisibility();
        }
        return;
    }
    const int c = col - m_fixedCols;
    if (isColumnHidden(c) || columnWidth(c) <= 0)
        return;
    if (m_contentPx.size() < columnCount())
        m_contentPx.resize(columnCount());
    // Recorded as content, or keepColumnsInView would see the added width as unused and take it
    // back. The next fitColumnsToContent replaces the value with what it measures.
    m_contentPx[c] = std::max(m_contentPx[c], pixels);
    if (pixels > columnWidth(c))
        setColumnWidth(c, pixels);
    keepColumnsInView();
}

// Smallest width, in pixels, that a body column may be squeezed to; c is a model column. It is the
// lesser of the width set by setColWidth and the measured content, raised to the heading's need.
// Set to 100, with content 60 and a heading needing 70, it gives 70.
int FlexGrid::leastWidth(int c) const
{
    const int col = c + m_fixedCols;
    // A first value of -1 marks a column whose width was never set; it counts as having the
    // default width.
    const int drawn = col < m_colTwips.size() && m_colTwips[col].first >= 0 ? m_colTwips[col].second
                                                                            : kDefaultColWidthPx;
    const int content = c < m_contentPx.size() ? m_contentPx[c] : 0;
    // A content of 0 means nothing has been measured yet, so the set width stands alone.
    const int least = content > 0 ? std::min(drawn, content) : drawn;
    // A heading is never cut to make room: a row's text has its tool tip,
    // the heading has none.
    int heading = 0;
    if (m_fixedRows > 0)
        if (const QTableWidgetItem *h = horizontalHeaderItem(c); h && !h->text().isEmpty())
            heading = horizontalHeader()->fontMetrics().horizontalAdvance(h->text())
                      + 2 * fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // The heading is capped like any content, so one very long heading cannot claim more than the
    // fit limit.
    return std::max(least, std::min(heading, fitLimitPixels()));
}

void FlexGrid::keepColumnsInView()
{
    // Not on the screen: its first show fits again.
    if (!isVisible())
        return;
    // Room a column was drawn with and does not use goes back first, so no
    // text is cut while a column beside it stands half empty.
    const int room = viewport()->width();
    QHeaderView *header = horizontalHeader();
    // Starts at minus the room, so that after the loop it is the number of pixels by which the
    // columns overflow; zero or less means that they fit.
    int over = -room;
    QList<QPair<int, int>> spare; // (unused pixels, column)
    for (int c = 0; c < columnCount(); ++c) {
        const int w = header->sectionSize(c);
        if (header->isSectionHidden(c) || w <= 0)
            continue;
        over += w;
        // Stricter than leastWidth alone, which may lie below the content: this first pass takes
        // only pixels that no measured text uses.
        const int least = std::max(leastWidth(c), c < m_contentPx.size() ? m_contentPx[c] : 0);
        if (w > least)
            spare.append({w - least, c});
    }
    // Largest surplus first, so few columns are touched. With room 300, widths 200 and 150 and
    // needs 80 and 100, over is 50 and the surpluses are 120 and 50; the first column gives all 50
    // and the second keeps its width.
    std::sort(spare.begin(), spare.end(), std::greater<>());
    for (const auto &[unused, c] : spare) {
        if (over <= 0)
            break;
        const int give = std::min(unused, over);
        header->resizeSection(c, header->sectionSize(c) - give);
        over -= give;
    }
    // Runs after the unused room is gone, with leastWidth as the bound by model column, which can
    // be less than the content.
    forms::keepColumnsInView(horizontalHeader(), viewport()->width(), [this](int c) { return leastWidth(c); });
}

void FlexGrid::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    scheduleFit();
}

void FlexGrid::showEvent(QShowEvent *event)
{
    QTableWidget::showEvent(event);
    // keepColumnsInView does nothing while the grid is hidden, so a fit made before the first show
    // is incomplete.
    scheduleFit();
}

// Horizontal scale only; row heights and vertical positions go through the Y functions in forms.
int FlexGrid::twipsToPixels(int twips)
{
    return forms::twipsToPixelsX(twips);
}

int FlexGrid::pixelsToTwips(int pixels)
{
    return forms::pixelsToTwipsX(pixels);
}

// Accepts fixed rows too, since the limit is Rows() and not the model's row count. A grid without
// rows rejects every number.
void FlexGrid::checkRow(int row) const
{
    if (row < 0 || row >= Rows())
        throw std::out_of_range("Invalid Row value");
}

void FlexGrid::checkCol(int col) const
{
    if (col < 0 || col >= Cols())
        throw std::out_of_range("Invalid Col value");
}

int FlexGrid::Rows() const
{
    return rowCount() + m_fixedRows;
}

// The count includes the fixed row, so it may not be less than m_fixedRows; equal to it leaves no
// body rows.
void FlexGrid::setRows(int rows)
{
    if (rows < m_fixedRows)
        throw std::out_of_range("Invalid Row value");
    const int old = rowCount();
    setRowCount(rows - m_fixedRows);
    for (int r = old; r < rowCount(); ++r)
        setVerticalHeaderItem(r, new QTableWidgetItem(QString()));
    // Keeps the current row inside the grid: going from 10 rows to 5 with m_row at 7 moves it to
    // 4. A selection end that is now outside falls back to the current row.
    if (m_row >= rows)
        m_row = std::max(rows - 1, 0);
    if (m_rowSel >= rows)
        m_rowSel = m_row;
}

int FlexGrid::Cols() const
{
    return columnCount() + m_fixedCols;
}

void FlexGrid::setCols(int cols)
{
    if (cols < m_fixedCols)
        throw std::out_of_range("Invalid Col value");
    const int old = columnCount();
    setColumnCount(cols - m_fixedCols);
    for (int c = old; c < columnCount(); ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    // Indexed by grid column, fixed one included. It must have its new size before
    // refreshColumnAlignment reads it for the added columns.
    m_alignment.resize(cols, AlignGeneral);
    // Widths of dropped columns are forgotten, so a column added later at the same place does not
    // report an old width.
    if (m_colTwips.size() > cols)
        m_colTwips.resize(cols);
    for (int c = old + m_fixedCols; c < cols; ++c)
        m_alignment[c] = AlignGeneral;
    for (int c = old; c < columnCount(); ++c)
        refreshColumnAlignment(c + m_fixedCols);
    if (m_col >= cols)
        m_col = std::max(cols - 1, 0);
    if (m_colSel >= cols)
        m_colSel = m_col;
}

// Texts by grid position, corner and headers included. setFixedRows and setFixedCols use it to
// carry text over while cells move between header and body; colours and fonts are not part of it.
QVector<QVector<QString>> FlexGrid::snapshot() const
{
    QVector<QVector<QString>> texts(Rows(), QVector<QString>(Cols()));
    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < Cols(); ++c)
            texts[r][c] = TextMatrix(r, c);
    return texts;
}

// Writes through setTextMatrix, so each text goes to wherever the present fixed counts place it.
// The grid must be at least as large as the snapshot, or the range checks throw.
void FlexGrid::restore(const QVector<QVector<QString>> &texts)
{
    for (int r = 0; r < texts.size(); ++r)
        for (int c = 0; c < texts[r].size(); ++c)
            setTextMatrix(r, c, texts[r][c]);
}

// Rebuilds the table with the same total number of rows but another split between header and body.
// With 5 rows, going from 1 fixed to 0 turns 4 model rows into 5, and the old heading texts become
// the first body row.
void FlexGrid::setFixedRows(int fixedRows)
{
    if (fixedRows < 0 || fixedRows > 1 || fixedRows > Rows())
        throw std::out_of_range("Invalid FixedRows value");
    if (fixedRows == m_fixedRows)
        return;
    // Must be read before m_fixedRows changes, because TextMatrix uses it to find each cell.
    const auto texts = snapshot();
    const int rows = Rows();
    clear();
    setRowCount(0);
    m_fixedRows = fixedRows;
    setRowCount(rows - fixedRows);
    for (int r = 0; r < rowCount(); ++r)
        setVerticalHeaderItem(r, new QTableWidgetItem(QString()));
    for (int c = 0; c < columnCount(); ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    m_corner.clear();
    restore(texts);
    applyHeaderVisibility();
}

void FlexGrid::setFixedCols(int fixedCols)
{
    if (fixedCols < 0 || fixedCols > 1 || fixedCols > Cols())
        throw std::out_of_range("Invalid FixedCols value");
    if (fixedCols == m_fixedCols)
        return;
    const auto texts = snapshot();
    const int cols = Cols();
    // Taking the columns out loses their widths, and a fixed column's width is kept in
    // m_fixedColWidth instead of the table. Saving them by grid column lets setColWidth put each
    // where it now belongs.
    QVector<int> widths;
    for (int c = 0; c < cols; ++c)
        widths.append(ColWidth(c));
    clear();
    setColumnCount(0);
    m_fixedCols = fixedCols;
    setColumnCount(cols - fixedCols);
    for (int c = 0; c < columnCount(); ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    for (int r = 0; r < rowCount(); ++r)
        setVerticalHeaderItem(r, new QTableWidgetItem(QString()));
    m_corner.clear();
    restore(texts);
    for (int c = 0; c < cols; ++c)
        setColWidth(c, widths[c]);
    for (int c = 0; c < cols; ++c)
        refreshColumnAlignment(c);
    applyHeaderVisibility();
}

// A fixed column of width 0 is hidden altogether. Otherwise the header is pinned to the set width,
// as it would size itself to its labels.
void FlexGrid::applyHeaderVisibility()
{
    horizontalHeader()->setVisible(m_fixedRows > 0);
    verticalHeader()->setVisible(m_fixedCols > 0 && m_fixedColWidth > 0);
    if (m_fixedCols > 0 && m_fixedColWidth > 0)
        verticalHeader()->setFixedWidth(m_fixedColWidth);
}

// Finds the item behind a grid cell in either header or the body. Null means the corner, which has
// no item, or a cell that nothing was ever put in.
QTableWidgetItem *FlexGrid::cellItem(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    if (row < m_fixedRows && col < m_fixedCols)
        return nullptr;
    if (row < m_fixedRows)
        return horizontalHeaderItem(col - m_fixedCols);
    if (col < m_fixedCols)
        return verticalHeaderItem(row - m_fixedRows);
    return item(row - m_fixedRows, col - m_fixedCols);
}

// Like cellItem, but creates a missing item; the table takes ownership of it. Only the corner
// still gives null, so callers that may be on it must check.
QTableWidgetItem *FlexGrid::ensureItem(int row, int col)
{
    if (QTableWidgetItem *it = cellItem(row, col))
        return it;
    if (row < m_fixedRows && col < m_fixedCols)
        return nullptr;
    auto *it = new QTableWidgetItem();
    // Leaves out the editable flag, in line with the edit triggers switched off in the
    // constructor.
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (row < m_fixedRows)
        setHorizontalHeaderItem(col - m_fixedCols, it);
    else if (col < m_fixedCols)
        setVerticalHeaderItem(row - m_fixedRows, it);
    else
        setItem(row - m_fixedRows, col - m_fixedCols, it);
    return it;
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    if (row < m_fixedRows && col < m_fixedCols)
        return m_corner;
    const QTableWidgetItem *it = cellItem(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    checkRow(row);
    checkCol(col);
    if (row < m_fixedRows && col < m_fixedCols) {
        m_corner = text;
        return;
    }
    QTableWidgetItem *it = ensureItem(row, col);
    it->setText(text);
    // The delegate does not draw headers, so a heading needs its alignment stored in the item, and
    // again whenever its text changes.
    if (row < m_fixedRows)
        it->setTextAlignment(alignmentFor(col, text));
}

// Returns the twips last set as long as the column still has the pixel width they led to. At 15
// twips a pixel, 1000 twips is no whole number of pixels and could not be recovered by converting
// back. Once a fit has changed the width, the real one is converted.
int FlexGrid::ColWidth(int col) const
{
    checkCol(col);
    const int px = col < m_fixedCols ? m_fixedColWidth : columnWidth(col - m_fixedCols);
    if (col < m_colTwips.size() && m_colTwips[col].second == px && m_colTwips[col].first >= 0)
        return m_colTwips[col].first;
    return pixelsToTwips(px);
}

void FlexGrid::setColWidth(int col, int twips)
{
    if (col == -1) { // every column
        for (int c = 0; c < Cols(); ++c)
            setColWidth(c, twips);
        return;
    }
    checkCol(col);
    const int px = std::max(0, twipsToPixels(twips));
    if (m_colTwips.size() < Cols())
        m_colTwips.resize(Cols(), qMakePair(-1, -1));
    // Both values are stored: the twips to hand back, and the pixels to tell whether the column
    // has been resized since.
    m_colTwips[col] = qMakePair(std::max(0, twips), px);
    if (col < m_fixedCols) {
        m_fixedColWidth = px;
        applyHeaderVisibility();
        return;
    }
    setColumnWidth(col - m_fixedCols, px);
    // A width drawn after the cells came (or when the window comes forward)
    // is fitted again to what the column shows.
    scheduleFit();
}

int FlexGrid::RowHeight(int row) const
{
    checkRow(row);
    // A hidden header has no laid-out height to rely on, so its size hint stands in.
    if (row < m_fixedRows)
        return forms::pixelsToTwipsY(horizontalHeader()->isVisible() ? horizontalHeader()->height()
                                                                     : horizontalHeader()->sizeHint().height());
    return forms::pixelsToTwipsY(rowHeight(row - m_fixedRows));
}

void FlexGrid::setRowHeight(int row, int twips)
{
    if (row == -1) {
        for (int r = 0; r < Rows(); ++r)
            setRowHeight(r, twips);
        return;
    }
    checkRow(row);
    const int px = std::max(0, forms::twipsToPixelsY(twips));
    if (row < m_fixedRows)
        horizontalHeader()->setFixedHeight(px);
    else
        QTableWidget::setRowHeight(row - m_fixedRows, px);
}

int FlexGrid::ColAlignment(int col) const
{
    checkCol(col);
    return m_alignment.value(col, AlignGeneral);
}

void FlexGrid::setColAlignment(int col, int code)
{
    checkCol(col);
    if (code < 0 || code > 9)
        throw std::out_of_range("Invalid ColAlignment value");
    // In range after checkCol, because setCols keeps one entry for each grid column.
    m_alignment[col] = code;
    refreshColumnAlignment(col);
    viewport()->update();
}

// General alignment depends on the text: "12" goes right and "abc" left, both centred vertically.
// A column with a set code ignores the text.
Qt::Alignment FlexGrid::alignmentFor(int col, const QString &text) const
{
    const int code = m_alignment.value(col, AlignGeneral);
    if (code == AlignGeneral)
        return (IsNumeric(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    return alignmentOfCode(code);
}

void FlexGrid::refreshColumnAlignment(int col)
{
    if (col < m_fixedCols || m_fixedRows == 0)
        return;
    if (QTableWidgetItem *it = horizontalHeaderItem(col - m_fixedCols))
        it->setTextAlignment(alignmentFor(col, it->text()));
}

int FlexGrid::Width() const
{
    return m_widthTwips.second == width() ? m_widthTwips.first : pixelsToTwips(width());
}

void FlexGrid::setWidth(int twips)
{
    twips = std::max(0, twips);
    resize(twipsToPixels(twips), height());
    // Pairs the request with the width the widget really took, which its size limits may bound.
    // Width() then returns the request until something else resizes the grid.
    m_widthTwips = qMakePair(twips, width());
}

int FlexGrid::Height() const
{
    return m_heightTwips.second == height() ? m_heightTwips.first : forms::pixelsToTwipsY(height());
}

void FlexGrid::setHeight(int twips)
{
    twips = std::max(0, twips);
    resize(width(), forms::twipsToPixelsY(twips));
    m_heightTwips = qMakePair(twips, height());
}

QColor FlexGrid::CellBackColor() const
{
    const QTableWidgetItem *it = cellItem(m_row, m_col);
    return it ? it->background().color() : QColor();
}

// The cell properties act on the current cell, m_row and m_col. A cell without an item gets one;
// on the corner the call has no effect.
void FlexGrid::setCellBackColor(const QColor &color)
{
    if (QTableWidgetItem *it = ensureItem(m_row, m_col))
        it->setBackground(color);
}

QColor FlexGrid::CellForeColor() const
{
    const QTableWidgetItem *it = cellItem(m_row, m_col);
    return it ? it->foreground().color() : QColor();
}

void FlexGrid::setCellForeColor(const QColor &color)
{
    if (QTableWidgetItem *it = ensureItem(m_row, m_col))
        it->setForeground(color);
}

bool FlexGrid::CellFontBold() const
{
    const QTableWidgetItem *it = cellItem(m_row, m_col);
    return it && it->font().bold();
}

void FlexGrid::setCellFontBold(bool bold)
{
    if (QTableWidgetItem *it = ensureItem(m_row, m_col)) {
        // Changes the weight in a copy of the item's font, so its other attributes stay. Storing
        // it also makes fitColumnsToContent measure this cell with its own font.
        QFont f = it->font();
        f.setBold(bold);
        it->setFont(f);
    }
}

// Left edge of a column in twips, measured from the grid's own corner, which is why the viewport's
// offset is added. It is negative for a column scrolled far enough off to the left.
int FlexGrid::ColPos(int col) const
{
    checkCol(col);
    if (col < m_fixedCols)
        return pixelsToTwips(verticalHeader()->isVisible() ? verticalHeader()->x() : viewport()->x());
    return pixelsToTwips(viewport()->x() + columnViewportPosition(col - m_fixedCols));
}

int FlexGrid::RowPos(int row) const
{
    checkRow(row);
    if (row < m_fixedRows)
        return forms::pixelsToTwipsY(horizontalHeader()->isVisible() ? horizontalHeader()->y() : viewport()->y());
    return forms::pixelsToTwipsY(viewport()->y() + rowViewportPosition(row - m_fixedRows));
}

int FlexGrid::CellLeft() const
{
    return ColPos(m_col);
}

int FlexGrid::CellTop() const
{
    return RowPos(m_row);
}

int FlexGrid::CellWidth() const
{
    return ColWidth(m_col);
}

int FlexGrid::CellHeight() const
{
    return RowHeight(m_row);
}

bool FlexGrid::RowIsVisible(int row) const
{
    checkRow(row);
    if (row < m_fixedRows)
        return horizontalHeader()->isVisible();
    const int y = rowViewportPosition(row - m_fixedRows);
    // Judged by the top edge alone: in a viewport 100 pixels high, a row starting at 90 counts as
    // visible even if its lower part is cut.
    return y >= 0 && y < viewport()->height();
}

bool FlexGrid::ColIsVisible(int col) const
{
    checkCol(col);
    if (col < m_fixedCols)
        return verticalHeader()->isVisible();
    const int x = columnViewportPosition(col - m_fixedCols);
    // The left edge decides, so a column partly scrolled off to the left counts as not visible, as
    // does one of width 0.
    return x >= 0 && x < viewport()->width() && columnWidth(col - m_fixedCols) > 0;
}

int FlexGrid::TopRow() const
{
    const int r = rowAt(0);
    return (r < 0 ? 0 : r) + m_fixedRows;
}

void FlexGrid::setTopRow(int row)
{
    checkRow(row);
    if (row < m_fixedRows)
        return;
    // The scroll bar counts rows here because the constructor chose ScrollPerItem; its value would
    // be pixels otherwise. It stops at its maximum, so the last rows may not reach the top.
    verticalScrollBar()->setValue(row - m_fixedRows);
}

// Moves the current cell for the program and collapses the selection onto it, even when the
// position is unchanged; events are raised only for a real change.
void FlexGrid::moveCurrent(int row, int col)
{
    const bool changed = row != m_row || col != m_col;
    if (changed)
        emit LeaveCell();
    m_row = m_rowSel = row;
    m_col = m_colSel = col;
    m_syncing = true;
    // A cell in a fixed row or column has no counterpart among the body cells, so Qt's current
    // cell then stays where it was.
    if (row >= m_fixedRows && col >= m_fixedCols)
        setCurrentCell(row - m_fixedRows, col - m_fixedCols);
    // Comes after setCurrentCell, which makes a selection of its own that this one replaces.
    applySelection();
    m_syncing = false;
    if (changed) {
        emit RowColChange();
        emit EnterCell();
    }
}

void FlexGrid::setRow(int row)
{
    checkRow(row);
    // Each of setRow and setCol is a full move: going from (1,1) to (3,2) passes through (3,1) and
    // raises the events twice.
    moveCurrent(row, m_col);
}

void FlexGrid::setCol(int col)
{
    checkCol(col);
    moveCurrent(m_row, col);
}

// Moves the far end of the selection while m_row stays as its anchor; no cell events are raised.
void FlexGrid::setRowSel(int row)
{
    checkRow(row);
    m_rowSel = row;
    m_syncing = true;
    applySelection();
    m_syncing = false;
}

void FlexGrid::setColSel(int col)
{
    checkCol(col);
    m_colSel = col;
    m_syncing = true;
    applySelection();
    m_syncing = false;
}

void FlexGrid::applySelection()
{
    if (!selectionModel())
        return;
    // Cuts the range down to body cells and turns it into model numbers. With one fixed row, m_row
    // 3 and m_rowSel 1 give model rows 0 to 2; both at 0 give 0 to -1, which clears the selection.
    const int r1 = std::max(std::min(m_row, m_rowSel), m_fixedRows) - m_fixedRows;
    const int r2 = std::max(m_row, m_rowSel) - m_fixedRows;
    const int c1 = std::max(std::min(m_col, m_colSel), m_fixedCols) - m_fixedCols;
    const int c2 = std::max(m_col, m_colSel) - m_fixedCols;
    if (r2 < 0 || c2 < 0 || r1 > r2 || c1 > c2) {
        selectionModel()->clearSelection();
        return;
    }
    const QItemSelection sel(model()->index(r1, c1), model()->index(r2, c2));
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

// Empties cells, headings and corner but keeps the size, column widths and alignments.
void FlexGrid::Clear()
{
    clearContents();
    // clearContents leaves the headers alone, so their items are replaced here, and the new ones
    // need their alignment again below.
    for (int c = 0; c < columnCount(); ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    for (int r = 0; r < rowCount(); ++r)
        setVerticalHeaderItem(r, new QTableWidgetItem(QString()));
    m_corner.clear();
    for (int c = m_fixedCols; c < Cols(); ++c)
        refreshColumnAlignment(c);
}

// Inserts one row of tab-separated texts at a grid row, or at the end for -1. The first text goes
// to column 0, the fixed column if there is one; texts beyond the last column are dropped.
void FlexGrid::AddItem(const QString &itemText, int index)
{
    const int rows = Rows();
    if (index == -1)
        index = rows;
    if (index < m_fixedRows || index > rows)
        throw std::out_of_range("Invalid Row value");
    const int modelRow = index - m_fixedRows;
    insertRow(modelRow);
    setVerticalHeaderItem(modelRow, new QTableWidgetItem(QString()));
    const QStringList parts = itemText.split(QLatin1Char('\t'));
    for (int c = 0; c < parts.size() && c < Cols(); ++c)
        setTextMatrix(index, c, parts[c]);
}

// Keeps at least one body row and never removes the fixed one, so the current row can be pulled
// back to the new last row.
void FlexGrid::RemoveItem(int index)
{
    checkRow(index);
    if (index < m_fixedRows)
        throw std::logic_error("Cannot remove a fixed row");
    if (rowCount() <= 1)
        throw std::logic_error("Cannot remove last non-fixed row");
    removeRow(index - m_fixedRows);
    if (m_row >= Rows())
        m_row = Rows() - 1;
    if (m_rowSel >= Rows())
        m_rowSel = m_row;
}

QString FlexGrid::cellText(const QVariant &value)
{
    return CellText(value);
}

void FlexGrid::setDataSource(const db::Recordset &rows)
{
    const srv::ResultSet *set = rows.currentSet();
    if (!set) {
        // No result set empties the grid down to its fixed row and column.
        setDataSource(QStringList(), {});
        return;
    }
    setDataSource(set->columns, set->rows);
}

void FlexGrid::setDataSource(const QStringList &columns, const srv::Rows &rows)
{
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    // Before the resize, so cells that are kept lose their old colours and fonts as well as their
    // text.
    Clear();
    setRows(m_fixedRows + int(rows.size()));
    setCols(m_fixedCols + int(columns.size()));
    if (m_fixedRows > 0)
        for (int c = 0; c < columns.size(); ++c)
            setTextMatrix(0, m_fixedCols + c, columns[c]);
    for (size_t r = 0; r < rows.size(); ++r) {
        const srv::RowView row = rows[r];
        // A row shorter than the column list leaves its last cells blank; surplus values are
        // ignored.
        for (int c = 0; c < row.size() && c < columns.size(); ++c)
            setTextMatrix(m_fixedRows + int(r), m_fixedCols + c, cellText(row[c]));
    }
    // Set directly, so a load raises no LeaveCell or EnterCell. With a fixed row and no records,
    // the minimum puts the current row on the heading.
    m_row = m_rowSel = std::min(m_fixedRows, Rows() - 1);
    m_col = m_colSel = std::min(m_fixedCols, Cols() - 1);
    setUpdatesEnabled(updates);
}

// Splits the text at the first semicolon into column headings and row headings, each separated by
// bars. "<Name|>Total" sets column 0 to left with heading "Name" and column 1 to right with
// "Total". The grid grows to hold the sections but never shrinks.
void FlexGrid::setFormatString(const QString &format)
{
    m_formatString = format;
    const qsizetype semi = format.indexOf(QLatin1Char(';'));
    const QString colPart = semi < 0 ? format : format.left(semi);
    const QString rowPart = semi < 0 ? QString() : format.mid(semi + 1);
    if (!colPart.isEmpty()) {
        const QStringList cols = colPart.split(QLatin1Char('|'));
        if (cols.size() > Cols())
            setCols(int(cols.size()));
        const QFontMetrics fm(horizontalHeader()->font());
        for (int c = 0; c < cols.size(); ++c) {
            QString text = cols[c];
            if (!text.isEmpty() && QStringLiteral("<^>").contains(text.at(0))) {
                const QChar a = text.at(0);
                // Done before the text is written, because setTextMatrix aligns the heading by the
                // code it finds. A section without a mark keeps the column's alignment.
                setColAlignment(c, a == QLatin1Char('<') ? AlignLeftCenter
                                   : a == QLatin1Char('^') ? AlignCenterCenter : AlignRightCenter);
                text.remove(0, 1);
            }
            if (m_fixedRows > 0)
                setTextMatrix(0, c, text);
            // Measured after the mark is removed. An empty section still gets 8 pixels, so its
            // column is not hidden.
            setColWidth(c, pixelsToTwips(fm.horizontalAdvance(text) + 8));
        }
    }
    if (!rowPart.isEmpty()) {
        const QStringList rows = rowPart.split(QLatin1Char('|'));
        if (rows.size() > Rows())
            setRows(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r)
            if (m_fixedCols > 0)
                setTextMatrix(r, 0, rows[r]);
    }
}

void FlexGrid::setSelectByRow(bool byRow)
{
    setSelectionBehavior(byRow ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

// Both events go out before the table acts on the key, so handlers still see the old current cell.
// Arrow keys carry no text and raise KeyDown only.
void FlexGrid::keyPressEvent(QKeyEvent *event)
{
    emit KeyDown(event->key(), event->modifiers());
    const QString text = event->text();
    if (text.size() == 1) {
        int key = text.at(0).unicode();
        emit KeyPress(key);
        // A key of 0 after the handlers ran swallows the stroke. With any other value the event
        // goes on unchanged to the table.
        if (key == 0)
            return;
    }
    QTableWidget::keyPressEvent(event);
}
