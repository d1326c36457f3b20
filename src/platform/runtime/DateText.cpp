/*
 * Turns typed text, database text and day counts into Qt dates, and dates back into the program's
 * own text. ParseDateTimeText tries one anchored pattern after another and hands the parts to
 * build for the range and calendar checks; ParseDateText and the text IsDate rest on it.
 * DateTimeFromVariant sorts values by type, sending text down that path and numbers through
 * SerialToDate, and ToDateTime and ToDate turn its refusal into an exception. ParseDateInForm and
 * ParseDateInOrder are separate, stricter readers that take no time part.
 */
#include "platform/runtime/DateText.h"
#include "platform/runtime/Numeric.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

const QDate kDayZero(1899, 12, 30);

// One- and two-digit years are windowed: "29" gives 2029, "30" gives 1930, "5" gives 2005. Longer
// ones are taken as written, so "150" is the year 150.
int windowYear(const QString &digits)
{
    const int y = digits.toInt();
    if (digits.size() <= 2)
        return y < 30 ? 2000 + y : 1900 + y;
    return y;
}

// "h:mm[:ss[.fff]][ AM|PM]" -> time; nullopt when invalid.
std::optional<QTime> parseTime(const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.(\\d{1,9}))?)?\\s*(AM|PM|A|P)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int h = m.captured(1).toInt();
    const int mi = m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    int ms = 0;
    // The fraction is cut to milliseconds, not rounded, and short ones are padded on the right:
    // ".5" is 500, ".99" is 990 and ".9999" is 999, so a time can't spill into the next second.
    if (!m.captured(4).isEmpty())
        ms = m.captured(4).left(3).leftJustified(3, QLatin1Char('0')).toInt();
    const QString ampm = m.captured(5).toUpper();
    if (!ampm.isEmpty()) {
        // With a marker the hour must be 1 to 12, so "13:00 PM" and "0:30 AM" are both refused.
        if (h < 1 || h > 12)
            return std::nullopt;
        const bool pm = ampm.startsWith(QLatin1Char('P'));
        // 12 AM is hour 0 and 12 PM stays 12; the other PM hours gain twelve.
        if (h == 12)
            h = pm ? 12 : 0;
        else if (pm)
            h += 12;
    }
    // The pattern only limits the number of digits; QTime's own check is what refuses "25:00" or
    // "10:75".
    const QTime t(h, mi, s, ms);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

std::optional<QDateTime> build(int y, int m, int d, const QString &timeText)
{
    // QDate accepts years below 100, so the range needs its own test.
    if (y < 100 || y > 9999)
        return std::nullopt;
    const QDate date(y, m, d);
    if (!date.isValid())
        return std::nullopt;
    QTime time(0, 0);
    if (!timeText.isEmpty()) {
        const auto t = parseTime(timeText);
        if (!t)
            return std::nullopt;
        time = *t;
    }
    return QDateTime(date, time);
}

} // namespace

std::optional<QDateTime> ParseDateTimeText(const QString &raw)
{
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T]+(.+))?$"));
    static const QRegularExpression ymd(
        QStringLiteral("^(\\d{4})/(\\d{1,2})/(\\d{1,2})(?:\\s+(.+))?$"));
    // The back-reference makes the second separator repeat the first: "1/2-2024" is no date. The
    // separator is itself group 2, so the day is group 3, the year 4 and the time 5.
    static const QRegularExpression mdy(
        QStringLiteral("^(\\d{1,2})([/-])(\\d{1,2})\\2(\\d{1,4})(?:\\s+(.+))?$"));
    if (auto m = iso.match(text); m.hasMatch())
        return build(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4));
    if (auto m = ymd.match(text); m.hasMatch())
        return build(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4));
    if (auto m = mdy.match(text); m.hasMatch())
        return build(windowYear(m.captured(4)), m.captured(1).toInt(), m.captured(3).toInt(), m.captured(5));
    if (const auto t = parseTime(text))
        return QDateTime(kDayZero, *t);
    return std::nullopt;
}

std::optional<QDate> ParseDateText(const QString &text)
{
    const auto dt = ParseDateTimeText(text);
    if (!dt)
        return std::nullopt;
    return dt->date();
}

