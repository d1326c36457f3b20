#include "platform/forms/Form.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Twips.h"
#include "platform/runtime/DateText.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <map>
#include <memory>

namespace forms {

namespace {

// Set while a box shows the start of a text put in from code.
constexpr const char *kShownFromStart = "qt_shownFromStart";
// Set on a window's boxes, which follow the rule.
constexpr const char *kFormBox = "qt_formBox";

// Takes the caret of a box that shows the start of its text to the end when
// the focus comes to it other than by a click, or a key is typed into it
// first; a click leaves the caret where it was clicked.
class CaretAtEndOnFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *e = qobject_cast<QLineEdit *>(watched);
        // A box only read keeps its start in view whatever comes to it.
        if (!e || e->isReadOnly() || !e->property(kShownFromStart).toBool())
            return false;
        bool toEnd = false;
        switch (event->type()) {
        case QEvent::FocusIn: toEnd = static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason; break;
        case QEvent::KeyPress: {
            const auto *ke = static_cast<QKeyEvent *>(event);
            toEnd = ke->key() == Qt::Key_Backspace || (!ke->text().isEmpty() && ke->text().at(0).isPrint());
            break;
        }
        case QEvent::MouseButtonPress: break;
        default: return false;
        }
        e->setProperty(kShownFromStart, false);
        if (toEnd && !e->isModified())
            e->setCursorPosition(int(e->text().size()));
        return false;
    }
};

QObject *caretAtEndOnFocus()
{
    static auto *filter = new CaretAtEndOnFocus(qApp);
    return filter;
}

} // namespace

namespace {
// Brings a top-level window to the front; the offscreen and minimal
// platforms (tests) have no stacking order.
void raiseWindow(QWidget *w)
{
    static const bool stacking = QGuiApplication::platformName() != QLatin1String("offscreen")
                                 && QGuiApplication::platformName() != QLatin1String("minimal");
    if (stacking)
        w->raise();
    w->activateWindow();
}
} // namespace

QString elementName(const QString &arrayName, int index)
{
    return arrayName + QLatin1Char('_') + QString::number(index);
}

namespace {
const char *const ArrayProp = "forms_array";
const char *const IndexProp = "Index";
} // namespace

// ---------------------------------------------------------------------------
// Tracker: the application-wide part. It knows which widget tree belongs to
// which form, filters keys (KeyPreview) and mouse presses (Validate), follows
// focus changes (Validate, GotFocus, LostFocus) and decides when Form_Activate
// fires.
// ---------------------------------------------------------------------------
class Tracker : public QObject {
public:
    static Tracker &instance();

    void addRoot(QWidget *root, Form *f) { m_roots.insert(root, f); }
    void removeRoot(QWidget *root) { m_roots.remove(root); }
    Form *formOfRoot(const QWidget *root) const { return m_roots.value(const_cast<QWidget *>(root)); }
    // The innermost loaded form that `w` belongs to (nullptr outside forms).
    Form *formOf(QWidget *w) const;

    void activate(Form *f);   // a top-level form became the active window
    // The platform reports a form's window active. Reports that only
    // confirm an activation the program made itself are dropped, so a late
    // one cannot re-activate a window the program has already left.
    void platformActivated(Form *f);
    void expectActivation(Form *f);
    void activateChild(Form *f); // an MDI child became the active child
    void formUnloaded(Form *f);
    void appState(Qt::ApplicationState s);
    Form *current() const { return m_current; }

    void setMdiArea(QMdiArea *area);
    QMdiArea *mdiArea() const { return m_mdi; }

    void sendSyntheticKey(QWidget *to, QKeyEvent *ev);

    ModalHook modalHook;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Tracker();
    void onFocusChanged(QWidget *old, QWidget *now);
    bool pressPreCheck(QWidget *w);
    bool runValidate(Form *f, QObject *ctl);
    bool causesValidation(QObject *ctl) const;

    QHash<QWidget *, Form *> m_roots;
    QPointer<Form> m_current;
    QPointer<Form> m_activeChild;
    QPointer<QMdiArea> m_mdi;
    QPointer<QObject> m_pending;      // control whose validation is still due
    QPointer<QObject> m_preValidated; // validated by a mouse press just now
    QPointer<QObject> m_preTarget;
    QPointer<Form> m_validating; // the form whose Validate check is running
    bool m_reverting = false;
    int m_synthetic = 0;
    static constexpr qint64 MinAwayMs = 250;
    bool m_appWasActive = false;
    qint64 m_inactiveSince = -1;
    Qt::FocusReason m_focusReason = Qt::OtherFocusReason;
    QPointer<QWidget> m_refusedClick; // a mouse press whose focus move was refused
    QHash<Form *, qint64> m_expected; // form -> deadline (ms since epoch)
    const QEvent *m_lastKey = nullptr;
    QPointer<QWidget> m_lastKeyReceiver;
};

Tracker &Tracker::instance()
{
    static Tracker *t = new Tracker;
    return *t;
}

Tracker::Tracker()
{
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &Tracker::onFocusChanged);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &Tracker::appState);
}

Form *Tracker::formOf(QWidget *w) const
{
    for (; w; w = w->parentWidget()) {
        if (Form *f = m_roots.value(w))
            return f->isLoaded() ? f : nullptr;
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

void Tracker::activate(Form *f)
{
    if (!f || !f->isLoaded() || f == m_current)
        return;
    QPointer<Form> old = m_current;
    m_current = f;
    if (old && old->isLoaded())
        old->Form_Deactivate();
    if (f->isLoaded() && m_current == f)
        f->Form_Activate();
}

void Tracker::expectActivation(Form *f)
{
    m_expected.insert(f, QDateTime::currentMSecsSinceEpoch() + 1000);
}

void Tracker::platformActivated(Form *f)
{
    auto it = m_expected.find(f);
    if (it != m_expected.end()) {
        const bool fresh = it.value() >= QDateTime::currentMSecsSinceEpoch();
        m_expected.erase(it);
        if (fresh)
            return;
    }
    activate(f);
}

void Tracker::activateChild(Form *f)
{
    if (!f || !f->isLoaded() || f == m_activeChild)
        return;
    QPointer<Form> old = m_activeChild;
    m_activeChild = f;
    if (old && old->isLoaded())
        old->Form_Deactivate();
    if (f->isLoaded() && m_activeChild == f)
        f->Form_Activate();
}

void Tracker::formUnloaded(Form *f)
{
    m_expected.remove(f);
    if (m_current == f)
        m_current = nullptr;
    if (m_activeChild == f)
        m_activeChild = nullptr;
    if (m_pending && formOf(qobject_cast<QWidget *>(m_pending.data())) == f)
        m_pending = nullptr;
}

void Tracker::appState(Qt::ApplicationState s)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (s == Qt::ApplicationActive) {
        // Only a real return from another program counts: not the first
        // activation at start-up (the first show's own), and not the short
        // gap without an active window while one window closes and the
        // next gets the focus.
        const bool back = m_appWasActive && m_inactiveSince >= 0 && now - m_inactiveSince >= MinAwayMs;
        m_appWasActive = true;
        m_inactiveSince = -1;
        if (back && m_current && m_current->isShown())
            m_current->Form_Activate();
    } else if (m_inactiveSince < 0) {
        m_inactiveSince = now;
    }
}

void Tracker::setMdiArea(QMdiArea *area)
{
    if (m_mdi == area)
        return;
    if (m_mdi)
        disconnect(m_mdi, nullptr, this, nullptr);
    m_mdi = area;
    if (area) {
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
            if (sub && sub->widget())
                activateChild(formOfRoot(sub->widget()));
        });
    }
}

