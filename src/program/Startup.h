#pragma once
// Start-up of the program: login, outside components, settings row, report
// folder, login row, then the main window.

#include "platform/db/Connection.h"

#include <QString>
#include <QVariant>

// The database the program works on: $ZEVA_DATABASE when set, else
// zeva-demo.db in the user's application-data folder.
QString DatabaseFilePath();

// Runs start-up once. Returns true when the main window was shown; false
// when the program is to end (cancelled login, failed patient-search
// connection, or an error, whose text was shown in a message box).
bool Main();

// Max(logsequence) + 1 of the login log; NULL when the log is empty.
QVariant GetNextLogSequence();

// Reads the settings row into the settings variables (NULL rules of each
// column); throws db::Error naming the column when a required one is NULL,
// or when there is no row.
void ReadSettings(db::Connection &connection);

// The main window's log-out: "Exit program;" appended to the user's login
// row, then the row closed.
void LogOutUser();
