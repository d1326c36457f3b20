#include "platform/forms/FileDialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/TitleWidth.h"
#include "platform/forms/Ui.h"
#include "server/Server.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QTimer>

#include <utility>

namespace forms {

namespace {

QMessageBox::StandardButton toStandard(Answer a)
{
    switch (a) {
    case Answer::OK: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Ignore: return QMessageBox::Ignore;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::None: break;
    }
    return QMessageBox::NoButton;
}

// While a message box or a common dialog is open: the pointer is an arrow
// even while the hourglass is on (the program waits for the user there).
// When it closes, the window it belongs to is active again: the platform
// has no active window until the window manager picks one, and it may pick
// the full-screen main window over the window in use.
class WhileAsked {
public:
    WhileAsked() : m_busy(isHourglass()), m_owner(dialogOwner())
    {
        if (m_busy)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~WhileAsked()
    {
        if (m_busy)
            QApplication::restoreOverrideCursor();
        if (m_owner && m_owner->isVisible())
            m_owner->activateWindow();
    }
    WhileAsked(const WhileAsked &) = delete;
    WhileAsked &operator=(const WhileAsked &) = delete;

private:
    bool m_busy;
    QPointer<QWidget> m_owner;
};

// A box answers only what the user means: Enter, Esc, a click or Alt with
// the underlined letter, pressed once the clerk has seen it. Keys typed on
// (a clerk typing the next fields while a question comes up) would
// otherwise answer it: the "N" of JUAN pressed No, and the Enter meant to
// leave the first name pressed Yes unseen, so the middle name went into the
// first name. Such keys are held: a letter or blank always, Enter, Tab and
// Backspace while the typing that was going on when the box came up goes on
// without a pause. Any other key typed on (Esc, a function key, an arrow) is
// dropped: it was meant for the window, and after the question the window
// may be another. Once the box has closed and the window has settled, the
// held keys are replayed in order, each to where the focus is then, if the
// focus is still in the box the clerk was typing into (after a Yes that lets
// the clerk go on), and are dropped otherwise (after a No that sends the
// focus back). A key that opens another question at once hands the keys
// after it to that box; a key that opens a window ends the replay (the
// keys were not typed for that window's questions).
class TypeAheadGuard final : public QObject {
public:
    // A pause this long after the last key (or after the box came up) ends
    // the typing: the next key is the clerk's answer. Reading a question
    // takes longer; typing on takes far less.
    static constexpr int kPauseMs = 700;

    TypeAheadGuard() : m_target(QApplication::focusWidget())
    {
        m_sinceLastKey.start();
        // A replayed key opened this box: the keys after it are its own.
        m_keys = std::exchange(s_handedOn, {});
    }