void Tracker::sendSyntheticKey(QWidget *to, QKeyEvent *ev)
{
    ++m_synthetic;
    QCoreApplication::sendEvent(to, ev);
    --m_synthetic;
}

bool Tracker::causesValidation(QObject *ctl) const
{
    if (!ctl)
        return true;
    const QVariant v = ctl->property("CausesValidation");
    return !v.isValid() || v.toBool();
}

bool Tracker::runValidate(Form *f, QObject *ctl)
{
    auto it = f->m_handlers.constFind(ctl);
    if (it == f->m_handlers.constEnd() || !it->validate || !f->eventsEnabled())
        return true;
    bool cancel = false;
    // While the check runs (it may show a message box, or a modal picker
    // with checks of its own), focus moves in this window are not moves
    // between its controls.
    QPointer<Form> outer = m_validating;
    m_validating = f;
    auto fn = it->validate; // the handler may unload the form
    fn(cancel);
    m_validating = outer;
    return !cancel;
}

// A press (of the mouse, or a button's access key) on a control that causes
// validation runs the check due first; a refusal swallows the press, so the
// focus stays and the pressed button's Click does not fire.
bool Tracker::pressPreCheck(QWidget *w)
{
    if (m_reverting)
        return false;
    Form *f = formOf(w);
    if (!f || f == m_validating)
        return false;
    QWidget *target = w;
    while (target && !(target->isEnabled() && (target->focusPolicy() & Qt::ClickFocus))) {
        if (target->isWindow())
            return false;
        target = target->parentWidget();
    }
    if (!target)
        return false;
    QWidget *focus = QApplication::focusWidget();
    if (!focus || formOf(focus) != f)
        return false;
    QObject *fromCtl = m_pending && formOf(qobject_cast<QWidget *>(m_pending.data())) == f
                           ? m_pending.data()
                           : f->controlOf(focus);
    QObject *toCtl = f->controlOf(target);
    // No move between controls, no check.
    if (!fromCtl || fromCtl == toCtl || toCtl == f->controlOf(focus))
        return false;
    if (!causesValidation(toCtl))
        return false;
    QPointer<Form> guard(f);
    const bool ok = runValidate(f, fromCtl);
    if (!guard || !guard->isLoaded())
        return true;
    if (!ok) {
        m_pending = fromCtl;
        if (auto *fw = qobject_cast<QWidget *>(fromCtl); fw && QApplication::focusWidget() != fw) {
            m_reverting = true;
            fw->setFocus(Qt::OtherFocusReason);
            m_reverting = false;
        }
        return true;
    }
    m_pending = nullptr;
    m_preValidated = fromCtl;
    m_preTarget = toCtl;
    return false;
}

void Tracker::onFocusChanged(QWidget *old, QWidget *now)
{
    if (m_reverting)
        return;
    Form *fo = old ? formOf(old) : nullptr;
    Form *fn = now ? formOf(now) : nullptr;
    if (m_validating && (fo == m_validating || fn == m_validating))
        return;
    QObject *oldCtl = fo ? fo->controlOf(old) : nullptr;
    QObject *nowCtl = fn ? fn->controlOf(now) : nullptr;
    const bool preValidated = m_preValidated && m_preTarget == nowCtl;
    m_preValidated = nullptr;
    m_preTarget = nullptr;
    // Focus moving to another window (a message box, another form) is not
    // a move between controls: no Validate, no LostFocus. Coming back to the
    // control a window left is no GotFocus either; a window's first control
    // to get the focus (at its show) is.
    if (fo != fn) {
        if (fn && nowCtl && fn->m_focusCtl != nowCtl) {
            fn->m_focusCtl = nowCtl;
            auto it = fn->m_handlers.constFind(nowCtl);
            if (it != fn->m_handlers.constEnd() && it->gotFocus && fn->eventsEnabled()) {
                auto fn2 = it->gotFocus;
                fn2();
            }
        }
        return;
    }
    if (!fo || oldCtl == nowCtl)
        return;
    QPointer<Form> guard(fo);
    // The control whose check is due: the one losing the focus, or an
    // earlier one that lost it to a control that does not cause validation.
    QObject *validating = m_pending && formOf(qobject_cast<QWidget *>(m_pending.data())) == fo
                              ? m_pending.data()
                              : oldCtl;
    if (validating == nowCtl) {
        m_pending = nullptr; // back in the control that was due
    } else if (validating) {
        auto it = fo->m_handlers.constFind(validating);
        const bool hasCheck = it != fo->m_handlers.constEnd() && it->validate;
        if (hasCheck) {
            if (!causesValidation(nowCtl)) {
                m_pending = validating; // due when the focus moves on
            } else if (preValidated || runValidate(fo, validating)) {
                m_pending = nullptr;
            } else {
                m_pending = validating;
                // A press sent straight to the widget moved the focus before
                // any check could run: its click must not happen either.
                if (m_focusReason == Qt::MouseFocusReason)
                    m_refusedClick = now;
                if (guard && guard->isLoaded())
                    if (auto *vw = qobject_cast<QWidget *>(validating)) {
                        m_reverting = true;
                        vw->setFocus(Qt::OtherFocusReason);
                        m_reverting = false;
                    }
                return;
            }
        }
    }
    if (!guard || !guard->isLoaded())
        return;
    if (oldCtl) {
        auto it = fo->m_handlers.constFind(oldCtl);
        if (it != fo->m_handlers.constEnd() && it->lostFocus && fo->eventsEnabled()) {
            auto fn2 = it->lostFocus;
            fn2();
        }
    }
    if (!guard || !guard->isLoaded())
        return;
    fo->m_focusCtl = nowCtl;
    if (nowCtl && QApplication::focusWidget() == now) {
        auto it = fo->m_handlers.constFind(nowCtl);
        if (it != fo->m_handlers.constEnd() && it->gotFocus && fo->eventsEnabled()) {
            auto fn2 = it->gotFocus;
            fn2();
        }
    }
}

