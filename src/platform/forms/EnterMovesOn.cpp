/*
 * Moves the focus along Qt's focus chain when Enter is pressed in a picker.
 */
#include "platform/forms/EnterMovesOn.h"

#include "platform/forms/Form.h"

#include <QWidget>

namespace forms {

void FocusNextControl(QWidget *from)
{
    // The chain is a ring: with no candidate the walk returns to FROM and the focus stays.
    for (QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (from->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisible())
            continue;
        w->setFocus(Qt::TabFocusReason);
        return;
    }
}

void EnterMovesOn(Form &window, QWidget *picker)
{
    window.onKeyDown(picker, [picker](int &KeyCode, Qt::KeyboardModifiers) {
        if (KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter) {
            // A zeroed code makes Form::dispatchKey swallow the key.
            KeyCode = 0;
            FocusNextControl(picker);
        }
    });
}

} // namespace forms
