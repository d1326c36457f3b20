/*
 * Finds invoices by account code, invoice number or company name and lets the user choose one from
 * a grid. Leaving the code box first tries its text as it stands, and only then may open the
 * company picker and load again with the code found. The grid is enabled only while it holds
 * loaded rows, and ReadSelectedInvoice relies on that. A derived window calls buildInvoiceList,
 * then supplies ChooseInvoice, which a double-click, a typed key and, by default, OK all lead to.
 * The column order in kColumns ties the headers to the cells that are read back.
 */
#include "invoicing/InvoiceListForm.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/ProcCall.h"

using namespace forms;

namespace {

// One grid column; a width of 0 hides it, as for column 0.
struct Column {
    const char *header;
    int width; // twips
};
// Columns 1 to 9, by the position the invoice list procedure gives them.
const Column kColumns[] = {{"", 0},
                           {"INVOICE DATE", 1380},
                           {"INVOICE #", 1200},
                           {"SENDER", 2500},
                           {"RECEIVER", 2300},
                           {"ACCT. #", 1000},
                           {"TYPE", 700},
                           {"DATE RECEIVED", 1620},
                           {"2ND DATE", 1300},
                           {"REMARKS", 2300}};

const QString kSelectFirst =
    QStringLiteral("Please select invoice number from the grid!\nNote: Be sure you have searched records");

} // namespace

QGroupBox *InvoiceListForm::buildInvoiceList(const QString &title, int width, int listHeight)
{
    addShadowedTitle(title, 120, 60, width - 240);

    addAccountBoxes(QStringLiteral("Label2"), QStringLiteral("Company/Invoice #"), 600, 1980);

    auto *frame = add<QGroupBox>("fraInvoices", QStringLiteral("List Of Invoices"), 120, 1080, width - 240, listHeight);
    auto *grid = add<FlexGrid>("grdInvoices", 120, 300, width - 480, listHeight - 420, frame);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    grid->setSelectByRow(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // The buttons follow the list's height: a listHeight of 4000 puts them at 1080 + 4000 + 120 =
    // 5200.
    const int top = 1080 + listHeight + 120;
    addAt<QPushButton>("fltOptions", 0, QStringLiteral("&OK"), width - 2760, top, 1260, 450);
    auto *cancel = addAt<QPushButton>("fltOptions", 1, QStringLiteral("&Cancel"), width - 1380, top, 1260, 450);
    setCausesValidation(cancel, false);

    onValidate(txtAccount, [this](int Index, bool &Cancel) { txtAccount_Validate(Index, Cancel); });
    onClick(fltOptions, [this](int Index) {
        // Index 1 is Cancel, as created above; OK goes through OkClicked so that a window can give
        // it a different action from the list.
        if (Index == 1)
            unload();
        else
            OkClicked();
    });
    onDblClick(grid, [this] { ChooseInvoice(); });
    SetUpInvoiceList();
    setEnabled(grid, false);
    return frame;
}

void InvoiceListForm::Form_KeyPress(int &KeyAscii)
{
    // A typed character (Enter too) on the list chooses its invoice.
    if (activeControl() == grdInvoices.get() && (KeyAscii == 13 || KeyAscii >= 32)) {
        // The key is cleared before the choice is handled, which marks it as used. Other control
        // keys, such as Escape (27), go on to the base form.
        KeyAscii = 0;
        ChooseInvoice();
        return;
    }
    Form::Form_KeyPress(KeyAscii);
}

void InvoiceListForm::ApplyHeaders()
{
    FlexGrid *grid = grdInvoices;
    // The loop stops at the smaller of the grid's column count and the table's ten entries, so a
    // result with more or fewer columns stays within both.
    for (int c = 0; c < grid->Cols() && c < int(std::size(kColumns)); ++c) {
        grid->setTextMatrix(0, c, QString::fromLatin1(kColumns[c].header));
        grid->setColWidth(c, kColumns[c].width);
    }
    // Invoice numbers are codes: they read from the left like the others.
    grid->setColAlignment(2, FlexGrid::AlignLeftCenter);
}

void InvoiceListForm::SetUpInvoiceList()
{
    FlexGrid *grid = grdInvoices;
    grid->Clear();
    grid->setRows(2);
    grid->setCols(int(std::size(kColumns)));
    ApplyHeaders();
}

bool InvoiceListForm::LoadInvoices()
{
    FlexGrid *grid = grdInvoices;
    try {
        Hourglass busy;
        db::Recordset rs = shellUser().SQLCONNECTION().execute(
            ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadInvoices"), {Text(txtAccount(0))}));
        grid->Clear();
        if (rs.recordCount() == 0) {
            SetUpInvoiceList();
            setEnabled(grid, false);
            return false;
        }
        setEnabled(grid, true);
        grid->setDataSource(rs);
        // Headers and widths are applied after the data source is set, so that the ones from
        // kColumns are what the window shows.
        ApplyHeaders();
        // Selects the first invoice across its whole width, so OK works without a click on the
        // grid.
        grid->setRow(1);
        grid->setCol(1);
        grid->setColSel(grid->Cols() - 1);
        return true;
    } catch (const std::exception &e) {
        SetUpInvoiceList();
        setEnabled(grid, false);
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
        // False means either no rows or a failed call; both leave an empty, disabled list.
        return false;
    }
}

void InvoiceListForm::txtAccount_Validate(int Index, bool &Cancel)
{
    if (Index != 0)
        return;
    const QString text = Text(txtAccount(0));
    if (text.isEmpty())
        return;
    SetUpInvoiceList();
    if (LoadInvoices()) {
        SetFocus(grdInvoices.get());
        return;
    }
    // A number that found no invoice ends here; other texts name a company.
    if (IsNumeric(text.left(text.size() - 1)))
        return;
    if (!PickAccount(text, false)) {
        Cancel = true;
        return;
    }
    SetUpInvoiceList();
    // PickAccount has put the company code in the box, and LoadInvoices reads the box again, so
    // this second try searches by that code.
    if (LoadInvoices())
        SetFocus(grdInvoices.get());
}

void InvoiceListForm::cmdFind_Click()
{
    if (findAsksForText() && Text(txtAccount(0)).isEmpty()) {
        MsgBox(QStringLiteral("Enter Invoice Number / Company Name to search!"), Icon::Information);
        return;
    }
    InvoiceAccountForm::cmdFind_Click();
}

bool InvoiceListForm::ReadSelectedInvoice()
{
    // The old values are cleared first, so a failed read cannot leave an earlier invoice behind.
    m_invoice.clear();
    m_account.clear();
    m_patientType.clear();
    m_invoiceDate.clear();
    FlexGrid *grid = grdInvoices;
    const int row = grid->Row();
    // An empty list still has a blank row 1, so the row number alone proves nothing; the invoice
    // number in column 2 must be filled too.
    if (!Enabled(grid) || row < 1 || row >= grid->Rows() || grid->TextMatrix(row, 2).isEmpty()) {
        MsgBox(kSelectFirst, Icon::Information);
        return false;
    }
    // The indexes 1, 2, 5 and 6 are positions in kColumns: invoice date, number, account and type.
    // A change of column order must be made here as well.
    m_invoiceDate = grid->TextMatrix(row, 1);
    m_invoice = grid->TextMatrix(row, 2);
    m_account = grid->TextMatrix(row, 5);
    m_patientType = grid->TextMatrix(row, 6);
    return true;
}
