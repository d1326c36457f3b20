#include "employees/EmployeePosting.h"

#include "app/ModFunctionsBasic.h"
#include "app/SharedConnection.h"
#include "platform/components/registry/Components.h"
#include "platform/forms/Ui.h"
#include "app/AppGlobals.h"

namespace employees {

QString quoted(const QString &value)
{
    return QLatin1Char('\'') + SqlQuote(value) + QLatin1Char('\'');
}

QString employeeCode()
{
    return CurrentUser ? CurrentUser->employeecode : EmployeeCode;
}

bool postInOneTransaction(const QStringList &commands, const QString &nothingDone)
{
    db::Connection &c = SharedConnection();
    forms::Hourglass busy;
    c.beginTrans();
    try {
        for (const QString &sql : commands)
            c.execute(sql);
        c.commitTrans();
    } catch (const std::exception &e) {
        if (c.inTransaction())
            c.rollbackTrans();
        forms::setHourglass(false);
        forms::MsgBox(nothingDone + QStringLiteral("\n\n") + QString::fromUtf8(e.what()), forms::Icon::Critical,
                      QStringLiteral("Error"));
        return false;
    }
    return true;
}

} // namespace employees
