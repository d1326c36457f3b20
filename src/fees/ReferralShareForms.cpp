/*
 * Hands six window classes to the registry one by one; a further referral or share window joins
 * them with its include and a line in this function.
 */
#include "fees/ReferralShareForms.h"

#include "fees/frmERShare.h"
#include "fees/frmERShareReprinting.h"
#include "fees/frmOBShare.h"
#include "fees/frmOBShareReprinting.h"
#include "fees/frmReportDocNumRevoke.h"
#include "fees/frmReportPeriodDocReferral.h"

void registerReferralShareForms()
{
    forms::registerForm<frmReportPeriodDocReferral>();
    forms::registerForm<frmReportDocNumRevoke>();
    forms::registerForm<frmERShare>();
    forms::registerForm<frmOBShare>();
    forms::registerForm<frmERShareReprinting>();
    forms::registerForm<frmOBShareReprinting>();
}
