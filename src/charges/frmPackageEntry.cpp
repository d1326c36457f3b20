/*
 * Splits the charges of one admission between a package deal and the charges outside it. A search
 * fills the package list and the package's charges, marks the listed items that are covered and
 * works out the totals; double clicks then move rows between the two charge grids. The grids are
 * the working state: totals are summed from their cells, the comparison reads those totals back
 * from labels and boxes, and the save gathers its deal from the rows on screen. A change to the
 * package's charges therefore needs its totals refreshed first and the comparison made after them.
 */
#include "charges/frmPackageEntry.h"

#include "app/AppGlobals.h"
#include "app/ModAR.h"
#include "charges/PackageDeal.h"
#include "charges/frmPassword.h"
#include "lookup/clsHELP.h"
#include "lookup/frmHelpSearch.h"
#include "platform/components/login/clsCurrentUser.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/EntryFormat.h"
#include "platform/forms/Ui.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

using namespace forms;

namespace {

// The cells run from 0 to 9: mark, RevID, Code, Description, Amount, Qty, RefNum, User, Charge
// Date, Group. The methods below use these numbers directly, so moving a column means changing
// them everywhere.
constexpr int kChargeCols = 10;   // row heading and nine cells
constexpr int kPackageCols = 7;   // mark and six cells
constexpr int kCoveredColour = 14349263;
constexpr int kGroupCoveredColour = 16776960;
constexpr int kGroupChargeColour = 8421631;
constexpr int kWhite = 16777215;

// The bars part the columns and the blank first cell is the mark column. The padding is trimmed
// off again when the headings are set.
const QString kPackageListHeading = QStringLiteral(
    "    |RevID | Code    | Description                                                      |Amount           |Qty |Group Code ");
const QString kActualHeading = QStringLiteral(
    "    |RevID | Code    | Description                                                      |Amount           |Qty | RefNum   ");

db::Connection &conn()
{
    return SharedConnection();
}

// The logged-in user's code comes first; the global EmployeeCode serves when there is no
// CurrentUser object.
QString employeeCode()
{
    return CurrentUser ? CurrentUser->employeecode : EmployeeCode;
}

// Windows colour numbers hold blue in the high byte, red in the low one.
QColor windowsColour(int value)
{
    // For example 16776960 is 0xFFFF00: red 0x00, green 0xFF, blue 0xFF, which is cyan and not the
    // yellow those digits mean in RRGGBB order.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}


// Tells whether a group code is missing. Only the exact text "0" counts as zero after trimming;
// "0.00" or "00" would pass as a real code.
bool emptyOrZero(const QString &text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || t == QLatin1String("0");
}

// Rows counts the heading too: a grid with two rows, one of them fixed, has one data row.
int dataRows(const FlexGrid *g)
{
    return g->Rows() - g->FixedRows();
}

// The list has ten entries even when the grid has fewer columns, the missing ones being empty.
// CurrentDeal relies on this when it indexes up to 9.
QStringList rowCells(const FlexGrid *g, int row)
{
    QStringList cells;
    for (int c = 0; c < kChargeCols; ++c)
        cells << (c < g->Cols() ? g->TextMatrix(row, c) : QString());
    return cells;
}

// QStringList::value gives an empty string past the end, so a short list blanks the remaining
// cells instead of failing.
void setRowCells(FlexGrid *g, int row, const QStringList &cells, int firstCol = 0)
{
    if (g->Cols() < kChargeCols)
        g->setCols(kChargeCols);
    for (int c = firstCol; c < kChargeCols; ++c)
        g->setTextMatrix(row, c, cells.value(c));
}

// Column 0 is left out: a row that holds nothing but a mark still counts as blank and may be
// written over.
bool rowIsBlank(const FlexGrid *g, int row)
{
    for (int c = 1; c < g->Cols(); ++c)
        if (!g->TextMatrix(row, c).trimmed().isEmpty())
            return false;
    return true;
}

void emptyRow(FlexGrid *g, int row, int firstCol)
{
    for (int c = firstCol; c < g->Cols(); ++c)
        g->setTextMatrix(row, c, QString());
}

// A grid always keeps one data row: its only row is emptied, not removed.
void takeOut(FlexGrid *g, int row)
{
    if (dataRows(g) <= 1)
        emptyRow(g, row, 0);
    else
        g->RemoveItem(row);
}

// Gives zero when the grid has no such column, and leaves the heading row out of the sum.
Currency columnSum(const FlexGrid *g, int col)
{
    Currency sum;
    if (col >= g->Cols())
        return sum;
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        sum += TextToCurrency(g->TextMatrix(r, col));
    return sum;
}

} // namespace

// Esc does nothing: the moves made in the grids are kept until Save or the
// close box.
frmPackageEntry::frmPackageEntry() { setEscAsCancel(false); }
frmPackageEntry::~frmPackageEntry() = default;

// The in-patient flag is worked out together with the number, so the two agree; writing m_idNum
// directly would leave the flag from the previous admission.
void frmPackageEntry::setIDNum(const QString &value)
{
    m_idNum = value;
    m_inPatient = package::IsInPatient(value);
}

// Creates the widgets under the names by which the rest of the class finds them, then connects
// their events. Positions are relative to the parent: grdPackage at 120, 570 inside fraActual at
// 7020, 540 stands at 7140, 1110 in the window.
void frmPackageEntry::build()
{
    setCaption(QStringLiteral(" All "));
    setClientSize(16200, 9960);

    add<QLabel>("lblPackageCode", "Package Code", 120, 165, 1500, 285);
    auto *code = add<QLineEdit>("txtPackageCode", 1620, 120, 1500, 330);
    auto *search = add<QPushButton>("cmdSearch", "...", 3150, 120, 420, 330);
    // Moving to the button must not set off validation of the field being left, or a half-typed
    // code could block the search.
    setCausesValidation(search, false);
    add<QLabel>("lblPackageName", "Package Name", 3780, 165, 1500, 285);
    auto *name = add<QLineEdit>("txtPackageName", 5280, 120, 6600, 330);
    name->setReadOnly(true);
    name->setFocusPolicy(Qt::NoFocus);

    QFont bold;
    bold.setBold(true);
    auto *listCaption = add<QLabel>("lblPackageList", "Package List", 120, 600, 3000, 285);
    listCaption->setFont(bold);
    auto *details = add<FlexGrid>("grdDetails", 120, 900, 6780, 6060);
    details->setSelectByRow(true);

    auto *dropFrame = add<QGroupBox>("fraActual", "Double Click Grid to Drop", 7020, 540, 9060, 3300);
    add<QLabel>("lblActualCaption", "Actual Package", 120, 270, 3000, 285, dropFrame)->setFont(bold);
    auto *actual = add<FlexGrid>("grdPackage", 120, 570, 8820, 2610, dropFrame);
    actual->setSelectByRow(true);
    // The cell editor shares the grid's parent frame, so ShowCellEntry can place it with the
    // grid's own Left and Top. In another parent it would land beside the cell.
    auto *editor = add<QLineEdit>("txtEntry", 120, 570, 1200, 300, dropFrame);
    editor->setVisible(false);

    auto *returnFrame = add<QGroupBox>("fraOther", "DoubleClick Grid to Return", 7020, 3960, 9060, 3000);
    add<QLabel>("lblOtherCaption", "Other Charges", 120, 270, 3000, 285, returnFrame)->setFont(bold);
    auto *other = add<FlexGrid>("MSHFlexGrid1", 120, 570, 8820, 2310, returnFrame);
    other->setSelectByRow(true);

    const QString red = QStringLiteral("color: rgb(200, 0, 0);");
    const QString redBold = QStringLiteral("color: rgb(200, 0, 0); font-weight: bold;");
    auto totalLabel = [&](const char *captionName, const char *caption, const char *valueName, int top) {
        add<QLabel>(captionName, caption, 120, top, 2400, 300)->setStyleSheet(red);
        auto *v = add<QLabel>(valueName, "0.00", 2520, top, 1800, 300);
        v->setStyleSheet(redBold);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setFrameShape(QFrame::Panel);
        v->setFrameShadow(QFrame::Sunken);
    };
    totalLabel("lblPackageDealCaption", "Package Deal Total P", "lblPackageDeal", 7140);
    totalLabel("lblActualPackageCaption", "Actual Package Total P", "lblActualPackage", 7560);
    auto *comparison = add<QLabel>("LblPackage", "Package Deal", 4560, 7140, 2400, 300);
    comparison->setStyleSheet(redBold);
    comparison->setVisible(false);
    auto *diff = add<QLabel>("LblPackageDiff", "", 4560, 7560, 2400, 300);
    diff->setStyleSheet(redBold);
    diff->setVisible(false);
    auto *note = add<QLabel>("lblNote", "Note: Please press Enter Key for every changes to verify/confirm", 120, 8040,
                             6780, 300);
    note->setVisible(false);
    // An invisible label that holds the sum of the other charges, written by flexGridLoadPack.
    auto *hidden = add<QLabel>("Label3", "", 120, 8400, 1200, 285);
    hidden->setVisible(false);

    auto *panel = add<QGroupBox>("picBreakdown", "Breakdown", 7020, 7020, 5400, 2040);
    struct Box {
        const char *caption, *name;
    };
    const Box boxes[] = {{"Package Amount", "txtActual"},
                         {"Charged", "txtCharged"},
                         {"Not charged", "txtNotCharged"},
                         {"Income (Discount)", "txtDiscount"}};
    // The boxes stand 420 apart, at 270, 690, 1110 and 1530; the last ends at 1860, inside the
    // panel's height of 2040. A fifth would need a taller panel.
    int top = 270;
    for (const Box &b : boxes) {
        add<QLabel>((QByteArray(b.name) + "Caption").constData(), b.caption, 150, top + 30, 2100, 285, panel);
        auto *t = add<QLineEdit>(b.name, 2400, top, 2760, 330, panel);
        t->setText(QStringLiteral("0.00"));
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setReadOnly(true);
        top += 420;
    }
    panel->setVisible(false);

    auto *loadAll = add<QPushButton>("Command1", "Load All ", 12600, 7140, 1620, 420);
    auto *breakdown = add<QPushButton>("cmdBreakdown", "Breakdown", 14400, 7140, 1620, 420);
    auto *clear = add<QPushButton>("cmdClearPackage", "ClearAll Package", 12600, 7680, 1620, 420);
    clear->setVisible(false);
    auto *modify = add<QPushButton>("cmdModify", "Modify Package", 14400, 7680, 1620, 420);
    modify->setVisible(false);
    auto *save = add<QPushButton>("Command2", "Save", 14400, 9360, 1620, 420);
    for (QPushButton *b : {loadAll, breakdown, clear, modify, save})
        setCausesValidation(b, false);

    onKeyPress(code, [this](int &KeyAscii) {
        if (KeyAscii == 13) {
            KeyAscii = 0;
            cmdSearch_Click();
        }
    });
    onClick(search, [this] { cmdSearch_Click(); });
    onClick(loadAll, [this] { Command1_Click(); });
    onClick(clear, [this] { cmdClearPackage_Click(); });
    onClick(breakdown, [this] { cmdBreakdown_Click(); });
    onClick(save, [this] { Command2_Click(); });
    onClick(modify, [this] { cmdModify_Click(); });
    connect(actual, &FlexGrid::DblClick, this, [this] { grdPackage_DblClick(); });
    connect(other, &FlexGrid::DblClick, this, [this] { MSHFlexGrid1_DblClick(); });
    connect(actual, &FlexGrid::Click, this, [this] { grdPackage_Click(); });
    connect(actual, &FlexGrid::RowColChange, this, [this] {
        setCaption(lblActualPackage, AmountText(columnSum(grdPackage, 4)));
    });
    // Mouse events of a scrolling widget arrive at its viewport, so a filter on the grid itself
    // would miss the right button.
    actual->viewport()->installEventFilter(this);
    onKeyDown(editor, [this](int &KeyCode, Qt::KeyboardModifiers) { txtEntry_KeyDown(KeyCode); });
    onKeyPress(editor, [this](int &KeyAscii) { txtEntry_KeyPress(KeyAscii); });
}

void frmPackageEntry::Form_Load()
{
    m_loadedPackage.clear();
    for (FlexGrid *g : {static_cast<FlexGrid *>(grdPackage), static_cast<FlexGrid *>(MSHFlexGrid1)}) {
        // Two rows are the heading and one blank data row, the empty state that the row moves look
        // for.
        g->setRows(2);
        g->setCols(kChargeCols);
        setChargeHeadings(g);
    }
    grdDetails->setRows(2);
    grdDetails->setCols(kPackageCols);
    setPackageListHeadings();
}

void frmPackageEntry::Form_Unload(bool &Cancel)
{
    Q_UNUSED(Cancel)
    m_help.reset();
}

// Takes the right button press on the package's charges and returns true, so the grid never
// handles it. The press therefore does not select a row: grdPackage_RightClick works on the row
// that was already current.
bool frmPackageEntry::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && isLoaded()) {
        FlexGrid *actual = grdPackage;
        if (watched == actual->viewport() && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            grdPackage_RightClick();
            return true;
        }
    }
    return forms::Form::eventFilter(watched, event);
}

