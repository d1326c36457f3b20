/*
 * Declares the call that registers the discharge proof list's dump procedure under Billing.
 */
#pragma once

namespace srv {
void registerDischargeProofListProcs();
}
