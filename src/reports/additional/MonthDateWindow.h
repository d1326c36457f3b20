#pragma once
// What the month window and the single-date window share: the selector
// ReportType shown in the title pair, the date picker, the OK / Cancel pair,
// and the running of a row of their report tables (MonthDateReports.h).

#include "platform/forms/Form.h"
#include "reports/additional/MonthDateReports.h"

#include <functional>

class QDateEdit;
class QLabel;
class QPushButton;

class MonthDateWindow : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString ReportType MEMBER ReportType)
public:
    QString ReportType; // compared upper-cased

    forms::Ctl<QDateEdit> dtpReportDate{this, "dtpReportDate"};
    forms::CtlArray<QLabel> Label2{this, "Label2"};
    forms::CtlArray<QPushButton> cmdOptions{this, "cmdOptions"};

    // What OK reads: the selector, the date, the user and the hospital.
    virtual monthdate::Inputs inputs();

protected:
    // The title pair, the picker (display FORMAT) at TOP and the buttons at
    // BUTTONS; OK and Cancel call ok() and cancel().
    void buildCommon(int height, int top, int buttons, const QString &format);
    // The title pair shows the selector.
    void showSelector();
    using Finder = std::function<std::optional<monthdate::Case>(const monthdate::Inputs &)>;
    // Runs the row FIND gives for IN, the five collectors loaded first where
    // the row prints them. False when no row matches.
    bool runRow(const Finder &find, monthdate::Inputs in);
    virtual void ok() = 0;
    virtual void cancel() { unload(); }
};
