#pragma once
// How entry boxes and grids show what the user typed or the program loaded:
// amounts in "#,##0.00" (read back by Currency's one parser, so a grouped
// amount reads as typed), and grid columns wide enough for their texts.

#include "platform/runtime/Currency.h"
#include "platform/runtime/Format.h"

#include <QList>
#include <QString>

class FlexGrid;
class QLineEdit;

namespace forms {

// BOX shows VALUE as AmountText (as setText: its Change handlers run).
void showAmount(QLineEdit *box, Currency value);
// BOX shows TEXT as AmountText when it reads as an amount (two decimals at
// most), else as it stands; a blank text leaves the box blank.
void showAmount(QLineEdit *box, const QString &text);
// Rewrites the amount typed into BOX as AmountText; a blank box stays
// blank. False, with the box unchanged and *MESSAGE naming BOXNAME, when
// the text is no amount.
bool formatTypedAmount(QLineEdit *box, const QString &boxName, QString *message = nullptr);

// Widens each column of GRID (all when COLUMNS is empty) to its widest text,
// header included; a column is never narrowed, a hidden one stays hidden.
void fitGridColumns(FlexGrid *grid, const QList<int> &columns = {});
// Widens GRID's window by what GRID's columns lack to be shown whole
// (FlexGrid::fittedWidth), as far as the screen's free width allows, and
// keeps the window on the screen: each of GROW (the grid's frame, the grid
// or the control that holds it) widens as much, each of MOVE (what stands
// right of it) moves right as much. Never narrows; returns the pixels added.
int widenWindowToGrid(FlexGrid *grid, const QList<QWidget *> &grow, const QList<QWidget *> &move);
// Rewrites each cell below GRID's header row in COLUMNS that reads as an
// amount (the program's loaded figures) as AmountText; any other text is
// left as it stands, a column the grid lacks is passed over.
void showGridAmounts(FlexGrid *grid, const QList<int> &columns);

} // namespace forms
