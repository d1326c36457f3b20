#pragma once
// The date-range window: a start and an end date. With a report type it
// prints that report (the printers register themselves by report type);
// without one it writes the two dates as "MM/dd/yyyy" into the properties
// StartDate and EndDate of its Opener and closes.

#include "platform/forms/Form.h"

#include <QDate>
#include <functional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;

class frmReportDateEntry : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString ReportType MEMBER ReportType)
    Q_PROPERTY(short FormType MEMBER FormType)
    Q_PROPERTY(QObject *Opener MEMBER Opener)
    Q_PROPERTY(QString StartDate READ StartDate)
    Q_PROPERTY(QString EndDate READ EndDate)
    Q_PROPERTY(bool Cancelled MEMBER Cancelled)
public:
    frmReportDateEntry();

    QString ReportType; // compared exactly as passed
    short FormType = 1; // 1: a date range
    QObject *Opener = nullptr;
    // True until OK has been pressed in the current showing.
    bool Cancelled = true;

    QString StartDate() const; // "MM/dd/yyyy" of the last OK, empty before
    QString EndDate() const;

    forms::Ctl<QDateEdit> dtpStartDate{this, "dtpStartDate"};
    forms::Ctl<QDateEdit> dtpEndDate{this, "dtpEndDate"};
    forms::Ctl<QCheckBox> chkCutOff{this, "chkCutOff"};
    forms::Ctl<QPushButton> cmdOK{this, "cmdOK"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

    void cmdOK_Click();

    // A report printed from this window: gets the window (for its dates and
    // check boxes); registered once by the area that owns the report.
    using Printer = std::function<void(frmReportDateEntry &)>;
    static void registerReport(const QString &reportType, Printer printer);

protected:
    void build() override;
    void Form_Load() override;

private:
    QDate m_start, m_end;
};

void registerReportDateForms();
