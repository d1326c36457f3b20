/*
 * Stands in for the user in window tests: message boxes, file dialogs and printer dialogs get
 * answers from queues the test fills, and windows shown modally are handed to the test's handlers.
 * ScriptedUi and ModalScript each put themselves in place on construction and put back what they
 * replaced on destruction, so two of a kind must end in the reverse order of their making. What
 * was asked is recorded as it happens, for the test to check afterwards.
 */
#include "tests/support/Testing.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>

#include <chrono>

namespace forms {

ScriptedUi::ScriptedUi() : m_previous(setUiBackend(this)) {}
ScriptedUi::~ScriptedUi() { setUiBackend(m_previous); }

QList<ScriptedUi::Shown> ScriptedUi::messages() const
{
    QList<Shown> out;
    for (const Shown &s : m_shown)
        if (s.kind == QLatin1String("message"))
            out << s;
    return out;
}

QStringList ScriptedUi::texts() const
{
    QStringList out;
    for (const Shown &s : messages())
        out << s.text;
    return out;
}

// The functions given to onMessage() and whileShown() stay in force; only the queues and the
// record are emptied.
void ScriptedUi::clear()
{
    m_answers.clear();
    m_files.clear();
    m_dialogs.clear();
    m_shown.clear();
}

Answer ScriptedUi::message(const MessageRequest &r)
{
    Shown s;
    s.kind = QStringLiteral("message");
    s.text = r.text;
    s.title = r.title;
    s.icon = r.style.icon;
    s.buttons = r.style.buttons;
    Answer a = defaultAnswer(r.style);
    if (!m_answers.isEmpty())
        a = m_answers.dequeue();
    else if (m_onMessage)
        a = m_onMessage(r);
    if (!answersOf(r.style.buttons).contains(a)) {
        qWarning("ScriptedUi: answer %s is not a button of the box \"%s\" (%s)",
                 qPrintable(toString(a)), qPrintable(r.text), qPrintable(toString(r.style.buttons)));
        a = defaultAnswer(r.style);
    }
    s.answer = a;
    m_shown << s;
    // Runs after the record is made, so the function already finds this box, with its answer, as
    // last().
    if (m_whileShown)
        m_whileShown(s);
    return a;
}

QString ScriptedUi::saveFileName(const FileRequest &r)
{
    Shown s;
    s.kind = QStringLiteral("save");
    s.text = r.filter;
    s.title = r.title;
    s.start = r.fileName;
    s.file = m_files.isEmpty() ? QString() : m_files.dequeue();
    m_shown << s;
    return s.file;
}

QString ScriptedUi::openFileName(const FileRequest &r)
{
    Shown s;
    s.kind = QStringLiteral("open");
    s.text = r.filter;
    s.title = r.title;
    s.start = r.fileName;
    s.file = m_files.isEmpty() ? QString() : m_files.dequeue();
    m_shown << s;
    return s.file;
}

bool ScriptedUi::printerDialog(PrinterDialog kind, const QString &title)
{
    Shown s;
    s.kind = kind == PrinterDialog::PageSetup ? QStringLiteral("pagesetup")
             : kind == PrinterDialog::Print   ? QStringLiteral("print")
                                              : QStringLiteral("printer");
    s.title = title;
    const bool ok = m_dialogs.isEmpty() ? false : m_dialogs.dequeue();
    s.answer = ok ? Answer::OK : Answer::Cancel;
    m_shown << s;
    return ok;
}

ModalScript::ModalScript()
{
    m_previous = setModalHook([this](Form &f) { handle(f); });
}

ModalScript::~ModalScript() { setModalHook(m_previous); }

void ModalScript::handle(Form &f)
{
    const QString name = f.name();
    m_shown << name;
    Entry e;
    // A queue emptied by earlier shows stays in the map, so finding the name is not enough to have
    // an entry.
    auto once = m_once.find(name);
    if (once != m_once.end() && !once->second.isEmpty())
        e = once->second.dequeue();
    else if (auto it = m_handlers.find(name); it != m_handlers.end())
        e = it->second;
    if (!e.handler) {
        qWarning("ModalScript: nothing answers the modal window %s; unloading it", qPrintable(name));
        m_unanswered << name;
        f.unload();
        return;
    }
    // The handler may destroy the window; the pointer then turns null, and f must not be touched
    // again.
    QPointer<Form> form(&f);
    e.handler(f);
    if (!form || !form->isShown())
        return;
    if (!e.loop) {
        qWarning("ModalScript: the handler left %s open; unloading it", qPrintable(name));
        m_unanswered << name;
        form->unload();
        return;
    }
    // Copied so that the timer's function does not reach into this object, which may be gone when
    // it fires. The window as context drops the timer with it.
    const int limit = timeoutMs;
    QObject *context = form->window();
    QTimer::singleShot(std::chrono::milliseconds(limit), context, [form, name, limit] {
        if (form && form->isShownModal()) {
            qWarning("ModalScript: %s still open after %d ms; unloading it", qPrintable(name), limit);
            form->unload();
        }
    });
}

} // namespace forms
