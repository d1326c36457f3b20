#pragma once
// The list of the companies' lump-sum payments: with balances by date, by
// O.R. number or by company, or all of them by date, ascending or
// descending.

#include "platform/forms/Form.h"

class QLabel;
class QPushButton;
class QRadioButton;

class frmListOfLumpsumPayments : public forms::Form {
    Q_OBJECT
public:
    frmListOfLumpsumPayments();

    forms::Ctl<QLabel> lblTitle{this, "lblTitle"};
    forms::Ctl<QLabel> Label3{this, "Label3"};
    forms::CtlArray<QRadioButton> optOption{this, "optOption"};
    forms::CtlArray<QRadioButton> OptReportOrder{this, "OptReportOrder"};
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};

protected:
    void build() override;

private:
    void optOptions_Click(int Index);
};
