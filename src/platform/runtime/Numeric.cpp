/*
 * Holds numbers as a sign and two strings of decimal digits, split at the point, so that rounding
 * looks at written digits and not at binary fractions. Texts, doubles and scaled integers are
 * turned into this form and can be read back as plain text, doubles or integers. Rounding relies
 * on the digits having been normalised first. Conversions that may not fit report it either by an
 * empty optional or, for the narrow integers and huge exponents, by an exception.
 */
#include "platform/runtime/Numeric.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace {

bool isBlank(QChar c) { return c.isSpace(); }

// The carry runs from the right: "199" becomes "200" and gives false, "99" becomes "100" and gives
// true. The caller needs the result to move the decimal point.
bool addOne(QByteArray &digits)
{
    // Increments a digit string in place; true when it grew by a digit.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            digits[i] = char(digits[i] + 1);
            return false;
        }
    }
    digits.prepend('1');
    return true;
}

} // namespace

// Brings equal values to the same digits: "007" and "50" become "7" and "5", and a whole part of
// zero becomes empty. Zero loses its sign, so "-0.00" is plain zero.
void Decimal::normalise()
{
    qsizetype lead = 0;
    while (lead < intDigits.size() && intDigits[lead] == '0')
        ++lead;
    intDigits.remove(0, lead);
    while (!fracDigits.isEmpty() && fracDigits.back() == '0')
        fracDigits.chop(1);
    if (isZero())
        negative = false;
}

QString Decimal::toPlainText() const
{
    QString s;
    if (negative)
        s += QLatin1Char('-');
    s += intDigits.isEmpty() ? QStringLiteral("0") : QString::fromLatin1(intDigits);
    if (!fracDigits.isEmpty())
        s += QLatin1Char('.') + QString::fromLatin1(fracDigits);
    return s;
}

double Decimal::toDouble() const
{
    return toPlainText().toDouble();
}

Decimal Decimal::rounded(int places, RoundMode mode) const
{
    if (places < 0)
        places = 0;
    if (fracDigits.size() <= places)
        return *this;
    Decimal r = *this;
    const char next = fracDigits[places];
    // Because of that, one digit further on is enough to prove the value lies above the half.
    const bool moreAfter = fracDigits.size() > places + 1; // trailing zeros are stripped
    // Kept digits are joined without the point so that a carry can cross it. 9.995 to two places
    // gives "999", which grows to "1000" and is split again as "10" and "00".
    QByteArray digits = intDigits + fracDigits.left(places);
    bool up = false;
    if (next > '5') {
        up = true;
    } else if (next == '5') {
        if (moreAfter || mode == RoundMode::HalfAwayFromZero) {
            up = true;
        } else {
            // Half to even: 2.5 stays 2 and 3.5 becomes 4. With no digit kept, as for 0.5 to no
            // places, the last one counts as 0, which is even.
            const char last = digits.isEmpty() ? '0' : digits.back();
            up = ((last - '0') % 2) == 1;
        }
    }
    // Needed for values such as 0.7 to no places: addOne then has a digit to raise and the whole
    // part has a length of one.
    if (digits.isEmpty())
        digits = "0";
    const qsizetype intLen = digits.size() - places;
    const bool grew = up && addOne(digits);
    const qsizetype newIntLen = intLen + (grew ? 1 : 0);
    r.intDigits = digits.left(newIntLen);
    r.fracDigits = digits.mid(newIntLen);
    r.normalise();
    return r;
}

// Gives the value times 10^places as an integer, or nothing when it doesn't fit in 64 bits.
std::optional<std::int64_t> Decimal::toScaled(int places, RoundMode mode) const
{
    const Decimal r = rounded(places, mode);
    QByteArray digits = r.intDigits + r.fracDigits;
    // Normalising stripped trailing zeros, so they are put back: 12.5 to four places is "125" and
    // then "125000".
    digits += QByteArray(places - r.fracDigits.size(), '0');
    __int128 v = 0;
    for (char c : digits) {
        v = v * 10 + (c - '0');
        // One above the maximum is let through here, since it is the magnitude of the most
        // negative value; the check after the sign is applied refuses it for positive numbers.
        // Leaving early also keeps a long digit string from overflowing the 128-bit sum.
        if (v > (__int128)std::numeric_limits<std::int64_t>::max() + 1)
            return std::nullopt;
    }
    if (r.negative)
        v = -v;
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return static_cast<std::int64_t>(v);
}

