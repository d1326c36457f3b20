#pragma once
// Work the user waits for (a report's read) with a sign that it is going on:
// after a second a small window says what is being done, until it ends.

#include <QString>
#include <functional>

namespace forms {

// The window's object name, for tests that look for it.
inline constexpr char BusyProgressName[] = "BusyProgress";

// Runs WORK aside (db::workAside) under the hourglass; when it runs longer
// than a second, a window titled with the program's title shows TEXT and
// a moving bar until it ends. WORK's exception is thrown again here.
void withBusyProgress(const QString &text, const std::function<void()> &work);

} // namespace forms
