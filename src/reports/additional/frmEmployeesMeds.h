#pragma once
// The medicine benefits of the employees' accounts (business class "S"):
// a summary of every account, a summary per year, or one account for a
// year with its signatory. Stays open for the next print.

#include "platform/forms/Form.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmEmployeesMeds : public forms::Form {
    Q_OBJECT
public:
    frmEmployeesMeds();

    QString SignatoryTitle; // the title of the signatory in txtCollector, with its boxes

    forms::Ctl<QLabel> lblTitle{this, "lblTitle"};
    forms::Ctl<QLabel> lblSTitle{this, "lblSTitle"};
    forms::CtlArray<QRadioButton> optOption{this, "optOption"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::CtlArray<QLineEdit> txtCollector{this, "txtCollector"};
    forms::Ctl<QPushButton> cmdBuild{this, "cmdBuild"};
    forms::Ctl<QDateEdit> dtpReportYear{this, "dtpReportYear"};
    forms::CtlArray<QPushButton> cmdOptions{this, "cmdOptions"};

protected:
    void build() override;
    void Form_Load() override;

private:
    void checkAccount(bool &Cancel);
    void cmdOptions_Click(int Index);
};
