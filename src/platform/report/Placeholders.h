#pragma once
// A placeholder of a template's data command: {Table}, {?Param},
// {?Param.dayAfter} (up to the end of that day: the next midnight, written
// "DATEADD(day, 1, <value>)" so "x < {?EndDate.dayAfter}" is every instant
// of the day), {@user}. Captures: 1 the kind ("", "?", "@"), 2 the name,
// 3 ".dayAfter" or nothing. The template's check and the command's
// substitution both read it.

#include <QRegularExpression>

namespace report {

const QRegularExpression &placeholderPattern();

} // namespace report
