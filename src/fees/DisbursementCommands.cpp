/*
 * Builds the ProcCall objects for the card and check lists but runs none of them; that is left to
 * the caller. The card flag picks between paired procedures, and each braced list fixes the order
 * in which the parameters are passed.
 */
#include "fees/DisbursementCommands.h"

#include "platform/runtime/ProcCall.h"

namespace fees {

QString listTypeCode(bool card) { return card ? QStringLiteral("CD") : QStringLiteral("CH"); }

ProcCall feePaymentListCommand(bool card, const QString &from, const QString &to, bool outPatient)
{
    return ProcCall(QStringLiteral("Billing..sp_Bill_DoctorsReport_") + (card ? QStringLiteral("Card") : QStringLiteral("Check")),
                    {from, to, outPatient ? QStringLiteral("O") : QStringLiteral("I")});
}

ProcCall postedKeyCommand(const QString &from, const QString &to, const QString &employee, const QString &type,
                         const QString &patient)
{
    return ProcCall(QStringLiteral("Billing..sp_Zeva_CheckDocPosted"), {from, to, employee, type, patient});
}

ProcCall listPostingCommand(bool card, const QString &from, const QString &to, const QString &employee,
                           const QString &patient, const QStringList &lines)
{
    const QString proc = card ? QStringLiteral("Billing..sp_ZEVA_Update_DocPostingDate_Card")
                              : QStringLiteral("Billing..sp_ZEVA_Update_DocPostingDate");
    // All lines travel as one comma-joined parameter: 12 and 15 become "12,15", and an empty list
    // becomes an empty string.
    return ProcCall(proc, {from, to, employee, patient, lines.join(QLatin1Char(','))});
}

} // namespace fees
