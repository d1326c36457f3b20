/*
 * Converts between typed or stored values and the text, amounts and dates the note windows work
 * with. Unreadable input yields a fallback or zero instead of an error, so callers that must tell
 * a typed 0 from bad text have to check the text themselves.
 */
#include "collections/NoteText.h"

#include "app/AppGlobals.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/TextFunctions.h"

#include <stdexcept>

namespace notes {

QString quoted(const QString &text)
{
    return QLatin1Char('\'') + SqlQuote(text) + QLatin1Char('\'');
}

Currency leadingAmount(const QString &text)
{
    try {
        // "1,250.50" is taken whole here; "500 cash" is no number as a whole, so the next step
        // reads its leading 500.
        if (auto whole = Currency::fromText(text))
            return *whole;
        return Currency::fromDecimal(LeadingNumber(text));
    } catch (const std::exception &) {
        return Currency();
    }
}

QDate columnDate(const QVariant &value, const QDate &fallback)
{
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return fallback;
    const auto d = DateTimeFromVariant(value);
    return d && d->isValid() ? d->date() : fallback;
}

QDate startupDate()
{
    const auto d = DateTimeFromVariant(QVariant(CurDate));
    return d && d->isValid() ? d->date() : QDate::currentDate();
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("MM/dd/yyyy"));
}

} // namespace notes
