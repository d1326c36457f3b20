#pragma once
// Simple interest on an unpaid bill: the open balance (interest already
// charged left out) times the yearly rate in percent, per day past the due
// date (or past the last interest charge), over 365 days, rounded half to
// even to the cent. Exact: amounts and the rate are ten-thousandths.

#include "server/procs/store/ProcArgs.h"

#include <QDate>

namespace srv::collections {

using store::Money;

// The interest in ten-thousandths (a whole number of cents); 0 when the
// base, the rate or the days are not above 0.
Money simpleInterest(Money base, Money ratePercent, qint64 days);

// Whole days from FROM to ASOF (dates only); 0 when ASOF is not later.
qint64 daysPast(const QDate &from, const QDate &asOf);

} // namespace srv::collections
