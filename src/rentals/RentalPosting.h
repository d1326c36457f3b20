#pragma once
// What the rental windows share: amounts as the clerk reads and types them,
// the command that posts one assessment line, and a save of several lines
// as one transaction on the shared connection.

#include "platform/runtime/Currency.h"
#include "platform/runtime/Format.h"
#include "rentals/RentalCommands.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "lookup/ctlGrid.h"
class QDateEdit;
namespace db {
class Recordset;
}

namespace rentals {

// A grid cell or box as an amount: blank is 0; "1,500.50" is 1500.5.
// Not an amount: the message names the box and the cell is not posted.
Currency::Typed typedAmount(const QString &text, const QString &box);
// An amount a line posts: as typedAmount, but in whole cents and not below
// zero ("12.345" and "-500" are refused with a message naming the box).
// The withholding ("WT", MAYBENEGATIVE) is taken off the rental: it may be
// below zero (the server keeps it within the month's rental).
Currency::Typed postedAmount(const QString &text, const QString &box, bool mayBeNegative = false);

// The command of one assessment line, by the signed-in user.
ProcCall saveCommand(const QString &procedure, const Line &line);

// Runs COMMANDS in one transaction; on a failure everything is rolled back
// and the error is returned (empty on success).
QString postAll(const ProcCalls &commands);

// Empties a grid to its header row and one blank row of COLS columns.
void clearGrid(ctlGrid *grid, int cols);
// Emptied, then headers, widths, locks and filters; names left, amounts right.
void setUpGrid(ctlGrid *grid, const ctlGrid::ColumnSpec *columns, int cols);

// A procedure column shown from grid column 1 on: a text, or an amount.
struct Source {
    const char *column;
    bool amount;
};
// Row k of the record set into grid row k (the grid grows as needed).
void fillGrid(ctlGrid *grid, db::Recordset &rs, const Source *sources, int count);

} // namespace rentals
