#pragma once
// Issues a billing statement (a transmittal for some clients) to a company
// or a business class: lists the discharged patients the account may bill,
// the user moves the ones to include, and "Generate Report" takes a
// statement number, stamps the admissions, records the header and the
// endorsement in one transaction, then prints the statement.

#include "invoicing/InvoiceAccountForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

class FlexGrid;

class frmInvoicing : public InvoiceAccountForm {
    Q_OBJECT
    Q_PROPERTY(QString PatientType MEMBER PatientType)
public:
    frmInvoicing();

    // "I" in-patients, "O" out-patients, "A" both; follows the options
    // (loading the window sets "I").
    QString PatientType;

    forms::Ctl<QRadioButton> optCompany{this, "optCompany"};
    forms::Ctl<QRadioButton> optClass{this, "optClass"};
    forms::CtlArray<QRadioButton> optPatientType{this, "optPatientType"};
    forms::Ctl<QLabel> Label1{this, "Label1"};
    forms::Ctl<QDateEdit> dtpStartDate{this, "dtpStartDate"};
    forms::Ctl<QDateEdit> dtpEndDate{this, "dtpEndDate"};
    forms::Ctl<QCheckBox> chkExcludeDate{this, "chkExcludeDate"};
    forms::Ctl<FlexGrid> grdPatients{this, "grdPatients"};
    forms::CtlArray<QPushButton> cmdOptions{this, "cmdOptions"};
    forms::Ctl<FlexGrid> grdIncludedPatients{this, "grdIncludedPatients"};
    forms::Ctl<QGroupBox> fraBegBal{this, "fraBegBal"};
    forms::Ctl<QLineEdit> txtBegBalance{this, "txtBegBalance"};
    forms::Ctl<QDateEdit> dtpBalDate{this, "dtpBalDate"};
    forms::Ctl<QGroupBox> fraRemarks{this, "fraRemarks"};
    forms::Ctl<QLineEdit> txtRemarks{this, "txtRemarks"};
    forms::Ctl<QCheckBox> chkDoctor{this, "chkDoctor"};
    forms::Ctl<QCheckBox> chkHMOFormat{this, "chkHMOFormat"};
    forms::Ctl<QPushButton> cmdSearchPatients{this, "cmdSearchPatients"};
    forms::Ctl<QPushButton> cmdSave{this, "cmdSave"};
    forms::Ctl<QPushButton> cmdClose{this, "cmdClose"};

    // The loading step of "Search Patients": fills the found list.
    void LoadPatients();
    // Empties both lists and the account for the next statement.
    void ClearInvoicingWindow();

protected:
    void build() override;
    void Form_Load() override;

private:
    void txtAccount_Validate(int Index, bool &Cancel) override;
    void optAccountKind_Click(bool company);
    void optPatientType_Click(int Index);
    void chkHMOFormat_Click();
    void cmdSearchPatients_Click();
    void cmdOptions_Click(int Index);
    void cmdSave_Click();

    void ResetList(FlexGrid *grid);
    // Moves the current patient of FROM to the end of TO; false when the
    // current row holds no patient.
    bool MovePatient(FlexGrid *from, FlexGrid *to);
    // Sends the statement's commands in one transaction; returns the number,
    // or "" after telling the user why nothing was issued.
    QString SaveStatement(const QString &company, const QString &officer);
    void PrintStatement(const QString &number, const QString &name, const QString &address, const QString &officer,
                        const QString &position);
};
