#pragma once
// Per-item breakdown of one admission's bill for the itemized HMO
// statement: each charged item and each doctors' fee line with its
// "HMO/Comp" share; the rest of the open balances goes to the secondary
// account. The save also rebuilds the HMO summary of the admission.

#include "partition/frmSOABreakdownBase.h"

class frmSOABreakdownPerItem : public frmSOABreakdownBase {
    Q_OBJECT
protected:
    Design design() const override;
    Columns hospColumns() const override;
    Columns feeColumns() const override;
    void Form_Load() override;
    void SetupGrids() override;
    void LoadProfessionalFees() override;
    void LoadHospitalCharges() override;
    void Save() override;

    void SaveHospitalCharges(ProcCalls &commands);
    void SaveProfessionalFees(ProcCalls &commands);
};
