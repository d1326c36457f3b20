#pragma once
// Every window of the program, made known to the window registry by name.
// The program calls this once before start-up; each subsystem's windows are
// added here by one explicit call (static libraries: no self-registration).
// The command contract test walks the main window's commands over exactly
// these windows.

void registerProgramWindows();

// The program's own windows: the main window, the user-settings window and
// its password window (forms::form("frmMain")).
void registerMainWindows();

// Hands the subsystems the top's answers (app/TopServices.h): the command
// tables and the main window's enable rule. registerProgramWindows calls it;
// a test that registers a subsystem's windows alone calls it itself.
void InstallTopServices();
