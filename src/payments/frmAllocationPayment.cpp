/*
 * Allocates one official receipt to a patient's visit: the window shows the account and receipt,
 * lets the user split the hospital bill and edit doctors' fee lines, and hands the texts to
 * AllocationCalc for checking and posting. Form_Load sets up the grid before it loads balances,
 * fee lines and dates. Cells are edited in one floating text box that copies its text into the
 * grid's current cell; m_editorOpen tells typing from code filling the box, and m_moving keeps the
 * grid's focus handler quiet while code moves the focus. A change of rate or VAT recomputes the
 * fee lines and the bill together.
 */
#include "payments/frmAllocationPayment.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "payments/AllocationCalc.h"
#include "platform/components/registry/Components.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/EntryFormat.h"
#include "platform/forms/Twips.h"
#include "platform/forms/Ui.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;
using payments::AllocationCalc;

namespace {

const QString kPaymentTitle = QStringLiteral("Allocation of Payment");
const QString kAdjustmentTitle = QStringLiteral("Adjustment/Correction");
// The entry box keeps its designed width; only its height follows the cell.
constexpr int kEntryWidth = 1000;

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The typed amount of the grid's current cell as "0.00" text; false, with the
// refusal shown and the cell as typed, when it is no amount to the cent.
bool formatCellAmount(FlexGrid *g)
{
    // The column's header in row 0 names the entry in the refusal. The grid cell is parsed, not
    // the box, because the box copies each change into the cell as it is typed.
    const Currency::Typed t = Currency::fromTyped(g->Text(), g->TextMatrix(0, g->Col()).trimmed());
    if (!t.ok()) {
        MsgBox(QStringLiteral("Please enter a valid amount!\n") + t.message, Icon::Information,
               QStringLiteral("Warning"));
        return false;
    }
    g->setText(AmountText(t.value));
    return true;
}

// A box's value for the figures shown while typing; the save's checks refuse
// what is no amount.
Currency typed(const QString &text, int places = 2)
{
    // Two decimal places suit amounts; callers pass 4 for the withholding rate so that finer
    // percentages can be read.
    return Currency::fromTyped(text, QString(), places).value;
}

QDate dateOf(const QVariant &value)
{
    // A null or unreadable date falls back to today, so the picker still gets a date to show.
    if (value.isNull())
        return QDate::currentDate();
    const auto when = DateTimeFromVariant(value);
    return when ? when->date() : QDate::currentDate();
}

// Remembers how the grid last got the focus: Shift+Tab from the entry box
// passes back over the grid instead of reopening the box.
class FocusReasonWatch : public QObject {
public:
    // The object name is how the grid's focus handler finds the watch again among the grid's
    // direct children.
    explicit FocusReasonWatch(QObject *parent) : QObject(parent) { setObjectName(QStringLiteral("focusReason")); }
    Qt::FocusReason reason = Qt::OtherFocusReason;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            reason = static_cast<QFocusEvent *>(event)->reason();
        // Returning false lets the grid receive the event as usual; the filter just notes the
        // reason.
        return false;
    }
};

QDateEdit *datePicker(QDateEdit *d)
{
    d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    d->setCalendarPopup(true);
    d->setDate(QDate::currentDate());
    return d;
}

} // namespace

frmAllocationPayment::frmAllocationPayment()
{
    // Enter moves on, apostrophes never reach a box, letters are capitals;
    // Esc does not close this window.
    setKeyRules(EntryKeys);
}

// --- design -------------------------------------------------------------------

