/*
 * Gives the employees' saves their quoting, the employee code and one-transaction posting. The
 * commands run in list order on the shared connection, so a later one can build on what an earlier
 * one staged.
 */
#include "employees/EmployeePosting.h"

#include "app/AppGlobals.h"
#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/SaveRun.h"
#include "platform/forms/Ui.h"
#include "platform/runtime/TextFunctions.h"

namespace employees {

QString quoted(const QString &value)
{
    return QLatin1Char('\'') + SqlQuote(value) + QLatin1Char('\'');
}

QString employeeCode()
{
    // With no CurrentUser object the global EmployeeCode is used.
    return CurrentUser ? CurrentUser->employeecode : EmployeeCode;
}

bool postInOneTransaction(const ProcCalls &commands, const QString &nothingDone)
{
    db::Connection &c = SharedConnection();
    forms::Hourglass busy;
    return forms::SaveInTransaction(c, {nothingDone}, [&] {
        for (const ProcCall &call : commands)
            c.execute(call);
    });
}

} // namespace employees
