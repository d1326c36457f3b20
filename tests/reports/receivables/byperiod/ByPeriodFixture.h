#pragma once
// The receivable fixture with the rows of the date-range reports
// (reports/golden/receivable_byperiod_fixture.sql) added on top.

#include "tests/reports/receivables/ReceivableFixture.h"
#include "tests/support/FixtureFile.h"
#include "tests/support/TestLooks.h"

namespace receivablefixture {

// Runs the by-period rows on the shared connection and forgets the commands.
inline void addByPeriodRows()
{
    const QStringList batches = testsupport::fixtureFileStatements(QStringLiteral(BYPERIOD_FIXTURE));
    QVERIFY(!batches.isEmpty());
    for (const QString &batch : batches)
        testsupport::query(*SharedConnectionPtr(), batch);
    SharedConnectionPtr()->clearCommandLog();
}

} // namespace receivablefixture
