/*
 * Spreads one admission's deduction over its doctors. The caller sets IDNum and Pending before
 * loading; Form_Load then clears the results and lists each doctor's balance with the pending
 * amount as the starting deduction. Save checks the rows and fills Deductions and Total, which the
 * caller takes over when Saved is true; the amounts are handed back, not posted. Grid row r pairs
 * with m_balance[r - 1], so both have to be filled in the same order.
 */
#include "employees/frmSalaryDeductionMD.h"
#include "employees/PayrollDeduction.h"

#include "app/AppGlobals.h"
#include "employees/EmployeePosting.h"
#include "lookup/ctlGrid.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/ProcCall.h"

using namespace forms;

frmSalaryDeductionMD::frmSalaryDeductionMD() { setKeyRules(EntryKeys); }

void frmSalaryDeductionMD::build()
{
    setCaption(QStringLiteral("Salary Deduction (Professional Fee)"));
    setClientSize(7700, 5200);
    add<QLabel>("lblIDNumCaption", QStringLiteral("Admission #:"), 120, 150, 1300, 300);
    add<QLabel>("lblIDNum", QString(), 1450, 150, 2000, 300)->setStyleSheet(QStringLiteral("font-weight: bold"));
    add<QLabel>("lblPxNameCaption", QStringLiteral("Patient Name:"), 120, 520, 1300, 300);
    add<QLabel>("lblPxName", QString(), 1450, 520, 6000, 300)->setStyleSheet(QStringLiteral("font-weight: bold"));

    add<ctlGrid>("grdProf", 120, 960, 7460, 3300);

    add<QLabel>("lblTotalCaption", QStringLiteral("TOTAL:"), 120, 4460, 800, 300);
    auto *total = add<QLabel>("lblTotalDeduction", QString(), 940, 4420, 1800, 330);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->setFrameShape(QFrame::Panel);
    total->setFrameShadow(QFrame::Sunken);

    add<QPushButton>("cmdSave", QStringLiteral("&Save"), 4900, 4400, 1250, 450);
    auto *cancel = add<QPushButton>("cmdCancel", QStringLiteral("&Cancel"), 6330, 4400, 1250, 450);
    setCausesValidation(cancel, false);
    onClick(cmdSave.get(), [this] { cmdSave_Click(); });
    onClick(cancel, [this] { unload(); });
}

// Wipes the results of an earlier showing, so closing by Cancel or Escape leaves Saved false.
// IDNum and Pending are kept, being the caller's input.
void frmSalaryDeductionMD::Form_Load()
{
    Saved = false;
    Deductions.clear();
    Total = Currency();
    setCaption(lblIDNum.get(), IDNum);
    setCaption(lblTotalDeduction.get(), QString());
    InitGrid();
    LoadList();
}

void frmSalaryDeductionMD::Form_KeyDown(int &KeyCode, Qt::KeyboardModifiers)
{
    if (KeyCode == Qt::Key_Escape) {
        KeyCode = 0;
        unload();
    }
}

void frmSalaryDeductionMD::InitGrid()
{
    ctlGrid *g = grdProf;
    g->setCols(ColCount);
    g->setRows(5);
    const ctlGrid::ColumnSpec columns[ColCount] = {{"", 0, true, -1},
                                                   {"Doctor ID", 1200, true, -1},
                                                   {"Doctor Name", 2900, true, -1},
                                                   {"Balance", 1500, true, -1},
                                                   {"Deduction", 1500, false, ctlGrid::FilterUnsigned}};
    g->SetColumns(columns, ColCount);
    for (int r = 1; r < g->Rows(); ++r)
        for (int c = ColDoctor; c < ColCount; ++c)
            g->SetText(r, c, QString());
    for (int c : {int(ColBalance), int(ColDeduction)})
        g->grid()->setColAlignment(c, 7);
}

