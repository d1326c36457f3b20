#pragma once
// "Rental Assessment Entry": one assessment line of one clinic occupant by
// hand. The occupant's hospital and admission numbers and the assessment
// number come from the doctor code and the period.

#include "platform/forms/Form.h"

class QDateEdit;
class QLineEdit;
class QPushButton;

class frmIndividualAssess : public forms::Form {
    Q_OBJECT
public:
    frmIndividualAssess() = default;

    forms::Ctl<QLineEdit> txtDoctorID{this, "txtDoctorID"};
    forms::Ctl<QPushButton> cmdSearchDoctor{this, "cmdSearchDoctor"};
    forms::Ctl<QLineEdit> txtOccupant{this, "txtOccupant"};
    forms::Ctl<QLineEdit> txtRevenueID{this, "txtRevenueID"};
    forms::Ctl<QPushButton> cmdSearchRevenue{this, "cmdSearchRevenue"};
    forms::Ctl<QLineEdit> txtRevenueName{this, "txtRevenueName"};
    forms::Ctl<QDateEdit> dtpPeriod{this, "dtpPeriod"};
    forms::Ctl<QLineEdit> txtAmount{this, "txtAmount"};
    forms::Ctl<QLineEdit> txtQuantity{this, "txtQuantity"};
    forms::Ctl<QPushButton> cmdSave{this, "cmdSave"};
    forms::Ctl<QPushButton> cmdCancel{this, "cmdCancel"};

    void ClearEntry();
    void cmdSearchDoctor_Click();
    void cmdSearchRevenue_Click();
    void cmdSave_Click();

protected:
    void build() override;
    void Form_Load() override;
};
