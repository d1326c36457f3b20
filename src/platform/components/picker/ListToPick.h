#pragma once
// What a pick list shows: its rows in columns, and the rows a search text
// keeps. Below the window that shows it and the calls that ask for a pick.

#include <QList>
#include <QString>
#include <QStringList>

namespace components {

struct PickList {
    QString caption;
    QStringList headers;
    QList<QStringList> rows;
    QString searchText;       // the list opens filtered by it
    QList<int> amountColumns; // shown right-aligned
};

// The rows of `list` that hold the search text in any cell (any letter case);
// all rows for an empty or blank text.
QList<int> matchingRows(const PickList &list, const QString &searchText);

} // namespace components
