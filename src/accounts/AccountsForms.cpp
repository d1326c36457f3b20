/*
 * Registers window classes with the forms platform, in two groups that can be called separately.
 * Each call names the class as a template argument, so the header of every registered window has
 * to be included here. Registering opens no window.
 */
#include "accounts/AccountsForms.h"

#include "accounts/frmARInfo.h"
#include "accounts/frmARRegistration.h"
#include "accounts/frmCIFile.h"
#include "accounts/frmCoMakerEntry.h"
#include "accounts/frmCollectors.h"
#include "accounts/frmCompanyBF.h"
#include "accounts/frmERFile.h"
#include "accounts/frmManualPosting.h"
#include "accounts/frmPatientMasterFileInfo.h"
#include "accounts/frmPatientProfile.h"
#include "accounts/frmReports.h"
#include "accounts/frmSectionHeads.h"
#include "accounts/frmUpDateAccountNum.h"
#include "accounts/frmUpdateStockcardAccountNum.h"
#include "accounts/frmZoningEntry.h"

void registerAccountsForms()
{
    forms::registerForm<frmManualPosting>();
    forms::registerForm<frmARRegistration>();
    forms::registerForm<frmUpDateAccountNum>();
    forms::registerForm<frmZoningEntry>();
    forms::registerForm<frmUpdateStockcardAccountNum>();
    forms::registerForm<frmCIFile>();
    forms::registerForm<frmERFile>();
}

// A window is in one group or the other, not in both: a new master-file window belongs here, a new
// account window in registerAccountsForms.
void registerMasterFileForms()
{
    forms::registerForm<frmPatientProfile>();
    forms::registerForm<frmPatientMasterFileInfo>();
    forms::registerForm<frmCollectors>();
    forms::registerForm<frmSectionHeads>();
    forms::registerForm<frmARInfo>();
    forms::registerForm<frmCoMakerEntry>();
    forms::registerForm<frmCompanyBF>();
    forms::registerForm<frmReports>();
}
