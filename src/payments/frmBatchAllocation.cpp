/*
 * Allocates one company receipt over the patients of one invoice. Loading checks the invoice,
 * registers it on the server for the current employee and fills the grid; a usable receipt of the
 * same account then enables the list and the allocate button. The grid text is the working state:
 * ReadRows turns it into BatchRow values, BatchAllocationCalc works on them, and WriteRows puts
 * them back while GetTotal refreshes the total boxes. Saving recomputes, asks for confirmation,
 * compares the fees with a fresh server read and posts everything in one transaction, after which
 * the form resets itself for the next invoice.
 */
#include "payments/frmBatchAllocation.h"

#include "app/AppGlobals.h"
#include "app/ModAR.h"
#include "app/ModRights.h"
#include "lookup/ctlGrid.h"
#include "payments/AllocationCalc.h"
#include "payments/BatchAllocationCalc.h"
#include "payments/frmBatchInvoiceProf.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/EntryFormat.h"
#include "platform/forms/Ui.h"
#include "platform/forms/SaveRun.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QHash>
#include <array>

using namespace forms;
using payments::BatchRow;

namespace {

const QString kTitle = QStringLiteral("MESSAGE");

void message(const QString &text)
{
    MsgBox(text, Icon::Critical, kTitle);
}

} // namespace

frmBatchAllocation::frmBatchAllocation() { setKeyRules(EntryKeys | EscCloses); }

