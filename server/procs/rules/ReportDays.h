#pragma once
// The days of the report procedures' periods: the stored (ISO) bounds of a
// day. (A date argument that must be given is read by store::requiredDay.)
//
// A day is every instant before the next midnight. Postings are stamped to
// the millisecond, so a period is "from its first midnight, before the
// midnight after its last day": `x >= dayStart(first) AND x < dayAfter(last)`,
// never BETWEEN a hand-made last moment (23:59:59.997 loses .998 and .999).

#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <optional>

namespace srv::reportdays {

// A stored (ISO) date. Out of line, as instantOf: the one reader of stored
// days is then the one object that calls the date parsers.
QDate dayOf(const QVariant &iso);
// A stored (ISO) date as the program shows a day, "MM/dd/yyyy"; a text
// that holds no date as it stands.
inline QString dayText(const QVariant &stored)
{
    const QDate d = dayOf(stored);
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : stored.toString();
}
// A stored (ISO) date and time, to the second.
QDateTime instantOf(const QVariant &iso);

// The server's dates: 1753-01-01 to 9999-12-31.
inline bool inServerRange(const QDate &d)
{
    return d.isValid() && d.year() >= 1753 && d.year() <= 9999;
}
// A date or date and time as an argument's text writes it: "M/D/YY[YY]" or
// "yyyy-M-D", then optionally "h:mm[:ss[.fraction]]" and AM or PM, with
// blanks or a T before the time. A two-digit year is 2000-2049 for 00-49,
// 1950-1999 for 50-99; a fraction past milliseconds is cut. nullopt for
// anything else and for a date outside the server's range.
std::optional<QDateTime> typedInstant(const QString &text);

// A birth date search key, "yyyy[.m[.d]]", the year left out when a month
// follows (".03"): each part typed, or 0. nullopt for any other text, a
// month past 12 or a day past 31; the empty key has no part.
struct PartialDay {
    int year = 0, month = 0, day = 0;
};
std::optional<PartialDay> partialDay(const QString &text);
inline QString dayStart(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000"); }
// The first instant after day D: the exclusive end of a period ending on D.
inline QString dayAfter(const QDate &d) { return dayStart(d.addDays(1)); }
// The same bounds of a day given as a stored (ISO) date or date and time.
inline QString dayStartOf(const QVariant &iso) { return dayStart(dayOf(iso)); }
inline QString dayAfterOf(const QVariant &iso) { return dayAfter(dayOf(iso)); }
// The exclusive end of a period with no end.
inline QString noEnd() { return QStringLiteral("9999-12-31 23:59:59.999"); }

} // namespace srv::reportdays