// --- loading ------------------------------------------------------------------

void frmPackageEntry::bindGrid(FlexGrid *grid, const db::Command &sql)
{
    // Shared by the loads of all three grids. Column 4 is the amount in each of them, which lets
    // one loop format it; a blank amount stays blank instead of turning into a zero.
    db::Recordset rs = conn().execute(sql);
    if (!rs.eof()) {
        grid->setDataSource(rs);
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
            const QString amount = grid->TextMatrix(r, 4);
            if (!amount.trimmed().isEmpty())
                grid->setTextMatrix(r, 4, AmountText(TextToCurrency(amount)));
        }
    } else {
        // No records: the old rows must go, or the previous package would still be on screen and
        // in the sums. What is left is the heading row and one blank row, and the callers set the
        // headings again afterwards.
        grid->Clear();
        grid->setRows(2);
    }
}

// Headings and widths a clerk can read: codes narrow, the description wide,
// amounts right-aligned.
void frmPackageEntry::setChargeHeadings(FlexGrid *grid)
{
    if (grid->Cols() < kChargeCols)
        grid->setCols(kChargeCols);
    // The shared heading ends at RefNum with seven columns; the three added here bring it to the
    // ten of kChargeCols.
    grid->setFormatString(kActualHeading + QStringLiteral("|User |Charge Date |Group "));
    const int widths[kChargeCols] = {240, 600, 800, 2700, 1050, 500, 1100, 700, 1900, 700};
    for (int c = 0; c < kChargeCols; ++c) {
        grid->setColWidth(c, widths[c]);
        grid->setTextMatrix(0, c, grid->TextMatrix(0, c).trimmed());
    }
    grid->setColAlignment(4, FlexGrid::AlignRightCenter);
    grid->setColAlignment(5, FlexGrid::AlignRightCenter);
    for (int c : {1, 2, 6, 9})
        grid->setColAlignment(c, FlexGrid::AlignLeftCenter);
}

