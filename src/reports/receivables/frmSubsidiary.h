#pragma once
// The subsidiary ledger of one company account: its unpaid or its fully
// paid bills; for client "HQTNB" limited to a period.

#include "platform/forms/Form.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmSubsidiary : public forms::Form {
    Q_OBJECT
public:
    frmSubsidiary();

    forms::CtlArray<QLabel> Label1{this, "Label1"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::CtlArray<QRadioButton> optOption{this, "optOption"};
    forms::Ctl<QDateEdit> dtStartDate{this, "dtStartDate"};
    forms::Ctl<QDateEdit> dtEndDate{this, "dtEndDate"};
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};

protected:
    void build() override;
    void Form_Load() override;

private:
    void optOptions_Click(int Index);
};
