#pragma once
// A period's last day as the report windows send it in their commands: its
// date text followed by " 23:59:59.99". The server reads the day from it and
// takes the day whole (every instant before the next midnight).

#include "platform/runtime/DateText.h"

#include <QDate>
#include <QString>

inline QString DayEndText(const QString &dateText) { return dateText + QStringLiteral(" 23:59:59.99"); }
inline QString DayEndText(const QDate &date) { return DayEndText(DateText(date)); }
