#include "platform/forms/LockWait.h"

#include "server/LockWaitTick.h"
#include "server/Server.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QThread>

namespace forms {

namespace {

// A wait this long is no longer a moment: the note says what it is.
constexpr long long NoteAfterMs = 1000;

QPointer<QLabel> &note()
{
    static QPointer<QLabel> label;
    return label;
}

bool onWindowThread()
{
    return qApp && QThread::currentThread() == qApp->thread();
}

void showNote()
{
    if (!note()) {
        auto *label = new QLabel;
        label->setObjectName(QStringLiteral("lockWaitNote"));
        label->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        label->setAttribute(Qt::WA_ShowWithoutActivating);
        label->setFrameShape(QFrame::Box);
        label->setMargin(12);
        label->setText(QStringLiteral("Waiting for the database: another workstation or a maintenance run is "
                                      "writing to it.\nThis window goes on by itself as soon as it is free."));
        note() = label;
    }
    QLabel *label = note();
    if (label->isVisible())
        return;
    label->adjustSize();
    // Over the window that waits, else the middle of the screen.
    const QWidget *over = QApplication::activeWindow();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = over ? over->frameGeometry() : screen ? screen->availableGeometry() : QRect();
    label->move(area.center() - label->rect().center());
    label->show();
}

void pointer(bool waiting)
{
    const auto show = [waiting] {
        if (waiting)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    };
    // A maintenance run's pieces wait on a thread of their own: the pointer
    // is the window thread's, so it is set there, in the order the waits came.
    if (onWindowThread()) {
        show();
        if (!waiting && note())
            note()->hide();
    } else if (qApp) {
        QMetaObject::invokeMethod(qApp, show, Qt::QueuedConnection);
    }
}

// The session is inside its statement here (SQLite: its busy handler), so
// only what cannot send a command is let through: paints and the window
// system's own events (exposed, moved, resized), not the user's clicks and
// keys, not timers. The user's input waits in its queue for the end.
void tick(long long waitedMs)
{
    if (!onWindowThread())
        return;
    if (waitedMs >= NoteAfterMs)
        showNote();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
}

} // namespace

void showLockWaits()
{
    srv::setLockWaitHook(pointer);
    srv::setLockWaitTick(tick);
}

} // namespace forms
