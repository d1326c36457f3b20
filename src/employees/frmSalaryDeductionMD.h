#pragma once
// Salary Deduction (Professional Fee): how much of one admission's doctors'
// fees the payroll deducts, per doctor. Save hands the deductions back to
// the batch window, which posts them with its own Save; Cancel hands back
// nothing.

#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <vector>

class ctlGrid;

class frmSalaryDeductionMD : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString IDNum MEMBER IDNum)
public:
    frmSalaryDeductionMD();

    QString IDNum;

    struct DoctorDeduction {
        QString doctor;
        Currency amount;
    };
    // Set by the opener before showing: what the batch holds for IDNum.
    std::vector<DoctorDeduction> Pending;
    // After the showing: true when Save closed the window; then Deductions
    // (only doctors with an amount) and Total hold what was saved.
    bool Saved = false;
    std::vector<DoctorDeduction> Deductions;
    Currency Total;

    enum { ColBlank, ColDoctor, ColName, ColBalance, ColDeduction, ColCount };

    forms::Ctl<QLabel> lblIDNum{this, "lblIDNum"};
    forms::Ctl<QLabel> lblPxName{this, "lblPxName"};
    forms::Ctl<QLabel> lblTotalDeduction{this, "lblTotalDeduction"};
    forms::Ctl<ctlGrid> grdProf{this, "grdProf"};
    forms::Ctl<QPushButton> cmdSave{this, "cmdSave"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

    void InitGrid();
    void LoadList();
    // Sums the Deduction column into lblTotalDeduction; false (with a
    // message, the cursor on the row) when a deduction is no amount, is
    // negative or is more than the doctor's balance.
    bool GetTotalDeduction();

protected:
    void build() override;
    void Form_Load() override;
    void Form_KeyDown(int &KeyCode, Qt::KeyboardModifiers Shift) override;

private:
    void cmdSave_Click();
    std::vector<Currency> m_balance;
};
