#pragma once
// Value rules the server shares between its collations, functions and the
// translator: how texts read as date-times and as numbers.

#include <QString>
#include <QStringView>
#include <QVariant>

namespace srv {

struct DateTime {
    int year = 1900, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, msec = 0;
};

// Reads "yyyy-mm-dd[ hh:mm[:ss[.fff]]]" (also 'T' or '/' separated),
// "m/d/yyyy[ hh:mm[:ss[.ff]]][ AM|PM]" (also '-' or '.' separated) and a
// time alone ("hh:mm[:ss] [AM|PM]", on 1900-01-01). Blanks around are ignored.
bool parseDateTime(const char *text, int length, DateTime &out);
bool parseDateTime(QStringView text, DateTime &out);

// "yyyy-MM-dd hh:mm:ss.zzz", the stored form.
QString isoText(const DateTime &dt);
// Milliseconds on one scale, for comparing two date-times.
long long dateKey(const DateTime &dt);
DateTime fromDateKey(long long key);
// The text as the stored form when it reads as a date-time; '' reads as
// 1900-01-01 as the hospital server takes it. Throws SqlError otherwise.
QString toStoredDateTime(const QString &text);

// A number written in text: blanks around, a sign, digits with an optional
// decimal point (and thousands commas when allowCommas). Integers come
// back as qlonglong, others as double.
bool parseNumber(QStringView text, QVariant &out, bool allowCommas = false);

// Money-safe arithmetic: amounts with at most four decimals kept exact.
long long toTenThousandths(double v);

// A bad value as an error message quotes it: at most its first 100
// characters, then "..." when there were more.
QString shownValue(QStringView text);

// The range of the server's date-times: 1753-01-01 to 9999-12-31.
bool dateInRange(const DateTime &dt);

// The current date-time of the server, stored form.
QString nowText();

} // namespace srv
