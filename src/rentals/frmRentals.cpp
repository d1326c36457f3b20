/*
 * Bills electricity and other charges to occupants for a period, and carries open balances of
 * earlier assessments into it. Generate fills both grids from the chosen dates; an edit in the
 * upper grid recomputes that row's light amount. Each of the two posting handlers walks its grid,
 * collects one procedure call per nonzero amount and hands the whole list to postLines(), so
 * nothing is sent while rows are still being read. Columns are addressed by number throughout,
 * which ties the column tables, the source tables and the handlers together.
 */
#include "rentals/frmRentals.h"

#include "app/ModRights.h"
#include "lookup/ctlGrid.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Format.h"
#include "rentals/RentalPosting.h"

#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace forms;
using namespace rentals;

namespace {

constexpr int ChargeCols = 15;
constexpr int BalanceCols = 14;
constexpr int F3 = ctlGrid::FilterUnsigned;

// The columns with false are the ones typed into: Per KwHrs, Watts and Misc. Light is not among
// them because grdCharges_AfterEdit() computes it. IDNum and HospNum have no width but are read
// again when posting.
const ctlGrid::ColumnSpec ChargeColumns[ChargeCols] = {
    {"", 0, true, -1},           {"Reference #", 1300, true, -1}, {"Occupant", 2100, true, -1},
    {"Rental", 1200, true, -1},  {"WTAX", 1000, true, -1},        {"Phone", 900, true, -1},
    {"Water", 900, true, -1},    {"Cable", 900, true, -1},        {"Per KwHrs", 1000, false, F3},
    {"Watts", 1000, false, F3},  {"Light", 1200, true, F3},       {"Misc.", 1200, false, F3},
    // Shown, unlike the old screen: Assess posts it.
    {"Balance", 1200, true, F3}, {"IDNum", 0, true, -1},          {"HospNum", 0, true, -1},
};
const ctlGrid::ColumnSpec BalanceColumns[BalanceCols] = {
    {"", 0, true, -1},                   {"Reference #", 1300, true, -1}, {"Occupant", 2800, true, -1},
    {"Total Assessment", 1700, true, -1}, {"ORNumber", 1100, true, -1},   {"Payment", 1200, true, -1},
    {"Rental", 1100, true, -1},          {"Light", 1100, true, -1},       {"Misc.", 1100, true, -1},
    {"Rental Bal.", 1100, true, -1},     {"Te. Bal.", 1100, true, -1},    {"Misc. Bal", 1100, true, -1},
    {"IDNum", 0, true, -1},              {"HospNum", 0, true, -1},
};

// Entry n belongs to grid column n, counting from 1, so LightBill is the tenth and fills column
// 10. The array has no declared size while LoadGridData() passes ChargeCols - 1, so a removed
// entry would be read past the end unless the column goes too.
const Source ChargeSources[] = {
    {"RefNum", false},   {"PatientName", false}, {"GrossRental", true}, {"WTax", true},
    {"TelBill", true},   {"WaterBill", true},    {"CableBill", true},   {"PerWatt", true},
    {"Watts", true},     {"LightBill", true},    {"Miscellaneous", true}, {"balance", true},
    {"IDNum", false},    {"HospNum", false},
};
// Lined up with columns 1 to 13 in the same way. ElectBalance lands in column 10, headed "Te.
// Bal.", which fltReAssess_Click() posts as "13".
const Source BalanceSources[] = {
    {"RefNum", false},       {"PatientName", false},  {"AssessAmount", true}, {"ORNumber", false},
    {"ORAmount", true},      {"GrossRental", true},   {"TelBill", true},      {"OtherCharges", true},
    {"RentalBalance", true}, {"ElectBalance", true},  {"OtherBalance", true}, {"IDNum", false},
    {"HospNum", false},
};

} // namespace

