/*
 * Lists the doctors in a grid, finds one by typed name or key, and lets the rental values of the
 * chosen one be edited and saved. LoadList fills the grid and a parallel list of upper-case names;
 * the key and search handlers pick a row, and LoadSelectedDoctor then reads that doctor into the
 * boxes. The rental boxes stay locked until SetRentalEditing opens them, and RentalCommand turns
 * their text into the save call. The code box on the disabled first tab names the doctor a save
 * goes to.
 */
#include "doctors/frmDoctorBF.h"

#include "app/AppGlobals.h"
#include "app/ModCompany.h"
#include "app/ModControls.h"
#include "app/clsPatientList.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Twips.h"
#include "platform/forms/Ui.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <optional>
#include <stdexcept>

using namespace forms;

namespace {

// Same procedure as in LoadSelectedDoctor, but with "3" as last argument and no code. The columns
// must arrive as name, code, license and tax number, because the headers, FindName and the code
// look-up go by position.
ProcCall listCommand()
{
    return ProcCall(QStringLiteral("build_file..sp_bui_search_Doctor"), {QString(), QString(), QString(), QStringLiteral("3")},
                    QStringLiteral(","));
}

// Decides how a rental value is aligned, how a null is shown and which checks it gets before a
// save.
enum class Kind { Amount, Rate, Percent, Room };

// One row drives the whole life of a rental box: build creates it, LoadSelectedDoctor fills it
// from the column, and RentalCommand checks it and uses the label in its messages.
struct RentalBox {
    const char *box;
    const char *label;
    const char *column;
    Kind kind;
    int left, top; // of the caption, in the rental panel
};

// The nine rental values in the order they are locked and tabbed through.
const RentalBox RentalBoxes[] = {
    {"txtGrossRental", "Gross Rental", "GrossRental", Kind::Amount, 120, 600},
    {"txtLightBill", "Light Bill", "LightBill", Kind::Amount, 120, 960},
    {"txtTelBill", "Telephone Bill", "TelBill", Kind::Amount, 120, 1320},
    {"txtWaterBill", "Water Bill", "WaterBill", Kind::Amount, 120, 1680},
    {"txtCable", "Cable", "Cable", Kind::Amount, 120, 2040},
    {"txtRoomID", "Room #", "RoomId", Kind::Room, 4500, 600},
    {"txtTaxPercent", "Withholding Tax %", "RentalWTax", Kind::Percent, 4500, 960},
    {"txtRentalVat", "VAT %", "RentalVAT", Kind::Percent, 4500, 1320},
    {"txtRate", "Electric Rate", "ElectricRate", Kind::Rate, 4500, 1680},
};

// The order the rental save sends the values in (after the code).
const char *const SaveOrder[] = {"txtGrossRental", "txtLightBill", "txtTelBill",    "txtWaterBill", "txtCable",
                                 "txtRoomID",      "txtTaxPercent", "txtRate",      "txtRentalVat"};

// The box name is also the key for finding the control later, so it must match between build,
// ClearDoctor and LoadSelectedDoctor.
struct InfoBox {
    const char *column;
    const char *box;
    const char *label;
    int top;
};

// The doctor's other columns, on the "Doctor Info." tab (not shown).
const InfoBox InfoBoxes[] = {
    {"DoctorID", "txtDoctorID", "Code", 120},         {"LastName", "txtLastName", "Last Name", 480},
    {"FirstName", "txtFirstName", "First Name", 840}, {"MiddleName", "txtMiddleName", "Middle Name", 1200},
    {"LicenseNo", "txtLicense", "License", 1560},     {"TIN", "txtTaxNo", "Tax No.", 1920},
    {"Specialty", "txtSpecialty", "Specialty", 2280}, {"VendorID", "txtVendorID", "Vendor", 2640},
};

// Characters that extend the searched name. The slash passes the key filter but is left out here,
// so txtSearch_KeyPress treats it like Backspace.
bool isSearchChar(QChar c)
{
    return c.isUpper() || c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char(' ') || c == QLatin1Char('.')
           || c == QLatin1Char(',');
}

} // namespace

