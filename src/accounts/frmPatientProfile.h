/*
 * Groups a form's input boxes, buttons and validation handlers around one hospital number. Other
 * code hands that number in through the HospNum property. The control members are handles that are
 * given this form and a widget name, so the string has to match the name the widget is added
 * under.
 */
#pragma once
// One record of the patient master file (a patient or a company kept
// there): created under a typed hospital number or edited, with its
// linked patient number.

#include "platform/forms/Form.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

class frmPatientProfile : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString HospNum MEMBER HospNum)
public:
    frmPatientProfile();

    // Also exposed as a Qt property, so a caller can set it by name without including this class.
    // MEMBER without NOTIFY means that no signal announces a change.
    QString HospNum;

    forms::Ctl<QLineEdit> txtHospNum{this, "txtHospNum"};
    forms::Ctl<QLineEdit> txtLinkNum{this, "txtLinkNum"};
    forms::CtlArray<QLineEdit> txtPatientName{this, "txtPatientName"};
    forms::CtlArray<QLineEdit> txtAddress{this, "txtAddress"};
    forms::Ctl<QLineEdit> txtZipCode{this, "txtZipCode"};
    forms::Ctl<QLineEdit> txtBirthDate{this, "txtBirthDate"};
    forms::Ctl<QLineEdit> txtBirthPlace{this, "txtBirthPlace"};
    forms::CtlArray<QRadioButton> optSex{this, "optSex"};
    forms::Ctl<QComboBox> cboCivilStatus{this, "cboCivilStatus"};
    forms::CtlArray<QLineEdit> txtNationality{this, "txtNationality"};
    forms::CtlArray<QLineEdit> txtReligion{this, "txtReligion"};
    forms::Ctl<QLineEdit> txtSpouseName{this, "txtSpouseName"};
    forms::Ctl<QLineEdit> txtFathersName{this, "txtFathersName"};
    forms::Ctl<QLineEdit> txtMothersName{this, "txtMothersName"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QLineEdit> txtSSSNum{this, "txtSSSNum"};
    forms::CtlArray<QPushButton> cmdBuild{this, "cmdBuild"};
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};

    // A date mask with nothing typed: two blanks, slash, two blanks, slash, four blanks, ten
    // characters like 12/31/1999. A blank masked box therefore differs from an empty string, and
    // isEmpty() on such text is false.
    static const QString EmptyDate; // "  /  /    "

protected:
    void build() override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    bool FillFromRecord(bool opening);
    void LoadPickedProfile();
    bool ValidateProfile();
    bool SaveProfile();
    void optOptions_Click(int Index);
    void cmdBuild_Click(int Index);
    void txtHospNum_Validate(bool &Cancel);
    void txtBirthDate_Validate(bool &Cancel);
    void CodeValidate(int which, bool &Cancel);
    void txtAccount_Validate(bool &Cancel);

    bool m_browse = false;
    // Town and province of a zip code picked here; the record's own otherwise.
    bool m_addressPicked = false;
    QString m_town, m_province;
};
