#pragma once
// Registers the receipt-maintenance windows by name.
void registerPaymentForms();
