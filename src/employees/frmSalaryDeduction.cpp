/*
 * Runs one payroll's deductions from listing to posting. Generate fixes the period, resets the
 * grid and fills it with the accounts staged under the code from employeeCode(). Hospital amounts
 * are then typed into the grid, while doctors' amounts come from a modal window and are kept per
 * admission in m_doctors. Save reads the first from the grid and the second from m_doctors, and
 * sends both in one transaction. Grid row r belongs to m_hb[r - 1], so the list and that vector
 * have to be filled together.
 */
#include "employees/frmSalaryDeduction.h"
#include "employees/PayrollDeduction.h"

#include "employees/EmployeePosting.h"

#include "accounts/AccountsCommon.h"
#include "app/AppGlobals.h"
#include "lookup/ctlGrid.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/ProcCall.h"

#include <QGroupBox>
#include <QLabel>

using namespace forms;
using employees::employeeCode;
using employees::quoted;

namespace {

} // namespace

frmSalaryDeduction::frmSalaryDeduction() { setKeyRules(EntryKeys); }

void frmSalaryDeduction::build()
{
    setCaption(QStringLiteral("Salary Deduction"));
    setClientSize(14100, 7800);

    add<QLabel>("lblClass", QStringLiteral("Classification"), 120, 180, 1400, 300);
    auto *code = addAt<QLineEdit>("txtClass", 0, 1560, 140, 1100, 315);
    addAt<QLineEdit>("txtClass", 1, 2700, 140, 4200, 315)->setEnabled(false);
    auto *find = add<QPushButton>("cmdFind", QStringLiteral("..."), 6940, 140, 360, 315);
    setCausesValidation(find, false);
    find->setFocusPolicy(Qt::NoFocus);

    add<QLabel>("lblPeriod", QStringLiteral("Report Period"), 120, 600, 1400, 300);
    auto *period = addAt<QDateEdit>("dtpPeriod", 0, 1560, 560, 1600, 315);
    period->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    period->setCalendarPopup(true);
    add<QLabel>("lblPayrollDate", QStringLiteral("Payroll Date"), 3400, 600, 1300, 300);
    auto *payroll = add<QComboBox>("cboPayrollDate", 4740, 560, 1200, 315);
    payroll->addItems({QStringLiteral("15th"), QStringLiteral("30th")});

    auto *frame = add<QGroupBox>("fraList", QStringLiteral("List of Employees"), 120, 1020, 13860, 5760);
    add<ctlGrid>("grdList", 120, 300, 13620, 5340, frame);
    auto *progress = add<QProgressBar>("pbProgress", 120, 6900, 6000, 300);
    progress->setVisible(false);

    // The array index, not the place on screen, is what cmdOptions_Click acts on: by their left
    // edges the buttons stand as Generate (0), Save (2) and Cancel (1).
    const char *captions[] = {"&Generate", "&Cancel", "&Save"};
    const int lefts[] = {9780, 12420, 11100};
    for (int i = 0; i < 3; ++i)
        addAt<QPushButton>("cmdOptions", i, QString::fromLatin1(captions[i]), lefts[i], 6960, 1260, 450);
    setCausesValidation(cmdOptions(1), false);

    onValidate(code, [this](bool &Cancel) { txtClass_Validate(Cancel); });
    onClick(find, [this] {
        // The callback returns the focus to the code box and sends a Tab, so that leaving the box
        // runs txtClass_Validate and fills in the class name.
        RunBrowseLookup([this] {
            txtClass(0)->setFocus();
            sendTab();
        });
    });
    onClick(cmdOptions, [this](int Index) { cmdOptions_Click(Index); });
    ctlGrid *grid = grdList;
    connect(grid, &ctlGrid::Browse, this, [this] { DeductDoctors(); });
    // The doctors' total is what the doctors' window saved, never typed.
    connect(grid, &ctlGrid::ValidateEntry, this, [this](bool &Cancel) {
        ctlGrid *g = grdList;
        if (g->Col() == ColMDDeduction)
            g->setTextEntry(g->GetText(g->Row(), ColMDDeduction));
        // A minus is kept as typed and refused here, never dropped into a
        // positive deduction.
        if (g->Col() == ColHBDeduction) {
            // Text that is no amount passes here and is caught by SaveData, which checks the rows
            // again.
            const Currency::Typed t = Currency::fromTyped(g->TextEntry(), QStringLiteral("HB Deduction"));
            if (t.ok() && t.value < Currency()) {
                MsgBox(QStringLiteral("The HB deduction of admission %1 is negative.")
                           .arg(g->GetText(g->Row(), ColIDNum).trimmed()),
                       Icon::Exclamation);
                Cancel = true;
            }
        }
    });
}

void frmSalaryDeduction::Form_Load()
{
    const auto cur = DateTimeFromVariant(QVariant(CurDate));
    const QDate today = cur ? cur->date() : QDate::currentDate();
    dtpPeriod(0)->setMaximumDate(today);
    dtpPeriod(0)->setDate(today);
    cboPayrollDate->setCurrentIndex(0);
    DeductionMD = Currency();
    m_doctors.clear();
    m_hb.clear();
    SetupGrid();
}

