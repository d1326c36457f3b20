#pragma once
// Procedures of charge entry: the VAT line of a doctor's fee and the
// disbursement type of a posted doctor payment.

namespace srv {
void registerChargeProcs();
}
