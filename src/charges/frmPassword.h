#pragma once
// The supervisor's password in front of package editing: the right password
// grants ModifyPackageGranted and tells its opener through Granted.

#include "platform/forms/Form.h"

#include <functional>

class QLineEdit;
class QPushButton;

class frmPassword : public forms::Form {
    Q_OBJECT
public:
    frmPassword();

    forms::Ctl<QLineEdit> txtPassword{this, "txtPassword"};
    forms::Ctl<QPushButton> cmdOK{this, "cmdOK"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

    // Called once the right password is typed (the opener shows its note).
    std::function<void()> Granted;

    // True when TYPED, as the code box compares it, matches the stored hash. The clear text
    // lives only in a buffer that is wiped before this returns.
    static bool PasswordMatches(const QString &storedHash, const QString &typed);

protected:
    void build() override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void CheckPassword();
};
