/*
 * Reprints the statement of an invoice picked from the shared list, or hands the invoice to the
 * caller, and lets the receipt columns be edited in place. One text box floats over the current
 * cell: ShowCellEditor places it and remembers the cell, and SaveCell stores the row's receipt.
 * Both print paths call ReadSelectedInvoice before they use the inherited invoice fields, then
 * LoadCollectionHead and GetSender before InvoiceValues, which copies what those two provide. A
 * ReportRunner then opens the resulting template and shows it.
 */
#include "invoicing/frmInvoiceReprinting.h"

#include "app/AppGlobals.h"
#include "app/ModAR.h"
#include "app/ModRights.h"
#include "app/ReportRunner.h"
#include "invoicing/InvoiceStatement.h"
#include "invoicing/InvoiceCommon.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QScrollBar>

using namespace forms;

namespace {

const QString kTitle = QStringLiteral("Invoicing - Reprinting");
constexpr int kWidth = 15600;

// Receipt columns of the invoice list.
constexpr int kInvoice = 2, kReceiver = 4, kReceived = 7, kSecondDate = 8, kReceiptText = 9;

db::Connection &conn() { return shellUser().SQLCONNECTION(); }

// Both ShowCellEditor and SaveCell rely on this test. A column added here also needs its own slot
// in SaveCell, where anything unmatched falls into the last one.
bool editable(int col)
{
    return col == kReceiver || col == kReceived || col == kSecondDate || col == kReceiptText;
}

// Blank or space-only text counts as no date, so a receipt date cannot be emptied through the cell
// editor.
bool isDate(const QString &text)
{
    return !text.trimmed().isEmpty() && DateTimeFromVariant(QVariant(text.trimmed())).has_value();
}

} // namespace

frmInvoiceReprinting::frmInvoiceReprinting() { setKeyRules(EntryKeys | EscCloses); }

void frmInvoiceReprinting::build()
{
    setCaption(kTitle);
    setClientSize(kWidth, 7320);
    QGroupBox *frame = buildInvoiceList(kTitle, kWidth, 5400);
    // One box serves the whole grid. It is a child of the list's frame, and ShowCellEditor
    // converts cell positions to that parent's coordinates.
    auto *entry = add<QLineEdit>("txtEntry", 0, 0, 1000, 300, frame);
    entry->hide();

    add<QCheckBox>("chkHMOFormat", QStringLiteral("Out-Patient Format"), 120, 6660, 2600, 285);
    auto *options = add<QGroupBox>("Frame2", QStringLiteral("Report Options"), 2880, 6480, 3600, 720);
    addAt<QRadioButton>("optPrintStat", 0, QStringLiteral("Original"), 180, 300, 1500, 300, options);
    addAt<QRadioButton>("optPrintStat", 1, QStringLiteral("Updated"), 1800, 300, 1500, 300, options);

    FlexGrid *grid = grdInvoices;
    connect(grid, &FlexGrid::RowColChange, this, [this] {
        if (eventsEnabled())
            ShowCellEditor();
    });
    // Clicking the cell that is already current changes neither row nor column, so the click needs
    // its own handler to bring the editor back.
    connect(grid, &FlexGrid::Click, this, [this] {
        if (eventsEnabled())
            ShowCellEditor();
    });
    // The editor is positioned once, when it opens, and does not follow its cell. Scrolling
    // therefore hides it, and text not yet confirmed with Enter is not recorded.
    for (QScrollBar *bar : {grid->verticalScrollBar(), grid->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (eventsEnabled() && txtEntry->isVisible())
                txtEntry->hide();
        });
}

void frmInvoiceReprinting::Form_Load()
{
    const bool gqln = ClientName == QLatin1String("GQLN");
    setVisible(chkHMOFormat.get(), gqln);
    if (!gqln)
        setValue(chkHMOFormat.get(), 0, Events::Suppress);
    setVisible(ctl<QGroupBox>(QStringLiteral("Frame2")), ClientName == QLatin1String("HQTNB"));
    // Ticked for every client, although OkClicked looks at this choice for "HQTNB" alone.
    setValue(optPrintStat(1), 1, Events::Suppress);
    m_sender.clear();
}

void frmInvoiceReprinting::Form_KeyPress(int &KeyAscii)
{
    // Enter in the cell editor saves the cell; Esc still closes the window.
    if (KeyAscii == 13 && activeControl() == txtEntry.get()) {
        // Enter is used up here, and the return keeps it from the base handler as well.
        KeyAscii = 0;
        SaveCell();
        return;
    }
    InvoiceListForm::Form_KeyPress(KeyAscii);
}