void frmPackageEntry::setPackageListHeadings()
{
    FlexGrid *g = grdDetails;
    if (g->Cols() < kPackageCols)
        g->setCols(kPackageCols);
    g->setFormatString(kPackageListHeading);
    const int widths[kPackageCols] = {240, 600, 700, 2150, 950, 450, 1000}; // fits the grid
    for (int c = 0; c < kPackageCols; ++c) {
        g->setColWidth(c, widths[c]);
        g->setTextMatrix(0, c, g->TextMatrix(0, c).trimmed());
    }
    g->setColAlignment(4, FlexGrid::AlignRightCenter);
    g->setColAlignment(5, FlexGrid::AlignRightCenter);
    g->setColAlignment(6, FlexGrid::AlignLeftCenter);
}

void frmPackageEntry::Load_PackageDetails(const QString &PackageCode)
{
    // The list shows what the first procedure returns. The second is run without reading its
    // result, so it does not change the grid filled just before.
    bindGrid(grdDetails, ProcCall(QStringLiteral("BILLING..spPre_SearchPackageDetailsII"), {PackageCode}));
    conn().execute(ProcCall(QStringLiteral("BILLING..spPre_SearchPackageDetails_WithUpdate"), {PackageCode}));
    setPackageListHeadings();
    Hourglass::clear();
}

