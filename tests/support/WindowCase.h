#pragma once
// What a window test does around each case, in one place: no window left
// from the case before, a fresh fixture database as the shared connection,
// the program-wide values of a clerk signed in at the test hospital, the
// reports it prints recorded afresh (LastReport), and afterwards the windows
// closed and the shared connection released.

#include "app/AppGlobals.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Form.h"
#include "tests/support/LastReport.h"

#include <QString>

namespace testsupport {

// The clerk E100 of client CLIENT ("" none) at the test hospital's address;
// the client's report folder does not exist, so every template is read from
// the shipped folders.
inline void signInTestClerk(const QString &client = QStringLiteral("ZZZ"))
{
    EmployeeCode = QStringLiteral("E100");
    ClientName = client;
    Address1 = QStringLiteral("12 Rizal Avenue, Quezon City");
    ReportFolder = QStringLiteral("/nonexistent/REPORTS_TEST");
}

// Before a case: the windows reset, DB (a fixture database with fresh() and
// a command log) made afresh, the clerk signed in, the log and the last
// report cleared, so they hold only what the case sends and prints.
template <class Database>
void startWindowCase(Database &db, const QString &client = QStringLiteral("ZZZ"))
{
    forms::resetForms();
    db.fresh();
    signInTestClerk(client);
    WatchReports();
    db.clearCommands();
}

// After a case: its windows closed, the shared connection released.
inline void endWindowCase()
{
    forms::resetForms();
    ForgetLastReport();
    SharedConnectionPtr().reset();
}

} // namespace testsupport
