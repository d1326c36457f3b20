#pragma once
// Makes the referral-discount, revocation and share-statement windows known
// to the window registry by class name.
void registerReferralShareForms();
