/*
 * Loads the lines of one rental assessment into a grid, then either allocates a receipt to a
 * chosen revenue code or marks that code revoked. Enter in the assessment box fills the grid,
 * entering a cell copies its row into the revenue boxes, and the two command handlers read the
 * code back from those boxes and find its row through chosenRow(). The grid is a snapshot, so its
 * checks only give early messages; the row count from update() decides whether anything was
 * changed. After a success reset() empties the form for the next assessment.
 */
#include "rentals/frmPayment.h"

#include "app/ModRights.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/TextFunctions.h"
#include "rentals/RentalPosting.h"
#include "rentals/clsRevenue.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/Format.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace forms;
using namespace rentals;

namespace {

// Counts the blank, zero-width column 0 as well, so the headed columns are 1 to 6. The handlers
// address them by number: 1 is the code, 4 the amount, 5 the receipt number and 6 the status, so
// moving a column means changing those numbers too.
constexpr int Cols = 7;
const ctlGrid::ColumnSpec Columns[Cols] = {
    {"", 0, true, -1},          {"RevenueID", 1300, true, -1}, {"Description", 2800, true, -1},
    {"Quantity", 1100, true, -1}, {"Amount", 1100, true, -1},  {"OR Number", 1100, true, -1},
    {"Status", 1100, true, -1},
};
// One entry fewer than Columns, since column 0 has no field. The order is that of columns 1 to 6:
// Amount is the fourth entry and belongs to column 4, which ChooseRow() reads.
const Source Sources[Cols - 1] = {
    {"RevenueID", false}, {"ItemName", false}, {"Quantity", true},
    {"Amount", true},     {"ORNumber", false}, {"RecordStatus", false},
};

} // namespace

void frmPayment::build()
{
    setCaption(QStringLiteral("Post Payment"));
    setClientSize(9480, 6600);

    add<QLabel>(QStringLiteral("Label1"), QStringLiteral("Assessment #"), 240, 270, 1400, 285);
    add<QLineEdit>(QStringLiteral("txtAssessmentNum"), 1680, 240, 1800, 315);
    add<QLabel>(QStringLiteral("Label2"), QStringLiteral("Occupant"), 3720, 270, 900, 285);
    auto *occupant = add<QLineEdit>(QStringLiteral("txtOccupant"), 4620, 240, 4620, 315);
    occupant->setReadOnly(true);
    add<ctlGrid>(QStringLiteral("grdCharges"), 240, 720, 9000, 3120);

    add<QLabel>(QStringLiteral("Label5"), QStringLiteral("Revenue"), 240, 4050, 1400, 285);
    add<QLineEdit>(QStringLiteral("txtRevenueID"), 1680, 4020, 900, 315);
    auto *find = add<QPushButton>(QStringLiteral("cmdSearchRevenue"), QStringLiteral("..."), 2610, 4020, 360, 315);
    auto *revName = add<QLineEdit>(QStringLiteral("txtRevenueName"), 3000, 4020, 4200, 315);
    revName->setReadOnly(true);
    auto *revAmount = add<QLineEdit>(QStringLiteral("txtRevenueAmount"), 7320, 4020, 1920, 315);
    revAmount->setReadOnly(true);
    revAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    add<QLabel>(QStringLiteral("Label3"), QStringLiteral("Receipt #"), 240, 4500, 1400, 285);
    add<QLineEdit>(QStringLiteral("txtORNumber"), 1680, 4470, 1800, 315);
    add<QLabel>(QStringLiteral("Label4"), QStringLiteral("OR Amount"), 3720, 4500, 1200, 285);
    auto *orAmount = add<QLineEdit>(QStringLiteral("txtORAmount"), 4920, 4470, 1800, 315);
    orAmount->setReadOnly(true);
    orAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Allocate and Revoke occupy the same rectangle and both start hidden, so whoever opens the
    // form has to show exactly one of them. If both were visible, one would cover the other.
    auto *save = add<QPushButton>(QStringLiteral("cmdSave"), QStringLiteral("&Allocate"), 3840, 5880, 1680, 450);
    auto *revoke = add<QPushButton>(QStringLiteral("cmdRevoke"), QStringLiteral("&Revoke Assessment "), 3840, 5880,
                                    1680, 450);
    auto *cancel = add<QPushButton>(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 5640, 5880, 1680, 450);
    save->setVisible(false);
    revoke->setVisible(false);

    // Enter is taken out of the key stream by setting it to 0. The try block is needed here
    // because LoadGridData() lets database errors through, whereas LoadORAmount() below reports
    // its own.
    onKeyPress(txtAssessmentNum, [this](int &key) {
        if (key == 13) {
            key = 0;
            try {
                Hourglass busy;
                LoadGridData();
            } catch (const std::exception &e) {
                MsgBox(QStringLiteral("The assessment could not be loaded.\n") + QString::fromUtf8(e.what()),
                       Icon::Critical);
            }
        }
    });
    onKeyPress(txtORNumber, [this](int &key) {
        if (key == 13) {
            key = 0;
            LoadORAmount();
        }
    });
    connect(static_cast<ctlGrid *>(grdCharges), &ctlGrid::EnterCell, this,
            [this](bool &) { ChooseRow(grdCharges->Row()); });
    onClick(find, [this] { cmdSearchRevenue_Click(); });
    onClick(save, [this] { cmdSave_Click(); });
    onClick(revoke, [this] { cmdRevoke_Click(); });
    onClick(cancel, [this] { unload(); });
}