void frmRentals::build()
{
    setCaption(QStringLiteral("Charge Electric Bill"));
    setClientSize(15600, 8880);

    buildDateRange();

    auto *charges = add<QGroupBox>(QStringLiteral("fraCharges"), 120, 720, 15360, 4020);
    charges->setTitle(QStringLiteral("Charges"));
    add<ctlGrid>(QStringLiteral("grdCharges"), 120, 300, 15120, 3000, charges);
    auto *assess = add<QPushButton>(QStringLiteral("fltAssess"),
                                    QStringLiteral("&Assess Electric Bill And Other Charges"), 10800, 3420, 4440, 450,
                                    charges);

    auto *balances = add<QGroupBox>(QStringLiteral("fraBalances"), 120, 4860, 15360, 3900);
    balances->setTitle(QStringLiteral("Balances from Previous Assessment with Partial Payments"));
    add<ctlGrid>(QStringLiteral("grdBalances"), 120, 300, 15120, 2880, balances);
    auto *reassess = add<QPushButton>(QStringLiteral("fltReAssess"), QStringLiteral("Re-Assess"), 13440, 3300, 1800,
                                      450, balances);

    onClick(cmdGenerate, [this] { cmdGenerate_Click(); });
    onClick(assess, [this] { fltAssess_Click(); });
    onClick(reassess, [this] { fltReAssess_Click(); });
    // The signal brings no row along, so the grid's current row is taken as the edited one.
    connect(static_cast<ctlGrid *>(grdCharges), &ctlGrid::AfterValidate, this,
            [this] { grdCharges_AfterEdit(grdCharges->Row()); });
}

void frmRentals::Form_Load()
{
    resetDateRange();
    InitializeGrid();
    InitializeGridBalances();
}

void frmRentals::InitializeGrid()
{
    setUpGrid(grdCharges, ChargeColumns, ChargeCols);
}

void frmRentals::InitializeGridBalances()
{
    setUpGrid(grdBalances, BalanceColumns, BalanceCols);
    grdBalances->grid()->setColAlignment(4, FlexGrid::AlignLeftCenter);
}

void frmRentals::ClearGridBalances()
{
    clearGrid(grdBalances, BalanceCols);
}

void frmRentals::LoadGridData()
{
    db::Recordset rs = shellUser().SQLCONNECTION().execute(
        ProcCall(QStringLiteral("BILLING..sp_ZEVA_LoadAssessRental"), {dtpPeriod(0)->date(), dtpPeriod(1)->date()}));
    fillGrid(grdCharges, rs, ChargeSources, ChargeCols - 1);
}

// Takes only the start of the range, unlike LoadGridData(), which passes both ends.
void frmRentals::LoadGridBalancesData()
{
    db::Recordset rs = shellUser().SQLCONNECTION().execute(
        ProcCall(QStringLiteral("BILLING..sp_ZEVA_LoadReAssessBalance"), {dtpPeriod(0)->date()}));
    fillGrid(grdBalances, rs, BalanceSources, BalanceCols - 1);
}

// Both grids are emptied before either query runs, so a failure cannot leave rows of another
// period on screen. If only the second query fails, the charges stay loaded and the balances stay
// empty.
void frmRentals::cmdGenerate_Click()
{
    if (!rangeIsValid())
        return;
    clearGrid(grdCharges, ChargeCols);
    InitializeGrid();
    ClearGridBalances();
    InitializeGridBalances();
    try {
        Hourglass busy;
        LoadGridData();
        LoadGridBalancesData();
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The assessments could not be loaded.\n") + QString::fromUtf8(e.what()), Icon::Critical);
    }
}

void frmRentals::grdCharges_AfterEdit(int row)
{
    ctlGrid *g = grdCharges;
    if (row < 1 || row >= g->Rows())
        return;
    const Currency::Typed rate = typedAmount(g->GetText(row, 8), QStringLiteral("Per KwHrs"));
    const Currency::Typed watts = typedAmount(g->GetText(row, 9), QStringLiteral("Watts"));
    // An entry that does not parse leaves the previous light amount standing.
    if (!rate.ok() || !watts.ok())
        return; // the save names the cell
    // Each figure to the cent first, as shown, then the product to the cent.
    const Currency r = rate.value.roundedHalfAwayFromZero(), w = watts.value.roundedHalfAwayFromZero();
    // A rate of 11.255 becomes 11.26 first, so 100 watts give 1126.00; multiplying before rounding
    // would give 1125.50, which does not match the rate as shown.
    g->SetText(row, 10, AmountText((r * w).roundedHalfAwayFromZero()));
}

