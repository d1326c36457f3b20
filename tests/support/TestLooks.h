#pragma once
// The test looks at the tables itself: its fixture, the rows it reads to
// check a figure. The engine's watch of the live line tables holds what
// the program reads; a test's own look is not the program's, so it is
// said by this scope, around the look, never by a list of its texts.

#include "server/core/LineWatch.h"

namespace testsupport {

class TestLooks : public srv::linewatch::Unwatched {
public:
    TestLooks() : Unwatched(srv::linewatch::Reader::Test) {}
};

} // namespace testsupport
