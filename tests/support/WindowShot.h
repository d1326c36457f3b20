#pragma once
// For the screenshot tools (not tests): a picture of the screen once a
// window has drawn.

#include "platform/forms/Form.h"

#include <QApplication>
#include <QElapsedTimer>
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

// With ZEVA_SHOT_SCREEN set (a run under a window manager): the whole
// screen as well, as FILE with "-screen" before ".png", once the window
// manager has drawn the frames.
inline void saveScreenToo(const QString &file)
{
    if (!qEnvironmentVariableIsSet("ZEVA_SHOT_SCREEN"))
        return;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QString to = file;
    to.insert(to.endsWith(QLatin1String(".png")) ? to.size() - 4 : to.size(), QLatin1String("-screen"));
    QApplication::primaryScreen()->grabWindow(0).save(to);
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
