#pragma once
// The refunds of a company account (or every account), over all dates or a
// period, in voucher order or by discharge date. Stays open for the next print.

#include "platform/forms/Form.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class frmRefund : public forms::Form {
    Q_OBJECT
public:
    frmRefund();

    QString CertifierTitle; // the signatory's title, with its boxes

    forms::Ctl<QLabel> lblTitle{this, "lblTitle"};
    forms::Ctl<QLabel> lblSTitle{this, "lblSTitle"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::CtlArray<QLineEdit> txtCollector{this, "txtCollector"};
    forms::Ctl<QPushButton> cmdBuild{this, "cmdBuild"};
    forms::Ctl<QCheckBox> chkDateRange{this, "chkDateRange"};
    forms::Ctl<QCheckBox> chkSort{this, "chkSort"};
    forms::CtlArray<QLabel> Label1{this, "Label1"};
    forms::CtlArray<QDateEdit> dtpPeriod{this, "dtpPeriod"};
    forms::Ctl<QLabel> Label3{this, "Label3"};
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};

protected:
    void build() override;
    void Form_Load() override;

private:
    void optOptions_Click(int Index);
};
