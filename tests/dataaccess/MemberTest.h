#pragma once
// What the member tests share: a clean start per case, the table of
// expected command texts, and the commands one call sent.

#include "dataaccess/SharedRecordset.h"
#include "tests/support/FixtureDatabase.h"

#include <QStringList>
#include <QTest>
#include <QVariantList>

namespace membertest {

// Both shared record sets closed and the command log empty.
inline void freshCase(testsupport::FixtureDatabase &database)
{
    SearchRecordset().close();
    ProcedureRecordset().close();
    database.clearCommands();
}

// The columns of a command-text table: member, arguments, text sent.
inline void commandTextColumns()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QString>("expected");
}

inline void commandTextRow(const char *name, const char *member, const QVariantList &args, const QString &text)
{
    QTest::newRow(name) << QString::fromLatin1(member) << args << text;
}

// Runs CALL and gives the commands it sent. A command the server refuses
// still shows what was sent, which is what a command-text test checks.
template <typename Call>
QStringList sentBy(testsupport::FixtureDatabase &database, Call call)
{
    database.clearCommands();
    try {
        call();
    } catch (const db::Error &) {
    }
    return database.commands();
}

} // namespace membertest
