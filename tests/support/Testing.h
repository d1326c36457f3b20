#pragma once
#include "platform/forms/Form.h"
#include "platform/forms/Ui.h"

#include <QList>
#include <QQueue>
#include <QString>

#include <functional>
#include <map>

// Test helpers for windows: answer and record message boxes and common
// dialogs, and drive windows shown modally.
namespace forms {

// Installed for its lifetime as the Ui backend: nothing is shown; each
// request is recorded and answered from the script.
class ScriptedUi final : public UiBackend {
public:
    struct Shown {
        QString kind;    // "message", "save", "open", "printer", "pagesetup", "print"
        QString text;    // message text; for file dialogs the filter
        QString title;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::OK;
        Answer answer = Answer::None; // the answer given (message boxes)
        QString file;                 // the answer given (file dialogs)
        QString start;                // the folder or name a file dialog opened at
    };

    ScriptedUi();
    ~ScriptedUi() override;
    ScriptedUi(const ScriptedUi &) = delete;
    ScriptedUi &operator=(const ScriptedUi &) = delete;

    // Answers for the next message boxes, in order. With none queued a box
    // gets its default button (what Enter would press). An answer the box
    // does not offer is a test error: it is reported and the default given.
    void answer(Answer a) { m_answers.enqueue(a); }
    // Computes answers instead (used when no queued answer is left).
    void onMessage(std::function<Answer(const MessageRequest &)> f) { m_onMessage = std::move(f); }
    // Answers for the next save/open dialogs; an empty name is a cancel
    // (also what a dialog gets when none is queued).
    void answerFile(const QString &fileName) { m_files.enqueue(fileName); }
    // Answers for the next printer / page setup / print dialogs (default: cancel).
    void answerDialog(bool accepted) { m_dialogs.enqueue(accepted); }
    // Runs while a message box is "open" (e.g. to look at the hourglass).
    void whileShown(std::function<void(const Shown &)> f) { m_whileShown = std::move(f); }

    const QList<Shown> &shown() const { return m_shown; }
    QList<Shown> messages() const;           // message boxes only
    QStringList texts() const;               // texts of the message boxes
    const Shown &last() const { return m_shown.last(); }
    int unusedAnswers() const { return int(m_answers.size() + m_files.size() + m_dialogs.size()); }
    void clear();

    Answer message(const MessageRequest &request) override;
    QString saveFileName(const FileRequest &request) override;
    QString openFileName(const FileRequest &request) override;
    bool printerDialog(PrinterDialog kind, const QString &title) override;

private:
    UiBackend *m_previous;
    QQueue<Answer> m_answers;
    QQueue<QString> m_files;
    QQueue<bool> m_dialogs;
    std::function<Answer(const MessageRequest &)> m_onMessage;
    std::function<void(const Shown &)> m_whileShown;
    QList<Shown> m_shown;
};

// Installed for its lifetime as the modal hook: when a window is shown
// modally, its handler runs (the window is loaded and shown) before the
// modal loop. A handler given with on() must close the window (unload,
// hide, a button that does it); one given with onLoop() may leave it open
// and close it later from the modal loop (timers), within timeoutMs.
// Whatever is left open — no handler, a failed check that returned early,
// a loop past its time — is unloaded with a warning, so a test never hangs.
class ModalScript {
public:
    using Handler = std::function<void(Form &)>;
    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript &) = delete;
    ModalScript &operator=(const ModalScript &) = delete;

    // Handler for every modal show of window `name`.
    void on(const QString &name, Handler h) { m_handlers[name] = {std::move(h), false}; }
    // The same, but the modal loop runs after the handler.
    void onLoop(const QString &name, Handler h) { m_handlers[name] = {std::move(h), true}; }
    // Handler for the next modal show of `name` only (before any on()).
    void once(const QString &name, Handler h) { m_once[name].enqueue({std::move(h), false}); }
    int timeoutMs = 10000;
    // Names of the windows shown modally, in order.
    const QStringList &shown() const { return m_shown; }
    QStringList unanswered() const { return m_unanswered; }

private:
    struct Entry {
        Handler handler;
        bool loop = false;
    };
    void handle(Form &f);
    ModalHook m_previous;
    std::map<QString, Entry> m_handlers;
    std::map<QString, QQueue<Entry>> m_once;
    QStringList m_shown;
    QStringList m_unanswered;
};

} // namespace forms