// Creates the controls first and connects the handlers last, because the connections reach the
// buttons, option buttons and grid through their members and need them to exist.
void frmBatchAllocation::build()
{
    setCaption(QStringLiteral("Company Payment (Batch Allocation)"));
    setClientSize(15360, 8280);

    add<QLabel>("lblInvoice", QStringLiteral("Invoice #"), 120, 165, 900, 300);
    add<QLineEdit>("txtInvoiceNumber", 1050, 120, 1900, 330)->setMaxLength(20);
    add<QPushButton>("cmdLoad", QStringLiteral("Load Patient's List"), 3050, 100, 2000, 375);

    auto *fraAccount = add<QGroupBox>("fraAccount", QStringLiteral("Invoice Account"), 120, 560, 7000, 1380);
    add<QLabel>("lblAccountNum", QStringLiteral("Account #:"), 120, 330, 1100, 300, fraAccount);
    add<QLineEdit>("txtAccountNum", 1300, 290, 1800, 330, fraAccount)->setReadOnly(true);
    add<QLabel>("lblCompanyIDCaption", QStringLiteral("Company ID:"), 3300, 330, 1300, 300, fraAccount);
    add<QLabel>("lblCompanyID", QString(), 4650, 330, 2200, 300, fraAccount);
    add<QLabel>("lblCompanyCaption", QStringLiteral("Company:"), 120, 800, 1100, 300, fraAccount);
    add<QLineEdit>("txtCompany", 1300, 760, 5500, 330, fraAccount)->setReadOnly(true);

    auto *fraReceipt = add<QGroupBox>("fraReceipt", QStringLiteral("Receipt Info"), 7250, 60, 3900, 1880);
    add<QLabel>("lblORNumber", QStringLiteral("Receipt Number"), 120, 330, 1850, 300, fraReceipt);
    add<QLineEdit>("txtORNumber", 2080, 290, 1220, 330, fraReceipt)->setMaxLength(20);
    auto *receipt = add<QPushButton>("cmdReceipt", QStringLiteral("..."), 3350, 290, 430, 330, fraReceipt);
    receipt->setToolTip(QStringLiteral("Check the receipt"));
    add<QLabel>("lblAmount", QStringLiteral("Receipt Amount:"), 120, 720, 1850, 300, fraReceipt);
    add<QLineEdit>("txtAmount", 2080, 680, 1700, 330, fraReceipt)->setReadOnly(true);
    add<QLabel>("lblUnAllocated", QStringLiteral("UnAllocated Amount:"), 120, 1110, 1940, 300, fraReceipt);
    add<QLineEdit>("txtUnAllocatedAmount", 2080, 1070, 1700, 330, fraReceipt)->setReadOnly(true);
    add<QLabel>("lblReceiptDate", QStringLiteral("Receipt Date:"), 120, 1500, 1850, 300, fraReceipt);
    add<QLineEdit>("txtReceiptDate", 2080, 1460, 1700, 330, fraReceipt)->setReadOnly(true);
    // These boxes are looked up by name, so the strings must stay equal to the names used in the
    // add calls above.
    for (const char *n : {"txtAmount", "txtUnAllocatedAmount"})
        ctl<QLineEdit>(QString::fromLatin1(n))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *fraParms = add<QGroupBox>("fraParms", QStringLiteral("Discount and WTax Parameters"), 11280, 60, 3960, 1400);
    add<QLabel>("lblDiscount", QStringLiteral("Discount:"), 120, 330, 850, 300, fraParms);
    add<QLineEdit>("txtDiscount", 1000, 290, 700, 330, fraParms);
    add<QLabel>("lblDiscountPct", QStringLiteral("%"), 1750, 330, 200, 300, fraParms);
    add<QLabel>("lblWtax", QStringLiteral("WTax:"), 2050, 330, 600, 300, fraParms);
    add<QLineEdit>("txtWtax", 2650, 290, 700, 330, fraParms);
    add<QLabel>("lblWtaxPct", QStringLiteral("%"), 3400, 330, 200, 300, fraParms);
    add<QCheckBox>("chkNetAmount", QStringLiteral("Net Of Discount"), 120, 750, 1900, 300, fraParms);
    auto *vat = add<QCheckBox>("chkVAT", payments::VatCaption(), 120, 1050, 1900, 300, fraParms);
    // The box starts hidden; Form_Load shows it for one ClientName value only.
    vat->setVisible(false);
    add<QPushButton>("cmdApply", QStringLiteral("Apply"), 2900, 800, 950, 375, fraParms);

    auto *fraType = add<QGroupBox>("fraType", QStringLiteral("Patient Type"), 11280, 1500, 3960, 640);
    add<QRadioButton>("optAll", QStringLiteral("ALL"), 200, 280, 900, 300, fraType)->setChecked(true);
    add<QRadioButton>("optIn", QStringLiteral("IPD"), 1400, 280, 900, 300, fraType);
    add<QRadioButton>("OptOut", QStringLiteral("OPD"), 2600, 280, 900, 300, fraType);

    auto *list = add<QGroupBox>("fraList", QStringLiteral("Transmitted Patient's List"), 120, 2020, 15120, 4300);
    add<ctlGrid>("grdPatient", 100, 280, 14920, 3900, list);

    // Lays out one frame of read-only total boxes from left to right, each under its own label.
    // The step is 1480 units, so five boxes start at 100, 1580, 3060, 4540 and 6020, and the last
    // ends at 7420, inside the frame width of 7500. A sixth box would not fit.
    const auto totals = [this](const char *frame, const QString &caption, int left,
                               std::initializer_list<std::pair<const char *, const char *>> boxes) {
        auto *f = add<QGroupBox>(QString::fromLatin1(frame), caption, left, 6400, 7500, 1050);
        int x = 100;
        for (const auto &[name, label] : boxes) {
            add<QLabel>(QStringLiteral("lbl_") + QString::fromLatin1(name), QString::fromLatin1(label), x, 300, 1400,
                        280, f);
            auto *box = add<QLineEdit>(QString::fromLatin1(name), x, 600, 1400, 330, f);
            box->setReadOnly(true);
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            x += 1480;
        }
    };
    totals("fraHospitalBill", QStringLiteral("HOSPITAL BILL"), 120,
           {{"txtHB", "HB:"}, {"txtCP", "Payment:"}, {"txtCD", "Discount:"}, {"txtWT", "WTax:"},
            {"txtHBBal", "BALANCE:"}});
    totals("fraProfFee", QStringLiteral("PROFESSIONAL FEE"), 7740,
           {{"txtPF", "PF:"}, {"txtFP", "Payment:"}, {"txtFD", "Discount:"}, {"txt66", "WTax:"},
            {"txtPFBal", "BALANCE:"}});

    add<QPushButton>("cmdAllocate", QStringLiteral("Allocate Payments"), 11480, 7600, 2100, 450);
    auto *cancel = add<QPushButton>("cmdCancel", QStringLiteral("Cancel"), 13700, 7600, 1540, 450);
    setCausesValidation(cancel, false);

    onClick(cmdLoad.get(), [this] { cmdLoad_Click(); });
    onClick(receipt, [this] { CheckReceipt(); });
    onGotFocus(txtORNumber.get(), [this] { txtORNumber_GotFocus(); });
    onClick(cmdApply.get(), [this] { cmdApply_Click(); });
    onClick(cmdAllocate.get(), [this] { cmdAllocate_Click(); });
    onClick(cancel, [this] { cmdCancel_Click(); });
    onClick(optAll.get(), [this] { PatientType_Click(QStringLiteral("A")); });
    onClick(optIn.get(), [this] { PatientType_Click(QStringLiteral("I")); });
    onClick(OptOut.get(), [this] { PatientType_Click(QStringLiteral("O")); });
    onClick(vat, [this] { chkVAT_Click(); });
    ctlGrid *grid = grdPatient;
    connect(grid, &ctlGrid::Browse, this, [this] {
        if (eventsEnabled())
            grdPatient_BrowseClick();
    });
    // Totals follow an edit once another cell is entered. The lost-focus handler below covers the
    // last cell edited, when the user leaves the grid without entering another one.
    connect(grid, &ctlGrid::EnterCell, this, [this](bool &) {
        if (eventsEnabled())
            RecomputeOnCell();
    });
    onLostFocus(grid, [this] { RecomputeOnCell(); });
}

