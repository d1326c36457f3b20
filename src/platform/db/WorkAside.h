#pragma once
// Long work (a report's read) on a thread of its own while the caller's
// thread goes on painting its windows.

#include <functional>

namespace db {

// Runs WORK on a thread of its own and returns when it has ended; the
// exception it threw, if any, is thrown again here. Meanwhile this thread
// handles its events but the user's input (nothing the user does reaches a
// window while the work uses the connection), and calls STILLRUNNING once
// when the work has taken STILLRUNNINGMS milliseconds. The statement watches'
// scopes open here hold for the work too.
void workAside(const std::function<void()> &work, int stillRunningMs, const std::function<void()> &stillRunning);

} // namespace db
