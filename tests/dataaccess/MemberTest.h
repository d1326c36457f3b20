#pragma once
// What the member tests share: the commands one call sent.

#include "tests/support/FixtureDatabase.h"

#include <QStringList>

namespace membertest {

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
