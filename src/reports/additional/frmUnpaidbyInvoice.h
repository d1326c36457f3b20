#pragma once
// Unpaid bills per invoice: the summary of unpaid bills of one company
// account over all its statements or for one, the statement picked in the
// invoice-reprint window; offers the prepared report as an Excel file.

#include "platform/forms/Form.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

class frmUnpaidbyInvoice : public forms::Form {
    Q_OBJECT
public:
    frmUnpaidbyInvoice();

    forms::Ctl<QRadioButton> optAll{this, "optAll"};
    forms::Ctl<QRadioButton> optByInvoice{this, "optByInvoice"};
    forms::Ctl<QLineEdit> txtAccountNum{this, "txtAccountNum"};
    forms::Ctl<QLineEdit> txtAccountName{this, "txtAccountName"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::Ctl<QLineEdit> txtInvoice{this, "txtInvoice"};
    forms::Ctl<QPushButton> cmdAccountOK{this, "cmdAccountOK"};
    forms::Ctl<QPushButton> cmdAccountCancel{this, "cmdAccountCancel"};

protected:
    void build() override;

private:
    void optAll_Click();
    void optByInvoice_Click();
    void cmdAccountOK_Click();
};
