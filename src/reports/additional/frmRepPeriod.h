#pragma once
// The income, company-rebate and payment-per-OR reports over a period. Which
// of the nine it prints is PeriodReportCode, set by the opener; the company
// or business-class filter travels with a flag saying which of the two it is.

#include "platform/forms/Form.h"
#include "reports/common/ReportWindow.h"

#include <QDate>
#include <optional>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmRepPeriod : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString ReportType MEMBER ReportType)
public:
    frmRepPeriod();

    QString ReportType; // shown in the title pair; no opener sets it

    forms::CtlArray<QLabel> Label2{this, "Label2"};
    forms::CtlArray<QLabel> Label1{this, "Label1"};
    forms::CtlArray<QDateEdit> dtpPeriod{this, "dtpPeriod"};
    forms::CtlArray<QRadioButton> optOption{this, "optOption"};
    forms::Ctl<QGroupBox> fraBC{this, "fraBC"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QPushButton> cmdBC{this, "cmdBC"};
    forms::Ctl<QGroupBox> Frame1{this, "Frame1"};
    forms::CtlArray<QRadioButton> optAll{this, "optAll"};
    forms::Ctl<QRadioButton> optCompany{this, "optCompany"};
    forms::Ctl<QPushButton> cmdOK{this, "cmdOK"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

    // The filter's kind: "C" a company code, "B" a business-class code,
    // "" no filter (the code is then empty too).
    struct Filter {
        QString kind, code;
    };
    Filter filter();

    // The report of a code "1" to "9"; nothing for another code.
    static std::optional<reportkit::ReportRun> RunFor(const QString &code, const QDate &start, const QDate &end,
                                                      const Filter &filter);

protected:
    void build() override;
    void Form_Load() override;

private:
    void option_Click(bool byCode);
    void cmdOK_Click();
};
