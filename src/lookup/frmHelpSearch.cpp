/*
 * Fills a grid from a list query, moves the highlight as text is typed and hands the chosen row
 * back in public fields. Form_Load reads GetCaption, SQL_Command and SearchString, so the caller
 * sets them before the form loads. Row 0 holds the headers, column 1 the code and column 2 the
 * description. m_hasRows tells real rows from the blank placeholder grid, and m_selected tells
 * Form_Unload whether Select closed the window.
 */
#include "lookup/frmHelpSearch.h"

#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/forms/ListCells.h"
#include "platform/runtime/Like.h"
#include "platform/runtime/TextFunctions.h"

#include <QGroupBox>

using namespace forms;

frmHelpSearch::frmHelpSearch()
{
    setKeyPreview(true);
}

void frmHelpSearch::build()
{
    setCaption(QStringLiteral("Help Search"));
    setClientSize(7200, 5700);
    add<QLabel>("lblCaption", "", 120, 90, 6960, 330);
    add<QLabel>("Label1", "Search:", 120, 540, 900, 255);
    auto *search = add<QLineEdit>("txtSearch", 1080, 510, 6000, 315);
    auto *frame = add<QGroupBox>("Frame1", "", 120, 930, 6960, 4020);
    auto *grid = add<FlexGrid>("gridRecord", 90, 180, 6780, 3750, frame);
    grid->setSelectByRow(true);
    auto *select = add<QPushButton>("cmdSelect", "&Select", 4560, 5130, 1200, 420);
    auto *cancel = add<QPushButton>("cmdCancel", "&Cancel", 5880, 5130, 1200, 420);
    setCausesValidation(cancel, false);

    onChange(search, [this] { Search(); });
    onKeyPress(search, [](int &KeyAscii) {
        // 'b' (98) becomes 'B' (66); characters outside a to z pass unchanged.
        if (KeyAscii >= 'a' && KeyAscii <= 'z')
            KeyAscii -= 32;
    });
    onKeyDown(search, [this](int &KeyCode, Qt::KeyboardModifiers) {
        if (KeyCode == Qt::Key_Down) {
            KeyCode = 0;
            FlexGrid *g = gridRecord;
            g->setFocus();
            highlightRow(g->Row());
        } else if (KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter) {
            KeyCode = 0;
            Select();
        }
    });
    onDblClick(grid, [this] { Select(); });
    onKeyDown(grid, [this](int &KeyCode, Qt::KeyboardModifiers) {
        FlexGrid *g = gridRecord;
        if (KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter) {
            KeyCode = 0;
            Select();
        } else if ((KeyCode == Qt::Key_Up || KeyCode == Qt::Key_PageUp) && g->Row() <= 1) {
            // Up or Page Up on the first data row has no row to move to, so focus returns to the
            // search box.
            KeyCode = 0;
            txtSearch->setFocus();
        }
    });
    onClick(select, [this] { Select(); });
    onClick(cancel, [this] { Cancel(); });
}

std::optional<db::Recordset> frmHelpSearch::Load_GridRecord()
{
    db::Recordset rs = SharedConnection().execute(db::HandWritten(SQL_Command));
    if (rs.recordCount() == 0)
        return std::nullopt;
    return rs;
}

void frmHelpSearch::Form_Load()
{
    m_selected = false;
    setCaption(lblCaption, GetCaption);
    FlexGrid *g = gridRecord;
    const auto rows = Load_GridRecord();
    // The row count can't show this later: the placeholder grid below also has a row 1.
    m_hasRows = rows.has_value();
    if (rows) {
        g->setDataSource(*rows);
    } else {
        g->setRows(2);
        g->setCols(3);
    }
    setEmptyListNote(g, rows ? QString() : NothingFoundNote(SearchString));
    // Filled last, so that a Search set off by the change finds the grid and m_hasRows ready.
    setText(txtSearch, SearchString.toUpper());
}

void frmHelpSearch::Form_KeyDown(int &KeyCode, Qt::KeyboardModifiers)
{
    if (KeyCode == Qt::Key_Escape) {
        KeyCode = 0;
        Cancel();
    }
}

void frmHelpSearch::Form_Unload(bool &)
{
    // Closed without Select (close box, Esc, Cancel): no choice.
    if (!m_selected)
        isSelectOk = false;
}

void frmHelpSearch::highlightRow(int row)
{
    FlexGrid *g = gridRecord;
    // Row 0 is the header, and the selection starts in column 1, so at least two columns are
    // needed.
    if (row < 1 || row >= g->Rows() || g->Cols() < 2)
        return;
    g->setRow(row);
    g->setCol(1);
    g->setColSel(g->Cols() - 1);
    g->setTopRow(row);
}

void frmHelpSearch::Search()
{
    FlexGrid *g = gridRecord;
    if (!m_hasRows || g->Cols() < 3)
        return;
    // "ab" gives "AB*", compared with the upper-cased description; an empty box gives "*", which
    // matches the first row.
    const QString pattern = Text(txtSearch).toUpper() + QLatin1Char('*');
    for (int r = 1; r < g->Rows(); ++r) {
        if (Like(UpperTrim(g->TextMatrix(r, 2)), pattern)) {
            highlightRow(r);
            return;
        }
    }
    // The highlight stays where it was: say why.
    ShowHint(txtSearch, NothingFoundNote(Text(txtSearch)));
}

void frmHelpSearch::Select()
{
    FlexGrid *g = gridRecord;
    // Only a row of the list with a code is a choice.
    if (!m_hasRows || g->Row() < 1 || g->Cols() < 3)
        return;
    const QString c = UpperTrim(g->TextMatrix(g->Row(), 1));
    // A row with a blank code is refused and the window stays open.
    if (c.isEmpty())
        return;
    code = c;
    Description = UpperTrim(g->TextMatrix(g->Row(), 2));
    isSelectOk = true;
    // Must be set before unload(), or Form_Unload would turn isSelectOk back to false.
    m_selected = true;
    unload();
}

void frmHelpSearch::Cancel()
{
    // code and Description keep their earlier values, so the caller must test isSelectOk first.
    isSelectOk = false;
    unload();
}
