#pragma once
// What the discount window reads for a computation and the commands of its
// save, in one place: the window hands over its grid and boxes, and the
// operation-sequence test sends exactly the same text.

#include "charges/discounts/DiscountComputation.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace db {
class Connection;
}

namespace discounts {

// Fills IN's rate table and lines from the rate and line procedures for
// visit IDNUM (the per-item preparation first, when IN asks per item).
void loadDiscountInput(db::Connection &c, DiscountInput &in, const QString &idNum, const QString &account,
                       const QString &qualifier);

// The grid's rows of a computation as the window shows them: each row's
// cells, a doctor's line carrying its doctor (the line's item) whatever the
// client keeps.
QList<QStringList> gridRows(const DiscountResult &result, const DiscountInput &in);

// A save as the window holds it when the clerk presses Save.
struct DiscountSave {
    QString idNum, hospNum, code, account, qualifier, room, employee;
    bool perItem = false, phicPnf = false, vatIncluded = false;
    QList<QStringList> grid; // the grid's rows, DiscountRow::ColumnCount cells each, as shown
    // The VAT boxes of the computation: the total and its four groups.
    Currency vat, pnfVat, nonPnfVat, arspVat, phSupplies;
};

struct DiscountSaved {
    QString refNum;                  // the save's reference ("D" + control number)
    Currency hospital, professional; // the discounts posted
    QList<std::pair<QString, Currency>> reversals; // the earlier discounts of the type taken back
};

// The save on C, inside the caller's transaction: the control number, the
// earlier discounts of the type taken back (one without a reference stops
// the save), the details (or per-item rows) and the doctors' lines, the VAT
// lines, the type's line, the receivable refresh.
DiscountSaved saveDiscount(db::Connection &c, const DiscountSave &s);

} // namespace discounts
