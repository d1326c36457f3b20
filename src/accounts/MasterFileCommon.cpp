#include "accounts/MasterFileCommon.h"

#include "accounts/frmARInfo.h"
#include "accounts/frmCoMakerEntry.h"
#include "accounts/frmCollectors.h"
#include "accounts/frmCompanyBF.h"
#include "accounts/frmPatientMasterFileInfo.h"
#include "accounts/frmPatientProfile.h"
#include "accounts/frmReports.h"
#include "accounts/frmSectionHeads.h"
#include "app/AppGlobals.h"
#include "platform/components/registry/Components.h"
#include "platform/db/Connection.h"
#include "platform/forms/Ui.h"

void ShowDatabaseError(const db::Error &error)
{
    forms::MsgBox(error.message(), forms::Icon::Critical, QStringLiteral("Error"));
}

QString CurrentUserCode()
{
    if (CurrentUser && !CurrentUser->employeecode.isEmpty())
        return CurrentUser->employeecode;
    return EmployeeCode;
}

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
