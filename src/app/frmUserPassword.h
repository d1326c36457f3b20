#pragma once
// The password window in front of the user-settings window: the typed text
// is checked against the stored hash of the receivable password.

#include "platform/forms/Form.h"

class QLineEdit;

class frmUserPassword : public forms::Form {
    Q_OBJECT
public:
    frmUserPassword();

    forms::Ctl<QLineEdit> txtPassword{this, "txtPassword"};

    // True when `typed` matches the Argon2id hash `storedHash`.
    static bool PasswordMatches(const QString &storedHash, const QString &typed);

protected:
    void build() override;
    void Form_Activate() override;

private:
    void txtPassword_KeyPress(int &KeyAscii);
};
