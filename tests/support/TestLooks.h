#pragma once
// The test looks at the tables itself: its fixture, the rows it reads to
// check a figure, the commands it writes itself. The engine's watches (the
// live line tables, the calls' builder) hold what the program does; a
// test's own look is not the program's, so it is said by this scope,
// around the look, never by a list of its texts.

#include "server/core/LineWatch.h"

#include <QString>

namespace testsupport {

class TestLooks : public srv::linewatch::Unwatched, public srv::linewatch::CallsAsWritten {
public:
    TestLooks() : Unwatched(srv::linewatch::Reader::Test), CallsAsWritten(srv::linewatch::Reader::Test) {}
};

// The test's own commands, run as it writes them: calls of its own are
// not the program's, live reads still are watched.
class TestCommands : public srv::linewatch::CallsAsWritten {
public:
    TestCommands() : CallsAsWritten(srv::linewatch::Reader::Test) {}
};

// One command of the test's own on CONNECTION (the program's connection or
// a session), run as the test writes it.
template <class Connection>
auto ownCommand(Connection &connection, const QString &text)
{
    const TestCommands own;
    return connection.execute(text);
}

// One look of the test's own at the tables (a live line table among them).
template <class Connection>
auto ownLook(Connection &connection, const QString &sql)
{
    const TestLooks looking;
    return connection.execute(sql);
}

} // namespace testsupport
