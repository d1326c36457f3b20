#pragma once
// Format(value, pattern) as the old runtime's Format function, for the
// number and date patterns the program uses.
//
// Numbers: "0" (digit, shown), "#" (digit, only when significant), "."
// (decimal point), "," among the integer placeholders (thousands grouping),
// "%" (times 100), literal characters around the placeholders, up to three
// sections "positive;negative;zero". Rounds half away from zero to the
// pattern's decimals. Extra integer digits are never cut ("00" of 123 is
// "123"). A value that rounds to zero shows no minus sign.
//
// Dates (letters in any case): d dd ddd dddd, m mm mmm mmmm (minutes when
// right after an hour token), n nn (minutes), yy yyyy, h hh (24-hour unless
// an AM/PM token is present, then 12-hour), s ss, AM/PM am/pm A/P a/p, q;
// "/" and ":" and other characters are copied. So "mm/dd/yyyy" is
// month/day/year and "yyyy.MM.dd.hh.mm.ss" ends in minutes and seconds.
//
// Values: numbers, Currency, numeric texts (number patterns); QDate,
// QDateTime, date texts (see DateText.h) and day counts (date patterns).
// NULL and the empty text give "". A text that is neither gives itself back
// unchanged. An empty pattern gives a number's plain text and a date's
// general form (see GeneralDateText). Named formats: "General Number",
// "Fixed", "Standard", "Percent", "General Date", "Short Date" (m/d/yyyy),
// "Medium Date", "Long Date", "Short Time", "Medium Time", "Long Time".

#include "platform/runtime/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

QString Format(const QVariant &value, const QString &pattern);

// A value as a grid bound to a row set shows it: NULL empty, a stored date
// and time (or a date) in the program's one form, a number as Format gives
// it, other text as it is.
QString CellText(const QVariant &value);
QString Format(Currency value, const QString &pattern);
// The program's one form of an amount: "#,##0.00", thousands grouped, two
// decimals, half away from zero ("13,402.00", "-1,500.50", "0.00"). Every
// window and tool shows an amount by AmountText; a number or a numeric text
// held in a QVariant goes through the same form, any other text comes back
// as it stands (as Format). AmountPattern() is the pattern itself, for a
// grid column or a report field that takes a pattern.
QString AmountPattern();
QString AmountText(Currency value);
QString AmountText(const QVariant &value);
QString Format(const QDate &value, const QString &pattern);
QString Format(const QDateTime &value, const QString &pattern);
QString Format(const char *value, const QString &pattern);

// The number written with `pattern` (used by Format for number patterns).
QString FormatNumber(const Decimal &value, const QString &pattern);
// The date written with `pattern` (used by Format for date patterns).
QString FormatDateTime(const QDateTime &value, const QString &pattern);

// The workstation's general date form: "m/d/yyyy h:nn:ss AM/PM", the time
// left out at midnight, the date left out on day zero (12/30/1899).
QString GeneralDateText(const QDateTime &value);

// True when the pattern is a date/time pattern rather than a number pattern.
bool IsDatePattern(const QString &pattern);
