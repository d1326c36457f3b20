#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class QEventLoop;
class QKeyEvent;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

// The window framework: every window of the program is a Form subclass with
// one shared instance (or a new instance per show for multi-instance
// windows). The instance and its public properties live for the whole run;
// the widget tree is built at load from the window's design (build()) and
// destroyed at unload. See docs/forms.md for the pattern.
namespace forms {

class Form;

// A widget with this property set to true is one control made of parts
// (the editable grid): its inner widgets are not controls of the window.
inline constexpr const char *CompositeProp = "forms_composite";

// Why a window is being unloaded (Form_QueryUnload's second argument).
enum class UnloadMode {
    ControlMenu, // the user's close box
    Code,        // unload() from the program
    MdiParent,   // the main window is unloading its child windows
};

enum class FormKind {
    Shared,        // one instance per class, created on first reference
    MultiInstance, // a new instance per show, deleted after it unloads
};

// Window-level key rules (KeyPreview). Combine with |.
enum KeyRules : unsigned {
    NoKeyRules = 0,
    EnterAsTab = 1,          // Enter moves the focus on as Tab does
    NoApostrophe = 2,        // an apostrophe is swallowed
    UpperCase = 4,           // every other typed character is upper-cased
    EscCloses = 8,           // Esc unloads the window
    TextAndButtonsOnly = 16, // the character rules act only while a text box
                             // or a plain (non-flat) push button has the focus
    EntryKeys = EnterAsTab | NoApostrophe | UpperCase, // EntryKeyFilter
    SearchKeys = NoApostrophe | UpperCase, // search list and patient picker
};

// Typed access to one control by name; every access loads the window first,
// so "the first access to a control loads the window" holds by construction.
// Declare as a member: forms::Ctl<QLineEdit> txtName{this, "txtName"};
template <class T>
class Ctl {
public:
    Ctl(Form *form, const char *name) : m_form(form), m_name(QString::fromLatin1(name)) {}
    T *get() const;
    T *operator->() const { return get(); }
    operator T *() const { return get(); }
    const QString &name() const { return m_name; }

private:
    Form *m_form;
    QString m_name;
};

// A control array: elements are controls named "<name>_<index>" (cmdOptions_3);
// indexes need not start at 0 nor be contiguous.
// forms::CtlArray<QPushButton> cmdOptions{this, "cmdOptions"}; cmdOptions(3)->...
template <class T>
class CtlArray {
public:
    CtlArray(Form *form, const char *name) : m_form(form), m_name(QString::fromLatin1(name)) {}
    T *operator()(int index) const;
    bool exists(int index) const;
    QList<int> indexes() const; // ascending
    int count() const { return int(indexes().size()); }
    const QString &name() const { return m_name; }
    Form *form() const { return m_form; }

private:
    Form *m_form;
    QString m_name;
};

// Name of element `index` of control array `arrayName`.
QString elementName(const QString &arrayName, int index);

class Form : public QObject {
    Q_OBJECT
public:
    explicit Form(FormKind kind = FormKind::Shared);
    ~Form() override;

    // The window's name: its class name, or the name it was registered under.
    QString name() const;
    void setName(const QString &name) { m_name = name; }
    FormKind kind() const { return m_kind; }

    // --- life cycle --------------------------------------------------------
    // Builds the controls and runs Form_Load (no-op when loaded).
    void load();
    // Non-modal show; an open window is brought forward, not reloaded.
    void show();
    // Modal show: returns when the window has been hidden or unloaded. A
    // window that is already open (non-modal or modal) is brought forward
    // and the call returns at once.
    void showModal();
    void show(bool modal) { modal ? showModal() : show(); }
    // Hides the window; it stays loaded (ends a modal show).
    void hide();
    // Runs Form_QueryUnload and Form_Unload (either may cancel: returns
    // false), then destroys the controls. Properties stay.
    bool unload(UnloadMode mode = UnloadMode::Code);

    bool isLoaded() const { return m_loaded; }
    bool isShown() const;        // loaded and visible
    bool isShownModal() const { return m_modalLoop != nullptr; }

    // The window's widget (loads). For an MDI child this is the widget
    // inside the QMdiSubWindow.
    QWidget *window();
    QWidget *windowIfLoaded() const { return m_root; }