std::optional<std::int64_t> Decimal::toInt64(RoundMode mode) const
{
    return toScaled(0, mode);
}

Decimal Decimal::fromInt64(std::int64_t value)
{
    Decimal d;
    d.negative = value < 0;
    // Careful with the most negative value: go through unsigned.
    std::uint64_t mag = d.negative ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
    d.intDigits = QByteArray::number(static_cast<qulonglong>(mag));
    d.normalise();
    return d;
}

// The reverse of toScaled: raw 125000 with four places is 12.5.
Decimal Decimal::fromScaled(std::int64_t raw, int places)
{
    Decimal d;
    d.negative = raw < 0;
    std::uint64_t mag = d.negative ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw);
    QByteArray digits = QByteArray::number(static_cast<qulonglong>(mag));
    // Pads until at least one digit stands before the point: raw 5 with four places becomes
    // "00005", split into "0" and "0005".
    if (digits.size() <= places)
        digits = QByteArray(places - digits.size() + 1, '0') + digits;
    d.intDigits = digits.left(digits.size() - places);
    d.fracDigits = digits.mid(digits.size() - places);
    d.normalise();
    return d;
}

std::optional<Decimal> Decimal::fromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    char buf[64];
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 is written as 3.00000000000000e-01
    // and so becomes exactly 0.3.
    std::snprintf(buf, sizeof buf, "%.14e", value); // d.dddddddddddddde+XX
    QByteArray s(buf);
    Decimal d;
    if (s.startsWith('-')) {
        d.negative = true;
        s.remove(0, 1);
    }
    const qsizetype e = s.indexOf('e');
    const int exponent = s.mid(e + 1).toInt();
    QByteArray mantissa = s.left(e);
    mantissa.remove(1, 1); // the point
    // value = 0.mantissa * 10^(exponent + 1)
    const int pointAt = exponent + 1;
    // For 0.001 the exponent is -3 and pointAt is -2, so two zeros go before the mantissa; for
    // 1234.5 pointAt is 4 and the mantissa is cut after "1234".
    if (pointAt <= 0) {
        d.fracDigits = QByteArray(-pointAt, '0') + mantissa;
    } else if (pointAt >= mantissa.size()) {
        d.intDigits = mantissa + QByteArray(pointAt - mantissa.size(), '0');
    } else {
        d.intDigits = mantissa.left(pointAt);
        d.fracDigits = mantissa.mid(pointAt);
    }
    d.normalise();
    return d;
}

// Strict reading: the whole text must be a number apart from blanks at the ends and after the
// sign. Group sizes aren't checked, so "1,2" reads as 12, while ",5" and "1,,2" are refused.
std::optional<Decimal> ParseNumber(const QString &text)
{
    qsizetype i = 0, n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    while (n > i && isBlank(text[n - 1]))
        --n;
    if (i >= n)
        return std::nullopt;
    Decimal d;
    if (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')) {
        d.negative = text[i] == QLatin1Char('-');
        ++i;
        while (i < n && isBlank(text[i]))
            ++i;
    }
    bool anyDigit = false;
    bool lastWasDigit = false;
    // Integer part: digits, with "," allowed only right after a digit.
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            d.intDigits += char(c.unicode());
            anyDigit = lastWasDigit = true;
        } else if (c == QLatin1Char(',') && lastWasDigit) {
            // a thousands separator; another digit must follow
            if (i + 1 >= n || !(text[i + 1] >= QLatin1Char('0') && text[i + 1] <= QLatin1Char('9')))
                return std::nullopt;
            lastWasDigit = false;
        } else {
            break;
        }
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        for (; i < n; ++i) {
            const QChar c = text[i];
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
                d.fracDigits += char(c.unicode());
                anyDigit = true;
            } else {
                break;
            }
        }
    }
    // "5." and ".5" pass, but a lone sign or point has no digit and is refused.
    if (i != n || !anyDigit)
        return std::nullopt;
    d.normalise();
    return d;
}

