#pragma once
// Whether a main-window command can be chosen. One rule for every menu
// item, toolbar button and drop-down entry, used by the main window's
// activation, by saving one's own rights and by the search list: the
// user's rights grant it, the window it opens is part of the program, and
// the caller's context (the search list's fixed choices) allows it.

#include "app/TopServices.h"

#include <QString>

namespace forms {
class Form;
}

namespace commands {

// The command an item runs: a menu item runs its own, a toolbar button or a
// drop-down entry the command of its key. "" for submenus and for faces
// that run nothing.
QString CommandOfItem(const QString &item);
// The rights column that governs an item: its own, else its command's,
// else the nearest menu's above it. "" when no right governs it.
QString RightOfItem(const QString &item);

// The rule.
bool ItemEnabled(const QString &item, const Rights &rights, bool context = true);
// Sets one item of the main window by the rule (nothing when it has no such item).
void SetItemEnabled(forms::Form &main, const QString &item, const Rights &rights, bool context = true);
// Every item of the main window: those a right governs follow the rule;
// the others are disabled when their command's window is missing and are
// otherwise left as they are.
void ApplyCommandStates(forms::Form &main, const Rights &rights);

} // namespace commands
