/*
 * Shared window logic for splitting a patient's hospital charges and professional fees between a
 * primary and a secondary payer. build() lays out two grids and a side panel from the derived
 * class's design(), and Refresh_Data() fills them through loaders the derived class supplies. The
 * grid cells are the working store: amounts are kept as text, parsed again by Amount() for each
 * sum or check, and an edit passes through validation, the line's excess, the department total and
 * ComputeTotal(). For saving, the class offers checks, command builders and one transaction;
 * readStoredSplit() has to run before the steps that depend on NoStoredSplit or the stored
 * amounts.
 */
#include "partition/frmSOABreakdownBase.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "app/ModZEVA.h"
#include "lookup/ctlGrid.h"
#include "platform/db/ServerProblem.h"
#include "platform/components/billing/clsBilling.h"
#include "platform/components/registry/Components.h"
#include "platform/db/Connection.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numeric.h"
#include "platform/forms/SaveRun.h"
#include "platform/runtime/TextFunctions.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>

using namespace forms;

namespace {

db::Connection &conn() { return shellUser().SQLCONNECTION(); }

// The boxes in the side panel are sized from this width. An amount box starts at 1950 and is 4500
// - 2150 = 2350 wide, so it ends at 4300, 200 short of the frame's edge.
const int kSideWidth = 4500;
// Department rows in a pale cyan (blue-green-red order), so the charge
// lines below them stay easy to read.
const int kCyan = 0xFFF0D8;

// The code is compared as exact text, so the caller trims it first. A code other than 1 to 4, an
// empty one included, falls under REVENUE CHARGES.
QString departmentName(const QString &type)
{
    if (type == QLatin1String("1"))
        return QStringLiteral("ROOM AND BOARD");
    if (type == QLatin1String("2"))
        return QStringLiteral("DRUGS AND MEDICINES");
    if (type == QLatin1String("3"))
        return QStringLiteral("LAB/X-RAY/OTHERS");
    if (type == QLatin1String("4"))
        return QStringLiteral("OPERATING ROOM");
    return QStringLiteral("REVENUE CHARGES");
}

billing::ConnectionRef *connectionRef()
{
    // Static because the caller gets the address of this holder, which must outlive the call. It
    // is refilled on each call, so the users of the pointer share one slot that follows the
    // current shared connection.
    static std::shared_ptr<db::Connection> ref;
    ref = SharedConnectionPtr();
    return &ref;
}

} // namespace

// Uses the running billing server when there is one, otherwise a search object of its own on the
// shared connection. The result is left in the search object's fields, so it is copied out right
// after the call. On a failed search code and name are left untouched.
bool BreakdownSearchCompany(const QString &text, QString &code, QString &name)
{
    if (BillingServer) {
        if (!BillingServer->clsSearch.SearchCompany(text))
            return false;
        code = BillingServer->clsSearch.CompanyCode;
        name = BillingServer->clsSearch.CompanyName;
        return true;
    }
    billing::clsSearch search(connectionRef());
    if (!search.SearchCompany(text))
        return false;
    code = search.CompanyCode;
    name = search.CompanyName;
    return true;
}

// Same choice as in BreakdownSearchCompany: the billing server if present, otherwise a temporary
// object on the shared connection that lives only for this one question.
Currency BreakdownHospitalBill(const QString &idNum)
{
    if (BillingServer)
        return BillingServer->OpenHospitalBill(idNum);
    return billing::clsAR(connectionRef()).OpenHospitalBill(idNum);
}

Currency BreakdownMedicalFee(const QString &idNum)
{
    if (BillingServer)
        return BillingServer->OpenMedicalFee(idNum);
    return billing::clsAR(connectionRef()).OpenMedicalFee(idNum);
}

frmSOABreakdownBase::frmSOABreakdownBase() { setKeyRules(EntryKeys); }

// --- amounts ----------------------------------------------------------------------

Currency frmSOABreakdownBase::Amount(const QString &text)
{
    // Callers sum and compare cells without handling errors, so a failed conversion must not
    // escape from here. Text that has to be refused rather than counted as nothing needs its own
    // check first, as grid_ValidateEntry does.
    try {
        return TextToCurrency(text.trimmed());
    } catch (const std::exception &) {
        return Currency(); // beyond the currency range: no amount
    }
}

// The fixed two decimals matter beyond display: loadDepartments compares the result with "0.00" to
// find an empty PHIC amount.
QString frmSOABreakdownBase::CellText(Currency c) { return c.toText(2); }
QString frmSOABreakdownBase::PlainNumber(Currency c) { return c.toString(); }

// The admission number goes first, then the texts in the order given. The first nine, indexes 0 to
// 8, each get the wider gap before them; from the tenth on the separator given to the constructor
// applies.
ProcCall frmSOABreakdownBase::hmoSaveCall(const QString &name, const QStringList &texts) const
{
    ProcCall call(name, {AdmissionNumber}, QStringLiteral(",  "));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i < 9)
            call.gap(QStringLiteral(" ,  "));
        call.arg(texts.at(i));
    }
    return call;
}

// --- design -------------------------------------------------------------------------