// Checks every row before posting, so one bad cell in the last row stops the whole run with
// nothing sent. The light amount is taken from the grid as it stands and is not recomputed here.
void frmRentals::fltAssess_Click()
{
    ctlGrid *g = grdCharges;
    ProcCalls commands;
    const QDate period = dtpPeriod(1)->date();
    for (int r = 1; r < g->Rows(); ++r) {
        const QString ref = g->GetText(r, 1);
        if (ref.isEmpty())
            continue;
        // One Line serves all charges of the row; revenue, amount and quantity are filled in per
        // cell below. The period is the end date of the range.
        Line l{g->GetText(r, 14), g->GetText(r, 13), g->GetText(r, 2), ref, QString(), period, Currency(), {}};
        struct Cell {
            int col;
            const char *box;
            const char *revenue;
            bool quantity;
        };
        // One entry per column that can be posted. Only Light carries a quantity, the watts, which
        // are therefore checked with it, even when the light amount turns out to be zero.
        static const Cell cells[] = {{10, "Light", "13", true}, {11, "Misc.", "MC", false}, {12, "Balance", "BB", false}};
        const Currency::Typed watts = typedAmount(g->GetText(r, 9), QStringLiteral("Watts"));
        for (const Cell &c : cells) {
            const Currency::Typed amount = postedAmount(g->GetText(r, c.col), QString::fromLatin1(c.box));
            for (const Currency::Typed *t : {&amount, c.quantity ? &watts : nullptr}) {
                if (t && !t->ok()) {
                    MsgBox(t->message + QStringLiteral(" (row of ") + ref + QStringLiteral("). Nothing was saved."),
                           Icon::Exclamation);
                    return;
                }
            }
            if (amount.value.isZero())
                continue;
            l.revenue = QString::fromLatin1(c.revenue);
            l.amount = amount.value;
            // Set for each cell, not just for Light, because the Line is reused and the watts
            // would otherwise go out with the next charge. A row with light 1126.00, no misc. and
            // a balance of 50 gives two calls: "13" with the watts and "BB" without a quantity.
            l.quantity = c.quantity ? std::optional<Currency>(watts.value) : std::nullopt;
            commands << saveCommand(QStringLiteral("BILLING..sp_Zeva_SaveBill"), l);
        }
    }
    // The window closes only when postLines() returns true; otherwise the typed figures stay for
    // another try.
    if (postLines(commands,
                  QStringLiteral("There is nothing to assess: no row has a light, miscellaneous or balance amount. "
                                 "Nothing was saved."),
                  QStringLiteral("The assessment was not saved")))
        unload();
}

// Works like fltAssess_Click(), but no quantity is ever set, and a cell that does not parse is
// passed over like a zero. Balances of 500 rental, 0 light and 20 misc. give "MC" for 20, then
// "28" for 500, in the order of the cells table.
void frmRentals::fltReAssess_Click()
{
    ctlGrid *g = grdBalances;
    ProcCalls commands;
    const QDate period = dtpPeriod(1)->date();
    for (int r = 1; r < g->Rows(); ++r) {
        const QString ref = g->GetText(r, 1);
        if (ref.isEmpty())
            continue;
        Line l{g->GetText(r, 13), g->GetText(r, 12), g->GetText(r, 2), ref, QString(), period, Currency(), {}};
        static const std::pair<int, const char *> cells[] = {{10, "13"}, {11, "MC"}, {9, "28"}};
        for (const auto &[col, revenue] : cells) {
            const Currency::Typed amount = typedAmount(g->GetText(r, col), QStringLiteral("balance"));
            if (!amount.ok() || amount.value.isZero())
                continue;
            l.revenue = QString::fromLatin1(revenue);
            l.amount = amount.value;
            commands << saveCommand(QStringLiteral("BILLING..sp_Zeva_SaveReAssessBill"), l);
        }
    }
    if (!postLines(commands, QStringLiteral("There is no open balance to re-assess. Nothing was saved."),
                   QStringLiteral("The balances were not re-assessed")))
        return;
    ClearGridBalances();
    InitializeGridBalances();
    // The posting has already succeeded here, so this has its own handler: an error concerns only
    // the refresh and leaves the grid empty. The window stays open and the charges grid is not
    // touched.
    try {
        LoadGridBalancesData();
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical);
    }
}
