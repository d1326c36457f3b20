#pragma once
// The one exact number of amounts: a 64-bit count of ten-thousandths with
// the range of the hospital server's money type. Reading, rounding, checked
// arithmetic, the fixed text and the stored form live here once, for the
// translator, the functions and the procedures; the program's `Currency`
// and the report engine's numbers are this count and compute through it.
//
// Stored form (see docs/server.md): a whole amount is an INTEGER, any other
// a REAL, which holds 15 significant digits exactly; an amount with decimals
// beyond that is refused, never stored altered.

#include <QString>
#include <QStringView>
#include <QVariant>
#include <concepts>
#include <cstdint>

namespace srv {

class Cell;

constexpr std::int64_t kMoneyScale = 10000;

// The one overflow error of money arithmetic (an SqlError).
[[noreturn]] void moneyOverflow();
// "-922,337,203,685,477.5808 to 922,337,203,685,477.5807"
QString moneyRange();

// An amount in ten-thousandths. Built from a whole count of ten-thousandths
// (Money(15000) is 1.5); every +, - and * is checked and an overflow is the
// server's money overflow error, so a sum is either right or an error.
class Money {
public:
    constexpr Money() = default;
    template <std::integral T>
        requires(sizeof(T) <= sizeof(std::int64_t))
    constexpr Money(T tenThousandths) : m_raw(std::int64_t(tenThousandths))
    {
    }
    constexpr std::int64_t raw() const { return m_raw; }
    explicit constexpr operator std::int64_t() const { return m_raw; }

    Money &operator+=(Money b)
    {
        if (__builtin_add_overflow(m_raw, b.m_raw, &m_raw))
            moneyOverflow();
        return *this;
    }
    Money &operator-=(Money b)
    {
        if (__builtin_sub_overflow(m_raw, b.m_raw, &m_raw))
            moneyOverflow();
        return *this;
    }
    friend Money operator+(Money a, Money b) { return a += b; }
    friend Money operator-(Money a, Money b) { return a -= b; }
    Money operator-() const { return Money() - *this; }
    // Times a whole number.
    template <std::integral T>
        requires(sizeof(T) <= sizeof(std::int64_t))
    friend Money operator*(Money a, T n)
    {
        std::int64_t r;
        if (__builtin_mul_overflow(a.m_raw, std::int64_t(n), &r))
            moneyOverflow();
        return Money(r);
    }
    template <std::integral T>
        requires(sizeof(T) <= sizeof(std::int64_t))
    friend Money operator*(T n, Money a)
    {
        return a * n;
    }
    // Ten-thousandths divided by a whole number, truncated.
    friend Money operator/(Money a, std::int64_t n);
    friend std::int64_t operator%(Money a, std::int64_t n) { return n ? a.m_raw % n : 0; }

    friend constexpr bool operator==(Money a, Money b) = default;
    friend constexpr auto operator<=>(Money a, Money b) = default;

private:
    std::int64_t m_raw = 0;
};

// An amount times an amount (a quantity, a rate), half away from zero.
Money moneyMul(Money a, Money b);

enum class MoneyRounding { HalfAwayFromZero, HalfEven };
// A * NUMERATOR / DENOMINATOR rounded to PLACES decimals (0..4), exact in
// between: the one rounding of amounts (a share, a percent, to the cent).
Money moneyScaled(Money a, std::int64_t numerator, std::int64_t denominator, int places = 2,
                  MoneyRounding mode = MoneyRounding::HalfAwayFromZero);
// To PLACES decimals.
inline Money roundMoney(Money m, int places = 2, MoneyRounding mode = MoneyRounding::HalfAwayFromZero)
{
    return moneyScaled(m, 1, 1, places, mode);
}

enum class MoneyRead { Ok, NotAmount, OutOfRange, TooManyDecimals, NotStorable };
struct MoneyParsed {
    MoneyRead status = MoneyRead::NotAmount;
    Money value = 0;
    bool ok() const { return status == MoneyRead::Ok; }
};
// An amount as written: blanks around, a sign, digits (thousands commas in
// groups of three), a point, decimals, an exponent ("1.5e3"). Read exactly,
// never through a double. Digits beyond the fourth decimal are refused
// (TooManyDecimals) unless ROUNDEXTRA rounds them half away from zero.
// Blank text is NotAmount.
MoneyParsed parseMoneyText(QStringView text, bool roundExtra);
// A double through its shortest decimal form (what was written, for any
// value of 15 digits or less).
MoneyParsed moneyFromDouble(double d, bool roundExtra);
// A stored or computed value: integer, double or numeric text (extra
// decimals rounded). NULL is NotAmount.
MoneyParsed moneyFromValue(const QVariant &v);
// A row set's cell, read as the QVariant it stands for is, without making one.
MoneyParsed moneyFromValue(const Cell &c);

// Plain text, shortest form ("1500", "-150.5", "0.0001").
QString moneyText(Money m);
// Text with exactly PLACES decimals (0..4), rounded half away from zero; a
// value that rounds to 0 has no minus sign. GROUPED puts commas between the
// thousands: the amounts' "#,##0.00" is moneyFixed(m, 2, true) ("1,234.50").
QString moneyFixed(Money m, int places, bool grouped = false);
// Whether the stored form holds M exactly (whole, or at most 15 digits).
bool moneyStorable(Money m);
// The value bound into a MONEY column: INTEGER when whole, else REAL.
// Throws SqlError naming the limit when the amount cannot be held exactly.
QVariant moneyStored(Money m);
// The same as a row set's cell.
Cell moneyStoredCell(Money m);
// The problem as a message: "<what> '<shown>' is out of the range of money
// (-922,337,203,685,477.5808 to 922,337,203,685,477.5807)" and the like.
QString moneyProblem(MoneyRead status, const QString &what, const QString &shown);

} // namespace srv
