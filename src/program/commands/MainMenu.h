#pragma once
// The main window's menu bar and toolbar keys as designed, below the window
// and its commands alike: the window builds its menus from them and the
// command rule reads which menu an item lies in and what a key runs.

#include "platform/forms/MenuTree.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace commands {

// The menu bar's lines as designed.
QList<forms::MenuLine> MainMenuLines();

// Every menu item of the menu bar as designed, by control name
// ("mnuFiscal_1" for an array element), and the menu an item lies in
// ("" at the top level).
QStringList MenuItemNames();
QString ParentMenu(const QString &item);

// The menu command a toolbar key runs ("" for none).
QString CommandOfKey(const QString &key);
QString CommandOfMenuKey(const QString &key);

} // namespace commands
