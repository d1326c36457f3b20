#include "collections/InterestCharging.h"

#include "platform/runtime/ProcCall.h"

namespace collections {

namespace {
QString dayText(const QDate &d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }
} // namespace

ProcCall stageUnpaidBillsCommand(const QString &account, const QString &employee, const QDate &start, const QDate &end)
{
    return ProcCall(QStringLiteral("Billing..ZEVA_InsertUnpaidBills"),
                    {account, employee, dayText(start), dayText(end) + QStringLiteral(" 23:59:59.99")});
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
        .arg(dayText(posting))
        .arg(rate)
        .arg(balance);
}

} // namespace collections
