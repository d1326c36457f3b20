#pragma once
// Update Lumpsum Payment: the amount of one recorded lump-sum payment.

#include "platform/forms/Form.h"

#include <QLineEdit>
#include <QPushButton>

class frmUpdateLumpsum : public forms::Form {
    Q_OBJECT
public:
    frmUpdateLumpsum();

    forms::Ctl<QLineEdit> txtRefNum{this, "txtRefNum"};
    forms::Ctl<QLineEdit> txtAmount{this, "txtAmount"};
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};

    // The amount as sent: the leading number of the text (digits with at
    // most one point), "0" when it starts with none.
    static QString AmountArgument(const QString &text);

protected:
    void build() override;
    void Form_KeyPress(int &KeyAscii) override;

private:
    void txtRefNum_Validate(bool &Cancel);
    void optOptions_Click(int Index);
};
