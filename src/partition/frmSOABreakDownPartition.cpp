/*
 * Shows one admission's hospital charges and professional fees in two grids, with the primary
 * payer's share of each line, and saves them back. The base class does the shared work of loading,
 * totalling and sending; this class supplies the column positions, the procedures and the layout.
 * Saving gathers all calls in one list: the clear, the charge lines, the optional split, then the
 * fee lines with their moves. The list's order is the order the calls are meant to run in.
 */
#include "partition/frmSOABreakDownPartition.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "lookup/ctlGrid.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/ProcCall.h"

using namespace forms;

frmSOABreakdownBase::Design frmSOABreakDownPartition::design() const
{
    Design d;
    d.caption = QStringLiteral("Statement of Account");
    // Both widths are the sums of the visible column widths given in SetupGrids, 10300 each here,
    // so a change there has to be repeated here.
    d.hospWidth = 2800 + 1500 * 5;
    d.feeWidth = 2800 + 1300 * 3 + 1200 * 3;
    return d;
}

// These positions must match the column order in SetupGrids and the plain column numbers in
// SaveHospitalCharges. Columns 7 to 10 have width 0 and only carry codes from load to save.
frmSOABreakdownBase::Columns frmSOABreakDownPartition::hospColumns() const
{
    Columns c;
    c.amount = 2, c.discount = 3, c.phic = 4, c.hmo = 5, c.excess = 6, c.item = 7, c.drcr = 8, c.lgrp = 9, c.type = 10;
    return c;
}

frmSOABreakdownBase::Columns frmSOABreakDownPartition::feeColumns() const
{
    Columns c;
    c.amount = 2, c.payment = 3, c.discount = 4, c.phic = 5, c.hmo = 6, c.excess = 7, c.item = 8, c.drcr = 9,
    c.lgrp = 10;
    return c;
}

void frmSOABreakDownPartition::Form_Load()
{
    // m_opening covers the whole load and is cleared after the catch, so a failed load does not
    // leave the window in its opening state.
    m_opening = true;
    try {
        Hourglass busy;
        setText(txtHospitalBill, AmountText(BreakdownHospitalBill(AdmissionNumber)));
        setText(txtProfFee, AmountText(BreakdownMedicalFee(AdmissionNumber)));
        Refresh_Data();
        readStoredSplit(true);
        if (!NoStoredSplit)
            setValue(chkMultipleCompany, 1);
        // When the loaded lines give no primary share but a primary amount is on hand, the three
        // primary boxes are filled from that amount and its hospital and fee parts. The checkbox
        // is enabled too, even if SetupGrids had disabled it.
        if (Amount(txtHMOAmount->text()).isZero() && !m_primaryAmount.isZero()) {
            setEnabled(chkMultipleCompany, true);
            setText(txtHMOAmount, PlainNumber(m_primaryAmount));
            setText(txtPrimaryHB, PlainNumber(m_hospBillPrimary));
            setText(txtPrimaryPF, PlainNumber(m_profFeePrimary));
        }
        showStoredSecondary();
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical, QStringLiteral("Error"));
    }
    m_opening = false;
}

void frmSOABreakDownPartition::SetupGrids()
{
    setupGrid(grdHospCharges,
              {QString(), QStringLiteral("Description"), QStringLiteral("Amount"), QStringLiteral("Discount"),
               QStringLiteral("PHIC"), QStringLiteral("HMO/Comp"), QStringLiteral("Excess"), QString(), QString(),
               QString(), QString()},
              {0, 2800, 1500, 1500, 1500, 1500, 1500, 0, 0, 0, 0}, {5});
    setupGrid(grdProfFee,
              {QString(), QStringLiteral("Description"), QStringLiteral("Amount"), QStringLiteral("Payment"),
               QStringLiteral("Discount"), QStringLiteral("PHIC"), QStringLiteral("HMO/Comp"), QStringLiteral("Excess"),
               QString(), QString(), QString()},
              {0, 2800, 1300, 1300, 1200, 1200, 1200, 1300, 0, 0, 0}, {6});
    // With the patient's own account as payer there is no HMO share.
    if (AccountNum.trimmed().isEmpty() || AccountNum.trimmed() == HospNumber.trimmed()) {
        grdHospCharges->SetColumnLock(5, true);
        grdProfFee->SetColumnLock(6, true);
        setEnabled(chkMultipleCompany, false);
    }
}

