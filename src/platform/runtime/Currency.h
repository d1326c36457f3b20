#pragma once
// Money in the program: the server's exact amount (srv::Money, a 64-bit
// count of ten-thousandths) under the old runtime's currency type's name and
// manners: its sums, products, rounding and text are srv::Money's; what it
// adds are the readers of what users type and boxes show, and the runtime's
// errors (std::overflow_error rather than the server's error).
//
// Rounding rule: every operation that has to drop digits beyond the fourth
// decimal (conversion from text or double, multiplication, division) rounds
// half away from zero. Rounding to cents is explicit: roundedHalfAwayFromZero
// (the rule for amounts) or roundedHalfEven (banker's rounding, only where a
// caller says so). Results outside the range throw std::overflow_error;
// division by zero throws std::domain_error.

#include "platform/runtime/Numeric.h"
#include "server/core/Money.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

class Currency {
public:
    static constexpr std::int64_t Scale = srv::kMoneyScale;

    constexpr Currency() = default;
    // Whole units: Currency(12) is 12.0000.
    constexpr explicit Currency(int units) : m_raw(std::int64_t(units) * Scale) {}
    static Currency fromUnits(std::int64_t units);
    static constexpr Currency fromRaw(std::int64_t tenThousandths)
    {
        Currency c;
        c.m_raw = tenThousandths;
        return c;
    }
    // Rounded to 4 decimals (half away from zero), never truncated.
    static Currency fromDouble(double value);
    static Currency fromDecimal(const Decimal &value);
    // nullopt when the text is not numeric (see IsNumeric); "1,234.50",
    // " 12 " and "-7" are read.
    static std::optional<Currency> fromText(const QString &text);
    // An amount the program itself wrote into a box ("#,##0.00", or blank):
    // its value rounded half away from zero to `places`; no number is 0.
    static Currency fromShown(const QString &text, int places = 2);
    // Text that must be a number: throws std::invalid_argument otherwise.
    static Currency parse(const QString &text);
    // qlonglong/int, double (rounded to 4 decimals), numeric text, Currency.
    // NULL, an invalid value and the empty or blank text give 0; any other
    // value throws std::invalid_argument.
    static Currency fromVariant(const QVariant &value);

    static constexpr Currency fromMoney(srv::Money m) { return fromRaw(m.raw()); }

    constexpr std::int64_t raw() const { return m_raw; }
    constexpr srv::Money money() const { return srv::Money(m_raw); }
    // No toDouble: money never passes through a floating type. A QVariant
    // holding a Currency still converts (toVariant), for the old runtime's
    // Val and formats.
    Decimal toDecimal() const { return Decimal::fromScaled(m_raw, 4); }
    // Plain decimal text without grouping or trailing zeros ("1234.5", "-7").
    QString toString() const;
    // Plain text with exactly `places` decimals (0..4), half away from zero.
    QString toText(int places) const;
    // A QVariant holding the Currency; its toString() works too.
    QVariant toVariant() const;

    Currency roundedHalfAwayFromZero(int places = 2) const;
    Currency roundedHalfEven(int places = 2) const;

    bool isZero() const { return m_raw == 0; }
    bool isNegative() const { return m_raw < 0; }
    Currency abs() const;

    Currency operator-() const;
    Currency &operator+=(Currency other);
    Currency &operator-=(Currency other);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }

    Currency operator*(std::int64_t factor) const;
    Currency operator*(int factor) const { return *this * std::int64_t(factor); }
    Currency operator*(Currency factor) const;
    Currency operator*(double factor) const;
    friend Currency operator*(std::int64_t f, Currency c) { return c * f; }
    friend Currency operator*(int f, Currency c) { return c * std::int64_t(f); }
    friend Currency operator*(double f, Currency c) { return c * f; }

    Currency operator/(std::int64_t divisor) const;
    Currency operator/(int divisor) const { return *this / std::int64_t(divisor); }
    Currency operator/(Currency divisor) const;
    Currency operator/(double divisor) const;

    // --- typed amounts and percentages ---
    struct Typed; // below: the value, or a message naming the box
    // The one reading of an amount typed by a user. Blanks around it, one
    // leading sign, commas between thousands and up to `places` decimals are
    // read ("1,500", "1,500.00" and " 1500 " are 1500); a blank box is 0.
    // Anything else ("1.500,00", "15OO", "1e3", "--5", "1,50", "0.004" at two
    // places, a value out of range) is refused with a message naming `box`.
    // With LeadingAmount the amount a text begins with is read and the rest
    // ignored ("1,500.50 pesos" is 1500.5; no leading amount is 0), for the
    // boxes that take a remark after the figure.
    enum class TypedRule { WholeText, LeadingAmount };
    static Typed fromTyped(const QString &text, const QString &box, int places = 2,
                           TypedRule rule = TypedRule::WholeText);
    // ratePercent % of the amount, or of amount / baseDivisor (1.12: the
    // amount net of 12% VAT), computed exactly and rounded once to the cent,
    // halves to the even cent (1,002.33 at 1.5% is 15.03).
    static Currency percentOf(Currency amount, Currency ratePercent, Currency baseDivisor = Currency(1));

    friend constexpr bool operator==(Currency a, Currency b) = default;
    friend constexpr auto operator<=>(Currency a, Currency b) = default;

private:
    std::int64_t m_raw = 0;
};

// What a box holds: the exact value, or a message naming the box.
struct Currency::Typed {
    Currency value;
    QString message; // empty when the text was read
    bool ok() const { return message.isEmpty(); }
};

Q_DECLARE_METATYPE(Currency)
