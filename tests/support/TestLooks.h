#pragma once
// The test looks at the tables itself: its fixture, the rows it reads to
// check a figure. The engine's watch over the live line tables holds what
// the program does; a test's own look is not the program's, so it is said
// by this scope, around the look, never by a list of its texts.

#include "platform/db/Command.h"
#include "server/core/LineWatch.h"

#include <QString>

namespace testsupport {

class TestLooks : public srv::linewatch::Unwatched {
public:
    TestLooks() : Unwatched(srv::linewatch::Reader::Test) {}
};

// One look of the test's own at the tables (a live line table among them),
// on the program's connection or a session.
template <class Connection>
auto ownLook(Connection &connection, const QString &sql)
{
    const TestLooks looking;
    if constexpr (requires { connection.execute(db::HandWritten(sql)); })
        return connection.execute(db::HandWritten(sql));
    else
        return connection.execute(sql);
}

} // namespace testsupport