void frmBatchAllocation::Form_Load()
{
    if (ClientName == QLatin1String("HQTNB"))
        setVisible(chkVAT.get(), true);
    // The percentages start at zero without raising events, so that GetTotal and Apply have a
    // number to read before the user types one.
    setText(txtDiscount.get(), QStringLiteral("0"), Events::Suppress);
    setText(txtWtax.get(), QStringLiteral("0"), Events::Suppress);
    InitializeTable();
}

// Enter in the invoice or receipt box acts like the button next to it. Once a box has been
// accepted and made read-only, Enter falls through to the base class handling instead of loading
// or checking again.
void frmBatchAllocation::Form_KeyPress(int &KeyAscii)
{
    if (KeyAscii == 13) {
        QObject *active = activeControl();
        if (active == txtInvoiceNumber.get() && !txtInvoiceNumber->isReadOnly()) {
            KeyAscii = 0;
            cmdLoad_Click();
            return;
        }
        if (active == txtORNumber.get() && !txtORNumber->isReadOnly()) {
            KeyAscii = 0;
            CheckReceipt();
            return;
        }
    }
    Form::Form_KeyPress(KeyAscii);
}

void frmBatchAllocation::InitializeTable()
{
    ctlGrid *g = grdPatient;
    g->setRows(2);
    g->setCols(ColCount);
    // The entries must stand in the order of the column constants, since the rest of the form
    // addresses cells by those. From the admission number on, the same order is repeated in the
    // cell arrays of ReadRows and WriteRows, so a new column has to be added in all three places.
    const ctlGrid::ColumnSpec columns[ColCount] = {{"", 0, true, -1},
                                                   {"Adm. #", 1000, true, -1},
                                                   {"Patient Name", 2400, true, -1}, // a longer name widens it
                                                   {"Hospital Bill", 1200, true, -1},
                                                   {"Prof. Fee", 1000, true, -1},
                                                   {"D%", 500, false, ctlGrid::FilterUnsigned},
                                                   {"W%", 500, false, ctlGrid::FilterUnsigned},
                                                   {"HB Payment", 1200, false, ctlGrid::FilterUnsigned},
                                                   {"HB Disc", 1000, false, ctlGrid::FilterUnsigned},
                                                   {"HB WTax", 900, false, ctlGrid::FilterUnsigned},
                                                   {"HB Balance", 1200, true, ctlGrid::FilterSigned},
                                                   {"PF Payment", 1200, false, ctlGrid::FilterUnsigned},
                                                   {"PF Disc", 1000, true, ctlGrid::FilterUnsigned},
                                                   {"PF WTax", 900, true, ctlGrid::FilterUnsigned}};
    g->SetColumns(columns, ColCount);
    for (int c = 0; c < ColCount; ++c)
        g->grid()->setColAlignment(c, c >= ColHB ? 7 : 1);
    // The browse button on PF Payment raises the Browse signal that opens the split per doctor in
    // grdPatient_BrowseClick.
    g->SetColumnBrowse(ColPFPay, true);
    // The list and the allocate button stay disabled until CheckReceipt accepts a receipt, because
    // there is no amount to allocate before that.
    setEnabled(fraList.get(), false);
    setEnabled(cmdAllocate.get(), false);
}

// Gives the code the server procedures take for the chosen type, falling back to "A" when neither
// IPD nor OPD is ticked. Loading, validation and posting all have to use the same value, or the
// patients compared and posted would differ from those listed.
QString frmBatchAllocation::SelectedPatientType()
{
    if (optIn->isChecked())
        return QStringLiteral("I");
    if (OptOut->isChecked())
        return QStringLiteral("O");
    return QStringLiteral("A");
}

