/*
 * Maintains co-maker records through stored procedures, with a searchable list, an entry area and
 * a grid of the selected co-maker's patients. Nearly everything hangs on the index into
 * txtFileValue: 0 is the search text, 1 the town derived from the zip code, and 2 to 12 the
 * record's fields in the order of the list's columns. Typing in box 0 reloads the list, picking a
 * row copies it into the boxes and loads the patients, and the buttons then act on what the boxes
 * hold. Box 2 decides what is being edited, either an existing code or the NEW marker.
 */
#include "accounts/frmCoMakerEntry.h"

#include "accounts/AccountsCommon.h"
#include "accounts/MasterFileCommon.h"
#include "app/AppGlobals.h"
#include "app/ModAR.h"
#include "app/ModCompany.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QGroupBox>
#include <QLabel>

using namespace forms;

namespace {
// One width per list column. Street and zip code have width 0, so they take no space, yet
// ShowSelectedCoMaker still reads their cells and they must stay in place.
const int ListWidths[] = {1000, 1500, 1500, 1500, 0, 0, 1500, 2000, 3000, 4000, 1500};
const int PxWidths[] = {900, 1900, 1900, 1800, 1500, 1500}; // fits the grid without a sideways scroll
// Stands in the code box while a record has no code, and is passed to the save procedure in that
// position.
const QString NewCode = QStringLiteral("NEW");
} // namespace

frmCoMakerEntry::frmCoMakerEntry() = default;

