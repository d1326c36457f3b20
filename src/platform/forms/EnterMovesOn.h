#pragma once
// Enter in a date picker moves the focus on, as Tab does in a text box: a
// Tab inside a picker only moves between its sections (month, day, year).
// Every window's date pickers use this one rule.

class QWidget;

namespace forms {

class Form;

// The next control of the tab order that takes the focus by Tab (enabled,
// shown, not a part of FROM itself) gets it.
void FocusNextControl(QWidget *from);
// Makes Enter in PICKER move the focus on so; the key goes no further.
void EnterMovesOn(Form &window, QWidget *picker);

} // namespace forms