void frmAllocationPayment::build()
{
    setCaption(kPaymentTitle);
    setClientSize(12000, 8760);

    addShadowedTitle(kPaymentTitle, 120, 60, 11700);

    // Display boxes: read-only and passed over by Tab.
    const auto display = [](QLineEdit *e, bool right = false) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
        if (right)
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return e;
    };

    auto *adm = add<QGroupBox>("fraAdmission", QStringLiteral(" Admission Information "), 120, 560, 11760, 1540);
    add<QLabel>("lblHospNum", QStringLiteral("Hosp. #"), 120, 280, 1200, 240, adm);
    display(add<QLineEdit>("txtHospNum", 120, 520, 1200, 315, adm));
    add<QLabel>("lblIDNum", QStringLiteral("Admission #"), 1420, 280, 1400, 240, adm);
    display(add<QLineEdit>("txtIDNum", 1420, 520, 1400, 315, adm));
    add<QLabel>("lblAccount", QStringLiteral("Account #"), 2920, 280, 1500, 240, adm);
    display(addAt<QLineEdit>("txtAccount", 0, 2920, 520, 1500, 315, adm));
    add<QLabel>("lblPatientName", QStringLiteral("Patient's Name"), 4520, 280, 4300, 240, adm);
    display(add<QLineEdit>("txtPatientName", 4520, 520, 4400, 315, adm));
    add<QLabel>("lblAdmDate", QStringLiteral("Adm. Date"), 9020, 280, 2600, 240, adm);
    display(add<QLineEdit>("txtAdmDate", 9020, 520, 2600, 315, adm));
    add<QLabel>("lblPaymentCode", QStringLiteral("Payment Code"), 120, 900, 1700, 240, adm);
    display(add<QLineEdit>("txtPaymentCode", 120, 1140, 1700, 315, adm));
    add<QLabel>("lblRemittance", QStringLiteral("Remittance"), 1920, 900, 1700, 240, adm);
    display(add<QLineEdit>("txtRemittance", 1920, 1140, 1700, 315, adm), true);
    add<QLabel>("lblHospBill", QStringLiteral("Hosp. Bill"), 3720, 900, 1700, 240, adm);
    display(add<QLineEdit>("txtHospBill", 3720, 1140, 1700, 315, adm), true);
    add<QLabel>("lblProfFee", QStringLiteral("Prof. Fee"), 5520, 900, 1700, 240, adm);
    display(add<QLineEdit>("txtProfFee", 5520, 1140, 1700, 315, adm), true);

    auto *receipt =
        add<QGroupBox>("fraReceipt", QStringLiteral(" Official Receipt Information "), 120, 2180, 11760, 1540);
    add<QLabel>("lblDocNum", QStringLiteral("Document #"), 120, 280, 1600, 240, receipt);
    // The receipt is the one chosen in the picker: its number and check are
    // shown, not typed.
    display(add<QLineEdit>("txtDocNum", 120, 520, 1600, 315, receipt));
    add<QLabel>("lblCheckNum", QStringLiteral("Check #"), 1820, 280, 1700, 240, receipt);
    display(add<QLineEdit>("txtCheckNum", 1820, 520, 1700, 315, receipt));
    add<QLabel>("lblModeOfPayment", QStringLiteral("Mode of Payment"), 3620, 280, 2000, 240, receipt);
    display(add<QLineEdit>("txtModeOfPayment", 3620, 520, 2000, 315, receipt));
    auto *orLabel = add<QLabel>("lblORDate", QStringLiteral("OR Date"), 3620, 280, 2000, 240, receipt);
    // Lies at the same place as Mode of Payment and starts hidden; Form_Load shows one or the
    // other.
    auto *orDate = datePicker(add<QDateEdit>("dtpORDate", 3620, 520, 1700, 315, receipt));
    orLabel->setVisible(false);
    orDate->setVisible(false);
    add<QLabel>("lblPaymentFor", QStringLiteral("Withholding Tax Percent"), 5720, 280, 2300, 240, receipt);
    auto *rate = add<QLineEdit>("txtPaymentFor", 5720, 520, 1200, 315, receipt);
    rate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *vat = add<QCheckBox>("chkVAT", payments::VatCaption(), 8120, 520, 1900, 315, receipt);
    add<QLabel>("lblRemarks", QStringLiteral("Remarks"), 120, 900, 1600, 240, receipt);
    addAt<QLineEdit>("txtRemarks", 0, 120, 1140, 3400, 315, receipt);
    auto *remark = add<QPushButton>("cmdRemark", QStringLiteral("..."), 3540, 1140, 340, 315, receipt);
    remark->setFocusPolicy(Qt::NoFocus);
    setCausesValidation(remark, false);
    display(addAt<QLineEdit>("txtRemarks", 1, 3920, 1140, 7700, 315, receipt));

    auto *hosp = add<QGroupBox>("fmeHospital", QStringLiteral("Hospital Bill"), 120, 3800, 11760, 1000);
    struct Box {
        int index;
        const char *label;
    };
    // The index is what the rest of the window uses (0 net, 1 discount, 2 tax, 3 gross); the order
    // here is the one on screen. Changing an index would misdirect ReadEntries, the Enter handling
    // and the names in txtAmount_Validate.
    const Box boxes[] = {{3, "Amount"}, {0, "Net Amount"}, {1, "Discount"}, {2, "Withholding Tax"}};
    int left = 120;
    for (const Box &b : boxes) {
        addAt<QLabel>("lblAmount", b.index, QString::fromLatin1(b.label), left, 280, 2000, 240, hosp);
        addAt<QLineEdit>("txtAmount", b.index, left, 520, 2000, 315, hosp)
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Leaves a gap of 200 after each box of 2000, giving left edges of 120, 2320, 4520 and
        // 6720.
        left += 2200;
    }

    auto *fee = add<QGroupBox>("fmeProfFee", QStringLiteral(" Professional Fee "), 120, 4880, 11760, 3120);
    auto *grid = add<FlexGrid>("grdRevenueEntry", 120, 280, 8520, 2700, fee);
    // The entry box floats over the grid's current cell.
    auto *entry = add<QLineEdit>("txtRevenueEntry", 120, 280, kEntryWidth, 255, fee);
    entry->setVisible(false);
    entry->setFrame(false);
    entry->setStyleSheet(QStringLiteral("QLineEdit { background: #fff8c4; }"));
    add<QPushButton>("cmdExclude", QStringLiteral("&Exclude Row"), 8820, 280, 2820, 420, fee);
    auto *type = add<QGroupBox>("fraDisbursement", QString(), 8820, 800, 2820, 1300, fee);
    add<QLabel>("lblDisbursement", QStringLiteral("Disbursement Type:"), 120, 150, 2600, 240, type);
    add<QRadioButton>("optOB", QStringLiteral("OB Package"), 240, 450, 2500, 300, type);
    // One of the two options starts chosen; ReadEntries looks at optAR alone and takes unchecked
    // as the other.
    add<QRadioButton>("optAR", QStringLiteral("AR Professional Fee"), 240, 800, 2500, 300, type)->setChecked(true);
    auto *postingLabel = add<QLabel>("lblPostingDate", QStringLiteral("Posting Date:"), 8820, 2200, 1200, 240, fee);
    auto *postingDate = datePicker(add<QDateEdit>("dtpPostingDate", 10040, 2160, 1600, 315, fee));
    postingLabel->setVisible(false);
    postingDate->setVisible(false);

    add<QLabel>("lblHint", QStringLiteral("Press <H> for Hospital Bill or <P> Professional Fee"), 120, 8200, 6000,
                300);
    addAt<QPushButton>("cmdOptions", 0, QStringLiteral("&Save   "), 8300, 8140, 1700, 450);
    auto *cancel = addAt<QPushButton>("cmdOptions", 1, QStringLiteral("&Cancel  "), 10180, 8140, 1700, 450);
    // Cancel skips validation, so an invalid amount in a box does not keep the user from leaving.
    setCausesValidation(cancel, false);

    onClick(cmdOptions, [this](int Index) { cmdOptions_Click(Index); });
    onClick(remark, [this] {
        txtRemarks(0)->setFocus();
        sendTab();
    });
    onClick(cmdExclude.get(), [this] { cmdExclude_Click(); });
    onClick(vat, [this] { chkVAT_Click(); });
    onValidate(txtAmount, [this](int Index, bool &Cancel) { txtAmount_Validate(Index, Cancel); });

    // Each change goes straight into the current cell, so closing the box needs no copying back.
    // The flag has to be off while code fills the box, or that text would be written to the grid
    // as if typed.
    onChange(entry, [this] {
        if (m_editorOpen)
            grdRevenueEntry->setText(txtRevenueEntry->text());
    });
    onKeyDown(entry, [this](int &KeyCode, Qt::KeyboardModifiers) { txtRevenueEntry_KeyDown(KeyCode); });
    onKeyPress(entry, [this](int &KeyAscii) { txtRevenueEntry_KeyPress(KeyAscii); });
    connect(grid, &FlexGrid::RowColChange, this, [this] {
        if (eventsEnabled())
            GridRowColChange();
    });
    connect(grid, &FlexGrid::Click, this, [this] {
        if (eventsEnabled())
            EnterCell();
    });
    // The grid owns the watch as its parent. The focus handler below depends on the reason
    // recorded here.
    grid->installEventFilter(new FocusReasonWatch(grid));
    // Focus reaching the grid normally opens the entry box. m_moving marks the focus changes made
    // by LeaveCell and EnterCell, which would otherwise open it again at once.
    onGotFocus(grid, [this] {
        if (m_moving)
            return;
        auto *watch = static_cast<FocusReasonWatch *>(
            grdRevenueEntry->findChild<QObject *>(QStringLiteral("focusReason"), Qt::FindDirectChildrenOnly));
        if (!watch || watch->reason != Qt::BacktabFocusReason) {
            EnterCell();
            return;
        }
        // The grid takes Shift+Tab for itself: hand the focus on directly.
        QWidget *grid = grdRevenueEntry;
        // Walks the focus chain backwards to the nearest visible, enabled Tab stop of this window.
        // The chain is circular, so meeting the grid again ends the search with nothing to focus.
        QWidget *w = grid->previousInFocusChain();
        while (w && w != grid
               && !(w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == grid->window()))
            w = w->previousInFocusChain();
        if (w && w != grid)
            w->setFocus(Qt::BacktabFocusReason);
    });
}

