#pragma once
// A window's menus written as an indented text tree, one line a command:
// two spaces a level, "name|caption" or "name(index)|caption", "|H" when the
// command starts hidden, "-" as the caption of a separator.

#include <QList>
#include <QString>

#include <functional>

class QAction;
class QMenuBar;

namespace forms {

struct MenuLine {
    int depth = 0;
    QString name;   // control name ("mnuFiscal" for an array element)
    int index = -1; // array index, -1 for a plain control
    QString caption;
    bool hidden = false;
};

QList<MenuLine> ParseMenuTree(const char *tree);

// Builds the tree's menus on BAR; EACH gets every action made, submenus'
// and separators' too, with whether it opens a submenu.
void BuildMenuTree(QMenuBar *bar, const QList<MenuLine> &lines,
                   const std::function<void(QAction *, const MenuLine &, bool submenu)> &each);

} // namespace forms