    // --- controls ----------------------------------------------------------
    // The control named `name` (loads). A missing control or a wrong type is
    // a programming error and aborts with a message.
    template <class T>
    T *ctl(const QString &name);
    QObject *control(const QString &name);   // loads; nullptr when missing
    bool hasControl(const QString &name);    // loads
    QList<int> arrayIndexes(const QString &arrayName); // loads
    // The registered control that `w` belongs to (w itself or an ancestor).
    QObject *controlOf(QWidget *w) const;
    // The control that has the focus in this window (the one that had it
    // last while another window is active); nullptr when none.
    QObject *activeControl() const;

    // --- window properties (load the window) --------------------------------
    QString caption();
    void setCaption(const QString &caption);
    // forms::setCaption(control, text), reachable unqualified inside windows.
    static void setCaption(QObject *control, const QString &caption);
    // Position and size in twips (a child window: of its MDI frame).
    int left();
    int top();
    int width();
    int height();
    void move(int leftTwips, int topTwips);
    void resize(int widthTwips, int heightTwips);
    void setWidth(int twips);
    void setHeight(int twips);

    // --- design settings (set in the constructor) -----------------------
    void setKeyPreview(bool on) { m_keyPreview = on; }
    bool keyPreview() const { return m_keyPreview || m_keyRules != NoKeyRules; }
    void setKeyRules(unsigned rules) { m_keyRules = rules; }
    unsigned keyRules() const { return m_keyRules; }
    // Controls (or control arrays) whose keys reach them unchanged.
    void setKeyRulesExempt(const QStringList &controls) { m_exempt = controls; }
    // Down in control `from` moves the focus to control `to` (pickers).
    void setDownMovesFocus(const QString &from, const QString &to);
    // Shown as a child window of the registered MDI area (setMdiArea).
    // With followOpener, only when opened from the main window (or one of
    // its child windows): opened from a window of its own it is a window of
    // its own too, owned by that one, so it stays in front of the window the
    // clerk works in instead of bringing the main window over it (a report
    // viewer).
    void setMdiChild(bool on, bool followOpener = false)
    {
        m_mdiChild = on;
        m_mdiFollowsOpener = followOpener;
    }
    // Esc that nothing else took works as the window's Cancel (the
    // default); off for a work window whose lists a stray Esc would lose.
    void setEscAsCancel(bool on) { m_escAsCancel = on; }
    bool escAsCancel() const { return m_escAsCancel; }
    bool isMdiChild() const { return m_mdiChild; }
    // A window shown without an owner: the window manager may put the
    // window it was opened from in front of it. Set in the constructor.
    void setOwnerless(bool on) { m_ownerless = on; }
    bool isOwnerless() const { return m_ownerless; }
    // The clerk may resize the window: its Form_Resize lays the controls
    // out again (a list, a viewer). Any other top-level window keeps the
    // size its design and its own code give it (resizeWindow), so the
    // window manager draws no resize grip or border and offers no maximise.
    void setResizable(bool on) { m_resizable = on; }
    bool isResizable() const { return m_resizable; }
    // Window state applied at every show after a load (e.g. maximized).
    void setStartState(Qt::WindowStates state) { m_startState = state; }
    // The program ends when this window unloads (the main window).
    void setQuitOnUnload(bool on) { m_quitOnUnload = on; }

    // Suppresses this form's event handlers for a scope (values set from
    // code then fire no Change/Click handler).
    class Quiet {
    public:
        explicit Quiet(Form *f) : m_f(f) { ++m_f->m_quiet; }
        ~Quiet() { --m_f->m_quiet; }
        Quiet(const Quiet &) = delete;
        Quiet &operator=(const Quiet &) = delete;

    private:
        Form *m_f;
    };
    bool eventsEnabled() const { return m_loaded && m_quiet == 0; }

    // Moves the focus on as Tab (or Shift+Tab) does.
    void sendTab(bool forward = true);
    // Applies character key rules to a key code (0 = swallowed). Windows
    // with their own Form_KeyPress call these.
    void applyKeyRules(int &KeyAscii, unsigned rules);
    void EntryKeyFilter(int &KeyAscii) { applyKeyRules(KeyAscii, EntryKeys); }

    // --- the main window's MDI area --------------------------------------
    static void setMdiArea(QMdiArea *area);
    static QMdiArea *mdiArea();

protected:
    // The top-level widget; QWidget by default, QMainWindow for the main window.
    virtual QWidget *createWindow();
    // The window's design: create the controls (add<...>()) and connect
    // their events (onClick(...), onChange(...)). Runs at every load.
    virtual void build() = 0;