// --- load ---------------------------------------------------------------------

void frmAllocationPayment::Form_Load()
{
    // The flags and the noted gross are reset before anything fills the grid or the boxes; a
    // leftover m_appliedGross could let an amount that was not split pass as applied.
    m_editorOpen = false;
    m_moving = false;
    m_appliedGross.reset();
    HospitalBillBalance = Currency();
    AccountBalance = Currency();

    // For this client the receipt date takes the place of the payment mode, and the posting date
    // can be seen and changed. LoadReceiptDates sets both dates further down.
    if (ClientName == QLatin1String("KQF")) {
        setVisible(lblModeOfPayment, false);
        setVisible(txtModeOfPayment, false);
        setVisible(lblORDate, true);
        setVisible(dtpORDate, true);
        setVisible(dtpPostingDate, true);
        setVisible(lblPostingDate, true);
        dtpPostingDate->setDate(QDate::currentDate());
    }

    setText(txtHospNum, HospNum);
    setText(txtIDNum, AdmissionNumber);
    setText(txtAccount(0), AccountNum);
    setText(txtPatientName, PxName);
    setText(txtPaymentCode, QStringLiteral("RECEIVABLE"));
    forms::showAmount(txtRemittance, Remittance);
    setText(txtCheckNum, CheckNum);
    setText(txtDocNum, DocNum);
    setText(txtAdmDate, AdmDate);

    // A form type other than these two keeps the captions set in build().
    if (FormType == QLatin1String("A")) {
        setCaption(lblSTitle, kAdjustmentTitle);
        setCaption(lblTitle, kAdjustmentTitle);
    } else if (FormType == QLatin1String("P")) {
        setCaption(lblSTitle, kPaymentTitle);
        setCaption(lblTitle, kPaymentTitle);
    }
    setCaption(Caption(lblTitle));

    // Comes before the loads, since LoadFeeLines writes into the rows and columns sized here.
    InitializeGrid();
    // The three loads share one guard: the first error is shown, the loads after it are skipped,
    // and the window stays open with what was filled so far.
    try {
        Hourglass busy;
        LoadAccountBalances();
        LoadFeeLines();
        LoadReceiptDates();
    } catch (const std::exception &e) {
        Hourglass::clear();
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical, QStringLiteral("Error"));
    }
}

