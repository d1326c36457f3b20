#pragma once
// A field of a CSV file: quoted, its quotes doubled, when it holds a comma,
// a quote or a line break, and with CsvBlanks::Quote also when a blank
// starts or ends it (a reader would trim it). The one CSV quoter of the
// program and its tools (report exports, zevaadmin's table dumps).

#include <QString>

namespace srv {

enum class CsvBlanks { AsIs, Quote };

inline QString csvField(const QString &text, CsvBlanks blanks = CsvBlanks::AsIs)
{
    const bool special = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"'))
        || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))
        || (blanks == CsvBlanks::Quote
            && (text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' '))));
    if (!special)
        return text;
    QString q = text;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace srv