void frmPayment::Form_Load()
{
    ClearAll();
    InitializeGrid();
}

void frmPayment::Form_Activate()
{
    txtAssessmentNum->setFocus();
}

// Empties the boxes but not the grid, which is why reset() clears the grid separately.
void frmPayment::ClearAll()
{
    for (QLineEdit *t : {txtAssessmentNum.get(), txtOccupant.get(), txtORNumber.get(), txtRevenueID.get(),
                         txtRevenueName.get(), txtRevenueAmount.get()})
        t->clear();
    txtORAmount->setText(AmountText(Currency())); // as a receipt's amount shows
}

void frmPayment::ClearGridCharges()
{
    clearGrid(grdCharges, Cols);
}

void frmPayment::InitializeGrid()
{
    setUpGrid(grdCharges, Columns, Cols);
    grdCharges->grid()->setColAlignment(5, FlexGrid::AlignLeftCenter);
    grdCharges->grid()->setColAlignment(6, FlexGrid::AlignCenterCenter);
}

// Drops the old rows and the chosen code before the query, so a code picked from the previous
// assessment cannot be applied to the new one, even if the query fails. The receipt boxes are left
// alone, so a number already typed survives loading another assessment.
void frmPayment::LoadGridData()
{
    ClearGridCharges();
    InitializeGrid();
    txtRevenueID->clear();
    txtRevenueName->clear();
    txtRevenueAmount->clear();
    db::Recordset rs = shellUser().SQLCONNECTION().execute(
        ProcCall(QStringLiteral("BILLING..sp_Zeva_LoadAssessmentDetails"), {txtAssessmentNum->text().trimmed()}));
    // Read before fillGrid() goes through the rows, while the recordset still stands on its first
    // one. An assessment without lines blanks the occupant.
    txtOccupant->setText(rs.eof() ? QString() : rs.text(QStringLiteral("Name")));
    fillGrid(grdCharges, rs, Sources, Cols - 1);
}

// Keeps two cases apart: a receipt on file whose Amount is null comes back as a formatted zero,
// while an unknown number gives nullopt. cmdSave_Click() refuses only the second.
std::optional<QString> frmPayment::receiptAmount(const QString &receipt)
{
    db::Recordset rs = shellUser().SQLCONNECTION().execute(
        Statement("Select isnull(Amount,0) as Amount from Billing..tbCashORMaster where Refnum = ?", {receipt.trimmed()}));
    if (rs.eof())
        return std::nullopt;
    return AmountText(Currency::fromVariant(rs.value(QStringLiteral("Amount"))));
}

// Display only: an unknown receipt shows the same zero amount as an empty form, without a message.
// Whether the receipt exists is decided when saving.
void frmPayment::LoadORAmount()
{
    try {
        txtORAmount->setText(receiptAmount(txtORNumber->text()).value_or(AmountText(Currency())));
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
    }
}

