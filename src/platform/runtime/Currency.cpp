/*
 * Implements amounts held as a 64-bit count of ten-thousandths, with conversions from text,
 * doubles and variants. Sums and roundings go through srv's money functions inside viaMoney, while
 * products and quotients with a double, typed text and percentages are computed here in 128-bit
 * integers and narrowed by a range check. Amounts out of range throw std::overflow_error, except
 * in fromTyped, which answers with a message. The variant helpers at the end share
 * NumberFromVariant as their one reading of what counts as a number.
 */
#include "platform/runtime/Currency.h"

#include "server/Server.h"
#include "server/core/Money.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Being noreturn, it lets callers use an optional right after "if (!x) overflow();" without an
// else branch.
[[noreturn]] void overflow()
{
    throw std::overflow_error("Overflow");
}

// The only way back from 128 to 64 bits that refuses instead of cutting off high bits.
std::int64_t checked(__int128 v)
{
    if (v > kMax || v < kMin)
        overflow();
    return static_cast<std::int64_t>(v);
}

// Money's arithmetic (checked, rounded half away from zero), its overflow
// told as the runtime's overflow error.
template <class F>
Currency viaMoney(F &&f)
{
    try {
        return Currency::fromMoney(f());
    } catch (const srv::SqlError &) {
        overflow();
    }
}

// n / d rounded half away from zero; d != 0.
__int128 divideRounded(__int128 n, __int128 d)
{
    const bool negative = (n < 0) != (d < 0);
    const __int128 an = n < 0 ? -n : n;
    const __int128 ad = d < 0 ? -d : d;
    __int128 q = an / ad;
    const __int128 r = an % ad;
    if (r * 2 >= ad)
        ++q;
    return negative ? -q : q;
}

} // namespace

Currency Currency::fromUnits(std::int64_t units)
{
    return fromRaw(checked(__int128(units) * Scale));
}

Currency Currency::fromDecimal(const Decimal &value)
{
    const auto raw = value.toScaled(4, RoundMode::HalfAwayFromZero);
    if (!raw)
        overflow();
    return fromRaw(*raw);
}

Currency Currency::fromDouble(double value)
{
    const auto d = Decimal::fromDouble(value);
    if (!d)
        overflow();
    return fromDecimal(*d);
}

// Two kinds of failure: nullopt for text that is not a number, std::overflow_error for a number
// too large to hold.
std::optional<Currency> Currency::fromText(const QString &text)
{
    const auto d = ParseNumber(text);
    if (!d)
        return std::nullopt;
    return fromDecimal(*d);
}

// Lenient reading: blank or unreadable text gives zero, while a number out of range still throws.
// "1,234.567" at two places gives 1234.57.
Currency Currency::fromShown(const QString &text, int places)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty())
        return Currency();
    return fromText(t).value_or(Currency()).roundedHalfAwayFromZero(places);
}

Currency Currency::parse(const QString &text)
{
    const auto c = fromText(text);
    if (!c)
        throw std::invalid_argument("Type mismatch: \"" + text.toStdString() + "\" is not a number");
    return *c;
}

// Null and blank text count as zero. A Boolean is not a number for NumberFromVariant, so it throws
// like any other unreadable value.
Currency Currency::fromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return Currency();
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>();
    if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
        return Currency();
    const auto d = NumberFromVariant(value);
    if (!d)
        throw std::invalid_argument("Type mismatch: \"" + value.toString().toStdString() + "\" is not a number");
    return fromDecimal(*d);
}

QVariant Currency::toVariant() const
{
    // Registered on first use: static libraries drop self-registering objects.
    static const bool registered = [] {
        QMetaType::registerConverter<Currency, QString>(&Currency::toString);
        // The one place a Currency becomes a double: a variant's conversion.
        QMetaType::registerConverter<Currency, double>(
            [](const Currency &c) { return double(c.raw()) / double(Currency::Scale); });
        return true;
    }();
    Q_UNUSED(registered);
    return QVariant::fromValue(*this);
}

QString Currency::toString() const
{
    return srv::moneyText(money());
}

QString Currency::toText(int places) const
{
    if (places < 0 || places > 4)
        throw std::invalid_argument("Currency::toText: places must be 0 to 4");
    return srv::moneyFixed(money(), places);
}

static Currency rounded(Currency c, int places, srv::MoneyRounding mode)
{
    return viaMoney([&] { return srv::roundMoney(c.money(), places, mode); });
}

Currency Currency::roundedHalfAwayFromZero(int places) const
{
    return rounded(*this, places, srv::MoneyRounding::HalfAwayFromZero);
}

Currency Currency::roundedHalfEven(int places) const
{
    return rounded(*this, places, srv::MoneyRounding::HalfEven);
}

