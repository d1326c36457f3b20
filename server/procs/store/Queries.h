#pragma once
// What a procedure's queries share: a column's text, the first value of a
// query, a row set of one row, an amount as a MONEY column takes it, and the
// refusal of a ledger line. Beside the argument readers (ProcArgs.h), which
// read what the caller sent; these read and write what the tables hold.

#include "server/ProcRegistry.h"
#include "server/core/Money.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace srv::store {

// A column's text, empty for NULL.
QString str(const QVariant &v);
// The same of a row set's cell: a text cell's text shared, not copied.
QString str(const Cell &c);

// First row's first column, or a null QVariant when there is no row.
QVariant scalar(ProcContext &ctx, const QString &sql, const QVariantList &params = {});

// A result set of one row.
ResultSet oneRow(const QStringList &columns, const QVariantList &values);

// The amount as the value bound into a MONEY column (see moneyStored).
QVariant moneyValue(Money m);

// Refuses a ledger line in the rules of the one guarded insert, which run
// under whichever procedure posts it: the engine labels the refusal with it.
[[noreturn]] void refuseLine(const QString &problem);

} // namespace srv::store
