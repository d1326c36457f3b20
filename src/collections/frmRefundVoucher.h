#pragma once
// Refund voucher of one admission: a new voucher (number "R" + 8 digits)
// proposes the excess paid over the net hospital bill, takes the refund type,
// the doctor and his withholding tax where the type has one, and the
// recipient; Save / Print issues it with its charge lines in one transaction
// and prints it. An earlier voucher is found by its number to change its
// recipient and reprint it; its amount never changes.

#include "collections/RefundVoucherIssue.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

#include <QString>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmRefundVoucher : public forms::Form {
    Q_OBJECT
public:
    // Shown modally without an owner window, as the ledger opens it.
    frmRefundVoucher() { setOwnerless(true); }

    // The opener's admission, hospital number, account code and net hospital
    // bill (negative when the patient paid more than the bill).
    Q_INVOKABLE void InitializeParms(const QString &pstrIDNum, const QString &pstrHospNum,
                                     const QString &pstrAccountNum, const Currency &pcurHospitalBill);
    // Shows the window modally.
    Q_INVOKABLE void LoadForm();
    // Stores one voucher (a found one: only its recipient fields change);
    // true when the server took it. A refusal is shown to the user.
    bool SaveRefundVoucher(const collections::RefundVoucherEntry &voucher);

    forms::Ctl<QLineEdit> txtRvNum{this, "txtRvNum"};
    forms::Ctl<QPushButton> cmdSearch{this, "cmdSearch"};
    forms::Ctl<QLabel> lblExcess{this, "lblExcess"};
    forms::Ctl<QLineEdit> txtAmount{this, "txtAmount"};
    forms::Ctl<QGroupBox> frameRefundType{this, "frameRefundType"};
    forms::CtlArray<QRadioButton> optRefundType{this, "optRefundType"};
    forms::Ctl<QLineEdit> txtSpecification{this, "txtSpecification"};
    forms::Ctl<QGroupBox> frameDoctor{this, "frameDoctor"};
    forms::Ctl<QLineEdit> txtDoctor{this, "txtDoctor"};
    forms::Ctl<QPushButton> cmdDoctorHelp{this, "cmdDoctorHelp"};
    forms::Ctl<QLabel> lblDoctor{this, "lblDoctor"};
    forms::Ctl<QLineEdit> txtPayment{this, "txtPayment"};
    forms::Ctl<QLineEdit> txtWithHoldingTax{this, "txtWithHoldingTax"};
    forms::Ctl<QLineEdit> txtRecipient{this, "txtRecipient"};
    forms::Ctl<QLineEdit> txtRelationship{this, "txtRelationship"};
    forms::Ctl<QPushButton> cmdIssue{this, "cmdIssue"};
    forms::Ctl<QPushButton> cmdExit{this, "cmdExit"};
    forms::Ctl<QPushButton> cmdNew{this, "cmdNew"};

    // The letter of each refund-type option (0 to 6).
    static QString RefundTypeLetter(int Index);
    // The option showing a stored letter (-1 for none).
    static int RefundTypeOption(const QString &Letter);

    void cmdNew_Click();
    void cmdSearch_Click();
    void cmdIssue_Click();
    void cmdDoctorHelp_Click();
    void optRefundType_Click(int Index);

protected:
    void build() override;
    void Form_Load() override;

private:
    void cmdExit_Click();
    void txtAmount_Validate(bool &Cancel);
    void txtPayment_Validate(bool &Cancel);
    void txtWithHoldingTax_Validate(bool &Cancel);
    // Shows the voucher as issued or found: frames closed, amount fixed.
    void ShowSavedVoucher(const collections::RefundVoucherEntry &voucher);
    void PrintVoucher(const collections::RefundVoucherEntry &voucher);
    bool IssueNewVoucher();
    // False when a refund beyond the visit's credit is not confirmed.
    bool RefundWithinCredit(const collections::RefundVoucherEntry &v);

    // The opener's admission.
    QString m_openerIDNum, m_openerHospNum, m_openerAccountNum;
    Currency m_hospitalBill;
    // The admission of the voucher on screen.
    QString m_IDNum, m_HospNum, m_AccountNum;
    QString m_refundType;
    bool m_newVoucher = false;
    // The voucher as stored, once issued or found.
    std::optional<collections::RefundVoucherEntry> m_saved;
};
