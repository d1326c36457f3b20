#pragma once
// Departmental breakdown of one admission's bill between the primary payer
// (its "HMO/Comp" share of each charge and fee line) and an optional
// secondary account that carries the rest of the open balances.

#include "partition/frmSOABreakdownBase.h"

class frmSOABreakDownPartition : public frmSOABreakdownBase {
    Q_OBJECT
protected:
    Design design() const override;
    Columns hospColumns() const override;
    Columns feeColumns() const override;
    void Form_Load() override;
    void SetupGrids() override;
    void LoadProfessionalFees() override;
    void LoadHospitalCharges() override;
    void ComputeGroupTotals() override;
    void Save() override;

    // The line commands of the save, in order; the split and the fee
    // moves are added when the secondary payer is to be posted.
    void SaveHospitalCharges(ProcCalls &commands);
    void SaveProfessionalFees(ProcCalls &commands);
};