void frmPackageEntry::Load_ActualPackage(const QString &AdmissionNumber)
{
    bindGrid(grdPackage, ProcCall(QStringLiteral("BILLING..spPre_MyPackage"), {AdmissionNumber, Text(txtPackageCode)},
                                  QStringLiteral(",")));
    setChargeHeadings(grdPackage);
}

void frmPackageEntry::LoadGridActual()
{
    Load_ActualPackage(m_idNum);
    setChargeHeadings(grdPackage);
    LoadGridPack();
}

void frmPackageEntry::LoadGridPack()
{
    // Writes the sum in two places: ComparePackageTotals reads the label for the comparison with
    // the deal and the box for the breakdown.
    const Currency c = columnSum(grdPackage, 4);
    setCaption(lblActualPackage, AmountText(c));
    setText(txtCharged, AmountText(c));
}

void frmPackageEntry::flexGridLoadPack()
{
    setCaption(Label3, columnSum(MSHFlexGrid1, 4).toString());
}

void frmPackageEntry::grdDetailsLoad()
{
    // One item row is enough, because the package's total is read from it and not added up over
    // the items. The code is the one in the box at this moment, so a search has to settle the code
    // first.
    db::Recordset rs = conn().execute(
        Statement("select top 1 TotalGross as PackageGross from build_file..tbcoadmpackage_items where "
                  "packageid =?", {Text(txtPackageCode)}));
    // A package without items has no amount: showing the previous package's
    // amount would compare and post the wrong deal.
    const Currency p = rs.eof() ? Currency() : Currency::fromVariant(rs.value(QStringLiteral("PackageGross")));
    setCaption(lblPackageDeal, AmountText(p));
    setText(txtActual, AmountText(p));
}

QString frmPackageEntry::Sum_AmountsDetails()
{
    return QStringLiteral(" ") + AmountText(columnSum(grdDetails, 4));
}

// An unknown code leaves both boxes as they were. The package list and m_loadedPackage are not
// touched, so filling in another code here does not make CurrentDeal accept it.
void frmPackageEntry::Fill_Packages(const QString &PackageCode)
{
    db::Recordset rs =
        conn().execute(ProcCall(QStringLiteral("Prepaid..spPre_GetPackage"), {PackageCode}));
    if (rs.eof())
        return;
    setText(txtPackageCode, rs.text(QStringLiteral("PackageId")));
    setText(txtPackageName, rs.text(QStringLiteral("Package")));
}

void frmPackageEntry::SavePackage_ToBillingandMaster(const QString &a1, const QString &a2, const QString &RequestNum,
                                                     const QString &ItemID, double Amount, const QString &DoctorID,
                                                     const QString &UserID, const QString &a8, const QString &a9,
                                                     const QString &RevenueID, const QString &PackageCode,
                                                     int Quantity)
{
    // The amount goes as text with two fixed decimals. The default format of QString::number keeps
    // six digits and would send 1234567.5 as 1.23457e+06.
    conn().execute(ProcCall(QStringLiteral("PrePaid..spPre_SaveBillingChargesAndDepartmentsMaster  "),
                            {a1, a2, RequestNum, ItemID, QString::number(Amount, 'f', 2), DoctorID, UserID, a8, a9,
                             RevenueID, PackageCode, Quantity}));
}