void frmInvoiceReprinting::ShowCellEditor()
{
    FlexGrid *grid = grdInvoices;
    QLineEdit *entry = txtEntry;
    const int row = grid->Row(), col = grid->Col();
    // The editor stays hidden on the heading row, on columns outside the receipt, and on
    // placeholder rows that carry no invoice number.
    if (!Enabled(grid) || row < 1 || !editable(col) || grid->TextMatrix(row, kInvoice).isEmpty()) {
        entry->hide();
        return;
    }
    // SaveCell works from this remembered cell rather than the grid's current one, so the value
    // goes to the cell the box was opened on.
    m_editRow = row;
    m_editCol = col;
    // The cell rectangle is relative to the grid's viewport while the box belongs to the frame,
    // hence the mapping.
    const QRect cell = grid->visualRect(grid->model()->index(row, col));
    const QPoint at = grid->viewport()->mapTo(entry->parentWidget(), cell.topLeft());
    // One pixel less than the cell, but at least 40 by 20: a cell 90 wide gives a box of 89, a
    // cell 30 wide gives 40.
    entry->setGeometry(at.x(), at.y(), std::max(cell.width() - 1, 40), std::max(cell.height() - 1, 20));
    entry->setText(grid->TextMatrix(row, col));
    entry->show();
    entry->raise();
    entry->selectAll();
    entry->setFocus(Qt::OtherFocusReason);
}