void frmCoMakerEntry::build()
{
    setCaption(QStringLiteral("Build File of Co-Maker"));
    setClientSize(11400, 8400);
    add<QLabel>("lblSearch", "SEARCH Code / Last Name ", 120, 150, 2700, 255);
    auto *search = addAt<QLineEdit>("txtFileValue", 0, 2880, 120, 3000, 315);

    auto *maker = add<QGroupBox>("fraMaker", "MAKER'S INFO", 120, 540, 5500, 3300);
    // The index is the box's position in txtFileValue, so renumbering a row here also changes
    // which grid column and which save argument it belongs to.
    struct Box { int index; const char *label; int y; int w; };
    const Box makerBoxes[] = {{2, "Code ", 300, 1300},       {3, "Last Name ", 660, 3000},
                              {4, "First Name ", 1020, 3000}, {5, "Middle Name ", 1380, 3000},
                              {6, "Street / Brgy ", 1740, 3600}, {7, "Zip Code ", 2100, 1000},
                              {8, "Tel. No. ", 2820, 2000}};
    for (const Box &b : makerBoxes) {
        add<QLabel>(QStringLiteral("lblMaker_%1").arg(b.index), b.label, 120, b.y + 30, 1500, 255, maker);
        addAt<QLineEdit>("txtFileValue", b.index, 1680, b.y, b.w, 315, maker);
        // The town box has no row of its own in the table. It sits 360 below the zip code, at
        // 2460, which is why the table jumps from 2100 to 2820.
        if (b.index == 7) {
            auto *zip = addAt<QPushButton>("cmdFileValue", 1, "...", 2700, b.y, 400, 315, maker);
            // Without this, clicking the button from a filled zip box would run the lookup on
            // leaving the box and once more for the click.
            setCausesValidation(zip, false);
            auto *town = addAt<QLineEdit>("txtFileValue", 1, 1680, b.y + 360, 3600, 315, maker);
            town->setReadOnly(true);
            town->setFocusPolicy(Qt::NoFocus);
        }
    }
    // The code is never typed: it comes from the selected row or is set to NEW by the button
    // handler.
    auto *code = static_cast<QLineEdit *>(txtFileValue(2));
    code->setReadOnly(true);
    code->setFocusPolicy(Qt::NoFocus);
    code->setStyleSheet(QStringLiteral("background-color: #ffffc0"));

    auto *employer = add<QGroupBox>("fraEmployer", "EMPLOYER'S INFO", 5760, 540, 5520, 3300);
    const Box employerBoxes[] = {{9, "Relationship", 300, 3000},
                                 {10, "Name ", 660, 3600},
                                 {11, "Address", 1020, 3600},
                                 {12, "Tel. No. ", 1380, 2000}};
    for (const Box &b : employerBoxes) {
        add<QLabel>(QStringLiteral("lblEmployer_%1").arg(b.index), b.label, 120, b.y + 30, 1500, 255, employer);
        addAt<QLineEdit>("txtFileValue", b.index, 1680, b.y, b.w, 315, employer);
    }

    addAt<QPushButton>("cmdFileValue", 2, "&Add New", 5760, 3240, 1300, 420);
    addAt<QPushButton>("cmdFileValue", 3, "&Delete", 7140, 3240, 1300, 420);
    addAt<QPushButton>("cmdFileValue", 4, "&Save", 8520, 3240, 1300, 420);
    auto *close = addAt<QPushButton>("cmdFileValue", 5, "&Close", 9900, 3240, 1300, 420);
    setCausesValidation(close, false);

    add<QLabel>("lblHint",
                "Type Code / First Few letters of Co-Maker's Last Name to Search existing Co-Makers otherwise "
                "Click ADD button to ADD new Co-Maker.",
                120, 3840, 11160, 420)->setWordWrap(true);
    auto *listFrame = add<QGroupBox>("fraList", " List of Co-Makers ", 120, 4260, 11160, 2160);
    auto *list = add<FlexGrid>("mshFileValue", 90, 240, 10980, 1830, listFrame);
    list->setSelectByRow(true);
    auto *pxFrame = add<QGroupBox>("fraPx", " List of Patient(s)", 120, 6480, 11160, 1800);
    auto *px = add<FlexGrid>("mshFlexPx", 90, 240, 10980, 1470, pxFrame);
    px->setSelectByRow(true);
    px->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // Every edit of the search text queries the database again. The second formatting pass applies
    // headings and widths to the freshly loaded rows.
    onChange(search, [this] {
        FormatCoMakerGrids();
        LoadCoMakers();
        FormatCoMakerGrids();
    });
    for (int i : {0, 3, 4, 5, 6, 8})
        onKeyPress(txtFileValue(i), [](int &KeyAscii) { KeyAscii = UpperKeyAscii(KeyAscii); });
    // Boxes without a key rule still may not carry an apostrophe into the command.
    for (int i : {9, 10, 11, 12})
        onKeyPress(txtFileValue(i), [](int &KeyAscii) {
            if (KeyAscii == '\'')
                KeyAscii = '`';
        });
    // Enter opens the zip lookup; setting the key to 0 keeps the box from handling it as well.
    onKeyPress(txtFileValue(7), [this](int &KeyAscii) {
        if (KeyAscii == 13) {
            KeyAscii = 0;
            ZipLookup(true);
        }
    });
    // A blank zip code may be left as it is. Anything else has to end in a chosen entry, or Cancel
    // keeps the focus in the box.
    onValidate(txtFileValue(7), [this](bool &Cancel) {
        if (TrimmedLength(Text(txtFileValue(7))) == 0)
            return;
        if (!ZipLookup(true))
            Cancel = true;
    });
    onClick(cmdFileValue, [this](int Index) { cmdFileValue_Click(Index); });
    onClick(list, [this] { ShowSelectedCoMaker(); });
    // Follows moves between cells that are not clicks. The isLoaded test ignores cell changes
    // while the grids are still being set up.
    connect(list, &FlexGrid::EnterCell, this, [this] {
        if (isLoaded())
            ShowSelectedCoMaker();
    });
}

// The boxes are cleared first so that the initial load runs with an empty search text. Save and
// Delete stay off until a row is picked or Add New is pressed.
void frmCoMakerEntry::Form_Load()
{
    ClearCoMakerFields();
    FormatCoMakerGrids();
    LoadCoMakers();
    FormatCoMakerGrids();
    setEnabled(cmdFileValue(4), false);
    setEnabled(cmdFileValue(3), false);
}

void frmCoMakerEntry::Form_Activate()
{
    txtFileValue(0)->setFocus();
}

// Clears all 13 boxes, the search text included, so a LoadCoMakers call that follows searches for
// an empty text.
void frmCoMakerEntry::ClearCoMakerFields()
{
    Quiet q(this);
    for (int i = 0; i <= 12; ++i)
        txtFileValue(i)->clear();
}

