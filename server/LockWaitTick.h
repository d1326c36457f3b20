#pragma once
// Called on the waiting thread between its looks at the lock (at most every
// 100 ms) while a wait the busy pointer shows (setLockWaitHook, Server.h)
// goes on, with the time waited: the program keeps its windows painted
// meanwhile. A command sent on that thread from inside it is refused: the
// session is inside a command of its own and may not be entered again.
// One per process.

namespace srv {

using LockWaitTick = void (*)(long long waitedMs);
void setLockWaitTick(LockWaitTick tick);

} // namespace srv
