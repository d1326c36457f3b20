/*
 * Shows a PickList in a modal window and leaves the chosen row's index in SelectedIndex. The
 * caller sets List before showing; Form_Load then sets up the columns and the search text, and
 * refill rebuilds the items on load and whenever the search text changes. Button, double-click and
 * Enter all end in cmdSelect_Click, while cancelling unloads with SelectedIndex still -1.
 */
#include "platform/components/picker/frmListPicker.h"

#include "platform/forms/Controls.h"
#include "platform/forms/ListCells.h"

#include <QHeaderView>

using namespace forms;

frmListPicker::frmListPicker()
{
    setKeyRules(NoApostrophe | UpperCase | EscCloses);
    setResizable(true);
}

void frmListPicker::build()
{
    setCaption(QStringLiteral("Search"));
    setClientSize(8400, 5400);
    add<QLineEdit>(QStringLiteral("txtSearch"), 120, 120, 8160, 315);
    auto *list = add<QTreeWidget>(QStringLiteral("lvwList"), 120, 540, 8160, 4200);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    add<QPushButton>(QStringLiteral("cmdSelect"), 5760, 4860, 1200, 375)->setText(QStringLiteral("&Select"));
    auto *cancel = add<QPushButton>(QStringLiteral("cmdCancel"), 7080, 4860, 1200, 375);
    cancel->setText(QStringLiteral("&Cancel"));
    setCausesValidation(cancel, false);
    setDownMovesFocus(QStringLiteral("txtSearch"), QStringLiteral("lvwList"));
    onChange(txtSearch, [this] { refill(); });
    onClick(cmdSelect, [this] { cmdSelect_Click(); });
    onClick(cmdCancel, [this] { unload(); });
    onDblClick(lvwList, [this] { cmdSelect_Click(); });
}

void frmListPicker::Form_Load()
{
    // Clears the choice of an earlier showing, so that closing without a selection reports -1.
    SelectedIndex = -1;
    if (!List.caption.isEmpty())
        setCaption(List.caption);
    lvwList->setColumnCount(int(List.headers.size()));
    lvwList->setHeaderLabels(List.headers);
    for (int c : List.amountColumns)
        lvwList->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    {
        Quiet q(this);
        txtSearch->setText(List.searchText);
    }
    // Needed even for an empty search text, because setting a line edit to the text it already
    // holds signals no change.
    refill();
}

void frmListPicker::refill()
{
    QTreeWidget *list = lvwList;
    list->clear();
    for (int row : components::matchingRows(List, txtSearch->text())) {
        auto *item = new QTreeWidgetItem(List.rows[row]);
        // Filtering shifts positions, so the item carries its index in List.rows: if only rows 2
        // and 5 match, the second item holds 5.
        item->setData(0, Qt::UserRole, row);
        for (int c : List.amountColumns)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        list->addTopLevelItem(item);
    }
    // Making the first match current lets Enter choose it without a visit to the list.
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
    cmdSelect->setEnabled(list->topLevelItemCount() > 0);
    // Descriptions whole where the list has room, every column in view.
    fitColumnsToContent(list);
    setEmptyListNote(list, list->topLevelItemCount() > 0 ? QString() : NothingFoundNote(txtSearch->text()));
}

void frmListPicker::Form_Resize()
{
    // Shown now: fitted again in the list's real area.
    if (isLoaded())
        fitColumnsToContent(lvwList);
}

void frmListPicker::Form_KeyPress(int &KeyAscii)
{
    if (KeyAscii == 13) {
        // Zeroed so the key counts as handled; with no matches cmdSelect_Click does nothing and
        // the window stays open.
        KeyAscii = 0;
        cmdSelect_Click();
        return;
    }
    Form::Form_KeyPress(KeyAscii);
}

void frmListPicker::cmdSelect_Click()
{
    QTreeWidgetItem *item = lvwList->currentItem();
    if (!item)
        return;
    // Stored before unloading, since the caller reads it once the modal showing ends.
    SelectedIndex = item->data(0, Qt::UserRole).toInt();
    unload();
}
