/*
 * Enters the collection window classes in the window registry, in separate groups that don't
 * depend on one another. Each registration takes the class as its template argument, so adding a
 * window also means including its header here.
 */
#include "collections/CollectionForms.h"

#include "collections/frmInterest.h"
#include "collections/frmLoyaltyCardRedeem.h"
#include "collections/frmPromisory.h"
#include "collections/frmRefundVoucher.h"
#include "collections/frmReminderLetter.h"
#include "collections/frmUnpaidBill.h"

void registerCollectionForms()
{
    forms::registerForm<frmLoyaltyCardRedeem>();
}

void registerNoteForms()
{
    forms::registerForm<frmPromisory>();
    forms::registerForm<frmReminderLetter>();
}

void registerRefundInterestForms()
{
    forms::registerForm<frmRefundVoucher>();
    forms::registerForm<frmUnpaidBill>();
    forms::registerForm<frmInterest>();
}
