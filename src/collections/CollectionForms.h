#pragma once
// Makes the collection windows known to the window registry by class name,
// a call for each part of the subsystem.

// The loyalty-point redemption window.
void registerCollectionForms();
// The promissory-note and collection-notice windows.
void registerNoteForms();
// The refund-voucher and interest-charging windows.
void registerRefundInterestForms();
