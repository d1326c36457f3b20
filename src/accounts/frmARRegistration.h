#pragma once
// Beginning balance: registers a receivable account for a visit not yet in
// the system (a new patient, or one found in the master file) with its
// opening charges, the hospital bill and each doctor's fee, in one
// transaction.

#include "lookup/ctlGrid.h"
#include "platform/forms/Form.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

class frmARRegistration : public forms::Form {
    Q_OBJECT
public:
    frmARRegistration();

    // True when the text is blank (or the empty mask) and blanks are
    // allowed, or when it is a date within the bounds ("yyyy/mm/dd"
    // comparison; a blank or invalid bound leaves that side open).
    bool ValidateDate(const QString &DateText, const QString &LowerBound, const QString &UpperBound,
                      bool AllowEmpty);
    // Empties the doctors' fee grid and sets it up again.
    void ClearDetails();

    // The numbers of the last save attempt (tests and the title read them).
    QString hospitalNumber() const { return m_hospNum; }
    QString admissionNumber() const { return m_idNum; }

    forms::Ctl<QLabel> lblTitle{this, "lblTitle"};
    forms::Ctl<QLabel> lblSTitle{this, "lblSTitle"};
    forms::Ctl<QLineEdit> txtHospNum{this, "txtHospNum"};
    forms::CtlArray<QLineEdit> txtPatientName{this, "txtPatientName"};
    forms::CtlArray<QPushButton> cmdBuild{this, "cmdBuild"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QDateEdit> dtpAdmDate{this, "dtpAdmDate"};
    forms::Ctl<QDateEdit> dtpDcrDate{this, "dtpDcrDate"};
    forms::Ctl<QComboBox> cboPatientType{this, "cboPatientType"};
    forms::Ctl<QComboBox> cboCivilStatus{this, "cboCivilStatus"};
    forms::CtlArray<QRadioButton> optSex{this, "optSex"};
    forms::Ctl<QLineEdit> txtBirthDate{this, "txtBirthDate"};
    forms::Ctl<QLineEdit> txtAge{this, "txtAge"};
    forms::CtlArray<QLineEdit> txtAddress{this, "txtAddress"};
    forms::Ctl<QLineEdit> txtZipCode{this, "txtZipCode"};
    forms::Ctl<QLineEdit> txtBirthPlace{this, "txtBirthPlace"};
    forms::CtlArray<QLineEdit> txtNationality{this, "txtNationality"};
    forms::CtlArray<QLineEdit> txtReligion{this, "txtReligion"};
    forms::Ctl<QLineEdit> txtSSSNum{this, "txtSSSNum"};
    forms::Ctl<QLineEdit> txtAmount{this, "txtAmount"};
    forms::Ctl<ctlGrid> grdProfFee{this, "grdProfFee"};
    forms::CtlArray<QPushButton> cmdOptions{this, "cmdOptions"};

protected:
    void build() override;
    void Form_Load() override;

private:
    void InitializeFeeGrid();
    bool SearchDoctor(const QString &text);
    void LoadMasterPatient();
    bool ValidateEntries();
    bool IsAdmissionDateInvalid();
    bool PostOpeningCharges();
    void duplicateSearch();
    void txtPatientName_Validate(int Index, bool &Cancel);
    void txtAccount_Validate(bool &Cancel);
    void codeValidate(int kind, bool &Cancel);
    void txtBirthDate_Validate(bool &Cancel);
    void txtAge_Validate(bool &Cancel);
    void txtAmount_Validate(bool &Cancel);
    void grid_ValidateEntry(bool &Cancel);
    void grid_AfterValidate();
    void cmdOptions_Click(int Index);
    void save();
    QString admissionDateText();
    QString dischargeDateText();

    QString m_hospNum;
    QString m_idNum;
};
