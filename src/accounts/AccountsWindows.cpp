/*
 * Registers the receivable-account window classes with the forms platform. The same seven classes
 * stand in registerAccountsForms, so removing or renaming one means changing both lists.
 */
#include "accounts/AccountsWindows.h"

#include "accounts/frmARRegistration.h"
#include "accounts/frmCIFile.h"
#include "accounts/frmERFile.h"
#include "accounts/frmManualPosting.h"
#include "accounts/frmUpDateAccountNum.h"
#include "accounts/frmUpdateStockcardAccountNum.h"
#include "accounts/frmZoningEntry.h"

void registerAccountsWindows()
{
    forms::registerForm<frmManualPosting>();
    forms::registerForm<frmARRegistration>();
    forms::registerForm<frmUpDateAccountNum>();
    forms::registerForm<frmZoningEntry>();
    forms::registerForm<frmUpdateStockcardAccountNum>();
    forms::registerForm<frmCIFile>();
    forms::registerForm<frmERFile>();
}
