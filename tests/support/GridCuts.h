#pragma once
// Grid columns too narrow for what they show: a column whose header or a
// row in view needs more width than it has. The picture tools' survey tells
// them on standard error (GridSurvey.cpp); a window test asserts none.

#include <QList>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QModelIndex;
class QTableWidget;
class QWidget;

namespace testsupport {

struct CutColumn {
    QString grid;   // the grid's object name
    int column = 0; // the table's column (fixed columns included)
    int has = 0;    // its width in pixels
    int needs = 0;  // the width its widest text in view needs
    QString text;   // that text
};

// GRID's cut columns; hidden and zero-width columns are passed over.
QList<CutColumn> cutColumns(const QTableWidget *grid);
// Every shown grid's cut columns in WINDOW.
QList<CutColumn> cutGridColumns(const QWidget *window);
// One line a cut column, for a failed check's message.
QString describeCuts(const QList<CutColumn> &cuts);
// The text cell INDEX of VIEW shows: whole when it fits its column (no
// tool tip), else elided as the view elides it ("DELA CRUZ-SANT…" at the
// right end, "…SHIPPING CORP." from the left).
QString shownCellText(const QAbstractItemView *view, const QModelIndex &index);
// Every cell in view of WINDOW's shown grids that does not show its text
// from the start (whole, or cut at its right end), one line each: "grid
// row, column: shows X of Y".
QStringList cellsNotShownFromTheirStart(const QWidget *window);
// Whether a cell in view of WINDOW's shown grids holds TEXT.
bool gridShows(const QWidget *window, const QString &text);

} // namespace testsupport
