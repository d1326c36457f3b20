/*
 * Divides each charge and fee line of one admission between a primary and a secondary payer, with
 * the remainder kept as excess, and adds one incremental cost per payer for the whole visit. The
 * secondary columns stay locked until the base class reports an accepted account through
 * secondaryAccepted, and secondaryDropped empties and locks them again. Totals are recomputed from
 * the grids and the incremental boxes. Saving sends a clear call and then one call per line, each
 * carrying both shares, both accounts and both incremental costs, so no separate split or fee move
 * is needed.
 */
#include "partition/frmSOABreakDownPartitionVer2.h"

#include "app/ModRights.h"
#include "lookup/ctlGrid.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/ProcCall.h"

using namespace forms;

frmSOABreakdownBase::Design frmSOABreakDownPartitionVer2::design() const
{
    Design d;
    d.caption = QStringLiteral("Statement of Account");
    // The sums repeat the visible column widths of SetupGrids, 11500 for charges and 12200 for
    // fees, and have to change together with them.
    d.hospWidth = 2800 + 1500 + 1300 + 1300 + 1400 + 1700 + 1500;
    d.feeWidth = 2800 + 1300 + 1300 + 1200 + 1200 + 1400 + 1700 + 1300;
    d.balance = false;
    d.excessFrame = true;
    return d;
}

// The secondary share sits at column 6 here and pushes the excess to 7 and the hidden codes to 8
// to 11. ComputeTotal and SaveHospitalCharges use the same positions as plain numbers, so a moved
// column has to be changed in all of them.
frmSOABreakdownBase::Columns frmSOABreakDownPartitionVer2::hospColumns() const
{
    Columns c;
    c.amount = 2, c.discount = 3, c.phic = 4, c.hmo = 5, c.hmo2 = 6, c.excess = 7, c.item = 8, c.drcr = 9, c.lgrp = 10,
    c.type = 11;
    return c;
}

frmSOABreakdownBase::Columns frmSOABreakDownPartitionVer2::feeColumns() const
{
    Columns c;
    c.amount = 2, c.payment = 3, c.discount = 4, c.phic = 5, c.hmo = 6, c.hmo2 = 7, c.excess = 8, c.item = 9,
    c.drcr = 10, c.lgrp = 11;
    return c;
}

void frmSOABreakDownPartitionVer2::build()
{
    frmSOABreakdownBase::build();
    // Both boxes share one change handler, as either one alters the sum. The key handler also gets
    // the box, because the decimal point is checked per box; the pointer is captured by value
    // since the loop variable is gone when a key arrives.
    for (QLineEdit *box : {txtPrimaryIncremental.get(), txtSecondIncremental.get()}) {
        onChange(box, [this] { txtIncremental_Change(); });
        onKeyPress(box, [this, box](int &KeyAscii) { txtIncremental_KeyPress(box, KeyAscii); });
    }
}

void frmSOABreakDownPartitionVer2::Form_Load()
{
    m_opening = true;
    try {
        Hourglass busy;
        Refresh_Data();
        // The save writes the same secondary account and costs on every line of the visit, so max
        // brings them back as a single row. An aggregate without grouping gives a row even when
        // the admission has no lines, with nulls in it.
        db::Recordset rs = shellUser().SQLCONNECTION().execute(
            Statement("select max(isnull(SecondaryAccount,'')) as SecondaryAccount, max(isnull(PrimaryInCost,0)) "
                      "as PrimaryInCost, max(isnull(SecondaryInCost,0)) as SecondaryInCost from "
                      "Billing..tbBillHMOCharges Where IDNum = ?",
                      {AdmissionNumber}));
        QString secondary;
        Currency primaryCost, secondaryCost;
        if (!rs.eof()) {
            secondary = rs.text(QStringLiteral("SecondaryAccount"));
            primaryCost = Currency::fromVariant(rs.value(QStringLiteral("PrimaryInCost")));
            secondaryCost = Currency::fromVariant(rs.value(QStringLiteral("SecondaryInCost")));
        }
        setText(txtPrimaryIncremental, PlainNumber(primaryCost));
        setText(txtSecondIncremental, PlainNumber(secondaryCost));
        // Called directly so that the incremental total is set whether or not the two writes above
        // raised a change.
        txtIncremental_Change();
        if (!secondary.isEmpty()) {
            setValue(chkMultipleCompany, 1);
            // The stored account is put in without raising its events, then goes through the same
            // validation as a typed one.
            setText(txtAccount, secondary, Events::Suppress);
            bool cancel = false;
            txtAccount_Validate(cancel);
        }
        ComputeTotal();
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical, QStringLiteral("Error"));
    }
    m_opening = false;
}

