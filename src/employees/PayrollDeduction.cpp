/*
 * Builds the payroll batch's commands without running them, so the caller chooses the connection
 * and the transaction. The order inside payrollCommands() matters: the doctors' deductions are
 * staged under the employee code first, and the last command posts them by that code alone.
 */
#include "employees/PayrollDeduction.h"

#include "charges/ChargePosting.h"

#include "platform/runtime/ProcCall.h"

namespace employees {

ProcCall stageUnpaidAccountsCommand(const QDate &period, const QString &businessClass, const QString &employee)
{
    return ProcCall(QStringLiteral("Billing..sp_ZEVA_ShowEmployeesUnpaidAccount_Ver2"), {period, businessClass, employee});
}

ProcCall unpaidAccountsCommand(const QString &employee)
{
    return ProcCall(QStringLiteral("Billing..ZEVA_LoadForSalaryDeduction"), {employee});
}

ProcCall doctorsOfVisitCommand(const QString &idNum, const QString &employee)
{
    return ProcCall(QStringLiteral("Billing..ZEVA_LoadProfSalaryDeduction"), {idNum, employee});
}

QString payrollReference(const QDate &period, const QString &payrollDay)
{
    // Period 15 March 2024 with payroll day "15" gives "PR20240315-15"; only the first two
    // characters of the day are used.
    return QStringLiteral("PR%1-%2").arg(period.toString(QStringLiteral("yyyyMMdd")), payrollDay.left(2));
}

ProcCalls payrollCommands(const QList<QPair<QString, Currency>> &hospital,
                            const QMap<QString, QList<QPair<QString, Currency>>> &doctors, const QString &reference,
                            const QString &employee)
{
    ProcCalls commands;
    for (const auto &[idNum, amount] : hospital)
        if (amount > Currency())
            commands << ProcCall(QStringLiteral("BILLING..sp_ZEVA_SaveCharges"),
                                 {charges::visitType(idNum), idNum, QString(), reference, QStringLiteral("SD"), QString(),
                                  QStringLiteral("1"), ProcArg::amountText(amount), employee, QString(),
                                  QStringLiteral("C"), QString()});
    // The map runs in ascending order of visit number. Unlike the hospital amounts, a doctor's
    // amount is sent whatever its value, so the caller must leave out what is not to be staged.
    for (auto it = doctors.cbegin(); it != doctors.cend(); ++it)
        for (const auto &[doctor, amount] : it.value())
            commands << ProcCall(QStringLiteral("Billing..ZEVA_UpdateProfDeduction"),
                                 {it.key(), employee, doctor, ProcArg::amount(amount, 2)});
    // Needs at least one command before it; an empty batch therefore stays empty and posts
    // nothing.
    if (!commands.isEmpty())
        commands << ProcCall(QStringLiteral("Billing..ZEVA_SaveProfSalaryDeduction"), {employee});
    return commands;
}

} // namespace employees
