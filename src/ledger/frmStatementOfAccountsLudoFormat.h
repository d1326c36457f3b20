#pragma once
// Statement of account of one company in its own (Ludo) layout: the
// company, the signatory and a cut-off period.

#include "platform/forms/Form.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmStatementOfAccountsLudoFormat : public forms::Form {
    Q_OBJECT
public:
    frmStatementOfAccountsLudoFormat();

    // The title of the signatory chosen under "Certified by:".
    QString CertifierTitle;

    forms::CtlArray<QRadioButton> optOption{this, "optOption"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::CtlArray<QLineEdit> txtCollector{this, "txtCollector"};
    forms::CtlArray<QPushButton> cmdBuild{this, "cmdBuild"};
    forms::Ctl<QDateEdit> dtpBeginningDate{this, "dtpBeginningDate"};
    forms::Ctl<QDateEdit> dtpEndingDate{this, "dtpEndingDate"};
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};

    // The eight values of the template.
    QVariantList ReportValues();

    void cmdFind_Click();
    void cmdBuild_Click();
    void txtAccount_Validate(int Index, bool &Cancel);
    void txtCollector_Validate(int Index, bool &Cancel);
    void optOptions_Click(int Index);

protected:
    void build() override;
    void Form_Load() override;
};
