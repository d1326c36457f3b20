/*
 * Reads amounts from text, doubles and database values into a 64-bit count of ten-thousandths,
 * computes with them, and turns them back into text or a stored value. moneyFromValue picks the
 * reader by type; parseMoneyText does the exact reading and also takes the doubles that the fast
 * path in moneyFromDouble cannot settle. Products and ratios are formed in 128 bits, rounded once
 * by divideRounded and narrowed by checked. Reading reports trouble as a status, while arithmetic
 * and storing throw an SqlError.
 */
#include "server/core/Money.h"

#include "server/Cell.h"
#include "server/Server.h"
#include "server/core/TsqlValues.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace srv {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
// A REAL holds every decimal of 15 significant digits exactly.
constexpr int kRealDigits = 15;

Money checked(__int128 v)
{
    if (v > kMax || v < kMin)
        moneyOverflow();
    return Money(std::int64_t(v));
}

// N / D rounded by MODE; D > 0.
__int128 divideRounded(__int128 n, __int128 d, MoneyRounding mode)
{
    const bool negative = n < 0;
    const __int128 a = negative ? -n : n;
    __int128 q = a / d;
    // Twice the remainder is compared with d, so no half is lost when d is odd. On a tie HalfEven
    // steps up only from an odd quotient: 25 / 10 gives 2 there and 3 away from zero, 35 / 10
    // gives 4 both ways.
    const __int128 r2 = (a % d) * 2;
    if (r2 > d || (r2 == d && (mode == MoneyRounding::HalfAwayFromZero || q % 2 == 1)))
        ++q;
    return negative ? -q : q;
}

bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

} // namespace

QString moneyRange()
{
    return QStringLiteral("-922,337,203,685,477.5808 to 922,337,203,685,477.5807");
}

void moneyOverflow()
{
    throw SqlError(QStringLiteral("Arithmetic overflow error converting expression to data type money."));
}

Money operator/(Money a, std::int64_t n)
{
    if (n == 0)
        throw SqlError(QStringLiteral("Divide by zero error encountered."));
    // The lowest count divided by -1 does not fit 64 bits; the unary minus is a checked
    // subtraction and reports the overflow.
    if (n == -1)
        return -a;
    return Money(a.m_raw / n);
}

Money moneyMul(Money a, Money b)
{
    // The raw product carries the scale twice, so one factor is divided out: 1.5 * 2.5 is 15000 *
    // 25000 / 10000 = 37500, or 3.75.
    return checked(divideRounded(__int128(a.raw()) * b.raw(), kMoneyScale, MoneyRounding::HalfAwayFromZero));
}

Money moneyScaled(Money a, std::int64_t numerator, std::int64_t denominator, int places, MoneyRounding mode)
{
    if (denominator == 0)
        throw SqlError(QStringLiteral("Divide by zero error encountered."));
    // divideRounded needs a divisor above zero, so the sign moves to the numerator.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    __int128 unit = 1;
    for (int k = std::clamp(places, 0, 4); k < 4; ++k)
        unit *= 10;
    // Ratio and places share one division, so nothing is rounded twice: 1.00 * 1 / 3 to two places
    // is 10000 / 300 = 33, times the unit of 100 = 3300, or 0.33.
    return checked(divideRounded(__int128(a.raw()) * numerator, unit * denominator, mode) * unit);
}