// Returns one BatchRow per grid row below the header, with the cell text unchanged. Blank rows are
// included, so an empty grid still yields one row, and code that counts patients must test
// listed() first.
std::vector<BatchRow> frmBatchAllocation::ReadRows()
{
    ctlGrid *g = grdPatient;
    std::vector<BatchRow> rows;
    for (int r = 1; r < g->Rows(); ++r) {
        BatchRow b;
        // Pointers to the fields in column order let one loop fill the row: ColAdm maps to index
        // 0, the admission number, and the last column to pfTax. An entry out of place would put
        // amounts under the wrong heading without any error.
        QString *cells[] = {&b.idNum, &b.name,   &b.hb,    &b.pf,     &b.dPct,   &b.wPct,  &b.hbPay,
                            &b.hbDisc, &b.hbTax, &b.hbBal, &b.pfPay, &b.pfDisc, &b.pfTax};
        for (int c = ColAdm; c < ColCount; ++c)
            *cells[c - ColAdm] = g->GetText(r, c);
        rows.push_back(b);
    }
    return rows;
}

// Puts row i of the vector into grid row i + 1 and stops at the shorter of the two. It neither
// adds rows nor blanks surplus ones, so the caller must size and clear the grid beforehand.
void frmBatchAllocation::WriteRows(const std::vector<BatchRow> &rows)
{
    ctlGrid *g = grdPatient;
    for (std::size_t i = 0; i < rows.size() && int(i) + 1 < g->Rows(); ++i) {
        const BatchRow &b = rows[i];
        const QString cells[] = {b.idNum, b.name,   b.hb,    b.pf,     b.dPct,   b.wPct,  b.hbPay,
                                 b.hbDisc, b.hbTax, b.hbBal, b.pfPay, b.pfDisc, b.pfTax};
        // Only cells whose text differs are set, which spares the grid needless updates, since
        // this runs each time the totals are refreshed.
        for (int c = ColAdm; c < ColCount; ++c)
            if (g->GetText(int(i) + 1, c) != cells[c - ColAdm])
                g->SetText(int(i) + 1, c, cells[c - ColAdm]);
    }
}

// Blanks the cells before shrinking, because the first data row survives setRows(2) and would
// otherwise keep the previous patient.
void frmBatchAllocation::ClearGrid()
{
    ctlGrid *g = grdPatient;
    for (int r = 1; r < g->Rows(); ++r)
        for (int c = ColAdm; c < ColCount; ++c)
            g->SetText(r, c, QString());
    g->setRows(2);
}

// Fills the grid with the patients the server holds for this employee and type. It does not remove
// old rows itself, so both callers run ClearGrid first; otherwise a shorter list would leave
// earlier patients below the new ones.
void frmBatchAllocation::LoadPatientList(const QString &patientType)
{
    ctlGrid *g = grdPatient;
    try {
        Hourglass busy;
        db::Recordset rs = shellUser().SQLCONNECTION().execute(
            ProcCall(QStringLiteral("Billing..ZEVA_LoadBatchPatientListDetails"), {shellUser().employeecode(), patientType}));
        std::vector<BatchRow> rows = payments::BatchAllocationCalc::ListedRows(rs);
        // One extra row is needed for the header. A list of 1 fits the initial 2 rows, while a
        // list of 5 makes the grid 6 rows high. Without this WriteRows would drop the patients
        // that do not fit.
        if (int(rows.size()) >= g->Rows())
            g->setRows(int(rows.size()) + 1);
        WriteRows(rows);
        // Admission numbers ("2300123", "P00000012"), names and bills whole:
        // the window widens for them where the screen has room.
        forms::fitGridColumns(g->grid(), {ColAdm, ColName, ColHB, ColPF});
        forms::widenWindowToGrid(g->grid(), {fraList.get(), g},
                                 {ctl<QGroupBox>(QStringLiteral("fraParms")), ctl<QGroupBox>(QStringLiteral("fraType")),
                                  cmdAllocate.get(), cmdCancel.get()});
    } catch (const std::exception &e) {
        Hourglass::clear();
        message(QString::fromUtf8(e.what()));
        return;
    }
    GetTotal();
}

// Recomputes from the grid text rather than from stored values, so whatever is in the cells now is
// what gets totalled. The calculation receives the rows to work on, and they are written back
// before the total boxes are filled.
void frmBatchAllocation::GetTotal()
{
    std::vector<BatchRow> rows = ReadRows();
    const payments::BatchTotals t =
        payments::BatchAllocationCalc::GetTotal(rows, Text(txtDiscount.get()), Text(txtWtax.get()),
                                                Ticked(chkNetAmount.get()));
    WriteRows(rows);
    const std::pair<QLineEdit *, Currency> boxes[] = {
        {txtHB, t.hb}, {txtCP, t.cp}, {txtCD, t.cd}, {txtWT, t.wt}, {txtHBBal, t.hbBal},
        {txtPF, t.pf}, {txtFP, t.fp}, {txtFD, t.fd}, {txt66, t.tax66}, {txtPFBal, t.pfBal}};
    for (const auto &[box, value] : boxes)
        setText(box, AmountText(value), Events::Suppress);
}

