#pragma once
// Control helpers that windows call from their got-focus and activation
// handlers, and the layout of a list grid from compact specification texts.

#include <cstdint>

class QWidget;
class QProgressBar;
class QString;
class FlexGrid;

// Selects the whole text of a text box (QLineEdit, QTextEdit,
// QPlainTextEdit, a spin box or an editable combo box); other widgets are
// left alone.
void SelectAllText(QWidget *textBox);
// The same as SelectAllText.
void HighlightText(QWidget *textBox);
// Moves the window, size unchanged, to the middle of its screen. A window
// inside a parent (an MDI child) is centred in its parent instead.
void CenterForm(QWidget *window);
// Minimum 0, maximum last - first + 1; shows the bar when last > first
// (never hides it).
void SetProgressRange(QProgressBar *bar, std::int16_t first, std::int16_t last);
// Cols := columns; the "?"-terminated pieces of `specification` become the
// headers (row 0) of columns 1, 2, ...; a piece without its "?" is not
// written; the current column is left at the last column handled.
void SetGridHeaders(FlexGrid *grid, int columns, const QString &specification);
// "<" left, ">" right, "^" centre for columns 0, 1, ... in turn; other
// characters are skipped; markers beyond the last column are ignored.
void SetGridAlignment(FlexGrid *grid, const QString &specification);
// Width := sum of ColWidth(0..columns-1) + 310 twips when visibleRows is
// less than Rows (room for the scroll bar), else + 50.
void FitGridWidth(FlexGrid *grid, int columns, std::int16_t visibleRows);
