#pragma once
// The login dialog of the login component: user code and password.

#include "platform/forms/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class clsCurrentUser;

class frmLogin : public forms::Form {
    Q_OBJECT
public:
    frmLogin();

    // Set before showing: the component the login is for.
    clsCurrentUser *User = nullptr;

    forms::Ctl<QLabel> lblTitle{this, "lblTitle"};
    forms::Ctl<QLineEdit> txtUserCode{this, "txtUserCode"};
    forms::Ctl<QLineEdit> txtPassword{this, "txtPassword"};
    forms::Ctl<QPushButton> cmdOK{this, "cmdOK"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

protected:
    void build() override;
    void Form_Load() override;
    void Form_KeyPress(int &KeyAscii) override;

    // Zeros a password's characters in memory and empties the text.
    static void wipe(QString &text);

private:
    void cmdOK_Click();
};
