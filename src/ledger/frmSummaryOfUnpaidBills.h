#pragma once
// Company statement of unpaid bills: the unpaid visits of one company, one
// business class or every account, with the certifier and an interest rate.

#include "platform/forms/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmSummaryOfUnpaidBills : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString PatientType MEMBER PatientType)
    Q_PROPERTY(QString ReportType MEMBER ReportType)
public:
    frmSummaryOfUnpaidBills();

    QString PatientType; // "I", "O" or "A"
    QString ReportType;  // "C": all amounts; else without negative amounts
    QString CertifierTitle;

    forms::CtlArray<QRadioButton> optOption{this, "optOption"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::CtlArray<QRadioButton> optSorting{this, "optSorting"};
    forms::CtlArray<QLineEdit> txtCollector{this, "txtCollector"};
    forms::Ctl<QLineEdit> txtRate{this, "txtRate"};
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};

    // The template for the report type and sort order chosen.
    QString TemplateName() const;
    // The rate typed as a percent (its leading number: "2%" is 2), as the
    // exact fraction the report reads ("2.5" -> "0.025").
    QString InterestRate() const;

    void optOption_Click(int Index);
    void cmdFind_Click();
    void txtAccount_Validate(int Index, bool &Cancel);
    void txtCollector_Validate(int Index, bool &Cancel);
    void optOptions_Click(int Index);

protected:
    void build() override;
    void Form_Load() override;
};
