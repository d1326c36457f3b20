#include "collections/CollectionForms.h"

#include "collections/frmLoyaltyCardRedeem.h"

void registerCollectionForms()
{
    forms::registerForm<frmLoyaltyCardRedeem>();
}
