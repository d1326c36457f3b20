#pragma once
// Account number update: replaces the payer account of one admission or
// consultation, then refreshes its receivable record. Opened non-modally:
// a new hand-over while it is open refills it, so Save always acts on the
// visit shown.

#include "platform/forms/Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class frmUpDateAccountNum : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString HospNum MEMBER HospNum NOTIFY handOverChanged)
    Q_PROPERTY(QString AdmissionNumber MEMBER AdmissionNumber NOTIFY handOverChanged)
public:
    frmUpDateAccountNum();

    QString HospNum;
    QString AdmissionNumber;

    forms::Ctl<QLineEdit> txtHospNum{this, "txtHospNum"};
    forms::Ctl<QLineEdit> txtAccountNum{this, "txtAccountNum"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QPushButton> cmdBuild{this, "cmdBuild"};
    forms::CtlArray<QLineEdit> txtGuarantor{this, "txtGuarantor"};
    forms::Ctl<QLineEdit> txtRoom{this, "txtRoom"};
    forms::Ctl<QLineEdit> txtIDNum{this, "txtIDNum"};
    forms::Ctl<QLineEdit> txtAdmDate{this, "txtAdmDate"};
    forms::Ctl<QLineEdit> txtDcrDate{this, "txtDcrDate"};
    forms::Ctl<QLineEdit> txtCompany{this, "txtCompany"};
    forms::CtlArray<QLineEdit> txtPatientName{this, "txtPatientName"};
    forms::CtlArray<QLineEdit> txtAddress{this, "txtAddress"};
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};

    // The admission the window shows (and Save writes).
    QString shownAdmission() const { return m_shownAdm; }

signals:
    void handOverChanged();

protected:
    void build() override;
    void Form_Load() override;

private:
    void fill();
    void refillForHandOver();
    void txtAccount_Validate(bool &Cancel);
    void optOptions_Click(int Index);
    bool save();

    QString m_shownHosp, m_shownAdm;
    bool m_verified = false;
    bool m_checking = false;
};
