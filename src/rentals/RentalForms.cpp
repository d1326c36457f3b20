/*
 * Registers the four clinic-rental window classes; a further rental window needs its own line here
 * to be known.
 */
#include "rentals/RentalForms.h"

#include "rentals/frmIndividualAssess.h"
#include "rentals/frmKQFRentals.h"
#include "rentals/frmPayment.h"
#include "rentals/frmRentals.h"

void registerRentalForms()
{
    forms::registerForm<frmRentals>();
    forms::registerForm<frmKQFRentals>();
    forms::registerForm<frmIndividualAssess>();
    forms::registerForm<frmPayment>();
}
