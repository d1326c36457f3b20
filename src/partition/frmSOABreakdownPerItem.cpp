/*
 * Loads an admission's charged items and doctors' fee lines into two grids, lets the "HMO/Comp"
 * share of each line be edited, and stores the result. Form_Load fills the bill boxes, has the
 * base class load both grids, then reads the stored split. Save collects an ordered list of
 * commands from the grid cells and hands it to saveAndClose, so the grids are the only source of
 * what is written. The column numbers in hospColumns, feeColumns, SetupGrids, the load and the two
 * save methods must agree; changing one means changing all.
 */
#include "partition/frmSOABreakdownPerItem.h"

#include "app/ModRights.h"
#include "lookup/ctlGrid.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/ProcCall.h"

using namespace forms;

frmSOABreakdownBase::Design frmSOABreakdownPerItem::design() const
{
    Design d;
    d.caption = QStringLiteral("Statement of Account per Item");
    // Both sums come to 13500 twips and repeat the non-zero widths given in SetupGrids.
    d.hospWidth = 2000 + 1000 + 4000 + 1500 + 1000 + 1000 + 1500 + 1500;
    d.feeWidth = 4800 + 1500 * 3 + 1200 + 1500 * 2;
    d.printButton = false;
    return d;
}

frmSOABreakdownBase::Columns frmSOABreakdownPerItem::hospColumns() const
{
    Columns c;
    // Payment and hmo2 keep -1 because charges have no such columns. Messages name a line by
    // column 3, the item name.
    c.amount = 4, c.discount = 5, c.phic = 6, c.hmo = 7, c.excess = 8, c.item = 9, c.drcr = 10, c.lgrp = 11, c.name = 3;
    return c;
}

frmSOABreakdownBase::Columns frmSOABreakdownPerItem::feeColumns() const
{
    Columns c;
    // The name column keeps its default of 1, the description, because the doctor's columns 2 and
    // 3 have zero width here.
    c.amount = 4, c.payment = 5, c.discount = 6, c.phic = 7, c.hmo = 8, c.excess = 9, c.item = 10, c.drcr = 11,
    c.lgrp = 12;
    return c;
}

void frmSOABreakdownPerItem::Form_Load()
{
    m_opening = true;
    try {
        Hourglass busy;
        // Set before anything can throw, so a failed opening counts as having no stored split.
        NoStoredSplit = true;
        setText(txtHospitalBill, AmountText(BreakdownHospitalBill(AdmissionNumber)));
        setText(txtProfFee, AmountText(BreakdownMedicalFee(AdmissionNumber)));
        Refresh_Data();
        readStoredSplit(false);
        if (!NoStoredSplit)
            setValue(chkMultipleCompany, 1);
        showStoredSecondary();
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical, QStringLiteral("Error"));
    }
    // Reached after a caught error too, so the window does not stay in its opening state.
    m_opening = false;
}

void frmSOABreakdownPerItem::SetupGrids()
{
    // The three lists run in parallel by column number and the last one names the editable
    // columns, here only the HMO share. Zero-width columns carry codes that the save sends back.
    setupGrid(grdHospCharges,
              {QString(), QStringLiteral("Department"), QStringLiteral("ItemID"), QStringLiteral("Item Name"),
               QStringLiteral("Amount"), QStringLiteral("Discount"), QStringLiteral("PHIC"), QStringLiteral("HMO/Comp"),
               QStringLiteral("Excess"), QString(), QString(), QString(), QString()},
              {0, 2000, 1000, 4000, 1500, 1000, 1000, 1500, 1500, 0, 0, 0, 0}, {7});
    setupGrid(grdProfFee,
              {QString(), QStringLiteral("Description"), QStringLiteral("DocID"), QStringLiteral("Doc. Name"),
               QStringLiteral("Amount"), QStringLiteral("Payment"), QStringLiteral("Discount"), QStringLiteral("PHIC"),
               QStringLiteral("HMO/Comp"), QStringLiteral("Excess"), QString(), QString(), QString()},
              {0, 4800, 0, 0, 1500, 1500, 1500, 1200, 1500, 1500, 0, 0, 0}, {8});
}

void frmSOABreakdownPerItem::LoadProfessionalFees()
{
    db::Recordset rs = shellUser().SQLCONNECTION().execute(
        ProcCall(QStringLiteral("Billing..sp_BILLING_LoadProfessionalFees_PerItem"), {AdmissionNumber}));
    loadFeeLines(rs);
}

