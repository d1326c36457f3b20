#pragma once
// A window whose command waits for the database another session holds for
// writing (a housekeeping run's piece, another workstation's save) does not
// look hung: the busy pointer shows, the windows go on repainting (a moved
// window leaves no ghost behind), and after a second a note says what the
// window waits for. Meanwhile no user input is handled and no timer fires;
// what else comes (a queued call) and sends a command is refused by the
// server: the waiting session is inside a command of its own.

namespace forms {

// Installs the above for the process (start-up, tests).
void showLockWaits();

} // namespace forms
