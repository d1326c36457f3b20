#pragma once
// A test's own command, on the program's connection (its text as the test
// writes it: db::HandWritten, not the program's) or on an engine's
// session: its refusal read as the message it gives.

#include "platform/db/Connection.h"

#include <QString>

namespace testsupport {

// The message C refuses COMMAND with, "" when it runs.
inline QString errorOf(db::Connection &c, const QString &command)
{
    try {
        c.execute(db::HandWritten(command));
    } catch (const db::Error &e) {
        return e.message();
    }
    return QString();
}

// The message the engine's session S refuses COMMAND with, "" when it runs.
inline QString errorOf(srv::Session &s, const QString &command)
{
    try {
        s.execute(command);
    } catch (const srv::SqlError &e) {
        return e.message();
    }
    return QString();
}

} // namespace testsupport
