#pragma once
// Address, contact, family, employer and blocklist details of one patient
// master record. The caller gives the hospital number (InitializeParms) and
// shows the window with LoadForm.

#include "platform/forms/Form.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

class frmPatientMasterFileInfo : public forms::Form {
    Q_OBJECT
public:
    frmPatientMasterFileInfo();

    // Called by name from the ledger.
    Q_INVOKABLE void InitializeParms(const QString &pstrHospNum);
    Q_INVOKABLE void LoadForm();

    forms::Ctl<QLineEdit> txtStreet{this, "txtStreet"};
    forms::Ctl<QLineEdit> txtBirthDate{this, "txtBirthDate"};
    forms::Ctl<QLineEdit> txtTown{this, "txtTown"};
    forms::Ctl<QCheckBox> chkBlockListed{this, "chkBlockListed"};
    forms::Ctl<QRadioButton> optMale{this, "optMale"};
    forms::Ctl<QRadioButton> optFemale{this, "optFemale"};
    forms::Ctl<QPushButton> cmdSave{this, "cmdSave"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};
    forms::Ctl<QPushButton> cmdSearchZipCode{this, "cmdSearchZipCode"};

    QString HospNum() const { return m_hospNum; }
    QString ZipCode() const { return m_zipCode; }

protected:
    void build() override;
    void Form_Load() override;
    void Form_KeyDown(int &KeyCode, Qt::KeyboardModifiers Shift) override;

private:
    void LoadMasterFileInfo();
    bool SaveMasterFileInfo();
    void cmdSearchZipCode_Click();

    QString m_hospNum;
    QString m_zipCode;
};