// Touches shape, headings and widths of both grids, not their data, so it can be called before or
// after a load. Each grid keeps at least 2 rows: the fixed heading and one row below it.
void frmCoMakerEntry::FormatCoMakerGrids()
{
    FlexGrid *list = mshFileValue;
    list->setFixedRows(1);
    list->setFixedCols(0);
    if (list->Rows() < 2)
        list->setRows(2);
    list->setCols(11);
    list->setFormatString(QStringLiteral(" CODE | LAST NAME | FIRST NAME | MIDDLE NAME | STREET | ZIP CODE | TEL NO | "
                                         "RELATIONSHIP | EMPLOYER'S NAME | EMPLOYER'S ADDRESS | EMPLOYER'S TEL. NO."));
    for (int c = 0; c < 11; ++c)
        list->setColWidth(c, ListWidths[c]);
    list->setColAlignment(0, 1);

    FlexGrid *px = mshFlexPx;
    px->setFixedRows(1);
    px->setFixedCols(0);
    if (px->Rows() < 2)
        px->setRows(2);
    px->setCols(6);
    px->setFormatString(
        QStringLiteral("IDNUM | PATIENT NAME | ADDRESS | CONTACT NUMBER | ADMISSION DATE | DISCHARGED DATE"));
    for (int c = 0; c < 6; ++c)
        px->setColWidth(c, PxWidths[c]);
}

namespace {
// Keeps the heading row and drops every data row.
void emptyGrid(FlexGrid *g)
{
    // Shrinking to the heading first is what discards the old text. Going from 10 rows directly to
    // 2 would keep the first data row, whereas 10 to 1 to 2 ends with a blank one.
    g->setRows(1);
    g->setRows(2);
}
} // namespace

void frmCoMakerEntry::LoadCoMakers()
{
    FlexGrid *list = mshFileValue;
    const db::Command sql = ProcCall(QStringLiteral("Billing..sp_Zeva_Load_CoMakers"), {Text(txtFileValue(0))});
    try {
        db::Recordset rs = SharedConnection().execute(sql);
        if (rs.recordCount() > 0) {
            list->setDataSource(rs);
        } else {
            // No match: the list must not keep showing the last search's rows.
            emptyGrid(list);
            emptyGrid(mshFlexPx);
        }
    } catch (const db::Error &e) {
        // After a database error the list is not emptied by this method; only a search that ran
        // and found nothing does that.
        ShowDatabaseError(e);
    }
}

void frmCoMakerEntry::ShowSelectedCoMaker()
{
    FlexGrid *list = mshFileValue;
    const int r = list->Row();
    // Skips the heading in row 0, a row past the end, and the blank row that stands in for an
    // empty list.
    if (r < 1 || r >= list->Rows() || list->TextMatrix(r, 0).trimmed().isEmpty())
        return;
    {
        Quiet q(this);
        // Column c goes to box c + 2: the code in column 0 lands in box 2, the zip code in column
        // 5 in box 7, and the employer's telephone in column 10 in box 12.
        for (int c = 0; c <= 10; ++c)
            setText(txtFileValue(c + 2), list->TextMatrix(r, c));
        // The list has no town column, so the town is worked out from the zip code just copied
        // into box 7.
        setText(txtFileValue(1), GetZipCodeDesc(Text(txtFileValue(7))));
    }
    // Must follow the copy, because both this call and updateDeleteState read the code from box 2.
    LoadCoMakerPatients();
    setEnabled(cmdFileValue(4), true);
    updateDeleteState();
}

void frmCoMakerEntry::LoadCoMakerPatients()
{
    FlexGrid *px = mshFlexPx;
    try {
        db::Recordset rs = SharedConnection().execute(
            ProcCall(QStringLiteral("Billing..sp_Zeva_Load_PxProm"), {Text(txtFileValue(2))}));
        if (rs.recordCount() > 0)
            px->setDataSource(rs);
        else
            emptyGrid(px); // a co-maker without patients shows none, not the last co-maker's
        // Done after the rows are in, so that headings and widths apply to them.
        FormatCoMakerGrids();
    } catch (const db::Error &e) {
        ShowDatabaseError(e);
    }
}

// The zip-code list; false when nothing was chosen.
bool frmCoMakerEntry::ZipLookup(bool emptyOnNone)
{
    if (!CodeSearch)
        return false;
    // A choice replaces the typed zip code and fills in the town. With no choice the typed code
    // stays, and emptyOnNone clears the town so it cannot describe another zip code.
    if (CodeSearch->SearchListing(Text(txtFileValue(7)), 0)) {
        const auto &a = CodeSearch->AddressRecord;
        setText(txtFileValue(7), a.ResultCode);
        setText(txtFileValue(1), TownProvince(a.Town, a.Province));
        return true;
    }
    if (emptyOnNone)
        setText(txtFileValue(1), QString());
    return false;
}

