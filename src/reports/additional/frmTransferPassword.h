#pragma once
// The password in front of the maintenance runs: the transfer of old
// transactions, the purging and the receivable recomputations. The right
// password opens the window of the run FormType names.

#include "platform/forms/Form.h"

class QLineEdit;
class QPushButton;

class frmTransferPassword : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString FormType MEMBER FormType)
public:
    frmTransferPassword();

    QString FormType; // compared exactly

    forms::Ctl<QLineEdit> txtPassword{this, "txtPassword"};
    forms::CtlArray<QPushButton> cmdOption{this, "cmdOption"};

    // True when the typed text, as the code box compares it, matches the Argon2id hash.
    static bool PasswordMatches(const QString &storedHash, const QString &typed);

protected:
    void build() override;
    void Form_Activate() override;

private:
    void cmdOption_Click(int Index);
};
