#pragma once
// The aging window: detailed, hospital, summary and employees' aging, the
// receivable schedule by age and the summary of patients with diagnosis;
// re-laid out by the main window (InitializefrmAging) it prints the summary
// of accounts with its remarks per report date and its cut-off types.

#include "platform/forms/Form.h"

class Statement;

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

class frmAging : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString ReportType MEMBER ReportType)
public:
    frmAging();

    QString ReportType; // compared upper-cased; kept while unloaded

    forms::Ctl<QLabel> lblTitle{this, "lblTitle"};
    forms::Ctl<QLabel> lblSTitle{this, "lblSTitle"};
    forms::Ctl<QGroupBox> Frame1{this, "Frame1"};
    forms::Ctl<QGroupBox> Frame2{this, "Frame2"};
    forms::CtlArray<QLabel> Label1{this, "Label1"};
    forms::CtlArray<QDateEdit> dtpPeriod{this, "dtpPeriod"};
    forms::Ctl<QCheckBox> chkNewFormat{this, "chkNewFormat"};
    forms::Ctl<QCheckBox> chkWAdd{this, "chkWAdd"};
    forms::Ctl<QCheckBox> chkWithCutoff{this, "chkWithCutoff"};
    forms::Ctl<QCheckBox> chkWithPF{this, "chkWithPF"};
    forms::CtlArray<QRadioButton> optOption{this, "optOption"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::CtlArray<QLineEdit> txtClass{this, "txtClass"};
    forms::Ctl<QPushButton> cmdClass{this, "cmdClass"};
    forms::Ctl<QLabel> lblBalance{this, "lblBalance"};
    forms::Ctl<QLineEdit> txtBalance{this, "txtBalance"};
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};
    forms::Ctl<QGroupBox> fraRemarks{this, "fraRemarks"};
    forms::Ctl<QTextEdit> txtRemarks{this, "txtRemarks"};
    forms::Ctl<QGroupBox> fraCutOffType{this, "fraCutOffType"};
    forms::Ctl<QRadioButton> optPayment{this, "optPayment"};
    forms::Ctl<QRadioButton> optNone{this, "optNone"};
    forms::Ctl<QRadioButton> optTrans{this, "optTrans"};

    // The SQL text of the remarks of a report date ("MM/dd/yyyy").
    static Statement RemarksQuery(const QString &reportDate);

protected:
    void build() override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void optOption_Click(int Index);
    void txtBalance_Validate(bool &Cancel);
    void dtpPeriod_Change(int Index);
    void optOptions_Click(int Index);
    void printAging();
    void printSummaryOfAccounts();
};
