#pragma once
// The daily income (revenue charges) report from a report date to an ending
// date: every revenue code or one, in-patients, out-patients or both, in
// detail or in summary; for client "KQF" also net or gross amounts and the
// withholding tax of the rentals (code "28").

#include "platform/forms/Form.h"
#include "reports/common/ReportWindow.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmIncomeReportDate : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString ReportType MEMBER ReportType)
    Q_PROPERTY(QString PatientType MEMBER PatientType)
public:
    frmIncomeReportDate();

    QString ReportType;  // compared exactly; only "ACCOUNTING" changes the layouts
    QString PatientType; // "I", "O" or "A" from the patient-type box; kept between showings

    // "In Patient" -> "I", "Out Patient" -> "O", "All" -> "A"; any other
    // text leaves PatientType as it is.
    void GetPatientType(const QString &text);

    forms::CtlArray<QLabel> lblTitle{this, "lblTitle"};
    forms::Ctl<QDateEdit> dtpReportDate{this, "dtpReportDate"};
    forms::Ctl<QDateEdit> dtpEndDate{this, "dtpEndDate"};
    forms::Ctl<QComboBox> CmbPatientType{this, "CmbPatientType"};
    forms::CtlArray<QGroupBox> fmeDepartment{this, "fmeDepartment"};
    forms::CtlArray<QRadioButton> optButton{this, "optButton"};
    forms::CtlArray<QLineEdit> txtRevenue{this, "txtRevenue"};
    forms::CtlArray<QPushButton> cmdHelp{this, "cmdHelp"};
    forms::Ctl<QRadioButton> optNet{this, "optNet"};
    forms::Ctl<QRadioButton> optGross{this, "optGross"};
    forms::Ctl<QCheckBox> chkWTax{this, "chkWTax"};
    forms::CtlArray<QPushButton> cmdOptions{this, "cmdOptions"};

    // What OK reads from the window.
    struct Choice {
        QDate reportDate, endDate;
        QString revenue; // "" for every revenue code
        QString patientType;
        bool net = false;
        bool detailed = true;
        bool withTax = false;
        QString reportType;
        QString client;
    };
    // The template, its five values and the caption of a choice.
    static reportkit::ReportRun RunFor(const Choice &c);
    Choice choice();

protected:
    void build() override;
    void Form_Load() override;

private:
    void optRevenue_Click(bool specific);
    void LookUpRevenue();
    void cmdOK_Click();
};