void frmSOABreakDownPartitionVer2::SetupGrids()
{
    setupGrid(grdHospCharges,
              {QString(), QStringLiteral("Description"), QStringLiteral("Amount"), QStringLiteral("Discount"),
               QStringLiteral("PHIC"), QStringLiteral("Primary HMO"), QStringLiteral("Secondary HMO"),
               QStringLiteral("Excess"), QString(), QString(), QString(), QString()},
              {0, 2800, 1500, 1300, 1300, 1400, 1700, 1500, 0, 0, 0, 0}, {5, 6});
    setupGrid(grdProfFee,
              {QString(), QStringLiteral("Description"), QStringLiteral("Amount"), QStringLiteral("Payment"),
               QStringLiteral("Discount"), QStringLiteral("PHIC"), QStringLiteral("Primary HMO"),
               QStringLiteral("Secondary HMO"), QStringLiteral("Excess"), QString(), QString(), QString()},
              {0, 2800, 1300, 1300, 1200, 1200, 1400, 1700, 1300, 0, 0, 0}, {6, 7});
    // The secondary shares open once a secondary company is found.
    grdHospCharges->SetColumnLock(6, true);
    grdProfFee->SetColumnLock(7, true);
    // A blank payer, or one equal to the hospital number, means the patient pays. The primary
    // share is then locked as well, so both share columns of both grids start out closed.
    if (AccountNum.trimmed().isEmpty() || AccountNum.trimmed() == HospNumber.trimmed()) {
        grdHospCharges->SetColumnLock(5, true);
        grdProfFee->SetColumnLock(6, true);
        setEnabled(chkMultipleCompany, false);
    }
}

void frmSOABreakDownPartitionVer2::LoadProfessionalFees()
{
    db::Recordset rs = shellUser().SQLCONNECTION().execute(ProcCall(QStringLiteral("Billing..sp_BILLING_LoadProfessionalFees"), {AdmissionNumber}));
    loadFeeLines(rs);
}

void frmSOABreakDownPartitionVer2::LoadHospitalCharges()
{
    db::Recordset rs = shellUser().SQLCONNECTION().execute(
        ProcCall(QStringLiteral("Billing..sp_BILLING_LoadHospCharges_Columns"), {AdmissionNumber}));
    loadDepartments(rs);
}

void frmSOABreakDownPartitionVer2::ComputeGroupTotals() { colourAndTotalGroups(); }

// Builds every total from the grid lines. With primary shares of 1000 and 500, secondary shares of
// 300 and 200, excesses of 100 and 50 and an incremental total of 25, txtHMOAmount shows 1500,
// txtExcess 500 and txtTotalExcess 175. Note that txtExcess holds the secondary payer's sum, while
// the open remainder is in the other three excess boxes.
void frmSOABreakDownPartitionVer2::ComputeTotal()
{
    const Currency h1 = sumLines(grdHospCharges, 5), h2 = sumLines(grdHospCharges, 6), hx = sumLines(grdHospCharges, 7);
    const Currency p1 = sumLines(grdProfFee, 6), p2 = sumLines(grdProfFee, 7), px = sumLines(grdProfFee, 8);
    setText(txtHMOAmount, AmountText(h1 + p1));
    setText(txtPrimaryHB, AmountText(h1));
    setText(txtPrimaryPF, AmountText(p1));
    setText(txtSecondaryHB, AmountText(h2));
    setText(txtSecondaryPF, AmountText(p2));
    setText(txtExcess, AmountText(h2 + p2));
    setText(txtHBExcess, AmountText(hx));
    setText(txtPFExcess, AmountText(px));
    setText(txtTotalExcess, AmountText(hx + px + Amount(txtTotalIncremental->text())));
}

void frmSOABreakDownPartitionVer2::txtIncremental_Change()
{
    // This box has to be written first, because ComputeTotal reads the incremental total back from
    // its text.
    setText(txtTotalIncremental,
            CellText(Amount(txtPrimaryIncremental->text()) + Amount(txtSecondIncremental->text())));
    ComputeTotal();
}

void frmSOABreakDownPartitionVer2::txtIncremental_KeyPress(QLineEdit *box, int &KeyAscii)
{
    // Control characters such as Backspace pass, then digits, then a point if the box has none
    // yet. Any other key, a minus sign included, is swallowed by setting the code to 0; after
    // "12.5" a second point is refused.
    if (KeyAscii < 32)
        return;
    const QChar ch(KeyAscii);
    if (ch.isDigit())
        return;
    if (ch == QLatin1Char('.') && !box->text().contains(QLatin1Char('.')))
        return;
    KeyAscii = 0;
}

void frmSOABreakDownPartitionVer2::secondaryAccepted()
{
    grdHospCharges->SetColumnLock(6, false);
    grdProfFee->SetColumnLock(7, false);
}

