/*
 * Adds frmDoctorBF to the window registry through the forms template call.
 */
#include "doctors/DoctorForms.h"

#include "doctors/frmDoctorBF.h"

void registerDoctorForms()
{
    forms::registerForm<frmDoctorBF>();
}
