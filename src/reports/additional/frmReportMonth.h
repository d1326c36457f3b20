#pragma once
// The month window: a month (or, for the fiscal and year-end reports, an
// ending date) and the report ReportType names, over the whole month. The
// first and last day of the month printed are handed back as StartDate and
// EndDate.

#include "reports/additional/MonthDateWindow.h"

class QCheckBox;

class frmReportMonth : public MonthDateWindow {
    Q_OBJECT
    Q_PROPERTY(QString StartDate READ StartDate)
    Q_PROPERTY(QString EndDate READ EndDate)
public:
    frmReportMonth();

    // "MM/dd/yyyy" of the month last printed; empty after Cancel.
    QString StartDate() const { return m_start; }
    QString EndDate() const { return m_end; }

    forms::Ctl<QLabel> Label1{this, "Label1"};
    forms::Ctl<QCheckBox> chkCutOff{this, "chkCutOff"};
    forms::Ctl<QCheckBox> chkPF{this, "chkPF"};

    monthdate::Inputs inputs() override;

protected:
    void build() override;
    void Form_Load() override;
    void ok() override;
    void cancel() override;

private:
    QString m_start, m_end;
};
