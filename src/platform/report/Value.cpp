/*
 * Turns variants, database cells and text into one tagged value, and gives that value back as a
 * number, a date, a truth value, a variant or printed text. Amounts are held as integers scaled by
 * Scale, and dates as one integer count of milliseconds, so comparing either is plain integer
 * work. Text keeps its kind and is read as a number or date only when a conversion, comparison or
 * format asks for it. formatValue picks the date, number or yes/no reading of a pattern and falls
 * back to toString when the value does not suit it.
 */
#include "platform/report/Value.h"

#include "platform/runtime/Currency.h"
#include "platform/runtime/DateText.h"
#include "server/Cell.h"
#include "server/core/Money.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace report {

namespace {

constexpr std::int64_t MsPerDay = 86400000;

// The Julian day times the milliseconds in a day, plus the time of day, so later moments have
// larger stamps. An invalid time counts as midnight. No time zone enters the stamp.
std::int64_t stampOf(QDate d, QTime t)
{
    return d.toJulianDay() * MsPerDay + (t.isValid() ? t.msecsSinceStartOfDay() : 0);
}

// Undoes stampOf for the day. C++ division truncates towards zero, so stamps before Julian day 0
// need a step down: -1 divides to 0 but lies in day -1.
QDate stampDate(std::int64_t s)
{
    std::int64_t day = s / MsPerDay;
    if (s % MsPerDay < 0)
        --day;
    return QDate::fromJulianDay(day);
}

// The remainder takes the sign of the stamp, so a negative one is moved into the day: -1 becomes
// 86399999, which is 23:59:59.999. This must agree with the rounding in stampDate.
QTime stampTime(std::int64_t s)
{
    std::int64_t ms = s % MsPerDay;
    if (ms < 0)
        ms += MsPerDay;
    return QTime::fromMSecsSinceStartOfDay(int(ms));
}

// Reads exactly n ASCII digits from position at. The caller must have checked that the range lies
// inside s. On failure out is left as it was.
bool digitsAt(QStringView s, qsizetype at, qsizetype n, int &out)
{
    int v = 0;
    for (qsizetype i = at; i < at + n; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
    }
    out = v;
    return true;
}

// The stored form "yyyy-MM-dd[ hh:mm[:ss[.zzz]]]" read digit by digit; anything
// else goes to the general reader.
bool parseIsoFast(QStringView s, QDate &date, QTime &time, bool &valid)
{
    // The result tells whether the text has the stored shape, and valid whether it names a real
    // moment. "2024-02-30" gives true with valid false, while "2/30/2024" gives false and leaves
    // all three outputs untouched.
    const qsizetype n = s.size();
    int y, mo, d, h = 0, mi = 0, sec = 0, ms = 0;
    // The length test stands first because the index reads after it rely on at least ten
    // characters. A text of exactly ten leaves the time at midnight.
    if (n < 10 || s[4] != u'-' || s[7] != u'-' || !digitsAt(s, 0, 4, y) || !digitsAt(s, 5, 2, mo) || !digitsAt(s, 8, 2, d))
        return false;
    if (n > 10) {
        if ((s[10] != u' ' && s[10] != u'T') || n < 16 || s[13] != u':' || !digitsAt(s, 11, 2, h) || !digitsAt(s, 14, 2, mi))
            return false;
        if (n > 16) {
            if (n < 19 || s[16] != u':' || !digitsAt(s, 17, 2, sec))
                return false;
            if (n > 19) {
                const qsizetype f = n - 20;
                if (s[19] != u'.' || f < 1 || f > 3 || !digitsAt(s, 20, f, ms))
                    return false;
                // Scales a short fraction to milliseconds: ".5" reads as 5 with f = 1 and is
                // multiplied twice, giving 500.
                for (qsizetype k = f; k < 3; ++k)
                    ms *= 10;
            }
        }
    }
    date = QDate(y, mo, d);
    time = QTime(h, mi, sec, ms);
    valid = date.isValid() && time.isValid();
    return true;
}

// Declared ahead because Value::dateStamp uses it before its definition further down.
bool parseDateParts(const QString &input, QDate &date, QTime &time);

// "MM/dd/yyyy", the pattern of nearly every date printed, without a pattern reader.
QString formatDateFast(QDate d, QStringView)
{
    char16_t buf[10];
    auto two = [&](int at, int v) {
        buf[at] = char16_t(u'0' + v / 10);
        buf[at + 1] = char16_t(u'0' + v % 10);
    };
    const int y = d.year();
    // The buffer has room for four year digits only, so years outside 0 to 9999 take Qt's own
    // formatter.
    if (y < 0 || y > 9999)
        return d.toString(QStringLiteral("MM/dd/yyyy"));
    two(0, d.month());
    buf[2] = u'/';
    two(3, d.day());
    buf[5] = u'/';
    two(6, y / 100);
    two(8, y % 100);
    return QString(reinterpret_cast<const QChar *>(buf), 10);
}

} // namespace

