#pragma once
// Zoning entry: assigns an admission or consultation to a barangay zone for
// collection work, with its discharge date and bill totals. Opened
// non-modally: a new hand-over while it is open refills it.

#include "platform/forms/Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class frmZoningEntry : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString HospNum MEMBER HospNum NOTIFY handOverChanged)
    Q_PROPERTY(QString AdmissionNumber MEMBER AdmissionNumber NOTIFY handOverChanged)
public:
    frmZoningEntry();

    QString HospNum;
    QString AdmissionNumber;

    forms::Ctl<QLineEdit> txtIDNum{this, "txtIDNum"};
    forms::Ctl<QLineEdit> txtAccountNum{this, "txtAccountNum"};
    forms::Ctl<QLineEdit> txtHospNum{this, "txtHospNum"};
    forms::Ctl<QLineEdit> txtAdmDate{this, "txtAdmDate"};
    forms::Ctl<QLineEdit> txtDcrDate{this, "txtDcrDate"};
    forms::Ctl<QLineEdit> txtHospitalBill{this, "txtHospitalBill"};
    forms::Ctl<QLineEdit> txtMedicalFee{this, "txtMedicalFee"};
    forms::CtlArray<QLineEdit> txtPatientName{this, "txtPatientName"};
    forms::CtlArray<QLineEdit> txtAddress{this, "txtAddress"};
    forms::CtlArray<QLineEdit> txtBarangay{this, "txtBarangay"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};

    QString shownAdmission() const { return m_shownAdm; }

signals:
    void handOverChanged();

protected:
    void build() override;
    void Form_Load() override;

private:
    void fill();
    void refillForHandOver();
    void fillPatient(const class clsPatient &p);
    void txtBarangay_Validate(bool &Cancel);
    void optOptions_Click(int Index);

    QString m_shownHosp, m_shownAdm;
};
