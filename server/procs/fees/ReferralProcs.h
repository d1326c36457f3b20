#pragma once
// Doctors' referral discounts: the document counter, the posted-period check,
// the posting of a period under a new document number and its revocation.

namespace srv {
void registerReferralProcs();
}
