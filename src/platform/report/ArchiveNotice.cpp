#include "platform/report/ArchiveNotice.h"

#include "platform/report/Error.h"
#include "platform/report/SqlText.h"

#include <QDateTime>
#include <algorithm>
#include <optional>

namespace report {

namespace {

// The ledger's line tables; the transfer of old transactions moves a
// settled visit's lines to the table of the same name with "Old" after it.
const QStringList &liveLineTables()
{
    static const QStringList names{QStringLiteral("tbbilldailybill"), QStringLiteral("tbbillopdailyout")};
    return names;
}

QString objectName(QString location)
{
    location = location.mid(location.lastIndexOf(QLatin1Char('.')) + 1);
    location.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return location.toLower();
}

// The period: from the earliest date parameter to the end of the latest one's day.
struct Period {
    std::optional<QDateTime> start, end;
};

void collect(const Report &r, QStringList &archives, Period &period)
{
    QStringList objects;
    for (int i = 0; i < r.tableCount(); ++i)
        objects << objectName(r.tableLocation(i));
    for (const QString &live : liveLineTables()) {
        const int at = int(objects.indexOf(live));
        if (at < 0 || objects.contains(live + QStringLiteral("old")))
            continue;
        const QString archive = r.tableLocation(at) + QStringLiteral("Old");
        if (!archives.contains(archive, Qt::CaseInsensitive))
            archives << archive;
    }
    for (int i = 0; i < r.parameterCount(); ++i) {
        if (r.parameterType(i) != ParamType::Date || !r.hasParameterValue(i))
            continue;
        const std::optional<QDateTime> d = r.parameterValue(i).toDate();
        if (!d)
            continue;
        if (!period.start || *d < *period.start)
            period.start = d;
        if (!period.end || *d > *period.end)
            period.end = d;
    }
    for (const QString &name : r.subreportNames())
        collect(*r.findSubreport(name), archives, period);
}

} // namespace

QString archiveNotice(const Report &report, DataSource &source)
{
    QStringList archives;
    Period period;
    collect(report, archives, period);
    if (archives.isEmpty() || !period.start)
        return {};
    // Lines after the period's last day are not the period's: the latest
    // archived line before the next midnight is read (the TransDate index
    // answers it), and it must lie on or after the start.
    const QString nextMidnight =
        sqlLiteral(Value::date(period.end->date().addDays(1)), ParamType::Date);
    std::optional<QDateTime> latest;
    for (const QString &archive : archives) {
        DataTable t;
        try {
            t = source.query(QStringLiteral("SELECT max(TransDate) AS LatestArchived FROM %1 WHERE TransDate < %2")
                                 .arg(locationSqlName(archive), nextMidnight));
        } catch (const Error &) {
            // Rows that are not the ledger's (a preview's, a test's) have no archive.
            continue;
        }
        const int col = t.column(QStringLiteral("LatestArchived"));
        if (col < 0 || t.rows.empty())
            continue;
        const std::optional<QDateTime> d = Value::fromVariant(t.rows.front().value(col)).toDate();
        if (d && *d >= *period.start && (!latest || *d > *latest))
            latest = d;
    }
    if (!latest)
        return {};
    return QStringLiteral("Transactions transferred to the archive (dated up to %1) are not included.")
        .arg(latest->date().toString(QStringLiteral("MM/dd/yyyy")));
}

std::shared_ptr<const Template> withHeaderNotice(const Template &def, const QPageLayout &layout, const QString &notice)
{
    auto out = std::make_shared<Template>(def);
    ItemDef item;
    item.kind = ItemDef::Kind::Field;
    item.align = Align::Center;
    item.expr = parseExpression(QStringLiteral("\"%1\"").arg(QString(notice).replace(QLatin1Char('"'), QLatin1Char('\''))),
                                out->names, QStringLiteral("the archive notice"));
    // The last report header band printed without a condition takes it.
    auto band = std::find_if(out->bands.rbegin(), out->bands.rend(),
                             [](const BandDef &b) { return b.kind == BandKind::ReportHeader && !b.when; });
    double width = 0, bottom = 0;
    if (band != out->bands.rend()) {
        for (const ItemDef &i : band->items) {
            width = std::max(width, i.x + i.w);
            bottom = std::max(bottom, i.y + i.h);
        }
    }
    if (width <= 0)
        width = layout.paintRect(QPageLayout::Millimeter).width() / def.colWidth;
    item.w = width;
    item.y = bottom;
    if (band != out->bands.rend()) {
        band->height = std::max(band->height, bottom) + 1;
        band->items.push_back(std::move(item));
    } else {
        BandDef b;
        b.kind = BandKind::ReportHeader;
        b.height = 1;
        b.items.push_back(std::move(item));
        out->bands.insert(out->bands.begin(), std::move(b));
    }
    return out;
}

} // namespace report