namespace {

// The typed character of a key event as a key code (0 when none).
int asciiOf(const QKeyEvent *ke)
{
    switch (ke->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0;
    default: break;
    }
    const QString t = ke->text();
    if (t.isEmpty())
        return 0;
    const QChar c = t.at(0);
    if (c.unicode() < 32 && !(ke->modifiers() & Qt::ControlModifier))
        return 0;
    return c.unicode();
}

int keyForAscii(int ascii, int original)
{
    switch (ascii) {
    case 13: return Qt::Key_Return;
    case 27: return Qt::Key_Escape;
    case 8: return Qt::Key_Backspace;
    default: break;
    }
    if (ascii >= 'A' && ascii <= 'Z')
        return Qt::Key_A + (ascii - 'A');
    if (ascii >= 'a' && ascii <= 'z')
        return Qt::Key_A + (ascii - 'a');
    if (ascii >= 32 && ascii < 127)
        return ascii;
    return original;
}

} // namespace

bool Tracker::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (m_synthetic)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w)
            return false;
        // Act once per key: on its first delivery, not again while Qt passes
        // an unhandled key up to the receiver's parents.
        if (event == m_lastKey && m_lastKeyReceiver && w == m_lastKeyReceiver->parentWidget()) {
            m_lastKeyReceiver = w;
            return false;
        }
        m_lastKey = event;
        m_lastKeyReceiver = w;
        Form *f = formOf(w);
        if (!f)
            return false;
        auto *ke = static_cast<QKeyEvent *>(event);
        bool eat = false;
        int newAscii = -1;
        f->dispatchKey(w, ke, eat, newAscii);
        if (eat)
            return true;
        if (newAscii >= 0) {
            QKeyEvent changed(QEvent::KeyPress, keyForAscii(newAscii, ke->key()), ke->modifiers(),
                              QString(QChar(newAscii)), ke->isAutoRepeat(), ushort(ke->count()));
            sendSyntheticKey(w, &changed);
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // The check runs when the press reaches the window, before Qt
        // gives the clicked widget the focus.
        if (auto *win = qobject_cast<QWindow *>(watched)) {
            QWidget *top = nullptr;
            for (QWidget *t : QApplication::topLevelWidgets())
                if (t->windowHandle() == win) {
                    top = t;
                    break;
                }
            if (!top)
                return false;
            const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
            QWidget *target = top->childAt(pos);
            return pressPreCheck(target ? target : top);
        }
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w)
            return false;
        if (m_refusedClick) {
            QWidget *r = m_refusedClick;
            m_refusedClick = nullptr;
            if (r == w || r->isAncestorOf(w) || w->isAncestorOf(r))
                return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            if (Form *f = formOf(w)) {
                for (QWidget *p = w; p && !m_roots.contains(p); p = p->parentWidget()) {
                    auto it = f->m_handlers.constFind(p);
                    if (it != f->m_handlers.constEnd() && it->dblClick) {
                        if (f->eventsEnabled()) {
                            auto fn = it->dblClick;
                            fn();
                        }
                        break;
                    }
                }
            }
        }
        return false;
    }
    case QEvent::Shortcut: {
        // An access key clicks its button without moving the focus: the
        // check due on leaving the focused control runs first, as for a
        // click, and a refusal keeps the button from being pressed.
        auto *b = qobject_cast<QAbstractButton *>(watched);
        if (!b || static_cast<QShortcutEvent *>(event)->isAmbiguous())
            return false;
        const bool refused = pressPreCheck(b);
        // No focus move follows to use the check up: a later move into the
        // button must check again what may have been typed since.
        m_preValidated = nullptr;
        m_preTarget = nullptr;
        return refused;
    }
    case QEvent::FocusIn:
        m_focusReason = static_cast<QFocusEvent *>(event)->reason();
        return false;
    case QEvent::MouseButtonRelease: {
        m_refusedClick = nullptr;
        m_preValidated = nullptr;
        m_preTarget = nullptr;
        auto *w = qobject_cast<QWidget *>(watched);
        auto *me = static_cast<QMouseEvent *>(event);
        if (!w || me->button() != Qt::LeftButton || !w->rect().contains(me->position().toPoint()))
            return false;
        Form *f = formOf(w);
        if (!f)
            return false;
        // Click of widgets that have no click signal (labels, pictures).
        auto it = f->m_handlers.constFind(w);
        if (it != f->m_handlers.constEnd() && it->click && w->property("forms_mouseClick").toBool()
            && f->eventsEnabled()) {
            auto fn = it->click;
            fn();
        }
        return false;
    }
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// Registry
// ---------------------------------------------------------------------------
namespace {
struct Registry {
    std::map<QString, FormFactory> factories;
    std::map<QString, Form *> instances;
};
Registry &registry()
{
    static Registry r;
    return r;
}
QSet<Form *> &allForms()
{
    static QSet<Form *> s;
    return s;
}
} // namespace

void registerForm(const QString &name, FormFactory factory) { registry().factories[name] = std::move(factory); }

QStringList registeredForms()
{
    QStringList out;
    for (const auto &[name, factory] : registry().factories)
        if (factory)
            out << name;
    return out;
}

Form *detail::sharedInstance(const QString &name, FormFactory factory)
{
    Registry &r = registry();
    auto it = r.instances.find(name);
    if (it != r.instances.end())
        return it->second;
    if (!r.factories.count(name))
        r.factories[name] = factory;
    Form *f = factory();
    f->setName(name);
    r.instances[name] = f;
    return f;
}

Form *form(const QString &name)
{
    Registry &r = registry();
    auto it = r.instances.find(name);
    if (it != r.instances.end())
        return it->second;
    auto fit = r.factories.find(name);
    if (fit == r.factories.end() || !fit->second)
        return nullptr;
    return detail::sharedInstance(name, fit->second);
}

void setStandIn(const QString &name, Form *standIn)
{
    Registry &r = registry();
    auto it = r.instances.find(name);
    if (it != r.instances.end() && it->second != standIn) {
        Form *old = it->second;
        r.instances.erase(it);
        delete old;
    }
    standIn->setName(name);
    r.instances[name] = standIn;
}

void resetForms()
{
    Registry &r = registry();
    const QList<Form *> all(allForms().begin(), allForms().end());
    for (Form *f : all)
        delete f;
    r.instances.clear();
}

QList<Form *> loadedForms()
{
    QList<Form *> out;
    for (Form *f : allForms())
        if (f->isLoaded())
            out << f;
    return out;
}

bool unloadAll(UnloadMode mode)
{
    bool ok = true;
    for (Form *f : loadedForms())
        if (allForms().contains(f) && f->isLoaded() && !f->unload(mode))
            ok = false;
    return ok;
}

Form *activeForm() { return Tracker::instance().current(); }

ModalHook setModalHook(ModalHook hook)
{
    ModalHook old = std::move(Tracker::instance().modalHook);
    Tracker::instance().modalHook = std::move(hook);
    return old;
}

