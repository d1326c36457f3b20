#pragma once
// Two reports over a period and a revenue code: the list of medical staff
// benefits, and the doctors' commission paid, either generated as a new run
// (the server draws its number in the same step) or reprinted by its
// control number.

#include "platform/forms/Form.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class frmMedicalStaffBenefits : public forms::Form {
    Q_OBJECT
    // Set by the commands before the show.
    Q_PROPERTY(QString ReportType MEMBER ReportType)
    Q_PROPERTY(QString CommissionType MEMBER CommissionType)
public:
    frmMedicalStaffBenefits();

    // "Medical Staff Benefits" or "Doctors Commission" (any case); also the
    // commission report's caption as passed.
    QString ReportType;
    // "NEW" or "REPRINT" (exact), read in the commission mode.
    QString CommissionType;
    // The run's date "MM/dd/yyyy" and time "hh:mm:ss" the report prints.
    QString RunDateText, RunTimeText;

    forms::CtlArray<QLabel> Label2{this, "Label2"};
    forms::CtlArray<QDateEdit> dtpPeriod{this, "dtpPeriod"};
    forms::Ctl<QLineEdit> txtRevenueID{this, "txtRevenueID"};
    forms::Ctl<QLineEdit> txtRevenueName{this, "txtRevenueName"};
    forms::Ctl<QLabel> lblControlNo{this, "lblControlNo"};
    forms::Ctl<QLineEdit> txtControlNo{this, "txtControlNo"};
    forms::Ctl<QLabel> lblItem{this, "lblItem"};
    forms::Ctl<QLineEdit> txtItemID{this, "txtItemID"};
    forms::Ctl<QPushButton> cmdItem{this, "cmdItem"};
    forms::Ctl<QLineEdit> txtItemName{this, "txtItemName"};
    forms::Ctl<QPushButton> cmdOK{this, "cmdOK"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

    void cmdOK_Click();
    void txtRevenueID_Validate(bool &Cancel);
    void txtItemID_Validate(bool &Cancel);
    void txtControlNo_Validate(bool &Cancel);

protected:
    void build() override;
    void Form_Load() override;

private:
    bool commissionMode() const;
    bool generate();
    void serverNow();
};