void frmSOABreakdownBase::build()
{
    // The wider grid sets the window's width. With grid widths of 9000 and 8000, gridW is 9420,
    // frameW 9660 and sideX 9840, so the client area is 9840 + 4500 + 60 = 14400 wide. The height
    // is fixed at 60 + 4700 + 60 + 2900 + 60 = 7780. Controls are added under the names by which
    // the form's Ctl members refer to them, so a name changed here has to change there too.
    const Design d = design();
    setCaption(d.caption);
    const int gridW = qMax(d.hospWidth, d.feeWidth) + 420;
    const int frameW = gridW + 240;
    const int sideX = 60 + frameW + 120;
    const int hospH = 4700, feeH = 2900;
    const int clientH = 60 + hospH + 60 + feeH + 60;
    setClientSize(sideX + kSideWidth + 60, clientH);

    auto *fraHosp = add<QGroupBox>(QStringLiteral("fraHospCharges"), 60, 60, frameW, hospH);
    fraHosp->setTitle(QStringLiteral("Hospital Charges"));
    add<ctlGrid>(QStringLiteral("grdHospCharges"), 120, 300, gridW, hospH - 400, fraHosp);
    auto *fraFee = add<QGroupBox>(QStringLiteral("fraProfFee"), 60, 60 + hospH + 60, frameW, feeH);
    fraFee->setTitle(QStringLiteral("Professional Fee"));
    add<ctlGrid>(QStringLiteral("grdProfFee"), 120, 300, gridW, feeH - 400, fraFee);

    // The label is 255 high and set 30 lower than the given y, which centres it on a box 315 high.
    auto label = [](QWidget *parent, const QString &caption, int x, int y, int w) {
        auto *l = new QLabel(caption, parent);
        place(l, x, y + 30, w, 255);
        return l;
    };
    // An amount box the window writes and the user reads.
    auto amountBox = [&](QWidget *parent, const QString &caption, const QString &name, int y, bool bold = false) {
        label(parent, caption, 150, y, 1750);
        auto *t = add<QLineEdit>(name, 1950, y, kSideWidth - 2150, 315, parent);
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (bold)
            t->setStyleSheet(QStringLiteral("font-weight: bold"));
        return t;
    };
    // With browse the code can be typed or looked up; without it both boxes are read-only. The
    // name box gives up room for the button but ends at 4300 either way: 1830 + 2470 or 1500 +
    // 2800. The button's name is fixed, so only one frame can ask for browse.
    auto codeAndName = [&](QWidget *parent, const QString &code, const QString &name, int y, bool browse) {
        auto *c = add<QLineEdit>(code, 150, y, 1300, 315, parent);
        int nameX = 1500;
        if (browse) {
            auto *b = add<QPushButton>(QStringLiteral("cmdBuild"), QStringLiteral("..."), 1470, y, 330, 315, parent);
            // cmdBuild_Click runs the account check itself after the lookup, so a half-typed code
            // must not be checked just because the button was clicked.
            setCausesValidation(b, false);
            b->setFocusPolicy(Qt::ClickFocus);
            nameX = 1830;
        } else {
            c->setReadOnly(true);
            c->setFocusPolicy(Qt::NoFocus);
        }
        auto *n = add<QLineEdit>(name, nameX, y, kSideWidth - nameX - 200, 315, parent);
        n->setReadOnly(true);
        n->setFocusPolicy(Qt::NoFocus);
        n->setCursorPosition(0);
    };

    int y = 60;
    // txtHospitalBill and txtProfFee are created only with this frame, and the base ComputeTotal
    // reads both.
    if (d.balance) {
        auto *fra = add<QGroupBox>(QStringLiteral("fraBalance"), sideX, y, kSideWidth, 1080);
        fra->setTitle(QStringLiteral("BALANCE"));
        amountBox(fra, QStringLiteral("HB:"), QStringLiteral("txtHospitalBill"), 300)
            ->setToolTip(QString::fromLatin1(billing::OpenHospitalBillTip));
        amountBox(fra, QStringLiteral("PF:"), QStringLiteral("txtProfFee"), 680)
            ->setToolTip(QString::fromLatin1(billing::OpenFeesTip));
        y += 1080 + 60;
    }
    // The excess design needs one more row for the incremental cost. Its box ends at 1840 + 315 =
    // 2155 in a frame of 2260; without it the total box ends at 1775 in a frame of 1880.
    const int accountH = d.excessFrame ? 2260 : 1880;
    auto *fraPrimary = add<QGroupBox>(QStringLiteral("fraPrimary"), sideX, y, kSideWidth, accountH);
    fraPrimary->setTitle(QStringLiteral("PRIMARY ACCOUNT"));
    codeAndName(fraPrimary, QStringLiteral("txtPrimaryAccountNum"), QStringLiteral("txtPrimaryAccountName"), 300, false);
    amountBox(fraPrimary, QStringLiteral("HB:"), QStringLiteral("txtPrimaryHB"), 700);
    amountBox(fraPrimary, QStringLiteral("PF:"), QStringLiteral("txtPrimaryPF"), 1080);
    amountBox(fraPrimary, QStringLiteral("TOTAL:"), QStringLiteral("txtHMOAmount"), 1460, true);
    if (d.excessFrame) {
        label(fraPrimary, QStringLiteral("Incremental Cost"), 150, 1840, 1750);
        auto *t = add<QLineEdit>(QStringLiteral("txtPrimaryIncremental"), 1950, 1840, kSideWidth - 2150, 315, fraPrimary);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    y += accountH + 60;

    add<QCheckBox>(QStringLiteral("chkMultipleCompany"), QStringLiteral("Multiple Company"), sideX + 150, y, 2500, 300);
    y += 360;

    auto *fraSecondary = add<QGroupBox>(QStringLiteral("fraSecondary"), sideX, y, kSideWidth, accountH);
    fraSecondary->setTitle(QStringLiteral("SECONDARY ACCOUNT"));
    codeAndName(fraSecondary, QStringLiteral("txtAccount"), QStringLiteral("txtCompany"), 300, true);
    amountBox(fraSecondary, QStringLiteral("HB:"), QStringLiteral("txtSecondaryHB"), 700);
    amountBox(fraSecondary, QStringLiteral("PF:"), QStringLiteral("txtSecondaryPF"), 1080);
    amountBox(fraSecondary, QStringLiteral("TOTAL:"), QStringLiteral("txtExcess"), 1460, true);
    if (d.excessFrame) {
        label(fraSecondary, QStringLiteral("Incremental Cost"), 150, 1840, 1750);
        auto *t = add<QLineEdit>(QStringLiteral("txtSecondIncremental"), 1950, 1840, kSideWidth - 2150, 315, fraSecondary);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Stays closed until Multiple Company is ticked; chkMultipleCompany_Click opens and closes it.
    fraSecondary->setEnabled(false);
    y += accountH + 60;

    // Without the balance frame, this frame starts at 5060 and ends at 6960, above the buttons,
    // whose top is 7780 - 450 - 60 = 7270.
    if (d.excessFrame) {
        auto *fra = add<QGroupBox>(QStringLiteral("fraExcess"), sideX, y, kSideWidth, 1900);
        fra->setTitle(QStringLiteral("EXCESS"));
        amountBox(fra, QStringLiteral("HB:"), QStringLiteral("txtHBExcess"), 300);
        amountBox(fra, QStringLiteral("PF:"), QStringLiteral("txtPFExcess"), 680);
        amountBox(fra, QStringLiteral("Incremental Cost:"), QStringLiteral("txtTotalIncremental"), 1060);
        amountBox(fra, QStringLiteral("TOTAL:"), QStringLiteral("txtTotalExcess"), 1440, true);
    }

    // Buttons at the foot of the side panel.
    const int bw = d.printButton ? 1400 : 1800, bh = 450, by = clientH - bh - 60;
    auto button = [&](int index, const QString &caption, int x, QStyle::StandardPixmap icon) {
        auto *b = addAt<QPushButton>(QStringLiteral("optOptions"), index, caption, x, by, bw, bh);
        b->setIcon(QApplication::style()->standardIcon(icon));
        return b;
    };
    // Three buttons take 3 x 1400 + 2 x 50 = 4300 and two take 2 x 1800 + 50 = 3650, so both sets
    // fit the panel's 4500. The index given to each button is what optOptions_Click receives.
    int x = sideX;
    button(0, d.excessFrame ? QStringLiteral("&Save   ") : QStringLiteral("&Save"), x, QStyle::SP_DialogSaveButton);
    x += bw + 50;
    if (d.printButton) {
        button(2, QStringLiteral("Save/&Print"), x, QStyle::SP_FileDialogDetailedView);
        x += bw + 50;
    }
    // Cancel skips validation so that a wrong secondary account code cannot keep the user in the
    // window.
    setCausesValidation(button(1, QStringLiteral("&Cancel  "), x, QStyle::SP_DialogCancelButton), false);

    // Both grids share the same handlers; the captured pointer tells them which grid, and so which
    // column layout, they work on.
    for (ctlGrid *g : {grdHospCharges.get(), grdProfFee.get()}) {
        connect(g, &ctlGrid::ValidateEntry, this, [this, g](bool &Cancel) { grid_ValidateEntry(g, Cancel); });
        connect(g, &ctlGrid::AfterValidate, this, [this, g] { grid_AfterEdit(g); });
    }
    // Only the charge grid has department rows that must refuse typing, so only it gets this
    // handler.
    ctlGrid *hosp = grdHospCharges;
    connect(hosp, &ctlGrid::EnterCell, this, [this, hosp](bool &Cancel) { grid_BeforeEdit(hosp, Cancel); });
    onClick(chkMultipleCompany.get(), [this] { chkMultipleCompany_Click(); });
    onValidate(txtAccount.get(), [this](bool &Cancel) { txtAccount_Validate(Cancel); });
    onClick(cmdBuild.get(), [this] { cmdBuild_Click(); });
    onClick(optOptions, [this](int Index) { optOptions_Click(Index); });
}

// --- grids ---------------------------------------------------------------------------

void frmSOABreakdownBase::setupGrid(ctlGrid *g, const QStringList &headers, const QList<int> &widths,
                                    const QList<int> &editable)
{
    // Starts with the heading row and one empty row; the loaders add more as needed. A column is
    // locked unless it is listed as editable. A widths list shorter than the headers gives width 0
    // for the rest, because value() returns 0 past the end.
    g->setCols(int(headers.size()));
    g->setRows(2);
    for (int c = 0; c < headers.size(); ++c) {
        g->SetColWidth(c, widths.value(c));
        g->SetText(0, c, headers.at(c));
        if (c == 0)
            continue;
        const bool edit = editable.contains(c);
        g->SetColumnLock(c, !edit);
        // Every share column takes numbers only, the fee grid's as well.
        if (edit)
            g->SetColumnFilter(c, ctlGrid::FilterSigned);
    }
    FlexGrid *fg = g->grid();
    for (int c = 1; c < headers.size(); ++c)
        fg->setColAlignment(c, c == 1 || widths.value(c) == 0 || headers.at(c).contains(QLatin1String("Name"))
                                      || headers.at(c) == QLatin1String("Department")
                                      || headers.at(c) == QLatin1String("ItemID")
                                   ? FlexGrid::AlignLeftCenter
                                   : FlexGrid::AlignRightCenter);
}

// Text in column 0, where the loaders put the revenue code, is what makes a row a charge or fee
// line. Sums, checks and edits rely on this, so no other kind of row may have text there.
bool frmSOABreakdownBase::isLine(ctlGrid *g, int row)
{
    return row >= 1 && row < g->Rows() && !g->GetText(row, 0).trimmed().isEmpty();
}

// A department row has a name in column 1 and nothing in column 0. The empty row at the end of the
// grid is therefore neither a line nor a header.
bool frmSOABreakdownBase::isHeaderRow(ctlGrid *g, int row)
{
    return row >= 1 && row < g->Rows() && g->GetText(row, 0).trimmed().isEmpty() && !g->GetText(row, 1).isEmpty();
}

// A negative column index means the layout has no such column, and it is skipped; the amount
// column is read without that test. For an amount of 1000, discount 100, PHIC 200 and shares of
// 300 and 150 the excess is 250. The result is not cut off at zero, since the share checks
// recognise an overrun by its negative sign.
Currency frmSOABreakdownBase::lineExcess(ctlGrid *g, int row, const Columns &c) const
{
    Currency e = Amount(g->GetText(row, c.amount));
    for (int col : {c.payment, c.discount, c.phic, c.hmo, c.hmo2})
        if (col >= 0)
            e -= Amount(g->GetText(row, col));
    return e;
}

void frmSOABreakdownBase::recomputeLine(ctlGrid *g, int row, const Columns &c)
{
    g->SetText(row, c.excess, CellText(lineExcess(g, row, c)));
}

// Department rows are left out because they hold totals of the same lines and would count them
// twice. A missing column, given as a negative index, sums to zero.
Currency frmSOABreakdownBase::sumLines(ctlGrid *g, int col)
{
    Currency s;
    if (col < 0)
        return s;
    for (int r = 1; r < g->Rows(); ++r)
        if (isLine(g, r))
            s += Amount(g->GetText(r, col));
    return s;
}

void frmSOABreakdownBase::loadDepartments(db::Recordset &rs)
{
    ctlGrid *g = grdHospCharges;
    const Columns c = hospColumns();
    if (rs.eof())
        return;
    int n = 0;
    // A value no department code is expected to equal, so that the first record opens a department
    // even when its code is empty.
    QString previous = QStringLiteral("X");
    auto nextRow = [&] {
        ++n;
        if (n >= g->Rows())
            g->setRows(n + 1);
    };
    auto amount = [&](const char *field) { return Currency::fromVariant(rs.value(QString::fromLatin1(field))); };
    // Records must arrive grouped by MedicareType, as a heading is written whenever the code
    // changes. If type 1 has a TransType 1 record and a charge, and type 2 has one charge, row 1
    // is a heading with PHIC, row 2 its line, row 3 a heading and row 4 its line. The grid then
    // ends with 6 rows, row 5 being empty.
    for (; !rs.eof(); rs.moveNext()) {
        nextRow();
        const QString m = rs.text(QStringLiteral("MedicareType")).trimmed();
        const bool newDepartment = m != previous;
        if (newDepartment) {
            g->SetText(n, 1, departmentName(m));
            g->SetText(n, c.type, m);
        }
        // A TransType 1 record carries the PHIC amount of the department, not a charge. Coming
        // first in its department it lands on the heading row, so it takes no further row and gets
        // no code in column 0.
        if (rs.value(QStringLiteral("TransType")).toInt() == 1) {
            g->SetText(n, c.phic, CellText(amount("PHIC")));
        } else {
            if (newDepartment)
                nextRow();
            g->SetText(n, 0, rs.text(QStringLiteral("RevenueID")));
            g->SetText(n, 1, QStringLiteral(">>") + rs.text(QStringLiteral("Description")));
            g->SetText(n, c.amount, CellText(amount("Amount")));
            g->SetText(n, c.discount, CellText(amount("Discount")));
            const QString phic = CellText(amount("PHIC"));
            g->SetText(n, c.phic, phic == QLatin1String("0.00") ? QString() : phic);
            g->SetText(n, c.hmo, CellText(amount("hmo")));
            if (c.hmo2 >= 0)
                g->SetText(n, c.hmo2, CellText(amount("hmo2")));
            g->SetText(n, c.item, rs.text(QStringLiteral("ItemID")));
            g->SetText(n, c.drcr, rs.text(QStringLiteral("DrCr")));
            g->SetText(n, c.lgrp, rs.text(QStringLiteral("LGRP")));
            // The line repeats its department's code because ComputeGroupTotal gathers lines by
            // this column and not by their position.
            g->SetText(n, c.type, m);
            recomputeLine(g, n, c);
        }
        previous = m;
    }
    g->setRows(n + 2); // one empty row after the last line
}

// Fees have no departments, so each record simply takes the next row from 1 on. Unlike the
// charges, a fee line also brings a payment. The excess is worked out last because it is read back
// from the cells just written.
void frmSOABreakdownBase::loadFeeLines(db::Recordset &rs)
{
    ctlGrid *g = grdProfFee;
    const Columns c = feeColumns();
    int n = 0;
    auto amount = [&](const char *field) { return CellText(Currency::fromVariant(rs.value(QString::fromLatin1(field)))); };
    for (; !rs.eof(); rs.moveNext()) {
        ++n;
        if (n >= g->Rows())
            g->setRows(n + 1);
        g->SetText(n, 0, rs.text(QStringLiteral("RevenueID")));
        g->SetText(n, 1, rs.text(QStringLiteral("Description")));
        g->SetText(n, c.amount, amount("Amount"));
        g->SetText(n, c.payment, amount("Payment"));
        g->SetText(n, c.discount, amount("Discount"));
        g->SetText(n, c.phic, amount("PHIC"));
        g->SetText(n, c.hmo, amount("hmo"));
        if (c.hmo2 >= 0)
            g->SetText(n, c.hmo2, amount("hmo2"));
        g->SetText(n, c.item, rs.text(QStringLiteral("ItemID")));
        g->SetText(n, c.drcr, rs.text(QStringLiteral("DrCr")));
        g->SetText(n, c.lgrp, rs.text(QStringLiteral("LGRP")));
        recomputeLine(g, n, c);
    }
}

void frmSOABreakdownBase::colourAndTotalGroups()
{
    ctlGrid *g = grdHospCharges;
    const Columns c = hospColumns();
    // The bold font is set on the grid's current cell, so the loop has to move the cursor. The
    // position is kept here and put back at the end.
    const int row = g->Row(), col = g->Col();
    for (int r = 1; r < g->Rows(); ++r) {
        if (!g->GetText(r, 0).trimmed().isEmpty())
            continue;
        // Also catches a row with a PHIC amount but no name, which loadDepartments produces when a
        // TransType 1 record is not the first of its department.
        if (!g->GetText(r, 1).isEmpty() || !g->GetText(r, c.phic).isEmpty()) {
            g->SetRowBackColor(r, kCyan);
            g->setRow(r);
            g->setCol(1);
            g->grid()->setCellFontBold(true);
        }
        ComputeGroupTotal(g->GetText(r, c.type));
    }
    g->setRow(row);
    g->setCol(col);
}

// One pass adds up the lines of the department and finds its heading, the row with the same code
// but nothing in column 0. An empty code is refused first, since it would match every row without
// one. Without a heading nothing is written.
void frmSOABreakdownBase::ComputeGroupTotal(const QString &type)
{
    ctlGrid *g = grdHospCharges;
    const Columns c = hospColumns();
    if (type.isEmpty() || c.type < 0)
        return;
    Currency a, h, h2, d;
    int header = -1;
    for (int r = 1; r < g->Rows(); ++r) {
        if (g->GetText(r, c.type) != type)
            continue;
        if (isLine(g, r)) {
            a += Amount(g->GetText(r, c.amount));
            h += Amount(g->GetText(r, c.hmo));
            if (c.hmo2 >= 0)
                h2 += Amount(g->GetText(r, c.hmo2));
            d += Amount(g->GetText(r, c.discount));
        } else {
            header = r;
        }
    }
    if (header < 0)
        return;
    g->SetText(header, c.amount, AmountText(a));
    g->SetText(header, c.hmo, AmountText(h));
    if (c.hmo2 >= 0)
        g->SetText(header, c.hmo2, AmountText(h2));
    // The department's excess leaves out both HMO shares, as its lines do.
    g->SetText(header, c.excess, AmountText(a - (Amount(g->GetText(header, c.phic)) + h + h2 + d)));
}

// --- editing ---------------------------------------------------------------------------

void frmSOABreakdownBase::grid_BeforeEdit(ctlGrid *g, bool &Cancel)
{
    // Department rows hold computed totals, which the next recalculation would overwrite.
    if (isHeaderRow(g, g->Row()))
        Cancel = true;
}

// Checks a typed share before the grid takes it; setting Cancel refuses it. Empty text passes, and
// so does a valid amount on a row that is not a line, which grid_AfterEdit then clears.
void frmSOABreakdownBase::grid_ValidateEntry(ctlGrid *g, bool &Cancel)
{
    const QString text = g->TextEntry().trimmed();
    if (text.isEmpty())
        return;
    const Currency::Typed typed = Currency::fromTyped(text, g->GetText(0, g->Col()).trimmed());
    if (!typed.ok()) {
        MsgBox(QStringLiteral("Please check the amount entered!\n") + typed.message, Icon::Critical);
        Cancel = true;
        return;
    }
    const Currency share = typed.value;
    if (share.isNegative()) {
        MsgBox(QStringLiteral("An HMO share may not be negative."), Icon::Critical);
        Cancel = true;
        return;
    }
    const int row = g->Row(), col = g->Col();
    if (!isLine(g, row))
        return;
    const Columns c = g == grdHospCharges.get() ? hospColumns() : feeColumns();
    // The excess already has the cell's present share taken off, so that is added back before the
    // new one is subtracted. With an excess of 250 and a share of 300, typing 600 gives 250 + 300
    // - 600 = -50 and is refused; the message names -50 + 600 = 550 as the limit.
    const Currency left = lineExcess(g, row, c) + Amount(g->GetText(row, col)) - share;
    if (left.isNegative()) {
        MsgBox(QStringLiteral("The shares may not exceed what is left of the line (%1).")
                   .arg(AmountText(left + share)),
               Icon::Critical);
        Cancel = true;
    }
}

// Recalculates from the inside out: the line's excess, then its department, then the side panel.
// ComputeTotal is virtual, so a derived window's own totals are refreshed by the same edit.
void frmSOABreakdownBase::grid_AfterEdit(ctlGrid *g)
{
    const int row = g->Row();
    if (!isLine(g, row)) {
        // Rows without a charge or fee line hold no share.
        g->SetText(row, g->Col(), QString());
        return;
    }
    const bool hosp = g == grdHospCharges.get();
    const Columns c = hosp ? hospColumns() : feeColumns();
    recomputeLine(g, row, c);
    if (hosp && c.type >= 0)
        ComputeGroupTotal(g->GetText(row, c.type));
    ComputeTotal();
}

// The order matters: SetupGrids shapes the columns the loaders write to, and both kinds of total
// read the loaded cells. It can end with no cell chosen, when the share column is locked or there
// is no line.
void frmSOABreakdownBase::Refresh_Data()
{
    setText(txtPrimaryAccountNum, AccountNum);
    setText(txtPrimaryAccountName, AccountName);
    txtPrimaryAccountName->setCursorPosition(0);
    SetupGrids();
    LoadProfessionalFees();
    LoadHospitalCharges();
    ComputeGroupTotals();
    ComputeTotal();
    // The grid's first focus opens the editor on the first line's share.
    ctlGrid *g = grdHospCharges;
    const int hmo = hospColumns().hmo;
    for (int r = 1; r < g->Rows() && !g->columnLocked(hmo); ++r)
        if (isLine(g, r)) {
            g->setRow(r);
            g->setCol(hmo);
            break;
        }
}

// --- secondary account --------------------------------------------------------------------

void frmSOABreakdownBase::chkMultipleCompany_Click()
{
    if (Ticked(chkMultipleCompany)) {
        fraSecondary->setEnabled(true);
        // An account is proposed only if none has been entered and the patient is not already the
        // primary account, that is, the hospital number differs from the primary code.
        if (HospNumber.trimmed() != txtPrimaryAccountNum->text().trimmed() && txtAccount->text().isEmpty()) {
            if (proposesPersonal()) {
                setText(txtAccount, HospNumber, Events::Suppress);
                setText(txtCompany, QStringLiteral("PERSONAL"));
            } else {
                setText(txtAccount, QString(), Events::Suppress);
                setText(txtCompany, QString());
            }
        }
        return;
    }
    // No secondary payer any more: its account goes with the tick.
    fraSecondary->setEnabled(false);
    setText(txtAccount, QString(), Events::Suppress);
    setText(txtCompany, QString());
    // Called after the account boxes are emptied, so an override already sees a window without a
    // secondary payer.
    secondaryDropped();
}

void frmSOABreakdownBase::cmdBuild_Click()
{
    // The chosen company goes through the same check as a typed one. The cancel result is dropped
    // because no move of the focus is waiting on it here.
    RunBrowseLookup([this] {
        SetFocus(txtAccount);
        bool cancel = false;
        txtAccount_Validate(cancel);
    });
}

// Settles the secondary account in steps: a number is kept without a search, an empty box clears
// the name, and anything else must be found and be active. secondaryAccepted is called only after
// the search and the active check both succeed, so a numeric code does not reach it.
void frmSOABreakdownBase::txtAccount_Validate(bool &Cancel)
{
    const QString text = txtAccount->text();
    // A numeric code (the patient's hospital number) is taken as typed.
    if (IsNumeric(text))
        return;
    if (text.trimmed().isEmpty() && !BrowseLookup) {
        setText(txtCompany, QString());
        return;
    }
    QString code, name;
    const bool found = BreakdownSearchCompany(BrowseLookup ? QString() : text.trimmed(), code, name);
    // Cleared before any message or early return below, so that the next check treats the box as
    // typed text again.
    BrowseLookup = false;
    if (!found) {
        setText(txtAccount, QString(), Events::Suppress);
        setText(txtCompany, QString());
        MsgBox(QStringLiteral("Account Code does not exist..."), Icon::Critical);
        // While m_opening is set the error is shown and the account cleared, but the focus is not
        // held in the box.
        Cancel = !m_opening;
        return;
    }
    setText(txtAccount, code, Events::Suppress);
    setText(txtCompany, name);
    txtCompany->setCursorPosition(0);
    if (!IsAccountActive(code)) {
        MsgBox(QStringLiteral("Transfer to an INACTIVE ACCOUNT is not allowed."), Icon::Information,
               QStringLiteral("Message"));
        setText(txtAccount, QString(), Events::Suppress);
        setText(txtCompany, QString());
        Cancel = !m_opening;
        return;
    }
    secondaryAccepted();
}

// --- saving -----------------------------------------------------------------------------------

void frmSOABreakdownBase::optOptions_Click(int Index)
{
    // Index 1 is Cancel and closes without saving; any other index goes to the derived window's
    // Save.
    if (Index == 1) {
        unload();
        return;
    }
    Save();
}

// Loads the stored split of this admission, or leaves zeros and an empty account if there is none.
// Everything is reset first so that no value from an earlier read survives. NoStoredSplit turns
// false only once a row has been read. Without withPrimary the primary hospital and fee amounts
// stay at zero.
void frmSOABreakdownBase::readStoredSplit(bool withPrimary)
{
    m_primaryAmount = m_account1Amount = m_hospBillPrimary = m_hospBill1 = m_profFeePrimary = m_profFee1 = Currency();
    m_account1.clear();
    NoStoredSplit = true;
    const Statement statement =
        withPrimary
            ? Statement("select IDNum, isnull(PrimaryAccountAmount,0) as PrimaryAmount, isnull(Account1,'') as "
                        "Account1, isnull(Account1Amount,0) as Account1Amount, isnull(HospBillPrimary,0) as "
                        "HospitalBillPrimary, isnull(HospBill1,0) as HospBill1, isnull(ProfFeePrimary,0) as "
                        "ProfFeePrimary, isnull(ProfFee1,0) as ProfFee1 From Billing..tbZevaMultipleCompanyMaster "
                        "Where IDNum = ?",
                        {AdmissionNumber})
            : Statement("select IDNum, isnull(PrimaryAccountAmount,0) as PrimaryAmount, isnull(Account1,'') as "
                        "Account1, isnull(Account1Amount,0) as Account1Amount, isnull(HospBill1,0) as HospBill1, "
                        "isnull(ProfFee1,0) as ProfFee1 From Billing..tbZevaMultipleCompanyMaster Where IDNum = ?",
                        {AdmissionNumber});
    db::Recordset rs = conn().execute(statement);
    if (rs.eof())
        return;
    auto amount = [&](const char *field) { return Currency::fromVariant(rs.value(QString::fromLatin1(field))); };
    m_primaryAmount = amount("PrimaryAmount");
    m_account1 = rs.text(QStringLiteral("Account1"));
    m_account1Amount = amount("Account1Amount");
    m_hospBill1 = amount("HospBill1");
    m_profFee1 = amount("ProfFee1");
    if (withPrimary) {
        m_hospBillPrimary = amount("HospitalBillPrimary");
        m_profFeePrimary = amount("ProfFeePrimary");
    }
    NoStoredSplit = false;
}

// Compares with what readStoredSplit loaded, so that must have run before. Codes are trimmed on
// both sides, and the amount compared is the secondary total in txtExcess.
bool frmSOABreakdownBase::secondaryChanged()
{
    return txtAccount->text().trimmed() != m_account1.trimmed() || Amount(txtExcess->text()) != m_account1Amount;
}

// A split is posted only with Multiple Company ticked and something changed. In addition, a split
// must already be stored or the user must have agreed to partition directly, so confirmSplitSave
// has to come first to set DirectPartition.
bool frmSOABreakdownBase::postsSplit()
{
    return Ticked(chkMultipleCompany) && (DirectPartition || !NoStoredSplit) && secondaryChanged();
}

ProcCall frmSOABreakdownBase::splitCommand()
{
    auto n = [this](QLineEdit *box) { return Amount(box->text()); };
    // Arguments go by position, 26 in all. Accounts, totals, hospital amounts and fee amounts each
    // take six places: primary, secondary and four unused ones. The employee code stands between
    // the totals and the hospital amounts, so leaving out a filler would shift every value after
    // it.
    ProcCall call(QStringLiteral("Billing..sp_ZEVA_MultipleCompany"),
                  {AdmissionNumber, txtPrimaryAccountNum->text(), txtAccount->text()});
    for (int i = 0; i < 4; ++i) // four accounts not used, written close
        call.gap(QStringLiteral(",")).arg(QString());
    call.arg(n(txtHMOAmount)).arg(n(txtExcess));
    for (int i = 0; i < 4; ++i)
        call.arg(0);
    call.arg(shellUser().employeecode()).arg(n(txtPrimaryHB)).arg(n(txtSecondaryHB));
    for (int i = 0; i < 4; ++i)
        call.arg(0);
    call.arg(n(txtPrimaryPF)).arg(n(txtSecondaryPF));
    for (int i = 0; i < 4; ++i)
        call.arg(0);
    return call;
}

// Here the secondary account comes before the primary one, the reverse of splitCommand.
ProcCall frmSOABreakdownBase::feeMoveCommand(const QString &item, Currency excess)
{
    return ProcCall(QStringLiteral("Billing..sp_ZEVA_UpdateAccountProfessionalFees"),
                    {AdmissionNumber, item, txtAccount->text().trimmed(), txtPrimaryAccountNum->text().trimmed(),
                     ProcArg::amount(excess, 2), shellUser().employeecode()});
}

// Applies the rules of grid_ValidateEntry to every line again, because shares loaded from the
// database never passed through typing. It stops at the first problem and puts the cursor on that
// line's share.
bool frmSOABreakdownBase::checkShares()
{
    for (ctlGrid *g : {grdHospCharges.get(), grdProfFee.get()}) {
        const Columns c = g == grdHospCharges.get() ? hospColumns() : feeColumns();
        for (int r = 1; r < g->Rows(); ++r) {
            if (!isLine(g, r))
                continue;
            // Takes off the ">>" that loadDepartments puts before each description.
            const QString what = g->GetText(r, c.name).remove(QStringLiteral(">>")).trimmed();
            QString problem;
            if (Amount(g->GetText(r, c.hmo)).isNegative()
                || (c.hmo2 >= 0 && Amount(g->GetText(r, c.hmo2)).isNegative()))
                problem = QStringLiteral("The HMO share of %1 may not be negative.").arg(what);
            else if (lineExcess(g, r, c).isNegative())
                problem = QStringLiteral("The shares of %1 exceed what is left of its amount (%2).")
                              .arg(what, AmountText(lineExcess(g, r, c) + Amount(g->GetText(r, c.hmo))
                                                   + (c.hmo2 >= 0 ? Amount(g->GetText(r, c.hmo2)) : Currency())));
            if (!problem.isEmpty()) {
                MsgBox(problem + QStringLiteral("\nNothing was saved."), Icon::Critical, QStringLiteral("IMPORTANT"));
                g->setRow(r);
                g->setCol(c.hmo);
                return false;
            }
        }
    }
    return true;
}

bool frmSOABreakdownBase::checkSecondary()
{
    if (!Ticked(chkMultipleCompany))
        return true;
    if (txtAccount->text().isEmpty()) {
        MsgBox(QStringLiteral("Please indicate the secondary account of the patient."), Icon::Information,
               QStringLiteral("IMPORTANT"));
        return false;
    }
    // Compared without regard to case or outer blanks, so "abc " and "ABC" count as the same
    // account.
    if (txtAccount->text().trimmed().compare(txtPrimaryAccountNum->text().trimmed(), Qt::CaseInsensitive) == 0) {
        MsgBox(QStringLiteral("Primary and Secondary Account should not be the same! Please check your entries."),
               Icon::Critical, QStringLiteral("WARNING!"));
        return false;
    }
    return true;
}

bool frmSOABreakdownBase::runSave(const ProcCalls &commands)
{
    db::Connection &c = conn();
    QString error;
    {
        // Lives only in this inner block, so the busy cursor is gone before the error message
        // below waits for the user.
        Hourglass busy;
        // The failure is told with what stays below the server's message.
        if (forms::SaveInTransaction(c, &error, [&] {
                for (const ProcCall &command : commands)
                    c.execute(command);
            }))
            return true;
    }
    MsgBox(QStringLiteral("There was an error in saving the data!") + QStringLiteral("\n\n") + db::ServerProblem(error)
               + QStringLiteral("\n\nThe breakdown stored before is kept."),
           Icon::Information);
    return false;
}

void frmSOABreakdownBase::saveAndClose(const ProcCalls &commands)
{
    // After a failed save the window stays open with the entries still in it, so the user can try
    // again.
    if (!runSave(commands))
        return;
    MsgBox(QStringLiteral("Data successfully saved!"), Icon::Information);
    unload();
}

bool frmSOABreakdownBase::confirmSplitSave(bool onlyWhenEnabled)
{
    // An answer given in an earlier attempt must not carry over into this save.
    DirectPartition = false;
    if (NoStoredSplit && (!onlyWhenEnabled || Enabled(chkMultipleCompany)) && !Ticked(chkMultipleCompany)
        && MsgBox(QStringLiteral("Does the patient belongs to multiple companies?"), Buttons::YesNo) == Answer::Yes) {
        // The checks below now treat the window as having a secondary account. If the account is
        // still empty, checkSecondary stops the save and the user can fill in the box that has
        // just received the focus.
        setValue(chkMultipleCompany, 1);
        SetFocus(txtAccount);
    }
    if (!checkSecondary() || !checkShares())
        return false;
    // Asked before anything is written: the whole save is one transaction.
    if (Ticked(chkMultipleCompany) && NoStoredSplit
        && MsgBox(QStringLiteral("Do you want to directly partition the allocated amounts?"), Buttons::YesNo,
                  QStringLiteral("IMPORTANT"))
               == Answer::Yes)
        DirectPartition = true;
    return true;
}

// Needs readStoredSplit first. The account is written without events and then checked by hand,
// which fills in the company's name. An account that is no longer found or active is cleared again
// by that check, with its message.
void frmSOABreakdownBase::showStoredSecondary()
{
    if (m_account1.isEmpty())
        return;
    setText(txtSecondaryHB, AmountText(m_hospBill1));
    setText(txtSecondaryPF, AmountText(m_profFee1));
    setText(txtExcess, AmountText(m_account1Amount));
    setText(txtAccount, m_account1, Events::Suppress);
    bool cancel = false;
    txtAccount_Validate(cancel);
}

void frmSOABreakdownBase::ComputeTotal()
{
    // Only the first share column counts here. With open balances of 10000 and 5000 and shares of
    // 6000 and 2000, the primary total is 8000 and the secondary gets 4000 and 3000.
    const Currency hosp = sumLines(grdHospCharges, hospColumns().hmo);
    const Currency fee = sumLines(grdProfFee, feeColumns().hmo);
    setText(txtHMOAmount, AmountText(hosp + fee));
    setText(txtPrimaryHB, AmountText(hosp));
    setText(txtPrimaryPF, AmountText(fee));
    // The secondary account carries the rest of the open balances.
    setText(txtSecondaryHB, AmountText(Amount(txtHospitalBill->text()) - hosp));
    setText(txtSecondaryPF, AmountText(Amount(txtProfFee->text()) - fee));
    // Reads back the two boxes written just above, so it has to come after them; in the example it
    // gives 7000.
    setText(txtExcess, AmountText(Amount(txtSecondaryPF->text()) + Amount(txtSecondaryHB->text())));
}