void applicationStateChanged(Qt::ApplicationState state) { Tracker::instance().appState(state); }

// ---------------------------------------------------------------------------
// detail helpers used by the templates
// ---------------------------------------------------------------------------
QRect detail::twipsRect(int left, int top, int width, int height)
{
    return twipsToPixels(left, top, width, height);
}

namespace {
// A date typed as it is written ("03/15/2026", "3/5/2026") takes in a date
// box. The box moves to the next part by itself once a part is complete
// ("03", "3"), so the separator typed after it would skip a part: it is
// dropped. A two-digit year is this century's, when the box shows four.
// A whole date with a four-digit year takes wherever the caret was when the
// typing began (a click into the day part, a double-click): the keys are
// followed as typed, not only as the part under the caret took them.
class TypedDates final : public QObject {
public:
    explicit TypedDates(QDateTimeEdit *box) : QObject(box), m_box(box)
    {
        box->installEventFilter(this);
        // Clicks land on the box's own text field.
        for (QObject *child : box->children())
            if (child->isWidgetType())
                child->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: m_typed.clear(); return false;
        case QEvent::FocusIn:
            if (watched == m_box) {
                m_afterDigit = false;
                m_typed.clear();
            }
            return false;
        case QEvent::FocusOut:
            if (watched == m_box)
                expandYear();
            return false;
        case QEvent::KeyPress:
            if (watched == m_box)
                break;
            return false;
        default: return false;
        }
        auto *ke = static_cast<QKeyEvent *>(e);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
            expandYear();
        const QString t = ke->text();
        const QChar c = t.size() == 1 ? t.at(0) : QChar();
        const bool separator = c == u'/' || c == u'-' || c == u'.';
        if (c.isDigit() || separator) {
            if (takeWholeDate(c))
                return true;
        } else {
            m_typed.clear();
        }
        if (c.isDigit()) {
            m_afterDigit = true;
            m_sectionBefore = m_box->currentSectionIndex();
            return false;
        }
        const bool skip = separator && m_afterDigit && m_box->currentSectionIndex() != m_sectionBefore;
        m_afterDigit = false;
        return skip;
    }

private:
    // Adds C to what has been typed since the typing began; true when that
    // is now a whole date of the box's parts, which the box then holds.
    bool takeWholeDate(QChar c)
    {
        const QString format = m_box->displayFormat();
        const bool hasDay = format.contains(u'd');
        static const QRegularExpression dayPrefix(QStringLiteral("^\\d{0,2}([/.-]\\d{0,2}([/.-]\\d{0,4})?)?$"));
        static const QRegularExpression monthPrefix(QStringLiteral("^\\d{0,2}([/.-]\\d{0,4})?$"));
        m_typed += c;
        if (!(hasDay ? dayPrefix : monthPrefix).match(m_typed).hasMatch())
            m_typed = c.isDigit() ? QString(c) : QString();
        const std::optional<QDate> typed = ParseDateInOrder(m_typed, format);
        if (!typed)
            return false;
        // A month typed keeps the box's day where the month has it.
        const QDate d = hasDay ? *typed
                               : QDate(typed->year(), typed->month(), std::min(m_box->date().day(), typed->daysInMonth()));
        if (!d.isValid() || d < m_box->minimumDate() || d > m_box->maximumDate())
            return false;
        m_typed.clear();
        m_afterDigit = false;
        m_box->setDate(d);
        m_box->setCurrentSectionIndex(m_box->sectionCount() - 1);
        return true;
    }

    void expandYear()
    {
        if (!(m_box->displayedSections() & QDateTimeEdit::YearSection)
            || !m_box->displayFormat().contains(QLatin1String("yyyy")))
            return;
        const QString y = m_box->sectionText(QDateTimeEdit::YearSection).trimmed();
        bool ok = false;
        const int year = y.toInt(&ok);
        if (!ok || y.size() > 2)
            return;
        const int month = m_box->sectionText(QDateTimeEdit::MonthSection).toInt();
        const int day = m_box->sectionText(QDateTimeEdit::DaySection).toInt();
        const QDate d(2000 + year, month ? month : m_box->date().month(), day ? day : m_box->date().day());
        if (d.isValid())
            m_box->setDate(d);
    }

    QDateTimeEdit *m_box;
    bool m_afterDigit = false;
    int m_sectionBefore = -1;
    QString m_typed; // since the typing began
};
} // namespace

void detail::setupControl(QWidget *w)
{
    // Text boxes never take Tab as input: Tab and Enter-as-Tab move on.
    if (auto *te = qobject_cast<QTextEdit *>(w))
        te->setTabChangesFocus(true);
    else if (auto *pe = qobject_cast<QPlainTextEdit *>(w))
        pe->setTabChangesFocus(true);
    else if (auto *de = qobject_cast<QDateTimeEdit *>(w))
        new TypedDates(de);
}

// ---------------------------------------------------------------------------
// Form
// ---------------------------------------------------------------------------
Form::Form(FormKind kind) : m_kind(kind)
{
    Tracker::instance();
    allForms().insert(this);
}

Form::~Form()
{
    allForms().remove(this);
    Registry &r = registry();
    for (auto it = r.instances.begin(); it != r.instances.end(); ++it)
        if (it->second == this) {
            r.instances.erase(it);
            break;
        }
    if (m_modalLoop)
        m_modalLoop->exit();
    destroyWindow();
}

QString Form::name() const
{
    return m_name.isEmpty() ? QString::fromLatin1(metaObject()->className()) : m_name;
}

namespace {
// Captions drawn in twips for another font can be wider than their
// control: widen a label, check box or option button to its text where no
// other control stands in the way.
void fitCaptions(QWidget *root)
{
    const auto widgets = root->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        auto *label = qobject_cast<QLabel *>(w);
        const bool check = qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w);
        if ((!label && !check) || (label && (label->wordWrap() || label->text().isEmpty() || !label->pixmap().isNull())))
            continue;
        const int want = w->sizeHint().width();
        if (want <= w->width())
            continue;
        QRect grown = w->geometry();
        grown.setWidth(want);
        QWidget *parent = w->parentWidget();
        if (!parent)
            continue;
        bool blocked = grown.right() >= parent->width() && parent != root;
        for (QObject *o : parent->children()) {
            auto *sib = qobject_cast<QWidget *>(o);
            if (!sib || sib == w || sib->isWindow())
                continue;
            const QRect other = sib->geometry();
            if (other.intersects(grown) && !other.intersects(w->geometry())) {
                blocked = true;
                break;
            }
        }
        if (!blocked)
            w->resize(want, w->height());
    }
}
} // namespace

