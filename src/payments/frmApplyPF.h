#pragma once
// Applies a patient's deposit to the doctors' fees of one admission: two
// charge lines per paid doctor ("AF" takes the amount from the deposit, "FP"
// pays the doctor), all in one transaction.

#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class ctlGrid;

class frmApplyPF : public forms::Form {
    Q_OBJECT
public:
    frmApplyPF();

    enum { ColCode = 1, ColDoctor, ColBalance, ColPayment, ColCount };

    forms::Ctl<QLabel> lblHospBill{this, "lblHospBill"};
    forms::Ctl<QLabel> lblDeposit{this, "lblDeposit"};
    forms::Ctl<QLabel> lblProfFee{this, "lblProfFee"};
    forms::Ctl<QLineEdit> txtIDNum{this, "txtIDNum"};
    forms::Ctl<QLineEdit> txtPxName{this, "txtPxName"};
    forms::Ctl<QLineEdit> txtRvNum{this, "txtRvNum"};
    forms::Ctl<ctlGrid> grdDoctor{this, "grdDoctor"};
    forms::Ctl<QPushButton> cmdIssue{this, "cmdIssue"};
    forms::Ctl<QPushButton> cmdExit{this, "cmdExit"};

    void InitializeParms(const QString &pstrIDNum, const QString &pstrHospNum, const QString &pstrAccountNum,
                         Currency pdblHospitalBill, Currency pdblDeposit, Currency pdblProfFee,
                         const QString &pdblPxName);

protected:
    void build() override;
    void Form_KeyPress(int &KeyAscii) override;

private:
    void LoadDoctors();
    void grdDoctor_ValidateEntry(bool &Cancel);
    void cmdIssue_Click();

    QString m_idNum, m_hospNum, m_accountNum, m_pxName;
    Currency m_hospitalBill, m_deposit, m_profFee;
};