Value Value::text(const QString &t)
{
    Value v;
    v.m_kind = Kind::Text;
    v.m_text = t;
    return v;
}

// Takes an amount already multiplied by Scale; integer() is the one for whole units.
Value Value::number(std::int64_t raw)
{
    Value v;
    v.m_kind = Kind::Number;
    v.m_num = raw;
    return v;
}

// The product is not range-checked here. Callers keep units within the limits that fromWhole tests
// before it calls this.
Value Value::integer(std::int64_t units) { return number(units * Scale); }

// Takes the date and time as the QDateTime shows them and drops its zone. An invalid one gives an
// empty Value.
Value Value::date(const QDateTime &d)
{
    if (!d.isValid())
        return {};
    return date(d.date(), d.time());
}

Value Value::date(QDate d, QTime t)
{
    if (!d.isValid())
        return {};
    Value v;
    v.m_kind = Kind::Date;
    v.m_dt = stampOf(d, t);
    return v;
}

QDate Value::datePart() const
{
    return m_kind == Kind::Date ? stampDate(m_dt) : QDate();
}

QTime Value::timePart() const
{
    return m_kind == Kind::Date ? stampTime(m_dt) : QTime();
}

// The common ground for comparing and formatting dates: a Date gives its stamp, a Text is parsed
// on each call, and other kinds fail. stamp is written only when the result is true.
bool Value::dateStamp(std::int64_t &stamp) const
{
    if (m_kind == Kind::Date) {
        stamp = m_dt;
        return true;
    }
    if (m_kind != Kind::Text)
        return false;
    QDate d;
    QTime t;
    if (!parseDateParts(m_text, d, t))
        return false;
    stamp = stampOf(d, t);
    return true;
}

Value Value::boolean(bool b)
{
    Value v;
    v.m_kind = Kind::Bool;
    v.m_num = b ? 1 : 0;
    return v;
}

// Chooses the kind by range, so a column of large keys can hold both Number and Text values.
// 922337203685477 is still a Number; one more becomes the text "922337203685478".
Value Value::fromWhole(qlonglong n)
{
    // Keys beyond the fixed-point range stay exact as digits.
    if (n > 922337203685477LL || n < -922337203685477LL) // beyond the money range
        return text(QString::number(n));
    return integer(n);
}

Value Value::fromDouble(double d)
{
    // Also bounds the product in the rounding fallback below, which must fit 64 bits. Seventeen
    // significant digits are enough for a double to be read back unchanged.
    if (!std::isfinite(d) || std::fabs(d) > 9.0e14)
        return text(QString::number(d, 'g', 17));
    // Exact for every stored amount, however many digits it has.
    const srv::MoneyParsed m = srv::moneyFromDouble(d, true);
    // Rounds to the nearest scaled unit when the money reader does not accept the double.
    return number(m.ok() ? m.value.raw() : std::llround(d * double(Scale)));
}

// Only the full 23-character form "yyyy-MM-dd hh:mm:ss.zzz" becomes a Date. A shorter "2024-01-05"
// stays Text, though dateStamp can still read it later. The string is moved from when it is kept
// as text.
Value Value::fromText(QString &&s)
{
    // Date-time columns arrive as the server's stored ISO text.
    if (s.size() == 23 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-') && s.at(10) == QLatin1Char(' ')
        && s.at(13) == QLatin1Char(':') && s.at(19) == QLatin1Char('.')) {
        QDate d;
        QTime t;
        bool valid = false;
        // Text of the right shape that names no real moment, such as month 13, falls through and
        // is kept as text rather than lost.
        if (parseIsoFast(s, d, t, valid) && valid)
            return date(d, t);
    }
    Value v;
    v.m_kind = Kind::Text;
    v.m_text = std::move(s);
    return v;
}