// Brings the grid back to a header and ten numbered blank rows. It leaves m_hb and m_doctors
// alone, so a caller that drops the list has to clear them itself, as Form_Load and LoadList do.
void frmSalaryDeduction::SetupGrid()
{
    ctlGrid *g = grdList;
    g->setCols(ColCount);
    g->setRows(11);
    const ctlGrid::ColumnSpec columns[ColCount] = {
        {"", 400, true, -1},
        {"Adm #", 1100, true, -1},
        {"Hosp #", 1000, true, -1},
        {"Patient Name", 2800, true, -1},
        {"Employee Name", 2700, true, -1},
        {"HB", 1250, true, -1},
        {"HB Deduction", 1300, false, ctlGrid::FilterSigned},
        {"MD", 1250, true, -1},
        {"MD Deduction", 1300, false, -1},
    };
    g->SetColumns(columns, ColCount);
    g->SetColumnBrowse(ColMDDeduction, true);
    // An emptied doctors' total is put back as well.
    g->ValidateBlank(ColMDDeduction, true);
    for (int r = 1; r < g->Rows(); ++r) {
        for (int c = 1; c < ColCount; ++c)
            g->SetText(r, c, QString());
        g->SetText(r, ColNo, QString::number(r));
    }
    for (int c : {int(ColIDNum), int(ColHospNum)})
        g->grid()->setColAlignment(c, 1);
    for (int c = ColHB; c < ColCount; ++c)
        g->grid()->setColAlignment(c, 7);
}

// Looks the code up when the box is left. A hit replaces the typed text with the code and name
// from the search; a miss empties both boxes and sets Cancel, which keeps the focus in the code
// box.
void frmSalaryDeduction::txtClass_Validate(bool &Cancel)
{
    if (!BillingServer)
        return;
    billing::clsSearch &s = BillingServer->clsSearch;
    if (s.SearchBusinessClass(txtClass(0)->text().trimmed())) {
        setText(txtClass(0), s.BusinessClassCode);
        setText(txtClass(1), s.BusinessClass);
        return;
    }
    setText(txtClass(0), QString());
    setText(txtClass(1), QString());
    MsgBox(QStringLiteral("Account Code does not exist..."), Icon::Critical);
    Cancel = true;
}

void frmSalaryDeduction::cmdOptions_Click(int Index)
{
    try {
        switch (Index) {
        case 0: {
            Hourglass busy;
            // Taken once per Generate: SaveData builds its reference from m_period, so moving the
            // date box afterwards does not relabel the accounts already listed. The 15th or 30th,
            // in contrast, is read at the moment of saving.
            m_period = dtpPeriod(0)->date();
            SetupGrid();
            LoadList();
            return;
        }
        case 1:
            unload();
            return;
        case 2:
            if (!SaveData())
                return;
            // SaveData also returns true when there was nothing to send; m_posted tells the two
            // apart, and the window stays open so that amounts can still be typed.
            if (!m_posted) {
                MsgBox(QStringLiteral("There is no deduction to post: type the HB deductions or the doctors' "
                                      "deductions of the accounts first."),
                       Icon::Information);
                return;
            }
            MsgBox(QStringLiteral("Data sucessfully save!"), Icon::Information);
            unload();
            return;
        default:
            return;
        }
    } catch (const std::exception &e) {
        Hourglass::clear();
        pbProgress->setVisible(false);
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical, QStringLiteral("Error"));
    }
}

void frmSalaryDeduction::LoadList()
{
    db::Connection &c = SharedConnection();
    const QString emp = employeeCode();
    m_doctors.clear();
    m_hb.clear();
    // Has to run first: the next command takes nothing but the employee code, so the period and
    // class reach the list through the rows staged here.
    c.execute(employees::stageUnpaidAccountsCommand(m_period, txtClass(0)->text(), emp));
    db::Recordset rs = c.execute(employees::unpaidAccountsCommand(emp));
    const int n = rs.recordCount();
    ctlGrid *g = grdList;
    if (n <= 0) {
        g->setRow(1);
        g->setCol(1);
        SetupGrid();
        return;
    }
    // One header, n accounts and one blank row: three accounts give five rows, 0 to 4.
    g->setRows(n + 2);
    pbProgress->setMaximum(n);
    pbProgress->setValue(0);
    pbProgress->setVisible(true);
    for (int i = 1; !rs.eof(); ++i, rs.moveNext()) {
        const Currency hb = Currency::fromVariant(rs.value(QStringLiteral("HB")));
        // Pushed in the same pass that writes row i, so m_hb[i - 1] is the bill on row i; SaveData
        // relies on this for its upper limit.
        m_hb.push_back(hb);
        g->SetText(i, ColNo, QString::number(i));
        g->SetText(i, ColIDNum, rs.text(QStringLiteral("IDNum")));
        g->SetText(i, ColHospNum, rs.text(QStringLiteral("HospNum")));
        g->SetText(i, ColPxName, rs.text(QStringLiteral("PxName")));
        g->SetText(i, ColEmployee, rs.text(QStringLiteral("Employee")));
        g->SetText(i, ColHB, AmountText(hb));
        g->SetText(i, ColHBDeduction, QStringLiteral("0.00"));
        g->SetText(i, ColMD, AmountText(Currency::fromVariant(rs.value(QStringLiteral("MD")))));
        g->SetText(i, ColMDDeduction, QStringLiteral("0.00"));
        pbProgress->setValue(i);
    }
    // SetupGrid numbered rows 1 to 10, so with three accounts the blank row would otherwise still
    // show a 4.
    g->SetText(n + 1, ColNo, QString());
    g->setRow(1);
    g->setCol(ColHBDeduction);
    pbProgress->setVisible(false);
}

