#pragma once
// The head of credit and collection: name and title printed on notices,
// invoices and reports.

#include "platform/forms/Form.h"

#include <QLineEdit>
#include <QPushButton>

class frmARInfo : public forms::Form {
    Q_OBJECT
public:
    frmARInfo();

    forms::Ctl<QLineEdit> txtHead{this, "txtHead"};
    forms::Ctl<QLineEdit> txtTitle{this, "txtTitle"};
    forms::CtlArray<QPushButton> cmdOptions{this, "cmdOptions"};

protected:
    void build() override;
    void Form_Load() override;

private:
    void cmdOptions_Click(int Index);
};
