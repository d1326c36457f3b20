/*
 * Hands the two window classes to the form registry, one registerForm instantiation each.
 */
#include "charges/discounts/DiscountForms.h"

#include "charges/discounts/frmConsolidation.h"
#include "charges/discounts/frmDiscountComputation.h"

void registerDiscountForms()
{
    forms::registerForm<frmDiscountComputation>();
    forms::registerForm<frmConsolidation>();
}
