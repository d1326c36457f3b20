#pragma once
// Every window of the program, made known to the window registry by name.
// The program calls this once before start-up; each subsystem's windows are
// added here by one explicit call (static libraries: no self-registration).
// The command contract test walks the main window's commands over exactly
// these windows.

void registerProgramWindows();
