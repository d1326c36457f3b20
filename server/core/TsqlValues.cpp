/*
 * Reads date-times and numbers out of text and turns date-times into the stored text form or a
 * sortable millisecond count. A small byte cursor, Reader, is moved along by parseDateTime and
 * parseTime, which fill a DateTime field by field; the caller's value is written only once the
 * whole text has been accepted. toStoredDateTime builds on that parser, adds the range check and
 * throws SqlError where the parsers merely return false. dateKey and fromDateKey convert both ways
 * between a DateTime and its count.
 */
#include "server/core/TsqlValues.h"


#include "server/Server.h"

#include <QDateTime>
#include <cmath>

namespace srv {

namespace {

// A cursor over bytes it does not own, so the text must outlive it. peek gives '\0' at the end,
// which matches no separator, so callers can test the next character without a bounds check.
struct Reader {
    const char *p;
    const char *end;
    bool atEnd() const { return p >= end; }
    char peek() const { return p < end ? *p : '\0'; }
    // Up to maxDigits digits; false when none.
    bool number(int maxDigits, int &value, int *count = nullptr)
    {
        int n = 0;
        value = 0;
        // Stops after maxDigits and leaves further digits unread; the caller's next separator or
        // end test then refuses them. With at most 9 digits the value fits an int.
        while (p < end && n < maxDigits && *p >= '0' && *p <= '9') {
            value = value * 10 + (*p - '0');
            ++p;
            ++n;
        }
        if (count)
            *count = n;
        return n > 0;
    }
    void blanks()
    {
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
    }
};

int daysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0))
        return 29;
    return days[m - 1];
}

// Leaves the cursor after the time, so the caller must check that nothing follows. On failure dt
// may be half filled.
bool parseTime(Reader &r, DateTime &dt)
{
    if (!r.number(2, dt.hour) || r.peek() != ':')
        return false;
    ++r.p;
    int n = 0;
    if (!r.number(2, dt.minute, &n) || n != 2)
        return false;
    if (r.peek() == ':') {
        ++r.p;
        if (!r.number(2, dt.second, &n) || n != 2)
            return false;
        if (r.peek() == '.' || r.peek() == ':') {
            ++r.p;
            int digits = 0, value = 0;
            if (!r.number(9, value, &digits))
                return false;
            // The fraction is brought to milliseconds by cutting, not rounding: ".5" gives 500,
            // ".1239" gives 123.
            while (digits > 3) {
                value /= 10;
                --digits;
            }
            while (digits < 3) {
                value *= 10;
                ++digits;
            }
            dt.msec = value;
        }
    }
    r.blanks();
    if (r.end - r.p >= 2) {
        // Setting bit 0x20 lowers ASCII letters, so "PM" and "pm" read alike.
        char a = r.p[0] | 0x20, m = r.p[1] | 0x20;
        if ((a == 'a' || a == 'p') && m == 'm') {
            if (dt.hour < 1 || dt.hour > 12)
                return false;
            // 12 AM is hour 0 and 12 PM stays 12; 1 PM becomes 13.
            if (a == 'a' && dt.hour == 12)
                dt.hour = 0;
            else if (a == 'p' && dt.hour != 12)
                dt.hour += 12;
            r.p += 2;
        }
    }
    return dt.hour <= 23 && dt.minute <= 59 && dt.second <= 59;
}

} // namespace

bool parseDateTime(const char *text, int length, DateTime &out)
{
    Reader r{text, text + length};
    r.blanks();
    while (r.end > r.p && (r.end[-1] == ' ' || r.end[-1] == '\t'))
        --r.end;
    if (r.atEnd())
        return false;
    DateTime dt;
    const char *start = r.p;
    int a = 0, na = 0;
    r.number(4, a, &na);
    if (na == 0)
        return false;
    // The number just read was the hour, so reading restarts from the beginning; the date keeps
    // DateTime's default.
    if (r.peek() == ':') { // a time alone
        r.p = start;
        if (!parseTime(r, dt) || !r.atEnd())
            return false;
        out = dt;
        return true;
    }
    char sep = r.peek();
    if (sep != '-' && sep != '/' && sep != '.')
        return false;
    ++r.p;
    int b = 0, c = 0, nb = 0, nc = 0;
    if (!r.number(2, b, &nb) || r.peek() != sep)
        return false;
    ++r.p;
    if (!r.number(4, c, &nc))
        return false;
    // The digit counts decide the order: "2024-3-5" starts with the year, "3/5/2024" with the
    // month. Two-digit years are refused.
    if (na == 4 && nc <= 2) { // yyyy-mm-dd
        dt.year = a;
        dt.month = b;
        dt.day = c;
    } else if (na <= 2 && nc == 4) { // mm/dd/yyyy
        dt.month = a;
        dt.day = b;
        dt.year = c;
    } else {
        return false;
    }
    // The month must be tested before the day, because daysInMonth uses it as an array index.
    if (dt.year < 1 || dt.month < 1 || dt.month > 12 || dt.day < 1
        || dt.day > daysInMonth(dt.year, dt.month))
        return false;
    if (!r.atEnd()) {
        if (r.peek() != ' ' && r.peek() != 'T' && r.peek() != 't')
            return false;
        ++r.p;
        r.blanks();
        if (!parseTime(r, dt) || !r.atEnd())
            return false;
    }
    out = dt;
    return true;
}