// Lenient reading: takes the number at the start and ignores the rest, giving zero when there is
// none. Blanks are skipped even between digits, so "12 34 abc" is 1234; a comma ends the number.
Decimal LeadingNumber(const QString &text)
{
    auto skippable = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
    };
    auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto skip = [&] {
        while (i < n && skippable(text[i]))
            ++i;
    };
    Decimal d;
    skip();
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        d.negative = text[i] == QLatin1Char('-');
        ++i;
    }
    bool point = false;
    for (skip(); i < n; ++i, skip()) {
        const QChar c = text[i];
        if (isDigit(c)) {
            (point ? d.fracDigits : d.intDigits) += char(c.unicode());
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    // "D" marks an exponent just as "E" does, but only after at least one digit has been read. If
    // no digits follow the letter, it is ignored and "12 Dx" is 12.
    if (i < n && (text[i].toUpper() == QLatin1Char('E') || text[i].toUpper() == QLatin1Char('D'))
        && !(d.intDigits.isEmpty() && d.fracDigits.isEmpty())) {
        qsizetype j = i + 1;
        while (j < n && skippable(text[j]))
            ++j;
        bool negativeExponent = false;
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+'))) {
            negativeExponent = text[j] == QLatin1Char('-');
            ++j;
        }
        long exponent = 0;
        bool anyDigit = false;
        for (; j < n; ++j) {
            if (skippable(text[j]))
                continue;
            if (!isDigit(text[j]))
                break;
            anyDigit = true;
            // The cap keeps a long run of exponent digits from overflowing; it lies far above both
            // limits tested below.
            exponent = std::min<long>(exponent * 10 + (text[j].unicode() - '0'), 100000);
        }
        if (anyDigit && exponent > 0) {
            if (!negativeExponent) {
                if (exponent > 330)
                    throw std::overflow_error("Overflow");
                // Moves the point right one digit at a time: "1.5E2" goes through "15" to "150".
                for (long k = 0; k < exponent; ++k) {
                    if (!d.fracDigits.isEmpty()) {
                        d.intDigits += d.fracDigits.front();
                        d.fracDigits.remove(0, 1);
                    } else {
                        d.intDigits += '0';
                    }
                }
            } else {
                if (exponent > 400)
                    return Decimal();
                // Moves the point left in the same way: "15E-3" ends with the fraction "015",
                // which is 0.015.
                for (long k = 0; k < exponent; ++k) {
                    if (!d.intDigits.isEmpty()) {
                        d.fracDigits.prepend(d.intDigits.back());
                        d.intDigits.chop(1);
                    } else {
                        d.fracDigits.prepend('0');
                    }
                }
            }
        }
    }
    d.normalise();
    return d;
}

double Val(const QString &text)
{
    return LeadingNumber(text).toDouble();
}

bool IsNumeric(const QString &text)
{
    return ParseNumber(text).has_value();
}

// NumberFromVariant and IsNumeric of a value are in Currency.cpp: they read a
// Currency too, and Currency stands on these rules.

std::int16_t ToInt16(const Decimal &value)
{
    // Rounding comes before the range test, so 32767.5 goes to the even 32768 and throws, while
    // -32768.5 goes to -32768 and fits.
    const auto n = value.toInt64(RoundMode::HalfEven);
    if (!n || *n < std::numeric_limits<std::int16_t>::min() || *n > std::numeric_limits<std::int16_t>::max())
        throw std::out_of_range("Overflow: " + value.toPlainText().toStdString() + " is outside the 16-bit range");
    return static_cast<std::int16_t>(*n);
}

std::int32_t ToInt32(const Decimal &value)
{
    const auto n = value.toInt64(RoundMode::HalfEven);
    if (!n || *n < std::numeric_limits<std::int32_t>::min() || *n > std::numeric_limits<std::int32_t>::max())
        throw std::out_of_range("Overflow: " + value.toPlainText().toStdString() + " is outside the 32-bit range");
    return static_cast<std::int32_t>(*n);
}

double RoundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    const double f = std::floor(value);
    // Measured from the floor, so it is never negative, even for negative values.
    const double diff = value - f;
    if (diff > 0.5)
        return f + 1;
    if (diff < 0.5)
        return f;
    // An exact half picks the even neighbour: for -2.5 the floor is -3, which is odd, so the
    // result is -2.
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

double RoundHalfAwayFromZero(double value)
{
    // std::round sends halves outward, 2.5 to 3 and -2.5 to -3, whatever the current rounding
    // mode.
    return std::round(value);
}
