#pragma once
// The monthly summary of patients with diagnosis: one month, one company
// account or all of them.

#include "platform/forms/Form.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class frmSummaryOfPatientsDiagnosis : public forms::Form {
    Q_OBJECT
public:
    frmSummaryOfPatientsDiagnosis();

    forms::Ctl<QLabel> lblTitle{this, "lblTitle"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::Ctl<QDateEdit> dtpReportDate{this, "dtpReportDate"};
    forms::CtlArray<QPushButton> cmdOptions{this, "cmdOptions"};

    // The first and the last day of the month of DAY.
    static QDate FirstDayOfMonth(const QDate &day);
    static QDate LastDayOfMonth(const QDate &day);

protected:
    void build() override;
    void Form_Load() override;

private:
    void txtAccount_Validate(bool &Cancel);
    void cmdOptions_Click(int Index);
};
