/*
 * Adjusts widgets handed in by the windows: selects text, centres windows, and sets up progress
 * bars and list grids. Nothing is remembered between calls. The grid functions work on the grid's
 * current columns, so SetGridHeaders, which sets the column count, has to run before
 * SetGridAlignment. They expect a grid that exists, while the other functions ignore a null
 * widget.
 */
#include "app/ModControls.h"

#include "platform/forms/flexgrid/FlexGrid.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTextEdit>
#include <algorithm>

void SelectAllText(QWidget *textBox)
{
    if (!textBox)
        return;
    if (auto *line = qobject_cast<QLineEdit *>(textBox)) {
        line->setSelection(0, int(line->text().size()));
    } else if (auto *edit = qobject_cast<QTextEdit *>(textBox)) {
        edit->selectAll();
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(textBox)) {
        plain->selectAll();
    } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(textBox)) {
        spin->selectAll();
    } else if (auto *combo = qobject_cast<QComboBox *>(textBox)) {
        // Only an editable combo box has a line edit; for a plain drop-down list this is null and
        // nothing is selected.
        if (QLineEdit *comboLine = combo->lineEdit())
            comboLine->setSelection(0, int(comboLine->text().size()));
    }
}

void HighlightText(QWidget *textBox)
{
    SelectAllText(textBox);
}

void CenterForm(QWidget *window)
{
    if (!window)
        return;
    QWidget *frame = window;
    // An MDI child lives in a sub-window frame: move the frame.
    if (window->parentWidget() && window->parentWidget()->inherits("QMdiSubWindow"))
        frame = window->parentWidget();
    // A top-level window moves in screen coordinates, hence the screen's x and y are added below;
    // a child moves in its parent's coordinates, which start at 0.
    if (frame->isWindow()) {
        QScreen *screen = frame->screen() ? frame->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect area = screen->geometry();
        // The frame geometry includes title bar and borders, so the window is centred as the user
        // sees it.
        const QSize size = frame->frameGeometry().size();
        frame->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
        return;
    }
    if (QWidget *parent = frame->parentWidget()) {
        const QSize size = frame->size();
        frame->move((parent->width() - size.width()) / 2, (parent->height() - size.height()) / 2);
    }
}

void SetProgressRange(QProgressBar *bar, std::int16_t first, std::int16_t last)
{
    if (!bar)
        return;
    // Worked out as int, so 16-bit bounds cannot overflow. First 1 and last 10 give 10; first 5
    // and last 1 give -3, which is raised to 0 below.
    const int maximum = int(last) - int(first) + 1;
    bar->setMinimum(0);
    bar->setMaximum(std::max(maximum, 0));
    if (last > first)
        bar->setVisible(true);
}

void SetGridHeaders(FlexGrid *grid, int columns, const QString &specification)
{
    grid->setCols(columns);
    qsizetype start = 0;
    // Column 0 gets no header. With 4 columns, "Name?Date?" fills columns 1 and 2 and leaves
    // column 3 as it was.
    for (int col = 1; col < columns; ++col) {
        grid->setCol(col);
        const qsizetype end = start < specification.size() ? specification.indexOf(QLatin1Char('?'), start) : -1;
        if (end < 0)
            continue; // no closing "?": the header is left as it is
        grid->setTextMatrix(0, col, specification.mid(start, end - start));
        start = end + 1;
    }
}

void SetGridAlignment(FlexGrid *grid, const QString &specification)
{
    int col = 0;
    for (const QChar c : specification) {
        int code;
        if (c == QLatin1Char('<'))
            code = FlexGrid::AlignLeftCenter;
        else if (c == QLatin1Char('>'))
            code = FlexGrid::AlignRightCenter;
        else if (c == QLatin1Char('^'))
            code = FlexGrid::AlignCenterCenter;
        else
            continue;
        if (col < grid->Cols())
            grid->setColAlignment(col, code);
        // Only a marker moves on to the next column, so "<|>" aligns column 0 left and column 1
        // right.
        ++col;
    }
}

void FitGridWidth(FlexGrid *grid, int columns, std::int16_t visibleRows)
{
    int width = 0;
    for (int col = 0; col < columns; ++col)
        width += grid->ColWidth(col);
    // Widths of 1000 and 2000 with 20 rows, 15 of them visible, give 3310.
    width += visibleRows < grid->Rows() ? 310 : 50;
    grid->setWidth(width);
}
