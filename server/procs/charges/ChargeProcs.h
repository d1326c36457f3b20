#pragma once
// Procedures of charge entry: the VAT line of a doctor's fee and the
// disbursement type of a posted doctor payment; the side operations
// (doctors' charge deletion, special procedures, loyalty, packages).

namespace srv {
void registerChargeProcs();
void registerChargeSideProcs();
void registerPackageProcs();
}