// Fills the grid with the balances and the deductions saved earlier but not yet posted. The rows
// are gathered first and written to the grid after the last record is read.
void frmSalaryDeductionMD::LoadList()
{
    ctlGrid *g = grdProf;
    m_balance.clear();
    const QString emp = employees::employeeCode();
    try {
        Hourglass busy;
        db::Recordset rs =
            SharedConnection().execute(employees::doctorsOfVisitCommand(IDNum, emp));
        std::vector<QStringList> rows;
        for (; !rs.eof(); rs.moveNext()) {
            const Currency md = Currency::fromVariant(rs.value(QStringLiteral("MD")));
            const QString doctor = rs.text(QStringLiteral("ItemID"));
            // A doctor without a pending entry starts at zero; one saved earlier with 200.00 shows
            // 200.00 again when the window is reopened.
            Currency pending;
            for (const DoctorDeduction &d : Pending)
                if (d.doctor == doctor)
                    pending = d.amount;
            rows.push_back({doctor, rs.text(QStringLiteral("DoctorName")), AmountText(md),
                            AmountText(pending)});
            m_balance.push_back(md);
        }
        // With no doctors m_balance is empty too, so a save then checks no rows and hands back an
        // empty list and a zero total.
        if (rows.empty()) {
            g->setRow(1);
            g->setCol(1);
            InitGrid();
            return;
        }
        // Header, doctors and one blank row: two doctors give four rows, and the cursor goes to
        // row 3, the blank one.
        g->setRows(int(rows.size()) + 2);
        for (int i = 0; i < int(rows.size()); ++i)
            for (int c = ColDoctor; c < ColCount; ++c)
                g->SetText(i + 1, c, rows[size_t(i)].at(c - ColDoctor));
        g->setRow(int(rows.size()) + 1);
        g->setCol(ColDeduction);
    } catch (const std::exception &e) {
        Hourglass::clear();
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical, QStringLiteral("Error"));
    }
}

// Checks and totals the deductions. Deductions and Total change only when every row passes; a
// refused row gets the cursor and an open entry and leaves them as they were. With balances of
// 1,000.00 and 500.00, deductions of 300.00 and 0.00 give a total of 300.00 and one entry, as
// zeros are left out.
bool frmSalaryDeductionMD::GetTotalDeduction()
{
    ctlGrid *g = grdProf;
    Currency total;
    std::vector<DoctorDeduction> rows;
    // Bounded by m_balance, so the blank last row is not read as a deduction.
    for (int r = 1; r <= int(m_balance.size()) && r < g->Rows(); ++r) {
        const Currency::Typed t = Currency::fromTyped(g->GetText(r, ColDeduction), QStringLiteral("Deduction"));
        QString problem;
        if (!t.ok())
            problem = t.message;
        else if (t.value < Currency())
            problem = QStringLiteral("The deduction for %1 is negative.").arg(g->GetText(r, ColName));
        else if (t.value > m_balance[size_t(r - 1)])
            problem = QStringLiteral("The deduction for %1 is more than the balance of %2.")
                          .arg(g->GetText(r, ColName), AmountText(m_balance[size_t(r - 1)]));
        if (!problem.isEmpty()) {
            MsgBox(problem, Icon::Exclamation);
            g->setRow(r);
            g->setCol(ColDeduction);
            g->ShowEntry(QString());
            return false;
        }
        if (t.value != Currency())
            rows.push_back({g->GetText(r, ColDoctor).trimmed(), t.value});
        total += t.value;
    }
    setCaption(lblTotalDeduction.get(), AmountText(total));
    Deductions = rows;
    Total = total;
    return true;
}

void frmSalaryDeductionMD::cmdSave_Click()
{
    // An entry still open is stored first, so what was typed counts.
    ctlGrid *g = grdProf;
    if (g->isEditing())
        g->SetText(g->Row(), g->Col(), g->TextEntry());
    if (!GetTotalDeduction())
        return;
    // Set before unload, because the caller reads it once the modal window has closed; after a
    // refusal it stays false and the window stays open.
    Saved = true;
    unload();
}