// An owned window is a dialog-type window (with the buttons of a normal
// one): on X11 only those carry their owner to the window manager, which
// then keeps them in front of it; a plain window's owner is dropped.
QWidget *Form::createWindow()
{
    if (m_ownerless)
        return new QWidget(nullptr, Qt::Window);
    // A window of a fixed size has nothing to maximise.
    return new QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                    | (m_resizable ? Qt::WindowMinMaxButtonsHint : Qt::WindowMinimizeButtonHint)
                                    | Qt::WindowCloseButtonHint);
}

void Form::load()
{
    if (m_loaded || m_loading)
        return;
    m_loading = true;
    QWidget *w = createWindow();
    w->setObjectName(name());
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    m_root = w;
    Tracker::instance().addRoot(w, this);
    w->installEventFilter(this);
    m_loaded = true;
    m_shownSinceLoad = false;
    build();
    fitCaptions(w);
    collectControls();
    m_loading = false;
    Form_Load();
}

void Form::collectControls()
{
    // Widgets named in the design but created without add<>() count too.
    // The parts of a composite control (one marked with the property
    // forms::CompositeProp, such as the editable grid) are not controls of
    // the window: focus inside one belongs to the composite, so its
    // Validate and focus events fire for the composite itself.
    const auto insideComposite = [this](QWidget *w) {
        for (QWidget *p = w->parentWidget(); p && p != m_root; p = p->parentWidget())
            if (p->property(CompositeProp).toBool())
                return true;
        return false;
    };
    const auto children = m_root->findChildren<QWidget *>();
    for (QWidget *c : children)
        if (!c->objectName().isEmpty() && !m_controls.contains(c->objectName())
            && !c->objectName().startsWith(QLatin1String("qt_")) && !insideComposite(c))
            m_controls.insert(c->objectName(), c);
}

QLabel *Form::addShadowedTitle(const QString &text, int left, int top, int width, int height, int points)
{
    const QString font = QStringLiteral("font-size: %1pt; font-weight: bold").arg(points);
    add<QLabel>(QStringLiteral("lblSTitle"), text, left + 15, top + 15, width, height)
        ->setStyleSheet(QStringLiteral("color: #808080; ") + font);
    auto *title = add<QLabel>(QStringLiteral("lblTitle"), text, left, top, width, height);
    title->setStyleSheet(QStringLiteral("color: #000080; ") + font);
    return title;
}

void showFilledFromStart(QLineEdit *e)
{
    // Set from code (setText clears the typed mark), the window's own focus
    // elsewhere (kept while a box is active).
    if (e->property(kFormBox).toBool() && !e->isModified() && e->window()->focusWidget() != e) {
        e->setCursorPosition(0);
        e->setProperty(kShownFromStart, true);
    }
}

void Form::registerControl(QObject *control, const QString &name)
{
    if (m_controls.contains(name) && m_controls.value(name) != control)
        qWarning("%s: two controls named %s", qPrintable(this->name()), qPrintable(name));
    control->setObjectName(name);
    m_controls.insert(name, control);
    // A box filled from code while the clerk is elsewhere shows the start of
    // its text (a long name from its first letter), not the end the caret
    // was left at. A box the clerk types into takes the caret to the end
    // when the focus comes to it from code or its window (a search box
    // filled by its caller is typed on from there); a click puts it where
    // it was clicked, Tab selects the whole text.
    if (auto *e = qobject_cast<QLineEdit *>(control)) {
        e->setProperty(kFormBox, true);
        QObject::connect(e, &QLineEdit::textChanged, e, [e] { showFilledFromStart(e); });
        e->installEventFilter(caretAtEndOnFocus());
    }
}

void Form::registerControl(QObject *control, const QString &arrayName, int index)
{
    registerControl(control, elementName(arrayName, index));
    control->setProperty(ArrayProp, arrayName);
    control->setProperty(IndexProp, index);
}

void Form::setClientSize(int widthTwips, int heightTwips)
{
    resizeWindow(m_root, twipsToPixelsX(widthTwips), twipsToPixelsY(heightTwips));
}

QWidget *Form::window()
{
    load();
    return m_root;
}

bool Form::isShown() const
{
    QWidget *t = topWidget();
    return m_loaded && t && t->isVisible();
}

QWidget *Form::topWidget() const
{
    if (!m_root)
        return nullptr;
    if (m_sub)
        return m_sub;
    return m_root;
}

QObject *Form::control(const QString &name)
{
    load();
    return m_controls.value(name);
}

bool Form::hasControl(const QString &name) { return control(name) != nullptr; }

QList<QObject *> Form::arrayElements(const QString &arrayName) const
{
    QList<QObject *> out;
    for (QObject *o : m_controls)
        if (o->property(ArrayProp).toString() == arrayName)
            out << o;
    return out;
}

QList<int> Form::arrayIndexesLoaded(const QString &arrayName) const
{
    QList<int> out;
    for (QObject *o : arrayElements(arrayName))
        out << o->property(IndexProp).toInt();
    std::sort(out.begin(), out.end());
    return out;
}

QList<int> Form::arrayIndexes(const QString &arrayName)
{
    load();
    return arrayIndexesLoaded(arrayName);
}

QObject *Form::controlOf(QWidget *w) const
{
    for (; w && w != m_root; w = w->parentWidget()) {
        auto it = m_controls.constFind(w->objectName());
        if (it != m_controls.constEnd() && it.value() == w)
            return w;
    }
    return nullptr;
}

QObject *Form::activeControl() const
{
    if (!m_loaded)
        return nullptr;
    QWidget *focus = QApplication::focusWidget();
    if (focus && Tracker::instance().formOf(focus) == this)
        return controlOf(focus);
    if (QWidget *fw = m_root->focusWidget())
        return controlOf(fw);
    return m_focusCtl;
}

void Form::controlError(const QString &name, const char *wanted, const QObject *found) const
{
    if (!found)
        qFatal("%s has no control named %s", qPrintable(this->name()), qPrintable(name));
    qFatal("%s.%s is a %s, not a %s", qPrintable(this->name()), qPrintable(name),
           found->metaObject()->className(), wanted);
}

QWidget *mainWindowWidget()
{
    QMdiArea *area = Tracker::instance().mdiArea();
    return area ? area->window() : nullptr;
}

namespace {

// The start state at a window's first show after a load. Where no window
// manager maximises (a virtual X server, a bare kiosk session) a top-level
// window would keep its designed size: it is given the screen's free area
// first.
void applyStartState(QWidget *t, Qt::WindowStates state, bool &shownSinceLoad)
{
    if (!shownSinceLoad && state != Qt::WindowNoState) {
        if ((state & Qt::WindowMaximized) && t->isWindow())
            if (QScreen *screen = t->screen())
                t->setGeometry(screen->availableGeometry());
        t->setWindowState(state);
    }
    shownSinceLoad = true;
}

} // namespace

void resizeWindow(QWidget *window, int width, int height)
{
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(width, height);
    else
        window->resize(width, height);
}

