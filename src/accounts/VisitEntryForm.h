#pragma once
// What the account-number update and the zoning entry share: the two
// hand-over numbers (a new hand-over while the window is open refills it, so
// a save always acts on the visit shown), the patient's name and address
// frames, and the question before leaving without saving.

#include "platform/forms/Form.h"

#include <QLineEdit>

class clsPatient;

class VisitEntryForm : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString HospNum MEMBER HospNum NOTIFY handOverChanged)
    Q_PROPERTY(QString AdmissionNumber MEMBER AdmissionNumber NOTIFY handOverChanged)
public:
    VisitEntryForm();

    QString HospNum;
    QString AdmissionNumber;

    forms::Ctl<QLineEdit> txtHospNum{this, "txtHospNum"};
    forms::CtlArray<QLineEdit> txtPatientName{this, "txtPatientName"};
    forms::CtlArray<QLineEdit> txtAddress{this, "txtAddress"};

    // The admission the window shows (and Save writes).
    QString shownAdmission() const { return m_shownAdm; }

signals:
    void handOverChanged();

protected:
    void Form_Load() override;
    // Fills every box for the hand-over numbers, which are the shown ones
    // by then.
    virtual void fill() = 0;

    // The "Patient's Name" and "Patient's Address" frames, from `top` down.
    void addNameAndAddress(int top);
    // The patient's address; with a hospital number handed over, also the
    // number (`hospNum`) and the name.
    void showPatient(const clsPatient &p, const QString &hospNum);
    // "Are you sure you want to exit w/o saving?"; closes on Yes.
    void confirmExit();

    QString m_shownHosp, m_shownAdm;

private:
    void refillForHandOver();
};
