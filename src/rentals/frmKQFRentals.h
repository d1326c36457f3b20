#pragma once
// KQF's "Charge Electric Bill": the month's assessments with the light
// amount and watts typed in and a goodwill charge, posted as "13"/"MH" lines
// through the light-bill procedure in one transaction.

#include "rentals/RentalPeriodWindow.h"

class QPushButton;
class ctlGrid;

class frmKQFRentals : public RentalPeriodWindow {
    Q_OBJECT
public:
    frmKQFRentals() = default;

    forms::Ctl<ctlGrid> grdCharges{this, "grdCharges"};
    forms::Ctl<QPushButton> fltAssess{this, "fltAssess"};

    void InitializeGrid();
    void LoadGridData();
    void cmdGenerate_Click();
    void fltAssess_Click();

protected:
    void build() override;
    void Form_Load() override;
};
