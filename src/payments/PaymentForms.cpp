/*
 * Makes nine receipt and allocation windows known to the forms registry, one registerForm call per
 * window type. A new window of this kind needs its header included above and its own call below
 * before it can be found by name.
 */
#include "payments/PaymentForms.h"

#include "payments/frmAllocationPayment.h"
#include "payments/frmApplyPF.h"
#include "payments/frmBatchAllocation.h"
#include "payments/frmBatchInvoiceProf.h"
#include "payments/frmORDataCorrection.h"
#include "payments/frmShowAllocation.h"
#include "payments/frmShowAllocationPF.h"
#include "payments/frmUpdateLumpsum.h"
#include "payments/frmVerification.h"

void registerPaymentForms()
{
    forms::registerForm<frmORDataCorrection>();
    forms::registerForm<frmVerification>();
    forms::registerForm<frmUpdateLumpsum>();
    forms::registerForm<frmBatchAllocation>();
    forms::registerForm<frmBatchInvoiceProf>();
    forms::registerForm<frmShowAllocation>();
    forms::registerForm<frmShowAllocationPF>();
    forms::registerForm<frmApplyPF>();
    forms::registerForm<frmAllocationPayment>();
}
