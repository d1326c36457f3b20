#pragma once
// The patient's ledger: one admission or consultation with its bill, payers,
// receivable status and flags, and the buttons and menus that reach the
// per-patient windows. The whole load runs at every activation.

#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QToolButton;
namespace forms {
class Hourglass;
}
class ReportRunner;

class frmPatientsLedger : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString HospNum MEMBER HospNum)
    Q_PROPERTY(QString AdmissionNumber MEMBER AdmissionNumber)
    Q_PROPERTY(QString AccountNum MEMBER AccountNum)
public:
    frmPatientsLedger();

    // Set by the opener, in this order; setting one only stores it.
    QString HospNum;
    QString AdmissionNumber;
    QString AccountNum;

    // Kept from the load for the buttons, menus and certification.
    QString SalutedName;
    QString FullAddress;
    QString AddressLine1;
    QString AddressLine2;
    QString PatientSex;
    QString PatientTelNumber;
    QString AccountCompany;
    QString AdmDateText, DcrDateText;
    QString AdmTimeText, DcrTimeText, BillTimeText;
    QString RoomRateText;
    // The receivable status code of the admission shown ("0", "1", "2").
    QString StatusCode;
    // Whether the admission shown is discharged (has a discharge date).
    bool Discharged = false;

    forms::CtlArray<QToolButton> cmdOptions{this, "cmdOptions"};
    forms::Ctl<QLineEdit> txtHospNum{this, "txtHospNum"};
    forms::CtlArray<QLineEdit> txtPatientName{this, "txtPatientName"};
    forms::Ctl<QLabel> lblBlockListed{this, "lblBlockListed"};
    forms::Ctl<QLineEdit> txtIDNum{this, "txtIDNum"};
    forms::Ctl<QLineEdit> txtInvoiceNumber{this, "txtInvoiceNumber"};
    forms::Ctl<QLineEdit> txtRoom{this, "txtRoom"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QCheckBox> chkLateCharges{this, "chkLateCharges"};
    forms::Ctl<QLineEdit> txtTotalHospBill{this, "txtTotalHospBill"};
    forms::Ctl<QLineEdit> txtTotalMedicare{this, "txtTotalMedicare"};
    forms::Ctl<QLineEdit> txtProfFee{this, "txtProfFee"};
    forms::Ctl<QLineEdit> txtTotalPayment{this, "txtTotalPayment"};
    forms::Ctl<QLineEdit> txtTotalBill{this, "txtTotalBill"};
    forms::CtlArray<QLineEdit> txtAccountTransfer{this, "txtAccountTransfer"};
    forms::CtlArray<QLineEdit> txtCompany{this, "txtCompany"};
    forms::CtlArray<QLineEdit> txtTransferAmount{this, "txtTransferAmount"};
    forms::CtlArray<QLineEdit> txtInvoice{this, "txtInvoice"};
    forms::Ctl<QLineEdit> txtStartDate{this, "txtStartDate"};
    forms::Ctl<QLineEdit> txtAge{this, "txtAge"};
    forms::Ctl<QLineEdit> txtTotalReceivable{this, "txtTotalReceivable"};
    forms::Ctl<QLineEdit> txtLastUpdatedAR{this, "txtLastUpdatedAR"};
    forms::Ctl<QLineEdit> txtUser{this, "txtUser"};
    forms::Ctl<QComboBox> cmbStatus{this, "cmbStatus"};
    forms::Ctl<QLineEdit> txtAdmDate{this, "txtAdmDate"};
    forms::Ctl<QLineEdit> txtAdmTime{this, "txtAdmTime"};
    forms::Ctl<QLineEdit> txtAdmClerk{this, "txtAdmClerk"};
    forms::Ctl<QLineEdit> txtDcrDate{this, "txtDcrDate"};
    forms::Ctl<QLineEdit> txtDcrTime{this, "txtDcrTime"};
    forms::Ctl<QLineEdit> txtDischargeClerk{this, "txtDischargeClerk"};
    forms::Ctl<QLineEdit> txtBillingDate{this, "txtBillingDate"};
    forms::Ctl<QLineEdit> txtBillingTime{this, "txtBillingTime"};
    forms::Ctl<QLineEdit> txtBillingClerk{this, "txtBillingClerk"};
    forms::Ctl<QLineEdit> txtRemarks{this, "txtRemarks"};
    forms::Ctl<QCheckBox> chkPHICOptional{this, "chkPHICOptional"};
    forms::Ctl<QCheckBox> chkBadDebt{this, "chkBadDebt"};
    forms::Ctl<QCheckBox> chkMedAdjustment{this, "chkMedAdjustment"};

    // The three pop-up menus (buttons 2, 4 and 18).
    QMenu *mnuReceivableLedger() const;
    QMenu *mnuReports() const;
    QMenu *mnuCon() const;

    // Sets the PHIC and bad-debt boxes from the visit's row.
    void LoadPHIC();
    // Undoes the consolidation of the admission; false on any error.
    bool Unconsolidate(const QString &AdmissionNumber, const QString &HospNum, QString *reason = nullptr);

    void LoadLedger();
    void LoadConfinementBill();
    void LoadMultipleCompanies();
    void LoadReceivableInfo();
    void ShowBlockListedStatus();
    bool IsBlockListed(const QString &HospNum);
    // False when the save failed (told to the user).
    bool SaveReceivableStatus();

    // An amount box read back as an amount (grouping ignored, "" = 0).
    static Currency AmountOf(const QString &text);

protected:
    void build() override;
    void Form_Activate() override;
    void Form_Unload(bool &Cancel) override;
    void Form_KeyDown(int &KeyCode, Qt::KeyboardModifiers Shift) override;

private:
    void cmdOptions_Click(int Index);
    void runCommand(int Index);
    // The buttons' commands; those that show a message or a window first
    // release the command's busy pointer.
    void openStatementOptions();
    void openCertification(forms::Hourglass &busy);
    void openTransactionEntry(bool correction);
    void openRefundVoucher(forms::Hourglass &busy);
    void backToLookUp();
    void recomputeBill(forms::Hourglass &busy);
    void openTransferAccount();
    void openMasterFileInfo(forms::Hourglass &busy);
    void saveStatus(forms::Hourglass &busy);
    void openDiscountComputation();
    void openPackageEntry();
    void openSalaryDeduction(bool cancellation);
    void chkBadDebt_Click();
    void chkPHICOptional_Click();
    void chkMedAdjustment_Click();
    void chkLateCharges_Click();
    void menuCommand(const QString &item);

    bool OpenInPatientAdmission();
    bool OpenOutPatientVisit();
    void LoadInPatientAdmission();
    void LoadOutPatientVisit();
    void LoadPatientMaster();
    bool ReceivableCheck();
    void PrintReceivableLedger(const QString &type);
    void PrintReport(const QString &file, const QVariantList &params, const QString &caption);
    void showRead(ReportRunner &runner, const QString &caption);
    void ApplyDischargeState();

    QMenu *m_menus[3] = {nullptr, nullptr, nullptr};
    // The admission whose opening has been noted in the login log since the
    // window was opened.
    QString m_loggedAdmission;
};