std::optional<QDate> ParseDateInForm(const QString &text, DateForm form)
{
    const QDate d =
        QDate::fromString(text, form == DateForm::Full ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("M/d/yyyy"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QDate> ParseDateInOrder(const QString &text, const QString &format)
{
    static const QRegularExpression dayWhole(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})$"));
    static const QRegularExpression monthWhole(QStringLiteral("^(\\d{1,2})[/.-](\\d{4})$"));
    const bool hasDay = format.contains(u'd');
    const auto m = (hasDay ? dayWhole : monthWhole).match(text);
    if (!m.hasMatch() || !format.contains(QLatin1String("yyyy")))
        return std::nullopt;
    QList<std::pair<qsizetype, QChar>> order{{format.indexOf(u'M'), u'M'}, {format.indexOf(u'y'), u'y'}};
    if (hasDay)
        order.append({format.indexOf(u'd'), u'd'});
    // Sorting by position in the format lines the letters up with the captured groups:
    // "dd.MM.yyyy" gives d, M, y, so "05.03.2024" is 5 March.
    std::sort(order.begin(), order.end());
    int year = 0, month = 0, day = 1;
    for (int i = 0; i < order.size(); ++i) {
        const int v = m.captured(i + 1).toInt();
        (order.at(i).second == u'M' ? month : order.at(i).second == u'd' ? day : year) = v;
    }
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

bool IsDate(const QString &text)
{
    return ParseDateTimeText(text).has_value();
}

// Numbers are not dates here, although DateTimeFromVariant would read them as day counts.
bool IsDate(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().isValid();
    case QMetaType::QDateTime:
        return value.toDateTime().isValid();
    case QMetaType::QString:
        return IsDate(value.toString());
    default:
        return false;
    }
}

double DateToSerial(const QDateTime &value)
{
    const qint64 days = kDayZero.daysTo(value.date());
    const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
    // The old runtime keeps the time part positive even before day zero.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime SerialToDate(double serial)
{
    // Truncation, not floor, mirrors DateToSerial: 12/29/1899 06:00 is -1.25, which splits into
    // day -1 and a quarter day. Floor would land on day -2.
    const double whole = std::trunc(serial);
    const double fraction = std::fabs(serial - whole);
    const QDate date = kDayZero.addDays(static_cast<qint64>(whole));
    const int ms = static_cast<int>(std::llround(fraction * 86400000.0));
    // A fraction just under one can round to a full 86400000 ms. Adding it to midnight carries
    // into the next day, where a QTime of that size would be invalid.
    return QDateTime(date, QTime(0, 0)).addMSecs(ms);
}

std::optional<QDateTime> DateTimeFromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::QDate:
        if (!value.toDate().isValid())
            return std::nullopt;
        return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QDateTime:
        if (!value.toDateTime().isValid())
            return std::nullopt;
        return value.toDateTime();
    case QMetaType::QString: {
        if (auto dt = ParseDateTimeText(value.toString()))
            return dt;
        return std::nullopt;
    }
    default:
        break;
    }
    if (const auto d = NumberFromVariant(value)) {
        const double serial = d->toDouble();
        // Checked before SerialToDate casts the number to whole days.
        if (serial < -657434.0 || serial > 2958465.999999) // years 100 to 9999
            return std::nullopt;
        return SerialToDate(serial);
    }
    return std::nullopt;
}

QDateTime ToDateTime(const QVariant &value)
{
    const auto dt = DateTimeFromVariant(value);
    if (!dt)
        throw std::invalid_argument("Type mismatch: \"" + value.toString().toStdString() + "\" is not a date");
    return *dt;
}

QDate ToDate(const QVariant &value)
{
    return ToDateTime(value).date();
}

QString DateText(const QDate &date)
{
    return date.toString(QStringLiteral("MM/dd/yyyy"));
}

QString DateTimeText(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    // Midnight counts as having no time, so a value set to exactly 00:00:00 shows the date alone.
    if (value.time() == QTime(0, 0))
        return DateText(value.date());
    return value.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
}
