#pragma once
// For the screenshot tools (not tests): a picture of the screen once a
// window has drawn.

#include "platform/forms/Form.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

namespace testsupport {

// After DELAYMS, saves the screen to FILE and unloads every window; QUIT
// ends the event loop as well.
inline void grabScreenLater(const QString &file, int delayMs = 900, bool quit = true)
{
    QTimer::singleShot(delayMs, [file, quit] {
        QApplication::primaryScreen()->grabWindow(0).save(file);
        forms::unloadAll();
        if (quit)
            QApplication::quit();
    });
}

// Shows SHOWN, saves the screen to FILE once it has drawn and returns what
// the event loop returns.
inline int showAndGrab(forms::Form &shown, const QString &file)
{
    grabScreenLater(file);
    shown.show();
    return QApplication::exec();
}

} // namespace testsupport
