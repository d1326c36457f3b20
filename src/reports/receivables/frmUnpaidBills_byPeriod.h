#pragma once
// Unpaid company bills of a period: one account, one business class or all
// companies, in-patients and out-patients apart or together. Stays open for
// the next print.

#include "reports/common/ReportWindow.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmUnpaidBills_byPeriod : public reportkit::PeriodWindow {
    Q_OBJECT
public:
    frmUnpaidBills_byPeriod();

    forms::CtlArray<QRadioButton> optOption{this, "optOption"};
    forms::CtlArray<QLineEdit> txtAccount{this, "txtAccount"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::CtlArray<QLineEdit> txtCollector{this, "txtCollector"};
    forms::CtlArray<QPushButton> cmdBuild{this, "cmdBuild"};
    forms::Ctl<QCheckBox> chkConsolidate{this, "chkConsolidate"};
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};

    // The template of a scope (0 All, 1 Specific, 2 Business Class).
    static QString TemplateName(int scope, bool consolidated, const QString &client);

protected:
    void build() override;
    void Form_Load() override;

private:
    void optOption_Click(int Index);
    void optOptions_Click(int Index);
};
