/*
 * Lists the special-procedure lines of one admission and saves a specification for the line
 * picked. Loading fills the grid from a stored procedure; a click copies the grid row into the
 * labels and the edit box; Save sends those labels, not the grid, back to the database and then
 * reloads the list. The grid therefore carries hidden columns that the click handler needs, and
 * the request number travels in the tag of lblRefNum. AdmissionNumber must be set before the form
 * loads.
 */
#include "charges/frmSpecialProcedures.h"

#include "app/AppGlobals.h"
#include "platform/components/login/clsCurrentUser.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/SaveRun.h"
#include "platform/forms/Ui.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace forms;

namespace {

// Prefers the logged-in user object and falls back to the global EmployeeCode when there is none.
QString employeeCode()
{
    return CurrentUser ? CurrentUser->employeecode : EmployeeCode;
}

} // namespace

void frmSpecialProcedures::build()
{
    setCaption(QStringLiteral("Special Procedures / Materials Specification"));
    setClientSize(11400, 6900);

    add<FlexGrid>("mshList", 120, 120, 11160, 3300);

    // The labels of this frame are more than display: cmdSave_Click reads the revenue code,
    // reference number and amount back from them.
    auto *frame = add<QGroupBox>("frameItem", "Item Information", 120, 3540, 11160, 2640);
    struct Field {
        const char *caption;
        const char *name;
        int left, top;
    };
    const Field fields[] = {{"Revenue ID", "lblRevenueID", 120, 300},   {"Revenue Name", "lblRevenueName", 3900, 300},
                            {"Ref. No.", "lblRefNum", 120, 700},        {"Trans. Date", "lblTransdate", 3900, 700},
                            {"Quantity", "lblQuantity", 120, 1100},     {"Amount", "lblAmount", 3900, 1100},
                            {"Encoder", "lblUserID", 7680, 300}};
    for (const Field &f : fields) {
        // Captions whole, and the third column's box inside the frame.
        add<QLabel>((QByteArray(f.name) + "Caption").constData(), f.caption, f.left, f.top, 1500, 300, frame);
        add<QLabel>(f.name, "", f.left + 1550, f.top, 1850, 300, frame)->setFrameShape(QFrame::Panel);
    }
    lblAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    add<QLabel>("lblSpecification", "Specification", 120, 1600, 1500, 300, frame);
    auto *spec = add<QLineEdit>("txtSpecification", 1670, 1560, 9400, 315, frame);
    spec->setMaxLength(50);

    auto *save = add<QPushButton>("cmdSave", "&Save", 8400, 6300, 1300, 420);
    auto *exit = add<QPushButton>("cmdExit", "E&xit", 9840, 6300, 1300, 420);
    setCausesValidation(exit, false);
    // Save does not trigger the blank check of the specification box, so cmdSave_Click tests for a
    // blank text itself.
    setCausesValidation(save, false);

    connect(static_cast<FlexGrid *>(mshList), &FlexGrid::Click, this, [this] { mshList_Click(); });
    onValidate(spec, [this](bool &Cancel) {
        if (txtSpecification->text().trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Blank specification is not allowed."), Icon::Critical, QStringLiteral("Warning"));
            Cancel = true;
        }
    });
    onClick(save, [this] { cmdSave_Click(); });
    onClick(exit, [this] { unload(); });
}

void frmSpecialProcedures::Form_Load()
{
    // The item area is emptied and Save disabled first, so nothing can be saved until a line has
    // been clicked.
    ClearItem();
    cmdSave->setEnabled(false);
    SetupList();
    LoadList();
}

void frmSpecialProcedures::SetupList()
{
    static const char *const headers[] = {" Revenue ID ", " Ref. No. ",    " Amount ",        " User ID ",    " Quantity ",
                                          " Revenue Name ", " Trans. Date ", " Specification ", " Request No. "};
    // Width 0 hides User ID, Revenue Name and Request No., yet their text stays in the grid and
    // mshList_Click reads it. The order of headers, widths and the procedure's result columns must
    // stay the same.
    static const int widths[] = {1200, 1200, 1200, 0, 800, 0, 1300, 4000, 0};
    FlexGrid *g = mshList;
    g->setCols(9);
    // A fixed heading row needs at least one row to exist.
    if (g->Rows() < 1)
        g->setRows(1);
    g->setFixedRows(1);
    g->setFixedCols(0);
    for (int c = 0; c < 9; ++c) {
        g->setTextMatrix(0, c, QString::fromLatin1(headers[c]));
        g->setColWidth(c, widths[c]);
    }
    g->setColAlignment(2, FlexGrid::AlignRightCenter);
}

