#pragma once
// Verification prints by reference number: the OR verification or the
// payment allocation verification of one receipt.

#include "platform/forms/Form.h"

#include <QLineEdit>
#include <QPushButton>

class frmVerification : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString ReportType MEMBER ReportType)
public:
    frmVerification();

    QString ReportType;

    forms::Ctl<QLineEdit> txtRefNum{this, "txtRefNum"};
    forms::Ctl<QPushButton> cmdOK{this, "cmdOK"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

protected:
    void build() override;
    void Form_KeyPress(int &KeyAscii) override;

private:
    void cmdOK_Click();
};
