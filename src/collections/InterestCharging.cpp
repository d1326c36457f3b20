/*
 * Builds the three stored-procedure calls of interest charging without executing them. Staging and
 * listing share the employee value, so the list shows what that employee staged; the listed
 * figures then feed the charge call.
 */
#include "collections/InterestCharging.h"

#include "platform/runtime/DayEnd.h"
#include "platform/runtime/ProcCall.h"

namespace collections {

ProcCall stageUnpaidBillsCommand(const QString &account, const QString &employee, const QDate &start, const QDate &end)
{
    // The end date goes in as the day's end, so a discharge late on the last day still falls
    // within the range.
    return ProcCall(QStringLiteral("Billing..ZEVA_InsertUnpaidBills"),
                    {account, employee, DateText(start), DayEndText(end)});
}

ProcCall unpaidBillsCommand(const QString &employee, Currency rate)
{
    return ProcCall(QStringLiteral("BILLING..ZEVA_LoadUnpaidBills"), {employee, rate});
}

ProcCall chargeInterestCommand(const QString &hospNum, const QString &idNum, Currency interest, const QString &employee,
                              const QDate &posting, Currency rate, Currency balance)
{
    return ProcCall(QStringLiteral("BILLING..ZEVA_ChargeInterestUnpaid"), {hospNum, idNum})
        .gap(QStringLiteral(" , "))
        .arg(interest)
        .arg(employee)
        .arg(DateText(posting))
        .arg(rate)
        .arg(balance);
}

} // namespace collections
