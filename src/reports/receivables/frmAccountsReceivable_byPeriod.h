#pragma once
// Receivable, collection and transmittal reports between a beginning and an
// ending date, chosen by ReportType: for all accounts, one company, one
// business class or the personal accounts, with a certifying signatory.
// The window writes nothing; each report's template reads the ledger.

#include "reports/common/ReportWindow.h"

#include <QVariantList>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmAccountsReceivable_byPeriod : public reportkit::PeriodWindow {
    Q_OBJECT
    Q_PROPERTY(QString ReportType MEMBER ReportType)
public:
    frmAccountsReceivable_byPeriod();

    QString ReportType; // as passed; compared upper-cased; kept while unloaded

    forms::Ctl<QLabel> lblTitle{this, "lblTitle"};
    forms::Ctl<QLabel> lblSTitle{this, "lblSTitle"};
    forms::CtlArray<QLabel> Label3{this, "Label3"};
    forms::Ctl<QGroupBox> fraSort{this, "fraSort"};
    forms::Ctl<QRadioButton> optAdmission{this, "optAdmission"};
    forms::Ctl<QRadioButton> optTransDate{this, "optTransDate"};
    forms::Ctl<QCheckBox> chkPF{this, "chkPF"};
    forms::Ctl<QGroupBox> Frame2{this, "Frame2"};
    forms::Ctl<QGroupBox> fraOptions{this, "fraOptions"};
    forms::Ctl<QRadioButton> optAll{this, "optAll"};
    forms::Ctl<QRadioButton> optCompany{this, "optCompany"};
    forms::Ctl<QRadioButton> optPersonal{this, "optPersonal"};
    forms::Ctl<QRadioButton> optBC{this, "optBC"};
    forms::Ctl<QCheckBox> chkBC{this, "chkBC"};
    forms::CtlArray<QRadioButton> optOption{this, "optOption"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::CtlArray<QLabel> Lable1{this, "Lable1"};
    forms::CtlArray<QLineEdit> txtCollector{this, "txtCollector"};
    forms::CtlArray<QPushButton> cmdBuild{this, "cmdBuild"};
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};

    // What a report of this window receives: template and values by position.
    struct Choice {
        QString templateName;
        QVariantList params;
        bool groupTree = false;
        bool everyClientExports = false; // the export question for every client, not only "KQF"
    };
    // The report of the upper-cased REPORTTYPE for the controls as they
    // stand now; an empty template when the window has no such report.
    Choice reportChoice() const;

protected:
    void build() override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void accountKind_Click(bool specificAllowed);
    void optOption_Click(int Index);
    void txtAccount_Validate(int Index, bool &Cancel);
    void optOptions_Click(int Index);
    QString accountSelector() const;
    int accountKind() const;
};
