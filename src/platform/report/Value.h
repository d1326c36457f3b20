#pragma once
// A value as the engine computes with it: null, text, number, date-time or
// Boolean. Numbers are money's count of ten-thousandths (srv::Money), so
// sums of amounts are exact; operations that drop digits beyond the fourth
// decimal round half away from zero. Counts and percentages are numbers
// too: a template adds and divides them with the amounts in one expression
// language, and a count of rows fits the range many times over.

#include "server/core/Money.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace srv {
class Cell;
}

namespace report {

class Value {
public:
    enum class Kind { Null, Text, Number, Date, Bool };
    static constexpr std::int64_t Scale = srv::kMoneyScale;

    Value() = default;
    static Value text(const QString &t);
    static Value number(std::int64_t raw); // ten-thousandths
    static Value integer(std::int64_t units);
    static Value date(const QDateTime &d);
    // A date and time of day as written, without a time zone.
    static Value date(QDate d, QTime t = QTime(0, 0));
    static Value boolean(bool b);
    // NULL, qlonglong/int, double, QString, QDate/QDateTime, bool.
    static Value fromVariant(const QVariant &v);
    // A row set's cell, read as the QVariant it stands for, without making one.
    static Value fromVariant(const srv::Cell &c);

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool isNumber() const { return m_kind == Kind::Number; }
    std::int64_t raw() const { return m_num; }
    const QString &textValue() const { return m_text; }
    // Dates are kept as written (no time zone), so reading and comparing
    // them costs no local-time conversion.
    QDateTime dateValue() const { return QDateTime(datePart(), timePart()); }
    QDate datePart() const;
    QTime timePart() const;
    bool boolValue() const { return m_num != 0; }

    // Conversions used by operators and formats; nullopt when impossible.
    std::optional<std::int64_t> toNumber() const; // raw ten-thousandths
    std::optional<QDateTime> toDate() const;
    bool truthy() const;
    double toDouble() const { return double(m_num) / double(Scale); }

    // Text without a format: integers plain, decimals without trailing zeros,
    // dates "MM/dd/yyyy" (with the time when it is not midnight).
    QString toString() const;
    // The value as SQL literal text for its kind (no quoting of texts).
    QVariant toVariant() const;

private:
    static Value fromWhole(qlonglong n);
    static Value fromDouble(double d);
    static Value fromText(QString &&s);

    Kind m_kind = Kind::Null;
    std::int64_t m_num = 0;
    QString m_text;
    std::int64_t m_dt = 0; // dates: Julian day * ms per day + ms of the day

    friend int compareValues(const Value &a, const Value &b);
    friend QString formatValue(const Value &v, const QString &pattern);
    // The date of a date, or of a text that reads as one.
    bool dateStamp(std::int64_t &stamp) const;
};

// Three-way comparison used for grouping and sorting: null first, numbers by
// value, dates by time, texts case-insensitively with trailing blanks ignored
// (as the database compares them); mixed kinds compare as texts.
int compareValues(const Value &a, const Value &b);

// Exact decimal text ("1234.5", "-0.25", "1,234.50") to ten-thousandths
// through money's reader (srv::parseMoneyText); rounds beyond four decimals
// half away from zero; nullopt when not numeric.
std::optional<std::int64_t> parseDecimal(const QString &text);
// Dates as the program writes them: "MM/dd/yyyy[ hh:mm[:ss[.fff]]]" and ISO
// "yyyy-MM-dd[ hh:mm:ss[.zzz]]" (also with a 'T').
std::optional<QDateTime> parseDateText(const QString &text);

// Rounding, the fixed text and "#,##0.00" of a number are money's
// (srv::roundMoney, srv::moneyFixed in server/core/Money.h).

// Formats: number patterns ("#,##0.00", "0.00", "000000000000", "#,##0.00;(#,##0.00)",
// literal prefixes and suffixes, "%" multiplies by 100) and date patterns
// ("MM/dd/yyyy", "mm/dd/yyyy", "mmmm dd, yyyy", "hh:mm:ss AM/PM", ...).
// An empty pattern gives toString(). Texts that read as numbers or dates are
// formatted as such when the pattern is a number or date pattern.
QString formatValue(const Value &v, const QString &pattern);
bool isDatePattern(const QString &pattern);

} // namespace report
