/*
 * Builds the lump-sum update call; the amount goes as plain text with a space in front.
 */
#include "payments/ReceiptCommands.h"

#include "platform/runtime/ProcCall.h"

namespace payments {

ProcCall lumpsumUpdateCommand(const QString &refNum, Currency amount)
{
    return ProcCall(QStringLiteral("Billing..sp_ZEVA_UpdateLumpsum"), {refNum, QLatin1Char(' ') + amount.toString()},
                    QStringLiteral(",  "));
}

} // namespace payments
