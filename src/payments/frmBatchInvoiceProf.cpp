/*
 * Splits one admission's doctors' fees into payment, discount and withholding tax in an editable
 * grid. Form_Load prepares the grid and LoadList fills it from the server. Every recalculation
 * copies the grid into ProfRow values, lets ProfSplitCalc work on them, then writes the rows and
 * the three total labels back. Those labels are the window's result: HandBack reads them for the
 * opener, so they must be up to date before it runs. Save, Cancel and the close box all pass
 * through HandBack, and m_closing tells Form_QueryUnload that this has been done.
 */
#include "payments/frmBatchInvoiceProf.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "lookup/ctlGrid.h"
#include "payments/BatchAllocationCalc.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/forms/SaveRun.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"
#include "platform/runtime/Format.h"

#include <QGroupBox>

using namespace forms;
using payments::ProfRow;

// EscCloses is not among the rules: Form_KeyPress turns Esc into Cancel, so that the opener still
// gets its totals.
frmBatchInvoiceProf::frmBatchInvoiceProf() { setKeyRules(EntryKeys); }

void frmBatchInvoiceProf::build()
{
    setCaption(QStringLiteral("Professional Fee"));
    setClientSize(11100, 6300);
    add<QLabel>("lblIDNumCaption", QStringLiteral("Admission #:"), 120, 150, 1300, 300);
    auto *id = add<QLabel>("lblIDNum", QString(), 1450, 150, 2000, 300);
    id->setStyleSheet(QStringLiteral("font-weight: bold"));
    add<QLabel>("lblPxNameCaption", QStringLiteral("Patient Name:"), 120, 520, 1300, 300);
    auto *name = add<QLabel>("lblPxName", QString(), 1450, 520, 5000, 300);
    name->setStyleSheet(QStringLiteral("font-weight: bold"));

    auto *parms = add<QGroupBox>("fraParms", QStringLiteral("Discount and WTax Parameters"), 6600, 60, 4380, 1000);
    add<QLabel>("lblDiscountCaption", QStringLiteral("Discount:"), 120, 300, 850, 300, parms);
    add<QLineEdit>("txtDiscount", 1020, 260, 560, 330, parms);
    add<QLabel>("lblDiscountPct", QStringLiteral("%"), 1610, 300, 200, 300, parms);
    add<QLabel>("lblWtaxCaption", QStringLiteral("WTax:"), 1850, 300, 600, 300, parms);
    add<QLineEdit>("txtWtax", 2450, 260, 600, 330, parms);
    add<QLabel>("lblWtaxPct", QStringLiteral("%"), 3080, 300, 200, 300, parms);
    add<QCheckBox>("chkNetAmount", QStringLiteral("Net Of Discount"), 120, 650, 1900, 300, parms);
    add<QPushButton>("cmdApply", QStringLiteral("Apply"), 3380, 250, 900, 375, parms);

    add<ctlGrid>("grdProf", 120, 1200, 10860, 3700);

    // Adds a caption and, 900 units to its right, a sunken value box. The "lbl_" prefix keeps the
    // two names apart: for "lblTotalDeduction" at 120 the caption is lbl_lblTotalDeduction and the
    // value box stands at 1020.
    const auto total = [this](const char *caption, const char *name, int left) {
        add<QLabel>(QStringLiteral("lbl_") + QString::fromLatin1(name), QString::fromLatin1(caption), left, 5050, 900,
                    300);
        auto *l = add<QLabel>(QString::fromLatin1(name), QStringLiteral("0.00"), left + 900, 5010, 1500, 330);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    };
    total("Payment:", "lblTotalDeduction", 120);
    total("Discount:", "lblDiscount", 2700);
    total("WTax:", "lblWTax", 5280);

    add<QPushButton>("cmdSave", QStringLiteral("&Save"), 8280, 5640, 1250, 450);
    auto *cancel = add<QPushButton>("cmdCancel", QStringLiteral("&Cancel"), 9680, 5640, 1250, 450);
    setCausesValidation(cancel, false);

    onClick(cmdApply.get(), [this] { cmdApply_Click(); });
    onClick(cmdSave.get(), [this] { cmdSave_Click(); });
    onClick(cancel, [this] { cmdCancel_Click(); });
    ctlGrid *grid = grdProf;
    // Moving to another cell recalculates the split from what was typed. The eventsEnabled() test
    // keeps the handler quiet while events are switched off.
    connect(grid, &ctlGrid::EnterCell, this, [this](bool &) {
        if (eventsEnabled())
            RecomputeOnCell();
    });
    // The last cell edited has no next cell to enter, so leaving the grid recalculates as well.
    onLostFocus(grid, [this] { RecomputeOnCell(); });
}