// Opens the doctors' window for the admission on the current row and takes over its result. The
// new list replaces the one kept for that admission, and the grid shows just the total.
void frmSalaryDeduction::DeductDoctors()
{
    ctlGrid *g = grdList;
    const int row = g->Row();
    const QString idNum = g->GetText(row, ColIDNum).trimmed();
    if (idNum.isEmpty())
        return;
    auto *md = qobject_cast<frmSalaryDeductionMD *>(forms::form(QStringLiteral("frmSalaryDeductionMD")));
    if (!md)
        return;
    // Both go in before load(), since the doctors' window reads them while it fills its list.
    // Pending brings back amounts saved earlier and is empty for an admission that has none.
    md->IDNum = idNum;
    md->Pending = m_doctors.value(idNum);
    md->load();
    setCaption(md->lblPxName.get(), g->GetText(row, ColPxName));
    md->showModal();
    // Cancel leaves the row as it was.
    if (!md->Saved)
        return;
    DeductionMD = md->Total;
    m_doctors.insert(idNum, md->Deductions);
    g->SetText(row, ColMDDeduction, AmountText(DeductionMD));
}

// Checks the hospital deductions, joins them with the doctors' deductions and posts the batch. The
// doctors' amounts were checked against their balances in their own window and are not checked
// again here. A refused row gets the cursor and an open entry.
bool frmSalaryDeduction::SaveData()
{
    ctlGrid *g = grdList;
    // An amount still in the open editor is not in the cell yet; without this step the loop below
    // would check and post the old one.
    if (g->isEditing() && g->Col() == ColHBDeduction)
        g->SetText(g->Row(), ColHBDeduction, g->TextEntry());
    const QString emp = employeeCode();
    // The batch's document: every line it posts carries it, so a line can
    // be traced to its payroll and cancelled under it.
    const QString reference = employees::payrollReference(m_period, cboPayrollDate->currentText());
    m_posted = false;

    // Every row is checked before anything is sent.
    QList<QPair<QString, Currency>> hospital;
    for (int r = 1; r < g->Rows(); ++r) {
        const QString idNum = g->GetText(r, ColIDNum).trimmed();
        if (idNum.isEmpty())
            continue;
        // The limit is the bill on the same row: with 1,500.00 owed, 1,500.00 passes and 1,500.01
        // is refused. The last test lets zero through on a credit balance: with a bill of -50.00,
        // zero is more than the bill but not above zero, so the row does not stop the save.
        const Currency::Typed t = Currency::fromTyped(g->GetText(r, ColHBDeduction), QStringLiteral("HB Deduction"));
        QString problem;
        if (!t.ok())
            problem = t.message;
        else if (t.value < Currency())
            problem = QStringLiteral("The HB deduction of admission %1 is negative.").arg(idNum);
        else if (r <= int(m_hb.size()) && t.value > m_hb[size_t(r - 1)] && t.value > Currency())
            problem = QStringLiteral("The HB deduction of admission %1 is more than its hospital bill of %2.")
                          .arg(idNum, AmountText(m_hb[size_t(r - 1)]));
        if (!problem.isEmpty()) {
            MsgBox(problem, Icon::Exclamation);
            g->setRow(r);
            g->setCol(ColHBDeduction);
            g->ShowEntry(QString());
            return false;
        }
        hospital.append({idNum, t.value});
    }
    QMap<QString, QList<QPair<QString, Currency>>> doctors;
    for (auto it = m_doctors.cbegin(); it != m_doctors.cend(); ++it)
        for (const frmSalaryDeductionMD::DoctorDeduction &d : it.value())
            doctors[it.key()].append({d.doctor, d.amount});
    const ProcCalls commands = employees::payrollCommands(hospital, doctors, reference, emp);
    if (commands.isEmpty())
        return true; // nothing to post: said by the caller

    // The whole payroll or nothing: a refused row leaves every account as
    // it was, so saving again never posts a deduction twice.
    if (!employees::postInOneTransaction(
            commands, QStringLiteral("Nothing was posted; every account is as it was before the save.")))
        return false;
    // Reached only once the post went through; after a refusal the doctors' amounts stay for
    // another try.
    m_doctors.clear();
    m_posted = true;
    return true;
}