void frmSOABreakDownPartitionVer2::secondaryDropped()
{
    // Without a secondary account no line keeps a secondary share.
    grdHospCharges->SetColumnLock(6, true);
    grdProfFee->SetColumnLock(7, true);
    for (ctlGrid *g : {grdHospCharges.get(), grdProfFee.get()}) {
        // The secondary share is column 6 in the charge grid but 7 in the fee grid, so the
        // positions are chosen per grid.
        const Columns c = g == grdHospCharges.get() ? hospColumns() : feeColumns();
        for (int r = 1; r < g->Rows(); ++r) {
            if (!isLine(g, r) || Amount(g->GetText(r, c.hmo2)).isZero())
                continue;
            // The share is zeroed before recomputeLine, which works on the line as the grid now
            // holds it. Lines without a secondary share were skipped above and keep their figures.
            g->SetText(r, c.hmo2, CellText(Currency()));
            recomputeLine(g, r, c);
        }
    }
    // Done once after both grids are finished, since the totals take in lines of each.
    ComputeGroupTotals();
    ComputeTotal();
}

QString frmSOABreakDownPartitionVer2::secondaryCode()
{
    // An unticked checkbox gives an empty code even if the account box still holds text, so the
    // save does not send a leftover account.
    return Ticked(chkMultipleCompany) ? txtAccount->text().trimmed() : QString();
}

void frmSOABreakDownPartitionVer2::Save()
{
    // The shares are checked only once the secondary account has passed, and a refusal by either
    // leaves before any command is built.
    if (!checkSecondary() || !checkShares())
        return;
    ProcCalls commands{ProcCall(QStringLiteral("Billing..sp_BILLING_ClearPxHMO"), {AdmissionNumber})};
    SaveHospitalCharges(commands);
    SaveProfessionalFees(commands);
    saveAndClose(commands);
}

void frmSOABreakDownPartitionVer2::SaveHospitalCharges(ProcCalls &commands)
{
    ctlGrid *g = grdHospCharges;
    // The incremental costs belong to the visit, not to a line: they are read once and repeated
    // unchanged on each call. Form_Load depends on that repetition when it reads them back.
    const Currency primaryCost = Amount(txtPrimaryIncremental->text());
    const Currency secondaryCost = Amount(txtSecondIncremental->text());
    for (int r = 1; r < g->Rows(); ++r) {
        if (!isLine(g, r))
            continue;
        auto amount = [&](int col) { return CellText(Amount(g->GetText(r, col))); };
        // The first ten values follow the call's order, with the excess from column 7 ahead of the
        // discount from column 3. The secondary share in column 6 comes later, after the fixed "0"
        // and the type from column 11, followed by the two accounts and the two costs.
        commands << hmoSaveCall(QStringLiteral("BILLING..sp_BILLING_SaveHMO  "),
                                {g->GetText(r, 0), g->GetText(r, 8), g->GetText(r, 1).remove(QStringLiteral(">>")),
                                 amount(2), amount(4), amount(5), amount(7), amount(3), g->GetText(r, 9),
                                 g->GetText(r, 10)})
                        .arg(QStringLiteral("0"))
                        .arg(g->GetText(r, 11))
                        .arg(amount(6))
                        .arg(txtPrimaryAccountNum->text().trimmed())
                        .arg(secondaryCode())
                        .gap(QStringLiteral(", "))
                        .arg(primaryCost)
                        .gap(QStringLiteral(", "))
                        .arg(secondaryCost);
    }
}

void frmSOABreakDownPartitionVer2::SaveProfessionalFees(ProcCalls &commands)
{
    ctlGrid *g = grdProfFee;
    const Currency primaryCost = Amount(txtPrimaryIncremental->text());
    const Currency secondaryCost = Amount(txtSecondIncremental->text());
    for (int r = 1; r < g->Rows(); ++r) {
        // Rows without a code in column 0 or without amount text are passed over; a written zero
        // still counts as a line.
        if (g->GetText(r, 0).trimmed().isEmpty() || g->GetText(r, 2).trimmed().isEmpty())
            continue;
        auto amount = [&](int col) { return CellText(Amount(g->GetText(r, col))); };
        // Same argument order as for the charges, read from this grid's columns: 2, 5, 6, 8, 4,
        // then the payment from 3. This grid has no type column, so an empty argument holds that
        // place; leaving it out would shift the secondary share and everything after it by one.
        commands << hmoSaveCall(QStringLiteral("BILLING..sp_BILLING_SaveHMO  "),
                                {g->GetText(r, 0), g->GetText(r, 9), g->GetText(r, 1), amount(2), amount(5), amount(6),
                                 amount(8), amount(4), g->GetText(r, 10), g->GetText(r, 11)})
                        .gap(QStringLiteral(",   "))
                        .arg(amount(3))
                        .gap(QStringLiteral(", "))
                        .arg(QString())
                        .gap(QStringLiteral(", "))
                        .arg(amount(7))
                        .arg(txtPrimaryAccountNum->text().trimmed())
                        .gap(QStringLiteral(", "))
                        .arg(secondaryCode())
                        .arg(primaryCost)
                        .gap(QStringLiteral(", "))
                        .arg(secondaryCost);
    }
}
