#pragma once
// One window behind the company statements ("I", "O", "A" in seven layouts),
// the aging of one account ("C" to "G") and the transmittal (endorsement)
// summaries and details per user.

#include "reports/common/ReportWindow.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmStatementOfAccounts : public reportkit::PeriodWindow {
    Q_OBJECT
    Q_PROPERTY(QString ReportType MEMBER ReportType)
    Q_PROPERTY(QString CertifierTitle MEMBER CertifierTitle)
public:
    frmStatementOfAccounts();

    QString ReportType;     // stored as passed; compared upper-cased at OK
    QString CertifierTitle; // the signatory's title, with its boxes

    forms::Ctl<QLabel> lblTitle{this, "lblTitle"};
    forms::Ctl<QLabel> lblSTitle{this, "lblSTitle"};
    forms::Ctl<QGroupBox> Frame2{this, "Frame2"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::CtlArray<QRadioButton> optOption{this, "optOption"};
    forms::CtlArray<QLabel> Lable1{this, "Lable1"};
    forms::CtlArray<QLineEdit> txtCollector{this, "txtCollector"};
    forms::CtlArray<QPushButton> cmdBuild{this, "cmdBuild"};
    forms::Ctl<QCheckBox> chkVarnok{this, "chkVarnok"};
    forms::Ctl<QCheckBox> chkVarnokDetails{this, "chkVarnokDetails"};
    forms::Ctl<QCheckBox> chkCutOff{this, "chkCutOff"};
    forms::Ctl<QCheckBox> chkSDSummary{this, "chkSDSummary"};
    forms::Ctl<QCheckBox> chkNRQFormat{this, "chkNRQFormat"};
    forms::Ctl<QGroupBox> Frame3{this, "Frame3"};
    forms::CtlArray<QRadioButton> optUserOption{this, "optUserOption"};
    forms::CtlArray<QLineEdit> txtUserID{this, "txtUserID"};
    forms::Ctl<QPushButton> cmdUser{this, "cmdUser"};
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};

    // The statement template of the check boxes' states, tested in order.
    static QString StatementTemplate(bool nrqFormat, bool sdSummary, bool cutOff, bool varnok, bool varnokDetails);

protected:
    void build() override;
    void Form_Load() override;

private:
    void txtUserID_Validate(bool &Cancel);
    void optOptions_Click(int Index);
};