void frmBatchInvoiceProf::Form_Load()
{
    // A flag left over from an earlier Save or Cancel would make the close box skip HandBack.
    m_closing = false;
    // IDNum has to be set before the window loads: this label and the query in LoadList both use
    // it, and cmdSave_Click later takes the admission from the label.
    setCaption(lblIDNum.get(), IDNum);
    setText(txtDiscount.get(), QStringLiteral("0"), Events::Suppress);
    setText(txtWtax.get(), QStringLiteral("0"), Events::Suppress);
    // The grid needs its columns and its first data row before LoadList writes into it.
    InitGrid();
    LoadList();
}

void frmBatchInvoiceProf::Form_KeyPress(int &KeyAscii)
{
    if (KeyAscii == 27) {
        KeyAscii = 0;
        cmdCancel_Click();
        return;
    }
    Form::Form_KeyPress(KeyAscii);
}

void frmBatchInvoiceProf::Form_QueryUnload(bool &Cancel, UnloadMode mode)
{
    Q_UNUSED(Cancel)
    // The close box is Cancel: the opener gets the stored split's totals,
    // never another patient's.
    if (mode == UnloadMode::ControlMenu && !m_closing) {
        // The reload has to come before HandBack, which reads the labels that LoadList refreshes.
        setText(txtDiscount.get(), QStringLiteral("0"), Events::Suppress);
        setText(txtWtax.get(), QStringLiteral("0"), Events::Suppress);
        LoadList();
        HandBack();
    }
}

void frmBatchInvoiceProf::InitGrid()
{
    ctlGrid *g = grdProf;
    g->setCols(ColCount);
    // One heading row and one blank data row; LoadList adds more as it needs them.
    g->setRows(2);
    // For this one client the third field of WTax and of the last Balance becomes false, the same
    // setting as the percent and payment columns have.
    const bool hqtnb = ClientName == QLatin1String("HQTNB");
    // Entries are matched to the enum by position, with a zero-width entry for column 0. A new
    // column has to be added at the same place in the enum, in this table and in the cell lists of
    // ReadRows and WriteRows.
    const ctlGrid::ColumnSpec columns[ColCount] = {{"", 0, true, -1},
                                                   {"Doctor ID", 700, true, -1},
                                                   {"Doctor Name", 2500, true, -1},
                                                   {"Balance", 1200, true, ctlGrid::FilterSigned},
                                                   {"D%", 600, false, ctlGrid::FilterUnsigned},
                                                   {"W%", 600, false, ctlGrid::FilterUnsigned},
                                                   {"Payment", 1200, false, ctlGrid::FilterUnsigned},
                                                   {"Discount", 1200, true, ctlGrid::FilterUnsigned},
                                                   {"WTax", 1200, !hqtnb, ctlGrid::FilterUnsigned},
                                                   {"Balance", 1200, !hqtnb, ctlGrid::FilterSigned}};
    g->SetColumns(columns, ColCount);
    for (int c = ColFee; c < ColCount; ++c)
        g->grid()->setColAlignment(c, 7);
}

