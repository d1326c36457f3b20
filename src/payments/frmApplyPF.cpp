/*
 * Shows a patient's bill, deposit and professional fee figures and applies the deposit to the
 * doctors' balances of one admission. InitializeParms stores the keys and amounts, then loads one
 * grid row per doctor with the payment preset to the balance. Payment edits are checked cell by
 * cell. Saving hands the grid text to DepositCalc twice, first to be checked as a whole and then
 * to be turned into the procedure calls that run in one transaction.
 */
#include "payments/frmApplyPF.h"

#include "app/ModRights.h"
#include "lookup/ctlGrid.h"
#include "payments/BatchAllocationCalc.h"
#include "platform/db/Connection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/Format.h"
#include "platform/forms/SaveRun.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

using namespace forms;

frmApplyPF::frmApplyPF() { setKeyRules(NoApostrophe | UpperCase | EscCloses); }

void frmApplyPF::build()
{
    setCaption(QStringLiteral("Refund Voucher"));
    setClientSize(8700, 6000);
    // Each figure is a caption label with an lbl_ prefix and a sunken value box under the bare
    // name, which must match the name given to the Ctl member in the class. The box sits 30 units
    // above its caption, so a top of 165 puts it at 135.
    const auto figure = [this](const char *caption, const char *name, int top) {
        add<QLabel>(QStringLiteral("lbl_") + QString::fromLatin1(name), QString::fromLatin1(caption), 5000, top, 1600,
                    300);
        auto *l = add<QLabel>(QString::fromLatin1(name), QStringLiteral("0.00"), 6600, top - 30, 1900, 330);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    };
    add<QLabel>("lblIDNumCaption", QStringLiteral("IDNum:"), 120, 165, 1500, 300);
    auto *id = add<QLineEdit>("txtIDNum", 1650, 120, 2000, 330);
    id->setReadOnly(true);
    id->setFocusPolicy(Qt::NoFocus);
    add<QLabel>("lblPxNameCaption", QStringLiteral("Patient Name:"), 120, 555, 1500, 300);
    auto *name = add<QLineEdit>("txtPxName", 1650, 510, 3200, 330);
    name->setReadOnly(true);
    name->setFocusPolicy(Qt::NoFocus);
    add<QLabel>("lblRvNum", QStringLiteral("Document No.:"), 120, 945, 1500, 300);
    add<QLineEdit>("txtRvNum", 1650, 900, 2000, 330)->setMaxLength(20);
    figure("HOSPITAL BILL:", "lblHospBill", 165);
    figure("DEPOSIT:", "lblDeposit", 555);
    figure("PROF. FEE:", "lblProfFee", 945);
    add<ctlGrid>("grdDoctor", 120, 1440, 8460, 3700);
    add<QPushButton>("cmdIssue", QStringLiteral("&Save"), 5880, 5340, 1250, 450);
    auto *exit = add<QPushButton>("cmdExit", QStringLiteral("E&xit"), 7330, 5340, 1250, 450);
    setCausesValidation(exit, false);

    onClick(cmdIssue.get(), [this] { cmdIssue_Click(); });
    onClick(exit, [this] { unload(); });
    ctlGrid *grid = grdDoctor;
    connect(grid, &ctlGrid::ValidateEntry, this, [this](bool &Cancel) {
        if (eventsEnabled())
            grdDoctor_ValidateEntry(Cancel);
    });
}

void frmApplyPF::Form_KeyPress(int &KeyAscii)
{
    // Enter leaves the document number only once something is typed.
    if (KeyAscii == 13) {
        QObject *active = activeControl();
        if (active != txtRvNum.get() || !txtRvNum->text().trimmed().isEmpty())
            sendTab();
        // Zeroing the key and returning swallows Enter even when the focus stays, so the base
        // class handler does not see it.
        KeyAscii = 0;
        return;
    }
    Form::Form_KeyPress(KeyAscii);
}

void frmApplyPF::InitializeParms(const QString &pstrIDNum, const QString &pstrHospNum, const QString &pstrAccountNum,
                                 Currency pdblHospitalBill, Currency pdblDeposit, Currency pdblProfFee,
                                 const QString &pdblPxName)
{
    // The members are set before LoadDoctors runs because it queries by m_idNum; cmdIssue_Click
    // later passes the three keys and the deposit on to the calculation.
    m_idNum = pstrIDNum;
    m_hospNum = pstrHospNum;
    m_accountNum = pstrAccountNum;
    m_hospitalBill = pdblHospitalBill;
    m_deposit = pdblDeposit;
    m_profFee = pdblProfFee;
    m_pxName = pdblPxName;
    setCaption(lblHospBill.get(), AmountText(m_hospitalBill));
    setCaption(lblDeposit.get(), AmountText(m_deposit));
    setCaption(lblProfFee.get(), AmountText(m_profFee));
    setText(txtPxName.get(), m_pxName, Events::Suppress);
    setText(txtIDNum.get(), m_idNum, Events::Suppress);
    setText(txtRvNum.get(), QString(), Events::Suppress);
    LoadDoctors();
}

