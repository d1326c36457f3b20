#pragma once
// The certification of one admission: patient, confinement dates, the bill
// and fees (subreports) and a closing text the user may edit.

#include "platform/forms/Form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmCertification : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString AdmissionNumber MEMBER AdmissionNumber)
    Q_PROPERTY(QString Address MEMBER Address)
    Q_PROPERTY(QString PatientName MEMBER PatientName)
    Q_PROPERTY(QString AdmDate MEMBER AdmDate)
    Q_PROPERTY(QString dcrDate MEMBER dcrDate)
    Q_PROPERTY(QString Sex MEMBER Sex)
public:
    frmCertification() { setKeyRules(forms::EscCloses); }

    QString AdmissionNumber;
    QString Address;
    QString PatientName;
    QString AdmDate;
    QString dcrDate;
    QString Sex;

    // The closing sentence the box starts with.
    static QString DefaultText();

    forms::Ctl<QLabel> lblTitle{this, "lblTitle"};
    forms::Ctl<QLabel> lblSTitle{this, "lblSTitle"};
    forms::Ctl<QPlainTextEdit> txtAdditionalText{this, "txtAdditionalText"};
    forms::CtlArray<QPushButton> cmdOptions{this, "cmdOptions"};

protected:
    void build() override;
    void Form_Load() override;

private:
    void cmdOptions_Click(int Index);
};
