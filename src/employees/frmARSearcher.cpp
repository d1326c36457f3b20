/*
 * Shows a searchable list and returns the row picked. The caller sets Query, Criteria and
 * SearchCaption, shows the window modally, then reads ResultCode and Description if Valid is true.
 * Typing reruns the query through FillList(), while moving in the list copies the row's name back
 * to the search box. m_typed and m_filling keep these two directions from setting each other off.
 */
#include "employees/frmARSearcher.h"

#include "app/AppGlobals.h"
#include "lookup/frmSearchCompany.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/flexgrid/FlexGrid.h"

#include <QApplication>

using namespace forms;

frmARSearcher::frmARSearcher() { setKeyPreview(true); }

void frmARSearcher::build()
{
    setCaption(QStringLiteral("Search"));
    setClientSize(6900, 5700);
    add<QLabel>("lblSTitle", QString(), 135, 105, 6600, 420)->setStyleSheet(
        QStringLiteral("font-size: 14pt; font-weight: bold; color: #8a8a8a"));
    add<QLabel>("lblTitle", QString(), 120, 90, 6600, 420)->setStyleSheet(
        QStringLiteral("font-size: 14pt; font-weight: bold; color: #1f3f7f"));
    add<QLabel>("lblHospital", QString(), 120, 540, 6600, 255);
    auto *search = add<QLineEdit>("txtSearchStr", 120, 840, 6660, 315);
    auto *frame = add<QGroupBox>("fraDispWinFrame", QStringLiteral("Records List"), 120, 1260, 6660, 3660);
    auto *list = add<FlexGrid>("grdDispWindow", 120, 270, 6420, 3270, frame);
    list->setSelectByRow(true);
    add<QPushButton>("cmdSelect", QStringLiteral("&Select"), 4200, 5100, 1200, 420);
    auto *cancel = add<QPushButton>("cmdCancel", QStringLiteral("&Cancel"), 5580, 5100, 1200, 420);
    setCausesValidation(cancel, false);

    onGotFocus(search, [this] { txtSearchStr->selectAll(); });
    onKeyPress(search, [](int &KeyAscii) { KeyAscii = QChar(KeyAscii).toUpper().unicode(); });
    onKeyDown(search, [this](int &KeyCode, Qt::KeyboardModifiers) {
        FlexGrid *g = grdDispWindow;
        if (KeyCode == Qt::Key_Down) {
            KeyCode = 0;
            // Row 0 is the heading, so the target is at least 1: a top row of 0 gives row 1, a
            // list scrolled to row 7 gives row 7.
            if (g->Rows() > 1)
                g->setRow(std::max(1, g->TopRow()));
            g->setFocus();
        } else if (KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter) {
            // Enter picks the top visible row, whichever row was current before. With an empty
            // list the key is left alone.
            if (g->Rows() > 1) {
                KeyCode = 0;
                g->setRow(std::max(1, g->TopRow()));
                cmdSelect_Click();
            }
        } else {
            // A key comes before the text change it causes, so this flag tells the change handler
            // that the user typed.
            m_typed = true;
        }
    });
    onChange(search, [this] {
        if (!m_typed)
            return;
        FillList(txtSearchStr->text().trimmed());
        m_typed = false;
    });
    connect(list, &FlexGrid::RowColChange, this, [this] {
        // FillList() moves the row itself; without this check that move would overwrite what the
        // user is typing.
        if (m_filling)
            return;
        m_typed = false;
        FlexGrid *g = grdDispWindow;
        if (g->Row() >= 1 && g->Row() < g->Rows())
            setText(txtSearchStr, g->TextMatrix(g->Row(), 1), Events::Suppress);
    });
    connect(list, &FlexGrid::DblClick, this, [this] {
        // Select is disabled while the list is empty, and a double-click or Enter in the list
        // respects that too.
        if (Enabled(cmdSelect))
            cmdSelect_Click();
    });
    connect(list, &FlexGrid::KeyPress, this, [this](int &KeyAscii) {
        if (KeyAscii == 13 && Enabled(cmdSelect)) {
            KeyAscii = 0;
            cmdSelect_Click();
        }
    });
    onClick(cmdSelect.get(), [this] { cmdSelect_Click(); });
    onClick(cancel, [this] {
        Valid = false;
        unload();
    });
}

void frmARSearcher::Form_Load()
{
    // The window object can be shown again for another search, so the previous outcome is cleared
    // before the first fill.
    Valid = false;
    m_selected = false;
    m_typed = false;
    FillList(Criteria);
    setText(lblHospital, Company);
    setCaption(SearchCaption);
    setCaption(lblTitle, SearchCaption);
    setCaption(lblSTitle, SearchCaption);
    FlexGrid *g = grdDispWindow;
    if (g->Rows() > 1)
        g->setRow(1);
    // Column 1 holds the name; the limit covers a result with a single column.
    g->setCol(std::min(1, g->Cols() - 1));
    const int widths[] = {200, 4150, 2000};
    for (int c = 0; c < 3 && c < g->Cols(); ++c)
        g->setColWidth(c, widths[c]);
    // Comes last because setting the row above can run the row handler, which would leave that
    // row's name in the box instead of the caller's text.
    setText(txtSearchStr, Criteria, Events::Suppress);
}

void frmARSearcher::Form_Activate()
{
    txtSearchStr->setFocus();
}

void frmARSearcher::Form_KeyDown(int &KeyCode, Qt::KeyboardModifiers)
{
    if (KeyCode == Qt::Key_Escape) {
        KeyCode = 0;
        Valid = false;
        unload();
    }
}

void frmARSearcher::Form_KeyPress(int &KeyAscii)
{
    QWidget *focus = QApplication::focusWidget();
    // Only text boxes and non-flat buttons get the entry filter. In the list, Enter passes through
    // unchanged to the grid's own handler, which selects the row.
    if (qobject_cast<QLineEdit *>(focus) || (qobject_cast<QPushButton *>(focus) && !qobject_cast<QPushButton *>(focus)->isFlat()))
        EntryKeyFilter(KeyAscii);
}

void frmARSearcher::Form_Unload(bool &)
{
    // Closed without Select (close box, Esc, Cancel): no choice.
    if (!m_selected)
        Valid = false;
}

void frmARSearcher::FillList(const QString &SearchText)
{
    // Each fill queries the server again, so the filtering is done there and not in the grid.
    db::Recordset rs = SharedConnection().execute(frmSearchCompany::expandQuery(Query, SearchText));
    FlexGrid *g = grdDispWindow;
    // A filling is no move of the user's: the search box keeps what was typed.
    m_filling = true;
    g->setFixedCols(1);
    g->setDataSource(rs);
    if (g->Rows() > 1)
        g->setRow(1);
    m_filling = false;
    setEnabled(cmdSelect, g->Rows() > 1);
}

void frmARSearcher::cmdSelect_Click()
{
    FlexGrid *g = grdDispWindow;
    const int row = g->Row();
    // The code is read from column 2, so a result with fewer than three columns cannot be chosen
    // from; the window then stays open.
    if (row < 1 || row >= g->Rows() || g->Cols() < 3)
        return;
    ResultCode = g->TextMatrix(row, 2);
    Description = g->TextMatrix(row, 1);
    Valid = true;
    // Has to be set before unload(), because Form_Unload() resets Valid when no selection was
    // marked.
    m_selected = true;
    unload();
}
