/*
 * Registers the fee windows with the forms registry by type, in three groups that a caller can
 * register separately. A window class added to the subsystem needs its header included above and a
 * line in the group it belongs to. The functions return nothing and keep no state here.
 */
#include "fees/FeeForms.h"

#include "fees/frmAcctConso.h"
#include "fees/frmERShare.h"
#include "fees/frmERShareReprinting.h"
#include "fees/frmMedicalFeeCollection.h"
#include "fees/frmOBShare.h"
#include "fees/frmOBShareReprinting.h"
#include "fees/frmPerDoctorPerOR.h"
#include "fees/frmReportDocNumRevoke.h"
#include "fees/frmReportPeriodDocReferral.h"

void registerDisbursementForms()
{
    forms::registerForm<frmPerDoctorPerOR>();
    forms::registerForm<frmAcctConso>();
}

void registerReferralShareForms()
{
    forms::registerForm<frmReportPeriodDocReferral>();
    forms::registerForm<frmReportDocNumRevoke>();
    forms::registerForm<frmERShare>();
    forms::registerForm<frmOBShare>();
    forms::registerForm<frmERShareReprinting>();
    forms::registerForm<frmOBShareReprinting>();
}

void registerFeeReportForms()
{
    forms::registerForm<frmMedicalFeeCollection>();
}
