#pragma once
// The heading line of a period report whose template reads the ledger's live
// line tables only, while the transfer of old transactions has moved lines
// of its period to their archive ("<table>Old"): the report says so rather
// than silently leave them out.

#include "platform/report/DataSource.h"
#include "platform/report/Report.h"

#include <QString>
#include <memory>

namespace report {

// The notice for REPORT as its parameters stand, or empty: when the report
// or one of its subreports declares a live line table without its archive,
// the report has a date parameter (the period runs from the earliest to the
// end of the latest one's day) and that archive holds a line dated in the
// period. One read of the archive's latest TransDate before the period's
// end each (its index answers it); the notice gives the latest such day.
QString archiveNotice(const Report &report, DataSource &source);

// DEF with NOTICE as one more centred field line at the foot of its report
// header (a report header of its own when it has none).
std::shared_ptr<const Template> withHeaderNotice(const Template &def, const QPageLayout &layout, const QString &notice);

} // namespace report