void frmSOABreakdownPerItem::LoadHospitalCharges()
{
    db::Recordset rs = shellUser().SQLCONNECTION().execute(
        ProcCall(QStringLiteral("Billing..sp_BILLING_LoadHospCharges_Columns_PerItem"), {AdmissionNumber}));
    if (rs.eof())
        return;
    ctlGrid *g = grdHospCharges;
    const Columns c = hospColumns();
    int n = 0;
    auto amount = [&](const char *field) { return CellText(Currency::fromVariant(rs.value(QString::fromLatin1(field)))); };
    for (; !rs.eof(); rs.moveNext()) {
        // Row 0 holds the headers, so the first record goes to row 1.
        ++n;
        if (n >= g->Rows())
            g->setRows(n + 1);
        g->SetText(n, 0, rs.text(QStringLiteral("RevenueID")));
        g->SetText(n, 1, rs.text(QStringLiteral("Description")));
        g->SetText(n, 2, rs.text(QStringLiteral("ItemID")));
        g->SetText(n, 3, rs.text(QStringLiteral("ItemDesc")));
        g->SetText(n, c.amount, amount("Amount"));
        g->SetText(n, c.discount, amount("Discount"));
        g->SetText(n, c.phic, amount("PHIC"));
        g->SetText(n, c.hmo, amount("hmo"));
        g->SetText(n, c.item, rs.text(QStringLiteral("ItemID")));
        g->SetText(n, c.drcr, rs.text(QStringLiteral("DrCr")));
        g->SetText(n, c.lgrp, rs.text(QStringLiteral("LGRP")));
        g->SetText(n, 12, QString());
        // The excess is not read from the record; the line is recomputed once its amount,
        // discount, PHIC and HMO cells are in place.
        recomputeLine(g, n, c);
    }
    g->setRows(n + 2); // one blank row after the last item
}

void frmSOABreakdownPerItem::Save()
{
    if (!confirmSplitSave(false))
        return;
    // The order matters: the stored lines are cleared first, the new ones follow, and the summary
    // is rebuilt last from what was just saved.
    ProcCalls commands{ProcCall(QStringLiteral("Billing..sp_BILLING_ClearPxHMO_PerItem"), {AdmissionNumber}),
                         ProcCall(QStringLiteral("Billing..sp_BILLING_ClearPxHMO"), {AdmissionNumber})};
    SaveHospitalCharges(commands);
    SaveProfessionalFees(commands);
    commands << ProcCall(QStringLiteral("Billing..sp_BILLING_SaveHMO_Summary"), {AdmissionNumber});
    saveAndClose(commands);
}

void frmSOABreakdownPerItem::SaveHospitalCharges(ProcCalls &commands)
{
    ctlGrid *g = grdHospCharges;
    for (int r = 1; r < g->Rows(); ++r) {
        if (!isLine(g, r))
            continue;
        // Reading and rewriting the cell gives one format: "1,500" is sent as "1500.00".
        auto amount = [&](int col) { return CellText(Amount(g->GetText(r, col))); };
        // The values do not follow the grid's order: PHIC, HMO share and excess come before the
        // discount in column 5.
        commands << hmoSaveCall(QStringLiteral("BILLING..sp_BILLING_SaveHMO_Detailed  "),
                                {g->GetText(r, 0), g->GetText(r, 2), g->GetText(r, 3), amount(4), amount(6), amount(7),
                                 amount(8), amount(5), g->GetText(r, 10), g->GetText(r, 11)})
                        .arg(QStringLiteral("0"))
                        .arg(g->GetText(r, 12));
    }
    if (postsSplit())
        commands << splitCommand();
}

void frmSOABreakdownPerItem::SaveProfessionalFees(ProcCalls &commands)
{
    ctlGrid *g = grdProfFee;
    const bool moves = postsSplit();
    for (int r = 1; r < g->Rows(); ++r) {
        if (!g->GetText(r, 0).trimmed().isEmpty() && !g->GetText(r, 4).trimmed().isEmpty()) {
            auto amount = [&](int col) { return CellText(Amount(g->GetText(r, col))); };
            // The discount in column 6 again comes after the excess, and the payment in column 5
            // is added at the end.
            commands << hmoSaveCall(QStringLiteral("BILLING..sp_BILLING_SaveHMO_Detailed  "),
                                    {g->GetText(r, 0), g->GetText(r, 10), g->GetText(r, 1), amount(4), amount(7),
                                     amount(8), amount(9), amount(6), g->GetText(r, 11), g->GetText(r, 12)})
                            .gap(QStringLiteral(",   "))
                            .arg(amount(5));
        }
        // The move is decided apart from the line's own save: it needs a posted split and an
        // excess other than zero.
        const Currency excess = Amount(g->GetText(r, 9));
        if (moves && isLine(g, r) && !excess.isZero())
            commands << feeMoveCommand(g->GetText(r, 10), excess);
    }
}
