#include "platform/report/LineSources.h"

#include "platform/report/LineTableNames.h"
#include "platform/report/SqlText.h"

namespace report {

namespace {

QString objectName(QString location)
{
    location = location.mid(location.lastIndexOf(QLatin1Char('.')) + 1);
    location.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return location.toLower();
}

} // namespace

std::vector<QString> LineSources::forTables(const std::vector<QString> &locations)
{
    std::vector<QString> out(locations.size());
    QStringList objects;
    for (const QString &l : locations)
        objects << objectName(l);
    for (size_t i = 0; i < locations.size(); ++i) {
        const QString &object = objects.at(qsizetype(i));
        // A query that reads the archive by its own name adds the halves itself.
        if (isLiveLineTable(locations[i]) && !objects.contains(object + QStringLiteral("old")))
            out[i] = lineSource(locations[i]);
    }
    return out;
}

QString LineSources::lineSource(const QString &location)
{
    const QString key = location.toLower();
    {
        std::lock_guard lock(m_lock);
        if (const auto it = m_known.constFind(key); it != m_known.constEnd())
            return *it;
    }
    const QString live = locationSqlName(location);
    const QString archive = live + QStringLiteral("Old");
    // An empty archive (the usual case between runs of housekeeping) costs
    // the query nothing: the live table is read as it is.
    const QStringList columns = m_source.heldColumns(archive);
    QString text = live;
    if (!columns.isEmpty()) {
        const QString list = columns.join(QStringLiteral(", "));
        text = QStringLiteral("(SELECT %1 FROM %2 UNION ALL SELECT %1 FROM %3)").arg(list, live, archive);
    }
    std::lock_guard lock(m_lock);
    m_known.insert(key, text);
    return text;
}

} // namespace report
