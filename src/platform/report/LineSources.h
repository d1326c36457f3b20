#pragma once
// A template's ledger line tables, read as a visit's lines wherever they lie.
// Housekeeping (the transfer of old transactions, purging, the closing
// transfers) moves settled visits' lines to the table of the same name with
// "Old" after it; they are still their visits' lines. A template declares
// the live table ("table Lines Billing..tbbilldailybill") and its query
// names it by its placeholder; the engine gives that placeholder both halves,
// so no printed figure or listed line changes when lines move.

#include "platform/report/DataSource.h"

#include <QHash>
#include <QString>
#include <mutex>
#include <vector>

namespace report {

// What each table placeholder of a run reads, per run: a live line table is
// the live table alone while its archive holds no line (one read of the
// archive's first row per run), else "(live UNION ALL archive)" over the
// archive's columns, each half searched through its own indexes. A
// template that declares the archive itself reads each half on its own and
// keeps the live table as it is.
class LineSources {
public:
    explicit LineSources(DataSource &source) : m_source(source) {}
    // Per table of a template at LOCATIONS: the text its placeholder becomes
    // (for a live line table, the one place its name is written into a
    // query), or empty to keep the location.
    std::vector<QString> forTables(const std::vector<QString> &locations);

private:
    QString lineSource(const QString &location);
    DataSource &m_source;
    std::mutex m_lock;
    QHash<QString, QString> m_known; // by location, lower case
};

} // namespace report
