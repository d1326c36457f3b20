#pragma once
// Prints a charge slip again from its reference number; stays open for the
// next one.

#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frmReprintSlip : public forms::Form {
    Q_OBJECT
public:
    frmReprintSlip();

    forms::Ctl<QLabel> lblTitle{this, "lblTitle"};
    forms::Ctl<QLabel> lblSTitle{this, "lblSTitle"};
    forms::CtlArray<QLabel> Label3{this, "Label3"};
    forms::Ctl<QLineEdit> txtRefNum{this, "txtRefNum"};
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};

protected:
    void build() override;

private:
    void optOptions_Click(int Index);
};