frmDoctorBF::frmDoctorBF()
{
    // Lets the window see keys before its controls do, so Escape closes it wherever the focus is.
    setKeyPreview(true);
}

void frmDoctorBF::build()
{
    setCaption(QStringLiteral("  Doctor Build File"));
    setClientSize(9550, 8700);

    auto *searchLabel = add<QLabel>("lblSearch", "&Search", 120, 150, 700, 255);
    auto *search = add<QLineEdit>("txtSearch", 840, 120, 4200, 315);
    searchLabel->setBuddy(search);
    auto *mode = add<QLabel>("lblMode", "( VIEW )", 7930, 120, 1500, 315);
    mode->setStyleSheet(QStringLiteral("color: white; background-color: blue; font-weight: bold"));
    mode->setAlignment(Qt::AlignCenter);

    auto *grid = add<FlexGrid>("Grid1", 120, 540, 9310, 3900);
    grid->setSelectByRow(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    // Only the header row until LoadList binds the data; LastRow is then 0, which the other
    // methods take as an empty list.
    grid->setRows(1);
    SetGridHeaders(grid, 5, QStringLiteral("Doctor?Code?License?Tax. No.?"));
    // Width 0 hides the fixed column 0, so the name is in column 1 and the code in column 2.
    // LoadList repeats these settings after each binding.
    const int widths[] = {0, 4500, 700, 1800, 2000};
    for (int c = 0; c < 5; ++c)
        grid->setColWidth(c, widths[c]);
    SetGridAlignment(grid, QStringLiteral("<|<|>|>|>"));
    add<QLabel>("lblRecord", "Record No.", 6300, 4500, 1000, 255);
    add<QLabel>("lblRecordNum", "", 7350, 4500, 2080, 255);

    auto *tabs = add<QTabWidget>("SSTab1", 120, 4860, 9310, 3720);
    auto *info = new QWidget;
    auto *schedule = new QWidget;
    auto *rental = new QWidget;
    tabs->addTab(info, QStringLiteral("Doctor Info."));
    tabs->addTab(schedule, QStringLiteral("Clinic Schedule"));
    tabs->addTab(rental, QStringLiteral("Rental"));
    // These boxes are created although their tab gets disabled: txtDoctorID among them holds the
    // code used for saving and for finding the doctor again after a reload.
    for (const InfoBox &b : InfoBoxes) {
        add<QLabel>(QStringLiteral("lbl_%1").arg(QLatin1String(b.box)), b.label, 120, b.top + 30, 1500, 255, info);
        add<QLineEdit>(b.box, 1700, b.top, 3000, 315, info);
    }
    add<QLabel>("lblSchedule", "Schedule", 120, 150, 1500, 255, schedule);
    add<QLineEdit>("txtSchedule", 1700, 120, 6000, 315, schedule);

    auto *panel = add<QFrame>("PicUtilities", 60, 60, 9100, 3120, rental);
    add<QLabel>("lblCode", "Code", 120, 150, 1200, 255, panel);
    add<QLineEdit>("txtCode", 2080, 120, 1800, 315, panel)->setReadOnly(true);
    add<QLabel>("lblName", "Doctor's Name", 4500, 150, 1500, 255, panel);
    add<QLineEdit>("txtName", 6040, 120, 2940, 315, panel)->setReadOnly(true);
    for (const RentalBox &b : RentalBoxes) {
        add<QLabel>(QStringLiteral("lbl_%1").arg(QLatin1String(b.box)), b.label, b.left, b.top + 30, 1900, 255, panel);
        auto *box = add<QLineEdit>(b.box, b.left + 1960, b.top, 1800, 315, panel);
        if (b.kind != Kind::Room)
            box->setAlignment(Qt::AlignRight);
    }
    auto *edit = add<QPushButton>("cmdRentalEdit", "&Edit", 3600, 2580, 1260, 420, panel);
    auto *save = add<QPushButton>("cmdRentalSave", "&Save", 4940, 2580, 1260, 420, panel);
    auto *cancel = add<QPushButton>("cmdRentalCancel", "Can&cel", 6280, 2580, 1260, 420, panel);
    auto *exit = add<QPushButton>("cmdRentalExit", "E&xit", 7620, 2580, 1260, 420, panel);
    // Leaving through Cancel or Exit must not be held up by the validation of the box that has the
    // focus.
    setCausesValidation(cancel, false);
    setCausesValidation(exit, false);

    QWidget::setTabOrder(search, grid);
    onGotFocus(search, [this] { SelectAllText(txtSearch); });
    onKeyDown(search, [this](int &KeyCode, Qt::KeyboardModifiers s) { txtSearch_KeyDown(KeyCode, s); });
    onKeyPress(search, [this](int &KeyAscii) { txtSearch_KeyPress(KeyAscii); });
    onKeyDown(grid, [this](int &KeyCode, Qt::KeyboardModifiers s) { Grid1_KeyDown(KeyCode, s); });
    connect(grid, &FlexGrid::Click, this, [this] {
        if (eventsEnabled() && Grid1->Row() > 0)
            LoadSelectedDoctor();
    });
    connect(grid, &FlexGrid::DblClick, this, [this] {
        if (eventsEnabled())
            cmdEdit_Click();
    });
    // Can fire while the grid is still being set up, hence the check that the window is loaded.
    connect(grid, &FlexGrid::EnterCell, this, [this] {
        if (isLoaded())
            WritePosition();
    });
    onClick(edit, [this] { cmdRentalEdit_Click(); });
    onClick(save, [this] { cmdRentalSave_Click(); });
    onClick(cancel, [this] { cmdRentalCancel_Click(); });
    onClick(exit, [this] { unload(); });
}

void frmDoctorBF::Form_Load()
{
    Remark(QStringLiteral("Open Doctor;"));
    // Makes the first LoadList show row 1; later activations try to keep the doctor on screen.
    m_firstActivation = true;
    m_names.clear();
    QWidget *w = window();
    if (QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centred across the screen and placed 50 twips below its top. With 1920 pixels available
        // and a window 700 wide, the left margin is 610; a window wider than the screen starts at
        // the left edge instead of at a negative offset.
        move(pixelsToTwipsX(area.x() + std::max(0, (area.width() - w->frameGeometry().width()) / 2)),
             pixelsToTwipsY(area.y()) + 50);
    }
    setEnabled(cmdRentalSave, false);
    setEnabled(cmdRentalCancel, false);
    ClearRentalInfo();
    // Rental is the one tab left open, so it is also made the current one.
    SSTab1->setTabEnabled(0, false);
    SSTab1->setTabEnabled(1, false);
    SSTab1->setCurrentIndex(2);
    WritePosition();
}

// Runs at each activation, so the list is read again when the user returns to this window.
void frmDoctorBF::Form_Activate()
{
    LoadList();
}

void frmDoctorBF::Form_KeyDown(int &KeyCode, Qt::KeyboardModifiers)
{
    if (KeyCode == Qt::Key_Escape) {
        // Clearing the code marks the key as used, so no control acts on it as well.
        KeyCode = 0;
        unload();
    }
}

void frmDoctorBF::Remark(const QString &text)
{
    try {
        PatientList->Update_LogFile(EmployeeCode, text);
    } catch (const std::exception &) {
        // The activity log never stops the work it records.
    }
}

// Row 0 is the header, so the number of the last row is also the number of doctors; 0 means none.
int frmDoctorBF::LastRow()
{
    return Grid1->Rows() - 1;
}

void frmDoctorBF::LoadList()
{
    Hourglass busy;
    db::Recordset rs;
    // The read comes before any change to the grid. A failed or empty read returns early and
    // leaves the former rows and m_names in step with each other.
    try {
        rs = SharedConnection().execute(listCommand());
    } catch (const db::Error &e) {
        MsgBox(e.message(), Icon::Critical, QStringLiteral("Error"));
        return;
    }
    if (rs.recordCount() == 0) {
        MsgBox(QStringLiteral("The Doctor build file has no records. Click ADD to insert records!"),
               Icon::Information, QStringLiteral("Notification"));
        return;
    }
    FlexGrid *g = Grid1;
    // Taken before the list is rebound, to find the same doctor again by code, whose row number
    // may have changed.
    const QString shown = Text(txtDoctorID).trimmed();
    {
        Quiet q(this); // the rebinding moves the current cell
        g->setRedraw(false);
        g->setDataSource(rs);
        SetGridHeaders(g, 5, QStringLiteral("Doctor?Code?License?Tax. No.?"));
        const int widths[] = {0, 4500, 700, 1800, 2000};
        for (int c = 0; c < 5; ++c)
            g->setColWidth(c, widths[c]);
        SetGridAlignment(g, QStringLiteral("<|<|>|>|>"));
        FitGridWidth(g, 5, 0);
        g->setRedraw(true);
    }
    const int last = LastRow();
    // Entry i belongs to grid row i + 1, the relation FindName relies on. Whatever reorders or
    // refills the grid must rebuild this list too. The max keeps a negative count from turning
    // into a huge unsigned size.
    m_names.clear();
    m_names.reserve(std::size_t(std::max(0, last)));
    for (int r = 1; r <= last; ++r)
        m_names.push_back(UpperTrim(g->TextMatrix(r, 1)));
    if (m_firstActivation) {
        SelectRow(1, true);
        LoadSelectedDoctor();
        m_firstActivation = false;
    } else {
        // The highlight stays on the doctor shown; when that doctor is gone
        // the first row is shown instead.
        int row = 0;
        // Stops at the first match. When no doctor was shown the loop does not run and row stays
        // 0, which leads to the first row.
        for (int r = 1; r <= last && !row && !shown.isEmpty(); ++r)
            if (g->TextMatrix(r, 2).trimmed().compare(shown, Qt::CaseInsensitive) == 0)
                row = r;
        // Only the highlight moves here. The doctor is not read again, so rental values being
        // typed survive a switch to another window and back.
        if (row) {
            ShowRow(row);
        } else {
            SelectRow(1, true);
            LoadSelectedDoctor();
        }
    }
    WritePosition();
}

// Makes a row current and stretches the selection from column 1 to the last column. Rows outside 1
// to LastRow are ignored, so callers may pass the result of a calculation on an empty list. With
// makeTop the row is also scrolled to the top.
void frmDoctorBF::SelectRow(int row, bool makeTop)
{
    FlexGrid *g = Grid1;
    if (row < 1 || row > LastRow())
        return;
    g->setRow(row);
    g->setCol(1);
    g->setRowSel(row);
    g->setColSel(g->Cols() - 1);
    if (makeTop)
        g->setTopRow(row);
}

// Scrolls only when the row is out of view, so stepping with the arrows does not make the list
// jump as SelectRow with makeTop would.
void frmDoctorBF::ShowRow(int row)
{
    SelectRow(row, false);
    if (row >= 1 && row <= LastRow() && !Grid1->RowIsVisible(row))
        Grid1->setTopRow(row);
}

// Data rows a page key moves: those in view, less one kept for context.
int frmDoctorBF::PageRows()
{
    FlexGrid *g = Grid1;
    // rowAt gives -1 where there is no row. Nothing at the top means an empty view, and the step
    // is 1; nothing at the bottom means the rows end earlier, and the last row counts. With rows 5
    // to 16 in view the step is 11.
    const int top = g->rowAt(0);
    int bottom = g->rowAt(g->viewport()->height() - 1);
    if (top < 0)
        return 1;
    if (bottom < 0)
        bottom = g->rowCount() - 1;
    return std::max(1, bottom - top);
}

// Returns the grid row of the first name that begins with the prefix, or 0 for none. The
// comparison is case-sensitive and the names are in upper case, so the prefix must be too. For a
// match at index 4 the result is row 5.
int frmDoctorBF::FindName(const QString &prefix) const
{
    for (std::size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i].startsWith(prefix))
            return int(i) + 1;
    return 0;
}

