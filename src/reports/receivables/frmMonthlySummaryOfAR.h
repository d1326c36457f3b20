#pragma once
// The monthly summary of unpaid bills for a period, with the PhilHealth
// figure the user types.

#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class frmMonthlySummaryOfAR : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString ReportType MEMBER ReportType)
public:
    frmMonthlySummaryOfAR();

    QString ReportType; // the report's title, shown at load

    forms::CtlArray<QLabel> Label2{this, "Label2"};
    forms::CtlArray<QLabel> Label1{this, "Label1"};
    forms::CtlArray<QDateEdit> dtpPeriod{this, "dtpPeriod"};
    forms::Ctl<QLineEdit> txtPhilHealth{this, "txtPhilHealth"};
    forms::Ctl<QDateEdit> dtpReportDate{this, "dtpReportDate"};
    forms::CtlArray<QPushButton> cmdOptions{this, "cmdOptions"};

    // The PhilHealth figure typed: thousands separators allowed, a text
    // that is no amount gives 0.
    static Currency PhilHealthAmount(const QString &text);

protected:
    void build() override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void showTitle();
    void cmdOptions_Click(int Index);
};