void frmBatchAllocation::CheckInvoice(bool &valid)
{
    // The result starts as false, so each early return, and an exception from the query, leaves
    // the invoice refused.
    valid = false;
    // Typed as digits, the number is read as the counter writes it ("96" is 00000096).
    const QString invoice = StatementNumberAsIssued(txtInvoiceNumber->text());
    // The issued form is put back in the box because cmdLoad_Click reads the number from there
    // again when it registers the invoice on the server.
    setText(txtInvoiceNumber.get(), invoice, Events::Suppress);
    db::Recordset rs = shellUser().SQLCONNECTION().execute(
        ProcCall(QStringLiteral("Billing..ZEVA_CheckInvoiceNumber"), {invoice}));
    if (rs.recordCount() == 0) {
        message(QStringLiteral("Invoice %1 was not found! Please make sure that you entered the right Invoice Number.")
                    .arg(invoice));
        // An empty account number also marks that no invoice is loaded: txtORNumber_GotFocus tests
        // it before letting the user enter a receipt.
        setText(txtAccountNum.get(), QString());
        setText(txtCompany.get(), QString());
        setCaption(lblCompanyID.get(), QString());
        return;
    }
    if (rs.text(QStringLiteral("Status")).trimmed() == QLatin1String("C")) {
        message(QStringLiteral("The entered invoice was cancelled! Please make sure that you entered the right "
                               "Invoice Number."));
        setText(txtAccountNum.get(), QString());
        setText(txtCompany.get(), QString());
        setCaption(lblCompanyID.get(), QString());
        return;
    }
    setText(txtAccountNum.get(), rs.text(QStringLiteral("AccountNum")));
    setText(txtCompany.get(), rs.text(QStringLiteral("Company")));
    setCaption(lblCompanyID.get(), rs.text(QStringLiteral("CompanyID")));
    valid = true;
}

// Runs the steps in a fixed order: check the invoice, register it on the server, clear the grid,
// then read the list. An invoice that is refused, or an error in the first two steps, ends the
// load with the rows on the screen untouched.
void frmBatchAllocation::cmdLoad_Click()
{
    if (txtInvoiceNumber->text().trimmed().isEmpty()) {
        message(QStringLiteral("No Invoice Number was entered!"));
        return;
    }
    try {
        Hourglass busy;
        bool valid = false;
        CheckInvoice(valid);
        if (!valid) {
            setEnabled(fraList.get(), false);
            return;
        }
        // The list query that follows passes only the employee code and patient type, not the
        // invoice, so this call has to come first to tie the list to the invoice. It also relies
        // on CheckInvoice having filled the account number.
        shellUser().SQLCONNECTION().execute(ProcCall(QStringLiteral("Billing..ZEVA_DumpBatchInvoicePayment"),
                                                     {txtInvoiceNumber->text().trimmed(), txtAccountNum->text().trimmed(),
                                                      shellUser().employeecode()}));
    } catch (const std::exception &e) {
        Hourglass::clear();
        message(QString::fromUtf8(e.what()));
        return;
    }
    // The list shows the patients of the chosen type, the type the fee posting takes.
    ClearGrid();
    LoadPatientList(SelectedPatientType());
    // Locking the number keeps the box in step with the patients listed; cmdCancel_Click unlocks
    // it.
    txtInvoiceNumber->setReadOnly(true);
    SetFocus(txtORNumber.get());
}

// Sends the user back to the invoice box while no account is loaded, since CheckReceipt compares
// the receipt's account with that one.
void frmBatchAllocation::txtORNumber_GotFocus()
{
    if (txtAccountNum->text().isEmpty()) {
        message(QStringLiteral("Please load first the patient's list before entering the Receipt to be Allocated!"));
        SetFocus(txtInvoiceNumber.get());
    }
}

// Removes the receipt's details but leaves the typed number in place, so the user can correct it.
void frmBatchAllocation::ClearReceipt()
{
    setText(txtReceiptDate.get(), QString());
    setText(txtAmount.get(), QString());
    setText(txtUnAllocatedAmount.get(), QString());
}