// Takes every row below the heading, including a blank one, so callers must expect rows with an
// empty code.
std::vector<ProfRow> frmBatchInvoiceProf::ReadRows()
{
    ctlGrid *g = grdProf;
    std::vector<ProfRow> rows;
    for (int r = 1; r < g->Rows(); ++r) {
        ProfRow p;
        // The order must follow the enum, because a cell is found by its distance from ColCode:
        // ColTax is 8 and ColCode 1, so WTax lands in entry 7, p.tax.
        QString *cells[] = {&p.code, &p.name, &p.fee, &p.dPct, &p.wPct, &p.pay, &p.disc, &p.tax, &p.bal};
        for (int c = ColCode; c < ColCount; ++c)
            *cells[c - ColCode] = g->GetText(r, c);
        rows.push_back(p);
    }
    return rows;
}

void frmBatchInvoiceProf::WriteRows(const std::vector<ProfRow> &rows)
{
    ctlGrid *g = grdProf;
    // Entry 0 goes to grid row 1, entry 1 to row 2 and so on. Rows are matched by position alone,
    // so a calculation must neither reorder nor drop them between ReadRows and WriteRows.
    for (std::size_t i = 0; i < rows.size() && int(i) + 1 < g->Rows(); ++i) {
        const ProfRow &p = rows[i];
        const QString cells[] = {p.code, p.name, p.fee, p.dPct, p.wPct, p.pay, p.disc, p.tax, p.bal};
        // Only cells whose text has changed are written; the others are left alone.
        for (int c = ColCode; c < ColCount; ++c)
            if (g->GetText(int(i) + 1, c) != cells[c - ColCode])
                g->SetText(int(i) + 1, c, cells[c - ColCode]);
    }
}

void frmBatchInvoiceProf::ShowTotals(Currency pay, Currency disc, Currency tax)
{
    setCaption(lblTotalDeduction.get(), AmountText(pay));
    setCaption(lblDiscount.get(), AmountText(disc));
    setCaption(lblWTax.get(), AmountText(tax));
}

void frmBatchInvoiceProf::LoadList()
{
    ctlGrid *g = grdProf;
    try {
        Hourglass busy;
        db::Recordset rs = shellUser().SQLCONNECTION().execute(
            ProcCall(QStringLiteral("Billing..ZEVA_LoadBatchDoctor"), {shellUser().employeecode(), IDNum}));
        int n = 1;
        while (!rs.eof()) {
            // Row 1 already exists, so the first doctor adds none. With three doctors the count
            // goes from 2 to 3 to 4: the heading and three data rows.
            if (n >= g->Rows())
                g->setRows(g->Rows() + 1);
            g->SetText(n, ColCode, rs.text(QStringLiteral("ItemID")));
            g->SetText(n, ColName, rs.text(QStringLiteral("DoctorName")));
            const auto amount = [&](const char *column) {
                return AmountText(Currency::fromVariant(rs.value(QString::fromLatin1(column))));
            };
            g->SetText(n, ColFee, amount("MedFee"));
            g->SetText(n, ColPay, amount("FP"));
            g->SetText(n, ColDisc, amount("FD"));
            g->SetText(n, ColDPct, amount("DiscPer"));
            g->SetText(n, ColWPct, amount("WTPer"));
            g->SetText(n, ColTax, amount("ProfTax"));
            // The percent boxes and the net tick exist once for the whole window but are set again
            // for each row, so they end up showing the last doctor's values. With no rows the
            // percents stay at the 0 set before the load.
            setText(txtDiscount.get(), Currency::fromVariant(rs.value(QStringLiteral("DiscPer"))).toString(),
                    Events::Suppress);
            setText(txtWtax.get(), Currency::fromVariant(rs.value(QStringLiteral("WTPer"))).toString(),
                    Events::Suppress);
            setValue(chkNetAmount.get(), rs.value(QStringLiteral("NetAmount")).toInt() == 1 ? 1 : 0,
                     Events::Suppress);
            ++n;
            rs.moveNext();
        }
    } catch (const std::exception &e) {
        Hourglass::clear();
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical, QStringLiteral("MESSAGE"));
    }
    // The last Balance column is not read from the server; this call passes the rows through the
    // calculator and refreshes the labels.
    GetTotalDeduction();
}

