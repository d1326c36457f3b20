/*
 * Declares the window that takes an admission number and a hospital number from its opener and
 * shows two sets of boxes, one for the admission and a parallel txtOPD set for the visit. Private
 * steps open and show each side, load the visit's charges and totals, and then consolidate. The
 * visit's two balances are held as members, so the steps of one window share them.
 */
#pragma once
// Merges the charges of one out-patient visit into one of the same
// patient's admissions, so that the visit is settled with the admission's bill.

#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

#include <QString>

class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmConsolidation : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString AdmissionNumber MEMBER AdmissionNumber)
    Q_PROPERTY(QString HospNum MEMBER HospNum)

public:
    frmConsolidation() = default;

    // Exposed as a writable property through MEMBER, so it can be set by its name as well as
    // directly. Keep the member, the property and its string name in step.
    QString AdmissionNumber;
    QString HospNum;

    // The visit's hospital bill less its payments, and its doctors' fees.
    Currency OPDBalance;
    Currency OPDProfFee;

    // Each wrapper carries its control's name as a string, which the compiler cannot check.
    // Renaming a member therefore means changing its string too.
    forms::Ctl<QLabel> lblTitle{this, "lblTitle"};
    forms::Ctl<QLabel> lblSTitle{this, "lblSTitle"};
    forms::Ctl<QLineEdit> txtHospNum{this, "txtHospNum"};
    forms::CtlArray<QLineEdit> txtPxName{this, "txtPxName"};
    forms::Ctl<QLineEdit> txtBirthDate{this, "txtBirthDate"};
    forms::Ctl<QLineEdit> txtAge{this, "txtAge"};
    forms::CtlArray<QRadioButton> optSex{this, "optSex"};
    forms::Ctl<QLineEdit> txtIDNum{this, "txtIDNum"};
    forms::Ctl<QLineEdit> txtAdmDate{this, "txtAdmDate"};
    forms::Ctl<QLineEdit> txtDcrDate{this, "txtDcrDate"};
    forms::Ctl<QLineEdit> txtBillingDate{this, "txtBillingDate"};
    forms::Ctl<QLineEdit> txtCompany{this, "txtCompany"};
    forms::Ctl<QLineEdit> txtHospitalBill{this, "txtHospitalBill"};
    forms::Ctl<QLineEdit> txtMedicalFee{this, "txtMedicalFee"};
    forms::Ctl<QLineEdit> txtTotalBill{this, "txtTotalBill"};
    forms::Ctl<QLineEdit> txtOPDID{this, "txtOPDID"};
    forms::Ctl<QPushButton> cmdSearch{this, "cmdSearch"};
    forms::Ctl<QLineEdit> txtOPDAdmDate{this, "txtOPDAdmDate"};
    forms::Ctl<QLineEdit> txtOPDDcrDate{this, "txtOPDDcrDate"};
    forms::Ctl<QLineEdit> txtOPDBillingDate{this, "txtOPDBillingDate"};
    forms::Ctl<QLineEdit> txtOPDCompany{this, "txtOPDCompany"};
    forms::Ctl<QLineEdit> txtOPDHospBill{this, "txtOPDHospBill"};
    forms::Ctl<QLineEdit> txtOPDMedFee{this, "txtOPDMedFee"};
    forms::Ctl<QLineEdit> txtOPDTotalBill{this, "txtOPDTotalBill"};
    forms::Ctl<QLineEdit> txtTotalPayment{this, "txtTotalPayment"};
    forms::Ctl<FlexGrid> grdList{this, "grdList"};
    forms::CtlArray<QPushButton> cmdOptions{this, "cmdOptions"};

protected:
    void build() override;
    void Form_Load() override;

private:
    bool OpenInPatient();
    void ShowInPatientInfo();
    void ShowPatientInfo();
    bool OpenOPDVisit();
    void ShowOutPatientInfo();
    void LoadOPDChargesList();
    void LoadOPDTotals();
    // The first parameter hides the member of the same name, so the body works on the number
    // passed in. The text in reason is handed back through the reference, beside the bool result.
    bool ConsolidateCharges(const QString &AdmissionNumber, const QString &OPDNumber, QString &reason);
    void cmdSearch_Click();
    void cmdOptions_Click(int Index);
};