void frmBatchAllocation::CheckReceipt()
{
    // A read-only box means the receipt was already accepted, so the button does nothing more
    // until cmdCancel_Click unlocks it.
    if (txtORNumber->isReadOnly())
        return;
    const QString receipt = txtORNumber->text().trimmed();
    if (receipt.isEmpty()) {
        message(QStringLiteral("No Receipt Number was entered!"));
        return;
    }
    try {
        Hourglass busy;
        db::Recordset rs =
            shellUser().SQLCONNECTION().execute(ProcCall(QStringLiteral("Billing..ZEVA_LoadCPReceiptInfo"), {receipt}));
        if (rs.recordCount() == 0)
            return;
        // The hourglass is released before the checks because several of them open a message box
        // that waits for the user.
        busy.release();
        if (rs.text(QStringLiteral("Status")).trimmed() == QLatin1String("C")) {
            message(QStringLiteral("Sorry but the Receipt Number that you have entered was cancelled! Please make "
                                   "sure that you entered the correct Receipt Number."));
            ClearReceipt();
            return;
        }
        // A receipt can only pay invoices of its own account. Both numbers are trimmed so that
        // padding from the database does not count as a difference.
        if (rs.text(QStringLiteral("AccountNum")).trimmed() != txtAccountNum->text().trimmed()) {
            message(QStringLiteral("The entered receipt belongs to ") + rs.text(QStringLiteral("Company"))
                    + QStringLiteral(". Please check if you entered the right receipt number."));
            ClearReceipt();
            return;
        }
        const Currency unallocated = Currency::fromVariant(rs.value(QStringLiteral("UnAllocatedamount")));
        // Zero and negative amounts are both refused, as nothing is left to allocate in either
        // case.
        if (unallocated <= Currency()) {
            message(QStringLiteral("The entered Receipt has 0 UnAllocated Amount. Please enter a different receipt "
                                   "number."));
            ClearReceipt();
            return;
        }
        const QVariant date = rs.value(QStringLiteral("TransDate"));
        const QDateTime when = date.toDateTime();
        // A value that converts to a date is shown month first, so the fifth of March begins with
        // 03/05. Anything else is shown as the text the server sent, rather than as an empty box.
        setText(txtReceiptDate.get(), when.isValid() ? when.toString(QStringLiteral("MM/dd/yyyy")) : rs.text(QStringLiteral("TransDate")));
        setText(txtAmount.get(), AmountText(Currency::fromVariant(rs.value(QStringLiteral("ReceiptAmount")))));
        setText(txtUnAllocatedAmount.get(), AmountText(unallocated));
    } catch (const std::exception &e) {
        Hourglass::clear();
        message(QString::fromUtf8(e.what()));
        return;
    }
    // Reached only after the receipt has passed the checks above. Locking the number keeps it tied
    // to the unallocated amount shown, which ValidateEntries later takes as the amount available.
    txtORNumber->setReadOnly(true);
    setEnabled(fraList.get(), true);
    setEnabled(cmdAllocate.get(), true);
}

// Spreads the discount and tax settings over the rows. The rows must be written to the grid before
// GetTotal runs, because GetTotal reads the grid again and would otherwise total the old values.
void frmBatchAllocation::cmdApply_Click()
{
    std::vector<BatchRow> rows = ReadRows();
    payments::BatchAllocationCalc::Apply(rows, Text(txtDiscount.get()), Text(txtWtax.get()),
                                         Ticked(chkNetAmount.get()));
    WriteRows(rows);
    GetTotal();
}

// Reads the list again for the new type, which discards amounts typed into the grid but not yet
// allocated.
void frmBatchAllocation::PatientType_Click(const QString &type)
{
    ClearGrid();
    LoadPatientList(type);
}

void frmBatchAllocation::RecomputeOnCell()
{
    ctlGrid *g = grdPatient;
    // Moving about in an empty row, or in the columns up to the professional fee, causes no
    // recomputation. Only the columns from D% onward, on a row with an admission number, do.
    if (g->Row() >= 1 && g->Row() < g->Rows() && !g->GetText(g->Row(), ColAdm).isEmpty() && g->Col() > ColPF)
        GetTotal();
}