    // After the box has closed: the held keys to where the typing went.
    void deliverLater()
    {
        if (m_keys.isEmpty() || !m_target)
            return;
        QWidget *target = m_target;
        QTimer::singleShot(0, [target = QPointer<QWidget>(target), keys = m_keys] {
            // The window's own focus, kept while another window is active.
            if (!target || target->window()->focusWidget() != target || !takesText(target))
                return;
            replay(target->window(), keys);
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool typingOn = m_sinceLastKey.elapsed() < kPauseMs;
        m_sinceLastKey.restart();
        if (isModifierOnly(key->key()))
            return QObject::eventFilter(watched, event);
        const QString text = key->text();
        const bool chord = key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
        const bool typed = !text.isEmpty() && text.at(0).isPrint() && !chord;
        if (!typed && (chord || !typingOn))
            return QObject::eventFilter(watched, event);
        if (typed || movesOn(key->key()))
            m_keys.append({key->key(), key->modifiers(), text});
        return true;
    }

private:
    struct Key {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };

    static bool isModifierOnly(int key)
    {
        return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
            || key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
    }

    // The keys of typing besides text: they finish or correct a field.
    static bool movesOn(int key)
    {
        return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab
            || key == Qt::Key_Backspace;
    }

    static bool takesText(const QWidget *w)
    {
        if (const auto *line = qobject_cast<const QLineEdit *>(w))
            return !line->isReadOnly() && line->isEnabled();
        return false;
    }

    // One key a turn of the event loop, each to the window's focus as the
    // keys before it left it (an Enter moves on before the next letter).
    static void replay(QPointer<QWidget> window, QList<Key> keys)
    {
        if (keys.isEmpty() || !window || !window->isVisible())
            return;
        // A question opened meanwhile takes the keys (and holds them).
        QWidget *modal = QApplication::activeModalWidget();
        QWidget *to = modal && modal != window ? modal->focusWidget() : window->focusWidget();
        if (!to)
            to = modal && modal != window ? modal : window.data();
        const Key k = keys.takeFirst();
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
        QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
        QPointer<QWidget> guard(to);
        // The keys after this one, for a question the key opens at once. The
        // next turn of any event loop takes them back: a window the key
        // opened turns its own loop, and its questions come later.
        const quint64 handOff = ++s_handOff;
        s_handedOn = keys;
        QTimer::singleShot(0, [handOff] {
            if (handOff == s_handOff)
                s_handedOn.clear();
        });
        QCoreApplication::sendEvent(to, &press);
        if (guard)
            QCoreApplication::sendEvent(guard, &release);
        // Unless a question the key opened took them, or a window it opened
        // let them go.
        QTimer::singleShot(0, [window, rest = std::exchange(s_handedOn, {})] { replay(window, rest); });
    }

    static inline QList<Key> s_handedOn; // the keys after the one being replayed
    static inline quint64 s_handOff = 0;

    QPointer<QWidget> m_target;
    QElapsedTimer m_sinceLastKey;
    QList<Key> m_keys;
};

// Shows the real Qt dialogs.
class RealUi final : public UiBackend {
public:
    Answer message(const MessageRequest &r) override
    {
        QMessageBox box(dialogOwner());
        box.setWindowTitle(r.title);
        box.setText(r.text);
        switch (r.style.icon) {
        case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
        case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        }
        const QList<Answer> answers = answersOf(r.style.buttons);
        QHash<QAbstractButton *, Answer> byButton;
        for (Answer a : answers)
            byButton.insert(box.addButton(toStandard(a)), a);
        const Answer def = defaultAnswer(r.style);
        box.setDefaultButton(static_cast<QPushButton *>(box.button(toStandard(def))));
        // The close box answers Cancel where there is one (a Yes/No box has none).
        if (answers.contains(Answer::Cancel))
            box.setEscapeButton(box.button(QMessageBox::Cancel));
        else if (answers.size() == 1)
            box.setEscapeButton(box.button(toStandard(answers.first())));
        // Wide enough for its whole title, however short its text.
        if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
            grid->addItem(new QSpacerItem(titleWidth(&box, r.title), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                          grid->rowCount(), 0, 1, grid->columnCount());
        TypeAheadGuard guard;
        box.installEventFilter(&guard);
        for (QAbstractButton *b : box.buttons())
            b->installEventFilter(&guard);
        {
            WhileAsked asked;
            box.exec();
        }
        guard.deliverLater();
        return byButton.value(box.clickedButton(), answers.contains(Answer::Cancel) ? Answer::Cancel : def);
    }

    // Never QFileDialog's static functions: see FileDialogs.h.
    QString saveFileName(const FileRequest &r) override { return chosen(r, QFileDialog::AcceptSave); }
    QString openFileName(const FileRequest &r) override { return chosen(r, QFileDialog::AcceptOpen); }

    static QString chosen(const FileRequest &r, QFileDialog::AcceptMode mode)
    {
        const auto dlg = newFileDialog(dialogOwner(), r, mode);
        WhileAsked asked;
        if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty())
            return QString();
        return dlg->selectedFiles().first();
    }

    bool printerDialog(PrinterDialog kind, const QString &title) override
    {
        if (kind == PrinterDialog::PageSetup) {
            QPageSetupDialog dlg(&printer(), dialogOwner());
            dlg.setWindowTitle(title);
            WhileAsked asked;
            return dlg.exec() == QDialog::Accepted;
        }
        // Qt proposes "Print to File" in the working folder (when it lies in
        // the home folder) under the printer's document name: make that the
        // user's documents folder for the dialog's life.
        const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString before = QDir::currentPath();
        const bool moved = !docs.isEmpty() && QFileInfo(docs).isDir() && QDir::setCurrent(docs);
        const auto dlg = newPrintDialog(printer(), dialogOwner());
        dlg->setWindowTitle(title);
        bool ok = false;
        {
            WhileAsked asked;
            ok = dlg->exec() == QDialog::Accepted;
        }
        if (moved)
            QDir::setCurrent(before);
        // The dialog checked the name already (newPrintDialog); once more
        // for a printer whose file name was set before it was shown.
        if (const QString refusal = ok ? srv::databaseTargetRefusal(printer().outputFileName()) : QString();
            !refusal.isEmpty()) {
            MsgBox(refusal, Icon::Exclamation);
            printer().setOutputFileName(QString());
            ok = false;
        }
        return ok;
    }
};

} // namespace

// Ui.cpp falls back on these when no backend is installed.
UiBackend &qtDialogs()
{
    static RealUi ui;
    return ui;
}

} // namespace forms