void frmSpecialProcedures::LoadList()
{
    FlexGrid *g = mshList;
    // Cutting back to the heading row drops the lines of an earlier load before new ones are
    // appended.
    g->setRows(1);
    try {
        db::Recordset rs = SharedConnection().execute(
            ProcCall(QStringLiteral("Billing..spZeva_SearchSpecialProcedures"), {AdmissionNumber}));
        for (; !rs.eof(); rs.moveNext()) {
            // The old row count is the index of the new row: with only the heading present, Rows()
            // is 1, so the first record goes to row 1 and the count becomes 2.
            const int row = g->Rows();
            g->setRows(row + 1);
            for (int c = 0; c < 9; ++c) {
                // Three columns are reshaped for display: the amount gets two decimals, the
                // quantity is shown as a plain number, and the date loses its time. A value that
                // is no valid date keeps its first ten characters.
                QString text = rs.value(c).toString();
                if (c == 2)
                    text = Currency::fromVariant(rs.value(c)).toText(2);
                else if (c == 4)
                    text = Currency::fromVariant(rs.value(c)).toString();
                else if (c == 6)
                    text = rs.value(c).toDateTime().isValid() ? rs.value(c).toDateTime().toString(QStringLiteral("MM/dd/yyyy"))
                                                               : text.left(10);
                g->setTextMatrix(row, c, text);
            }
        }
    } catch (const std::exception &e) {
        // Rows appended before an error stay in the grid.
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical, QStringLiteral("Error"));
    }
    SetupList();
}

void frmSpecialProcedures::mshList_Click()
{
    FlexGrid *g = mshList;
    const int row = g->Row();
    // Row 0 is the heading, and a list without lines has nothing to pick.
    if (row < 1 || row >= g->Rows())
        return;
    cmdSave->setEnabled(true);
    lblRevenueID->setText(g->TextMatrix(row, 0));
    lblRevenueName->setText(g->TextMatrix(row, 5));
    lblRefNum->setText(g->TextMatrix(row, 1));
    // The request number has no label of its own; it rides in this tag until cmdSave_Click sends
    // it.
    setTag(lblRefNum, g->TextMatrix(row, 8));
    lblTransdate->setText(g->TextMatrix(row, 6));
    lblQuantity->setText(g->TextMatrix(row, 4));
    // Thousands separators come off before parsing, so "1,250.00" is read as 1250.00 and then
    // shown again in the system's amount form.
    lblAmount->setText(AmountText(Currency::parse(g->TextMatrix(row, 2).remove(QLatin1Char(',')))));
    lblUserID->setText(g->TextMatrix(row, 3));
    txtSpecification->setText(g->TextMatrix(row, 7));
    // The box and its frame are enabled before the focus is set, because Qt gives no focus to a
    // disabled widget or to one inside a disabled parent.
    txtSpecification->setEnabled(true);
    frameItem->setEnabled(true);
    txtSpecification->setFocus();
}

void frmSpecialProcedures::cmdSave_Click()
{
    const QString specification = txtSpecification->text().trimmed();
    // Returns without a message, since the box's own validation is what tells the user about a
    // blank text.
    if (specification.isEmpty())
        return;
    const Currency amount = Currency::parse(FormatAmountText(lblAmount->text().remove(QLatin1Char(',')), 1));
    db::Connection &c = SharedConnection();
    // The line's specification and the receivable record together, or neither.
    const bool saved = SaveInTransaction(c, {QStringLiteral("The special procedure's specification was not saved.")}, [&] {
        const QString tight = QStringLiteral(",");
        c.execute(ProcCall(QStringLiteral("Billing..spZeva_SaveSpecialProcedureSpecification"),
                           {AdmissionNumber, lblRefNum->text(), specification, lblRevenueID->text(), amount,
                            Tag(lblRefNum).toString()},
                           tight));
        c.execute(ProcCall(QStringLiteral("Billing..spZeva_UpdateReceivableInfo"), {AdmissionNumber, AccountStatus,
                                                                                    employeeCode()},
                           tight));
    });
    // After a failure the line stays in the boxes and Save stays enabled, so the user can try
    // again without picking the line anew.
    if (!saved)
        return;
    MsgBox(QStringLiteral("Specification is successfully saved."), Icon::Information, QStringLiteral("Message"));
    // Off the box before it empties, so its blank check does not fire.
    mshList->setFocus();
    ClearItem();
    SetupList();
    // Reading the list again shows the specification as the database now holds it.
    LoadList();
    cmdSave->setEnabled(false);
}

void frmSpecialProcedures::ClearItem()
{
    for (QLabel *l : {static_cast<QLabel *>(lblRevenueID), static_cast<QLabel *>(lblRevenueName),
                      static_cast<QLabel *>(lblRefNum), static_cast<QLabel *>(lblTransdate),
                      static_cast<QLabel *>(lblQuantity), static_cast<QLabel *>(lblAmount),
                      static_cast<QLabel *>(lblUserID)})
        l->clear();
    // The tag is emptied with the labels; otherwise the request number of the previous line would
    // linger behind a blank reference.
    setTag(lblRefNum, QString());
    txtSpecification->clear();
    txtSpecification->setEnabled(false);
    frameItem->setEnabled(false);
}
