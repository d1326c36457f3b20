#pragma once
// The account pair the invoicing windows share: the code box txtAccount(0),
// the find button cmdFind and the name box txtAccount(1) the pickers fill.

#include "platform/forms/Form.h"

#include <QLineEdit>
#include <QPushButton>

class InvoiceAccountForm : public forms::Form {
    Q_OBJECT
public:
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};

protected:
    // The label, the code box, the find button and the name box on one line at TOP.
    void addAccountBoxes(const QString &label, const QString &caption, int top, int codeLeft);
    // Looks the text up with the company or the business-class picker and
    // fills both boxes; when nothing is chosen, empties them, says "Account
    // Code does not exist..." and returns false.
    bool PickAccount(const QString &text, bool businessClass);
    // The find button: the code box's check runs on its text, as when the
    // user tabs out of it.
    virtual void cmdFind_Click();
    // The code box's check (leaving txtAccount(INDEX)); Cancel keeps the focus.
    virtual void txtAccount_Validate(int Index, bool &Cancel) = 0;
};
