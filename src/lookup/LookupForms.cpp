/*
 * Ties the frmUtilities class to the form registry in one call.
 */
#include "lookup/LookupForms.h"

#include "lookup/frmUtilities.h"

void registerLookupForms()
{
    forms::registerForm<frmUtilities>();
}