Currency Currency::abs() const
{
    return m_raw < 0 ? -*this : *this;
}

Currency Currency::operator-() const
{
    return viaMoney([&] { return -money(); });
}

Currency &Currency::operator+=(Currency other)
{
    // The assignment happens only after the sum succeeds, so an overflow leaves the amount as it
    // was.
    return *this = viaMoney([&] { return money() + other.money(); });
}

Currency &Currency::operator-=(Currency other)
{
    return *this = viaMoney([&] { return money() - other.money(); });
}

Currency Currency::operator*(std::int64_t factor) const
{
    return viaMoney([&] { return money() * factor; });
}

Currency Currency::operator*(Currency factor) const
{
    return viaMoney([&] { return srv::moneyMul(money(), factor.money()); });
}

Currency Currency::operator*(double factor) const
{
    // The factor is taken as the decimal it prints as (15 significant
    // digits), so 0.15 multiplies as 0.15 and halves round as halves.
    const auto f = Decimal::fromDouble(factor);
    if (!f)
        overflow();
    // Leaves early so that zero times a huge factor is zero and not an overflow in the digit loop.
    if (m_raw == 0 || f->isZero())
        return Currency();
    __int128 mantissa = 0;
    // Reads the digits as one whole number and divides by the power of ten afterwards: 0.0003 *
    // 0.5 is 3 * 5 = 15, then 15 / 10 rounds to 2, which is 0.0002.
    for (char c : f->intDigits + f->fracDigits) {
        if (__builtin_mul_overflow(mantissa, 10, &mantissa))
            overflow();
        mantissa += c - '0';
    }
    __int128 product;
    if (__builtin_mul_overflow(__int128(m_raw), mantissa, &product))
        overflow();
    if (f->negative)
        product = -product;
    const int places = int(f->fracDigits.size());
    // 10^36 still fits in 128 bits. With 15 digits in the factor the product stays below 10^34, so
    // a larger power of ten would round it to zero anyway.
    if (places > 36)
        return Currency(); // far below a ten-thousandth
    __int128 divisor = 1;
    for (int i = 0; i < places; ++i)
        divisor *= 10;
    return fromRaw(checked(divideRounded(product, divisor)));
}

Currency Currency::operator/(std::int64_t divisor) const
{
    if (divisor == 0)
        throw std::domain_error("Division by zero");
    return viaMoney([&] { return srv::moneyScaled(money(), 1, divisor, 4); });
}

Currency Currency::operator/(Currency divisor) const
{
    if (divisor.m_raw == 0)
        throw std::domain_error("Division by zero");
    // Dividing one raw count by another cancels the scale, so Scale is multiplied back in: 10.00 /
    // 4.00 is 100000 * 10000 / 40000 = 25000, which is 2.50.
    return viaMoney([&] { return srv::moneyScaled(money(), Scale, divisor.m_raw, 4); });
}

Currency Currency::operator/(double divisor) const
{
    if (divisor == 0)
        throw std::domain_error("Division by zero");
    const auto f = Decimal::fromDouble(divisor);
    if (!f)
        overflow();
    // raw / (mantissa / 10^places) = raw * 10^places / mantissa
    __int128 mantissa = 0;
    for (char c : f->intDigits + f->fracDigits) {
        if (__builtin_mul_overflow(mantissa, 10, &mantissa))
            return Currency(); // a divisor this large leaves nothing
        mantissa += c - '0';
    }
    __int128 numerator = m_raw;
    // 1.00 / 0.3 has one decimal, so 10000 becomes 100000, and divided by 3 gives 33333, which is
    // 3.3333.
    for (qsizetype i = 0; i < f->fracDigits.size(); ++i) {
        if (__builtin_mul_overflow(numerator, 10, &numerator))
            overflow();
    }
    if (f->negative)
        mantissa = -mantissa;
    return fromRaw(checked(divideRounded(numerator, mantissa)));
}

// --- typed amounts and percentages ---

