#pragma once
// Partition Account: splits one visit's bill among the primary payer (slot 3)
// and up to five further payers (slots 0, 1, 2, 4, 5), moving doctors' fee
// lines between them. OK stores the split in one transaction.

#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <functional>

class FlexGrid;

class frmTransferAccount : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString HospNum MEMBER HospNum)
    Q_PROPERTY(QString AdmissionNumber MEMBER AdmissionNumber)
public:
    frmTransferAccount();

    QString HospNum;
    QString AdmissionNumber;

    // The "Amount To Transfer" prompt: (prompt, title, default) -> answer,
    // "" for Cancel. Tests answer it; the default shows an input dialog.
    using InputBoxFn = std::function<QString(const QString &, const QString &, const QString &)>;
    static InputBoxFn &InputBox();

    // Slot of each tab position, and the slots in database order.
    static constexpr int kTabSlots[5] = {0, 1, 2, 4, 5};
    static constexpr int kDbOrder[6] = {3, 0, 1, 2, 4, 5};
    static constexpr int kPrimary = 3;

    forms::Ctl<QLineEdit> txtHospNum{this, "txtHospNum"};
    forms::Ctl<QLineEdit> txtIDNum{this, "txtIDNum"};
    forms::Ctl<QLineEdit> txtAccountNum{this, "txtAccountNum"};
    forms::Ctl<QLineEdit> txtAdmDate{this, "txtAdmDate"};
    forms::Ctl<QLineEdit> txtDcrDate{this, "txtDcrDate"};
    forms::Ctl<QLineEdit> txtBillingDate{this, "txtBillingDate"};
    forms::Ctl<QLineEdit> txtHospBill{this, "txtHospBill"};
    forms::Ctl<QLineEdit> txtProfFee{this, "txtProfFee"};
    forms::CtlArray<QLineEdit> txtPatientName{this, "txtPatientName"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::CtlArray<QPushButton> cmdBuild{this, "cmdBuild"};
    forms::CtlArray<QLineEdit> txtCompany{this, "txtCompany"};
    forms::CtlArray<QLineEdit> txtHospital{this, "txtHospital"};
    forms::CtlArray<QLineEdit> txtTotalPF{this, "txtTotalPF"};
    forms::CtlArray<QLineEdit> txtTotal{this, "txtTotal"};
    forms::CtlArray<FlexGrid> grdDoctor{this, "grdDoctor"};
    forms::Ctl<QTabWidget> SSTab1{this, "SSTab1"};
    forms::Ctl<QPushButton> cmdAdd{this, "cmdAdd"};
    forms::Ctl<QPushButton> cmdRemove{this, "cmdRemove"};
    forms::Ctl<QPushButton> cmdAccountOK{this, "cmdAccountOK"};
    forms::Ctl<QPushButton> cmdAccountCancel{this, "cmdAccountCancel"};

protected:
    void build() override;
    void Form_Load() override;
    void Form_Unload(bool &Cancel) override;

private:
    void ShowAdmissionInfo();
    void ShowOutPatientInfo();
    bool OpenInPatientAdmission();
    bool OpenOutPatientVisit();
    void LoadPayerAccounts();
    void LoadDoctorFees();
    QString GetDoctorRevenueID(const QString &code);
    bool ValidatePartition();
    bool SavePartition(QString &error);

    friend class TestPartition;
    void txtAccount_Validate(int Index, bool &Cancel);
    void cmdBuild_Click(int Index);
    void txtHospital_KeyPress(int Index, int &KeyAscii);
    void txtHospital_Validate(int Index, bool &Cancel);
    void txtTotal_Validate(int Index, bool &Cancel);
    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdAccountOK_Click();
    void cmdAccountCancel_Click();

    void remark(const QString &text);
    int shownSlot();
    Currency amountOf(QLineEdit *box);
    Currency hospitalTotal();
    Currency feeTotal();
    Currency gridAmount(FlexGrid *g, int row);
    bool lineSelected(FlexGrid *g);
    int targetRow(FlexGrid *g, const QString &code);
    void removeLine(FlexGrid *g, int row, bool primary);
    void resetGrid(FlexGrid *g, bool primary);
    void sizeGrid(FlexGrid *g);
    void refreshPrimary();
    bool isPersonalShare(const QString &code);

    // Doctors' fee lines each partition carried when the window loaded
    // (account upper-cased + '\n' + doctor code upper-cased), so a line moved
    // back to the primary is stored as the primary's.
    QSet<QString> m_loadedLines;
    QString m_accountCode; // the visit's own account
};
