#include "platform/report/Value.h"

#include "server/core/Money.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace report {

Value Value::text(const QString &t)
{
    Value v;
    v.m_kind = Kind::Text;
    v.m_text = t;
    return v;
}

Value Value::number(std::int64_t raw)
{
    Value v;
    v.m_kind = Kind::Number;
    v.m_num = raw;
    return v;
}

Value Value::integer(std::int64_t units) { return number(units * Scale); }

Value Value::date(const QDateTime &d)
{
    if (!d.isValid())
        return {};
    Value v;
    v.m_kind = Kind::Date;
    v.m_date = d;
    return v;
}

Value Value::boolean(bool b)
{
    Value v;
    v.m_kind = Kind::Bool;
    v.m_num = b ? 1 : 0;
    return v;
}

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
    case QMetaType::Char: {
        const qlonglong n = var.toLongLong();
        // Keys beyond the fixed-point range stay exact as digits.
        if (n > 922337203685477LL || n < -922337203685477LL) // beyond the money range
            return text(QString::number(n));
        return integer(n);
    }
    case QMetaType::ULongLong: {
        const qulonglong n = var.toULongLong();
        if (n > 922337203685477ULL)
            return text(QString::number(n));
        return integer(qint64(n));
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = var.toDouble();
        if (!std::isfinite(d) || std::fabs(d) > 9.0e14)
            return text(QString::number(d, 'g', 17));
        // Exact for every stored amount, however many digits it has.
        const srv::MoneyParsed m = srv::moneyFromDouble(d, true);
        return number(m.ok() ? m.value.raw() : std::llround(d * double(Scale)));
    }
    case QMetaType::QDate:
        return date(QDateTime(var.toDate(), QTime(0, 0)));
    case QMetaType::QDateTime:
        return date(var.toDateTime());
    default:
        break;
    }
    if (var.canConvert<QString>()) {
        const QString s = var.toString();
        // Date-time columns arrive as the server's stored ISO text.
        if (s.size() == 23 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-') && s.at(10) == QLatin1Char(' ')
            && s.at(13) == QLatin1Char(':') && s.at(19) == QLatin1Char('.')) {
            if (auto d = parseDateText(s))
                return date(*d);
        }
        return text(s);
    }
    return {};
}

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
        return m_date;
    if (m_kind == Kind::Text)
        return parseDateText(m_text);
    return std::nullopt;
}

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
        if (auto n = parseDecimal(t))
            return *n != 0;
        return true;
    }
    }
    return false;
}

static QString trimZeros(const QString &s)
{
    if (!s.contains(QLatin1Char('.')))
        return s;
    QString r = s;
    while (r.endsWith(QLatin1Char('0')))
        r.chop(1);
    if (r.endsWith(QLatin1Char('.')))
        r.chop(1);
    return r;
}

QString Value::toString() const
{
    switch (m_kind) {
    case Kind::Null:
        return {};
    case Kind::Text:
        return m_text;
    case Kind::Number:
        return trimZeros(rawToText(m_num, 4));
    case Kind::Bool:
        return m_num ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Date:
        if (m_date.time() == QTime(0, 0))
            return m_date.toString(QStringLiteral("MM/dd/yyyy"));
        return m_date.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"));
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
        if (m_num % Scale == 0)
            return QVariant(qlonglong(m_num / Scale));
        return toDouble();
    case Kind::Bool:
        return m_num != 0;
    case Kind::Date:
        return m_date;
    }
    return {};
}

static QStringView collateText(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return QStringView(s).left(n);
}

