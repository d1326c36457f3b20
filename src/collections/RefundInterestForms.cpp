/*
 * Registers the window classes for refund vouchers, unpaid bills and interest, each passed as a
 * template argument.
 */
#include "collections/RefundInterestForms.h"

#include "collections/frmInterest.h"
#include "collections/frmRefundVoucher.h"
#include "collections/frmUnpaidBill.h"

void registerRefundInterestForms()
{
    forms::registerForm<frmRefundVoucher>();
    forms::registerForm<frmUnpaidBill>();
    forms::registerForm<frmInterest>();
}
