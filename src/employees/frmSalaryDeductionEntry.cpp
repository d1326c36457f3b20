/*
 * Turns charge entry's line editor into one for salary deductions by overriding its steps: the
 * base builds and loads the window, which is then trimmed, revenue codes and amounts get extra
 * checks before the base handles them, and saving sends one procedure call per line. Form_Load
 * settles the mode the other methods go by: m_copy lifts the limit on revenue codes and switches
 * the procedure, and m_correction turns amounts negative. In a cancellation m_postedAmount
 * carries, per grid row, the amount found at code entry to the later check of the typed amount.
 */
#include "employees/frmSalaryDeductionEntry.h"

#include "employees/EmployeePosting.h"

#include "app/AppGlobals.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Ui.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/Currency.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace forms;

using employees::quoted;

void frmSalaryDeductionEntry::build()
{
    // The base has to build first, because the controls hidden below are looked up by name among
    // those it made.
    frmTransactionEntry::build();
    setCaption(QStringLiteral("Salary Deduction"));
    // The account is the admission's; the row shows the transaction date
    // and the mode instead of the company look-up.
    for (const char *name : {"lblCompanyName", "txtCompanyName", "cmdSearchAccount"})
        setVisible(control(QString::fromLatin1(name)), false);
    txtAccount(0)->setReadOnly(true);
    add<QLabel>("lblReportDate", "Transaction Date", 2820, 1080, 1600, 240);
    auto *date = add<QDateEdit>("dtpReportDate", 4500, 1040, 1600, 315);
    date->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    date->setCalendarPopup(true);
    // This grey copy sits 15 units right of and below the blue one added next, which is drawn over
    // it, so the mode reads as text with a shadow. Both labels have to carry the same caption.
    addAt<QLabel>("Label2", 1, QString(), 6315, 995, 5900, 420)
        ->setStyleSheet(QStringLiteral("font-size: 15pt; font-weight: bold; color: #8a8a8a"));
    addAt<QLabel>("Label2", 0, QString(), 6300, 980, 5900, 420)
        ->setStyleSheet(QStringLiteral("font-size: 15pt; font-weight: bold; color: #1f3f7f"));
    for (int i : {0, 1})
        Label2(i)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void frmSalaryDeductionEntry::Form_Load()
{
    const QString mode = FormType.trimmed().toUpper();
    m_copy = m_alwaysCopy || mode == QLatin1String("TRANSACTION ENTRY")
             || mode == QLatin1String("TRANSACTION CORRECTION ENTRY");
    const QString shown = FormType;
    frmTransactionEntry::Form_Load();
    m_postedAmount.fill(Currency());
    for (int i : {0, 1})
        setCaption(Label2(i), shown);
    setCaption(shown.isEmpty() ? (m_alwaysCopy ? QStringLiteral("Transaction Entry") : QStringLiteral("Salary Deduction"))
                               : shown);
    // Only Save and Cancel belong to this window.
    for (int i : {2, 3, 4, 5})
        setVisible(cmdOptions(i), false);
    for (QWidget *w : {static_cast<QWidget *>(chkManualOR), static_cast<QWidget *>(chkARDisburse),
                       static_cast<QWidget *>(fraORDate), static_cast<QWidget *>(fraManualOR)})
        setVisible(w, false);
    isAllowManual = false;
    if (!m_copy) {
        m_correction = shown == QLatin1String("Salary Deduction Cancellation");
        // The line's account is the admission's: its column is not entered.
        ColumnLocked[colAccountNum] = true;
        grdRevenueEntry->setColWidth(colAccountNum, 0);
        grdRevenueEntry->setColWidth(colDescription, 5100); // fits beside the scroll bar
        const auto cur = DateTimeFromVariant(QVariant(CurDate));
        const QDate today = cur ? cur->date() : QDate::currentDate();
        dtpReportDate->setMaximumDate(today);
        dtpReportDate->setDate(today);
    }
    // The charge procedure used by the copy gets no date, so the date box is hidden there.
    setVisible(dtpReportDate, !m_copy);
    setVisible(control(QStringLiteral("lblReportDate")), !m_copy);
}

bool frmSalaryDeductionEntry::IsExamDepartment(const QString &Code)
{
    static const QStringList codes{"LB", "HS", "XR", "US", "CT", "AU", "PT", "NU", "PA"};
    return codes.contains(Code);
}

// Outside the copy, a code other than SF or SD is refused before the base handles it, and the
// editor is reopened for another try.
void frmSalaryDeductionEntry::EnterRevenueCode()
{
    const QString typed = cell(colRevenueID);
    if (!m_copy && typed != QLatin1String("SF") && typed != QLatin1String("SD")) {
        MsgBox(QStringLiteral("Sorry you are only allowed to use salary deduction revenue in this option"),
               Icon::Critical);
        CloseEditor();
        OpenEditor();
        return;
    }
    // Kept from before the base call, which may move the cursor, since the amount belongs to the
    // row the code was typed in. Afterwards a cursor on the amount column is taken as the sign
    // that the code was accepted.
    const int row = grdRevenueEntry->Row();
    frmTransactionEntry::EnterRevenueCode();
    // Cancellation: the look-up just found what stands of the posted line;
    // the amount given back may not pass it.
    if (m_correction && BillingServer && grdRevenueEntry->Col() == colAmount)
        m_postedAmount[row] = BillingServer->clsRevenueCode.Amount;
}

bool frmSalaryDeductionEntry::acceptTypedAmount(int col)
{
    const int row = grdRevenueEntry->Row();
    if (m_correction && col == colAmount) {
        const Currency::Typed t = Currency::fromTyped(cell(col), QStringLiteral("Amount"));
        if (t.ok() && t.value > m_postedAmount[row]) {
            MsgBox(QStringLiteral("Sorry you are not allowed to cancel more than you have posted!"));
            CloseEditor();
            OpenEditor();
            return false;
        }
    }
    return frmTransactionEntry::acceptTypedAmount(col);
}

bool frmSalaryDeductionEntry::SaveChargeLines() { return SaveDeductions(); }

// Builds the whole batch before sending anything. Lines without an amount or a revenue code are
// left out silently; if no line remains the user is told and false is returned, so an empty entry
// does not count as saved.
bool frmSalaryDeductionEntry::SaveDeductions()
{
    const QString type = patientType();
    const QString emp = employees::employeeCode();
    const QString room = txtOriginalRoom->text().trimmed();
    const QString day = dtpReportDate->date().toString(QStringLiteral("MM/dd/yyyy"));

    ProcCalls commands;
    for (int row = 1; row <= LastLine; ++row) {
        const QString shown = cell(row, colAmount).trimmed();
        if (shown.isEmpty() || cell(row, colRevenueID).trimmed().isEmpty())
            continue;
        const Currency amount = Currency::fromTyped(shown, QString()).value;
        // A doctor's line left at nothing deducts nothing.
        if (amount == Currency())
            continue;
        // A cancellation is posted as a negative amount under the adjustment code: 250 typed on
        // the line goes out as -250.
        const QString amountSent = m_correction ? (-amount).toString() : amount.toText(2);
        const QString arCode = m_correction ? cell(row, colARAdjustCode) : cell(row, colARCode);
        // The copy sends the same values to the charge procedure, without
        // the transaction date: no slip number, no other line.
        ProcCall call(m_copy ? QStringLiteral("BILLING..sp_ZEVA_SaveCharges  ")
                             : QStringLiteral("BILLING..sp_ZEVA_SaveSalaryDeduction  "));
        // The values are passed without names, so their order has to stay as it is; the date leads
        // the list in the salary-deduction call.
        if (!m_copy)
            call.arg(day);
        const QString wide = QStringLiteral(" ,  ");
        const QString after = QStringLiteral(",  ");
        call.arg(type).arg(AdmissionNumber).gap(wide).arg(HospNum).arg(cell(row, colDocNum).trimmed());
        call.arg(cell(row, colRevenueID)).gap(wide).arg(cell(row, colItemID)).arg(cell(row, colQuantity));
        call.arg(amountSent).gap(after).arg(emp).arg(room).gap(after).arg(cell(row, colDrCr)).arg(arCode);
        commands << call;
    }
    if (commands.isEmpty()) {
        MsgBox(QStringLiteral("Nothing was saved: there is no line with an amount."), Icon::Information,
               QStringLiteral("Notification"));
        return false;
    }

    // All lines or none: a refused line leaves the ledger as it was, so the
    // clerk mends it and saves again without posting any line twice.
    return employees::postInOneTransaction(commands,
                                           QStringLiteral("Nothing was saved; the ledger is as it was before the save."));
}