void frmDoctorBF::WritePosition()
{
    FlexGrid *g = Grid1;
    // An empty list shows 0 on both sides; row 3 of 120 reads "[3]  out of  [120]".
    const int last = std::max(0, LastRow());
    setCaption(lblRecordNum, QStringLiteral("[") + VariantToText(last ? g->Row() : 0) + QStringLiteral("]")
                                 + QStringLiteral("  out of  ") + QStringLiteral("[") + VariantToText(last)
                                 + QStringLiteral("]"));
}

// Locks the nine rental boxes and leaves their text as it is; ClearDoctor is the method that
// empties them.
void frmDoctorBF::ClearRentalInfo()
{
    for (const RentalBox &b : RentalBoxes)
        setEnabled(ctl<QLineEdit>(QLatin1String(b.box)), false);
}

// Emptying txtDoctorID with the rest matters most: RentalCommand refuses to save while it is
// blank.
void frmDoctorBF::ClearDoctor()
{
    setText(txtCode, QString());
    setText(txtName, QString());
    for (const RentalBox &b : RentalBoxes)
        setText(ctl<QLineEdit>(QLatin1String(b.box)), QString());
    for (const InfoBox &b : InfoBoxes)
        setText(ctl<QLineEdit>(QLatin1String(b.box)), QString());
    setText(ctl<QLineEdit>(QStringLiteral("txtSchedule")), QString());
}