bool frmPackageEntry::Valid_PreviewsRow()
{
    return false;
}

// The parameter is output only: it is overwritten with the form's own number before anything is
// looked up.
void frmPackageEntry::Load_SavedActualPackage(QString &AdmissionNumber)
{
    AdmissionNumber = m_idNum;
    const db::Command search = ProcCall(QStringLiteral("Billing..SearchPackageTransaction"),
                                    {m_idNum.trimmed(), Text(txtPackageCode)}, QStringLiteral(","));
    // This run only tells whether a saved split exists; bindGrid executes the command again to
    // fill the grid. Without a saved split, the admission's charges for the package are loaded
    // instead.
    db::Recordset rs = conn().execute(search);
    if (!rs.eof())
        bindGrid(grdPackage, search);
    else
        Load_ActualPackage(m_idNum);
    setChargeHeadings(grdPackage);
    LoadGridPack();
}

// --- colours and marks --------------------------------------------------------

void frmPackageEntry::colourRow(FlexGrid *grid, int row, int windowsColourValue)
{
    // Colour and bold apply to the current cell, so the current cell has to travel along the row
    // and be put back afterwards. Signals are blocked meanwhile, or each step would raise
    // RowColChange and sum the grid again.
    const int keepRow = grid->Row();
    const int keepCol = grid->Col();
    const QSignalBlocker quiet(grid);
    grid->setRow(row);
    for (int c = 1; c < grid->Cols(); ++c) {
        grid->setCol(c);
        grid->setCellBackColor(windowsColour(windowsColourValue));
        grid->setCellFontBold(true);
    }
    grid->setRow(keepRow);
    grid->setCol(keepCol);
}

void frmPackageEntry::ColorMyGrid()
{
    FlexGrid *list = grdDetails;
    // Coverage is judged from both grids together, so both must be loaded before this runs. Items
    // are gathered from row 1 on, which puts item 0 in row 1 and item 4 in row 5.
    const package::Deal rows = CurrentDeal();
    const std::vector<package::Covered> covered = package::CoveredItems(rows.items, rows.actual);
    list->setRedraw(false);
    for (size_t i = 0; i < covered.size() && int(i) + 1 < list->Rows(); ++i) {
        if (covered[i] == package::Covered::No)
            continue;
        const int r = int(i) + 1;
        colourRow(list, r, covered[i] == package::Covered::ByGroup ? kGroupCoveredColour : kCoveredColour);
        // The star is more than decoration: ComputeNotCharged takes a row without one as not
        // charged, so it has to run after this method.
        list->setTextMatrix(r, 0, QStringLiteral("*"));
    }
    list->setRedraw(true);
}

void frmPackageEntry::ColorGeneic()
{
    FlexGrid *actual = grdPackage;
    // Tints the charges that carry a group code; an empty code or "0" means the charge belongs to
    // no group.
    for (int a = 1; a < actual->Rows(); ++a)
        if (actual->Cols() > 9 && !emptyOrZero(actual->TextMatrix(a, 9)))
            colourRow(actual, a, kGroupChargeColour);
}

void frmPackageEntry::ColorGenII()
{
    FlexGrid *list = grdDetails;
    FlexGrid *actual = grdPackage;
    // Column 6 of the list and column 9 of the charges hold the group codes; without both there is
    // nothing to match.
    if (list->Cols() <= 6 || actual->Cols() <= 9)
        return;
    for (int a = 1; a < actual->Rows(); ++a) {
        const QString group = actual->TextMatrix(a, 9).trimmed();
        for (int r = 1; r < list->Rows(); ++r) {
            const QString g = list->TextMatrix(r, 6).trimmed();
            // The first list row of the group takes the colour and the search stops, so two
            // charges of one group tint the same row. No star is set here, which leaves the not
            // charged total as it was.
            if (!emptyOrZero(g) && g == group) {
                colourRow(list, r, kCoveredColour);
                break;
            }
        }
    }
}

void frmPackageEntry::ComputeNotCharged()
{
    Currency n;
    FlexGrid *list = grdDetails;
    // Adds the package amounts of the rows without a mark. With 500, 300 marked and 200, the
    // result is 700.
    for (int r = 1; r < list->Rows(); ++r)
        if (list->TextMatrix(r, 0).isEmpty())
            n += TextToCurrency(list->TextMatrix(r, 4));
    setText(txtNotCharged, AmountText(n));
}

