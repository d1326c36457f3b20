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

#include "platform/db/SharedConnection.h"
#include "tests/support/TestLooks.h"

#include <functional>

namespace commissionfixture {

// What the modal viewer showed while PRESS ran (nothing: an empty file).
inline sharefixture::Printed printedBy(const std::function<void()> &press)
{
    forms::ModalScript modal;
    sharefixture::Printed p;
    modal.on(QStringLiteral("frmReportViewervbModal"), [&p](forms::Form &w) {
        p = sharefixture::current(w.caption());
        w.unload();
    });
    press();
    return p;
}

} // namespace commissionfixture
