#pragma once
// The collectors' assigned areas: the open accounts of a report period in
// one barangay's zone (or every zone) from a balance up.

#include "platform/forms/Form.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class frmReportCollectorArea : public forms::Form {
    Q_OBJECT
public:
    frmReportCollectorArea();

    forms::Ctl<QLabel> lblTitle{this, "lblTitle"};
    forms::CtlArray<QDateEdit> dtpPeriod{this, "dtpPeriod"};
    forms::CtlArray<QLineEdit> txtBarangay{this, "txtBarangay"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::Ctl<QLineEdit> txtBalanceLimit{this, "txtBalanceLimit"};
    forms::Ctl<QPushButton> cmdOK{this, "cmdOK"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

protected:
    void build() override;
    void Form_Load() override;

private:
    void txtBarangay_Validate(bool &Cancel);
    void txtBalanceLimit_Validate(bool &Cancel);
    void cmdOK_Click();
};