void frmBatchInvoiceProf::GetTotalDeduction()
{
    if (grdProf->Rows() <= 1)
        return;
    std::vector<ProfRow> rows = ReadRows();
    // The calculator gets the rows by reference and may change them, so they are written back
    // before the totals are shown.
    const payments::ProfTotals t = payments::ProfSplitCalc::GetTotalDeduction(rows, Ticked(chkNetAmount.get()));
    WriteRows(rows);
    ShowTotals(t.pay, t.disc, t.tax);
}

void frmBatchInvoiceProf::RecomputeOnCell()
{
    ctlGrid *g = grdProf;
    // Recalculates only when the current cell is right of the fee column and its row has a doctor.
    // Edits not covered here are picked up by the recalculation at the start of Save.
    if (g->Row() >= 1 && g->Row() < g->Rows() && !g->GetText(g->Row(), ColCode).isEmpty() && g->Col() > ColFee)
        GetTotalDeduction();
}

void frmBatchInvoiceProf::cmdApply_Click()
{
    std::vector<ProfRow> rows = ReadRows();
    // Unlike GetTotalDeduction, this hands the calculator the two percentages from the boxes above
    // the grid, together with the net tick.
    const payments::ProfTotals t = payments::ProfSplitCalc::Apply(rows, Text(txtDiscount.get()), Text(txtWtax.get()),
                                                                  Ticked(chkNetAmount.get()));
    WriteRows(rows);
    ShowTotals(t.pay, t.disc, t.tax);
}

bool frmBatchInvoiceProf::CheckDeductions()
{
    // Each refusal gets its own message box, and the split passes only if there was none.
    const QStringList refusals = payments::ProfSplitCalc::CheckDeductions(ReadRows());
    for (const QString &text : refusals)
        MsgBox(text, Icon::Critical, QStringLiteral("MESSAGE"));
    return refusals.isEmpty();
}

void frmBatchInvoiceProf::HandBack()
{
    HandedBack = Answer{TextToCurrency(Caption(lblTotalDeduction.get())), TextToCurrency(Caption(lblDiscount.get())),
                        TextToCurrency(Caption(lblWTax.get()))};
}

void frmBatchInvoiceProf::cmdSave_Click()
{
    // Recalculating first means that the check, the stored rows and the totals handed back all
    // rest on the same figures.
    GetTotalDeduction();
    if (!CheckDeductions())
        return;
    const bool net = Ticked(chkNetAmount.get());
    db::Connection &c = shellUser().SQLCONNECTION();
    {
        Hourglass busy;
        const forms::SaveFailure failure{QStringLiteral("The split was not saved."), QStringLiteral("MESSAGE"),
                                         Icon::Critical, true, QStringLiteral("\n")};
        // All doctors are stored in one transaction. If it fails, the method returns before
        // HandBack and the window stays open with the entries.
        if (!forms::SaveInTransaction(c, failure, [&] {
                // Rows without a doctor code are skipped, because the grid has a blank data row
                // even when the admission has no doctors.
                for (const ProfRow &r : ReadRows())
                    if (!r.code.isEmpty())
                        c.execute(payments::ProfSplitCalc::SaveCommand(shellUser().employeecode(),
                                                                       Caption(lblIDNum.get()), r, net));
            }))
            return;
    }
    HandBack();
    // Set before unload(), because Form_QueryUnload looks at it while the window closes.
    m_closing = true;
    unload();
}

void frmBatchInvoiceProf::cmdCancel_Click()
{
    setText(txtDiscount.get(), QStringLiteral("0"), Events::Suppress);
    setText(txtWtax.get(), QStringLiteral("0"), Events::Suppress);
    LoadList();
    HandBack();
    m_closing = true;
    unload();
}
