#pragma once
// The single-date window: one date and the report ReportType names (the
// collection reports, the quality-objective reports, the zero accounts),
// or one of the maintenance runs (MaintenanceRuns.h).

#include "reports/additional/MonthDateWindow.h"

class frmReportDate : public MonthDateWindow {
    Q_OBJECT
public:
    frmReportDate();

    forms::CtlArray<QLabel> Label1{this, "Label1"};

protected:
    void build() override;
    void Form_Load() override;
    void ok() override;

private:
    void runMaintenance();
};

void registerReportDateWindowForms();
