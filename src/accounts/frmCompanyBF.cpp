/*
 * Shows a company list beside the record of the selected row, for reading only. Activating the
 * form reloads the list; the search box and the grid's keys then move the selection, and
 * ShowSelectedCompany reads the full record by the code in that row. The handlers share the grid's
 * current row as their state. Row 0 is the heading, so companies run from row 1 to LastRow.
 */
#include "accounts/frmCompanyBF.h"

#include "accounts/MasterFileCommon.h"
#include "app/ModCompany.h"
#include "app/ModControls.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Twips.h"
#include "platform/forms/Ui.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QGroupBox>

#include <algorithm>

using namespace forms;

namespace {

// One entry drives both the building of a box and its filling, so a field is added by adding an
// entry. A null label marks a box that sits beside a code box and shares its caption.
struct RecordBox {
    const char *column;
    const char *box;
    const char *label;
    int x, y, w;
};

// The record panel: result column, box, label and place (twips, in the frame).
const RecordBox Boxes[] = {
    {"AccountNum", "txtAccountNum", "Account Code", 1560, 300, 1500},
    {"Company", "txtCompany", "Company Name", 1560, 660, 5000},
    {"Class", "txtClassID", "Business Class", 1560, 1020, 900},
    {"Description", "txtClass", nullptr, 2880, 1020, 3680},
    {"Housestreet", "txtStreet", "House Street", 1560, 1380, 5000},
    {"Barangay", "txtBarangay", "Barangay", 1560, 1740, 5000},
    {"ZipCode", "txtProvinceID", "Province", 1560, 2100, 900},
    {"Province", "txtProvince", nullptr, 2880, 2100, 3680},
    {"TIN", "txtTin", "TIN", 1560, 2460, 1800},
    {"VAT", "txtVat", "VAT", 4800, 2460, 1760},
    {"Phone", "txtPhone", "Tel. No.", 1560, 2820, 1800},
    {"Fax", "txtFAX", "Fax No.", 4800, 2820, 1760},
    {"CardCode", "txtCardCode", "Card Code", 1560, 3180, 1800},
    {"EmployeeID", "txtEmployeeID", "Employee ID", 4800, 3180, 1760},
    {"ContactPerson", "txtContactPerson", "Contact Person", 1560, 3540, 5000},
    {"Position", "txtPosition", "Position", 1560, 3900, 5000},
    {"Officer", "txtOfficer", "Officer", 1560, 4260, 5000},
    {"CreditLimit", "txtCreditLimit", "Credit Limit", 1560, 4620, 1800},
    {"CompanyDiscount", "txtDiscount", "Discount(%)", 4800, 4620, 1760},
};

constexpr int GridVisibleRows = 18;

} // namespace

frmCompanyBF::frmCompanyBF()
{
    setKeyPreview(true);
}

