#pragma once
// What the master-file windows share: the error box of a failed command and
// the user's code for the commands that record it.

#include <QString>

namespace db {
class Error;
}

// Shows a failed command's message (error icon); nothing was saved.
void ShowDatabaseError(const db::Error &error);
// The logged-in user's employee code.
QString CurrentUserCode();
