#pragma once
// Counters and number series drawn in one atomic step.

#include "server/ProcRegistry.h"

namespace srv {

// Advances COLUMN of the one-row counter table TABLE (stored name, e.g.
// "Billing__tbZevaBSNum") by STEP and returns the new value; an empty table
// gets its row. A procedure always runs in a write transaction (its own or
// the caller's), so two workstations never draw the same number.
long long nextCounter(ProcContext &ctx, const QString &table, const QString &column,
                      long long step = 1);

} // namespace srv
