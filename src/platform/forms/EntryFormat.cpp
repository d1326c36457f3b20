/*
 * Puts amounts into boxes and grid cells in one text form, and sizes grid columns and their window
 * to the texts. Typed text is parsed by Currency::fromTyped and cell text by Currency::fromText;
 * both come out through AmountText. Widths are measured from the texts present at the call, so
 * fill and format a grid before fitting it.
 */
#include "platform/forms/EntryFormat.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/Format.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>

namespace forms {

void showAmount(QLineEdit *box, Currency value) { setText(box, AmountText(value)); }

void showAmount(QLineEdit *box, const QString &text)
{
    if (text.trimmed().isEmpty()) {
        setText(box, QString());
        return;
    }
    const Currency::Typed t = Currency::fromTyped(text, QString());
    setText(box, t.ok() ? AmountText(t.value) : text);
}

bool formatTypedAmount(QLineEdit *box, const QString &boxName, QString *message)
{
    const QString text = box->text();
    if (text.trimmed().isEmpty())
        return true;
    const Currency::Typed t = Currency::fromTyped(text, boxName);
    if (!t.ok()) {
        if (message)
            *message = t.message;
        return false;
    }
    // Goes through setText, so Change runs when the text alters, as 1234.5 becoming 1,234.50.
    showAmount(box, t.value);
    return true;
}

void fitGridColumns(FlexGrid *grid, const QList<int> &columns)
{
    QList<int> cols = columns;
    if (cols.isEmpty())
        for (int c = 0; c < grid->Cols(); ++c)
            cols << c;
    const QFontMetrics body(grid->font());
    const QFontMetrics head(grid->horizontalHeader()->font());
    // Room for the cell's margins and grid line on both sides.
    const int pad = 2 * body.horizontalAdvance(QLatin1Char('0'));
    for (int c : cols) {
        // Width 0 marks a hidden column, which widening would bring into view.
        if (c < 0 || c >= grid->Cols() || grid->ColWidth(c) <= 0)
            continue;
        int want = 0;
        // Row 0 is measured in the header's font; a 50 pixel text with 7 pixel digits wants 50 +
        // 14 = 64.
        for (int r = 0; r < grid->Rows(); ++r) {
            const QString text = grid->TextMatrix(r, c);
            if (!text.isEmpty())
                want = std::max(want, (r == 0 ? head : body).horizontalAdvance(text) + pad);
        }
        grid->widenToFit(c, want);
    }
}

int widenWindowToGrid(FlexGrid *grid, const QList<QWidget *> &grow, const QList<QWidget *> &move)
{
    QWidget *w = grid->window();
    QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen || !w->isVisible() || w->isMaximized() || w->isFullScreen())
        return 0;
    grid->fitColumnsToContent();
    const QRect avail = screen->availableGeometry();
    const QRect frame = w->frameGeometry();
    // Columns needing 900 pixels in a 700 pixel grid lack 200; an 1800 pixel frame on a 1920 pixel
    // screen leaves 120, so 120 is added.
    const int by = std::min(grid->fittedWidth() - grid->width(), avail.width() - frame.width());
    if (by <= 0)
        return 0;
    resizeWindow(w, w->width() + by, w->height());
    for (QWidget *c : grow)
        c->resize(c->width() + by, c->height());
    for (QWidget *c : move)
        c->move(c->x() + by, c->y());
    // Widened to the right: back on the screen where it ran past its edge.
    const int over = frame.right() + by - avail.right();
    // FRAME predates the resize, hence BY added to its right edge above.
    if (over > 0)
        w->move(std::max(avail.left(), w->x() - over), w->y());
    // Fitted again, as the grid may be wider now than at the first fit.
    grid->fitColumnsToContent();
    return by;
}

void showGridAmounts(FlexGrid *grid, const QList<int> &columns)
{
    for (int c : columns) {
        if (c < 0 || c >= grid->Cols())
            continue;
        for (int r = 1; r < grid->Rows(); ++r)
            if (const auto amount = Currency::fromText(grid->TextMatrix(r, c).trimmed()))
                grid->setTextMatrix(r, c, AmountText(*amount));
    }
}

} // namespace forms