// Delete needs a saved co-maker: "NEW" is no code yet.
void frmCoMakerEntry::updateDeleteState()
{
    const QString code = Text(txtFileValue(2)).trimmed();
    if (code.isEmpty() || code == NewCode)
        setEnabled(cmdFileValue(3), false);
    else if (Enabled(cmdFileValue(4)) || !code.isEmpty())
        setEnabled(cmdFileValue(3), true);
}

// The index is the button's position in cmdFileValue: 1 zip lookup, 2 add, 3 delete, 4 save, 5
// close.
void frmCoMakerEntry::cmdFileValue_Click(int Index)
{
    Hourglass busy;
    switch (Index) {
    case 1:
        ZipLookup(true);
        break;
    case 2: // Add New
        ClearCoMakerFields();
        // Has to come after the clearing, which empties box 2 as well.
        setText(txtFileValue(2), NewCode);
        txtFileValue(3)->setFocus();
        setEnabled(cmdFileValue(4), true);
        // Switched back on once a save has succeeded.
        setEnabled(cmdFileValue(2), false);
        setEnabled(cmdFileValue(3), false);
        break;
    case 3: { // Delete
        const QString code = Text(txtFileValue(2)).trimmed();
        // Leaves without a question when there is no stored record to delete.
        if (code.isEmpty() || code == NewCode)
            return;
        if (MsgBox(QStringLiteral("Are you sure you want to delete this Co-Maker?"),
                   Buttons::YesNo | Icon::Critical, QStringLiteral("Warning"))
            != Answer::Yes)
            return;
        try {
            SharedConnection().execute(ProcCall(QStringLiteral("Billing..sp_Zeva_Delete_CoMaker"), {code}));
        } catch (const db::Error &e) {
            ShowDatabaseError(e);
            // Returns before anything is cleared, so a failed delete leaves the co-maker on
            // screen.
            return;
        }
        MsgBox(QStringLiteral("Co-Maker was successfully deleted"), Icon::Information, QStringLiteral("Message"));
        ClearCoMakerFields();
        FormatCoMakerGrids();
        LoadCoMakers();
        FormatCoMakerGrids();
        emptyGrid(mshFlexPx);
        setEnabled(cmdFileValue(3), false);
        setText(txtFileValue(2), NewCode);
        txtFileValue(0)->setFocus();
        break;
    }
    case 4: { // Save
        if (Text(txtFileValue(3)).isEmpty() || Text(txtFileValue(4)).isEmpty()) {
            MsgBox(QStringLiteral("Please Enter Last Name and First Name."), Icon::Information,
                   QStringLiteral("Important"));
            txtFileValue(3)->setFocus();
            return;
        }
        if (Text(txtFileValue(6)).isEmpty()) {
            MsgBox(QStringLiteral("Please Enter Street and Barangay."), Icon::Information, QStringLiteral("Important"));
            txtFileValue(6)->setFocus();
            return;
        }
        if (MsgBox(QStringLiteral("Are you sure you want to save this data?"), Buttons::YesNo | Icon::Critical,
                   QStringLiteral("Warning"))
            != Answer::Yes) {
            txtFileValue(3)->setFocus();
            return;
        }
        // Arguments go by position, 12 in all: boxes 2 to 8, the current user's code, then boxes 9
        // to 12. The town in box 1 is left out, as it follows from the zip code. Keep this order
        // in step with the procedure.
        ProcCall save(QStringLiteral("Billing..sp_Zeva_Save_CoMaker"), {}, QStringLiteral(","));
        for (int i = 2; i <= 8; ++i)
            save.arg(Text(txtFileValue(i)));
        save.arg(CurrentUserCode());
        for (int i = 9; i <= 12; ++i)
            save.arg(Text(txtFileValue(i)));
        try {
            SharedConnection().execute(save);
        } catch (const db::Error &e) {
            ShowDatabaseError(e);
            // The typed entries and the button states survive a failed save, so it can be
            // repeated.
            return;
        }
        MsgBox(QStringLiteral("Data succesfully saved."), Icon::Information, QStringLiteral("Message"));
        // Also empties the search box, so the reload below is not limited to the last search text.
        ClearCoMakerFields();
        LoadCoMakers();
        FormatCoMakerGrids();
        emptyGrid(mshFlexPx);
        setEnabled(cmdFileValue(4), false);
        setEnabled(cmdFileValue(3), false);
        setEnabled(cmdFileValue(2), true);
        break;
    }
    case 5:
        if (MsgBox(QStringLiteral("Are you sure?"), Buttons::YesNo | Icon::Critical, QStringLiteral("Warning"))
            == Answer::Yes)
            unload();
        break;
    default:
        break;
    }
}
