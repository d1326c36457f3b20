/*
 * Declares a window driven by its controls' events, where validate handlers check each field and a
 * bool passed by reference tells the form to hold the focus.
 */
#pragma once
// OR Data Correction Entry: an official receipt's collector, payer account
// and OR date, written back in one transaction.

#include "platform/forms/Form.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

class frmORDataCorrection : public forms::Form {
    Q_OBJECT
public:
    frmORDataCorrection();

    forms::Ctl<QLineEdit> txtORNum{this, "txtORNum"};
    forms::Ctl<QDateEdit> txtORDate{this, "txtORDate"};
    // Index 0 is the code box, index 1 the read-only name; txtCollector is built the same way.
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::CtlArray<QLineEdit> txtCollector{this, "txtCollector"};
    forms::CtlArray<QPushButton> cmdBuild{this, "cmdBuild"};
    // Index 0 saves, index 1 cancels.
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};

protected:
    void build() override;
    void Form_Load() override;
    void Form_KeyPress(int &KeyAscii) override;

private:
    bool LoadReceipt(const QString &ORNum);
    void txtORNum_Validate(bool &Cancel);
    void txtAccount_Validate(bool &Cancel);
    void txtCollector_Validate(bool &Cancel);
    void txtORDate_Validate(bool &Cancel);
    void cmdBuild_Click(int Index);
    void optOptions_Click(int Index);
};
