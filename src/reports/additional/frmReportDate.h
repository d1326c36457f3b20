#pragma once
// The single-date window: one date and the report ReportType names (the
// collection reports, the quality-objective reports, the zero accounts),
// or one of the maintenance runs (MaintenanceRuns.h).

#include "reports/additional/MonthDateWindow.h"

#include <atomic>

class frmReportDate : public MonthDateWindow {
    Q_OBJECT
    Q_PROPERTY(int PieceVisits MEMBER PieceVisits)
public:
    frmReportDate();

    // Visits of a piece of purging or a closing transfer; 0 lets the run
    // size the pieces by how long they take.
    int PieceVisits = 0;

    forms::CtlArray<QLabel> Label1{this, "Label1"};

protected:
    void build() override;
    void Form_Load() override;
    void ok() override;
    void Form_Unload(bool &Cancel) override;

private:
    void runMaintenance();

    // Set when the window closes during a run's move, read by the move's
    // own thread between pieces.
    std::atomic<bool> m_stop{false};
};
