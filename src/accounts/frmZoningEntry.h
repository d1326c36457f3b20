#pragma once
// Zoning entry: assigns an admission or consultation to a barangay zone for
// collection work, with its discharge date and bill totals. Opened
// non-modally: a new hand-over while it is open refills it.

#include "accounts/VisitEntryForm.h"

#include <QLineEdit>
#include <QPushButton>

class frmZoningEntry : public VisitEntryForm {
    Q_OBJECT
public:
    frmZoningEntry();

    forms::Ctl<QLineEdit> txtIDNum{this, "txtIDNum"};
    forms::Ctl<QLineEdit> txtAccountNum{this, "txtAccountNum"};
    forms::Ctl<QLineEdit> txtAdmDate{this, "txtAdmDate"};
    forms::Ctl<QLineEdit> txtDcrDate{this, "txtDcrDate"};
    forms::Ctl<QLineEdit> txtHospitalBill{this, "txtHospitalBill"};
    forms::Ctl<QLineEdit> txtMedicalFee{this, "txtMedicalFee"};
    forms::CtlArray<QLineEdit> txtBarangay{this, "txtBarangay"};
    forms::Ctl<QPushButton> cmdFind{this, "cmdFind"};
    forms::CtlArray<QPushButton> optOptions{this, "optOptions"};

protected:
    void build() override;

private:
    void fill() override;
    void txtBarangay_Validate(bool &Cancel);
    void optOptions_Click(int Index);
};
