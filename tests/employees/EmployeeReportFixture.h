#pragma once
// The employees' report windows on reports/golden/employees_fixture.sql (the
// data of the templates' golden files): the receivable reports' fixture
// loader and viewer catcher read it (the target defines AGING_FIXTURE as
// that file), with the globals of a login of client NRQ.

#include "tests/reports/receivables/ReceivableFixture.h"

namespace employeereports {

using receivablefixture::Database;
using receivablefixture::print;
using receivablefixture::Printed;
using receivablefixture::showActive;

inline const QString Addr = QStringLiteral("12 Rizal Avenue, Quezon City");

// The last day of January 2026 is the server's today.
inline void programGlobals()
{
    receivablefixture::programGlobals(QStringLiteral("NRQ"));
    Address1 = Addr;
    CurDate = QStringLiteral("01/31/2026 09:00:00");
}

} // namespace employeereports
