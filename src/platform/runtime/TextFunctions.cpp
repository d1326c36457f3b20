/*
 * Shapes texts for display, padding and SQL, and turns them into numbers, with no state kept
 * between calls. Texts become numbers through ParseNumber and other values through
 * NumberFromVariant, so the functions agree on what counts as numeric. A text that is no number
 * gives a fallback (zero, or the text itself) instead of an error, while a bad length or an
 * out-of-range number throws.
 */
#include "platform/runtime/TextFunctions.h"

#include "platform/runtime/DateText.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Numeric.h"

#include <stdexcept>

std::int16_t TrimmedLength(const QString &text)
{
    const qsizetype n = text.trimmed().size();
    // Capped because a longer count does not fit the return type: 40000 characters report 32767.
    return static_cast<std::int16_t>(n > 32767 ? 32767 : n);
}

QString TickQuotes(const QString &text)
{
    QString s = text;
    return s.replace(QLatin1Char('\''), QLatin1Char('`'));
}

QString SqlQuote(const QString &text)
{
    QString s = text;
    return s.replace(QStringLiteral("'"), QStringLiteral("''"));
}

QString UpperTrim(const QString &text)
{
    return text.trimmed().toUpper();
}

bool IsBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

bool StartsWithLetter(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0).toUpper();
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

QString ProperCase(const QString &text)
{
    QString out = text;
    // Starting at 1 leaves the first character alone and skips the empty text.
    for (qsizetype i = 1; i < out.size(); ++i) {
        const QChar before = text.at(i - 1);
        if (before == QLatin1Char(',') || before == QLatin1Char('-') || before == QLatin1Char(' '))
            out[i] = text.at(i).toUpper();
        else
            out[i] = text.at(i).toLower();
    }
    return out;
}

namespace {

QString pad(const QString &text, const QString &fill, int length, bool left)
{
    // Tested first because QString::left returns the whole text for a negative count instead of
    // failing.
    if (length < 0)
        throw std::invalid_argument("Invalid length for padding");
    if (text.size() < length) {
        if (fill.isEmpty())
            return text;
        const QString padding(length - text.size(), fill.at(0));
        return left ? padding + text : text + padding;
    }
    // The front is kept for left padding too: PadLeft("12345", "0", 3) gives "123".
    return text.left(length);
}

} // namespace

QString PadRight(const QString &text, const QString &fill, int length)
{
    return pad(text, fill, length, false);
}

QString PadRight(const QString &text, QString &fill, int length)
{
    // The caller's variable itself changes, even when the text is already long enough to need no
    // padding: "ab" is "a" afterwards.
    if (fill.size() > 1)
        fill.truncate(1);
    return pad(text, fill, length, false);
}

QString PadLeft(const QString &text, const QString &fill, int length)
{
    return pad(text, fill, length, true);
}

QString PadLeft(const QString &text, QString &fill, int length)
{
    if (fill.size() > 1)
        fill.truncate(1);
    return pad(text, fill, length, true);
}

QString TruncateText(const QString &text, int maxLength)
{
    if (maxLength < 0)
        throw std::invalid_argument("Invalid maximum length");
    return text.size() > maxLength ? text.left(maxLength) : text;
}

QString VariantToText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    // Flags and dates leave here, before the numeric test, so a flag reads "True" or "False" and
    // not as a number.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return Format(value, QString());
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>().toString();
    const QString text = value.toString();
    // The trimmed copy serves only this test; a text such as " abc" is returned below with its
    // blank.
    if (text.trimmed().isEmpty())
        return QString();
    if (const auto d = NumberFromVariant(value))
        return d->toPlainText();
    return text;
}

QString FormatAmountText(const QString &text, std::int16_t style)
{
    if (text.isEmpty())
        return QStringLiteral("0.00");
    const auto d = ParseNumber(text);
    if (!d)
        return text;
    // "1234.5" becomes "1234.50" in style 1 and "1,234.50" in any other.
    return FormatNumber(*d, style == 1 ? QStringLiteral("####0.00") : AmountPattern());
}

double ValueOrZero(const QString &text)
{
    const auto d = ParseNumber(text);
    return d ? d->toDouble() : 0.0;
}

Currency TextToCurrency(const QString &text)
{
    const auto d = ParseNumber(text);
    return d ? Currency::fromDecimal(*d) : Currency();
}

std::int16_t TextToInteger(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    std::optional<Decimal> d;
    if (value.typeId() == QMetaType::QString)
        d = ParseNumber(value.toString().trimmed());
    else
        d = NumberFromVariant(value);
    if (!d)
        return 0;
    // Rounding happens before the range test, and the std::out_of_range for a value such as 40000
    // passes on to the caller.
    return ToInt16(*d);
}
