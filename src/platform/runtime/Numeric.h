#pragma once
// The numeric test and the one text-to-number conversion every helper uses.
// A text is numeric when it reads as a plain decimal number: blanks around
// it, one leading sign, thousands separators (",") among the integer digits
// and one decimal point are allowed; the empty text is not numeric. Numbers
// are kept as exact decimal digits so that "0.1" stays 0.1 until a caller
// asks for a double, a Currency or an integer.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

enum class RoundMode {
    HalfAwayFromZero, // amounts and Format: 2.345 -> 2.35, -2.345 -> -2.35
    HalfEven,         // banker's rounding: 2.5 -> 2, 3.5 -> 4
};

// An exact decimal number: sign, integer digits without leading zeros,
// fraction digits without trailing zeros. Zero has empty digit strings and
// is never negative.
struct Decimal {
    bool negative = false;
    QByteArray intDigits;
    QByteArray fracDigits;

    bool isZero() const { return intDigits.isEmpty() && fracDigits.isEmpty(); }
    // Plain decimal text: point as separator, no grouping, no exponent
    // ("-1234.5", "0.25", "7").
    QString toPlainText() const;
    double toDouble() const;
    // Rounded to `places` fraction digits (places >= 0).
    Decimal rounded(int places, RoundMode mode) const;
    // The integer nearest the number by `mode`; nullopt when it does not fit
    // in 64 bits.
    std::optional<std::int64_t> toInt64(RoundMode mode) const;
    // The number scaled by 10^places and rounded; nullopt on overflow.
    std::optional<std::int64_t> toScaled(int places, RoundMode mode) const;

    static Decimal fromInt64(std::int64_t value);
    // A double read to 15 significant digits, as the old runtime printed
    // doubles (so 0.1 + 0.2 reads 0.3 and 2.675 reads 2.675). NaN and
    // infinities give nullopt.
    static std::optional<Decimal> fromDouble(double value);
    // `raw` units of 10^-places.
    static Decimal fromScaled(std::int64_t raw, int places);

    void normalise();
};

// The numeric test on text.
bool IsNumeric(const QString &text);
// The numeric test on any value: numbers are numeric, texts go through the
// text test, NULL/empty/dates/others are not.
bool IsNumeric(const QVariant &value);

// The one conversion: the text's exact value when it is numeric.
std::optional<Decimal> ParseNumber(const QString &text);
// The same for any value: numbers (integers, doubles, Currency) and numeric
// texts; nullopt for everything else.
std::optional<Decimal> NumberFromVariant(const QVariant &value);

// A stored flag, a count or an age that must not be zero: true for a number
// other than zero (True is one), false for NULL, zero and a text that is no
// number.
bool IsNonZeroNumber(const QVariant &value);
// A flag column: a number other than zero, or the text "true" in any case.
bool FlagValue(const QVariant &value);

// The leading number of a text, as the old runtime's Val reads it: blanks,
// tabs and line breaks are skipped wherever they stand, then an optional
// sign, digits with at most one decimal point and an optional exponent
// ("E" or "D"); reading stops at the first character that cannot continue
// the number ("12A" -> 12, "1,234" -> 1, "2%" -> 2, "1 2" -> 12); a text
// that does not start with a number gives 0. An exponent beyond 10^330
// throws std::overflow_error.
Decimal LeadingNumber(const QString &text);
double Val(const QString &text);

// The nearest 16- or 32-bit integer, halves to the even neighbour (the old
// runtime's integer conversions); std::out_of_range outside the type.
std::int16_t ToInt16(const Decimal &value);
std::int32_t ToInt32(const Decimal &value);

// Banker's rounding of a double to an integer value (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);
// Half away from zero of a double to an integer value (2.5 -> 3, -2.5 -> -3).
double RoundHalfAwayFromZero(double value);
