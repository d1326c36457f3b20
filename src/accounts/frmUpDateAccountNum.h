#pragma once
// Account number update: replaces the payer account of one admission or
// consultation, then refreshes its receivable record. Opened non-modally:
// a new hand-over while it is open refills it, so Save always acts on the
// visit shown.

#include "accounts/VisitEntryForm.h"

#include <QLineEdit>
#include <QPushButton>

class frmUpDateAccountNum : public VisitEntryForm {
    Q_OBJECT
public:
    frmUpDateAccountNum();

    forms::Ctl<QLineEdit> txtAccountNum{this, "txtAccountNum"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QPushButton> cmdBuild{this, "cmdBuild"};
    forms::CtlArray<QLineEdit> txtGuarantor{this, "txtGuarantor"};
    forms::Ctl<QLineEdit> txtRoom{this, "txtRoom"};
    forms::Ctl<QLineEdit> txtIDNum{this, "txtIDNum"};
    forms::Ctl<QLineEdit> txtAdmDate{this, "txtAdmDate"};
    forms::Ctl<QLineEdit> txtDcrDate{this, "txtDcrDate"};
    forms::Ctl<QLineEdit> txtCompany{this, "txtCompany"};
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};

protected:
    void build() override;

private:
    void fill() override;
    void txtAccount_Validate(bool &Cancel);
    void optOptions_Click(int Index);
    bool save();

    bool m_verified = false;
    bool m_checking = false;
};
