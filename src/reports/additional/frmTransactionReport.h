#pragma once
// The transactions of a period by revenue code, for the self-pay accounts,
// one company or one business class, detailed or as a class summary, each
// with its ledger-group summary. Closes when it prints.

#include "platform/forms/Form.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmTransactionReport : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString ReportType MEMBER ReportType)
public:
    frmTransactionReport();

    QString ReportType; // kept for callers; the window does not read it
    QString SignatoryTitle;

    forms::Ctl<QLabel> lblTitle{this, "lblTitle"};
    forms::Ctl<QLabel> lblSTitle{this, "lblSTitle"};
    forms::Ctl<QDateEdit> dtpBeginningDate{this, "dtpBeginningDate"};
    forms::Ctl<QDateEdit> dtpEndingDate{this, "dtpEndingDate"};
    forms::CtlArray<QRadioButton> optOption{this, "optOption"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::CtlArray<QLineEdit> txtClass{this, "txtClass"};
    forms::Ctl<QPushButton> cmdClass{this, "cmdClass"};
    forms::CtlArray<QLineEdit> txtCollector{this, "txtCollector"};
    forms::Ctl<QPushButton> cmdBuild{this, "cmdBuild"};
    forms::Ctl<QCheckBox> chkClassSum{this, "chkClassSum"};
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};

protected:
    void build() override;
    void Form_Load() override;

private:
    void optOption_Click(int Index);
    void optOptions_Click(int Index);
};