// Opens the split per doctor for the current row and puts its totals back into the three
// professional fee cells. Clicks outside PF Payment or on a row without an admission number are
// ignored.
void frmBatchAllocation::grdPatient_BrowseClick()
{
    ctlGrid *g = grdPatient;
    const int row = g->Row();
    if (g->Col() != ColPFPay || row < 1 || g->GetText(row, ColAdm).trimmed().isEmpty())
        return;
    // The split window hands back its totals; until it does, the row's own
    // amounts stand (a window closed otherwise changes nothing).
    FP = TextToCurrency(g->GetText(row, ColPFPay));
    FD = TextToCurrency(g->GetText(row, ColPFDisc));
    ProfTax = TextToCurrency(g->GetText(row, ColPFTax));
    auto &split = forms::get<frmBatchInvoiceProf>();
    split.IDNum = g->GetText(row, ColAdm);
    // The result is cleared before the window opens, so that totals handed back for one patient
    // cannot be taken for those of the next when the window is closed without a result.
    split.HandedBack.reset();
    setCaption(split.lblPxName.get(), g->GetText(row, ColName));
    split.showModal();
    if (split.HandedBack) {
        FP = split.HandedBack->pay;
        FD = split.HandedBack->disc;
        ProfTax = split.HandedBack->tax;
    }
    g->SetText(row, ColPFPay, AmountText(FP));
    g->SetText(row, ColPFDisc, AmountText(FD));
    g->SetText(row, ColPFTax, AmountText(ProfTax));
    GetTotal();
}

void frmBatchAllocation::chkVAT_Click()
{
    // Empty total boxes mean that no list has been totalled yet, so there is no hospital bill to
    // take a percentage of.
    if (!Ticked(chkVAT.get()) || txtHB->text().isEmpty() || txtWT->text().isEmpty())
        return;
    const Currency tax =
        Currency::percentOf(TextToCurrency(txtHB->text()), TextToCurrency(txtWtax->text()), payments::VatDivisor());
    setText(txtWT.get(), tax.toText(2), Events::Suppress);
}

// Reports its outcome through EntriesValid, which is set to true only at the very end. Each
// refusal shows its own message and returns; a database error is thrown to cmdAllocate_Click,
// which shows it and stops the save.
void frmBatchAllocation::ValidateEntries()
{
    EntriesValid = false;
    const std::vector<BatchRow> rows = ReadRows();
    // The totals are computed on a copy because the calculation may change the rows it is given,
    // while the checks below must see exactly what the grid shows.
    std::vector<BatchRow> copy = rows;
    const payments::BatchTotals totals = payments::BatchAllocationCalc::GetTotal(
        copy, Text(txtDiscount.get()), Text(txtWtax.get()), Ticked(chkNetAmount.get()));
    const QString refusal =
        payments::BatchAllocationCalc::Validate(rows, totals, TextToCurrency(txtUnAllocatedAmount->text()));
    if (!refusal.isEmpty()) {
        message(refusal);
        return;
    }
    // The fees are posted from the server's split of each patient: the grid
    // must show that split, for the patients the server holds.
    db::Recordset rs = shellUser().SQLCONNECTION().execute(
        ProcCall(QStringLiteral("Billing..ZEVA_LoadBatchPatientListDetails"),
                 {shellUser().employeecode(), SelectedPatientType()}));
    // Holds payment, discount and tax, in that order, under the trimmed upper-case admission
    // number, so case and padding do not hide a match. A repeated number replaces the earlier
    // entry and counts once in size().
    QHash<QString, std::array<Currency, 3>> split;
    while (!rs.eof()) {
        split.insert(rs.text(QStringLiteral("IDNum")).trimmed().toUpper(),
                     {Currency::fromVariant(rs.value(QStringLiteral("FP"))),
                      Currency::fromVariant(rs.value(QStringLiteral("FD"))),
                      Currency::fromVariant(rs.value(QStringLiteral("ProfTax")))});
        rs.moveNext();
    }
    int listed = 0;
    for (const BatchRow &r : rows) {
        if (!r.listed())
            continue;
        ++listed;
        const auto it = split.constFind(r.idNum.trimmed().toUpper());
        if (it == split.constEnd()) {
            message(QStringLiteral("Patient ") + r.idNum.trimmed() + QStringLiteral(" - ") + r.name
                    + QStringLiteral(" is no longer on the loaded invoice list. Please load the patient's list "
                                     "again."));
            return;
        }
        // All three amounts must match exactly. If the server holds a payment of 1,000.00 and the
        // user types 1,200.00 into the cell, the row is refused until it is split per doctor,
        // because the typed figure is not what would be posted.
        if ((*it)[0] != TextToCurrency(r.pfPay) || (*it)[1] != TextToCurrency(r.pfDisc)
            || (*it)[2] != TextToCurrency(r.pfTax)) {
            message(QStringLiteral("The professional fee of patient ") + r.idNum.trimmed() + QStringLiteral(" - ")
                    + r.name
                    + QStringLiteral(" differs from its doctors' split. Please split it per doctor with the "
                                     "\"...\" button of PF Payment."));
            return;
        }
    }
    // The loop has shown that each listed patient is on the server; the count catches the reverse.
    // With 3 patients in the grid and 4 on the server, the fourth would have fees posted without
    // ever having been shown.
    if (listed != split.size()) {
        message(QStringLiteral("The patient list is no longer the one loaded for this invoice. Please load the "
                               "patient's list again."));
        return;
    }
    EntriesValid = true;
}

