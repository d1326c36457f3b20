/*
 * Measures what the table grids of a window really show, so tests can find columns too narrow for
 * their text and cells whose beginning is lost. One path compares column widths with the text's
 * width in its font; the other works out the elided text a cell would paint and compares it with
 * the full text. Both look only at rows in the viewport and at columns that are neither hidden nor
 * of zero width.
 */
#include "GridCuts.h"

#include "platform/forms/ListCells.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStringList>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>

namespace testsupport {

// Finds the widest text of each column, header included, and reports the column when that text
// plus padding exceeds its width. With a digit 7 px wide the padding is 14, so a 70 px text needs
// 84: a column of 80 is reported, one of 84 is not.
QList<CutColumn> cutColumns(const QTableWidget *grid)
{
    QList<CutColumn> cuts;
    const QFontMetrics body(grid->font());
    const QFontMetrics head(grid->horizontalHeader()->font());
    // The cell's margins and grid line on both sides, as the grids fit them.
    const int pad = 2 * body.horizontalAdvance(QLatin1Char('0'));
    // rowAt() gives -1 where there is no row. At the top that becomes row 0; at the bottom it
    // means the rows end above the viewport's edge, so the last row is taken. An empty grid ends
    // with last at -1 and the row loop does not run.
    const int first = std::max(0, grid->rowAt(0));
    int last = grid->rowAt(std::max(0, grid->viewport()->height() - 1));
    if (last < 0)
        last = grid->rowCount() - 1;
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->isColumnHidden(c) || grid->columnWidth(c) <= 0)
            continue;
        CutColumn cut{grid->objectName(), c, grid->columnWidth(c), 0, {}};
        const auto consider = [&](const QString &text, const QFontMetrics &m) {
            if (text.isEmpty())
                return;
            const int px = m.horizontalAdvance(text) + pad;
            // Strictly greater, so of several texts of equal width the first one is reported, with
            // the header ahead of the cells.
            if (px > cut.needs) {
                cut.needs = px;
                cut.text = text;
            }
        };
        if (grid->horizontalHeader()->isVisible())
            if (const QTableWidgetItem *h = grid->horizontalHeaderItem(c))
                consider(h->text(), head);
        for (int r = first; r <= last && r < grid->rowCount(); ++r)
            if (const QTableWidgetItem *it = grid->item(r, c)) {
                const QVariant own = it->data(Qt::FontRole); // a bold cell
                consider(it->text(), own.isValid() ? QFontMetrics(own.value<QFont>()) : body);
            }
        if (cut.needs > cut.has)
            cuts << cut;
    }
    return cuts;
}

QList<CutColumn> cutGridColumns(const QWidget *window)
{
    QList<CutColumn> cuts;
    // isVisibleTo asks whether the grid would show if the window did, so the window itself need
    // not be on screen.
    for (const QTableWidget *grid : window->findChildren<QTableWidget *>())
        if (grid->isVisibleTo(window))
            cuts << cutColumns(grid);
    return cuts;
}

QString describeCuts(const QList<CutColumn> &cuts)
{
    QStringList lines;
    // The cell text is filled in last, so a "%1" inside it is not taken for a placeholder.
    for (const CutColumn &c : cuts)
        lines << QStringLiteral("grid %1 column %2 has %3 px, needs %4 for \"%5\"")
                     .arg(c.grid)
                     .arg(c.column)
                     .arg(c.has)
                     .arg(c.needs)
                     .arg(c.text);
    return lines.join(QLatin1Char('\n'));
}

// Works out the text a cell paints: the full text when forms::truncatedCellTip has no tip for it,
// otherwise the text elided by the view's own mode to the width inside the margins. A focus margin
// of 2 makes 3 px a side, so a 60 px cell leaves 54 for text.
QString shownCellText(const QAbstractItemView *view, const QModelIndex &index)
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (forms::truncatedCellTip(view, index).isEmpty())
        return text;
    // The style keeps a margin of the focus frame and one pixel each side.
    QStyle *style = view->style() ? view->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QVariant own = index.data(Qt::FontRole);
    const QFontMetrics fm(own.isValid() ? own.value<QFont>() : view->font());
    return fm.elidedText(text, view->textElideMode(), view->visualRect(index).width() - 2 * margin);
}

namespace {

// Each cell of WINDOW's shown grids in view.
template <class Visit>
void eachCellInView(const QWidget *window, Visit visit)
{
    for (const QTableWidget *grid : window->findChildren<QTableWidget *>()) {
        if (!grid->isVisibleTo(window))
            continue;
        const int first = std::max(0, grid->rowAt(0));
        int last = grid->rowAt(std::max(0, grid->viewport()->height() - 1));
        if (last < 0)
            last = grid->rowCount() - 1;
        // Goes by model index, so cells without an item are visited too.
        for (int r = first; r <= last && r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                if (!grid->isColumnHidden(c) && grid->columnWidth(c) > 0)
                    visit(grid, grid->model()->index(r, c));
    }
}

} // namespace

// Lists the cells in view whose visible text is not the beginning of the full text. "ACME
// CORPORATION" shown as "ACME C…" passes, while "…RATION" is listed. A lone ellipsis passes as
// well, since nothing is left before it to compare.
QStringList cellsNotShownFromTheirStart(const QWidget *window)
{
    QStringList out;
    eachCellInView(window, [&](const QTableWidget *grid, const QModelIndex &cell) {
        const QString text = cell.data(Qt::DisplayRole).toString();
        const QString shown = shownCellText(grid, cell);
        const QChar ellipsis(0x2026);
        const bool fromStart = shown == text || (shown.endsWith(ellipsis) && text.startsWith(shown.chopped(1)))
                               || (shown.isEmpty() && text.isEmpty());
        if (!fromStart)
            out << QStringLiteral("%1 row %2, column %3: shows \"%4\" of \"%5\"")
                       .arg(grid->objectName())
                       .arg(cell.row())
                       .arg(cell.column())
                       .arg(shown, text);
    });
    return out;
}

// Compares the full model text, exactly and with case, so an elided cell still counts. A row
// scrolled out of view does not.
bool gridShows(const QWidget *window, const QString &text)
{
    bool found = false;
    eachCellInView(window, [&](const QTableWidget *, const QModelIndex &cell) {
        found = found || cell.data(Qt::DisplayRole).toString() == text;
    });
    return found;
}

} // namespace testsupport
