#pragma once
// A fresh database for a window test or a screenshot: fixture statements on a
// new file, opened as the program's shared connection with a user signed in,
// and the components the program creates after a login pointed at it.

#include "platform/components/registry/Components.h"
#include "platform/db/SharedConnection.h"
#include "server/Server.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestLooks.h"

#include <QString>
#include <memory>

namespace testsupport {

// Runs every statement of each list, in order, on a new database file.
template <class... Lists>
void createDatabase(const QString &file, const Lists &...lists)
{
    auto session = srv::Session::open(file);
    auto run = [&session](const auto &list) {
        for (const char *sql : list)
            query(*session, QString::fromLatin1(sql));
    };
    (run(lists), ...);
}

// A new test database (testDatabase) holding the statements of each list;
// on PostgreSQL a copy of a template they filled once per program.
template <class... Lists>
QString fixtureDatabase(const QString &file, const Lists &...lists)
{
    QByteArray key;
    auto add = [&key](const auto &list) {
        for (const char *sql : list)
            key.append(sql).append('\0');
    };
    (add(lists), ...);
    return testDatabase(file, key, [&](const QString &setting) { createDatabase(setting, lists...); });
}

// Opens the file as the shared connection, with the employee signed in. As
// after a real login, the employee is a user on file (the server stores only
// such users as who did something): a fixture that does not list them gets
// them as a plain clerk.
inline void openAsProgram(const QString &file, const QString &employee = QStringLiteral("1001"))
{
    SharedConnectionPtr() = db::Connection::open(file);
    const QString code = QString(employee).replace(QLatin1Char('\''), QStringLiteral("''"));
    if (!code.isEmpty())
        engineScript(SharedConnectionPtr()->session(),
            QStringLiteral("INSERT INTO password__tbpasswordmain (employeeid, lastname, firstname, PasswordHash, "
                           "isActive) SELECT '%1', 'CLERK', 'TEST', 'x', 1 WHERE NOT EXISTS "
                           "(SELECT 1 FROM password__tbpasswordmain WHERE employeeid = '%1')")
                .arg(code));
    CurrentUser = std::make_shared<clsCurrentUser>();
    CurrentUser->employeecode = employee;
}

// The patient-search, billing and code-search components on the shared
// connection, as after a login; false when the patient search cannot start.
inline bool wireComponents()
{
    const QString cs = SharedConnection().connectionString();
    PatientSearch = std::make_shared<clsPatientSearch>();
    if (!PatientSearch->InitConnection(cs, QString()))
        return false;
    PatientClass = PatientSearch->PatientClass;
    Admission = PatientSearch->Admission;
    BillingServer = std::make_shared<clsBilling>();
    BillingServer->InitConnection(cs);
    CodeSearch = std::make_shared<clsCodeSearch>();
    CodeSearch->Connection = SharedConnectionPtr();
    return true;
}

} // namespace testsupport