void frmPackageEntry::ComparePackageTotals()
{
    setVisible(LblPackage, true);
    setVisible(LblPackageDiff, true);
    // Both totals are read back from the labels, so LoadGridPack and grdDetailsLoad must have
    // written them first.
    const Currency c = TextToCurrency(Caption(lblActualPackage));
    const Currency p = TextToCurrency(Caption(lblPackageDeal));
    // Charges of 12,000 against a deal of 10,000 show a discount of 2,000; charges of 9,000 show
    // an income of 1,000. Equal totals take the second branch, as an income of zero.
    if (c > p) {
        setCaption(LblPackage, QStringLiteral("Package Deal Discount"));
        setCaption(LblPackageDiff, QStringLiteral("PO P") + AmountText(c - p));
    } else {
        setCaption(LblPackage, QStringLiteral("Package Deal Income"));
        setCaption(LblPackageDiff, QStringLiteral("PK P") + AmountText(p - c));
    }
    // Charged plus not charged, less the package amount: 9,000 + 1,500 - 10,000 gives 500. The
    // result goes below zero when the items together cost less than the package.
    const Currency d =
        TextToCurrency(Text(txtCharged)) + TextToCurrency(Text(txtNotCharged)) - TextToCurrency(Text(txtActual));
    setText(txtDiscount, AmountText(d));
}

// --- buttons ------------------------------------------------------------------

void frmPackageEntry::cmdSearch_Click()
{
    Hourglass busy;
    const QString code = Text(txtPackageCode).trimmed();
    // Created at the first search and kept for later ones, until the form unloads.
    if (!m_help)
        m_help = std::make_unique<clsHELP>();
    // The system's own spacing: ", " after the mode, "," after the code.
    const auto search = [&](const QString &mode) {
        return ProcCall(QStringLiteral("Build_file.dbo.Help_SearchAdmPackage"), {mode})
            .arg(code)
            .gap(QStringLiteral(","))
            .arg(Gender)
            .text();
    };
    m_help->sqlQuery = search(QStringLiteral("1"));
    m_help->SQLQuerySearch = search(QStringLiteral("2"));
    m_help->HelpCaption = QStringLiteral("List Of Packages ");
    // Only a successful pick changes the package list and m_loadedPackage. The steps after this
    // block run either way, with the code then in the box.
    if (m_help->Help_FindItem(code, QString())) {
        setText(txtPackageCode, m_help->ItemCode);
        setText(txtPackageName, m_help->ItemDescription);
        m_loadedPackage = m_help->ItemCode.trimmed();
        Load_PackageDetails(m_help->ItemCode);
    }
    Load_ActualPackage(m_idNum);
    LoadGridPack();
    grdDetailsLoad();
    // The order from here on matters: marks need the loaded grids, the not charged total needs the
    // marks, and the comparison needs all the totals.
    ColorMyGrid();
    ColorGeneic();
    if (forms::get<frmHelpSearch>().isSelectOk)
        ColorGenII();
    setVisible(LblPackage, true);
    setVisible(LblPackageDiff, true);
    ComputeNotCharged();
    ComparePackageTotals();
    // Descriptions and charge dates whole where the screen has room: the
    // package list first (the right half moves over), then the charges.
    const auto controls = [this](std::initializer_list<const char *> names) {
        QList<QWidget *> out;
        // The widgets are looked up by the names given in build, so a name changed there has to be
        // changed in these lists too.
        for (const char *n : names)
            out << ctl<QWidget>(QString::fromLatin1(n));
        return out;
    };
    const QList<QWidget *> buttons = controls({"Command1", "cmdBreakdown", "cmdClearPackage", "cmdModify", "Command2"});
    forms::widenWindowToGrid(grdDetails, {grdDetails}, controls({"fraActual", "fraOther", "picBreakdown"}) + buttons);
    forms::widenWindowToGrid(grdPackage, controls({"fraActual", "grdPackage", "fraOther", "MSHFlexGrid1"}), buttons);
}

void frmPackageEntry::Command1_Click()
{
    FlexGrid *other = MSHFlexGrid1;
    FlexGrid *actual = grdPackage;
    try {
        bindGrid(other, ProcCall(QStringLiteral("BILLING..spLoadAllPackageII"), {m_idNum.trimmed()}));
    } catch (const db::Error &) {
        // The other charges are a view only: what loaded stays.
    }
    setChargeHeadings(other);
    for (int a = 1; a < actual->Rows(); ++a) {
        // A blank row can stand among the charges, because a double click may empty row 1 instead
        // of removing it. It has nothing to match.
        if (rowIsBlank(actual, a))
            continue;
        for (int r = 1; r < other->Rows(); ++r) {
            // A charge is the same when RevID, Code and Charge Date agree. One package row takes
            // out one match at most: of two equal charges, one in the package, the other stays
            // listed. Leaving the loop at once also keeps the row numbers valid after the removal.
            if (other->TextMatrix(r, 1) == actual->TextMatrix(a, 1) && other->TextMatrix(r, 2) == actual->TextMatrix(a, 2)
                && other->TextMatrix(r, 8) == actual->TextMatrix(a, 8)) {
                takeOut(other, r);
                break;
            }
        }
    }
    flexGridLoadPack();
}

void frmPackageEntry::cmdClearPackage_Click()
{
    // Unlike the row moves, this reaches the database at once. It deletes the rows of the whole
    // admission, whichever package they belong to, and then loads both charge grids again.
    conn().execute(Statement("Delete Billing..tbPackage_Transaction Where IDNum = ?", {m_idNum}));
    Hourglass::clear();
    LoadGridActual();
    Command1_Click();
}

