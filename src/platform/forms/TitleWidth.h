#pragma once
// The width a window needs to show its whole title.

#include <QString>

class QWidget;

namespace forms {

// The width WINDOW needs for TITLE shown whole in its title bar (the bar's
// bold text, its icon and buttons), so a short content never cuts it
// ("W…ng" for "Warning!").
int titleWidth(const QWidget *window, const QString &title);

} // namespace forms
