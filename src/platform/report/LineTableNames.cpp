/*
 * Recognises the two live line tables, as a declared location or as a whole word in query text,
 * ignoring case in both.
 */
#include "platform/report/LineTableNames.h"

#include <QRegularExpression>

namespace report {

bool isLiveLineTable(const QString &location)
{
    // Without a dot lastIndexOf() gives -1, so mid(0) keeps the whole name.
    QString object = location.mid(location.lastIndexOf(QLatin1Char('.')) + 1);
    object.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return object.compare(QLatin1String("tbbilldailybill"), Qt::CaseInsensitive) == 0
           || object.compare(QLatin1String("tbbillopdailyout"), Qt::CaseInsensitive) == 0;
}

QString lineTableNamedIn(const QString &command)
{
    // The archives ("...Old") are other words and may be named.
    static const QRegularExpression named(QStringLiteral(R"(\btbbill(?:dailybill|opdailyout)\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    // With no match, captured(0) is a null string, which isEmpty() also accepts.
    return named.match(command).captured(0);
}

} // namespace report
