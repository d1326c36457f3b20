/*
 * Runs a maintenance window for simple code lists, with the titles, queries and save procedure
 * supplied by the derived window's Design. The list is loaded first; a double-click copies a row
 * into the fields and locks the code, while Add empties them and unlocks it. That lock tells an
 * edit from a new entry: the duplicate check skips a locked code. After a save the list is read
 * again and the fields are cleared for the next entry.
 */
#include "accounts/SectionHeadsDesign.h"

#include "accounts/MasterFileCommon.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QGroupBox>
#include <QLabel>

using namespace forms;

SectionHeadsDesign::SectionHeadsDesign(Design design)
    : m_design(std::move(design))
{
    setKeyRules(EntryKeys);
}

void SectionHeadsDesign::build()
{
    setCaption(m_design.title);
    setClientSize(8400, 6600);
    // The same title is added twice, 15 units apart; the first lies underneath and shows as a
    // shadow of the second.
    add<QLabel>("lblSTitle", m_design.title, 135, 135, 8100, 375);
    add<QLabel>("lblTitle", m_design.title, 120, 120, 8100, 375);
    add<QLabel>("lblCode", " Code", 120, 630, 1300, 255);
    auto *code = add<QLineEdit>("txtCode", 1440, 600, 1500, 315);
    add<QLabel>("lblName", " Name", 120, 990, 1300, 255);
    add<QLineEdit>("txtName", 1440, 960, 4500, 315);
    add<QLabel>("lblThird", m_design.thirdLabel, 120, 1350, 1300, 255);
    add<QLineEdit>("txtTitle", 1440, 1320, 4500, 315);
    add<QCheckBox>("chkStatus", "Active", 1440, 1710, 1500, 255);
    auto *frame = add<QGroupBox>("fraList", m_design.listFrame, 120, 2100, 8160, 3780);
    auto *grid = add<FlexGrid>("grdSection", 90, 240, 7980, 3450, frame);
    grid->setSelectByRow(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *addBtn = add<QPushButton>("cmdAdd", "&Add", 4380, 6030, 1200, 420);
    add<QPushButton>("cmdSave", "&Save", 5680, 6030, 1200, 420);
    auto *cancel = add<QPushButton>("cmdCancel", "&Cancel/Close", 6980, 6030, 1300, 420);
    // Cancel and Add must work while the code box holds a code that txtCode_Validate would refuse,
    // so neither sets off validation.
    setCausesValidation(cancel, false);
    setCausesValidation(addBtn, false);

    onValidate(code, [this](bool &Cancel) { txtCode_Validate(Cancel); });
    connect(grid, &FlexGrid::DblClick, this, [this] {
        if (isLoaded())
            grdSection_DblClick();
    });
    onClick(cmdAdd, [this] { ClearText(); });
    onClick(cmdSave, [this] { cmdSave_Click(); });
    onClick(cmdCancel, [this] { unload(); });
}

void SectionHeadsDesign::Form_Load()
{
    LoadSectionHeads();
}

// Fills the grid from the design's list query. Column 0 is the narrow fixed one, and the query's
// columns must come as code, name, third field and active flag, since grdSection_DblClick reads
// them by position from 1 to 4.
void SectionHeadsDesign::LoadSectionHeads()
{
    FlexGrid *g = grdSection;
    try {
        db::Recordset rs = SharedConnection().execute(Statement(m_design.listQuery, {}));
        g->setFixedRows(1);
        g->setFixedCols(1);
        g->setDataSource(rs);
        if (g->Rows() < 2)
            g->setRows(1);
        g->setColWidth(0, 250);
        const int widths[] = {1200, 3300, 2000, 700};
        // The bound of 4 keeps c - 1 inside widths; a query giving fewer columns stops the loop
        // earlier.
        for (int c = 1; c < g->Cols() && c <= 4; ++c)
            g->setColWidth(c, widths[c - 1]);
    } catch (const db::Error &e) {
        ShowDatabaseError(e);
    }
}

void SectionHeadsDesign::ClearText()
{
    Quiet q(this);
    setText(txtCode, QString());
    setText(txtName, QString());
    setText(txtTitle, QString());
    // Undoes the lock grdSection_DblClick puts on the code; setting the focus would fail on a
    // disabled box, so this comes first.
    setEnabled(txtCode, true);
    txtCode->setFocus();
}

void SectionHeadsDesign::grdSection_DblClick()
{
    FlexGrid *g = grdSection;
    const int r = g->Row();
    if (r < 1 || r >= g->Rows())
        return; // the heading row is no record
    Quiet q(this);
    setText(txtCode, g->TextMatrix(r, 1));
    setText(txtName, g->TextMatrix(r, 2));
    setText(txtTitle, g->TextMatrix(r, 3));
    // The save is keyed by code, so changing the code of a loaded record would write to another
    // record. The lock also keeps txtCode_Validate from finding the record itself and calling it a
    // duplicate.
    setEnabled(txtCode, false);
    // Just an exact "Y" ticks the box; a blank or other flag shows as inactive and is saved as
    // "N".
    setValue(chkStatus, g->TextMatrix(r, 4) == QLatin1String("Y") ? 1 : 0);
}

void SectionHeadsDesign::txtCode_Validate(bool &Cancel)
{
    if (!Enabled(txtCode) || Text(txtCode).isEmpty())
        return;
    try {
        db::Recordset rs = SharedConnection().execute(Statement(m_design.duplicateQuery, {Text(txtCode)}));
        if (rs.recordCount() > 0) {
            MsgBox(QStringLiteral("Code already exists!\nPlease use another code"), Icon::Information);
            setText(txtCode, QString());
            Cancel = true;
        }
    } catch (const db::Error &e) {
        ShowDatabaseError(e);
        // After a failed query it is unknown whether the code is taken, so the focus stays on the
        // box, though the typed code is kept.
        Cancel = true;
    }
}

void SectionHeadsDesign::cmdSave_Click()
{
    // A record without its key or name cannot be found again in the pickers.
    if (Text(txtCode).trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please enter the code."), Icon::Information);
        // A locked code box cannot take the focus.
        if (Enabled(txtCode))
            txtCode->setFocus();
        return;
    }
    if (Text(txtName).trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please enter the name."), Icon::Information);
        txtName->setFocus();
        return;
    }
    Hourglass busy;
    try {
        SharedConnection().execute(ProcCall(m_design.saveCommand,
                                            {Text(txtCode), Text(txtName), Text(txtTitle),
                                             Value(chkStatus) ? QStringLiteral("Y") : QStringLiteral("N")}));
    } catch (const db::Error &e) {
        ShowDatabaseError(e);
        // Leaves the fields as typed, so the user can try the save again.
        return;
    }
    // The list is read again before the fields are cleared, so the saved record is in view when
    // the message appears.
    LoadSectionHeads();
    MsgBox(QStringLiteral("Data successfully saved!"), Icon::Information);
    ClearText();
}
