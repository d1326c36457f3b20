#pragma once
// Interest charging, first step: the account ("PERSONAL" for self-paying
// patients), the interest rate in percent and the discharge period. OK has
// the server stage the account's unpaid bills for the user and opens the
// interest list (frmInterest); this window closes when that one does.

#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

#include <optional>

class QDateEdit;
class QLineEdit;
class QPushButton;

class frmUnpaidBill : public forms::Form {
    Q_OBJECT
public:
    frmUnpaidBill();

    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::Ctl<QLineEdit> txtRate{this, "txtRate"};
    forms::Ctl<QDateEdit> dtpStartDate{this, "dtpStartDate"};
    forms::Ctl<QDateEdit> dtpEndDate{this, "dtpEndDate"};
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};

    // The number the text begins with (sign, digits, one decimal point;
    // "2.5%" is 2.5, "" and "%2" are 0), exactly.
    static Currency LeadingNumber(const QString &text);

    void txtAccount_Validate(int Index, bool &Cancel);
    void cmdFind_Click();
    void optOptions_Click(int Index);

protected:
    void build() override;
    void Form_Load() override;
};
