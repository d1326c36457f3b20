#pragma once
// Makes the invoicing windows known to the window registry by class name.

void registerInvoicingForms();