int compareValues(const Value &a, const Value &b)
{
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    using K = Value::Kind;
    if (a.kind() == K::Text && b.kind() == K::Text) {
        const int c = collateText(a.textValue()).compare(collateText(b.textValue()), Qt::CaseInsensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if ((a.kind() == K::Number || a.kind() == K::Bool) && (b.kind() == K::Number || b.kind() == K::Bool)) {
        return a.raw() < b.raw() ? -1 : (a.raw() > b.raw() ? 1 : 0);
    }
    if (a.kind() == K::Date || b.kind() == K::Date) {
        auto da = a.toDate(), db = b.toDate();
        if (da && db)
            return *da < *db ? -1 : (*da > *db ? 1 : 0);
    }
    if (a.kind() == K::Number || b.kind() == K::Number) {
        auto na = a.toNumber(), nb = b.toNumber();
        if (na && nb)
            return *na < *nb ? -1 : (*na > *nb ? 1 : 0);
    }
    const QString sa = a.toString(), sb = b.toString();
    const int c = collateText(sa).compare(collateText(sb), Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::optional<std::int64_t> parseDecimal(const QString &input)
{
    const QString t = input.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int i = 0;
    bool neg = false;
    if (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')) {
        neg = t.at(i) == QLatin1Char('-');
        ++i;
    }
    __int128 whole = 0;
    std::int64_t frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    bool digits = false, dot = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isDigit()) {
            digits = true;
            const int d = c.digitValue();
            if (!dot) {
                whole = whole * 10 + d;
                if (whole > (__int128)922337203685477LL)
                    return std::nullopt;
            } else if (fracDigits < 4) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (fracDigits == 4) {
                roundUp = d >= 5;
                ++fracDigits;
            }
        } else if (c == QLatin1Char(',') && !dot && digits) {
            continue;
        } else if (c == QLatin1Char('.') && !dot) {
            dot = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    for (int k = std::min(fracDigits, 4); k < 4; ++k)
        frac *= 10;
    std::int64_t raw = std::int64_t(whole) * Value::Scale + frac + (roundUp ? 1 : 0);
    return neg ? -raw : raw;
}

std::optional<QDateTime> parseDateText(const QString &input)
{
    static const QRegularExpression us(QStringLiteral(
        R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?\s*([AaPp][Mm])?)?\s*$)"));
    static const QRegularExpression iso(QStringLiteral(
        R"(^\s*(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?)?\s*$)"));
    int y, mo, d, h = 0, mi = 0, s = 0, ms = 0;
    QString ampm;
    auto m = us.match(input);
    if (m.hasMatch()) {
        mo = m.captured(1).toInt();
        d = m.captured(2).toInt();
        y = m.captured(3).toInt();
        ampm = m.captured(8);
    } else {
        m = iso.match(input);
        if (!m.hasMatch())
            return std::nullopt;
        y = m.captured(1).toInt();
        mo = m.captured(2).toInt();
        d = m.captured(3).toInt();
    }
    if (m.hasCaptured(4) && !m.captured(4).isEmpty()) {
        h = m.captured(4).toInt();
        mi = m.captured(5).toInt();
        s = m.captured(6).toInt();
        QString f = m.captured(7);
        if (!f.isEmpty())
            ms = f.leftJustified(3, QLatin1Char('0')).toInt();
        if (!ampm.isEmpty()) {
            const bool pm = ampm.startsWith(QLatin1Char('p'), Qt::CaseInsensitive);
            if (h == 12)
                h = 0;
            if (pm)
                h += 12;
        }
    }
    const QDate date(y, mo, d);
    const QTime time(h, mi, s, ms);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

static std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

std::int64_t roundRaw(std::int64_t raw, int places)
{
    places = std::clamp(places, 0, 4);
    const std::int64_t div = pow10(4 - places);
    std::int64_t q = raw / div;
    const std::int64_t r = raw % div;
    if ((r < 0 ? -r : r) * 2 >= div && div > 1)
        q += raw < 0 ? -1 : 1;
    return q * div;
}

QString rawToText(std::int64_t raw, int places)
{
    places = std::clamp(places, 0, 4);
    const std::int64_t r = roundRaw(raw, places);
    const bool neg = r < 0;
    const std::uint64_t a = neg ? std::uint64_t(-r) : std::uint64_t(r);
    QString s = QString::number(a / Value::Scale);
    if (places > 0) {
        const std::uint64_t frac = (a % Value::Scale) / std::uint64_t(pow10(4 - places));
        s += QLatin1Char('.') + QString::number(frac).rightJustified(places, QLatin1Char('0'));
    }
    return neg ? QLatin1Char('-') + s : s;
}

// ---- formats ----------------------------------------------------------------

bool isDatePattern(const QString &p)
{
    if (p.contains(QLatin1Char('0')) || p.contains(QLatin1Char('#')))
        return false;
    const QString l = p.toLower();
    return l.contains(QLatin1String("yy")) || l.contains(QLatin1String("dd")) || l.contains(QLatin1String("mm"))
        || l.contains(QLatin1String("hh")) || l.contains(QLatin1String("nn")) || l == QLatin1String("d")
        || l == QLatin1String("m/d/yy");
}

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

static QString formatNumberSection(std::int64_t raw, const QString &section, bool dropSign)
{
    int first = -1, last = -1;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return section;
    // A decimal point right after the last digit placeholder belongs to the core.
    bool percent = false;
    const QString prefix = stripLiteral(section.left(first), &percent);
    const QString suffix = stripLiteral(section.mid(last + 1), &percent);
    const QString core = section.mid(first, last - first + 1);
    const int dot = core.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? core : core.left(dot);
    const QString fracPart = dot < 0 ? QString() : core.mid(dot + 1);
    const bool grouping = intPart.contains(QLatin1Char(','));
    const int minInt = int(intPart.count(QLatin1Char('0')));
    int maxDec = 0, minDec = 0;
    for (QChar c : fracPart) {
        if (c == QLatin1Char('0')) {
            ++maxDec;
            minDec = maxDec;
        } else if (c == QLatin1Char('#')) {
            ++maxDec;
        }
    }
    maxDec = std::min(maxDec, 4);
    minDec = std::min(minDec, 4);
    __int128 value = raw;
    if (percent)
        value *= 100;
    if (value > (__int128)INT64_MAX || value < (__int128)INT64_MIN)
        return QStringLiteral("#");
    std::int64_t r = roundRaw(std::int64_t(value), maxDec);
    const bool neg = r < 0 && !dropSign;
    if (r < 0)
        r = -r;
    QString whole = QString::number(std::uint64_t(r) / Value::Scale);
    if (whole == QLatin1String("0") && minInt == 0)
        whole.clear();
    while (whole.size() < minInt)
        whole.prepend(QLatin1Char('0'));
    if (grouping && whole.size() > 3) {
        QString g;
        int n = 0;
        for (int i = whole.size() - 1; i >= 0; --i) {
            g.prepend(whole.at(i));
            if (++n % 3 == 0 && i > 0)
                g.prepend(QLatin1Char(','));
        }
        whole = g;
    }
    QString frac = QString::number(std::uint64_t(r) % Value::Scale).rightJustified(4, QLatin1Char('0')).left(maxDec);
    while (frac.size() > minDec && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    QString body = whole;
    if (!frac.isEmpty() || (dot >= 0 && minDec > 0))
        body += QLatin1Char('.') + frac;
    if (body.isEmpty())
        body = QStringLiteral("0");
    return (neg ? QStringLiteral("-") : QString()) + prefix + body + suffix;
}

static QString formatNumber(std::int64_t raw, const QString &pattern)
{
    const QStringList sections = pattern.split(QLatin1Char(';'));
    if (raw < 0 && sections.size() > 1 && roundRaw(raw, 4) != 0)
        return formatNumberSection(-raw, sections.at(1), true);
    if (raw == 0 && sections.size() > 2)
        return formatNumberSection(0, sections.at(2), true);
    return formatNumberSection(raw, sections.at(0), false);
}

static QString formatDate(const QDateTime &dt, const QString &p)
{
    static const QLocale en(QLocale::English, QLocale::UnitedStates);
    QString out;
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
            out += p.mid(i + 1, (end < 0 ? p.size() : end) - i - 1);
            i = end < 0 ? int(p.size()) : end + 1;
            continue;
        }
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
    if (isDatePattern(pattern)) {
        if (auto d = v.toDate())
            return formatDate(*d, pattern);
        return v.toString();
    }
    if (pattern.contains(QLatin1Char('0')) || pattern.contains(QLatin1Char('#'))) {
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
        if (two.size() == 2)
            return v.boolValue() ? two.at(0) : two.at(1);
    }
    return v.toString();
}

} // namespace report
