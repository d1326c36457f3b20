#pragma once
// What a subsystem asks of the program's top (the main window and its
// command tables) without including it: the top fills these in once at
// start-up (InstallTopServices, program/ProgramWindows.h). Until then no
// command is found and the main window's items are left as they are.

#include "app/CommandRows.h"

#include <QHash>
#include <QString>
#include <functional>

namespace forms {
class Form;
}

namespace commands {
// The user's rights row: flag column -> granted. Empty: no row, nothing granted.
using Rights = QHash<QString, bool>;
} // namespace commands

namespace top {

struct Services {
    // The additional-reports window's command of that name, nullptr when none.
    std::function<const commands::Command *(const QString &name)> findAdditionalReportCommand;
    // Whether every window the command needs (for the current client) exists.
    std::function<bool(const commands::Command &)> isAvailable;
    // Runs a command; false when its window is missing.
    std::function<bool(const commands::Command &)> runCommand;
    // The main window's one enable rule, for one item and for all of them.
    std::function<void(forms::Form &main, const QString &item, const commands::Rights &, bool context)> setItemEnabled;
    std::function<void(forms::Form &main, const commands::Rights &)> applyCommandStates;
};

void Install(Services services);

const commands::Command *FindAdditionalReportCommand(const QString &name);
bool IsAvailable(const commands::Command &command);
bool RunCommand(const commands::Command &command);
void SetItemEnabled(forms::Form &main, const QString &item, const commands::Rights &rights, bool context = true);
void ApplyCommandStates(forms::Form &main, const commands::Rights &rights);

} // namespace top
