#pragma once
// A package deal as the package window shows it at the moment of a save,
// its figures, and the save itself: the commands that reverse the previous
// deal and post this one, sent in one transaction.

#include "platform/runtime/Currency.h"

#include <QString>
#include "platform/runtime/ProcCall.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace db {
class Connection;
}

namespace package {

// A row of the package list: the cover mark ("*" when a charge covers the
// item) and the item's cells as the grid shows them.
struct PackageItem {
    QString mark, revenueId, itemId, description, amount, quantity, groupCode;
};

// A row of the actual package: the grid's columns 1 to 9.
struct ActualCharge {
    QString revenueId, itemId, description, amount, quantity, refNum, carried, chargeDate, groupCode;
};

struct Deal {
    QString idNum, hospNum, room, accountNum, employeeCode;
    QString packageCode, packageName;
    Currency packageAmount; // P, the package's price
    bool chargeUnusedItems = false;
    std::vector<PackageItem> items;
    std::vector<ActualCharge> actual;
};

// C actual total, N items not covered, P package amount, D = C + N - P
// (positive: the items exceed the package amount, a discount).
struct Totals {
    Currency charged, notCharged, packageAmount, incomeDiscount;
};

// An in-patient admission number is all digits.
bool IsInPatient(const QString &idNum);
// Rows a grid keeps only so it is never empty.
bool IsBlank(const PackageItem &item);
bool IsBlank(const ActualCharge &charge);

Totals ComputeTotals(const Deal &deal);

// Which package items the visit's charges cover: an item charged under its
// revenue and code (Covered::ByCode), every item of a group a charge names
// (Covered::ByGroup, which wins). The window marks each covered item "*".
enum class Covered { No, ByCode, ByGroup };
std::vector<Covered> CoveredItems(const std::vector<PackageItem> &items, const std::vector<ActualCharge> &actual);
// The items with their marks set from CoveredItems.
void MarkCoveredItems(Deal &deal);

// What keeps the deal from being saved, "" when nothing does: no package,
// an amount or a quantity that is no number.
QString CheckDeal(const Deal &deal);

// The charge date of a grid row as the package rows store it,
// "mm/dd/yyyy hh:mm:ss"; "" when the cell is empty.
QString ChargeDateText(const QString &cell);

// The save's commands in order, with SLIP as the charge slip of its lines.
ProcCalls SaveCommands(const Deal &deal, const QString &slip);

// Checks the deal, then in one transaction draws the slip (DRAWSLIP runs
// inside it, so a failure gives the number back) and sends every command.
// Throws db::Error (nothing written) on a refusal or a database error.
void SaveDeal(db::Connection &connection, const Deal &deal, const std::function<QString()> &drawSlip);

} // namespace package