void frmPayment::ChooseRow(int row)
{
    ctlGrid *g = grdCharges;
    // Row 0 is the heading, and a row without a code is an empty line. In both cases the boxes
    // keep the previous choice.
    if (row < 1 || row >= g->Rows() || g->GetText(row, 1).isEmpty())
        return;
    txtRevenueID->setText(g->GetText(row, 1));
    txtRevenueName->setText(g->GetText(row, 2));
    txtRevenueAmount->setText(g->GetText(row, 4));
}

// Goes by the code in the box, which may have been typed or looked up rather than picked in the
// grid. With "13" in the box, the current row on "28" and "13" in rows 3 and 5, the result is 3;
// with the current row on 5 it is 5. An empty code matches an empty current row in the first test,
// so callers check for an empty code themselves.
int frmPayment::chosenRow() const
{
    const QString revenue = txtRevenueID->text().trimmed();
    ctlGrid *g = grdCharges;
    // The current row when it is the chosen code, else the first row of it.
    if (g->Row() >= 1 && g->Row() < g->Rows() && g->GetText(g->Row(), 1).trimmed() == revenue)
        return g->Row();
    for (int r = 1; r < g->Rows(); ++r)
        if (!revenue.isEmpty() && g->GetText(r, 1).trimmed() == revenue)
            return r;
    return 0;
}

// Errors are not caught here, so each caller's try block has to surround the call; the hourglass
// ends on either way out.
long long frmPayment::update(const Statement &statement)
{
    Hourglass busy;
    return shellUser().SQLCONNECTION().execute(statement).rowsAffected();
}

void frmPayment::reset()
{
    ClearAll();
    ClearGridCharges();
    InitializeGrid();
    txtAssessmentNum->setFocus();
}

// Runs the checks that need no database first, then looks up the receipt, asks for confirmation
// and updates. Each early return leaves the boxes as typed so the user can correct them; only
// success reaches reset().
void frmPayment::cmdSave_Click()
{
    const QString revenue = txtRevenueID->text().trimmed();
    if (revenue.isEmpty()) {
        MsgBox(QStringLiteral("Please select the assessment entry to be allocated."), Icon::Information,
               QStringLiteral("IMPORTANT"));
        return;
    }
    const QString receipt = txtORNumber->text().trimmed();
    if (receipt.isEmpty()) {
        MsgBox(QStringLiteral("Please enter the Receipt Number."), Icon::Critical, QStringLiteral("IMPORTANT"));
        txtORNumber->setFocus();
        return;
    }
    const int r = chosenRow();
    if (r == 0) {
        MsgBox(QStringLiteral("Please select the assessment entry to be allocated."), Icon::Information,
               QStringLiteral("IMPORTANT"));
        return;
    }
    const QString orNumber = grdCharges->GetText(r, 5).trimmed();
    // Has to come before the test for a filled receipt number: revoking writes REVOKED into that
    // same column, so a revoked line would otherwise be reported as already processed.
    if (orNumber == QLatin1String("REVOKED") || grdCharges->GetText(r, 6).trimmed() == QLatin1String("R")) {
        MsgBox(QStringLiteral("Selected entry has been revoked."), Icon::Information, QStringLiteral("MESSAGE"));
        return;
    }
    if (!orNumber.isEmpty()) {
        MsgBox(QStringLiteral("Selected entry has already been processed."), Icon::Information,
               QStringLiteral("MESSAGE"));
        return;
    }
    try {
        // Looked up again although the box may already show an amount, because the number can be
        // changed without pressing Enter. The confirmation therefore appears beside the amount of
        // the receipt actually being allocated.
        const std::optional<QString> amount = receiptAmount(receipt);
        if (!amount) {
            MsgBox(QStringLiteral("Receipt ") + receipt + QStringLiteral(" is not on file. Nothing was allocated."),
                   Icon::Exclamation, QStringLiteral("IMPORTANT"));
            txtORNumber->setFocus();
            return;
        }
        txtORAmount->setText(*amount);
        if (MsgBox(QStringLiteral("Are you sure you want to allocate OR Payment?"), Buttons::YesNo,
                   QStringLiteral("IMPORTANT"))
            != Answer::Yes)
            return;
        // Only open lines, and only while the receipt is on file: a line paid
        // or revoked meanwhile from another workstation is left alone.
        const long long n = update(paymentCommand(receipt, txtAssessmentNum->text(), revenue));
        if (n == 0) {
            MsgBox(QStringLiteral("Nothing was allocated: the entry has been paid or revoked in the meantime."),
                   Icon::Exclamation, QStringLiteral("MESSAGE"));
            return;
        }
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The payment was not allocated.\n") + QString::fromUtf8(e.what()), Icon::Critical);
        return;
    }
    MsgBox(QStringLiteral("Payment has been successfully allocated."), Icon::Information, QStringLiteral("MESSAGE"));
    reset();
}

