#pragma once
// Procedures of charge entry: the VAT line of a doctor's fee and the
// disbursement type of a posted doctor payment; the side operations
// (doctors' charge deletion, special procedures, loyalty, packages); what
// the billing windows read of a visit's lines.

namespace srv {
void registerChargeProcs();
void registerChargeSideProcs();
void registerChargeLineReads();
void registerPackageProcs();
}