void Form::fixSizeUnlessResizable()
{
    // A window asked to start maximised takes the screen's size.
    if (m_resizable || m_sub || !m_root->isWindow() || (m_startState & Qt::WindowMaximized))
        return;
    if (!m_root->testAttribute(Qt::WA_Resized))
        m_root->adjustSize();
    m_root->setFixedSize(m_root->size());
}

void Form::placeOverOwner(QWidget *owner)
{
    QWidget *t = m_root;
    m_owner = nullptr;
    if (owner == t || (owner && !owner->isVisible()) || t->isWindow() == false)
        return;
    if (m_ownerless)
        owner = nullptr;
    // Owned by the window it was opened from: the window manager keeps it
    // in front of that window and on the same screen. Set at every show: a
    // shared window keeps its handle between shows, and an owner from an
    // earlier show may be hidden now (a window owned by a hidden window can
    // fall behind the main window).
    m_owner = owner;
    if (owner) {
        t->winId();
        owner->winId();
        if (t->windowHandle() && owner->windowHandle())
            t->windowHandle()->setTransientParent(owner->windowHandle());
    }
    // Centred on it, unless the window placed itself or fills the screen;
    // a window with no owner (the log-in, before the main window) centred
    // on its screen rather than in a corner.
    if (m_shownSinceLoad || t->testAttribute(Qt::WA_Moved) || m_startState != Qt::WindowNoState)
        return;
    QScreen *screen = owner ? owner->screen() : t->screen();
    if (!owner && !screen)
        return;
    QRect r = t->frameGeometry();
    // Before it is first shown a window has no frame yet: count its title
    // bar, or a window that just fits would lose its bottom edge.
    if (r == t->geometry())
        r.setTop(r.top() - t->style()->pixelMetric(QStyle::PM_TitleBarHeight));
    r.moveCenter(owner ? owner->frameGeometry().center() : screen->availableGeometry().center());
    if (screen) {
        const QRect avail = screen->availableGeometry();
        r.moveRight(std::min(r.right(), avail.right()));
        r.moveBottom(std::min(r.bottom(), avail.bottom()));
        r.moveLeft(std::max(r.left(), avail.left()));
        r.moveTop(std::max(r.top(), avail.top()));
    }
    t->move(r.topLeft());
}

QWidget *openerWindow(const QWidget *except)
{
    const auto usable = [except](QWidget *w) { return w && w != except && w->isVisible() ? w : nullptr; };
    // A modal window in front owns whatever opens now: nothing else can
    // have opened it.
    if (QWidget *m = QApplication::activeModalWidget())
        if (QWidget *w = usable(m->window()))
            return w;
    // The window the program counts as active: the one the user opened it
    // from (an MDI child's is the main window).
    if (Form *opener = activeForm(); opener && opener->isShown())
        if (QWidget *w = usable(opener->windowIfLoaded()->window()))
            return w;
    // A popup (a drop-down list, a calendar) is never the owner: its window is.
    if (QWidget *a = QApplication::activeWindow(); a && !(a->windowFlags() & Qt::Popup))
        if (QWidget *w = usable(a->window()))
            return w;
    return usable(mainWindowWidget());
}

