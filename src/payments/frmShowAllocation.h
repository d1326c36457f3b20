#pragma once
// The receipt and patient picker of payment allocation: lists the receipts
// the server finds for the mode, searches the patients of the chosen
// receipt's account and opens frmAllocationPayment for the pair.

#include "platform/forms/Form.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

class FlexGrid;

class frmShowAllocation : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString FormType MEMBER FormType)
public:
    frmShowAllocation();

    // "P" allocation of payment, "A" adjustment or correction.
    QString FormType;

    forms::Ctl<QLineEdit> txtORNum{this, "txtORNum"};
    forms::CtlArray<QPushButton> cmdFind{this, "cmdFind"}; // 1 payments, 0 patients
    forms::Ctl<QTreeWidget> lvwLookUp{this, "lvwLookUp"};
    forms::Ctl<QComboBox> cboSearch{this, "cboSearch"};
    forms::Ctl<QLineEdit> txtLastName{this, "txtLastName"};
    forms::Ctl<FlexGrid> lvwPatients{this, "lvwPatients"};
    forms::Ctl<QPushButton> cmdSelect{this, "cmdSelect"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

    // Reloads the payment list for the OR text and the mode.
    void LoadData();

    // The window the chosen pair is handed to, by class name.
    static const char *const AllocationWindow;

protected:
    void build() override;
    void Form_Activate() override;
    void Form_KeyPress(int &KeyAscii) override;

private:
    void SetupColumns(const QString &target);
    void FitColumns();
    void SearchPatients(const QString &account);
    bool ReadSelectedPayment();
    bool ReadSelectedPatientRow();
    void ChoosePayment();
    void OpenAllocation();
    void ShowAfterAllocation(const QString &account, const QString &payment, const QString &admission);
    void cmdFind_Click(int Index);
    void cmdSelect_Click();
    void lvwLookUp_ColumnClick(int column);

    // Hand-over values of the chosen payment and patient.
    QString SearchAccount;
    QString AccountNum, CompanyID, Remittance, CheckNum, DocNum, CollectorID, PaymentDate;
    QString AdmissionNumber, HospNum, PxName, AdmDate;

    bool m_descending = false;
    bool m_busy = false;
    bool m_searchFailed = false; // the last patient search ended in an error
};
