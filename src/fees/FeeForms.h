#pragma once
// Makes the fee windows known to the window registry by class name, a call
// for each part of the subsystem.

// The doctors' fee disbursement window and the consolidated accounting report.
void registerDisbursementForms();
// The referral-discount, revocation and share-statement windows.
void registerReferralShareForms();
// The doctors' fee report window.
void registerFeeReportForms();