// Reads the current row's doctor from the database by code, not from the grid, because the grid
// lacks the rental values. Does nothing when no data row is current.
void frmDoctorBF::LoadSelectedDoctor()
{
    FlexGrid *g = Grid1;
    if (g->Row() <= 0 || g->Row() > LastRow())
        return;
    const QString code = UpperTrim(g->TextMatrix(g->Row(), 2));
    try {
        db::Recordset rs = SharedConnection().execute(ProcCall(QStringLiteral("build_file..sp_Bui_Search_Doctor"),
                                                               {code, QString(), QString(), QStringLiteral("1")},
                                                               QStringLiteral(",")));
        // A doctor removed meanwhile leaves nothing on screen to save to.
        if (rs.eof()) {
            ClearDoctor();
            return;
        }
        setText(txtCode, rs.text(QStringLiteral("DoctorID")));
        // Built as "SANTOS, MARIA REYES" from its three parts, each trimmed and in upper case.
        setText(txtName, UpperTrim(rs.text(QStringLiteral("LastName"))) + QStringLiteral(", ")
                             + UpperTrim(rs.text(QStringLiteral("FirstName"))) + QStringLiteral(" ")
                             + UpperTrim(rs.text(QStringLiteral("MiddleName"))));
        for (const RentalBox &b : RentalBoxes) {
            const QVariant v = rs.value(QLatin1String(b.column));
            QString shown = VariantToText(v);
            // A missing room stays blank, while a missing rate or percentage shows as 0. Amounts
            // go through Currency to get their money format.
            if (b.kind == Kind::Room)
                shown = v.isNull() ? QString() : shown;
            else if (b.kind == Kind::Amount)
                shown = AmountText(Currency::fromVariant(v));
            else if (v.isNull())
                shown = QStringLiteral("0");
            setText(ctl<QLineEdit>(QLatin1String(b.box)), shown);
        }
        for (const InfoBox &b : InfoBoxes)
            setText(ctl<QLineEdit>(QLatin1String(b.box)), rs.text(QLatin1String(b.column)));
        setText(ctl<QLineEdit>(QStringLiteral("txtSchedule")), rs.text(QStringLiteral("Schedule")));
    } catch (const db::Error &e) {
        // Cleared before the message, so the highlighted row never stands beside the values of the
        // doctor shown earlier.
        ClearDoctor();
        MsgBox(e.message(), Icon::Critical, QStringLiteral("Error"));
    }
}

