#pragma once
// Makes the exam commission window and the medical staff benefits window
// known to the window registry by class name.
void registerCommissionForms();
