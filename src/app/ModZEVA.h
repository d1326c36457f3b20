#pragma once
// Date and month helpers that report and entry windows use to work out ages
// and to preset a period. Dates travel as "MM/DD/YYYY" texts.

#include <QDate>
#include <QString>
#include <cstdint>

// Days from the birth date to the date of reckoning divided by 365, rounded
// down (negative when the birth date is later); 0 unless both are dates.
std::int16_t ComputeAge(const QString &birthDate, const QString &atDate);
// "" for a month outside 1..12; "29"/"28" for February by the calendar;
// "30" for April, June, September, November; "31" otherwise.
QString DaysInMonth(std::int16_t month, std::int16_t year);
// The month before `month` as two digits ("12" for January).
QString PreviousMonthText(std::int16_t month);
// The year of the month before `month`, counted from `today` (the
// workstation's date unless given): the year before for January.
QString PreviousMonthYear(std::int16_t month, const QDate &today = QDate::currentDate());
// The same day one month later, "M/DD/YYYY" ("01/31/2023" -> "2/28/2023",
// "12/15/2022" -> "01/15/2023"). The text must be "MM/DD/YYYY" with month
// 01..12 and day 01..31, else std::invalid_argument is thrown.
QString AddOneMonth(const QString &dateText);
