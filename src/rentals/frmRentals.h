#pragma once
// "Charge Electric Bill": the month's assessments of the clinic occupants,
// the electricity reading (light = rate x watts) and other charges typed in,
// posted as "13"/"MC"/"BB" lines in one transaction; below, the open
// balances of partly paid earlier assessments, re-posted to the period as
// "13"/"MC"/"28" lines in one transaction.

#include "rentals/RentalPeriodWindow.h"

class QPushButton;
class ctlGrid;

class frmRentals : public RentalPeriodWindow {
    Q_OBJECT
public:
    frmRentals() = default;

    forms::Ctl<ctlGrid> grdCharges{this, "grdCharges"};
    forms::Ctl<QPushButton> fltAssess{this, "fltAssess"};
    forms::Ctl<ctlGrid> grdBalances{this, "grdBalances"};
    forms::Ctl<QPushButton> fltReAssess{this, "fltReAssess"};

    void InitializeGrid();
    void InitializeGridBalances();
    void LoadGridData();
    void LoadGridBalancesData();
    void ClearGridBalances();
    void cmdGenerate_Click();
    void fltAssess_Click();
    void fltReAssess_Click();
    // Light of row ROW = rate x watts, to the cent.
    void grdCharges_AfterEdit(int row);

protected:
    void build() override;
    void Form_Load() override;
};