MoneyParsed parseMoneyText(QStringView text, bool roundExtra)
{
    const QStringView s = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = s.size();
    bool negative = false;
    if (i < n && (s[i] == u'-' || s[i] == u'+')) {
        negative = s[i] == u'-';
        ++i;
        while (i < n && s[i].isSpace())
            ++i;
    }
    // Mantissa digits without separators; POINT counts the whole digits.
    QByteArray digits;
    digits.reserve(n);
    qsizetype point = -1;
    int group = -1; // digits since the last comma, -1 before any comma
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (isDigit(c)) {
            digits += char(c.unicode());
            if (group >= 0 && point < 0)
                ++group;
        } else if (c == u',' && point < 0 && !digits.isEmpty() && (group < 0 ? digits.size() <= 3 : group == 3)) {
            // A comma is taken after one to three leading digits, then only after full groups of
            // three: 1,234,567 passes, while 1234,567 ends the loop at its comma and is refused
            // for the text left over.
            group = 0;
        } else if (c == u'.' && point < 0 && (group < 0 || group == 3)) {
            point = digits.size();
        } else {
            break;
        }
    }
    // The last group must be full as well when no point closed it: 12,34 ends with a group of 2.
    if (group >= 0 && point < 0 && group != 3)
        return {};
    if (point < 0)
        point = digits.size();
    if (digits.isEmpty())
        return {};
    qint64 exponent = 0;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (s[i] == u'-' || s[i] == u'+'))
            expNegative = s[i++] == u'-';
        if (i == n)
            return {};
        // The cap keeps a long row of exponent digits from overflowing the count.
        for (; i < n && isDigit(s[i]); ++i)
            exponent = std::min<qint64>(exponent * 10 + (s[i].unicode() - '0'), 1000000);
        if (expNegative)
            exponent = -exponent;
    }
    if (i != n)
        return {};

    // Drop leading zeros, then place the point EXPONENT digits further.
    qsizetype lead = 0;
    while (lead < digits.size() && digits[lead] == '0')
        ++lead;
    // Zero whatever its exponent, so 0e99 is not taken for out of range.
    if (lead == digits.size())
        return {MoneyRead::Ok, 0};
    digits.remove(0, lead);
    // For 0.05 the digits 005 lose two zeros and the point stands at 1, so whole is -1; the 5 then
    // lands at place -2 and adds 5 * 100 = 500.
    const qint64 whole = qint64(point - lead) + exponent; // digits before the point
    // The first digit is not zero by now, so 16 whole digits mean at least 10^15, past the range.
    // With at most 15, units * 10,000 stays below 10^19, which an unsigned 64-bit count holds.
    if (whole > 15) // 922,337,203,685,477 has 15
        return {MoneyRead::OutOfRange, 0};
    static constexpr quint64 kPow10[] = {1, 10, 100, 1000};
    quint64 units = 0, frac = 0;
    bool roundUp = false, extra = false;
    for (qsizetype k = 0; k < digits.size(); ++k) {
        const int d = digits[k] - '0';
        const qint64 place = whole - 1 - k; // 0 units, -1 tenths, ...
        if (place >= 0)
            units = units * 10 + d;
        else if (place >= -4)
            frac += d * kPow10[place + 4];
        else if (d) {
            // Only a nonzero digit counts as extra, so 1.50000 is accepted even when rounding is
            // off. The fifth decimal alone decides the rounding, whatever follows it.
            extra = true;
            roundUp = roundUp || (place == -5 && d >= 5);
        }
    }
    // Whole digits past the mantissa are zeros.
    for (qint64 k = digits.size(); k < whole; ++k)
        units *= 10;
    if (extra && !roundExtra)
        return {MoneyRead::TooManyDecimals, 0};
    const quint64 raw = units * quint64(kMoneyScale) + frac + (roundUp ? 1 : 0);
    // The negative side reaches one count further: 9223372036854775808 fits only with a minus.
    if (raw > (negative ? quint64(kMax) + 1 : quint64(kMax)))
        return {MoneyRead::OutOfRange, 0};
    return {MoneyRead::Ok, negative ? Money(0 - raw) : Money(raw)};
}

MoneyParsed moneyFromDouble(double d, bool roundExtra)
{
    if (!std::isfinite(d))
        return {};
    // Fast path: a stored amount is the double nearest its ten-thousandths,
    // and below 2^37 (about 1.37e11) that double times 10,000 rounds back to
    // them (half an ulp of the amount and of the product stay under half a
    // ten-thousandth together). Above it neighbouring ten-thousandths share
    // a double (9,999,999,999,999.99 would read as .9902): the shortest text
    // of the double gives the amount written.
    if (std::fabs(d) < 1.0e11) {
        const Money r = std::llround(d * double(kMoneyScale));
        // Taken only if the count divides back to the same double: 1.23456 gives 12346, which is
        // 1.2346, so the text below decides and roundExtra applies.
        if (double(r.raw()) / double(kMoneyScale) == d)
            return {MoneyRead::Ok, r};
    }
    return parseMoneyText(QString::number(d, 'g', QLocale::FloatingPointShortest), roundExtra);
}

namespace {

MoneyParsed moneyFromWhole(qint64 n)
{
    std::int64_t r;
    if (__builtin_mul_overflow(n, kMoneyScale, &r))
        return {MoneyRead::OutOfRange, 0};
    return {MoneyRead::Ok, r};
}

} // namespace

MoneyParsed moneyFromValue(const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return moneyFromWhole(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return moneyFromDouble(v.toDouble(), true);
    // Unsigned 64-bit integers come here too and are range-checked as text, since a signed 64-bit
    // number cannot hold them all.
    default:
        return parseMoneyText(v.toString(), true);
    }
}

