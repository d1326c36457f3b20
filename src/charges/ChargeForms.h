#pragma once
// Makes the charge windows known to the window registry by class name.
void registerChargeForms();
