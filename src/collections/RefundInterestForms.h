#pragma once
// Makes the refund-voucher and interest-charging windows known to the
// window registry by class name.
void registerRefundInterestForms();