void frmPackageEntry::cmdBreakdown_Click()
{
    setVisible(picBreakdown, !Visible(picBreakdown));
}

package::Deal frmPackageEntry::CurrentDeal()
{
    package::Deal d;
    d.idNum = m_idNum;
    d.hospNum = HospNum;
    d.room = Room;
    d.accountNum = AccountNum;
    d.employeeCode = employeeCode();
    d.chargeUnusedItems = isChargeUnusedPackageItems;
    // Only the package the list shows can be saved: a code typed since the
    // search names a package whose items are not on screen.
    const QString typed = Text(txtPackageCode);
    // Case and outer spaces are ignored. When the codes differ, package code, name and amount keep
    // their defaults while the rows are still gathered, which is enough for ColorMyGrid.
    if (!m_loadedPackage.isEmpty() && typed.trimmed().compare(m_loadedPackage, Qt::CaseInsensitive) == 0) {
        d.packageCode = typed;
        d.packageName = Text(txtPackageName);
        // The amount is read from the database again and not from the label, so the deal carries
        // the stored figure and not a formatted text.
        db::Recordset rs = conn().execute(
            Statement("select top 1 TotalGross as PackageGross from build_file..tbcoadmpackage_items where "
                      "packageid =?", {m_loadedPackage}));
        d.packageAmount = rs.eof() ? Currency() : Currency::fromVariant(rs.value(QStringLiteral("PackageGross")));
    }
    FlexGrid *list = grdDetails;
    for (int r = 1; r < list->Rows(); ++r) {
        auto cell = [&](int c) { return c < list->Cols() ? list->TextMatrix(r, c) : QString(); };
        // The values are given by position, in the order of the grid's columns, and the mark in
        // column 0 goes along as the first. A column that does not exist gives an empty string.
        d.items.push_back({cell(0), cell(1), cell(2), cell(3), cell(4), cell(5), cell(6)});
    }
    FlexGrid *actual = grdPackage;
    for (int r = 1; r < actual->Rows(); ++r) {
        // Here the mark column is dropped, so the first value is RevID. Blank rows are passed on
        // like the others.
        const QStringList c = rowCells(actual, r);
        d.actual.push_back({c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9]});
    }
    return d;
}

void frmPackageEntry::Command2_Click()
{
    // Gathered once, so that the check and the save work on the same rows.
    const package::Deal deal = CurrentDeal();
    const QString problem = package::CheckDeal(deal);
    if (!problem.isEmpty()) {
        MsgBox(problem, Icon::Exclamation);
        return;
    }
    {
        // The inner block ends the hourglass before the success message appears.
        Hourglass busy;
        // The slip number is handed over as a function, so it is drawn when SaveDeal asks for it,
        // on the same connection, and not for a deal that failed the check.
        try {
            package::SaveDeal(conn(), deal, [] { return GetNextChargeSlipNumber(1, conn()); });
        } catch (const db::Error &e) {
            // The message box waits for the clerk inside this block, so the hourglass has to be
            // released by hand first. After a failure the form stays open with its rows as they
            // were.
            busy.release();
            MsgBox(QStringLiteral("The package deal was not saved; the bill is as it was.\n") + e.message(),
                   Icon::Critical);
            return;
        }
    }
    MsgBox(QStringLiteral("Data successfully saved!"), Icon::Information);
    unload();
}

void frmPackageEntry::cmdModify_Click()
{
    auto &dlg = forms::get<frmPassword>();
    // Each opening loads the dialog afresh, which withdraws an earlier grant.
    if (dlg.isLoaded())
        dlg.unload();
    dlg.load();
    dlg.Granted = [this] { setVisible(lblNote, true); };
    QWidget *w = dlg.window();
    // Asking for winId makes Qt create the native window; before that windowHandle is null and no
    // transient parent can be set. The parent ties the dialog to this window.
    w->winId();
    if (w->windowHandle() && window()->windowHandle())
        w->windowHandle()->setTransientParent(window()->windowHandle());
    dlg.show();
}

// --- row moves ----------------------------------------------------------------

// A move writes over the other grid's only row when that row is blank (the
// row a grid keeps when it has nothing), never over a charge.
void frmPackageEntry::grdPackage_DblClick()
{
    FlexGrid *actual = grdPackage;
    FlexGrid *other = MSHFlexGrid1;
    const int r = actual->Row();
    // A current row in the heading is not a charge and must not be moved.
    if (r < actual->FixedRows())
        return;
    // The cells are copied before either grid changes, because the row is emptied or removed
    // below.
    const QStringList cells = rowCells(actual, r);
    if (dataRows(other) == 1 && rowIsBlank(other, 1)) {
        setRowCells(other, 1, cells);
        if (r == 1)
            emptyRow(actual, 1, 1);
        else
            takeOut(actual, r);
    } else {
        // AddItem splits the text at tabs into columns; the ten cells of rowCells keep each value
        // in its own column.
        other->AddItem(cells.join(QLatin1Char('\t')));
        takeOut(actual, r);
    }
    // The sums come first, since the comparison reads them from the label and the box.
    LoadGridPack();
    flexGridLoadPack();
    ComparePackageTotals();
}

