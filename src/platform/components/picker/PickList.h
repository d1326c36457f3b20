#pragma once
// The modal list the components show when a code must be picked: a query's
// rows in columns, filtered by a search text.

#include "platform/components/picker/ListToPick.h"
#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace components {

// Shows the list modally and returns the index of the chosen row in
// list.rows, or -1 when nothing was chosen.
using PickHandler = std::function<int(const PickList &list)>;
// Replaces how lists are shown (tests script the choice); returns the old one.
// An empty handler restores the window frmListPicker.
PickHandler setPickHandler(PickHandler handler);
int pick(const PickList &list);

struct PickColumn {
    QString field;       // column of the query
    QString header;      // heading of the list
    bool amount = false; // money, shown "#,##0.00"
};

// Runs the query and lets the user choose one of its rows. A search text
// that equals the first column of exactly one row (trimmed, any letter case)
// chooses it without showing the list. The chosen row's columns by name, or
// nullopt when nothing was chosen. Without showEmpty a query without rows
// shows no list at all.
std::optional<QVariantMap> pickRow(db::Connection &connection, const QString &sql, const QString &caption,
                                   const QList<PickColumn> &columns, const QString &searchText,
                                   bool showEmpty = true);

} // namespace components
