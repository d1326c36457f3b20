#pragma once
// Manual posting of receivables: the receivable entry of one admission or
// consultation (payer, guarantor, discharge and due dates, credit line),
// saved in one call inside a transaction. "NEW" registers a new
// consultation under a number drawn when Save's checks have passed.

#include "platform/forms/Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class frmManualPosting : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString HospNum MEMBER HospNum)
    Q_PROPERTY(QString AdmissionNumber MEMBER AdmissionNumber)
public:
    frmManualPosting();

    QString HospNum;
    QString AdmissionNumber;

    forms::Ctl<QLabel> lblTitle{this, "lblTitle"};
    forms::Ctl<QLabel> lblSTitle{this, "lblSTitle"};
    forms::Ctl<QLineEdit> txtHospNum{this, "txtHospNum"};
    forms::Ctl<QLineEdit> txtIDNum{this, "txtIDNum"};
    forms::Ctl<QLineEdit> txtRoom{this, "txtRoom"};
    forms::Ctl<QLineEdit> txtAdmDate{this, "txtAdmDate"};
    forms::Ctl<QLineEdit> txtBillingDate{this, "txtBillingDate"};
    forms::Ctl<QLineEdit> txtDcrDate{this, "txtDcrDate"};
    forms::Ctl<QLineEdit> txtDueDate{this, "txtDueDate"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::CtlArray<QPushButton> cmdBuild{this, "cmdBuild"};
    forms::Ctl<QLineEdit> txtCreditLimit{this, "txtCreditLimit"};
    forms::Ctl<QLineEdit> txtCheck{this, "txtCheck"};
    forms::Ctl<QLineEdit> txtLOA{this, "txtLOA"};
    forms::Ctl<QLineEdit> txtCard{this, "txtCard"};
    forms::CtlArray<QLabel> lblCreditLimit{this, "lblCreditLimit"};
    forms::CtlArray<QLineEdit> txtGuarantor{this, "txtGuarantor"};
    forms::CtlArray<QLineEdit> txtPatientName{this, "txtPatientName"};
    forms::CtlArray<QLineEdit> txtAddress{this, "txtAddress"};
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};

    // The number the last save wrote (the drawn one for "NEW").
    QString savedNumber() const { return m_number; }

protected:
    void build() override;
    void Form_Load() override;

private:
    void fillInPatient();
    void fillOutPatient();
    void fillMaster();
    void fillCreditLine();
    void fillDueDate(const QDateTime &discharge);
    void amountsChanged();
    void txtAccount_Validate(bool &Cancel);
    void txtDcrDate_Validate(bool &Cancel);
    void txtDueDate_Validate(bool &Cancel);
    bool checkBeforeSave();
    bool amountsAreNumbers();
    bool save();
    void optOptions_Click(int Index);

    QString m_number; // the number to save
    QString m_age;    // read at load, sent with the save
};