// Makes the same grid checks as cmdSave_Click(), with no receipt involved. The explicit test for
// an empty code is needed because chosenRow() can return an empty current row for it.
void frmPayment::cmdRevoke_Click()
{
    const QString revenue = txtRevenueID->text().trimmed();
    const int r = chosenRow();
    if (revenue.isEmpty() || r == 0) {
        MsgBox(QStringLiteral("Please select the assessment entry to be revoked."), Icon::Information,
               QStringLiteral("IMPORTANT"));
        return;
    }
    const QString orNumber = grdCharges->GetText(r, 5).trimmed();
    if (orNumber == QLatin1String("REVOKED") || grdCharges->GetText(r, 6).trimmed() == QLatin1String("R")) {
        MsgBox(QStringLiteral("Entry has already been revoked."), Icon::Information, QStringLiteral("MESSAGE"));
        return;
    }
    if (!orNumber.isEmpty()) {
        MsgBox(QStringLiteral("Can't revoke selected entry. It's already been processed."), Icon::Information,
               QStringLiteral("MESSAGE"));
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure you want to revoke entry?"), Buttons::YesNo, QStringLiteral("IMPORTANT"))
        != Answer::Yes)
        return;
    try {
        const QString assessment = txtAssessmentNum->text();
        // The update goes by assessment and code, not by grid row, so it may change more than one
        // line: choosing "28" with an open "WT" line beside it changes both and n is 2. A line
        // already revoked holds REVOKED in ORNumber and fails the test for an empty number, so
        // revoking it twice gives 0 and leads to the message below.
        const long long n = update(
            revenue == QLatin1String("28")
                ? Statement("Update Billing..tbCashassessment set ORNumber = 'REVOKED', RecordStatus = 'R' where "
                            "Refnum = ? and RevenueID in ('28','WT') and isnull(ORNumber,'') = '' and "
                            "isnull(RecordStatus,'') <> 'F'",
                            {assessment})
                : Statement("Update Billing..tbCashassessment set ORNumber = 'REVOKED', RecordStatus = 'R' where "
                            "Refnum = ? and RevenueID = ? and isnull(ORNumber,'') = '' and "
                            "isnull(RecordStatus,'') <> 'F'",
                            {assessment, revenue}));
        if (n == 0) {
            MsgBox(QStringLiteral("Nothing was revoked: the entry has been paid or revoked in the meantime."),
                   Icon::Exclamation, QStringLiteral("MESSAGE"));
            return;
        }
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The entry was not revoked.\n") + QString::fromUtf8(e.what()), Icon::Critical);
        return;
    }
    MsgBox(QStringLiteral("Entry has been successfully revoked."), Icon::Information, QStringLiteral("MESSAGE"));
    reset();
}

// The looked-up code must be in its box before chosenRow() is called, since that method reads it
// from there. If this assessment has no line with the code, the amount is blanked so that no other
// line's figure stays beside it. A search that returns false changes nothing.
void frmPayment::cmdSearchRevenue_Click()
{
    clsRevenue rev;
    if (rev.SearchRevenue(txtRevenueID->text().trimmed())) {
        txtRevenueID->setText(rev.code);
        txtRevenueName->setText(rev.Description);
        const int r = chosenRow();
        txtRevenueAmount->setText(r ? grdCharges->GetText(r, 4) : QString());
    }
}