void Form::showWindow()
{
    QMdiArea *area = Tracker::instance().mdiArea();
    QWidget *owner = m_sub ? nullptr : openerWindow(m_root);
    // A child window asked for from a window of its own stays with that one.
    const bool inArea = m_mdiChild && area && (!m_mdiFollowsOpener || !owner || owner == area->window());
    if (inArea && !m_sub) {
        m_sub = area->addSubWindow(m_root);
        m_sub->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    QWidget *t = topWidget();
    if (!m_sub) {
        fixSizeUnlessResizable();
        placeOverOwner(owner);
    }
    applyStartState(t, m_startState, m_shownSinceLoad);
    t->show();
    m_root->show();
    if (m_sub && area) {
        area->setActiveSubWindow(m_sub);
    } else {
        raiseWindow(t);
    }
}

void Form::bringForward()
{
    QWidget *t = topWidget();
    if (t->isMinimized())
        t->showNormal();
    if (m_sub && Tracker::instance().mdiArea()) {
        Tracker::instance().mdiArea()->setActiveSubWindow(m_sub);
        Tracker::instance().activateChild(this);
    } else {
        raiseWindow(t);
        Tracker::instance().expectActivation(this);
        Tracker::instance().activate(this);
    }
}

void Form::show()
{
    load();
    if (!m_loaded)
        return; // unloaded itself while loading
    if (isShown()) {
        bringForward();
        return;
    }
    QPointer<Form> self(this);
    showWindow();
    if (!self || !m_loaded)
        return;
    if (m_sub) {
        Tracker::instance().activateChild(this);
    } else {
        Tracker::instance().expectActivation(this);
        Tracker::instance().activate(this);
    }
}

void Form::showModal()
{
    load();
    if (!m_loaded)
        return;
    if (isShown()) {
        // A window cannot be shown modally while it is open; bringing it
        // forward keeps the program running.
        bringForward();
        return;
    }
    Tracker &tr = Tracker::instance();
    QPointer<Form> opener = tr.current();
    QPointer<Form> self(this);
    QWidget *t = m_root;
    // A modal window is a top-level window, never an MDI child.
    t->setWindowModality(Qt::ApplicationModal);
    fixSizeUnlessResizable();
    placeOverOwner(openerWindow(m_root));
    applyStartState(t, m_startState, m_shownSinceLoad);
    QEventLoop loop;
    m_modalLoop = &loop;
    t->show();
    raiseWindow(t);
    tr.expectActivation(this);
    tr.activate(this);
    if (self && m_loaded && tr.modalHook) {
        ModalHook hook = tr.modalHook;
        hook(*this);
    }
    if (self && m_loaded && m_root && m_root->isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (!self)
        return;
    m_modalLoop = nullptr;
    if (m_root && !m_root->isVisible())
        m_root->setWindowModality(Qt::NonModal);
    // Back in the opener: it is activated again (Form_Activate fires there).
    if (opener && opener != this && opener->isShown()) {
        QWidget *ow = opener->topWidget()->window();
        ow->activateWindow();
        if (Form *top = tr.formOfRoot(ow))
            tr.expectActivation(top);
        tr.activate(opener);
    } else if (!opener) {
        if (QWidget *aw = QApplication::activeWindow())
            if (Form *f = tr.formOfRoot(aw); f && f != this)
                tr.activate(f);
    }
    if (m_deleteAfterModal)
        deleteLater();
}

void Form::hide()
{
    if (!m_loaded)
        return;
    if (QWidget *t = topWidget())
        t->hide();
    if (m_modalLoop)
        m_modalLoop->exit();
}

bool Form::unload(UnloadMode mode)
{
    if (!m_loaded || m_unloading)
        return true;
    m_unloading = true;
    QPointer<Form> self(this);
    bool cancel = false;
    Form_QueryUnload(cancel, mode);
    if (!self)
        return true;
    if (cancel || !m_loaded) {
        m_unloading = false;
        return !m_loaded;
    }
    // The main window closes its child windows first.
    QMdiArea *area = Tracker::instance().mdiArea();
    if (area && area->window() == m_root->window() && !m_mdiChild) {
        for (Form *child : loadedForms())
            if (child != this && child->m_sub && !child->unload(UnloadMode::MdiParent)) {
                m_unloading = false;
                return false;
            }
    }
    Form_Unload(cancel);
    if (!self)
        return true;
    if (cancel) {
        m_unloading = false;
        return false;
    }
    destroyWindow();
    m_unloading = false;
    if (m_modalLoop) {
        m_modalLoop->exit();
        if (m_kind == FormKind::MultiInstance)
            m_deleteAfterModal = true;
    } else if (m_kind == FormKind::MultiInstance) {
        deleteLater();
    }
    if (m_quitOnUnload)
        QCoreApplication::quit();
    return true;
}

void Form::destroyWindow()
{
    if (!m_root)
        return;
    Tracker &tr = Tracker::instance();
    QWidget *t = topWidget();
    QWidget *root = m_root;
    // A window of its own that the clerk was using hands the focus back to
    // the window it was opened from; left to the window manager, another
    // may get it (a full-screen main window over the window in use). A
    // modal window's opener is activated by showModal.
    QPointer<QWidget> giveBackTo;
    if (!m_sub && !m_modalLoop && m_owner && m_owner->isVisible() && m_owner != t && t->isVisible()
        && (tr.current() == this || QApplication::activeWindow() == t))
        giveBackTo = m_owner;
    tr.formUnloaded(this);
    tr.removeRoot(root);
    root->removeEventFilter(this);
    m_loaded = false;
    m_root = nullptr;
    m_sub = nullptr;
    m_controls.clear();
    m_handlers.clear();
    if (QMdiArea *area = tr.mdiArea(); area && area->window() == root)
        tr.setMdiArea(nullptr);
    // Deleted later: the unload may come from a handler of one of its controls.
    t->hide();
    t->deleteLater();
    if (giveBackTo)
        giveBackTo->activateWindow();
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_root)
        return false;
    switch (event->type()) {
    case QEvent::Close:
        event->ignore();
        if (!m_unloading)
            unload(UnloadMode::ControlMenu);
        return true;
    case QEvent::Resize:
        if (m_loaded && !m_loading)
            Form_Resize();
        return false;
    case QEvent::WindowActivate:
        if (m_loaded && m_root->isWindow())
            Tracker::instance().platformActivated(this);
        return false;
    default:
        return false;
    }
}

// --- window properties -------------------------------------------------------
QString Form::caption() { return window()->windowTitle(); }
void Form::setCaption(const QString &caption) { window()->setWindowTitle(caption); }
void Form::setCaption(QObject *control, const QString &caption) { forms::setCaption(control, caption); }

int Form::left() { window(); return pixelsToTwipsX(topWidget()->x()); }
int Form::top() { window(); return pixelsToTwipsY(topWidget()->y()); }
int Form::width() { window(); return pixelsToTwipsX(topWidget()->width()); }
int Form::height() { window(); return pixelsToTwipsY(topWidget()->height()); }
void Form::move(int l, int t) { window(); topWidget()->move(twipsToPixelsX(l), twipsToPixelsY(t)); }
void Form::resize(int w, int h) { window(); resizeWindow(topWidget(), twipsToPixelsX(w), twipsToPixelsY(h)); }
void Form::setWidth(int w) { window(); resizeWindow(topWidget(), twipsToPixelsX(w), topWidget()->height()); }
void Form::setHeight(int h) { window(); resizeWindow(topWidget(), topWidget()->width(), twipsToPixelsY(h)); }

void Form::setDownMovesFocus(const QString &from, const QString &to)
{
    m_downFrom = from;
    m_downTo = to;
}

void Form::setMdiArea(QMdiArea *area) { Tracker::instance().setMdiArea(area); }
QMdiArea *Form::mdiArea() { return Tracker::instance().mdiArea(); }

// --- keys ------------------------------------------------------------------------
void Form::sendTab(bool forward)
{
    if (!m_loaded)
        return;
    QWidget *focus = QApplication::focusWidget();
    QWidget *to = focus && Tracker::instance().formOf(focus) == this ? focus : m_root;
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                  forward ? Qt::NoModifier : Qt::ShiftModifier);
    Tracker::instance().sendSyntheticKey(to, &tab);
}

void Form::applyKeyRules(int &KeyAscii, unsigned rules)
{
    if (KeyAscii == 0)
        return;
    if (rules & TextAndButtonsOnly) {
        QObject *c = controlOf(QApplication::focusWidget());
        auto *pb = qobject_cast<QPushButton *>(c);
        const bool text = qobject_cast<QLineEdit *>(c) || qobject_cast<QTextEdit *>(c)
                          || qobject_cast<QPlainTextEdit *>(c);
        if (!text && !(pb && !pb->isFlat()))
            return;
    }
    if (!m_exempt.isEmpty()) {
        if (QObject *c = controlOf(QApplication::focusWidget()))
            if (m_exempt.contains(c->objectName()) || m_exempt.contains(c->property(ArrayProp).toString()))
                return;
    }
    if (KeyAscii == 13) {
        if (rules & EnterAsTab) {
            sendTab(true);
            KeyAscii = 0;
        }
        return;
    }
    if (KeyAscii == '\'') {
        if (rules & NoApostrophe)
            KeyAscii = 0;
        return;
    }
    if ((rules & UpperCase) && KeyAscii >= 32 && KeyAscii <= 0xFFFF)
        KeyAscii = QChar(char16_t(KeyAscii)).toUpper().unicode();
}

void Form::Form_KeyDown(int &KeyCode, Qt::KeyboardModifiers Shift)
{
    Q_UNUSED(Shift)
    if (KeyCode == Qt::Key_Escape && (m_keyRules & EscCloses)) {
        KeyCode = 0;
        unload();
        return;
    }
    if (KeyCode == Qt::Key_Down && !m_downFrom.isEmpty()) {
        QObject *c = controlOf(QApplication::focusWidget());
        if (c && c->objectName() == m_downFrom) {
            if (auto *to = qobject_cast<QWidget *>(m_controls.value(m_downTo))) {
                to->setFocus(Qt::OtherFocusReason);
                KeyCode = 0;
            }
        }
    }
}

void Form::Form_KeyPress(int &KeyAscii) { applyKeyRules(KeyAscii, m_keyRules); }

