#pragma once
// A T-SQL script split into its batches: a line holding only GO (any case,
// blanks around it) ends a batch; comment lines ("--") and blank lines are
// left out, and a batch with nothing in it is none. The one splitter of the
// program, its tools and tests (golden fixture files, rptexport --fixture).

#include <QString>
#include <QStringList>

namespace srv {

inline QStringList scriptBatches(const QString &script)
{
    QStringList batches;
    QString batch;
    const auto close = [&] {
        if (!batch.trimmed().isEmpty())
            batches << batch.trimmed();
        batch.clear();
    };
    for (const QString &line : script.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (t.compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0) {
            close();
            continue;
        }
        if (t.isEmpty() || t.startsWith(QLatin1String("--")))
            continue;
        batch += line + QLatin1Char('\n');
    }
    close();
    return batches;
}

} // namespace srv