void frmSOABreakDownPartition::LoadProfessionalFees()
{
    db::Recordset rs = shellUser().SQLCONNECTION().execute(ProcCall(QStringLiteral("Billing..sp_BILLING_LoadProfessionalFees"), {AdmissionNumber}));
    loadFeeLines(rs);
}

void frmSOABreakDownPartition::LoadHospitalCharges()
{
    // Either procedure's result goes to the same loadDepartments, so both have to supply the
    // columns it reads.
    db::Recordset rs = shellUser().SQLCONNECTION().execute(
        ProcCall(ActivatePHICPNF ? QStringLiteral("Billing..sp_BILLING_LoadHospCharges_Columns_PNF")
                                 : QStringLiteral("Billing..sp_BILLING_LoadHospCharges_Columns"),
                 {AdmissionNumber}));
    loadDepartments(rs);
}

void frmSOABreakDownPartition::ComputeGroupTotals() { colourAndTotalGroups(); }

void frmSOABreakDownPartition::Save()
{
    if (!confirmSplitSave(true))
        return;
    // The clear call must stay first: the line calls after it write the shares anew, and every
    // line is sent, not only the changed ones.
    ProcCalls commands{ProcCall(QStringLiteral("Billing..sp_BILLING_ClearPxHMO"), {AdmissionNumber})};
    // Charges go before fees because SaveHospitalCharges also appends the split, and the fee moves
    // added by SaveProfessionalFees are to follow it.
    SaveHospitalCharges(commands);
    SaveProfessionalFees(commands);
    saveAndClose(commands);
}

void frmSOABreakDownPartition::SaveHospitalCharges(ProcCalls &commands)
{
    ctlGrid *g = grdHospCharges;
    for (int r = 1; r < g->Rows(); ++r) {
        if (!isLine(g, r))
            continue;
        auto amount = [&](int col) { return CellText(Amount(g->GetText(r, col))); };
        // The call wants the amounts in a different order from the grid: amount, PHIC, HMO share,
        // excess and only then discount, hence columns 2, 4, 5, 6, 3. The ">>" marker is removed
        // from the description sent, not from the grid. The fixed "0" stands where the fee call
        // passes the payment, which this grid has no column for.
        commands << hmoSaveCall(QStringLiteral("BILLING..sp_BILLING_SaveHMO  "),
                                {g->GetText(r, 0), g->GetText(r, 7), g->GetText(r, 1).remove(QStringLiteral(">>")),
                                 amount(2), amount(4), amount(5), amount(6), amount(3), g->GetText(r, 8),
                                 g->GetText(r, 9)})
                        .arg(QStringLiteral("0"))
                        .arg(g->GetText(r, 10));
    }
    if (postsSplit())
        commands << splitCommand();
}

void frmSOABreakDownPartition::SaveProfessionalFees(ProcCalls &commands)
{
    ctlGrid *g = grdProfFee;
    const bool moves = postsSplit();
    for (int r = 1; r < g->Rows(); ++r) {
        // The test is for blank text, not for zero: a fee line showing a zero amount is still
        // saved.
        if (g->GetText(r, 0).trimmed().isEmpty() || g->GetText(r, 2).trimmed().isEmpty())
            continue;
        auto amount = [&](int col) { return CellText(Amount(g->GetText(r, col))); };
        commands << hmoSaveCall(QStringLiteral("BILLING..sp_BILLING_SaveHMO  "),
                                {g->GetText(r, 0), g->GetText(r, 8), g->GetText(r, 1), amount(2), amount(5), amount(6),
                                 amount(7), amount(4), g->GetText(r, 9), g->GetText(r, 10)})
                        .gap(QStringLiteral(",   "))
                        .arg(amount(3));
        // With the split posted, what the primary leaves open on a doctor's line goes into a fee
        // move. A line with 1000 left open adds a move of 1000; a fully covered line adds none.
        const Currency excess = Amount(g->GetText(r, 7));
        if (moves && !excess.isZero())
            commands << feeMoveCommand(g->GetText(r, 8), excess);
    }
}