// Turns an exception into a false result with its text in error, so the posting loop can stop at
// the first failure. The caller must raise the failure again for the transaction to notice it.
bool frmBatchAllocation::SaveAllocatedCharges(const ProcCall &command, QString &error)
{
    try {
        shellUser().SQLCONNECTION().execute(command);
        return true;
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
        return false;
    }
}

// Posts the last command of the batch, the professional fee allocation, in the same way as the
// charges.
bool frmBatchAllocation::SaveProfAllocation(const ProcCall &command, QString &error)
{
    return SaveAllocatedCharges(command, error);
}

void frmBatchAllocation::cmdAllocate_Click()
{
    // Recomputing first brings the rows and totals up to date with the last cell edited before the
    // user is asked to confirm.
    GetTotal();
    if (MsgBox(QStringLiteral("Are you sure you want to save the allocated entries?"), Buttons::YesNo,
               QStringLiteral("CONFIRMATION"))
        != Answer::Yes)
        return;
    try {
        ValidateEntries();
    } catch (const std::exception &e) {
        message(QString::fromUtf8(e.what()));
        return;
    }
    if (!EntriesValid)
        return;

    payments::BatchHeader header;
    header.employeeCode = shellUser().employeecode();
    header.companyId = Caption(lblCompanyID.get());
    header.receipt = txtORNumber->text();
    header.account = txtAccountNum->text();
    header.patientType = SelectedPatientType();
    // The commands are built from the grid only after validation has passed, and the header takes
    // the same patient type that validation used.
    const ProcCalls commands = payments::BatchAllocationCalc::Commands(ReadRows(), header);

    // One transaction: a failure anywhere leaves nothing of the batch posted
    // and the rows on the screen for another try.
    db::Connection &c = shellUser().SQLCONNECTION();
    {
        Hourglass busy;
        const forms::SaveFailure failure{
            QStringLiteral("The payments were not allocated; nothing of this batch was saved."), kTitle,
            Icon::Critical, true, QStringLiteral("\n")};
        if (!forms::SaveInTransaction(c, failure, [&] {
                QString error;
                bool ok = true;
                // The loop stops one short of the end, as the last command goes through
                // SaveProfAllocation. With 4 commands, indexes 0 to 2 are run here and index 3
                // after them. The first failure ends the loop and skips the last command too.
                for (int i = 0; ok && i + 1 < commands.size(); ++i)
                    ok = SaveAllocatedCharges(commands.at(i), error);
                if (ok)
                    ok = SaveProfAllocation(commands.constLast(), error);
                // The helpers have already caught the database exception, so it has to be thrown
                // again here. Otherwise the function would end normally and SaveInTransaction
                // would take the batch as complete.
                if (!ok)
                    throw db::Error(error);
            }))
            return;
    }
    MsgBox(QStringLiteral("Lumpsum Payment has been successfully allocated!"), Icon::Information, kTitle);
    // Resetting the form after a successful save keeps the same batch from being allocated a
    // second time from the screen.
    cmdCancel_Click();
}

void frmBatchAllocation::cmdCancel_Click()
{
    for (QLineEdit *box : {txtInvoiceNumber.get(), txtORNumber.get()}) {
        setText(box, QString());
        // Enter and CheckReceipt both test the read-only flag, so the boxes have to be unlocked
        // before another invoice and receipt can be entered.
        box->setReadOnly(false);
    }
    for (QLineEdit *box : {txtAccountNum.get(), txtCompany.get(), txtAmount.get(), txtUnAllocatedAmount.get(),
                           txtReceiptDate.get(), txtHB.get(), txtCP.get(), txtCD.get(), txtWT.get(), txtHBBal.get(),
                           txtPF.get(), txtFP.get(), txtFD.get(), txt66.get(), txtPFBal.get()})
        setText(box, QString());
    setCaption(lblCompanyID.get(), QString());
    setText(txtDiscount.get(), QStringLiteral("0"));
    setText(txtWtax.get(), QStringLiteral("0"));
    setValue(chkNetAmount.get(), 0);
    ClearGrid();
    // The focus goes to the invoice because the account number is now empty, and
    // txtORNumber_GotFocus would turn the user away from the receipt box.
    SetFocus(txtInvoiceNumber.get());
}