void frmAllocationPayment::LoadAccountBalances()
{
    // Form_Load has already put the account number in this box; rows of the admission's other
    // accounts are passed over.
    const QString account = Text(txtAccount(0));
    Currency hospital, fees;
    db::Recordset rs = shellUser().SQLCONNECTION().execute(
        ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadMultipleCompanies_Ver2"), {AdmissionNumber}));
    while (!rs.eof()) {
        // Several rows may match and are added up, and a null amount adds nothing. Bills of
        // 5,000.00 and 2,000.00 with a fee of 3,000.00 make a hospital balance of 7,000.00 and an
        // account balance of 10,000.00.
        if (rs.text(QStringLiteral("AccountNum")) == account) {
            if (!rs.isNull(QStringLiteral("HospBill")))
                hospital += Currency::fromVariant(rs.value(QStringLiteral("HospBill")));
            if (!rs.isNull(QStringLiteral("ProfFee")))
                fees += Currency::fromVariant(rs.value(QStringLiteral("ProfFee")));
        }
        rs.moveNext();
    }
    // Assigned after the loop, so an error while reading leaves the zero set by Form_Load.
    HospitalBillBalance = hospital;
    forms::showAmount(txtHospBill, HospitalBillBalance);
    forms::showAmount(txtProfFee, fees);
    // The combined figure travels to the save through ReadEntries and is replaced once a save
    // succeeds.
    AccountBalance = fees + HospitalBillBalance;
}

void frmAllocationPayment::InitializeGrid()
{
    FlexGrid *g = grdRevenueEntry;
    m_moving = true;
    g->setRows(InitialRows);
    g->setCols(ColumnCount);
    g->setFixedRows(1);
    g->setFixedCols(1);
    struct Column {
        const char *header;
        int width;
        bool locked;
        int filter;
        bool lookup;
    };
    // Width 0 hides a column and locked keeps the entry box off it; columns 6 and 8 still carry
    // the loaded gross and the VAT divisor. Filter 1 turns letters into capitals, and lookup sends
    // Enter to the doctor search. The entries go by position, so their order must follow the
    // column constants.
    const Column columns[ColumnCount] = {{"", 0, false, 0, false},           {"Code", 1000, false, 1, true},
                                         {"Description", 4000, true, 0, false}, {"W/ Tax", 1000, false, 3, false},
                                         {"Discount", 1000, false, 3, false},   {"Amount", 1000, false, 3, false},
                                         {"", 0, true, 0, false},               {"", 0, true, 0, false},
                                         {"", 0, true, 0, false}};
    for (int c = 0; c < ColumnCount; ++c) {
        g->setColWidth(c, columns[c].width);
        g->setTextMatrix(0, c, QString::fromLatin1(columns[c].header));
        ColumnLocked[c] = columns[c].locked;
        ColumnFilter[c] = columns[c].filter;
        ColumnLookup[c] = columns[c].lookup;
    }
    for (int c : {int(colTax), int(colDiscount), int(colAmount)})
        g->setColAlignment(c, FlexGrid::AlignRightCenter);
    g->setRow(1);
    g->setCol(colCode);
    m_moving = false;
    // While the window is not shown yet, this places the box but leaves the focus alone.
    EnterCell();
}

void frmAllocationPayment::LoadFeeLines()
{
    FlexGrid *g = grdRevenueEntry;
    db::Recordset rs =
        shellUser().SQLCONNECTION().execute(
            ProcCall(QStringLiteral("Billing..sp_ZEVA_LoadProfFees"), {AdmissionNumber, AccountNum.trimmed()}));
    int row = 1;
    while (!rs.eof()) {
        setCell(row, colCode, rs.text(QStringLiteral("ItemID")));
        setCell(row, colDescription, rs.text(QStringLiteral("Reference")));
        // One text fills both cells: Amount may change later with the rate, while the gross column
        // keeps the loaded fee as the base for recomputing.
        const QString amount = AllocationCalc::centsText(Currency::fromVariant(rs.value(QStringLiteral("Amount"))));
        setCell(row, colAmount, amount);
        setCell(row, colGross, amount);
        // Keeps a spare row under the last fee, so after the loop row points at an existing line
        // to type in. With no fees at all, row is still 1.
        if (row == g->Rows() - 1)
            appendRow();
        ++row;
        rs.moveNext();
    }
    // Fees read as amounts do elsewhere; the save reads the cells back through
    // the one parser, so it sends the same figures.
    forms::showGridAmounts(g, {colTax, colDiscount, colAmount});
    // Doctors' names and large fees show whole.
    forms::fitGridColumns(g, {colCode, colDescription, colTax, colDiscount, colAmount});
    LeaveCell();
    moveTo(row, colCode);
    EnterCell();
}

void frmAllocationPayment::LoadReceiptDates()
{
    const QString receipt = txtDocNum->text().trimmed();
    const auto dateOfReceipt = [&](const Statement &statement, QDateEdit *picker) {
        db::Recordset rs = shellUser().SQLCONNECTION().execute(statement);
        // No row for the receipt gives this machine's date; a row with a null date gives the
        // server's, through isnull in the query.
        picker->setDate(rs.eof() ? QDate::currentDate() : dateOf(rs.value(QStringLiteral("TransDate"))));
    };
    dateOfReceipt(Statement("Select isnull(Transdate, getdate()) as TransDate from Billing..tbCashORMaster "
                            "where refnum = ?",
                            {receipt}),
                  dtpORDate);
    // Read even when the picker is hidden, because ReadEntries passes its date on regardless.
    dateOfReceipt(Statement("Select isnull(Transdate, getdate()) as TransDate from Billing..tbZEVAARTransdate  "
                            "where refnum = ?",
                            {receipt}),
                  dtpPostingDate);
}

// --- keys ---------------------------------------------------------------------

void frmAllocationPayment::Form_KeyPress(int &KeyAscii)
{
    QObject *active = activeControl();
    if (KeyAscii == 13) {
        // The entry box moves through the grid itself.
        if (active == txtRevenueEntry.get())
            return;
        // Enter in Amount, in Net Amount or in the rate computes first, and the base class then
        // handles the key as usual. Discount and Withholding Tax go straight to the base class.
        if (active == txtAmount(3) || active == txtAmount(0))
            txtAmount_Enter(Index(active));
        else if (active == txtPaymentFor.get())
            txtPaymentFor_Enter();
        // Computing may open a message box, so the window is checked to be still loaded before the
        // key goes on.
        if (!isLoaded())
            return;
    }
    Form::Form_KeyPress(KeyAscii);
}

// --- the grid and its entry box ------------------------------------------------------

QString frmAllocationPayment::cell(int row, int col)
{
    return grdRevenueEntry->TextMatrix(row, col);
}

void frmAllocationPayment::setCell(int row, int col, const QString &text)
{
    grdRevenueEntry->setTextMatrix(row, col, text);
}

// Moves the grid alone; callers close the entry box first with LeaveCell and reopen it with
// EnterCell.
void frmAllocationPayment::moveTo(int row, int col)
{
    FlexGrid *g = grdRevenueEntry;
    g->setRow(row);
    g->setCol(col);
}

void frmAllocationPayment::appendRow()
{
    FlexGrid *g = grdRevenueEntry;
    g->setRows(g->Rows() + 1);
}

void frmAllocationPayment::EnterCell()
{
    // A locked or out-of-range cell gets no box, and the focus stays where it is.
    if (!PlaceEntry())
        return;
    if (isShown()) {
        m_moving = true;
        txtRevenueEntry->setFocus();
        m_moving = false;
    }
}

bool frmAllocationPayment::PlaceEntry()
{
    FlexGrid *g = grdRevenueEntry;
    const int row = g->Row();
    const int col = g->Col();
    if (row < 1 || col < 0 || col >= ColumnCount || ColumnLocked[col])
        return false;
    QLineEdit *e = txtRevenueEntry;
    // The model leaves out the fixed row and column, so grid cell (3, 5) is model cell (2, 4).
    const QModelIndex index = g->model()->index(row - 1, col - 1);
    // Scrolling has to come before the rectangle is taken, since it changes where the cell lies.
    g->scrollTo(index);
    QRect r = g->visualRect(index);
    // The rectangle is in viewport coordinates, but the box is placed in those of its own parent;
    // without this shift it would sit beside its cell.
    r.translate(g->viewport()->mapTo(e->parentWidget(), QPoint(0, 0)));
    // Off while the cell's text is loaded, so the change handler does not write it back; on again
    // afterwards, so typing reaches the cell.
    m_editorOpen = false;
    e->setText(g->Text());
    m_editorOpen = true;
    e->setGeometry(r.left(), r.top(), twipsToPixelsX(kEntryWidth), r.height());
    e->setVisible(true);
    e->raise();
    e->selectAll();
    return true;
}

void frmAllocationPayment::Form_Activate()
{
    // The grid has its final size only once shown: the box follows its cell.
    if (m_editorOpen && txtRevenueEntry->isVisible())
        PlaceEntry();
}

// Closes the box without touching the cell, which already holds what was typed. The flag goes off
// first, and the focus passes to the grid under m_moving so that the grid does not open the box
// again.
void frmAllocationPayment::LeaveCell()
{
    QLineEdit *e = txtRevenueEntry;
    m_editorOpen = false;
    e->setVisible(false);
    m_moving = true;
    grdRevenueEntry->setFocus();
    m_moving = false;
}

void frmAllocationPayment::GridRowColChange()
{
    // A move onto an empty cell starts at the code of that row.
    FlexGrid *g = grdRevenueEntry;
    if (g->Row() >= 1 && g->Text().isEmpty() && g->Col() != colCode)
        g->setCol(colCode);
}

// Looks to the right for an unlocked column and otherwise goes to the first unlocked one of the
// next row. From Code the target is W/ Tax, as Description is locked; from Amount it is Code in
// the row below.
void frmAllocationPayment::MoveToNextCell()
{
    FlexGrid *g = grdRevenueEntry;
    for (int c = g->Col() + 1; c < ColumnCount; ++c)
        if (!ColumnLocked[c]) {
            g->setCol(c);
            return;
        }
    int first = colCode;
    for (int c = 1; c < ColumnCount; ++c)
        if (!ColumnLocked[c]) {
            first = c;
            break;
        }
    // The row is added before the move, so Row + 1 exists even from the last line.
    if (g->Row() == g->Rows() - 1)
        appendRow();
    moveTo(g->Row() + 1, first);
}

// The arrows move by row and are consumed even at the first or last row, where nothing moves. The
// box closes before the row changes; left open, it would write further typing into a cell other
// than the one it covers.
void frmAllocationPayment::txtRevenueEntry_KeyDown(int &KeyCode)
{
    FlexGrid *g = grdRevenueEntry;
    if (KeyCode == Qt::Key_Up) {
        KeyCode = 0;
        if (g->Row() >= 2) {
            LeaveCell();
            g->setRow(g->Row() - 1);
            EnterCell();
        }
    } else if (KeyCode == Qt::Key_Down) {
        KeyCode = 0;
        if (g->Row() < g->Rows() - 1) {
            LeaveCell();
            g->setRow(g->Row() + 1);
            EnterCell();
        }
    }
}

void frmAllocationPayment::txtRevenueEntry_KeyPress(int &KeyAscii)
{
    FlexGrid *g = grdRevenueEntry;
    const int col = g->Col();
    if (KeyAscii == 13) {
        KeyAscii = 0;
        // The doctor search can throw, for one when no doctors' list is set; the error ends here
        // as a message instead of escaping the key handler.
        try {
            // After formatting, these two aim for the column to the right: W/ Tax for Discount,
            // Discount for Amount. A refused amount returns with the box still open on its cell.
            if (col == colTax || col == colDiscount) {
                if (!formatCellAmount(g))
                    return;
                g->setCol(col + 1);
                EnterCell();
            } else if (col >= 0 && col < ColumnCount && ColumnLookup[col]) {
                ValidateCode(g->Text());
            } else {
                // Amount is the last editable column, so its figure is tested before the move
                // leaves the row.
                if (col == colAmount && !formatCellAmount(g))
                    return;
                LeaveCell();
                MoveToNextCell();
                EnterCell();
            }
        } catch (const std::exception &e) {
            Hourglass::clear();
            MsgBox(QString::fromUtf8(e.what()), Icon::Critical, QStringLiteral("Error"));
        }
        return;
    }
    // Esc closes the box but undoes nothing: the cell keeps what was typed so far.
    if (KeyAscii == 27) {
        KeyAscii = 0;
        LeaveCell();
        return;
    }
    // Of the columns, Code alone has filter 1. Keys below 32 are control characters such as
    // Backspace and pass unchanged.
    if (col >= 0 && col < ColumnCount && ColumnFilter[col] == 1 && KeyAscii >= 32)
        KeyAscii = QChar(char16_t(KeyAscii)).toUpper().unicode();
}

void frmAllocationPayment::ValidateCode(const QString &code)
{
    if (grdRevenueEntry->Col() != colCode)
        return;
    // On success the grid holds the code and name found, and LeaveCell drops the box's old text
    // without writing it. On failure the box reopens over the typed code, selected for retyping.
    if (LookupDoctor(code)) {
        LeaveCell();
        MoveToNextCell();
        EnterCell();
        return;
    }
    MsgBox(QStringLiteral("Invalid Code"), Buttons::OK);
    EnterCell();
}

bool frmAllocationPayment::LookupDoctor(const QString &code)
{
    if (!CodeSearch)
        throw db::Error(QStringLiteral("The doctors' list is not available."));
    clsCodeSearch &cs = *CodeSearch;
    cs.SearchMode = true;
    if (!cs.SearchListing(code, clsCodeSearch::DoctorList))
        return false;
    // Reached after a hit alone, so a failed search leaves the typed code in place. The code found
    // replaces it, as the two may differ.
    const int row = grdRevenueEntry->Row();
    setCell(row, colCode, cs.DoctorRecord.ResultCode);
    setCell(row, colDescription, cs.DoctorRecord.Title);
    return true;
}

// Hidden columns count too, so a line whose visible cells were emptied is still filled while it
// carries a gross.
bool frmAllocationPayment::BlankRow(int row)
{
    FlexGrid *g = grdRevenueEntry;
    for (int c = 1; c < g->Cols(); ++c)
        if (!isBlank(cell(row, c)))
            return false;
    return true;
}

void frmAllocationPayment::cmdExclude_Click()
{
    FlexGrid *g = grdRevenueEntry;
    const int row = g->Row();
    if (row < 1 || BlankRow(row))
        return;
    if (MsgBox(QStringLiteral("Are you sure you want to exclude this entry?"), Buttons::YesNo | Icon::Question)
        != Answer::Yes)
        return;
    // The lines below move up by one, hidden columns included, and the number of rows stays:
    // excluding row 2 of 4 copies 3 to 2 and 4 to 3, then empties 4.
    const int last = g->Rows() - 1;
    for (int r = row; r < last; ++r)
        for (int c = 1; c < g->Cols(); ++c)
            setCell(r, c, cell(r + 1, c));
    for (int c = 1; c < g->Cols(); ++c)
        setCell(last, c, QString());
    if (g->Col() == colCode || g->Col() == colDiscount) {
        // The box is refilled with the flag off and the flag then returns to its former state, so
        // the refill is not taken for typing.
        const bool open = m_editorOpen;
        m_editorOpen = false;
        txtRevenueEntry->setText(g->Text());
        m_editorOpen = open;
    }
    // Focus arriving at the grid runs its focus handler, which places the box over the line now
    // standing here.
    if (g->isEnabled())
        g->setFocus();
}

// --- hospital bill and rate ------------------------------------------------------------

void frmAllocationPayment::txtAmount_Validate(int Index, bool &Cancel)
{
    QLineEdit *box = txtAmount(Index);
    const QString text = box->text().trimmed();
    if (text.isEmpty())
        return;
    // Ordered by control index, not by place on screen, so it must match the indexes given in
    // build().
    static const char *const names[] = {"Net Amount", "Discount", "Withholding Tax", "Amount"};
    const Currency::Typed t = Currency::fromTyped(text, QLatin1String(names[Index]));
    if (t.ok()) {
        forms::showAmount(box, t.value);
        // Leaving Amount by Tab or a click splits it as Enter does, so the
        // net the save posts is the one the screen shows.
        if (Index == 3 && m_appliedGross != t.value)
            txtAmount_Enter(3);
        return;
    }
    MsgBox(QStringLiteral("Please enter a valid amount!\n") + t.message, Icon::Information, QStringLiteral("Warning"));
    // Cancel keeps the focus in the box until the entry is corrected or emptied.
    Cancel = true;
}

// Index 3 splits a gross amount into tax and net; index 0 works out the tax for a net amount typed
// directly and leaves the net alone. Both write boxes that the save reads.
void frmAllocationPayment::txtAmount_Enter(int Index)
{
    QLineEdit *gross = txtAmount(3);
    QLineEdit *net = txtAmount(0);
    QLineEdit *tax = txtAmount(2);
    const bool noRate = isBlank(txtPaymentFor->text());
    if (Index == 3) {
        // The figure asked about shows as every amount does (5,000.00).
        if (const Currency::Typed t = Currency::fromTyped(gross->text(), QStringLiteral("Amount"));
            t.ok() && !isBlank(gross->text()))
            forms::showAmount(gross, t.value);
        const Answer withTax =
            MsgBox(QStringLiteral("With WithHolding Tax?"), Buttons::YesNo, QStringLiteral("MESSAGE"));
        // The answer No, a blank rate and a blank amount all mean no tax: the net takes the gross
        // as it stands and the tax is emptied.
        if (withTax != Answer::Yes || noRate || isBlank(gross->text())) {
            forms::showAmount(net, gross->text());
            setText(tax, QString());
            // A bill without tax counts as applied too, or CheckHospitalBill would refuse it.
            NoteAppliedGross();
            return;
        }
        // At 12% VAT, 11,200.00 with a rate of 10 and the box ticked gives a tax of 1,000.00 (10%
        // of 10,000.00) and a net of 10,200.00; unticked it gives 1,120.00 and 10,080.00.
        const payments::BillSplit split = payments::SplitGross(
            typed(gross->text()), typed(txtPaymentFor->text(), 4), Ticked(chkVAT));
        forms::showAmount(tax, split.tax);
        forms::showAmount(net, split.net);
        NoteAppliedGross();
    } else if (Index == 0) {
        if (noRate || isBlank(net->text())) {
            setText(tax, QString());
            return;
        }
        // The tax of a net amount: never net of VAT.
        forms::showAmount(tax, payments::WithholdingTax(typed(net->text()), typed(txtPaymentFor->text(), 4), false));
    }
}

// Makes the same split as Enter in Amount but without the question, because it follows a change of
// rate or VAT. It replaces both tax and net, a net typed by hand included.
void frmAllocationPayment::ComputeHospitalBill()
{
    QLineEdit *gross = txtAmount(3);
    if (isBlank(txtPaymentFor->text()) || isBlank(gross->text())) {
        setText(txtAmount(2), QString());
        forms::showAmount(txtAmount(0), gross->text());
        NoteAppliedGross();
        return;
    }
    const payments::BillSplit split = payments::SplitGross(typed(gross->text()),
                                                           typed(txtPaymentFor->text(), 4), Ticked(chkVAT));
    forms::showAmount(txtAmount(2), split.tax);
    forms::showAmount(txtAmount(0), split.net);
    NoteAppliedGross();
}

// Remembers which gross the net was worked out from. After Enter on 5,000.00, leaving the box does
// not ask again; changing it to 6,000.00 does, since the figures differ.
void frmAllocationPayment::NoteAppliedGross()
{
    const QString gross = txtAmount(3)->text();
    if (isBlank(gross))
        m_appliedGross.reset();
    else
        m_appliedGross = typed(gross);
}

// The gross is not part of what ReadEntries hands over, so the net has to reflect it before a
// save. A blank Amount passes, which allows a net typed directly.
bool frmAllocationPayment::CheckHospitalBill()
{
    QLineEdit *gross = txtAmount(3);
    if (isBlank(gross->text()))
        return true;
    const Currency::Typed t = Currency::fromTyped(gross->text(), QStringLiteral("Amount"));
    // An empty m_appliedGross equals no amount, so a gross that was not split is stopped here.
    if (t.ok() && m_appliedGross == t.value)
        return true;
    MsgBox(QStringLiteral("The hospital bill's Amount (%1) is not in its Net Amount yet, so it would not be saved.\n"
                          "Press Enter in Amount, or clear it, before saving.")
               .arg(t.ok() ? AmountText(t.value) : gross->text().trimmed()),
           Icon::Information, QStringLiteral("Information"));
    if (gross->isEnabled())
        gross->setFocus();
    return false;
}

void frmAllocationPayment::chkVAT_Click()
{
    // The rate's Enter below sets the hospital bill for both states.
    txtPaymentFor_Enter();
}

void frmAllocationPayment::txtPaymentFor_Enter()
{
    FlexGrid *g = grdRevenueEntry;
    const QString rate = txtPaymentFor->text();
    const bool vat = Ticked(chkVAT);
    // Loaded and typed lines alike go through ApplyRate, which tells them apart by the gross. VAT
    // divisor, tax and amount are written back but the gross is not, so it stays the base for the
    // next change of rate.
    for (int row = 1; row < g->Rows(); ++row) {
        payments::AllocationFeeLine line;
        line.code = cell(row, colCode);
        line.tax = cell(row, colTax);
        line.amount = cell(row, colAmount);
        line.gross = cell(row, colGross);
        payments::ApplyRate(line, rate, vat);
        setCell(row, colVatDivisor, line.vatDivisor);
        setCell(row, colTax, line.tax);
        setCell(row, colAmount, line.amount);
    }
    forms::showGridAmounts(g, {colTax, colAmount});
    // The box shows what the cell under it now holds.
    if (m_editorOpen && txtRevenueEntry->isVisible()) {
        m_editorOpen = false;
        txtRevenueEntry->setText(g->Text());
        m_editorOpen = true;
    }
    // The hospital bill depends on the same rate and VAT option, so it is recomputed along with
    // the fee lines.
    ComputeHospitalBill();
}

// --- save ------------------------------------------------------------------------------

payments::AllocationInput frmAllocationPayment::ReadEntries()
{
    payments::AllocationInput in;
    in.formType = FormType;
    in.clientName = ClientName;
    in.admissionNumber = AdmissionNumber;
    in.hospNum = HospNum;
    in.companyId = CompanyID;
    in.docNum = txtDocNum->text();
    in.account = Text(txtAccount(0));
    in.remarks = Text(txtRemarks(0));
    in.employeeCode = shellUser().employeecode();
    in.rate = txtPaymentFor->text();
    in.vat = Ticked(chkVAT);
    in.feeOptionAR = optAR->isChecked();
    in.postingDate = dtpPostingDate->date().toString(QStringLiteral("MM/dd/yyyy"));
    in.accountBalance = AccountBalance;
    in.remittance = txtRemittance->text();
    // These go over as typed, so AllocationCalc can refuse what is no amount. The gross box is
    // left out; CheckHospitalBill covers it.
    in.net = txtAmount(0)->text();
    in.discount = txtAmount(1)->text();
    in.tax = txtAmount(2)->text();
    FlexGrid *g = grdRevenueEntry;
    // Blank rows are included, so entry 0 is grid row 1 and a position in the list can be traced
    // back to its row.
    for (int row = 1; row < g->Rows(); ++row) {
        payments::AllocationFeeLine l;
        l.code = cell(row, colCode);
        l.description = cell(row, colDescription);
        l.tax = cell(row, colTax);
        l.discount = cell(row, colDiscount);
        l.amount = cell(row, colAmount);
        l.gross = cell(row, colGross);
        l.vatDivisor = cell(row, colVatDivisor);
        in.lines.push_back(l);
    }
    return in;
}

bool frmAllocationPayment::CheckFeeLines()
{
    const payments::AllocationRefusal refusal = AllocationCalc::check(ReadEntries());
    if (refusal.ok())
        return true;
    const Icon icon = refusal.title.isEmpty() ? Icon::None : Icon::Information;
    MsgBox(refusal.message, icon, refusal.title);
    // A refusal that names a line opens the entry box on that line's Code cell; one about the net
    // puts the focus in Net Amount if it is enabled.
    if (refusal.row >= 1 && refusal.row < grdRevenueEntry->Rows()) {
        LeaveCell();
        moveTo(refusal.row, colCode);
        EnterCell();
    } else if (refusal.netBox && txtAmount(0)->isEnabled()) {
        txtAmount(0)->setFocus();
    }
    return false;
}

void frmAllocationPayment::cmdOptions_Click(int Index)
{
    if (Index == 1) {
        // Closes without asking and without saving.
        unload();
        return;
    }
    if (Index == 0)
        SaveAllocation();
}

void frmAllocationPayment::SaveAllocation()
{
    if (MsgBox(QStringLiteral("Are you sure you want to save the allocated entries?"), Buttons::YesNo,
               QStringLiteral("CONFIRMATION"))
        != Answer::Yes)
        return;
    // The hospital bill is checked first and a failure ends the save there, so one message appears
    // at a time.
    if (!CheckHospitalBill() || !CheckFeeLines())
        return;
    // Every line, their counter lines and both receivable refreshes go in
    // one transaction: a refusal or an error leaves nothing posted, so the
    // same entries can be saved again without posting anything twice.
    Currency balanceAfter = AccountBalance;
    payments::AllocationRefusal refusal;
    try {
        Hourglass busy;
        // The entries are read afresh and post repeats the checks, so a refusal is still possible
        // here and is shown below.
        refusal = AllocationCalc::post(shellUser().SQLCONNECTION(), ReadEntries(), &balanceAfter);
    } catch (const std::exception &e) {
        Hourglass::clear();
        MsgBox(QStringLiteral("Nothing of this allocation was saved.\n") + QString::fromUtf8(e.what()), Icon::Critical,
               QStringLiteral("Error"));
        // The window stays open with its entries, and AccountBalance keeps its old value.
        return;
    }
    if (!refusal.ok()) {
        MsgBox(refusal.message, refusal.title.isEmpty() ? Icon::None : Icon::Information, refusal.title);
        return;
    }
    // Taken over after a successful post alone, so a refused or failed save does not shift the
    // balance.
    AccountBalance = balanceAfter;
    MsgBox(QStringLiteral("Data has been successfully saved!"), Icon::Information, QStringLiteral("Notification"));
    unload();
}