    // Events. Default implementations do nothing, except the key events,
    // which apply keyRules().
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_QueryUnload(bool &Cancel, UnloadMode mode) { Q_UNUSED(Cancel) Q_UNUSED(mode) }
    virtual void Form_Unload(bool &Cancel) { Q_UNUSED(Cancel) }
    virtual void Form_Resize() {}
    // KeyCode is a Qt::Key; set it to 0 to swallow the key.
    virtual void Form_KeyDown(int &KeyCode, Qt::KeyboardModifiers Shift);
    // KeyAscii is the typed character's code (13 Enter, 27 Esc, 8 Backspace);
    // set it to 0 to swallow it, or change it to type another character.
    virtual void Form_KeyPress(int &KeyAscii);

    // --- design helpers (call from build()) ---------------------------------
    // Creates a control named `name` in `parent` (the window when nullptr)
    // at a position and size in twips.
    template <class T>
    T *add(const QString &name, int left, int top, int width, int height, QWidget *parent = nullptr);
    template <class T>
    T *add(const QString &name, const QString &caption, int left, int top, int width, int height,
           QWidget *parent = nullptr);
    // Element `index` of a control array.
    template <class T>
    T *addAt(const QString &arrayName, int index, int left, int top, int width, int height,
             QWidget *parent = nullptr);
    template <class T>
    T *addAt(const QString &arrayName, int index, const QString &caption, int left, int top,
             int width, int height, QWidget *parent = nullptr);
    // A window's heading: "lblTitle" in bold navy over its grey shadow
    // "lblSTitle", 15 twips down and to the right. Returns the title.
    QLabel *addShadowedTitle(const QString &text, int left, int top, int width, int height = 420,
                             int points = 16);
    // Registers a control made another way (menus' QActions, late elements).
    void registerControl(QObject *control, const QString &name);
    void registerControl(QObject *control, const QString &arrayName, int index);
    // Sets the window's client size in twips.
    void setClientSize(int widthTwips, int heightTwips);

public:
    // --- events of controls (normally connected in build()) -------------
    // Click: buttons, check boxes and option buttons (also when the value is
    // set from code), combo and list boxes (ListIndex changes), menu items,
    // tab controls; any other widget: a left-button mouse click.
    void onClick(QObject *control, std::function<void()> handler);
    // Change: text boxes (also when Text is set from code), editable combo
    // boxes, date and number boxes.
    void onChange(QObject *control, std::function<void()> handler);
    void onDblClick(QWidget *control, std::function<void()> handler);
    void onGotFocus(QWidget *control, std::function<void()> handler);
    void onLostFocus(QWidget *control, std::function<void()> handler);
    // Runs when the focus is about to leave the control for a control whose
    // CausesValidation is true; Cancel keeps the focus in the control.
    void onValidate(QWidget *control, std::function<void(bool &Cancel)> handler);
    void onKeyPress(QWidget *control, std::function<void(int &KeyAscii)> handler);
    void onKeyDown(QWidget *control, std::function<void(int &KeyCode, Qt::KeyboardModifiers Shift)> handler);

    // The same for every element of a control array; the handler gets the index.
    template <class T>
    void onClick(const CtlArray<T> &array, std::function<void(int Index)> handler);
    template <class T>
    void onChange(const CtlArray<T> &array, std::function<void(int Index)> handler);
    template <class T>
    void onValidate(const CtlArray<T> &array, std::function<void(int Index, bool &Cancel)> handler);
    template <class T>
    void onGotFocus(const CtlArray<T> &array, std::function<void(int Index)> handler);
    template <class T>
    void onKeyPress(const CtlArray<T> &array, std::function<void(int Index, int &KeyAscii)> handler);

    [[noreturn]] void controlError(const QString &name, const char *wanted, const QObject *found) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class Tracker;
    struct Handlers {
        std::function<void()> click, dblClick, gotFocus, lostFocus;
        std::function<void(bool &)> validate;
        std::function<void(int &)> keyPress;
        std::function<void(int &, Qt::KeyboardModifiers)> keyDown;
    };

