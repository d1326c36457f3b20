#pragma once
// The month window's procedures: the comparative credit and collection
// rows and the fiscal aging breakdown, each filling the user's own working
// rows, and the year-end aging rows the fiscal and calendar templates read.

namespace srv {
void registerMonthReportProcs();
}