void frmPackageEntry::MSHFlexGrid1_DblClick()
{
    FlexGrid *actual = grdPackage;
    FlexGrid *other = MSHFlexGrid1;
    const int r = other->Row();
    if (r < other->FixedRows())
        return;
    const QStringList cells = rowCells(other, r);
    // The same test as for the way out: a grid whose only row is blank is filled in place, so no
    // empty line is left above the returned charge.
    if (dataRows(actual) == 1 && rowIsBlank(actual, 1)) {
        setRowCells(actual, 1, cells);
        takeOut(other, r);
    } else {
        actual->AddItem(cells.join(QLatin1Char('\t')));
        if (r == 1)
            emptyRow(other, 1, 0);
        else
            takeOut(other, r);
    }
    LoadGridPack();
    flexGridLoadPack();
    ComparePackageTotals();
}

void frmPackageEntry::grdPackage_RightClick()
{
    FlexGrid *actual = grdPackage;
    const int r = actual->Row();
    if (r < actual->FixedRows())
        return;
    const int keepCol = actual->Col();
    {
        // Whitening moves the current column across the row. Blocked signals keep RowColChange
        // from summing the grid at every cell.
        const QSignalBlocker quiet(actual);
        for (int c = 1; c < actual->Cols(); ++c) {
            actual->setCol(c);
            actual->setCellBackColor(windowsColour(kWhite));
        }
        actual->setCol(keepCol);
    }
    // Column 6 is RefNum. The "0" goes into the grid only, and reaches the database if the deal is
    // saved, since CurrentDeal copies this cell.
    if (actual->Cols() > 6)
        actual->setTextMatrix(r, 6, QStringLiteral("0"));
}

// --- amount and quantity editing ------------------------------------------------

void frmPackageEntry::grdPackage_Click()
{
    if (ModifyPackageGranted)
        ShowCellEntry();
}

void frmPackageEntry::ShowCellEntry()
{
    if (!ModifyPackageGranted)
        return;
    FlexGrid *g = grdPackage;
    // Amount and quantity are the only cells that can be edited; a click on another column opens
    // nothing.
    if (g->Col() != 4 && g->Col() != 5)
        return;
    // The heading must not be edited, so row 0 is turned into the first charge. The Up key in
    // txtEntry_KeyDown relies on this as well.
    if (g->Row() == 0)
        g->setRow(1);
    QLineEdit *editor = txtEntry;
    // The cell's place is relative to the grid and the grid's to the frame; their sum is the place
    // in the frame, where the editor lives.
    place(editor, g->CellLeft() + Left(g) - 20, g->CellTop() + Top(g) - 10, g->CellWidth(), g->CellHeight());
    editor->setText(g->Text());
    editor->setVisible(true);
    editor->raise();
    SetFocus(editor);
}

// Moves the editor with the arrow keys. ShowCellEntry fills it from the new cell, so text not
// confirmed with Enter is dropped.
void frmPackageEntry::txtEntry_KeyDown(int &KeyCode)
{
    if (!ModifyPackageGranted)
        return;
    FlexGrid *g = grdPackage;
    if (KeyCode == Qt::Key_Up) {
        SetFocus(g);
        // From row 1 this goes to row 0, and ShowCellEntry brings it back to row 1; the editor
        // thus stays on the first charge.
        g->setRow(std::max(g->Row() - 1, 0));
        ShowCellEntry();
    } else if (KeyCode == Qt::Key_Down) {
        // On the last row the key does nothing, and the editor keeps its text.
        if (g->Row() < g->Rows() - 1) {
            SetFocus(g);
            g->setRow(g->Row() + 1);
            ShowCellEntry();
        }
    }
}

void frmPackageEntry::txtEntry_KeyPress(int &KeyAscii)
{
    if (!ModifyPackageGranted || KeyAscii != 13)
        return;
    // Clearing the key marks Enter as used, so the edit box does not handle it further.
    KeyAscii = 0;
    FlexGrid *g = grdPackage;
    // The text goes into the grid's current cell. Only column 4 is formatted, and only when the
    // text reads as an amount and is not blank; a quantity is stored just as typed.
    if (g->Col() == 4 || g->Col() == 5) {
        // An amount typed shows as the loaded ones do; other text stays as typed.
        const Currency::Typed amount = Currency::fromTyped(Text(txtEntry), QStringLiteral("Amount"));
        g->setText(g->Col() == 4 && amount.ok() && !Text(txtEntry).trimmed().isEmpty() ? AmountText(amount.value)
                                                                                       : Text(txtEntry));
        // An edited amount changes the package's sum, so the label, the box and the comparison are
        // brought up to date at once.
        LoadGridPack();
        ComparePackageTotals();
    }
}
