/*
 * Declares the form whose two public keys choose the admission to show, while the private methods
 * load it, look up the approver and save.
 */
#pragma once
// Credit investigation file: the remark and approver of one in-patient
// admission.

#include "platform/forms/Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class frmCIFile : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString HospNum MEMBER HospNum)
    Q_PROPERTY(QString AdmissionNumber MEMBER AdmissionNumber)
public:
    frmCIFile();

    // Set both before the form loads. As Qt properties they can also be set by name.
    QString HospNum;
    QString AdmissionNumber;

    // Each handle carries the name under which build() adds the control, so the two strings must
    // stay equal.
    forms::Ctl<QLineEdit> txtHospNum{this, "txtHospNum"};
    forms::Ctl<QLineEdit> txtIDNum{this, "txtIDNum"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::CtlArray<QLineEdit> txtPatientName{this, "txtPatientName"};
    forms::Ctl<QLineEdit> txtRemark{this, "txtRemark"};
    forms::CtlArray<QLineEdit> txtApproved{this, "txtApproved"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::Ctl<QPushButton> cmdSave{this, "cmdSave"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

protected:
    void build() override;
    void Form_Load() override;

private:
    bool OpenAdmissionRecord();
    void ShowAdmission();
    void loadStoredApprover();
    void txtApproved_Validate();
    void cmdSave_Click();
};
