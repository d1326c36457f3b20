/*
 * Runs a search-and-pick window whose statement, code column and caption come from the derived
 * class. Choose loads it unseen, and Form_Load calls FillList, which fills the grid and flags a
 * lone usable row as an exact match. With a match Choose returns that code at once; otherwise the
 * window is shown modally until Select or a cancel unloads it. The result travels in LookupValue,
 * which lives outside the class, so it outlasts the unload and stays empty after a cancel.
 */
#include "lookup/LookupGridForm.h"

#include "app/AppGlobals.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ListCells.h"
#include "platform/forms/Ui.h"

#include <QHeaderView>

using namespace forms;

LookupGridForm::LookupGridForm()
{
    setKeyPreview(true);
}

void LookupGridForm::build()
{
    setClientSize(6900, 5100);
    add<QLabel>("Label1", "Search", 120, 150, 750, 255);
    auto *search = add<QLineEdit>("txtSearch", 900, 120, 5280, 315);
    auto *find = add<QPushButton>("cmdSearch", "", 6240, 90, 480, 375);
    find->setToolTip(QStringLiteral("Search"));
    auto *grid = add<FlexGrid>("grdLookup", 120, 600, 6600, 3720);
    grid->setFixedCols(0);
    grid->setSelectByRow(true);
    auto *cancel = addAt<QPushButton>("cmdOptions", 0, "&Cancel", 5520, 4500, 1200, 420);
    addAt<QPushButton>("cmdOptions", 1, "&Select", 4200, 4500, 1200, 420);
    setCausesValidation(cancel, false);

    onClick(find, [this] { cmdSearch_Click(); });
    onGotFocus(search, [this] { setDefault(cmdSearch); });
    onLostFocus(search, [this] { cmdSearch->setDefault(false); });
    onKeyPress(search, [](int &KeyAscii) {
        // Only a to z are raised, for example 97 to 65; digits and accented letters pass as typed.
        if (KeyAscii >= 'a' && KeyAscii <= 'z')
            KeyAscii -= 32;
    });
    onKeyDown(search, [this](int &KeyCode, Qt::KeyboardModifiers) {
        if (KeyCode == Qt::Key_Down) {
            KeyCode = 0;
            if (grdLookup->isEnabled())
                grdLookup->setFocus();
        } else if (KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter) {
            KeyCode = 0;
            cmdSearch_Click();
        }
    });
    onGotFocus(grid, [this] { setDefault(cmdOptions(1)); });
    onLostFocus(grid, [this] { cmdOptions(1)->setDefault(false); });
    onDblClick(grid, [this] { Select(); });
    onKeyDown(grid, [this](int &KeyCode, Qt::KeyboardModifiers) {
        if (KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter) {
            KeyCode = 0;
            Select();
        } else if (KeyCode == Qt::Key_Backspace) {
            KeyCode = 0;
            // Backspace in the grid shortens the search text without a new search: "ASPI" becomes
            // "ASP" and the focus stays on the list.
            const QString t = Text(txtSearch).trimmed();
            if (!t.isEmpty())
                setText(txtSearch, t.left(t.size() - 1));
        } else if (KeyCode >= Qt::Key_A && KeyCode <= Qt::Key_Z) {
            // A letter typed on the list starts a new search text: it replaces the old one, and
            // the cursor is put behind it so that typing goes on from there.
            const QString letter(QChar('A' + (KeyCode - Qt::Key_A)));
            KeyCode = 0;
            txtSearch->setFocus();
            setText(txtSearch, letter);
            txtSearch->setCursorPosition(1);
        }
    });
    onClick(cmdOptions, [this](int Index) {
        if (Index == 1)
            Select();
        else
            unload();
    });
}

// Clears every button before marking one, so that Enter follows the focus: Search while in the
// text box, Select while in the grid.
void LookupGridForm::setDefault(QPushButton *button)
{
    for (int i : cmdOptions.indexes())
        cmdOptions(i)->setDefault(false);
    cmdSearch->setDefault(false);
    button->setDefault(true);
}

// Starts each load from a clean result. The search box is filled before FillList runs, since
// FillList may replace SearchString with the code it found.
void LookupGridForm::Form_Load()
{
    m_loadedOnce = false;
    blnExactMatch = false;
    LookupValue.clear();
    setCaption(windowCaption());
    setText(txtSearch, SearchString);
    cmdOptions(1)->setDefault(true);
    FillList(SearchString);
    m_loadedOnce = true;
}

// An activation that comes before Form_Load has finished leaves the focus alone.
void LookupGridForm::Form_Activate()
{
    if (m_loadedOnce)
        txtSearch->setFocus();
}

void LookupGridForm::Form_KeyDown(int &KeyCode, Qt::KeyboardModifiers)
{
    if (KeyCode == Qt::Key_Escape) {
        KeyCode = 0;
        unload();
    }
}

void LookupGridForm::Form_Unload(bool &)
{
    m_rows = db::Recordset();
    m_hasRows = false;
}

// A window still loaded is unloaded first, so that load() runs Form_Load again with the new search
// text and type. Both fields must be set before load(), because the list is read inside it.
QString LookupGridForm::Choose(const QString &search, std::int16_t lookupType)
{
    if (isLoaded())
        unload();
    SearchString = search;
    LookupType = lookupType;
    load();
    if (blnExactMatch) {
        LookupValue = SearchString;
        unload();
    } else {
        showModal();
    }
    return LookupValue;
}

bool LookupGridForm::FillList(const QString &search)
{
    try {
        db::Recordset rows = SharedConnection().execute(db::HandWritten(statement(search)));
        FlexGrid *grid = grdLookup;
        const bool found = rows.recordCount() > 0;
        // One row is a choice only when its code names an item, as Select
        // would take it.
        if (found && rows.recordCount() == 1 && codeColumn() < rows.fieldCount()
            && isValidCode(rows.value(codeColumn()).toString())) {
            blnExactMatch = true;
            // Form_Load passes SearchString itself as the search argument, so from here on that
            // argument may read as the code. It is used below only when no row was found.
            SearchString = rows.value(codeColumn()).toString();
        }
        grid->setEnabled(found);
        setEnabled(cmdOptions(1), found);
        grid->setDataSource(rows);
        setEmptyListNote(grid, found ? QString() : NothingFoundNote(search));
        grid->setColWidth(0, 4200);
        if (found) {
            grid->setRow(1);
            grid->setCol(0);
        }
        m_rows = rows;
        m_hasRows = found;
        return found;
    } catch (const db::Error &e) {
        // When the statement itself fails, the former list and m_hasRows stay as they were, and
        // false sends the focus back to the search box.
        MsgBox(e.message());
        return false;
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()));
        return false;
    }
}

void LookupGridForm::cmdSearch_Click()
{
    if (FillList(Text(txtSearch)))
        grdLookup->setFocus();
    else
        txtSearch->setFocus();
}

// Takes the current row's code and closes. In the refused cases it returns without a message and
// the window stays open.
void LookupGridForm::Select()
{
    FlexGrid *grid = grdLookup;
    // Only a row of the list, with a code that names an item, is a choice.
    if (!m_hasRows || !grid->isEnabled() || grid->Row() < grid->FixedRows()
        || codeColumn() >= grid->Cols())
        return;
    const QString code = grid->TextMatrix(grid->Row(), codeColumn());
    if (!isValidCode(code))
        return;
    LookupValue = code;
    unload();
}
