/*
 * Turns an indented text tree into menus in two passes. Parsing makes a flat list in which nesting
 * survives only as each line's depth; building walks that list once, in order, and infers submenus
 * by comparing neighbouring depths. The hidden flag, name and index are not applied here: the
 * callback receives them with each action.
 */
#include "platform/forms/MenuTree.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace forms {

QList<MenuLine> ParseMenuTree(const char *tree)
{
    QList<MenuLine> lines;
    for (const QString &raw : QString::fromUtf8(tree).split(QLatin1Char('\n'))) {
        if (raw.trimmed().isEmpty())
            continue;
        MenuLine l;
        int spaces = 0;
        while (spaces < raw.size() && raw.at(spaces) == QLatin1Char(' '))
            ++spaces;
        // Rounds down, so three spaces still give depth 1.
        l.depth = spaces / 2;
        const QStringList parts = raw.mid(spaces).split(QLatin1Char('|'));
        l.name = parts.value(0);
        l.caption = parts.value(1);
        l.hidden = parts.value(2) == QLatin1String("H");
        const int open = l.name.indexOf(QLatin1Char('('));
        if (open > 0) {
            // For "mnuFiscal(2)" the bracket is at 9 and the size is 12, so one character from
            // position 10 is read: index 2.
            l.index = l.name.mid(open + 1, l.name.size() - open - 2).toInt();
            l.name = l.name.left(open);
        }
        lines << l;
    }
    return lines;
}

void BuildMenuTree(QMenuBar *bar, const QList<MenuLine> &lines,
                   const std::function<void(QAction *, const MenuLine &, bool submenu)> &each)
{
    // Parent menu per depth while walking the tree; nullptr at depth 0 = bar.
    QList<QMenu *> parents;
    for (int i = 0; i < lines.size(); ++i) {
        const MenuLine &l = lines.at(i);
        const bool isSubmenu = i + 1 < lines.size() && lines.at(i + 1).depth > l.depth;
        // Drops the menus of deeper, finished branches before the parent is looked up, and makes
        // the append below land at this line's own depth.
        parents.resize(l.depth);
        QMenu *parent = l.depth == 0 ? nullptr : parents.value(l.depth - 1);
        QAction *a = nullptr;
        if (isSubmenu) {
            auto *m = new QMenu(l.caption, parent ? static_cast<QWidget *>(parent) : bar);
            a = m->menuAction();
            if (parent)
                parent->addMenu(m);
            else
                bar->addMenu(m);
            parents.append(m);
        } else if (l.caption == QLatin1String("-") && parent) {
            a = new QAction(parent);
            a->setSeparator(true);
            parent->addAction(a);
        } else {
            a = new QAction(l.caption, parent ? static_cast<QObject *>(parent) : bar);
            if (parent)
                parent->addAction(a);
            else
                bar->addAction(a);
        }
        // Runs once the action is attached, but before a submenu has its children.
        each(a, l, isSubmenu);
    }
}

} // namespace forms
