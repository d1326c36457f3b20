/*
 * Lists the rental assessments of a date range and posts the light and goodwill amounts entered
 * against them. Generate validates the range, empties the grid and fills it from a stored
 * procedure; Assess walks the rows, gathers up to two commands for each, and posts them together
 * through postLines. The column table, the source table and the column numbers used when saving
 * describe one layout and must be changed together.
 */
#include "rentals/frmKQFRentals.h"

#include "app/ModRights.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/ProcCall.h"
#include "rentals/RentalPosting.h"

#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace forms;
using namespace rentals;

namespace {

constexpr int Cols = 16;
constexpr int F3 = ctlGrid::FilterUnsigned;

// Light, Watts and GoodWill are the only unlocked columns. Columns 13 and 14 have width 0 and
// carry the hospital and admission numbers that saving needs but the clerk does not see.
const ctlGrid::ColumnSpec Columns[Cols] = {
    {"", 0, true, -1},          {"Reference #", 1300, true, -1}, {"Occupant", 2400, true, -1},
    {"Rental", 1100, true, -1}, {"EVAT", 1100, true, -1},         {"WTAX", 1000, true, -1},
    {"Mon. Dues", 1100, true, -1}, {"CCTV", 900, true, -1},      {"Phone", 900, true, -1},
    {"Water", 850, true, -1},   {"Cable", 850, true, -1},        {"Light", 1000, false, F3},
    {"Watts", 800, false, F3},  {"", 0, true, -1},               {"", 0, true, -1},
    {"GoodWill", 1000, false, F3},
};
// Entry n fills grid column n + 1: LightBill is entry 10 and shows in column 11, GoodWill is entry
// 14 and shows in column 15.
const Source Sources[Cols - 1] = {
    {"RefNum", false},    {"PatientName", false}, {"GrossRental", true}, {"EVat", true},     {"WTax", true},
    {"MonthlyDues", true}, {"CCTV", true},        {"TelBill", true},     {"WaterBill", true}, {"CableBill", true},
    {"LightBill", true},  {"Watts", true},        {"HospNum", false},    {"IDNum", false},    {"GoodWill", true},
};

} // namespace

void frmKQFRentals::build()
{
    setCaption(QStringLiteral("Charge Electric Bill"));
    setClientSize(15600, 5580);

    buildDateRange();
    auto *charges = add<QGroupBox>(QStringLiteral("fraCharges"), 120, 720, 15360, 4740);
    charges->setTitle(QStringLiteral("Charges"));
    add<ctlGrid>(QStringLiteral("grdCharges"), 120, 300, 15120, 3720, charges);
    auto *assess = add<QPushButton>(QStringLiteral("fltAssess"), QStringLiteral("&Assess Light Bill"), 12840, 4140,
                                    2400, 450, charges);
    onClick(cmdGenerate, [this] { cmdGenerate_Click(); });
    onClick(assess, [this] { fltAssess_Click(); });
}

void frmKQFRentals::Form_Load()
{
    resetDateRange();
    InitializeGrid();
}

void frmKQFRentals::InitializeGrid()
{
    setUpGrid(grdCharges, Columns, Cols);
}

void frmKQFRentals::LoadGridData()
{
    db::Recordset rs = shellUser().SQLCONNECTION().execute(
        ProcCall(QStringLiteral("BILLING..sp_ZEVA_LoadAssessRental"), {dtpPeriod(0)->date(), dtpPeriod(1)->date()}));
    fillGrid(grdCharges, rs, Sources, Cols - 1);
}

void frmKQFRentals::cmdGenerate_Click()
{
    if (!rangeIsValid())
        return;
    // Emptying first keeps rows of an earlier range from remaining below a shorter result, or
    // after a failed load.
    InitializeGrid();
    try {
        Hourglass busy;
        LoadGridData();
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The assessments could not be loaded.\n") + QString::fromUtf8(e.what()), Icon::Critical);
    }
}

void frmKQFRentals::fltAssess_Click()
{
    ctlGrid *g = grdCharges;
    ProcCalls commands;
    for (int r = 1; r < g->Rows(); ++r) {
        const QString ref = g->GetText(r, 1);
        // The blank row of an empty grid has no reference number and is passed over.
        if (ref.isEmpty())
            continue;
        const Currency::Typed light = postedAmount(g->GetText(r, 11), QStringLiteral("Light"));
        const Currency::Typed watts = typedAmount(g->GetText(r, 12), QStringLiteral("Watts"));
        const Currency::Typed goodwill = postedAmount(g->GetText(r, 15), QStringLiteral("GoodWill"));
        // Nothing has been sent yet at this point, so one bad cell in any row stops the whole
        // save.
        for (const Currency::Typed *t : {&light, &watts, &goodwill}) {
            if (!t->ok()) {
                MsgBox(t->message + QStringLiteral(" (row of ") + ref + QStringLiteral("). Nothing was saved."),
                       Icon::Exclamation);
                return;
            }
        }
        // The line is shared by both charges of the row and dated with the end of the range;
        // revenue, amount and quantity are set below.
        Line l{g->GetText(r, 13), g->GetText(r, 14), g->GetText(r, 2), ref, QString(), dtpPeriod(1)->date(),
               Currency(), {}};
        // A row with Light 1,250.00, Watts 340 and GoodWill 500 gives two commands: code 13 with
        // 1250 and quantity 340, then code MH with 500 and no quantity. Watts are sent only along
        // with a light amount.
        if (!light.value.isZero()) {
            l.revenue = QStringLiteral("13");
            l.amount = light.value;
            l.quantity = watts.value;
            commands << saveCommand(QStringLiteral("BILLING..sp_Zeva_SaveLightBill"), l);
        }
        if (!goodwill.value.isZero()) {
            l.revenue = QStringLiteral("MH");
            l.amount = goodwill.value;
            // Without the reset, the goodwill line would carry the watts of the light line.
            l.quantity.reset();
            commands << saveCommand(QStringLiteral("BILLING..sp_Zeva_SaveLightBill"), l);
        }
    }
    // The window closes only when everything was posted; otherwise it stays open with the typed
    // amounts.
    if (postLines(commands,
                  QStringLiteral("There is nothing to assess: no row has a light or goodwill amount. Nothing was saved."),
                  QStringLiteral("The light bill was not saved")))
        unload();
}