void frmCompanyBF::build()
{
    setCaption(QStringLiteral("Company"));
    setClientSize(18000, 8550);
    auto *grid = add<FlexGrid>("Grid1", 120, 600, 10410, 7800);

    grid->setSelectByRow(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *searchLabel = add<QLabel>("lblSearch", "&Search", 120, 180, 700, 255);
    auto *search = add<QLineEdit>("txtSearch", 840, 150, 4000, 315);
    searchLabel->setBuddy(search);
    add<QCheckBox>("ChkCode", "", 5000, 180, 255, 255);
    add<QLabel>("lblCode", "Code", 5280, 180, 600, 255);
    add<QLabel>("lblRecord", "Record No.", 6300, 180, 1000, 255);
    add<QLabel>("lblRecordNum", "", 7350, 180, 3000, 255);
    auto *mode = add<QLabel>("lblMode", "( VIEW )", 15600, 120, 1500, 315);
    mode->setStyleSheet(QStringLiteral("color: white; background-color: blue"));
    mode->setAlignment(Qt::AlignCenter);

    auto *frame = add<QGroupBox>("fraCompany", "Company Information", 10680, 600, 7200, 5460);
    // The x of a box picks the place of its label: 1560 is the left column, with the label at 120,
    // and other boxes get it at 3450. VAT at 4800 has its label from 3450 to 4750, just short of
    // the box.
    for (const RecordBox &b : Boxes) {
        if (b.label)
            add<QLabel>(QStringLiteral("lbl_%1").arg(QLatin1String(b.box)), b.label, b.x == 1560 ? 120 : 3450,
                        b.y + 30, b.x == 1560 ? 1440 : 1300, 255, frame);
        add<QLineEdit>(b.box, b.x, b.y, b.w, 315, frame);
    }
    add<QPushButton>("cmdClass", "...", 2460, 1020, 380, 315, frame);
    add<QPushButton>("cmdZip", "...", 2460, 2100, 380, 315, frame);
    add<QCheckBox>("chkActive", "Active", 1560, 5010, 1500, 285, frame);
    // Disabling the frame disables the boxes and buttons inside it, which keeps the record read
    // only.
    frame->setEnabled(false);

    add<QPushButton>("cmdRefresh", "Re&fresh", 14280, 6240, 1500, 420);
    add<QPushButton>("cmdExit", "E&XIT", 15900, 6240, 1500, 420);

    QWidget::setTabOrder(grid, search);
    onKeyPress(search, [this](int &KeyAscii) { txtSearch_KeyPress(KeyAscii); });
    onKeyDown(search, [this](int &KeyCode, Qt::KeyboardModifiers s) { txtSearch_KeyDown(KeyCode, s); });
    onKeyDown(grid, [this](int &KeyCode, Qt::KeyboardModifiers s) { Grid1_KeyDown(KeyCode, s); });
    onClick(grid, [this] {
        if (Grid1->Row() > 0)
            ShowSelectedCompany();
    });
    // Moves made in the list itself (arrows, pages, Home, End, a letter)
    // show the record of the row they reach.
    connect(grid, &FlexGrid::EnterCell, this, [this] {
        if (!isLoaded())
            return;
        WritePosition();
        FlexGrid *g = Grid1;
        // Moves made from the search box leave the focus there, and its key handlers read the
        // record themselves, so reading here too would query twice.
        if (g->hasFocus())
            ShowSelectedCompany();
    });
    onClick(cmdRefresh, [this] { ShowSelectedCompany(); });
    onClick(cmdExit, [this] { unload(); });
}

void frmCompanyBF::Form_Activate()
{
    LoadList();
    Grid1->setFocus();
}

void frmCompanyBF::Form_KeyDown(int &KeyCode, Qt::KeyboardModifiers)
{
    if (KeyCode == Qt::Key_Escape) {
        KeyCode = 0;
        unload();
    }
}

int frmCompanyBF::LastRow() const
{
    return const_cast<frmCompanyBF *>(this)->Grid1->Rows() - 1;
}

// Mode 1 of the procedure fills the list; mode 2, used by ShowSelectedCompany, reads one company
// by code. A failed query shows the error and leaves the grid as it was.
void frmCompanyBF::LoadList()
{
    Hourglass busy;
    FlexGrid *g = Grid1;
    db::Recordset rs;
    try {
        rs = SharedConnection().execute(
            ProcCall(QStringLiteral("build_file..sp_bui_search_company"), {QString(), QStringLiteral("1")}, QStringLiteral(",")));
    } catch (const db::Error &e) {
        ShowDatabaseError(e);
        return;
    }
    if (rs.recordCount() == 0) {
        MsgBox(QStringLiteral("The company build file has no records."), Icon::Information,
               QStringLiteral("Notification"));
        g->setRows(1);
        return;
    }
    g->setFixedRows(1);
    g->setFixedCols(0);
    g->setDataSource(rs);
    SetGridHeaders(g, 5, QStringLiteral("Company?Code?Business Class?Status?"));
    SetGridAlignment(g, QStringLiteral("<|<|>|<|<"));
    // Column 0 gets no width and is hidden, which leaves the name in column 1 and the code in
    // column 2; the search and the record lookup count on those numbers.
    const int widths[] = {0, 4000, 1400, 3500, 1200};
    for (int c = 0; c < 5; ++c)
        g->setColWidth(c, widths[c]);
    FitGridWidth(g, 5, GridVisibleRows);
    SelectRow(1, true);
    WritePosition();
}

// Rows out of range are ignored, so callers need not test for an empty list. The row and column 0
// are set first as the start of the selection, then RowSel and ColSel stretch it to the last
// column so the whole row is marked.
void frmCompanyBF::SelectRow(int row, bool makeTop)
{
    FlexGrid *g = Grid1;
    if (row < 1 || row > LastRow())
        return;
    g->setRow(row);
    g->setCol(0);
    g->setRowSel(row);
    g->setColSel(g->Cols() - 1);
    if (makeTop)
        g->setTopRow(row);
}

void frmCompanyBF::ScrollIntoView(int row)
{
    SelectRow(row, false);
    FlexGrid *g = Grid1;
    if (!g->RowIsVisible(row))
        g->setTopRow(row);
}

void frmCompanyBF::WritePosition()
{
    setCaption(lblRecordNum, QStringLiteral("[%1]  out of  [%2]")
                                 .arg(VariantToText(Grid1->Row()), VariantToText(std::max(0, LastRow()))));
}

// Reads the record afresh by code, since the grid holds just a few of its columns. If the code
// finds nothing, the boxes keep what they showed before.
void frmCompanyBF::ShowSelectedCompany()
{
    FlexGrid *g = Grid1;
    if (g->Row() < 1 || g->Row() > LastRow())
        return;
    const QString code = UpperTrim(g->TextMatrix(g->Row(), 2));
    try {
        db::Recordset rs = SharedConnection().execute(
            ProcCall(QStringLiteral("build_file..sp_bui_search_company"), {code, QStringLiteral("2")}, QStringLiteral(",")));
        if (rs.recordCount() == 0)
            return;
        for (const RecordBox &b : Boxes)
            setText(ctl<QLineEdit>(QLatin1String(b.box)), VariantToText(rs.value(QLatin1String(b.column))));
        setValue(chkActive, UpperTrim(rs.text(QStringLiteral("Status"))) == QLatin1String("A") ? 1 : 0);
    } catch (const db::Error &e) {
        ShowDatabaseError(e);
    }
}

// Runs before the key reaches the box, so the key is appended to the text by hand. With AB in the
// box, C looks for ABC: a name has to start with it, a code has to equal it in full. The first
// match from the top wins, and no match leaves the selection alone.
void frmCompanyBF::txtSearch_KeyPress(int &KeyAscii)
{
    const QString text = Text(txtSearch);
    FilterKey(DigitChars() + LetterChars() + QStringLiteral(",.-/ "), KeyAscii);
    if (KeyAscii != 0)
        KeyAscii = FilterNameKey(text, KeyAscii);
    if (KeyAscii != 0) {
        FlexGrid *g = Grid1;
        const QChar key(KeyAscii);
        const bool searchChar = key.isUpper() || key.isDigit() || key == QLatin1Char('-') || key == QLatin1Char(' ')
                                || key == QLatin1Char('.') || key == QLatin1Char(',');
        const int col = Value(ChkCode) ? 2 : 1;
        const bool byCode = col == 2;
        const QString t = text.toUpper();
        int found = 0;
        // A key that does not extend the search, such as a slash if the filters let it through,
        // searches the text as it stands; with fewer than two characters there, the selection goes
        // back to the first row.
        if (!searchChar && t.trimmed().size() < 2) {
            SelectRow(1, true);
        } else {
            const QString wanted = searchChar ? t + key : t;
            for (int r = 1; r <= LastRow() && !found; ++r) {
                const QString v = UpperTrim(g->TextMatrix(r, col));
                if (searchChar && byCode ? v == wanted : v.startsWith(wanted))
                    found = r;
            }
            if (found)
                SelectRow(found, true);
        }
    }
    if (KeyAscii != 13)
        ShowSelectedCompany();
    WritePosition();
}

void frmCompanyBF::txtSearch_KeyDown(int &KeyCode, Qt::KeyboardModifiers)
{
    FlexGrid *g = Grid1;
    const int row = g->Row();
    const int last = LastRow();
    // Kept because the cases below set KeyCode to 0 to stop the box from acting on the key, while
    // the test after the switch needs the original.
    const int key = KeyCode;
    switch (KeyCode) {
    case Qt::Key_Escape:
        KeyCode = 0;
        unload();
        return;
    case Qt::Key_Down:
        if (row < last)
            ScrollIntoView(row + 1);
        KeyCode = 0;
        break;
    case Qt::Key_Up:
        if (row > 2)
            ScrollIntoView(row - 1);
        else if (last >= 1)
            ScrollIntoView(1);
        KeyCode = 0;
        break;
    case Qt::Key_PageUp:
        // A page moves 11 rows and is held at the ends: from row 20 Page Up goes to 9, and from
        // row 13 or less it goes to 1.
        ScrollIntoView(row - 12 > 1 ? row - 11 : 1);
        KeyCode = 0;
        break;
    case Qt::Key_PageDown:
        ScrollIntoView(row + 12 <= last ? row + 11 : last);
        KeyCode = 0;
        break;
    default:
        break;
    }
    // Left, Right, Home and End keep their KeyCode and still reach the box to move its caret, yet
    // they read the record again too.
    static const int moves[] = {Qt::Key_Up,     Qt::Key_Down,     Qt::Key_Left, Qt::Key_Right,
                                Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
    if (g->Row() >= 1 && std::find(std::begin(moves), std::end(moves), key) != std::end(moves))
        ShowSelectedCompany();
    WritePosition();
}

// Arrows and page keys are left to the grid itself. The moves made here raise EnterCell, and since
// the grid has the focus, that handler shows the record.
void frmCompanyBF::Grid1_KeyDown(int &KeyCode, Qt::KeyboardModifiers Shift)
{
    const int last = LastRow();
    if (KeyCode == Qt::Key_Escape) {
        KeyCode = 0;
        unload();
        return;
    }
    if (KeyCode == Qt::Key_Home && last >= 1) {
        SelectRow(1, true);
        KeyCode = 0;
    } else if (KeyCode == Qt::Key_End && last >= 1) {
        SelectRow(last, true);
        KeyCode = 0;
    } else if (!(Shift & Qt::ShiftModifier)
               && ((KeyCode >= Qt::Key_A && KeyCode <= Qt::Key_Z) || (KeyCode >= Qt::Key_0 && KeyCode <= Qt::Key_9))) {
        // Qt's codes for these keys equal the upper-case letters and digits, so the code is the
        // character sought. The scan starts at the top each time, so pressing B again stays on the
        // first B.
        const QChar c(KeyCode);
        for (int r = 1; r <= last; ++r)
            if (UpperTrim(Grid1->TextMatrix(r, 1)).startsWith(c)) {
                SelectRow(r, true);
                break;
            }
        KeyCode = 0;
    }
}
