#pragma once
// Makes the discount and consolidation windows known to the window registry
// by class name (the patient ledger opens them by name).
void registerDiscountForms();
