#pragma once
// The collection notice of one admission: first, second and third
// collection notices, the final notice, the demand letter and the reminder
// letter. It opens on the notice due next by the record of notices sent,
// loads the stored notice of the chosen kind (or offers defaults), and
// "Save" saves it, prints it and records the first or second sending.

#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

#include <QString>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmReminderLetter : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString PatientName MEMBER PatientName)
    Q_PROPERTY(QString Address1 MEMBER Address1)
    Q_PROPERTY(QString Address2 MEMBER Address2)
    Q_PROPERTY(Currency HospitalBill MEMBER HospitalBill)
    Q_PROPERTY(QString AdmissionNumber MEMBER AdmissionNumber)
    Q_PROPERTY(QString ConfinementDate MEMBER ConfinementDate)
    Q_PROPERTY(QString LastName MEMBER LastName)

public:
    frmReminderLetter() = default;

    QString PatientName;
    QString Address1; // the patient's first address line, not the hospital's
    QString Address2;
    Currency HospitalBill;
    QString AdmissionNumber;
    QString ConfinementDate;
    QString LastName;

    // The kind code of the chosen notice ("1" to "5"); empty until one is chosen.
    QString NoticeKind;

    // Saves the notice on screen; false when refused (nothing saved).
    bool SaveNotice();

    forms::Ctl<QLabel> lblAdmissionNum{this, "lblAdmissionNum"};
    forms::Ctl<QLabel> lblPatientName{this, "lblPatientName"};
    forms::Ctl<QLabel> lblConfinement{this, "lblConfinement"};
    forms::Ctl<QLineEdit> txtPayeeName{this, "txtPayeeName"};
    forms::Ctl<QLineEdit> txtAddress1{this, "txtAddress1"};
    forms::Ctl<QLineEdit> txtAddress2{this, "txtAddress2"};
    forms::Ctl<QDateEdit> txtDueDate{this, "txtDueDate"};
    forms::Ctl<QDateEdit> txtNoticeDate{this, "txtNoticeDate"};
    forms::Ctl<QLineEdit> txtSettlement{this, "txtSettlement"};
    forms::Ctl<QDateEdit> txtTotalAmountAsof{this, "txtTotalAmountAsof"};
    forms::Ctl<QDateEdit> txtInterestFrom{this, "txtInterestFrom"};
    forms::Ctl<QLineEdit> txtAmount{this, "txtAmount"};
    forms::Ctl<QDateEdit> txtAccountAsOf{this, "txtAccountAsOf"};
    forms::Ctl<QLineEdit> txtInterest{this, "txtInterest"};
    forms::Ctl<QLineEdit> txtTotalAmount{this, "txtTotalAmount"};
    forms::Ctl<QDateEdit> txtInterestTo{this, "txtInterestTo"};
    forms::Ctl<QGroupBox> fraNotice{this, "fraNotice"};
    forms::Ctl<QGroupBox> fraDoctors{this, "fraDoctors"};
    forms::CtlArray<QRadioButton> optReminderOption{this, "optReminderOption"};
    forms::CtlArray<QLineEdit> txtFileValue{this, "txtFileValue"};
    forms::CtlArray<QPushButton> cmdOptions{this, "cmdOptions"};

protected:
    void build() override;
    void Form_Load() override;

private:
    void optReminderOption_Click(int Index);
    void ShowNoticeFields(const QString &Layout);
    void LoadNotice(int Index, const QString &Kind);
    void LoadProfessionalFees();
    void cmdOptions_Click(int Index);
    void PrintNotice();
    void txtAmount_Validate(bool &Cancel);
    void txtInterest_Validate(bool &Cancel);
    void txtNoticeDate_Validate(bool &Cancel);
    void ShowTotal();
    void placeButtons(int Top);
};
