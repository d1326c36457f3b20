#pragma once
// The March 2024 hospital of the commission tests:
// reports/golden/commission_fixture.sql on a new database (the data the
// golden files are made from), opened as the program's connection with
// user 1001 signed in.

#include "tests/fees/shares/FixtureFiles.h"
#include "tests/fees/shares/ShareFixture.h"

namespace commissionfixture {

inline const QString Fixture = QStringLiteral("reports/golden/commission_fixture.sql");
inline const QString Runs = QStringLiteral("reports/golden/commission_runs.sql");

inline bool openHospital(const QString &file, const QStringList &fixtures = {Fixture})
{
    const bool ok = sharefixture::openHospital(file, fixtures);
    EmployeeCode = QStringLiteral("1001");
    return ok;
}

} // namespace commissionfixture