// Reached by double-click on the list and by Enter in the list or the search box. It switches the
// window to edit mode but leaves the rental boxes locked; cmdRentalEdit_Click opens those.
void frmDoctorBF::cmdEdit_Click()
{
    Remark(QStringLiteral("Click Edit;"));
    if (Grid1->Row() <= 0)
        return;
    setEnabled(txtSearch, false);
    setEnabled(Grid1, false);
    setCaption(lblMode, QStringLiteral("( EDIT )"));
    // The Edit button is disabled while the rental values are open, and then the focus goes to the
    // first value instead.
    QPushButton *edit = cmdRentalEdit;
    if (edit->isEnabled())
        edit->setFocus();
    else
        txtGrossRental->setFocus();
}

// --- the list and the search box -----------------------------------------------

void frmDoctorBF::Grid1_KeyDown(int &KeyCode, Qt::KeyboardModifiers Shift)
{
    const int key = KeyCode;
    // A modifier pressed alone moves nothing, so it must not cause another database read.
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta)
        return;
    const int last = LastRow();
    const int row = Grid1->Row();
    // The list's own moves are made here, so the doctor shown is always the
    // one of the row the key reaches.
    switch (key) {
    case Qt::Key_Home:
        SelectRow(1, true);
        KeyCode = 0;
        break;
    case Qt::Key_End:
        SelectRow(last, true);
        KeyCode = 0;
        break;
    case Qt::Key_Up:
        // The bounds hold the target between the first and last rows. In an empty list, Down and
        // Page Down come to row 0, which ShowRow ignores.
        ShowRow(std::max(1, row - 1));
        KeyCode = 0;
        break;
    case Qt::Key_Down:
        ShowRow(std::min(last, row + 1));
        KeyCode = 0;
        break;
    case Qt::Key_PageUp:
        ShowRow(std::max(1, row - PageRows()));
        KeyCode = 0;
        break;
    case Qt::Key_PageDown:
        ShowRow(std::min(last, row + PageRows()));
        KeyCode = 0;
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        KeyCode = 0; // whole rows are selected: nothing to move across
        break;
    default:
        // Qt's codes for these keys equal the character codes of the digits and capital letters,
        // so the key itself serves as a one-letter prefix: S goes to the first name that begins
        // with S.
        if (!(Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
            && ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))) {
            if (const int found = FindName(QString(QChar(key))))
                SelectRow(found, true);
        }
        // No typed character reaches the list's own search, which would
        // move the row behind the window's back.
        if (key < Qt::Key_Escape)
            KeyCode = 0;
        break;
    }
    // From here on a data row is current. Enter starts editing, Escape and Tab leave the doctor
    // alone, and other keys load the row just reached.
    if (Grid1->Row() <= 0)
        return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        KeyCode = 0;
        cmdEdit_Click();
    } else if (key != Qt::Key_Escape && key != Qt::Key_Tab && key != Qt::Key_Backtab) {
        LoadSelectedDoctor();
    }
}