// Null and invalid variants, and types with no conversion to a string, all end as an empty Value.
// Strings go through fromText, so a stored date-time string comes out as a Date.
Value Value::fromVariant(const QVariant &var)
{
    if (!var.isValid() || var.isNull())
        return {};
    switch (var.typeId()) {
    case QMetaType::Bool:
        return boolean(var.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
        return fromWhole(var.toLongLong());
    case QMetaType::ULongLong: {
        // Handled apart from the signed types because the upper half of the unsigned range does
        // not fit a signed 64-bit integer. The limit is the one fromWhole uses.
        const qulonglong n = var.toULongLong();
        if (n > 922337203685477ULL)
            return text(QString::number(n));
        return integer(qint64(n));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(var.toDouble());
    case QMetaType::QDate:
        return date(var.toDate());
    case QMetaType::QDateTime:
        return date(var.toDateTime());
    default:
        // Money handed over as it is held: exact, no trip through a double.
        if (var.typeId() == qMetaTypeId<Currency>())
            return number(var.value<Currency>().raw());
        break;
    }
    // Texts are the common case; asking whether they convert costs a registry look-up.
    const bool isText = var.typeId() == QMetaType::QString;
    if (isText || var.canConvert<QString>())
        return fromText(isText ? QString(*static_cast<const QString *>(var.constData())) : var.toString());
    return {};
}

Value Value::fromVariant(const srv::Cell &c)
{
    // The plain values read where they lie; the rest as their variant.
    if (c.isText())
        return fromText(c.toString());
    if (c.isWhole())
        return fromWhole(c.toLongLong());
    if (c.isDouble())
        return fromDouble(c.toDouble());
    return fromVariant(c.toVariant());
}

// Gives the amount scaled by Scale, so True is Scale (one whole unit), not 1. Null, dates and text
// that parseDecimal rejects give nothing.
std::optional<std::int64_t> Value::toNumber() const
{
    switch (m_kind) {
    case Kind::Number:
        return m_num;
    case Kind::Bool:
        return m_num ? Scale : 0;
    case Kind::Text:
        return parseDecimal(m_text);
    default:
        return std::nullopt;
    }
}

std::optional<QDateTime> Value::toDate() const
{
    if (m_kind == Kind::Date)
        return dateValue();
    if (m_kind == Kind::Text)
        return parseDateText(m_text);
    return std::nullopt;
}

// Decides whether a condition holds. Null is false and a date is true.
bool Value::truthy() const
{
    switch (m_kind) {
    case Kind::Null:
        return false;
    case Kind::Number:
    case Kind::Bool:
        return m_num != 0;
    case Kind::Date:
        return true;
    case Kind::Text: {
        const QString t = m_text.trimmed();
        if (t.isEmpty() || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0)
            return false;
        // Text that reads as zero is false, so "0.00" is false like "0". Other words, "no" among
        // them, are true.
        if (auto n = parseDecimal(t))
            return *n != 0;
        return true;
    }
    }
    return false;
}

QString Value::toString() const
{
    switch (m_kind) {
    case Kind::Null:
        return {};
    case Kind::Text:
        return m_text;
    case Kind::Number:
        return srv::moneyText(m_num);
    case Kind::Bool:
        return m_num ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Date: {
        const QDate d = datePart();
        const QTime t = timePart();
        QString out = formatDateFast(d, u"MM/dd/yyyy");
        // Midnight prints as the bare date, so a date without a time and one at exactly midnight
        // look the same. Milliseconds are not printed.
        if (t != QTime(0, 0))
            out += QLatin1Char(' ') + t.toString(QStringLiteral("hh:mm:ss"));
        return out;
    }
    }
    return {};
}

QVariant Value::toVariant() const
{
    switch (m_kind) {
    case Kind::Null:
        return {};
    case Kind::Text:
        return m_text;
    case Kind::Number:
        // The variant's type depends on the amount: 3.00 leaves as an integer 3, 2.50 as a double
        // 2.5. Receivers must accept both.
        if (m_num % Scale == 0)
            return QVariant(qlonglong(m_num / Scale));
        return toDouble();
    case Kind::Bool:
        return m_num != 0;
    case Kind::Date:
        return dateValue();
    }
    return {};
}

// Drops trailing blanks, so "AB  " and "AB" compare equal; leading blanks still count. The result
// is a view into s, which must outlive it.
static QStringView collateText(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return QStringView(s).left(n);
}

// Returns -1, 0 or 1. Null sorts before everything else and equals Null. The tests run from the
// most specific pairing to the least, and a pair that cannot be read as dates or numbers falls
// through to a comparison of printed text.
int compareValues(const Value &a, const Value &b)
{
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    using K = Value::Kind;
    // Two texts compare as text even when both hold digits, so "10" comes before "9". Case is
    // ignored.
    if (a.kind() == K::Text && b.kind() == K::Text) {
        const int c = collateText(a.textValue()).compare(collateText(b.textValue()), Qt::CaseInsensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if ((a.kind() == K::Number || a.kind() == K::Bool) && (b.kind() == K::Number || b.kind() == K::Bool)) {
        return a.raw() < b.raw() ? -1 : (a.raw() > b.raw() ? 1 : 0);
    }
    // One Date is enough to have the other side read as a date, so a Date and the text
    // "2024-01-05" compare by moment.
    if (a.kind() == K::Date || b.kind() == K::Date) {
        std::int64_t da, db;
        if (a.dateStamp(da) && b.dateStamp(db))
            return da < db ? -1 : (da > db ? 1 : 0);
    }
    // A Number against text such as "1,200.00" compares by amount; against "n/a" it falls through
    // to text.
    if (a.kind() == K::Number || b.kind() == K::Number) {
        auto na = a.toNumber(), nb = b.toNumber();
        if (na && nb)
            return *na < *nb ? -1 : (*na > *nb ? 1 : 0);
    }
    // The strings need names here because collateText returns views into them.
    const QString sa = a.toString(), sb = b.toString();
    const int c = collateText(sa).compare(collateText(sb), Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::optional<std::int64_t> parseDecimal(const QString &input)
{
    // What a column's text holds: a sign, digits with commas anywhere among
    // the whole ones, one point. No exponent and no blank after the sign, so
    // a code such as "12E4" stays text; the amount is then money's reading.
    const QString t = input.trimmed();
    bool digits = false, dot = false, commas = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        // The order of tests sets the grammar: a comma counts only after a digit and before the
        // point, a second point fails, and a sign is accepted only at index 0. So "1,2,3" reads as
        // 123, while ",5" and "5-" are refused.
        if (c >= u'0' && c <= u'9')
            digits = true;
        else if (c == u',' && !dot && digits)
            commas = true;
        else if (c == u'.' && !dot)
            dot = true;
        else if (i > 0 || (c != u'-' && c != u'+'))
            return std::nullopt;
    }
    // Refuses blank text, a lone sign and a lone point, which the loop lets through.
    if (!digits)
        return std::nullopt;
    const srv::MoneyParsed m = srv::parseMoneyText(commas ? QString(t).remove(QLatin1Char(',')) : t, true);
    if (!m.ok())
        return std::nullopt;
    return m.value.raw();
}

namespace {

// The stored ISO form at once; anything else through the program's reader.
bool parseDateParts(const QString &input, QDate &date, QTime &time)
{
    bool valid = false;
    // Once the stored shape matches, its verdict is final: an impossible date is refused here and
    // not offered to the general reader. The outputs may then hold invalid parts, so callers look
    // at the result first.
    if (parseIsoFast(input, date, time, valid))
        return valid;
    const std::optional<QDateTime> read = ParseDateTimeText(input);
    if (!read)
        return false;
    date = read->date();
    time = read->time();
    return true;
}

} // namespace

std::optional<QDateTime> parseDateText(const QString &input)
{
    QDate d;
    QTime t;
    if (!parseDateParts(input, d, t))
        return std::nullopt;
    return QDateTime(d, t);
}

// ---- formats ----------------------------------------------------------------

bool isDatePattern(const QString &p)
{
    // A digit placeholder settles it: a pattern holding 0 or # is never taken for a date, whatever
    // letters it has.
    if (p.contains(QLatin1Char('0')) || p.contains(QLatin1Char('#')))
        return false;
    const QString l = p.toLower();
    return l.contains(QLatin1String("yy")) || l.contains(QLatin1String("dd")) || l.contains(QLatin1String("mm"))
        || l.contains(QLatin1String("hh")) || l.contains(QLatin1String("nn")) || l == QLatin1String("d")
        || l == QLatin1String("m/d/yy");
}

// Removes quotes and backslash escapes from the text around the digits. percent is set by a %
// outside quotes and not escaped, and is never cleared, so the prefix and suffix can share one
// flag. The % itself stays in the output.
static QString stripLiteral(const QString &s, bool *percent)
{
    QString out;
    bool inQuote = false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('"')) {
            inQuote = !inQuote;
            continue;
        }
        if (!inQuote && c == QLatin1Char('\\') && i + 1 < s.size()) {
            out += s.at(++i);
            continue;
        }
        if (!inQuote && c == QLatin1Char('%'))
            *percent = true;
        out += c;
    }
    return out;
}

namespace {

// One section of a number pattern, read once per pattern.
struct NumberSection {
    bool literal = false; // no digit placeholder: printed as written
    QString text;         // the section itself (literal sections)
    QString prefix, suffix;
    bool percent = false, grouping = false, dot = false;
    int minInt = 0, maxDec = 0, minDec = 0;
};

// Splits a section at its first and last digit placeholder. "$#,##0.00" gives the prefix "$",
// grouping, one compulsory whole digit and two compulsory decimals.
NumberSection readSection(const QString &section)
{
    NumberSection ns;
    ns.text = section;
    int first = -1, last = -1;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {
        ns.literal = true;
        return ns;
    }
    // A decimal point right after the last digit placeholder belongs to the core.
    ns.prefix = stripLiteral(section.left(first), &ns.percent);
    ns.suffix = stripLiteral(section.mid(last + 1), &ns.percent);
    const QString core = section.mid(first, last - first + 1);
    const int dot = core.indexOf(QLatin1Char('.'));
    ns.dot = dot >= 0;
    const QString intPart = dot < 0 ? core : core.left(dot);
    const QString fracPart = dot < 0 ? QString() : core.mid(dot + 1);
    ns.grouping = intPart.contains(QLatin1Char(','));
    ns.minInt = int(intPart.count(QLatin1Char('0')));
    // A 0 makes every place up to it compulsory: "0.0#" has at most two decimals and at least one,
    // "0.#0" always two.
    for (QChar c : fracPart) {
        if (c == QLatin1Char('0')) {
            ++ns.maxDec;
            ns.minDec = ns.maxDec;
        } else if (c == QLatin1Char('#')) {
            ++ns.maxDec;
        }
    }
    // The digit buffer in formatNumberSection holds four decimals, so longer patterns are cut to
    // that.
    ns.maxDec = std::min(ns.maxDec, 4);
    ns.minDec = std::min(ns.minDec, 4);
    return ns;
}

// Prints one amount by one section. With "$#,##0.00", 1234.5678 rounds to 1234.57 and prints as
// "$1,234.57". dropSign leaves out the minus where the section's own text marks the sign.
QString formatNumberSection(std::int64_t raw, const NumberSection &ns, bool dropSign)
{
    if (ns.literal)
        return ns.text;
    // Multiplying by 100 for a percentage can pass 64 bits, so it is done in 128 and checked
    // before narrowing. An amount that no longer fits prints as "#".
    __int128 value = raw;
    if (ns.percent)
        value *= 100;
    if (value > (__int128)INT64_MAX || value < (__int128)INT64_MIN)
        return QStringLiteral("#");
    std::int64_t r = srv::roundMoney(std::int64_t(value), ns.maxDec).raw();
    // The sign is taken after rounding, so a small negative amount that rounds to zero prints
    // without a minus.
    const bool neg = r < 0 && !dropSign;
    // Negating as unsigned is defined even for the smallest 64-bit value, which has no positive
    // counterpart.
    const std::uint64_t a = r < 0 ? std::uint64_t(0) - std::uint64_t(r) : std::uint64_t(r);
    // Whole digits, least significant first.
    char16_t digits[32];
    int nd = 0;
    for (std::uint64_t w = a / std::uint64_t(Value::Scale); w > 0; w /= 10)
        digits[nd++] = char16_t(u'0' + int(w % 10));
    if (nd == 0 && ns.minInt > 0)
        digits[nd++] = u'0';
    // Pads with leading zeros up to the count of 0 placeholders, bounded by the buffer. Without
    // any, 0.5 under "#.00" prints as ".50".
    while (nd < ns.minInt && nd < 32)
        digits[nd++] = u'0';
    char16_t frac[4];
    int nf = 0;
    std::uint64_t f = a % std::uint64_t(Value::Scale);
    for (int k = 3; k >= 0; --k) {
        frac[k] = char16_t(u'0' + int(f % 10));
        f /= 10;
    }
    nf = ns.maxDec;
    // Drops trailing zeros down to the compulsory decimals: 2.50 under "0.0#" becomes "2.5".
    while (nf > ns.minDec && frac[nf - 1] == u'0')
        --nf;
    QString out;
    out.reserve(ns.prefix.size() + ns.suffix.size() + nd + nd / 3 + nf + 3);
    if (neg)
        out += QLatin1Char('-');
    out += ns.prefix;
    const bool group = ns.grouping && nd > 3;
    const qsizetype bodyStart = out.size();
    for (int i = nd - 1; i >= 0; --i) {
        out += QChar(digits[i]);
        // i is the number of whole digits still to come, so a comma follows whenever that is a
        // multiple of three: 1234567 breaks at 6 and 3.
        if (group && i > 0 && i % 3 == 0)
            out += QLatin1Char(',');
    }
    if (nf > 0 || (ns.dot && ns.minDec > 0)) {
        out += QLatin1Char('.');
        out += QStringView(frac, nf);
    }
    // A pattern with optional digits only, such as "#", would print nothing for zero; this gives
    // it one digit.
    if (out.size() == bodyStart)
        out += QLatin1Char('0');
    out += ns.suffix;
    return out;
}

struct NumberPattern {
    std::vector<NumberSection> sections;
    std::optional<QString> zero; // zero is printed often: its text is shared
};

// Sections are separated by semicolons: positive, negative, zero. A pattern with fewer uses the
// first for what is left over.
QString formatNumber(std::int64_t raw, const QString &pattern)
{
    if (pattern == QLatin1String("#,##0.00"))
        return srv::moneyFixed(raw, 2, true);
    // Reports print the same few patterns over and over.
    thread_local QHash<QString, NumberPattern> cache;
    // Each thread has its own cache, so no lock is needed. Entries stay for the thread's life, one
    // for each distinct pattern.
    auto it = cache.find(pattern);
    if (it == cache.end()) {
        NumberPattern np;
        for (const QString &part : pattern.split(QLatin1Char(';')))
            np.sections.push_back(readSection(part));
        it = cache.insert(pattern, std::move(np));
    }
    NumberPattern &np = *it;
    const std::vector<NumberSection> &sections = np.sections;
    // The negative section gets the amount without its sign, so -5 under "0.00;(0.00)" prints as
    // "(5.00)".
    if (raw < 0 && sections.size() > 1)
        return formatNumberSection(-raw, sections.at(1), true);
    // Only an exact zero uses the third section; an amount that merely rounds to zero is printed
    // by the section for its sign.
    if (raw == 0) {
        if (!np.zero)
            np.zero = sections.size() > 2 ? formatNumberSection(0, sections.at(2), true)
                                          : formatNumberSection(0, sections.at(0), false);
        return *np.zero;
    }
    return formatNumberSection(raw, sections.at(0), false);
}

} // namespace

namespace {
struct DateParts {
    QDate d;
    QTime t;
    QDate date() const { return d; }
    QTime time() const { return t; }
};
} // namespace

static QString formatDate(const DateParts &dt, const QString &p)
{
    if ((p == QLatin1String("MM/dd/yyyy") || p == QLatin1String("mm/dd/yyyy")) && dt.d.year() >= 0 && dt.d.year() <= 9999)
        return formatDateFast(dt.d, p);
    // Month and day names stay English whatever the user's locale.
    static const QLocale en(QLocale::English, QLocale::UnitedStates);
    QString out;
    // Tells minutes from months for a lower-case m. In "mm/dd/yyyy hh:mm" the first mm is the
    // month; the hour sets the flag, so the second is minutes, which clear it again. A run of
    // three or more is a month name even after an hour.
    bool afterHour = false;
    int i = 0;
    auto run = [&](QChar c) {
        int n = 0;
        while (i + n < p.size() && p.at(i + n) == c)
            ++n;
        return n;
    };
    while (i < p.size()) {
        const QChar c = p.at(i);
        const QChar lc = c.toLower();
        if (c == QLatin1Char('"')) {
            const int end = p.indexOf(QLatin1Char('"'), i + 1);
            // Quoted text is copied as written; an unclosed quote runs to the end of the pattern.
            out += p.mid(i + 1, (end < 0 ? p.size() : end) - i - 1);
            i = end < 0 ? int(p.size()) : end + 1;
            continue;
        }
        // Must come before the letter runs, or the M would be read as a month. The case of the
        // first letter sets the case printed.
        if (p.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            const bool am = dt.time().hour() < 12;
            const bool upper = p.at(i).isUpper();
            out += upper ? (am ? QStringLiteral("AM") : QStringLiteral("PM")) : (am ? QStringLiteral("am") : QStringLiteral("pm"));
            i += 5;
            continue;
        }
        if (p.mid(i, 2).compare(QLatin1String("AP"), Qt::CaseSensitive) == 0) {
            out += dt.time().hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 2;
            continue;
        }
        const int n = run(c);
        if (lc == QLatin1Char('y')) {
            out += n <= 2 ? QString::number(dt.date().year() % 100).rightJustified(2, QLatin1Char('0'))
                          : QString::number(dt.date().year()).rightJustified(4, QLatin1Char('0'));
        } else if (c == QLatin1Char('M') || (c == QLatin1Char('m') && !(afterHour && n <= 2))) {
            const int mo = dt.date().month();
            if (n >= 4)
                out += en.monthName(mo, QLocale::LongFormat);
            else if (n == 3)
                out += en.monthName(mo, QLocale::ShortFormat);
            else
                out += n == 2 ? QString::number(mo).rightJustified(2, QLatin1Char('0')) : QString::number(mo);
        } else if (c == QLatin1Char('m') || lc == QLatin1Char('n')) {
            const int mi = dt.time().minute();
            out += n >= 2 ? QString::number(mi).rightJustified(2, QLatin1Char('0')) : QString::number(mi);
            afterHour = false;
        } else if (lc == QLatin1Char('d')) {
            const QDate d = dt.date();
            if (n >= 4)
                out += en.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else if (n == 3)
                out += en.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else
                out += n == 2 ? QString::number(d.day()).rightJustified(2, QLatin1Char('0')) : QString::number(d.day());
        } else if (lc == QLatin1Char('h')) {
            int h = dt.time().hour();
            // A marker anywhere in the pattern, even after the hour, switches to the 12-hour
            // clock: 0 prints as 12 and 13 as 1.
            if (p.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive) || p.contains(QLatin1String("AP"))) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += n >= 2 ? QString::number(h).rightJustified(2, QLatin1Char('0')) : QString::number(h);
            afterHour = true;
            i += n;
            continue;
        } else if (lc == QLatin1Char('s')) {
            const int s = dt.time().second();
            out += n >= 2 ? QString::number(s).rightJustified(2, QLatin1Char('0')) : QString::number(s);
        } else {
            out += QString(n, c);
        }
        i += n;
    }
    return out;
}

QString formatValue(const Value &v, const QString &pattern)
{
    if (v.isNull())
        return {};
    if (pattern.isEmpty())
        return v.toString();
    // Tested before number patterns. Text that reads as a date is formatted like one; a value that
    // does not is printed by toString.
    if (isDatePattern(pattern)) {
        std::int64_t stamp;
        if (v.dateStamp(stamp))
            return formatDate(DateParts{stampDate(stamp), stampTime(stamp)}, pattern);
        return v.toString();
    }
    if (pattern.contains(QLatin1Char('0')) || pattern.contains(QLatin1Char('#'))) {
        // Numbers and text that reads as a number take the pattern; a Bool or Date prints in its
        // default form.
        if (v.kind() == Value::Kind::Number)
            return formatNumber(v.raw(), pattern);
        if (v.kind() == Value::Kind::Text) {
            if (auto n = parseDecimal(v.textValue()))
                return formatNumber(*n, pattern);
        }
        return v.toString();
    }
    if (v.kind() == Value::Kind::Bool) {
        // "Yes/No", "Y/N", "True/False": the first word for true.
        const QStringList two = pattern.split(QLatin1Char('/'));
        // A pattern without exactly two words is ignored, and the value prints as True or False.
        if (two.size() == 2)
            return v.boolValue() ? two.at(0) : two.at(1);
    }
    return v.toString();
}

} // namespace report
