#pragma once
// Dates as the program writes and reads them: "MM/DD/YYYY" (also M/D/YYYY,
// with an optional time) on screen and in commands, ISO "yyyy-MM-dd[
// hh:mm:ss[.zzz]]" from the database server, "yyyy/mm/dd" for comparing.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

// A text read as a date and time: "M/D/YYYY[ h:mm[:ss][ AM|PM]]" (also with
// "-" between the parts), "yyyy-MM-dd[ |T]hh:mm[:ss[.zzz]]",
// "yyyy/MM/dd[ time]" and a time alone (on the old runtime's day zero,
// 12/30/1899). One- or two-digit years are windowed: 00-29 are 2000-2029,
// 30-99 are 1930-1999. Years must lie between 100 and 9999. Surrounding
// blanks are allowed; nullopt for anything else (the blank mask
// "  /  /    " included).
std::optional<QDateTime> ParseDateTimeText(const QString &text);
std::optional<QDate> ParseDateText(const QString &text);

// A date in one written form only, read as it stands (no blanks around it,
// no time): nullopt for anything else.
enum class DateForm {
    Full,  // "MM/dd/yyyy" with every digit: a masked date box (a digit missing is no date)
    Short, // "M/d/yyyy": month and day of one or two digits, a four-digit year
};
std::optional<QDate> ParseDateInForm(const QString &text, DateForm form);

// A date typed whole into a date box, its month and day in the order the
// box's display FORMAT shows them, the year last ("dd.MM.yyyy", "MM/yyyy"):
// a month and a day of one or two digits, a four-digit year, "/", "." or
// "-" between. A format
// without a day reads a month and year, its first day. nullopt for anything
// else, and for a format that shows no four-digit year.
std::optional<QDate> ParseDateInOrder(const QString &text, const QString &format);

bool IsDate(const QString &text);
// QDate/QDateTime (valid) and date texts.
bool IsDate(const QVariant &value);

// The date of any value that holds one: QDate, QDateTime, a date text, or a
// number as the old runtime's day count (days since 12/30/1899, fraction =
// time of day). nullopt for NULL, empty and anything else.
std::optional<QDateTime> DateTimeFromVariant(const QVariant &value);
// Like DateTimeFromVariant but refuses (std::invalid_argument) what is no date.
QDateTime ToDateTime(const QVariant &value);
QDate ToDate(const QVariant &value);

// Day count of the old runtime (12/30/1899 is 0) and back.
double DateToSerial(const QDateTime &value);
QDateTime SerialToDate(double serial);

// "MM/dd/yyyy" of a date, the program's usual date text.
QString DateText(const QDate &date);
// A date with its time, as boxes and lists show one: "MM/dd/yyyy HH:mm:ss"
// (24-hour), the date alone at midnight; empty for an invalid value.
QString DateTimeText(const QDateTime &value);
