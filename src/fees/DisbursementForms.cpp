#include "fees/DisbursementForms.h"

#include "fees/frmPerDoctorPerOR.h"

void registerDisbursementForms() { forms::registerForm<frmPerDoctorPerOR>(); }
