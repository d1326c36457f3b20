#pragma once
// Conversions the promissory-note and collection-notice windows share:
// quoted command values, amounts read from typed text and dates read from
// stored columns.

#include "platform/runtime/Currency.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace notes {

// A text value in single quotes, apostrophes doubled.
QString quoted(const QString &text);
// The amount a box holds: the whole text when it is a number (group
// separators allowed), else the number it begins with; 0 for an empty
// text and for a number beyond the currency range.
Currency leadingAmount(const QString &text);
// A stored date column; FALLBACK when it is NULL, empty or no date.
QDate columnDate(const QVariant &value, const QDate &fallback);
// The server's date at start-up (CurDate), else the workstation's.
QDate startupDate();
// "MM/dd/yyyy".
QString dateText(const QDate &date);

} // namespace notes
