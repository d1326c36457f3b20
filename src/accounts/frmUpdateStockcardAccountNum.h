#pragma once
// Moves a pharmacy or CSR charge slip to another account: the slip is
// loaded by its reference number, the new account is checked, and every
// line of the slip is charged to it.

#include "platform/forms/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class frmUpdateStockcardAccountNum : public forms::Form {
    Q_OBJECT
public:
    frmUpdateStockcardAccountNum() = default;

    // Loads the account of the slip whose reference stands in txtRefNum.
    void LoadChargeslipAccount();
    // Empties every box.
    void ClearAll();

    forms::Ctl<QLineEdit> txtRefNum{this, "txtRefNum"};
    forms::Ctl<QLineEdit> txtCurrentAccount{this, "txtCurrentAccount"};
    forms::Ctl<QLineEdit> txtCurrentAccountName{this, "txtCurrentAccountName"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::CtlArray<QPushButton> cmdBuild{this, "cmdBuild"};
    forms::Ctl<QPushButton> cmdOK{this, "cmdOK"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

protected:
    void build() override;
    void Form_Load() override;

private:
    void txtAccount_Validate();
    void cmdOK_Click();

    QString m_loadedRef; // the slip whose account is shown
    bool m_verified = false;
    bool m_checking = false;
};
