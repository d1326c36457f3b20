#pragma once
// Makes the clinic-rental windows known to the window registry by class name.
void registerRentalForms();