MoneyParsed moneyFromValue(const Cell &c)
{
    // The plain values read where they lie; the rest as their variant.
    if (c.isText())
        return parseMoneyText(c.textView(), true);
    if (c.isWhole())
        return moneyFromWhole(c.toLongLong());
    if (c.isDouble())
        return moneyFromDouble(c.toDouble(), true);
    return moneyFromValue(c.toVariant());
}

QString moneyText(Money m)
{
    const bool negative = m < 0;
    // Negated as unsigned, since the lowest count has no positive twin in 64 signed bits.
    const quint64 a = negative ? 0 - quint64(m.raw()) : quint64(m.raw());
    QString s = QString::number(a / kMoneyScale);
    if (const quint64 frac = a % kMoneyScale) {
        // Padded to four places before the zeros are cut: 500 gives 0500, then 05, so 0.05 does
        // not read as 0.5.
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return negative ? QLatin1Char('-') + s : s;
}

QString moneyFixed(Money m, int places, bool grouped)
{
    places = std::clamp(places, 0, 4);
    unsigned __int128 unit = 1;
    for (int k = places; k < 4; ++k)
        unit *= 10;
    // Rounded in magnitude: the halves go away from zero.
    const bool negative = m < 0;
    const unsigned __int128 a = negative ? 0 - (unsigned __int128)(__int128(m.raw())) : (unsigned __int128)(m.raw());
    // With two places -0.005 has a = 50, and (50 + 50) / 100 * 100 = 100 prints as -0.01; for
    // -0.004, r is 0 and the sign is dropped.
    const unsigned __int128 r = (a + unit / 2) / unit * unit;
    const quint64 whole = quint64(r / kMoneyScale);
    QString digits = QString::number(whole);
    if (grouped)
        for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
            digits.insert(at, QLatin1Char(','));
    QString s;
    s.reserve(digits.size() + places + 2);
    if (negative && r != 0)
        s += QLatin1Char('-');
    s += digits;
    if (places > 0) {
        const quint64 frac = quint64(r % kMoneyScale / unit);
        s += QLatin1Char('.');
        s += QString::number(frac).rightJustified(places, QLatin1Char('0'));
    }
    return s;
}

bool moneyStorable(Money m)
{
    if (m % kMoneyScale == 0)
        return true;
    quint64 a = m < 0 ? 0 - quint64(m.raw()) : quint64(m.raw());
    // Ends because a is not zero: zero left above with the whole amounts. 1.5 is 15000, cut to 15,
    // two digits.
    while (a % 10 == 0)
        a /= 10;
    int digits = 0;
    for (; a; a /= 10)
        ++digits;
    return digits <= kRealDigits;
}

Cell moneyStoredCell(Money m)
{
    if (m % kMoneyScale == 0)
        return Cell(qlonglong(m.raw() / kMoneyScale));
    // Asked before the division, so an amount a REAL would alter raises an error instead.
    if (!moneyStorable(m))
        throw SqlError(moneyProblem(MoneyRead::NotStorable, QStringLiteral("The amount"), moneyText(m)));
    // Both exact in a double, so the quotient is the nearest double.
    return Cell(double(m.raw()) / double(kMoneyScale));
}

QVariant moneyStored(Money m)
{
    return moneyStoredCell(m).toVariant();
}

QString moneyProblem(MoneyRead status, const QString &what, const QString &shown)
{
    const QString head = QStringLiteral("%1 '%2' ").arg(what, shownValue(shown));
    switch (status) {
    case MoneyRead::Ok:
        break;
    case MoneyRead::NotAmount:
        return head + QStringLiteral("is not an amount.");
    case MoneyRead::OutOfRange:
        // arg applies to this ending alone, so a %1 inside the shown value stays as it is.
        return head + QStringLiteral("is out of the range of money (%1).").arg(moneyRange());
    case MoneyRead::TooManyDecimals:
        return head + QStringLiteral("has more than four decimals; amounts are kept to 0.0001.");
    case MoneyRead::NotStorable:
        return head + QStringLiteral("cannot be stored exactly: an amount with decimals is kept to 15 digits "
                                     "(99,999,999,999.9999 with four decimals); whole amounts run to "
                                     "922,337,203,685,477.");
    }
    return head;
}

long long toTenThousandths(double v)
{
    const MoneyParsed m = moneyFromDouble(v, true);
    return m.ok() ? m.value.raw() : std::llround(v * 10000.0);
}

} // namespace srv