    QWidget *topWidget() const; // the QMdiSubWindow of a child window, else the window
    void bringForward();
    void showWindow();
    // Makes a top-level window owned by OWNER and, at its first show,
    // centres it on OWNER.
    void placeOverOwner(QWidget *owner);
    // A top-level window that is not resizable gets its size fixed (the
    // size it has, or its layout's when nothing sized it).
    void fixSizeUnlessResizable();
    void destroyWindow();
    void collectControls();
    void dispatchKey(QWidget *receiver, QKeyEvent *event, bool &eat, int &newAscii);
    // Esc nothing else took: what the window's Cancel (or Close, Exit)
    // button does, or closing the window when it has none. Not the main
    // window. True when Esc was used.
    bool escapeAsCancel();
    std::function<void()> guarded(std::function<void()> f);
    QList<QObject *> arrayElements(const QString &arrayName) const;
    QList<int> arrayIndexesLoaded(const QString &arrayName) const;

    QString m_name;
    FormKind m_kind;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_unloading = false;
    bool m_keyPreview = false;
    unsigned m_keyRules = NoKeyRules;
    QStringList m_exempt;
    QString m_downFrom, m_downTo;
    bool m_mdiChild = false;
    bool m_mdiFollowsOpener = false;
    bool m_escAsCancel = true;
    bool m_ownerless = false;
    bool m_resizable = false;
    bool m_quitOnUnload = false;
    bool m_deleteAfterModal = false;
    Qt::WindowStates m_startState = Qt::WindowNoState;
    bool m_shownSinceLoad = false;
    int m_quiet = 0;
    QWidget *m_root = nullptr;
    QPointer<QMdiSubWindow> m_sub;
    QPointer<QWidget> m_owner; // the window it was last opened from
    QEventLoop *m_modalLoop = nullptr;
    QHash<QString, QObject *> m_controls;
    QHash<QObject *, Handlers> m_handlers;
    QPointer<QObject> m_focusCtl; // the control that last had the focus
};

// --- registry of windows by class name ------------------------------------

using FormFactory = std::function<Form *()>;

// Makes a window class known by name (so form(name) can create it). An
// empty factory takes the name out again (tests of what is not built).
void registerForm(const QString &name, FormFactory factory);
// The names of the registered window classes, sorted.
QStringList registeredForms();
template <class T>
void registerForm()
{
    registerForm(QString::fromLatin1(T::staticMetaObject.className()), [] { return new T; });
}

// The shared instance of the window class `name`, created (not loaded) on
// first reference; nullptr when the name is unknown.
Form *form(const QString &name);
// The shared instance of T (its stand-in, if one was registered).
template <class T>
T &get();
// A new instance of a multi-instance window; it deletes itself after it
// unloads (show it, or delete it yourself).
template <class T>
T *newInstance()
{
    return new T;
}
// Replaces the shared instance of `name` by `standIn` (owned by the
// registry). For typed access through get<T>() the stand-in must derive from T.
void setStandIn(const QString &name, Form *standIn);
// Unloads (without events) and deletes every instance; the next reference
// creates fresh ones. For tests.
void resetForms();
// Every loaded window (the program's Forms collection).
QList<Form *> loadedForms();
// Unloads every loaded window (with events); false when one refused.
bool unloadAll(UnloadMode mode = UnloadMode::Code);
// The window the program counts as active (the last to get Form_Activate).
Form *activeForm();

// The main window (the window holding the child-window area), or nullptr.
QWidget *mainWindowWidget();

// Gives WINDOW (a top-level window) the size WIDTH x HEIGHT in pixels: a
// window of a fixed size (Form::setResizable) keeps a fixed size, the new
// one; any other is resized. Every resize of a window from code goes here.
void resizeWindow(QWidget *window, int width, int height);

// The window whatever opens now (a window, a message box, a dialog) belongs
// to: the modal window in front, else the window the program counts as
// active (activeForm(); an MDI child's is the main window), else the
// platform's active window, else the main window; never EXCEPT, nor a
// hidden window. The program's count comes before the platform's because
// the platform reports no active window for a moment after a box closes
// (until the window manager gives the focus back), and a box opened then
// must still belong to the window in use, not to the main window.
QWidget *openerWindow(const QWidget *except = nullptr);

// Called when a window is shown modally, after it is shown and activated and
// before its modal loop runs; tests use it to drive and close the window
// (see ModalScript in Testing.h). Returns the previous hook.
using ModalHook = std::function<void(Form &)>;
ModalHook setModalHook(ModalHook hook);

// The program was switched away from (Inactive) or back to (Active). Wired
// to QGuiApplication::applicationStateChanged; callable by tests.
void applicationStateChanged(Qt::ApplicationState state);

// --- template definitions ---------------------------------------------------

namespace detail {
Form *sharedInstance(const QString &name, FormFactory factory);
void setupControl(QWidget *w);
QRect twipsRect(int left, int top, int width, int height);
void setCaptionOf(QObject *control, const QString &caption);
} // namespace detail

template <class T>
T &get()
{
    const QString name = QString::fromLatin1(T::staticMetaObject.className());
    Form *f = detail::sharedInstance(name, [] { return new T; });
    T *t = qobject_cast<T *>(f);
    if (!t)
        qFatal("forms::get: the instance registered as %s is a %s", qPrintable(name),
               f->metaObject()->className());
    return *t;
}

template <class T>
T *Ctl<T>::get() const
{
    return m_form->template ctl<T>(m_name);
}

template <class T>
T *CtlArray<T>::operator()(int index) const
{
    return m_form->template ctl<T>(elementName(m_name, index));
}

template <class T>
bool CtlArray<T>::exists(int index) const
{
    return m_form->hasControl(elementName(m_name, index));
}

template <class T>
QList<int> CtlArray<T>::indexes() const
{
    return m_form->arrayIndexes(m_name);
}

template <class T>
T *Form::ctl(const QString &name)
{
    QObject *o = control(name);
    T *t = qobject_cast<T *>(o);
    if (!t)
        controlError(name, T::staticMetaObject.className(), o);
    return t;
}

template <class T>
T *Form::add(const QString &name, int left, int top, int width, int height, QWidget *parent)
{
    T *w = new T(parent ? parent : m_root);
    w->setGeometry(detail::twipsRect(left, top, width, height));
    detail::setupControl(w);
    registerControl(w, name);
    return w;
}

template <class T>
T *Form::add(const QString &name, const QString &caption, int left, int top, int width, int height,
             QWidget *parent)
{
    T *w = add<T>(name, left, top, width, height, parent);
    detail::setCaptionOf(w, caption);
    return w;
}

template <class T>
T *Form::addAt(const QString &arrayName, int index, int left, int top, int width, int height,
               QWidget *parent)
{
    T *w = new T(parent ? parent : m_root);
    w->setGeometry(detail::twipsRect(left, top, width, height));
    detail::setupControl(w);
    registerControl(w, arrayName, index);
    return w;
}

template <class T>
T *Form::addAt(const QString &arrayName, int index, const QString &caption, int left, int top,
               int width, int height, QWidget *parent)
{
    T *w = addAt<T>(arrayName, index, left, top, width, height, parent);
    detail::setCaptionOf(w, caption);
    return w;
}

template <class T>
void Form::onClick(const CtlArray<T> &array, std::function<void(int)> handler)
{
    for (int i : arrayIndexesLoaded(array.name()))
        onClick(control(elementName(array.name(), i)), [handler, i] { handler(i); });
}

template <class T>
void Form::onChange(const CtlArray<T> &array, std::function<void(int)> handler)
{
    for (int i : arrayIndexesLoaded(array.name()))
        onChange(control(elementName(array.name(), i)), [handler, i] { handler(i); });
}

template <class T>
void Form::onValidate(const CtlArray<T> &array, std::function<void(int, bool &)> handler)
{
    for (int i : arrayIndexesLoaded(array.name()))
        onValidate(qobject_cast<QWidget *>(control(elementName(array.name(), i))),
                   [handler, i](bool &c) { handler(i, c); });
}

template <class T>
void Form::onGotFocus(const CtlArray<T> &array, std::function<void(int)> handler)
{
    for (int i : arrayIndexesLoaded(array.name()))
        onGotFocus(qobject_cast<QWidget *>(control(elementName(array.name(), i))),
                   [handler, i] { handler(i); });
}

template <class T>
void Form::onKeyPress(const CtlArray<T> &array, std::function<void(int, int &)> handler)
{
    for (int i : arrayIndexesLoaded(array.name()))
        onKeyPress(qobject_cast<QWidget *>(control(elementName(array.name(), i))),
                   [handler, i](int &k) { handler(i, k); });
}

} // namespace forms
