#pragma once
// The date-range window: a start and an end date and the report ReportType
// names (transmitted accounts, HMO ledger, allocated payments, daily
// charges, ISIC charges), with the cut-off box the transmittal-aging
// commands show and the ISIC options. Without a report type it is a plain
// range dialog: OK hands the range back to its Opener and closes.

#include "reports/additional/DateEntryWindow.h"

class QCheckBox;
class QRadioButton;

class frmReportDateEntry : public DateEntryWindow {
    Q_OBJECT
public:
    frmReportDateEntry();

    forms::Ctl<QCheckBox> chkCutOff{this, "chkCutOff"};
    forms::Ctl<QCheckBox> chkDepartment{this, "chkDepartment"};
    forms::Ctl<QRadioButton> optPaidISIC{this, "optPaidISIC"};
    forms::Ctl<QRadioButton> optPostedISIC{this, "optPostedISIC"};
    forms::Ctl<QRadioButton> optUnpaidISIC{this, "optUnpaidISIC"};

    dateentry::Inputs inputs() override;

protected:
    void build() override;
    void Form_Load() override;
};
