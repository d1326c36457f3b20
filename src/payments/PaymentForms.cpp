#include "payments/PaymentForms.h"

#include "payments/frmORDataCorrection.h"
#include "payments/frmUpdateLumpsum.h"
#include "payments/frmVerification.h"

void registerPaymentForms()
{
    forms::registerForm<frmORDataCorrection>();
    forms::registerForm<frmVerification>();
    forms::registerForm<frmUpdateLumpsum>();
}