// Validates the typed text, sends the row's whole receipt to the database, and updates the grid
// last.
void frmInvoiceReprinting::SaveCell()
{
    FlexGrid *grid = grdInvoices;
    QLineEdit *entry = txtEntry;
    const int row = m_editRow, col = m_editCol;
    // Covers the initial -1 values, when no cell has been opened yet, and a list that has become
    // shorter since the editor was shown.
    if (row < 1 || row >= grid->Rows() || !editable(col))
        return;
    const QString value = entry->text().trimmed();
    // Just the two date columns are checked; the receiver and the receipt text may be anything,
    // including empty.
    if ((col == kReceived || col == kSecondDate) && !isDate(value)) {
        MsgBox(QStringLiteral("Invalid Date!"), Icon::Critical);
        entry->clear();
        entry->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The receipt is the four values of the row, the edited one replaced;
    // recording one keeps the others as the row shows them.
    QString values[4] = {grid->TextMatrix(row, kReceiver), grid->TextMatrix(row, kReceived),
                         grid->TextMatrix(row, kSecondDate), grid->TextMatrix(row, kReceiptText)};
    // Maps the grid column to its place in the receipt: an edit in column 8 replaces values[2],
    // and the other three go out as displayed.
    const int slot = col == kReceiver ? 0 : col == kReceived ? 1 : col == kSecondDate ? 2 : 3;
    values[slot] = value;
    const QString invoice = grid->TextMatrix(row, kInvoice).trimmed();
    try {
        Hourglass busy;
        conn().execute(ProcCall(QStringLiteral("Billing..spZeva_SaveReceivedInvoice"), {invoice, values[0]})
                           .gap(QStringLiteral(","))
                           .arg(values[1])
                           .arg(values[2])
                           .arg(values[3]));
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The receipt of invoice %1 was not recorded.\n\n%2").arg(invoice, QString::fromUtf8(e.what())),
               Icon::Critical);
        // The box keeps the typed text and the focus, so the user can press Enter again.
        entry->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Written after the procedure has succeeded, so the row does not show a value the database
    // refused.
    grid->setTextMatrix(row, col, value);
    entry->hide();
    grid->setFocus(Qt::OtherFocusReason);
}

void frmInvoiceReprinting::ChooseInvoice()
{
    txtEntry->hide();
    PrintOrPickInvoice();
}

void frmInvoiceReprinting::OkClicked()
{
    // Text still in the cell editor is dropped here, not saved; Enter is what records it.
    txtEntry->hide();
    // Client "HQTNB" with "Updated" prints the standard statement as it stands.
    if (ClientName == QLatin1String("HQTNB") && Ticked(optPrintStat(1)))
        PrintUpdatedStatement();
    else
        PrintOrPickInvoice();
}

// An invoice without a master row leaves m_sender empty, so the sender of an earlier choice is not
// carried over.
void frmInvoiceReprinting::GetSender(const QString &Invoice)
{
    db::Recordset rs = conn().execute(Statement("Select * from  Billing..tbZevaInvoiceMaster where InvoiceNumber = ?", {Invoice}));
    m_sender = rs.eof() ? QString() : rs.text(QStringLiteral("Sender"));
}

// The mere presence of a row is the answer; reprintedStatement takes it as its second argument.
bool frmInvoiceReprinting::CheckEndorsementReprint(const QString &Invoice)
{
    db::Recordset rs = conn().execute(Statement("select * from billing..tbEndorsementReprint where InvoiceNumber = ?", {Invoice}));
    return !rs.eof();
}

invoicing::StatementValues frmInvoiceReprinting::InvoiceValues(const invoicing::AccountDetails &account,
                                                               bool businessClass) const
{
    // The values the statement was issued with: the sender prepared it, and
    // the number's year and month are the invoice date's.
    invoicing::StatementValues v;
    v.client = ClientName;
    v.businessClass = businessClass;
    v.patientType = invoicing::patientTypeOf(m_patientType);
    v.number = m_invoice.trimmed();
    v.accountCode = m_account.trimmed();
    v.accountName = account.name;
    // For a business-class account the address, officer and position stay empty, while the account
    // name is still filled in.
    if (!businessClass) {
        v.address = account.address;
        v.officer = account.officer;
        v.position = account.position;
    }
    v.preparer = m_sender;
    v.collectionHead = CollectionHead;
    v.hospitalAddress = Address1;
    // An invoice date that cannot be parsed becomes a null QDate instead of today's date, which
    // would misstate when the invoice was issued.
    v.issued = ParseDateInForm(m_invoiceDate, DateForm::Full).value_or(QDate());
    return v;
}

void frmInvoiceReprinting::PrintOrPickInvoice()
{
    ReportRunner runner;
    if (!ReadSelectedInvoice())
        return;
    Hourglass busy;
    try {
        // One matching row is enough to make the account business class.
        const bool businessClass = !conn()
                                        .execute(Statement("Select * from Build_File..tbCoBusinessClass where Code = ?", {m_account.trimmed()}))
                                        .eof();
        const invoicing::AccountDetails account = invoicing::readAccountDetails(m_account);
        // Picker mode ends here without printing: the result goes into the public properties for
        // the caller to read, and the window unloads. The account name is left empty for a
        // business-class account.
        if (ReportType == QLatin1String("UNPAID BILLS")) {
            AccountNum = m_account;
            InvoiceNum = m_invoice;
            AccountName = businessClass ? QString() : account.name;
            busy.release();
            unload();
            return;
        }
        LoadCollectionHead();
        GetSender(m_invoice);
        const bool endorsed = CheckEndorsementReprint(m_invoice);

        invoicing::StatementValues v = InvoiceValues(account, businessClass);
        // The format box counts only while it is shown, which Form_Load arranges for client
        // "GQLN".
        v.transmittal = Visible(chkHMOFormat.get()) && Ticked(chkHMOFormat.get());
        const invoicing::StatementPrint print = invoicing::reprintedStatement(v, endorsed);
        runner.open(ReportFolder + print.templateFile, print.params);
        // Released before the report is shown so that the wait cursor does not stay over it. The
        // catch block releases too, because an error may come before this point.
        busy.release();
        runner.show(false, QStringLiteral("Original Billing Statement"), false, true);
    } catch (const std::exception &e) {
        busy.release();
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
    }
}

// Unlike PrintOrPickInvoice, this takes the layout from issuedStatement, does not look for an
// endorsement reprint, and leaves the transmittal flag at its default.
void frmInvoiceReprinting::PrintUpdatedStatement()
{
    ReportRunner runner;
    if (!ReadSelectedInvoice())
        return;
    Hourglass busy;
    try {
        const invoicing::AccountDetails account = invoicing::readAccountDetails(m_account);
        LoadCollectionHead();
        GetSender(m_invoice);
        // No business-class test: the account's four values in every case.
        const invoicing::StatementValues v = InvoiceValues(account, false);
        const invoicing::StatementPrint print = invoicing::issuedStatement(v);
        runner.open(ReportFolder + print.templateFile, print.params);
        busy.release();
        runner.show(false, QStringLiteral("Billing Statement"), false, true);
    } catch (const std::exception &e) {
        busy.release();
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
    }
}
