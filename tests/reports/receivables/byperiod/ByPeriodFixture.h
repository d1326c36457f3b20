#pragma once
// The receivable fixture with the rows of the date-range reports
// (reports/golden/receivable_byperiod_fixture.sql) added on top.

#include "tests/reports/receivables/ReceivableFixture.h"

namespace receivablefixture {

// Runs the by-period rows on the shared connection and forgets the commands.
inline void addByPeriodRows()
{
    QFile f(QStringLiteral(BYPERIOD_FIXTURE));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QString batch;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.trimmed() == QLatin1String("GO")) {
            SharedConnectionPtr()->execute(batch);
            batch.clear();
        } else if (!line.startsWith(QLatin1String("--"))) {
            batch += line + QLatin1Char('\n');
        }
    }
    SharedConnectionPtr()->clearCommandLog();
}

} // namespace receivablefixture