// Lets the user walk through the list without leaving the search box. Used keys are cleared; Home
// and End are not, so they remain available to the box.
void frmDoctorBF::txtSearch_KeyDown(int &KeyCode, Qt::KeyboardModifiers)
{
    const int key = KeyCode;
    const int row = Grid1->Row();
    const int last = LastRow();
    switch (key) {
    case Qt::Key_Down:
        if (row < last)
            ShowRow(row + 1);
        KeyCode = 0;
        break;
    case Qt::Key_Up:
        if (last >= 1)
            ShowRow(row > 2 ? row - 1 : 1);
        KeyCode = 0;
        break;
    case Qt::Key_PageDown:
        // Moves nine rows, or to the last row when fewer than ten are left: in a list of 30, row 5
        // goes to 14 and row 21 to 30.
        if (last >= 1)
            ShowRow(row + 10 <= last ? row + 9 : last);
        KeyCode = 0;
        break;
    case Qt::Key_PageUp:
        // The mirror of Page Down: row 12 goes to 3, row 11 to 1.
        if (last >= 1)
            ShowRow(row - 10 > 1 ? row - 9 : 1);
        KeyCode = 0;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        KeyCode = 0;
        if (row > 0)
            cmdEdit_Click();
        break;
    default:
        break;
    }
    static const int moves[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
    if (Grid1->Row() > 0 && std::find(std::begin(moves), std::end(moves), key) != std::end(moves))
        LoadSelectedDoctor();
    WritePosition();
}

// Searches while the user types. The key has not reached the box yet, so the text it will produce
// is worked out here first.
void frmDoctorBF::txtSearch_KeyPress(int &KeyAscii)
{
    QLineEdit *box = txtSearch;
    // What the box holds before the key: a typed character replaces the
    // selected text and goes in at the cursor.
    const QString before = box->text();
    QString kept = before;
    int cursor = box->cursorPosition();
    if (box->hasSelectedText()) {
        cursor = box->selectionStart();
        kept.remove(cursor, box->selectedText().size());
    }
    // Two filters in turn: the first drops characters a name search does not use, the second
    // judges the key against the text that will remain. A result of 0 means the key was refused.
    FilterKey(DigitChars() + LetterChars() + QStringLiteral(",.-/ "), KeyAscii);
    if (KeyAscii != 0)
        KeyAscii = FilterNameKey(kept, KeyAscii);
    if (KeyAscii == 0 || KeyAscii == 13)
        return;
    const QChar key(KeyAscii);
    if (isSearchChar(key)) {
        // With "SAN" in the box and the cursor at its end, T searches for "SANT"; with all of
        // "SAN" selected, C searches for "C". Without a match the current row stays.
        const QString wanted = (kept.left(cursor) + key + kept.mid(cursor)).toUpper();
        if (const int found = FindName(wanted))
            SelectRow(found, true);
        if (Grid1->Row() > 0)
            LoadSelectedDoctor();
    } else if (KeyAscii == 8 || key == QLatin1Char('/')) {
        // Deleting back to one character returns to the top; otherwise the
        // row of the text as it was stays found.
        const QString t = before.toUpper();
        // Uses the text before the deletion: Backspace on "S" goes to row 1, while on "SA" it
        // still looks for "SA".
        if (t.trimmed().size() < 2) {
            SelectRow(1, true);
        } else if (const int found = FindName(t)) {
            SelectRow(found, true);
        }
        if (Grid1->Row() > 0)
            LoadSelectedDoctor();
    }
    WritePosition();
}

// --- the Rental tab --------------------------------------------------------------

void frmDoctorBF::SetRentalEditing(bool editing)
{
    setEnabled(cmdRentalSave, editing);
    setEnabled(cmdRentalCancel, editing);
    setEnabled(cmdRentalEdit, !editing);
    if (editing) {
        for (const RentalBox &b : RentalBoxes)
            setEnabled(ctl<QLineEdit>(QLatin1String(b.box)), true);
    } else {
        ClearRentalInfo();
    }
}

void frmDoctorBF::cmdRentalEdit_Click()
{
    // Must come before the focus is set, since a disabled box cannot take it.
    SetRentalEditing(true);
    txtGrossRental->setFocus();
    SelectAllText(txtGrossRental);
}

void frmDoctorBF::cmdRentalCancel_Click()
{
    SetRentalEditing(false);
}

// Checks the boxes and builds the save call without running it. On failure it returns false with a
// message in problem, and box points to the field at fault, or is null when no doctor is loaded.
// The caller must pass an empty problem, because any text in it counts as an error after the first
// value is checked.
bool frmDoctorBF::RentalCommand(std::optional<ProcCall> &command, QString &problem, QLineEdit *&box)
{
    box = nullptr;
    const QString code = Text(txtDoctorID).trimmed();
    if (code.isEmpty()) {
        problem = QStringLiteral("No doctor is selected. Choose the doctor in the list first; nothing was saved.");
        return false;
    }
    QStringList values{code};
    for (const char *name : SaveOrder) {
        // Found by comparing the text of the names. Each name in SaveOrder must also be in
        // RentalBoxes, as the result is used without a check for a missing entry.
        const RentalBox &b = *std::find_if(std::begin(RentalBoxes), std::end(RentalBoxes),
                                           [name](const RentalBox &r) { return qstrcmp(r.box, name) == 0; });
        QLineEdit *e = ctl<QLineEdit>(QLatin1String(b.box));
        const QString typed = e->text();
        if (b.kind == Kind::Room) {
            values << typed.trimmed();
            continue;
        }
        const QString label = QLatin1String(b.label);
        // Bills to the cent; the electric rate and the percentages may have four decimals.
        const Currency::Typed read = Currency::fromTyped(typed, label, b.kind == Kind::Amount ? 2 : 4);
        const std::optional<Currency> value = read.ok() ? std::optional<Currency>(read.value) : std::nullopt;
        // The tests go from unreadable to negative to too large, and the first failure ends the
        // loop. Zero passes throughout; a percentage of 100 passes and 100.0001 does not.
        if (!value)
            problem = read.message;
        else if (value->isNegative())
            problem = QStringLiteral("%1 cannot be below zero.").arg(label);
        else if (b.kind == Kind::Percent && *value > Currency(100))
            problem = QStringLiteral("%1 cannot be above 100.").arg(label);
        if (!problem.isEmpty()) {
            box = e;
            return false;
        }
        values << value->toString();
    }
    // Every value as a text, the amounts as they were read.
    ProcCall call(QStringLiteral("Billing..ZEVA_Update_Doctor"));
    // Ten arguments in all, the doctor's code and then the nine values of SaveOrder. They are
    // passed by position, so that order must match the procedure's parameters.
    for (const QString &v : values)
        call.arg(v);
    command = call;
    return true;
}

// Builds the call again from the boxes and runs it. Each failure, whether in the check or in the
// database, comes back as a plain false; the caller shows the message.
bool frmDoctorBF::SaveRental()
{
    std::optional<ProcCall> command;
    QString problem;
    QLineEdit *box = nullptr;
    if (!RentalCommand(command, problem, box))
        return false;
    try {
        Hourglass busy;
        SharedConnection().execute(*command);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void frmDoctorBF::cmdRentalSave_Click()
{
    std::optional<ProcCall> command;
    QString problem;
    QLineEdit *box = nullptr;
    // Checked here first because SaveRental does not pass on the reason or the box, which are
    // needed to tell the user what to correct and to put the cursor there.
    if (!RentalCommand(command, problem, box)) {
        MsgBox(problem, Icon::Exclamation);
        if (box) {
            box->setFocus();
            SelectAllText(box);
        }
        return;
    }
    // The boxes are locked only after a successful save. After a failure they stay open with the
    // typed values, so the user can try again.
    if (SaveRental())
        SetRentalEditing(false);
    else
        MsgBox(QStringLiteral("Error saving data."), Icon::Information, QStringLiteral("ERROR SAVING"));
}