void Form::dispatchKey(QWidget *receiver, QKeyEvent *ke, bool &eat, int &newAscii)
{
    QPointer<Form> self(this);
    QObject *ctl = controlOf(receiver);
    const int key = ke->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return; // focus moves; Validate runs on the focus change
    int code = key;
    if (keyPreview()) {
        Form_KeyDown(code, ke->modifiers());
        if (!self || !m_loaded || code == 0) {
            eat = true;
            return;
        }
    }
    if (ctl) {
        auto it = m_handlers.constFind(ctl);
        if (it != m_handlers.constEnd() && it->keyDown && eventsEnabled()) {
            auto fn = it->keyDown;
            fn(code, ke->modifiers());
            if (!self || !m_loaded || code == 0) {
                eat = true;
                return;
            }
        }
    }
    const int ascii = asciiOf(ke);
    if (ascii == 0)
        return;
    int a = ascii;
    if (keyPreview()) {
        Form_KeyPress(a);
        if (!self || !m_loaded || a == 0) {
            eat = true;
            return;
        }
    }
    ctl = controlOf(QApplication::focusWidget() ? QApplication::focusWidget() : receiver);
    if (ctl) {
        auto it = m_handlers.constFind(ctl);
        if (it != m_handlers.constEnd() && it->keyPress && eventsEnabled()) {
            auto fn = it->keyPress;
            fn(a);
            if (!self || !m_loaded || a == 0) {
                eat = true;
                return;
            }
        }
    }
    if (a == 27 && ascii == 27 && receiver->window()->windowType() != Qt::Popup && escapeAsCancel()) {
        eat = true;
        return;
    }
    if (a != ascii)
        newAscii = a;
}

bool Form::escapeAsCancel()
{
    if (!m_loaded || !m_root || !m_escAsCancel)
        return false;
    if (QMdiArea *area = Tracker::instance().mdiArea(); area && area->window() == m_root->window())
        return false; // the main window
    static const QStringList captions{QStringLiteral("cancel"), QStringLiteral("close"), QStringLiteral("exit")};
    QPushButton *best = nullptr;
    qsizetype rank = captions.size();
    for (QObject *c : std::as_const(m_controls)) {
        auto *b = qobject_cast<QPushButton *>(c);
        if (!b || !b->isVisibleTo(m_root) || !b->isEnabled())
            continue;
        const qsizetype r = captions.indexOf(b->text().remove(QLatin1Char('&')).trimmed().toLower());
        if (r >= 0 && r < rank) {
            best = b;
            rank = r;
        }
    }
    if (best)
        best->click();
    else
        unload();
    return true;
}

// --- events of controls ----------------------------------------------------------
std::function<void()> Form::guarded(std::function<void()> f)
{
    QPointer<Form> self(this);
    return [self, f = std::move(f)] {
        if (self && self->eventsEnabled())
            f();
    };
}

void Form::onClick(QObject *c, std::function<void()> handler)
{
    Q_ASSERT(c);
    auto h = guarded(std::move(handler));
    if (auto *a = qobject_cast<QAction *>(c)) {
        connect(a, &QAction::triggered, a, [h] { h(); });
    } else if (auto *cb = qobject_cast<QCheckBox *>(c)) {
        connect(cb, &QCheckBox::stateChanged, cb, [h] { h(); });
    } else if (auto *rb = qobject_cast<QRadioButton *>(c)) {
        connect(rb, &QRadioButton::toggled, rb, [h](bool on) { if (on) h(); });
    } else if (auto *b = qobject_cast<QAbstractButton *>(c)) {
        connect(b, &QAbstractButton::clicked, b, [h] { h(); });
    } else if (auto *co = qobject_cast<QComboBox *>(c)) {
        connect(co, &QComboBox::currentIndexChanged, co, [h] { h(); });
    } else if (auto *lw = qobject_cast<QListWidget *>(c)) {
        connect(lw, &QListWidget::currentRowChanged, lw, [h] { h(); });
    } else if (auto *tw = qobject_cast<QTabWidget *>(c)) {
        connect(tw, &QTabWidget::currentChanged, tw, [h] { h(); });
    } else if (auto *tb = qobject_cast<QTabBar *>(c)) {
        connect(tb, &QTabBar::currentChanged, tb, [h] { h(); });
    } else if (auto *w = qobject_cast<QWidget *>(c)) {
        w->setProperty("forms_mouseClick", true);
        m_handlers[c].click = h;
    }
}

void Form::onChange(QObject *c, std::function<void()> handler)
{
    Q_ASSERT(c);
    auto h = guarded(std::move(handler));
    if (auto *le = qobject_cast<QLineEdit *>(c))
        connect(le, &QLineEdit::textChanged, le, [h] { h(); });
    else if (auto *te = qobject_cast<QTextEdit *>(c))
        connect(te, &QTextEdit::textChanged, te, [h] { h(); });
    else if (auto *pe = qobject_cast<QPlainTextEdit *>(c))
        connect(pe, &QPlainTextEdit::textChanged, pe, [h] { h(); });
    else if (auto *co = qobject_cast<QComboBox *>(c))
        connect(co, &QComboBox::editTextChanged, co, [h] { h(); });
    else if (auto *de = qobject_cast<QDateTimeEdit *>(c))
        connect(de, &QDateTimeEdit::dateTimeChanged, de, [h] { h(); });
    else if (auto *sb = qobject_cast<QSpinBox *>(c))
        connect(sb, &QSpinBox::valueChanged, sb, [h] { h(); });
    else if (auto *ds = qobject_cast<QDoubleSpinBox *>(c))
        connect(ds, &QDoubleSpinBox::valueChanged, ds, [h] { h(); });
    else if (auto *sl = qobject_cast<QAbstractSlider *>(c))
        connect(sl, &QAbstractSlider::valueChanged, sl, [h] { h(); });
    else if (auto *cw = qobject_cast<QCalendarWidget *>(c))
        connect(cw, &QCalendarWidget::selectionChanged, cw, [h] { h(); });
    else
        qFatal("%s: %s has no Change event", qPrintable(name()), qPrintable(c->objectName()));
}

void Form::onDblClick(QWidget *c, std::function<void()> handler) { m_handlers[c].dblClick = std::move(handler); }
void Form::onGotFocus(QWidget *c, std::function<void()> handler) { m_handlers[c].gotFocus = std::move(handler); }
void Form::onLostFocus(QWidget *c, std::function<void()> handler) { m_handlers[c].lostFocus = std::move(handler); }
void Form::onValidate(QWidget *c, std::function<void(bool &)> handler) { m_handlers[c].validate = std::move(handler); }
void Form::onKeyPress(QWidget *c, std::function<void(int &)> handler) { m_handlers[c].keyPress = std::move(handler); }
void Form::onKeyDown(QWidget *c, std::function<void(int &, Qt::KeyboardModifiers)> handler)
{
    m_handlers[c].keyDown = std::move(handler);
}

} // namespace forms
