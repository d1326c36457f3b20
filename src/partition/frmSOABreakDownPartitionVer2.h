#pragma once
// Departmental breakdown, second version: each charge and fee line split
// into a primary and a secondary HMO share and the excess left to the
// patient, with an incremental cost per account added to that excess.

#include "partition/frmSOABreakdownBase.h"

class frmSOABreakDownPartitionVer2 : public frmSOABreakdownBase {
    Q_OBJECT
public:
    void ComputeTotal() override;

    forms::Ctl<QLineEdit> txtPrimaryIncremental{this, "txtPrimaryIncremental"};
    forms::Ctl<QLineEdit> txtSecondIncremental{this, "txtSecondIncremental"};
    forms::Ctl<QLineEdit> txtHBExcess{this, "txtHBExcess"};
    forms::Ctl<QLineEdit> txtPFExcess{this, "txtPFExcess"};
    forms::Ctl<QLineEdit> txtTotalIncremental{this, "txtTotalIncremental"};
    forms::Ctl<QLineEdit> txtTotalExcess{this, "txtTotalExcess"};

protected:
    Design design() const override;
    Columns hospColumns() const override;
    Columns feeColumns() const override;
    void build() override;
    void Form_Load() override;
    void SetupGrids() override;
    void LoadProfessionalFees() override;
    void LoadHospitalCharges() override;
    void ComputeGroupTotals() override;
    void Save() override;
    bool proposesPersonal() const override { return false; }
    void secondaryAccepted() override;
    void secondaryDropped() override;

    void SaveHospitalCharges(ProcCalls &commands);
    void SaveProfessionalFees(ProcCalls &commands);

private:
    void txtIncremental_Change();
    void txtIncremental_KeyPress(QLineEdit *box, int &KeyAscii);
    QString secondaryCode();
};