Currency::Typed Currency::fromTyped(const QString &text, const QString &box, int places, TypedRule rule)
{
    QString t = text.trimmed();
    if (rule == TypedRule::LeadingAmount) {
        // Keeps only the amount at the start, so "12.5 due" is read as "12.5". Text with no digit
        // in that part, such as "abc" or "-", counts as blank.
        static const QRegularExpression leading(
            QStringLiteral("^[+-]?(?:\\d{1,3}(?:,\\d{3})+|\\d+)?(?:\\.\\d*)?"));
        t = leading.match(t).captured(0);
        if (t.isEmpty() || t == QLatin1String(".") || !t.contains(QRegularExpression(QStringLiteral("\\d"))))
            return {};
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    // Four is all an amount can hold; the padding below also relies on the fraction having no more
    // digits than that.
    places = std::clamp(places, 0, 4);
    const auto refuse = [&](const QString &why) {
        return Typed{Currency(), QStringLiteral("%1: \"%2\" %3").arg(box, t, why)};
    };
    if (t.isEmpty())
        return {};
    qsizetype i = 0;
    const bool negative = t.at(0) == QLatin1Char('-');
    if (negative || t.at(0) == QLatin1Char('+'))
        ++i;
    const qsizetype point = t.indexOf(QLatin1Char('.'), i);
    const QString whole = t.mid(i, point < 0 ? -1 : point - i);
    const QString fraction = point < 0 ? QString() : t.mid(point + 1);
    const auto digitsOnly = [](const QString &s) {
        for (QChar c : s)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return true;
    };
    // Commas only between groups of three: "1,500" but never "1,50" or ",5".
    const QStringList groups = whole.split(QLatin1Char(','));
    // ".5" and "5." pass, but a lone sign or point is refused. A second point ends up in the
    // fraction and fails the digit test there.
    bool grouped = !(whole.isEmpty() && fraction.isEmpty()) && digitsOnly(fraction);
    for (qsizetype g = 0; grouped && g < groups.size(); ++g)
        grouped = digitsOnly(groups[g])
            && (groups.size() == 1 || (g == 0 ? groups[g].size() >= 1 && groups[g].size() <= 3 : groups[g].size() == 3));
    if (!grouped)
        return refuse(QStringLiteral("is not an amount (digits, one decimal point, commas between thousands)."));
    // Extra decimals are refused rather than rounded, so the amount stored is the amount typed.
    if (fraction.size() > places)
        return refuse(places == 0 ? QStringLiteral("may have no decimals.")
                                  : QStringLiteral("has more than %1 decimals.").arg(places));
    const QString digits = groups.join(QString());
    __int128 raw = 0;
    // Padding the fraction to four digits yields ten-thousandths directly: "12.5" becomes "12" and
    // "5000", so 125000. Testing the limit after each digit keeps raw far inside 128 bits however
    // long the text is.
    for (QChar c : digits + fraction.leftJustified(4, QLatin1Char('0'))) {
        raw = raw * 10 + (c.unicode() - '0');
        if (raw > kMax)
            return refuse(QStringLiteral("is too large an amount."));
    }
    return {fromRaw(std::int64_t(negative ? -raw : raw)), QString()};
}

Currency Currency::percentOf(Currency amount, Currency ratePercent, Currency baseDivisor)
{
    if (baseDivisor.m_raw == 0)
        throw std::domain_error("Division by zero");
    // In cents: (a / 10^4) x (r / 10^4) / 100 / (d / 10^4) x 100 = a x r / (10^4 x d).
    __int128 n = __int128(amount.m_raw) * ratePercent.m_raw;
    __int128 d = __int128(Scale) * baseDivisor.m_raw;
    // Moves the sign to the numerator, because the remainder test below needs a positive divisor.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const bool negative = n < 0;
    const __int128 an = negative ? -n : n;
    __int128 cents = an / d;
    const __int128 r = an % d;
    // Halves go to the even cent, unlike divideRounded: with divisor 1, 10% of 0.25 is 2.5 cents
    // and gives 0.02, while 10% of 0.35 is 3.5 cents and gives 0.04.
    if (r * 2 > d || (r * 2 == d && cents % 2 != 0))
        ++cents;
    return fromRaw(checked((negative ? -cents : cents) * (Scale / 100)));
}

std::optional<Decimal> NumberFromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    // Currency's type id is assigned at run time, so it cannot be a case label in the switch.
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>().toDecimal();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
        return Decimal::fromInt64(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::UChar:
        return Decimal::fromInt64(static_cast<std::int64_t>(value.toULongLong()));
    case QMetaType::ULongLong: {
        const qulonglong u = value.toULongLong();
        Decimal d;
        // Values above the signed 64-bit maximum do not fit fromInt64, so the digits are taken
        // from the number's text.
        d.intDigits = QByteArray::number(u);
        d.normalise();
        return d;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return Decimal::fromDouble(value.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
        return ParseNumber(value.toString());
    // Booleans and dates land here and are not numbers.
    default:
        return std::nullopt;
    }
}

bool IsNumeric(const QVariant &value)
{
    return NumberFromVariant(value).has_value();
}

// Unlike IsNumeric it accepts Booleans; null and unreadable values give false instead of throwing.
bool IsNonZeroNumber(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const std::optional<Decimal> n = NumberFromVariant(value);
    return n && !n->isZero();
}

// Numbers and Booleans are true when not zero. Other text is true only if it spells "true" in any
// case, so "yes" is false.
bool FlagValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool || NumberFromVariant(value))
        return IsNonZeroNumber(value);
    return !value.isNull() && value.toString().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
