/*
 * Shows database errors in one common form and supplies the code of the user at work.
 */
#include "accounts/MasterFileCommon.h"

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
    // A user object without a code counts as no user: the global EmployeeCode is returned instead.
    if (CurrentUser && !CurrentUser->employeecode.isEmpty())
        return CurrentUser->employeecode;
    return EmployeeCode;
}
