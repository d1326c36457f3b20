#pragma once
#include <QString>

class QPrinter;
class QWidget;

// The one way windows talk to the user outside their own controls: message
// boxes, the common dialogs (save/open file, printer and page setup) and the
// hourglass pointer. Everything goes through the current UiBackend, so tests
// install a ScriptedUi (Testing.h) that answers and records instead of
// showing real dialogs.
namespace forms {

enum class Buttons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer { None, OK, Cancel, Abort, Retry, Ignore, Yes, No };

// Buttons, icon and default button (1 = first button) of a message box;
// written as Buttons::YesNo | Icon::Question, or just Icon::Information.
struct MsgStyle {
    Buttons buttons = Buttons::OK;
    Icon icon = Icon::None;
    int defaultButton = 1;

    constexpr MsgStyle() = default;
    constexpr MsgStyle(Buttons b) : buttons(b) {}
    constexpr MsgStyle(Icon i) : icon(i) {}
    constexpr MsgStyle(Buttons b, Icon i, int def = 1) : buttons(b), icon(i), defaultButton(def) {}
    constexpr MsgStyle withDefault(int button) const { return MsgStyle(buttons, icon, button); }
};
constexpr MsgStyle operator|(Buttons b, Icon i) { return MsgStyle(b, i); }
constexpr MsgStyle operator|(Icon i, Buttons b) { return MsgStyle(b, i); }

struct MessageRequest {
    QString text;
    QString title; // already resolved: never empty
    MsgStyle style;
};

// Save / open dialog. filter uses the pairs "Description|pattern|..."
// (e.g. "Rich Text Format (*.rtf)|*.rtf").
struct FileRequest {
    QString title;
    QString filter;
    QString fileName; // initial name or folder
};

// Printer dialogs work on the program's one printer setting (printer()).
enum class PrinterDialog { PrinterSetup, PageSetup, Print };

class UiBackend {
public:
    virtual ~UiBackend();
    virtual Answer message(const MessageRequest &request) = 0;
    // The chosen file, or an empty text when the user cancelled.
    virtual QString saveFileName(const FileRequest &request) = 0;
    virtual QString openFileName(const FileRequest &request) = 0;
    // True when the user confirmed the dialog.
    virtual bool printerDialog(PrinterDialog kind, const QString &title) = 0;
};

// Installs a backend (not owned); nullptr goes back to the real dialogs.
// Returns the backend that was installed before.
UiBackend *setUiBackend(UiBackend *backend);
UiBackend &uiBackend();

// The window a dialog opened now belongs to (its parent, centred on it):
// openerWindow() (Form.h), the modal window in front, else the window the
// program counts as active, else the main window. Dialogs made outside
// this file (input boxes) take it as their parent. When a box or dialog
// of this file closes, that window is activated again.
QWidget *dialogOwner();

// Tells why a key was refused: a tip under CONTROL, and a beep. For boxes
// that refuse characters, so a refused key never just vanishes.
void ShowHint(QWidget *control, const QString &text);

// A message box. An empty title shows the program's own title (AppTitle).
Answer MsgBox(const QString &text, MsgStyle style = {}, const QString &title = QString());

// The buttons a box offers, in order, and the answer a default press gives.
QList<Answer> answersOf(Buttons buttons);
Answer defaultAnswer(const MsgStyle &style);

// File dialogs open in the folder of the last file chosen in one (kept
// between runs), at first the user's documents folder.
QString lastFileFolder();
void setLastFileFolder(const QString &folder);

QString saveFileName(const QString &filter, const QString &title = QString(),
                     const QString &fileName = QString());
QString openFileName(const QString &filter, const QString &title = QString(),
                     const QString &fileName = QString());
bool printerSetup(const QString &title = QStringLiteral("Page Setup"));
bool pageSetup(const QString &title = QStringLiteral("Page Setup"));
bool printDialog(const QString &title = QStringLiteral("Print"));

// The program's printer setting, shared by all windows and the report engine.
QPrinter &printer();

// Turns "Desc|*.a|Desc2|*.b;*.c" into Qt's "Desc (*.a);;Desc2 (*.b *.c)".
QString qtFileFilter(const QString &filter);

// Hourglass pointer: the Hourglass object is the one way to show it. It
// turns the pointer on for a scope and puts back what was before, on every
// way out (an error too). setHourglass is the switch underneath, for this
// file alone.
void setHourglass(bool on);
bool isHourglass();

class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;

    // Puts back what was before now (a message or a window for the user
    // next); the scope's end then leaves the pointer alone.
    void release();
    // The busy pointer again after a release, until the scope ends.
    void resume();
    // Ends the busy pointer now, whoever showed it: the user's turn (a
    // window or a message waits on them).
    static void clear();

private:
    bool m_previous;
    bool m_held = true;
};

// The plain pointer for a scope (a question or a window the user answers
// inside busy work), then what was before.
class HourglassPause {
public:
    HourglassPause();
    ~HourglassPause();
    HourglassPause(const HourglassPause &) = delete;
    HourglassPause &operator=(const HourglassPause &) = delete;

private:
    bool m_previous;
};

QString toString(Answer a);
QString toString(Icon i);
QString toString(Buttons b);

} // namespace forms
