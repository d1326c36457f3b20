/*
 * Turns a caller's value into command text in two steps. TreatArgument picks the conversion named
 * by the argument's treatment and returns plain text; PlaceArgument then fits that text to its
 * spot, quoting it or insisting on a plain number. Quoting has to come last: cutting text whose
 * apostrophes were already doubled could split a pair and leave the literal open. Input that
 * cannot be converted ends in a db::Error carrying the argument's name.
 */
#include "dataaccess/ArgumentTreatment.h"

#include "platform/db/Connection.h"
#include "platform/runtime/DateText.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/TextFunctions.h"

#include <QRegularExpression>

namespace {

QString textOf(const QVariant &value)
{
    // A null becomes empty text here, so the text treatments send '' rather than the word NULL.
    if (value.isNull())
        return QString();
    // QVariant would write a date in ISO form, so dates take their own route.
    if (value.metaType().id() == QMetaType::QDate)
        return DateText(value.toDate());
    return value.toString();
}

[[noreturn]] void notANumber(const Param &param, const QVariant &value)
{
    throw db::Error(QStringLiteral("%1 must be a number, not \"%2\".")
                        .arg(QString::fromLatin1(param.name), textOf(value)));
}

Decimal numberOf(const Param &param, const QVariant &value)
{
    const std::optional<Decimal> n = NumberFromVariant(value);
    if (!n)
        notANumber(param, value);
    return *n;
}

// Only dates and text are tried as a date; other types, and text that does not parse, fall through
// to textOf and reach the command as passed.
QString dateOrAsPassed(const QVariant &value, const QString &pattern)
{
    std::optional<QDateTime> dt;
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        dt = DateTimeFromVariant(value);
        break;
    case QMetaType::QString:
        dt = ParseDateTimeText(value.toString());
        break;
    default:
        break;
    }
    return dt ? FormatDateTime(*dt, pattern) : textOf(value);
}

} // namespace

QString TreatArgument(const Param &param, const QVariant &value)
{
    const auto pattern = [&](const char *fallback) {
        return QString::fromLatin1(param.pattern ? param.pattern : fallback);
    };
    switch (param.treatment) {
    case Treatment::UpperTrim:
        return UpperTrim(textOf(value));
    case Treatment::Trimmed:
        return textOf(value).trimmed();
    case Treatment::Unchanged:
        return textOf(value);
    case Treatment::Date:
        return dateOrAsPassed(value, pattern("mm/dd/yyyy"));
    case Treatment::Time:
        return dateOrAsPassed(value, pattern("hh:mm:ss"));
    case Treatment::Amount:
        // An empty amount box means nothing owed, as the amount helpers read it.
        if (value.isNull() || textOf(value).trimmed().isEmpty())
            return FormatNumber(Decimal(), pattern("##########0.00"));
        return FormatNumber(numberOf(param, value), pattern("##########0.00"));
    case Treatment::PlainNumber:
        return numberOf(param, value).toPlainText();
    case Treatment::Integer: {
        const Decimal n = numberOf(param, value);
        // The range failure is rethrown as db::Error, so callers handle one error type for every
        // bad argument.
        try {
            return QString::number(ToInt16(n));
        } catch (const std::out_of_range &) {
            throw db::Error(QStringLiteral("%1 must be a whole number from -32768 to 32767, not \"%2\".")
                                .arg(QString::fromLatin1(param.name), textOf(value)));
        }
    }
    case Treatment::Cut:
        return TruncateText(textOf(value), param.length);
    case Treatment::Backquoted:
        return textOf(value).replace(QLatin1Char('\''), QLatin1Char('`'));
    }
    return textOf(value);
}

QString PlaceArgument(const QString &treated, bool quoted, const QString &name)
{
    if (quoted)
        return SqlQuote(treated);
    // Accepts -5 and 12.50; refuses empty text, 1,200, .5 and +3.
    static const QRegularExpression plain(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    if (!plain.match(treated).hasMatch())
        throw db::Error(QStringLiteral("%1 must be a number, not \"%2\".").arg(name, treated));
    return treated;
}
