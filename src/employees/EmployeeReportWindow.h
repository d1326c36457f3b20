#pragma once
// What the two employees' report windows share: one business class or all
// employees, the class looked up by code, one or two dates no later than
// the server's today, and OK that prints and closes the window.

#include "platform/forms/Form.h"

#include <QVariantList>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class EmployeeReportWindow : public forms::Form {
    Q_OBJECT
public:
    forms::CtlArray<QLabel> Label2{this, "Label2"};
    forms::CtlArray<QRadioButton> optOptions{this, "optOptions"};
    forms::CtlArray<QLineEdit> txtClass{this, "txtClass"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::CtlArray<QLabel> Label1{this, "Label1"};
    forms::CtlArray<QDateEdit> dtpPeriod{this, "dtpPeriod"};
    forms::CtlArray<QPushButton> cmdOptions{this, "cmdOptions"};

protected:
    // TITLE heads the window; PERIOD: two dates (start and end) instead of one.
    EmployeeReportWindow(const QString &title, bool period);

    void build() override;
    void Form_Load() override;

    bool allEmployees() const;
    // The date of picker INDEX as the reports take it, "MM/dd/yyyy".
    QString pickedDate(int Index) const;
    // Prints TEMPLATENAME with PARAMS in the modal viewer titled CAPTION; the
    // window closes first. A failure is shown and the window stays open.
    void printReport(const QString &templateName, const QVariantList &params, const QString &caption);
    // OK.
    virtual void Print() = 0;

private:
    void optOptions_Click(int Index);
    void txtClass_Validate(bool &Cancel);

    QString m_title;
    bool m_period;
};
