#pragma once
// The daily charges of a company or a business class (in-patients,
// out-patients or both), the out-patient account status of a company and
// the receivable report detailed by business class, over a range of report
// dates. The main window's commands set the titles and the layout; the
// window stays open for the next print.

#include "platform/forms/Form.h"

class QCheckBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmOPDCharges : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString ReportType MEMBER ReportType)
    Q_PROPERTY(QString CertifierTitle MEMBER CertifierTitle)
public:
    frmOPDCharges();

    QString ReportType;     // compared upper-cased at OK; kept while unloaded
    QString CertifierTitle; // the signatory's title, with its boxes

    forms::Ctl<QLabel> lblTitle{this, "lblTitle"};
    forms::Ctl<QLabel> lblSTitle{this, "lblSTitle"};
    forms::Ctl<QGroupBox> Frame2{this, "Frame2"};
    forms::CtlArray<QLabel> Label3{this, "Label3"};
    forms::Ctl<QLabel> Label1{this, "Label1"};
    forms::CtlArray<QLabel> Lable1{this, "Lable1"};
    forms::Ctl<QDateEdit> dtpBeginningDate{this, "dtpBeginningDate"};
    forms::Ctl<QDateEdit> dtpEndDate{this, "dtpEndDate"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::Ctl<QPushButton> cmdBC{this, "cmdBC"};
    forms::Ctl<QCheckBox> chkBC{this, "chkBC"};
    forms::CtlArray<QLineEdit> txtCollector{this, "txtCollector"};
    forms::CtlArray<QPushButton> cmdBuild{this, "cmdBuild"};
    forms::Ctl<QCheckBox> chkNewFormat{this, "chkNewFormat"};
    forms::Ctl<QGroupBox> fraPatientType{this, "fraPatientType"};
    forms::Ctl<QRadioButton> optInPatient{this, "optInPatient"};
    forms::Ctl<QRadioButton> optOutPatient{this, "optOutPatient"};
    forms::Ctl<QRadioButton> optAll{this, "optAll"};
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};
    forms::Ctl<QLabel> Image2{this, "Image2"};
    forms::Ctl<QFrame> Shape1{this, "Shape1"};

    // The daily-charges template: by business class or by company, the new
    // format or the old one, and the client's own new format.
    static QString ChargesTemplate(bool byClass, bool newFormat, const QString &client);

protected:
    void build() override;
    void Form_Load() override;

private:
    void chkBC_Click();
    void optOptions_Click(int Index);
};
