#pragma once
// The maintenance runs for the administrator: the transfer of old
// transactions, purging, the closing transfers and the recomputations of
// the receivables, each through the piece loop the windows use, with a
// progress line and a stop after the piece under way (Ctrl-C, SIGTERM).

#include <QStringList>

class QTextStream;

namespace admin {

// ARGS as typed after "zevaadmin": the run's name, the database, the run's
// own arguments and the options --piece VISITS, --rest MS, --count. What it
// did goes to OUT, the progress and problems to ERR. Returns 0 when the run
// finished, 1 when it failed, 2 for arguments it cannot read (the reason
// told on ERR), 3 when it was stopped before its end (running it again
// finishes it).
int runMaintenance(const QStringList &args, QTextStream &out, QTextStream &err);

// Ctrl-C and SIGTERM from here on stop a run after the piece under way
// (called first thing, so a stop while the database opens is one too).
void catchStops();

// True when NAME is one of the runs ("transfer", "purge", "close",
// "recompute").
bool isMaintenanceRun(const QString &name);

// The usage lines of the runs.
QString maintenanceUsage();

} // namespace admin
