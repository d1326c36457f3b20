#pragma once
// The reports of the month window and of the single-date window as data:
// the selector (compared upper-cased), template, values, filling commands,
// caption and group tree. The windows read their controls into the inputs
// and run what the table answers, so every selector can be checked without
// a window.

#include "reports/common/ReportWindow.h"

#include <QDate>
#include <QStringList>
#include <optional>

namespace monthdate {

struct Inputs {
    QString reportType;
    QDate picked;
    bool cutOff = false, pf = false;
    QString userCode, company, address;
    QStringList collectors; // the five names, loaded when the case asks
};

struct Case {
    reportkit::ReportRun run;
    bool needsCollectors = false;
};

// The month window: the first and last day of the picked month.
void MonthBounds(const QDate &picked, QDate &start, QDate &end);
// The month window's report; nothing when no selector matches.
std::optional<Case> monthCase(const Inputs &in);

// The single-date window's maintenance runs.
enum class Maintenance { None, AssessRentals, Purging, RecomputeIn, RecomputeOut };
Maintenance maintenanceOf(const QString &reportType);
// The single-date window's report; nothing for a maintenance run or when no
// selector matches.
std::optional<Case> dateCase(const Inputs &in);

} // namespace monthdate
