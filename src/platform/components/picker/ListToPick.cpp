/*
 * Filters the rows of a pick list by a search text and returns indices into list.rows in ascending
 * order, each row at most once however many cells match.
 */
#include "platform/components/picker/ListToPick.h"

namespace components {

QList<int> matchingRows(const PickList &list, const QString &searchText)
{
    QList<int> out;
    const QString text = searchText.trimmed();
    for (int i = 0; i < list.rows.size(); ++i) {
        if (text.isEmpty()) {
            out.append(i);
            continue;
        }
        for (const QString &cell : list.rows[i]) {
            if (cell.contains(text, Qt::CaseInsensitive)) {
                out.append(i);
                break;
            }
        }
    }
    return out;
}

} // namespace components
