#pragma once
// The list of posted transactions (by department, section, posting user and
// patient type) and the summary of refund vouchers (by posting user, patient
// type and refund type) over a period; ReportType tells which.

#include "platform/forms/Form.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmListOfPostedTransactions : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString ReportType MEMBER ReportType)
public:
    frmListOfPostedTransactions();

    QString ReportType; // shown as stored; compared upper-cased

    forms::Ctl<QLabel> lblTitle{this, "lblTitle"};
    forms::Ctl<QLabel> lblSTitle{this, "lblSTitle"};
    forms::CtlArray<QDateEdit> dtpReportDate{this, "dtpReportDate"};
    forms::Ctl<QLineEdit> txtRevenueID{this, "txtRevenueID"};
    forms::Ctl<QComboBox> cboSection{this, "cboSection"};
    forms::Ctl<QComboBox> cmbRefundType{this, "cmbRefundType"};
    forms::CtlArray<QRadioButton> optOption{this, "optOption"};
    forms::Ctl<QLineEdit> txtUserID{this, "txtUserID"};
    forms::CtlArray<QRadioButton> optPatientType{this, "optPatientType"};
    forms::CtlArray<QPushButton> cmdOptions{this, "cmdOptions"};

    // Fills cboSection with the sections of the department in txtRevenueID.
    void LoadSections();

    // The refund types, in list order: letter, " - ", description.
    static QStringList RefundTypes();

protected:
    void build() override;
    void Form_Load() override;

private:
    void cmdOptions_Click(int Index);
};
