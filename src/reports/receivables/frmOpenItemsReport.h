#pragma once
// Open items of a company account (in-patients, out-patients or both) with
// interest and attorney's fee, from the main window; one patient's
// confinement balances, from the ledger. The selector chooses the road.

#include "platform/forms/Form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmOpenItemsReport : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString ReportType MEMBER ReportType)
    Q_PROPERTY(QString HospNum MEMBER HospNum)
    Q_PROPERTY(QString PatientName MEMBER PatientName)
    Q_PROPERTY(QString PatientAddress MEMBER PatientAddress)
public:
    frmOpenItemsReport();

    QString ReportType; // "I", "O", "A"; "Confinement Balances" (any letter case) from the ledger
    QString HospNum, PatientName, PatientAddress;
    QString CertifierTitle; // the signatory's title, with its boxes

    forms::Ctl<QLabel> lblTitle{this, "lblTitle"};
    forms::Ctl<QLabel> lblSTitle{this, "lblSTitle"};
    forms::CtlArray<QLabel> Label1{this, "Label1"};
    forms::Ctl<QLineEdit> txtRate{this, "txtRate"};
    forms::Ctl<QLineEdit> txtAttyFee{this, "txtAttyFee"};
    forms::Ctl<QGroupBox> fraOptions{this, "fraOptions"};
    forms::CtlArray<QRadioButton> optOption{this, "optOption"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::Ctl<QLabel> Lable1{this, "Lable1"};
    forms::CtlArray<QLineEdit> txtCollector{this, "txtCollector"};
    forms::Ctl<QPushButton> cmdBuild{this, "cmdBuild"};
    forms::Ctl<QCheckBox> chkExclude{this, "chkExclude"};
    forms::Ctl<QLabel> Label3{this, "Label3"};
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};

    // The confinement-balances road: the selector upper-cased.
    bool ConfinementRoad() const;
    // A percentage box as the fraction the report takes: the leading number
    // of the text divided by 100 (12.5 gives 0.125); 0 for an empty text or
    // one that does not begin with a number.
    static double Fraction(const QString &text);

protected:
    void build() override;
    void Form_Load() override;

private:
    void optOption_Click(int Index);
    void optOptions_Click(int Index);
};
