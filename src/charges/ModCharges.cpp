/*
 * Holds the small amount rules of charge posting: the VAT inside a doctor's fee, the revenue codes
 * it applies to, and the amount at the start of a text.
 */
#include "charges/ModCharges.h"

#include "platform/db/ServerRules.h"
#include "platform/runtime/Numeric.h"

Currency DoctorVat(Currency gross)
{
    return Currency::fromMoney(db::vatContained(gross.money()));
}

bool IsDoctorVatCode(const QString &RevenueID)
{
    // The match is exact, so "md" or "MD " does not count.
    static const QStringList codes{"MD", "AN", "EE", "EF", "OB", "PD", "RF", "SU"};
    return codes.contains(RevenueID);
}

Currency LeadingAmount(const QString &text)
{
    try {
        return Currency::fromDecimal(LeadingNumber(text));
    } catch (const std::exception &) {
        // Beyond any amount the ledger can hold: no amount.
        return Currency();
    }
}
