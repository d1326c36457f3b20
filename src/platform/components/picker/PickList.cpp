/*
 * Turns a query into a choice of one row. pickRow reads the whole record set into two parallel
 * lists, full records and displayed cells, then either settles on a single exact match or passes
 * the cells to pick. That calls the installed handler, or shows the modal window when there is
 * none, and the index returned selects the full record.
 */
#include "platform/components/picker/PickList.h"

#include "platform/components/picker/frmListPicker.h"
#include "platform/runtime/Format.h"

namespace components {

namespace {
PickHandler &handlerSlot()
{
    static PickHandler h;
    return h;
}

int showPicker(const PickList &list)
{
    auto &f = forms::get<frmListPicker>();
    f.List = list;
    f.SelectedIndex = -1;
    f.showModal();
    return f.SelectedIndex;
}
} // namespace

PickHandler setPickHandler(PickHandler handler)
{
    // Moving from a std::function leaves it in an unspecified state, so the slot must be assigned
    // straight afterwards, even with an empty handler.
    PickHandler old = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return old;
}

int pick(const PickList &list)
{
    if (handlerSlot())
        return handlerSlot()(list);
    return showPicker(list);
}

std::optional<QVariantMap> pickRow(db::Connection &connection, const QString &sql, const QString &caption,
                                   const QList<PickColumn> &columns, const QString &searchText, bool showEmpty)
{
    db::Recordset rs = connection.execute(db::HandWritten(sql));
    QList<QVariantMap> records;
    PickList list;
    list.caption = caption;
    list.searchText = searchText.trimmed();
    for (const PickColumn &c : columns) {
        // The header count before the append is this column's index: an amount in third place
        // records 2.
        if (c.amount)
            list.amountColumns.append(int(list.headers.size()));
        list.headers.append(c.header);
    }
    const QString key = searchText.trimmed();
    QList<int> exact;
    for (; !rs.eof(); rs.moveNext()) {
        QVariantMap record;
        for (int i = 0; i < rs.fieldCount(); ++i)
            record.insert(rs.fieldName(i), rs.value(i));
        QStringList cells;
        for (const PickColumn &c : columns)
            cells.append(c.amount ? AmountText(Currency::fromVariant(rs.value(c.field)))
                                  : rs.text(c.field).trimmed());
        // Only the first column counts as the code. Two rows with the same code leave two entries
        // here, so the list is shown instead of guessing.
        if (!key.isEmpty() && !cells.isEmpty() && cells.first().compare(key, Qt::CaseInsensitive) == 0)
            exact.append(int(records.size()));
        records.append(record);
        list.rows.append(cells);
    }
    if (exact.size() == 1)
        return records[exact.first()];
    if (records.isEmpty() && !showEmpty)
        return std::nullopt;
    const int chosen = pick(list);
    if (chosen < 0 || chosen >= records.size())
        return std::nullopt;
    return records[chosen];
}

} // namespace components
