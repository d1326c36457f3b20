/*
 * Supplies the invoicing date, taken from CurDate when that converts to a date, and looks up an
 * account for the statement.
 */
#include "invoicing/InvoiceCommon.h"

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "app/ModZEVA.h"
#include "platform/db/Connection.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/ProcCall.h"

namespace invoicing {

QDate programToday()
{
    const auto cur = DateTimeFromVariant(QVariant(CurDate));
    return cur ? cur->date() : QDate::currentDate();
}

AccountDetails readAccountDetails(const QString &code)
{
    const AccountRecord a =
        LookUpAccount(shellUser().SQLCONNECTION(), code, QStringLiteral("Billing..sp_ZEVA_GetAccountName"));
    // The values fill AccountDetails by position, so this order must match the struct's: name,
    // address, officer, position.
    return {a.company.toUpper(), a.address.toUpper(), a.officer.toUpper(), a.position.toUpper()};
}

} // namespace invoicing
