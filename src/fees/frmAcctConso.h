#pragma once
// The consolidated accounting report of the doctors' fee disbursements (the
// bank copy) for one remittance date and report period, detailed or
// summarised, optionally grouped by withholding tax.

#include "platform/forms/Form.h"

class QCheckBox;
class QDateEdit;
class QPushButton;
class QRadioButton;

class frmAcctConso : public forms::Form {
    Q_OBJECT
public:
    frmAcctConso() = default;

    forms::CtlArray<QDateEdit> dtpReportDate{this, "dtpReportDate"};
    forms::Ctl<QRadioButton> optDetailed{this, "optDetailed"};
    forms::Ctl<QRadioButton> optSummary{this, "optSummary"};
    forms::Ctl<QCheckBox> chkGroupbyTax{this, "chkGroupbyTax"};
    forms::Ctl<QPushButton> cmdSave{this, "cmdSave"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

    void cmdSave_Click();
    void cmdCancel_Click();

protected:
    void build() override;
    void Form_Load() override;
};