bool parseDateTime(QStringView text, DateTime &out)
{
    // The bytes need a named variable, as the parser works on pointers into them.
    const QByteArray utf8 = text.toUtf8();
    return parseDateTime(utf8.constData(), int(utf8.size()), out);
}

QString isoText(const DateTime &dt)
{
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d.%03d", dt.year, dt.month, dt.day,
                             dt.hour, dt.minute, dt.second, dt.msec);
}

// Days from 0000-03-01 (proleptic Gregorian), after H. Hinnant.
static long long daysFromCivil(int y, int m, int d)
{
    // Years are counted from March, which puts the leap day last: January 1900 belongs to year
    // 1899.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = int(y - era * 400);
    // Days before the month in a March-based year: April gives (153 + 2) / 5 = 31, the length of
    // March.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

long long dateKey(const DateTime &dt)
{
    return daysFromCivil(dt.year, dt.month, dt.day) * 86400000LL
        + ((dt.hour * 60LL + dt.minute) * 60 + dt.second) * 1000 + dt.msec;
}

DateTime fromDateKey(long long key)
{
    long long z = key / 86400000LL;
    long long ms = key % 86400000LL;
    // Division truncates toward zero, so a negative remainder borrows a day: key -1 becomes day -1
    // at 23:59:59.999.
    if (ms < 0) {
        ms += 86400000LL;
        --z;
    }
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = int(z - era * 146097);
    // The corrections take out the leap days, so that dividing by 365 gives the year within the
    // 400-year era.
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    DateTime dt;
    dt.day = doy - (153 * mp + 2) / 5 + 1;
    dt.month = mp < 10 ? mp + 3 : mp - 9;
    dt.year = int(yoe + era * 400 + (dt.month <= 2));
    dt.msec = int(ms % 1000);
    dt.second = int(ms / 1000 % 60);
    dt.minute = int(ms / 60000 % 60);
    dt.hour = int(ms / 3600000);
    return dt;
}

QString toStoredDateTime(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("1900-01-01 00:00:00.000");
    DateTime dt;
    if (!parseDateTime(text, dt))
        throw SqlError(QStringLiteral("Conversion failed when converting date and/or time from "
                                      "character string '%1'.")
                           .arg(shownValue(text)));
    // The parser accepts years from 1 on, so "1500-01-01" gets this far and is refused here.
    if (!dateInRange(dt))
        throw SqlError(QStringLiteral("The conversion of the character string '%1' to a date-time "
                                      "resulted in an out-of-range value: date-times run from "
                                      "1753-01-01 to 9999-12-31.")
                           .arg(shownValue(text)));
    return isoText(dt);
}

bool parseNumber(QStringView text, QVariant &out, bool allowCommas)
{
    QString s = text.trimmed().toString();
    if (allowCommas)
        s.remove(QLatin1Char(','));
    if (s.isEmpty())
        return false;
    int i = 0;
    if (s[0] == QLatin1Char('-') || s[0] == QLatin1Char('+'))
        i = 1;
    int digits = 0, dots = 0;
    for (int k = i; k < s.size(); ++k) {
        // isDigit also accepts digits of other scripts, hence the ASCII limit. Exponents and words
        // such as "inf" are refused too.
        if (s[k].isDigit() && s[k].unicode() < 128)
            ++digits;
        else if (s[k] == QLatin1Char('.'))
            ++dots;
        else
            return false;
    }
    if (digits == 0 || dots > 1)
        return false;
    bool ok = false;
    if (dots == 0) {
        // An integer too large for qlonglong falls through and comes back as a double.
        const qlonglong v = s.toLongLong(&ok);
        if (ok) {
            out = v;
            return true;
        }
    }
    const double d = s.toDouble(&ok);
    if (!ok)
        return false;
    out = d;
    return true;
}

// toTenThousandths is with the money rules (Money.cpp), which read these.

QString shownValue(QStringView text)
{
    constexpr qsizetype Shown = 100;
    if (text.size() <= Shown)
        return text.toString();
    return text.left(Shown).toString() + QStringLiteral("...");
}

bool dateInRange(const DateTime &dt)
{
    // The year alone decides, since the range covers whole years.
    return dt.year >= 1753 && dt.year <= 9999;
}

QString nowText()
{
    // Local time; "hh" without an AM/PM mark is the 24-hour clock in Qt.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

} // namespace srv