void frmApplyPF::LoadDoctors()
{
    ctlGrid *g = grdDoctor;
    // Cells are blanked before the grid shrinks to the header and one row, so that row 1 does not
    // keep a doctor from an earlier load when the new admission has none.
    for (int r = 1; r < g->Rows(); ++r)
        for (int c = 0; c < g->Cols(); ++c)
            g->SetText(r, c, QString());
    g->setRows(2);
    g->setCols(ColCount);
    const char *headers[] = {"", "Code", "Doctor", "Balance", "Payment"};
    const int widths[] = {0, 915, 3525, 1815, 1815};
    for (int c = 0; c < ColCount; ++c) {
        g->SetText(0, c, QString::fromLatin1(headers[c]));
        g->SetColWidth(c, widths[c]);
        // Payment is the one column left unlocked. The balance must stay as loaded, since
        // grdDoctor_ValidateEntry uses it as the upper limit.
        g->SetColumnLock(c, c != ColPayment);
    }
    g->SetColumnFilter(ColPayment, ctlGrid::FilterSigned);
    g->grid()->setColAlignment(ColBalance, 7);
    g->grid()->setColAlignment(ColPayment, 7);
    try {
        Hourglass busy;
        db::Recordset rs = shellUser().SQLCONNECTION().execute(
            ProcCall(QStringLiteral("BILLING..sp_Zeva_LoadApplyToPF_Admission"), {m_idNum}));
        int n = 1;
        while (!rs.eof()) {
            // Row 0 holds the headers, so the nth doctor goes to row n. The first fits the two
            // existing rows; for the second, n is 2 and equals Rows(), so the grid grows to 3.
            if (n >= g->Rows())
                g->setRows(g->Rows() + 1);
            g->SetText(n, ColCode, rs.text(QStringLiteral("ItemID")));
            g->SetText(n, ColDoctor, rs.text(QStringLiteral("DoctorName")));
            const QString amount = AmountText(Currency::fromVariant(rs.value(QStringLiteral("Amount"))));
            g->SetText(n, ColBalance, amount);
            // The payment starts equal to the balance, so a doctor who is not to be paid in full
            // has to be edited down.
            g->SetText(n, ColPayment, amount);
            ++n;
            rs.moveNext();
        }
    } catch (const std::exception &e) {
        Hourglass::clear();
        MsgBox(QString::fromUtf8(e.what()), Icon::Critical, QStringLiteral("Error"));
    }
    g->setRow(1);
    g->setCol(ColPayment);
}

// Setting Cancel refuses the typed entry. Zero and the full balance are both accepted: against a
// balance of 1,500.00, an entry of 1,500.00 passes and 1,500.01 is refused.
void frmApplyPF::grdDoctor_ValidateEntry(bool &Cancel)
{
    ctlGrid *g = grdDoctor;
    if (g->Col() != ColPayment)
        return;
    const Currency::Typed t = Currency::fromTyped(g->TextEntry(), QStringLiteral("Payment"));
    const Currency amount = t.value;
    if (!t.ok()) {
        MsgBox(QStringLiteral("Please enter a valid amount for payment.\n") + t.message, Icon::Exclamation, QString());
        Cancel = true;
    } else if (amount < Currency()) {
        MsgBox(QStringLiteral("Amount for payment must not be negative."), Icon::Exclamation, QString());
        Cancel = true;
    } else if (amount > TextToCurrency(g->GetText(g->Row(), ColBalance))) {
        MsgBox(QStringLiteral("Amount for payment must not be greater than the balance."), Icon::Exclamation,
               QString());
        Cancel = true;
    }
}

void frmApplyPF::cmdIssue_Click()
{
    ctlGrid *g = grdDoctor;
    std::vector<payments::DepositLine> lines;
    // Rows are passed on as text without filtering, including the blank row that remains when no
    // doctor was loaded, so DepositCalc has to cope with empty codes and amounts.
    for (int r = 1; r < g->Rows(); ++r)
        lines.push_back({g->GetText(r, ColCode).trimmed(), g->GetText(r, ColDoctor), g->GetText(r, ColBalance),
                         g->GetText(r, ColPayment)});
    const QString refusal = payments::DepositCalc::Check(lines, m_deposit, txtRvNum->text());
    if (!refusal.isEmpty()) {
        MsgBox(refusal, Icon::Exclamation, QStringLiteral("Information"));
        if (txtRvNum->text().trimmed().isEmpty())
            SetFocus(txtRvNum.get());
        return;
    }
    const ProcCalls commands = payments::DepositCalc::Commands(lines, m_idNum, m_hospNum, m_accountNum,
                                                                 txtRvNum->text().trimmed(),
                                                                 shellUser().employeecode());
    if (commands.isEmpty()) {
        MsgBox(QStringLiteral("There is no payment to apply."), Icon::Exclamation, QStringLiteral("Information"));
        return;
    }
    db::Connection &c = shellUser().SQLCONNECTION();
    {
        Hourglass busy;
        const forms::SaveFailure failure{QStringLiteral("The deposit was not applied; nothing was saved."),
                                         QStringLiteral("Error"), Icon::Critical, true, QStringLiteral("\n")};
        // A false result leaves the form open with its entries for another try. The enclosing
        // braces end the hourglass before the success message appears.
        if (!forms::SaveInTransaction(c, failure, [&] {
                for (const ProcCall &command : commands)
                    c.execute(command);
            }))
            return;
    }
    MsgBox(QStringLiteral("Data was successfully saved."), Icon::Information, QStringLiteral("Information"));
    unload();
}
