#pragma once
// The list of promissory notes, for a period or all of them, by patient
// name or by discharge date. Shown beside the other windows; closes when
// the list prints.

#include "platform/forms/Form.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class frmPromisoryNoteReport : public forms::Form {
    Q_OBJECT
public:
    frmPromisoryNoteReport();

    forms::CtlArray<QLabel> label2{this, "label2"};
    forms::CtlArray<QRadioButton> optReportOption{this, "optReportOption"};
    forms::CtlArray<QDateEdit> dtpPeriod{this, "dtpPeriod"};
    forms::Ctl<QLabel> Label1{this, "Label1"};
    forms::Ctl<QGroupBox> fraSort{this, "fraSort"};
    forms::CtlArray<QRadioButton> optSorting{this, "optSorting"};
    forms::Ctl<QPushButton> cmdOK{this, "cmdOK"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

protected:
    void build() override;
    void Form_Load() override;

private:
    void optReportOption_Click(int Index);
    void cmdOK_Click();
};
