// The contract between the main window's commands and the program's real
// windows: every member a command sets or reads is declared by its window
// (Q_PROPERTY), every control it names exists. It walks the whole command
// table over every window the program registers, so a window is checked
// the day it is registered.

#include "app/frmReportViewer.h"
#include "app/frmReportViewervbModal.h"
#include "platform/db/Connection.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/flexgrid/FlexGrid.h"
#include "tests/support/Testing.h"
#include "program/ProgramWindows.h"
#include "program/commands/MainCommands.h"
#include "tests/support/FixtureDatabase.h"

#include <QFile>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <QWindow>

#include <optional>

using namespace commands;

// A window class of the program's kind (its own meta-object, registered
// under its class name) that keeps only part of its contract.
class frmContractProbe : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString FormType MEMBER FormType)
public:
    QString FormType;

protected:
    void build() override { add<QGroupBox>("fraPresent", 0, 0, 1000, 1000); }
};

// The window a clerk opens the others from.
class frmOwnerHost : public forms::Form {
    Q_OBJECT
protected:
    void build() override
    {
        setCaption(QStringLiteral("Host"));
        setClientSize(4000, 2000);
        add<QLineEdit>("txtHere", 120, 120, 2000, 300);
    }
};

// A main window as the program's: it holds the child-window area.
class frmMdiHost : public forms::Form {
    Q_OBJECT
protected:
    QWidget *createWindow() override { return new QMainWindow(nullptr); }
    void build() override
    {
        setCaption(QStringLiteral("Main"));
        setClientSize(12000, 8000);
        auto *area = new QMdiArea;
        static_cast<QMainWindow *>(window())->setCentralWidget(area);
        setMdiArea(area);
    }
};

namespace {

// Every window class the command table opens (the additional-reports
// window's commands too, and what hand-written commands need), with the
// command variant that opens it (none for a needed window), and the
// windows the program opens from those: the ledger, the refund voucher,
// the report viewers.
QList<std::pair<QString, std::optional<Variant>>> openedWindows()
{
    QList<std::pair<QString, std::optional<Variant>>> out;
    QSet<QString> seen;
    auto add = [&](const QString &name, std::optional<Variant> v) {
        if (!name.isEmpty() && !seen.contains(name)) {
            seen << name;
            out.append({name, std::move(v)});
        }
    };
    for (const QList<Command> *table : {&CommandTable(), &AdditionalReportCommands()})
        for (const Command &c : *table) {
            for (const Variant &v : c.variants)
                if (v.show != ShowMode::None)
                    add(v.target, v);
            for (const QString &n : c.needs)
                add(n, std::nullopt);
        }
    for (const char *n : {"frmPatientsLedger", "frmRefundVoucher", "frmReportViewer", "frmReportViewervbModal"})
        add(QString::fromLatin1(n), std::nullopt);
    return out;
}

QString controlName(const QString &name)
{
    static const QRegularExpression element(QStringLiteral("^(\\w+)\\((\\d+)\\)$"));
    const auto m = element.match(name);
    return m.hasMatch() ? forms::elementName(m.captured(1), m.captured(2).toInt()) : name;
}

struct Tally {
    int commands = 0;
    int properties = 0;
    int controls = 0;
    QSet<QString> windows;
    QStringList problems;
};

// Checks one window against the steps a command applies to it.
void checkSteps(const QString &command, const QString &target, const QList<Step> &steps, Tally &t)
{
    forms::Form *f = forms::form(target);
    if (!f)
        return;
    if (!IsRealWindow(*f)) {
        t.problems << QStringLiteral("%1: %2 is registered as a %3").arg(command, target, f->metaObject()->className());
        return;
    }
    t.windows << target;
    for (const Step &s : steps) {
        if (s.kind == StepKind::Property) {
            ++t.properties;
            if (f->metaObject()->indexOfProperty(s.name.toLatin1().constData()) < 0)
                t.problems << QStringLiteral("%1: %2 has no property %3").arg(command, target, s.name);
        } else if (s.touchesControl() && !s.name.isEmpty()) {
            ++t.controls;
            bool present = false;
            try {
                present = f->hasControl(controlName(s.name)); // loads the window
            } catch (const std::exception &e) {
                t.problems << QStringLiteral("%1: %2 does not load: %3").arg(command, target, QString::fromUtf8(e.what()));
                return;
            }
            if (!present)
                t.problems << QStringLiteral("%1: %2 has no control %3").arg(command, target, s.name);
        }
    }
}

void checkMembers(const QString &command, const QStringList &members, Tally &t)
{
    for (const QString &m : members) {
        const QString target = m.section(QLatin1Char('.'), 0, 0);
        checkSteps(command, target, {Step{StepKind::Property, m.section(QLatin1Char('.'), 1)}}, t);
    }
}

Tally checkTable(const QList<Command> &table)
{
    Tally t;
    for (const Command &c : table) {
        const int before = t.properties + t.controls;
        const int windowsBefore = int(t.windows.size());
        for (const Variant &v : c.variants)
            checkSteps(c.name + (v.client.isEmpty() ? QString() : QLatin1Char('/') + v.client), v.target, v.steps, t);
        checkMembers(c.name, c.members, t);
        for (const QString &w : c.needs)
            if (forms::form(w))
                checkSteps(c.name, w, {}, t);
        if (t.properties + t.controls > before || t.windows.size() > windowsBefore)
            ++t.commands;
    }
    return t;
}

// Why the control with the focus is no place to start typing; "" when it is.
QString focusProblem(QWidget *w)
{
    if (!w)
        return QStringLiteral("no control has the focus");
    QWidget *named = w;
    while (named->objectName().isEmpty() && named->parentWidget())
        named = named->parentWidget();
    const QString n = named->objectName();
    if (!w->isEnabled())
        return n + QStringLiteral(" is disabled");
    if (!w->isVisible())
        return n + QStringLiteral(" is hidden");
    const auto *e = qobject_cast<QLineEdit *>(w);
    const auto *p = qobject_cast<QPlainTextEdit *>(w);
    const auto *t = qobject_cast<QTextEdit *>(w);
    if ((e && e->isReadOnly()) || (p && p->isReadOnly()) || (t && t->isReadOnly()))
        return n + QStringLiteral(" is read-only");
    if (qobject_cast<QTabBar *>(w))
        return n + QStringLiteral(" opens on its tab strip");
    return QString();
}

// Loads and shows WINDOW at the size it opens at, after its grids have fitted
// their columns; null (and WHY) for a window that cannot be judged so.
forms::Form *openAtFirstSize(const QString &window, QString &why)
{
    forms::Form *f = forms::form(window);
    if (!f || QByteArray(f->metaObject()->className()) != window.toLatin1()) {
        why = QStringLiteral("a stand-in of another test");
        return nullptr;
    }
    f->load();
    if (!f->isLoaded()) {
        why = QStringLiteral("refuses to open without its hand-over values");
        return nullptr;
    }
    f->show();
    if (!QTest::qWaitForWindowExposed(f->window(), 2000) || !f->isLoaded()) {
        if (f->isLoaded())
            f->unload();
        why = QStringLiteral("closed itself at its first show");
        return nullptr;
    }
    if (f->window()->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        f->unload();
        why = QStringLiteral("fills whatever screen it opens on");
        return nullptr;
    }
    QApplication::processEvents(); // the grids fit their columns after the events in hand
    return f;
}

// A caption as it is shown: without its mnemonic marks ("&&" shows "&").
QString withoutMnemonic(QString text)
{
    text = text.trimmed();
    text.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// The outermost composite control (the editable grid) WIDGET lies in, or null.
QWidget *compositeOf(QWidget *widget, const QWidget *root)
{
    QWidget *found = nullptr;
    for (QWidget *p = widget->parentWidget(); p && p != root; p = p->parentWidget())
        if (p->property(forms::CompositeProp).toBool())
            found = p;
    return found;
}

// Grids that list more columns than their window is wide (a person's whole
// record, a charge line's every column) scroll by design.
QStringList gridsScrollingSideways(const QString &window, QWidget *root)
{
    static const QSet<QString> wideByDesign{
        QStringLiteral("frmCoMakerEntry.mshFileValue"), // eleven columns of a co-maker's record
        QStringLiteral("frmPromisory.grdMaker"),        // the maker's and the employer's record
        QStringLiteral("frmPackageEntry.grdPackage"),   // ten columns of a charge line each
        QStringLiteral("frmPackageEntry.MSHFlexGrid1"),
    };
    QStringList scrolled;
    for (FlexGrid *g : root->findChildren<FlexGrid *>()) {
        if (!g->isVisible())
            continue;
        // A grid inside a composite control goes by the control's name.
        QWidget *composite = compositeOf(g, root);
        const QString key = window + QLatin1Char('.') + (composite ? composite : g)->objectName();
        if (g->horizontalScrollBar()->isVisible() && !wideByDesign.contains(key))
            scrolled << QStringLiteral("%1 (%2 pixels too wide)").arg(key).arg(g->horizontalScrollBar()->maximum());
    }
    return scrolled;
}

QStringList controlsPastTheirFrame(const QString &, QWidget *root)
{
    QStringList cut;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        QWidget *p = w->parentWidget();
        if (!w->isVisible() || w->isWindow() || !p || w->objectName().isEmpty()
            || w->objectName().startsWith(QLatin1String("qt_")) || p->objectName().startsWith(QLatin1String("qt_"))
            || qobject_cast<QAbstractScrollArea *>(p) || compositeOf(w, root))
            continue; // Qt's own parts, what scrolls inside a view, a composite's inner parts
        if (p->rect().contains(w->geometry()))
            continue;
        // A control wholly beyond the edge waits for the window to widen;
        // until then Tab must not lead there, out of sight.
        if (!p->rect().intersects(w->geometry())) {
            if (w->isEnabled() && (w->focusPolicy() & Qt::TabFocus || !w->findChildren<QWidget *>().isEmpty()))
                cut << QStringLiteral("%1 lies out of sight in %2 yet takes Tab").arg(w->objectName(), p->objectName());
            continue;
        }
        cut << QStringLiteral("%1 reaches %2,%3 in %4 of %5x%6")
                   .arg(w->objectName())
                   .arg(w->geometry().right())
                   .arg(w->geometry().bottom())
                   .arg(p->objectName())
                   .arg(p->width())
                   .arg(p->height());
    }
    return cut;
}

QString cutCaption(const QWidget *w, const QString &shown, int room, int needed)
{
    return QStringLiteral("%1 \"%2\" (%3 of %4 pixels)").arg(w->objectName(), shown).arg(room).arg(needed);
}

QStringList captionsCut(const QString &, QWidget *root)
{
    QStringList cut;
    for (QLabel *l : root->findChildren<QLabel *>()) {
        const QString shown = withoutMnemonic(l->text());
        if (!l->isVisible() || l->wordWrap() || l->objectName().isEmpty() || Qt::mightBeRichText(l->text())
            || shown.isEmpty())
            continue;
        const QFontMetrics fm(l->font());
        int room = l->contentsRect().width() - 2 * l->margin();
        if (l->indent() > 0)
            room -= l->indent();
        else if (l->indent() < 0 && l->frameWidth() > 0)
            room -= fm.horizontalAdvance(QLatin1Char('x')) / 2;
        if (const int needed = fm.horizontalAdvance(shown); needed > room)
            cut << cutCaption(l, shown, room, needed);
    }
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>()) {
        const QString shown = withoutMnemonic(b->text());
        if (!b->isVisible() || b->objectName().isEmpty() || shown.isEmpty())
            continue;
        int needed = 0;
        if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b)) {
            needed = b->sizeHint().width(); // its box, the gap and the caption
        } else if (qobject_cast<QPushButton *>(b)) {
            // The caption (and icon) inside the button's frame.
            QStyleOptionButton o;
            o.initFrom(b);
            needed = b->fontMetrics().horizontalAdvance(shown) + (b->icon().isNull() ? 0 : b->iconSize().width() + 4)
                     + 2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, b);
        }
        if (needed > b->width())
            cut << cutCaption(b, shown, b->width(), needed);
    }
    return cut;
}

// Opens the row's window at its first size and fails with what CHECK finds.
void checkAtFirstSize(QStringList (*check)(const QString &, QWidget *))
{
    QFETCH(QString, window);
    forms::ScriptedUi ui;
    forms::ModalScript modal;
    QString skip;
    forms::Form *f = openAtFirstSize(window, skip);
    if (!f)
        QSKIP(qPrintable(skip));
    const QStringList found = check(window, f->window());
    f->unload();
    forms::resetForms();
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral(", "))));
}

} // namespace

class TestCommandContract : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        registerProgramWindows();
        // The windows' loads read the database: the small report fixture.
        QVERIFY(testsupport::openAppFixture(m_dir.filePath(QStringLiteral("contract.db"))));
    }

    void cleanupTestCase()
    {
        forms::resetForms();
        SharedConnectionPtr().reset();
    }

    // Every command of the table over every registered real window.
    void everyCommandMatchesItsWindow()
    {
        forms::ScriptedUi ui; // a window's load may ask or tell
        forms::ModalScript modal;
        QList<Command> table = CommandTable();
        // The additional-reports window's commands keep the same contract.
        for (Command c : AdditionalReportCommands()) {
            c.name = QStringLiteral("frmAdditionalReports.") + c.name;
            table << c;
        }
        // frmAging's layout for the summary of accounts is a command's too.
        Command aging;
        aging.name = QStringLiteral("InitializefrmAging");
        aging.variants = {Variant{QString(), QStringLiteral("frmAging"), InitializefrmAgingSteps(), ShowMode::None}};
        table << aging;
        // The search list hands the selected admission over to the ledger.
        Command ledger;
        ledger.name = QStringLiteral("OpenLedgerForSelected");
        ledger.members = {QStringLiteral("frmPatientsLedger.HospNum"), QStringLiteral("frmPatientsLedger.AdmissionNumber"),
                          QStringLiteral("frmPatientsLedger.AccountNum")};
        table << ledger;

        const Tally t = checkTable(table);
        QStringList windows(t.windows.begin(), t.windows.end());
        windows.sort();
        qInfo().noquote() << QStringLiteral("Checked %1 of %2 commands against %3 real windows (%4 properties, %5 controls): %6")
                                 .arg(t.commands)
                                 .arg(table.size())
                                 .arg(windows.size())
                                 .arg(t.properties)
                                 .arg(t.controls)
                                 .arg(windows.join(QStringLiteral(", ")));
        QVERIFY2(t.problems.isEmpty(), qPrintable(t.problems.join(QLatin1Char('\n'))));
        forms::resetForms();
    }

    // A grid at its window's first size shows its columns whole without a
    // sideways scroll bar: the widths a window draws leave room for the
    // upright scroll bar and the headings.
    void noGridScrollsSideways_data()
    {
        QTest::addColumn<QString>("window");
        for (const QString &name : forms::registeredForms())
            QTest::newRow(qPrintable(name)) << name;
    }
    void noGridScrollsSideways() { checkAtFirstSize(gridsScrollingSideways); }

    // No control of a window reaches past the edge of the frame (or the
    // window) it stands in: its far end would be cut off. One that lies
    // wholly beyond it (shown when the window widens) takes no Tab.
    void noControlPastItsFrame_data() { noGridScrollsSideways_data(); }
    void noControlPastItsFrame() { checkAtFirstSize(controlsPastTheirFrame); }

    // Every caption a window shows is whole: a label or button narrower
    // than its text cuts the end off ("UnAllocated Amount" without its colon).
    void noCaptionCut_data() { noGridScrollsSideways_data(); }
    void noCaptionCut() { checkAtFirstSize(captionsCut); }

    // Every window of the program fits a 1366x768 screen with its title bar
    // and a desktop panel (about 64 lines between them).
    void everyWindowFitsASmallScreen()
    {
        forms::ScriptedUi ui;
        forms::ModalScript modal;
        QStringList tooBig;
        for (const QString &name : forms::registeredForms()) {
            forms::Form *f = forms::form(name);
            if (!f || QByteArray(f->metaObject()->className()) != name.toLatin1())
                continue; // a stand-in of another test
            const QSize size = f->window()->size();
            if (size.width() > 1366 || size.height() > 768 - 64)
                tooBig << QStringLiteral("%1 %2x%3").arg(name).arg(size.width()).arg(size.height());
            f->unload();
        }
        QVERIFY2(tooBig.isEmpty(), qPrintable(tooBig.join(QLatin1Char('\n'))));
        forms::resetForms();
    }

    // Every window opens with the focus where the clerk types first: an
    // enabled, visible box that takes typing (or a list or button), never a
    // read-only one. Windows opened here get no hand-over values.
    void everyWindowOpensInABoxToFill()
    {
        forms::ScriptedUi ui;
        forms::ModalScript modal;
        QStringList wrong, checked;
        for (const QString &name : forms::registeredForms()) {
            forms::Form *f = forms::form(name);
            if (!f || QByteArray(f->metaObject()->className()) != name.toLatin1())
                continue; // a stand-in of another test
            f->load();
            if (!f->isLoaded())
                continue; // refused to open without its hand-over values
            f->show();
            if (!QTest::qWaitForWindowActive(f->window(), 2000) || !f->isLoaded()) {
                if (f->isLoaded())
                    f->unload();
                continue;
            }
            QApplication::processEvents();
            checked << name;
            const QString problem = focusProblem(f->window()->focusWidget());
            if (!problem.isEmpty())
                wrong << QStringLiteral("%1: %2").arg(name, problem);
            f->unload();
        }
        qInfo().noquote() << QStringLiteral("Checked the first focus of %1 windows: %2")
                                 .arg(checked.size())
                                 .arg(checked.join(QStringLiteral(", ")));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
        forms::resetForms();
    }

    // Every window the commands open is owned by the window it was opened
    // from (the window manager keeps it in front of that one), and Esc
    // does what its Cancel does: here, with every question answered Yes,
    // the window closes.
    void escClosesAndOpenerOwns_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("variant"); // -1: shown without a command
        const auto windows = openedWindows();
        QSet<QString> listed;
        for (qsizetype i = 0; i < windows.size(); ++i) {
            QTest::newRow(qPrintable(windows.at(i).first)) << windows.at(i).first << int(i);
            listed << windows.at(i).first;
        }
        // The windows the others open (pickers, dialogs, entry windows).
        for (const QString &name : forms::registeredForms())
            if (!listed.contains(name) && name != QLatin1String("frmMain") && name != QLatin1String("frmOwnerHost"))
                QTest::newRow(qPrintable(name)) << name << -1;
    }
    void escClosesAndOpenerOwns()
    {
        QFETCH(QString, window);
        QFETCH(int, variant);
        forms::registerForm<frmOwnerHost>();
        const auto opened = variant >= 0 ? openedWindows().at(variant)
                                         : std::pair<QString, std::optional<Variant>>{window, std::nullopt};
        // The viewers are made afresh for each report.
        forms::Form *f = window == QLatin1String("frmReportViewer")          ? forms::newInstance<frmReportViewer>()
                         : window == QLatin1String("frmReportViewervbModal") ? forms::newInstance<frmReportViewervbModal>()
                                                                             : forms::form(window);
        QVERIFY(f);
        const bool escAsCancel = f->escAsCancel();
        forms::ScriptedUi ui;
        ui.onMessage([](const forms::MessageRequest &r) {
            return forms::answersOf(r.style.buttons).contains(forms::Answer::Yes) ? forms::Answer::Yes
                                                                                    : forms::defaultAnswer(r.style);
        });
        forms::ModalScript modal;
        auto &host = *forms::form(QStringLiteral("frmOwnerHost"));
        host.show();
        QVERIFY(QTest::qWaitForWindowActive(host.window()));
        QString owner, afterEsc = QStringLiteral("not shown");
        Qt::WindowType type = Qt::Widget; // an MDI child's widget is no window of its own
        bool fixedSize = false;
        auto check = [&](forms::Form &w) {
            if (!w.isShown())
                return;
            if (w.window()->isWindow()) {
                type = w.window()->windowType();
                fixedSize = w.window()->minimumSize() == w.window()->maximumSize();
            }
            QWindow *h = w.window()->windowHandle();
            owner = h && h->transientParent() == host.window()->windowHandle() ? QStringLiteral("host")
                    : h && h->transientParent()                                 ? h->transientParent()->title()
                                                                                : QStringLiteral("none");
            (void)QTest::qWaitForWindowActive(w.window(), 2000);
            QWidget *to = QApplication::focusWidget() && QApplication::focusWidget()->window() == w.window()
                              ? QApplication::focusWidget()
                              : w.window();
            QTest::keyClick(to, Qt::Key_Escape);
            afterEsc = w.isShown() ? QStringLiteral("still open") : QStringLiteral("closed");
        };
        modal.on(window, [&](forms::Form &w) { check(w); });
        try {
            if (opened.second) {
                RunVariant(*opened.second);
            } else {
                f->show();
            }
        } catch (const std::exception &e) {
            QSKIP(qPrintable(QStringLiteral("does not open here: ") + QString::fromUtf8(e.what())));
        }
        if (afterEsc == QLatin1String("not shown") && f->isShown())
            check(*f);
        if (afterEsc == QLatin1String("not shown")) {
            forms::resetForms();
            QSKIP("refuses to open without its hand-over values");
        }
        // The refund voucher is shown without an owner window.
        QCOMPARE(owner, f->isOwnerless() ? QStringLiteral("none") : QStringLiteral("host"));
        // An owned window is of the kind the window manager keeps in front
        // of its owner (on X11 a plain window's owner is dropped).
        if (!f->isOwnerless() && type != Qt::Widget)
            QCOMPARE(type, Qt::Dialog);
        // Only a window that lays its controls out again when resized may
        // be resized; every other window of its own keeps a fixed size (no
        // resize grip from the window manager).
        static const QStringList resizable = {QStringLiteral("frmListPicker"), QStringLiteral("frmReportPeriod"),
                                              QStringLiteral("frmReportViewer"), QStringLiteral("frmReportViewervbModal"),
                                              QStringLiteral("frmSearcher")};
        QCOMPARE(f->isResizable(), resizable.contains(window));
        if (type != Qt::Widget)
            QCOMPARE(fixedSize, !f->isResizable());
        // A work window that keeps Esc out keeps the clerk's lists; one the
        // others open may give Esc its own meaning (the patient list gives
        // the search up and closes).
        if (escAsCancel || variant >= 0)
            QCOMPARE(afterEsc, escAsCancel ? QStringLiteral("closed") : QStringLiteral("still open"));
        forms::resetForms();
    }

    // Every box and viewer opened from a window the clerk keeps open (each
    // window the commands open modelessly) belongs to that window, and that
    // window is active again when it closes. Also a box opened right after
    // another one closed: the platform then has no active window until the
    // window manager gives the focus back, and such a box went to the main
    // window, which came forward over the window in use once it closed. A
    // report viewer asked for from a window of its own is a window of its
    // own in front of it, not a child window inside the main window.
    void boxesAndViewersStayWithTheirWindow_data()
    {
        QTest::addColumn<int>("variant");
        const auto windows = openedWindows();
        for (qsizetype i = 0; i < windows.size(); ++i)
            if (windows.at(i).second && windows.at(i).second->show == ShowMode::Modeless)
                QTest::newRow(qPrintable(windows.at(i).first)) << int(i);
    }
    void boxesAndViewersStayWithTheirWindow()
    {
        QFETCH(int, variant);
        const auto opened = openedWindows().at(variant);
        forms::registerForm<frmMdiHost>();
        auto &main = *forms::form(QStringLiteral("frmMdiHost"));
        {
            forms::ScriptedUi ui; // what the window asks while it opens
            forms::ModalScript modal;
            main.show();
            QVERIFY(QTest::qWaitForWindowActive(main.window()));
            try {
                RunVariant(*opened.second);
            } catch (const std::exception &e) {
                forms::resetForms();
                QSKIP(qPrintable(QStringLiteral("does not open here: ") + QString::fromUtf8(e.what())));
            }
        }
        forms::Form *f = forms::form(opened.first);
        if (!f || !f->isShown()) {
            forms::resetForms();
            QSKIP("refuses to open without its hand-over values");
        }
        QWidget *w = f->window()->window();
        QVERIFY(QTest::qWaitForWindowActive(w));
        const auto nameOf = [&](const QWidget *owner) {
            return !owner ? QStringLiteral("none")
                   : owner->window() == w ? QStringLiteral("window")
                   : owner->window() == main.window() ? QStringLiteral("main window")
                                                       : owner->window()->windowTitle();
        };
        // Real message boxes, each answered by its default button.
        QStringList owners;
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (box->text().startsWith(QLatin1String("Box ")))
                owners << box->text() + QStringLiteral(": ") + nameOf(box->parentWidget());
            box->defaultButton() ? box->defaultButton()->click() : box->done(0);
        });
        answer.start();
        forms::MsgBox(QStringLiteral("Box 1"));
        forms::MsgBox(QStringLiteral("Box 2"), forms::Buttons::YesNo | forms::Icon::Question);
        answer.stop();
        QCOMPARE(owners, (QStringList{"Box 1: window", "Box 2: window"}));
        QTRY_COMPARE(QApplication::activeWindow(), w);

        answer.start();
        forms::MsgBox(QStringLiteral("Box 3"));
        answer.stop();
        auto *viewer = forms::newInstance<frmReportViewer>();
        viewer->setCaption(QStringLiteral("Viewer"));
        viewer->show();
        QWidget *v = viewer->window()->window();
        if (w == main.window()) {
            QCOMPARE(v, w); // from a child window of the main window: a child window too
        } else {
            QVERIFY(v != main.window());
            QVERIFY(v->windowHandle());
            QCOMPARE(v->windowHandle()->transientParent(), w->windowHandle());
            QTRY_COMPARE(QApplication::activeWindow(), v);
            QVERIFY(viewer->unload());
            QTRY_COMPARE(QApplication::activeWindow(), w);
        }
        forms::resetForms();
    }

    // The clerk's chain as it runs: the search list opened from the host,
    // the ledger from the search list's selected row (a double-click), and
    // from the ledger the certification dialog (its button) and a report
    // viewer (its print menu). Each is owned by the window it was opened
    // from, also after an earlier window of the chain has closed again.
    void openerChainOwnsEachWindow()
    {
        forms::registerForm<frmOwnerHost>();
        forms::ScriptedUi ui;
        forms::ModalScript modal;
        auto &host = *forms::form(QStringLiteral("frmOwnerHost"));
        host.show();
        QVERIFY(QTest::qWaitForWindowActive(host.window()));
        forms::Form &search = *forms::form(QStringLiteral("frmSearcher"));
        search.show();
        QVERIFY(QTest::qWaitForWindowActive(search.window()));
        // The row a search for "DELA CRUZ" lists: admission 1001, discharged.
        auto *lvw = search.window()->findChild<QTreeWidget *>(QStringLiteral("lvwLookUp"));
        QVERIFY(lvw);
        auto *row = new QTreeWidgetItem(lvw, QStringList{"0001", "1001", "DELA CRUZ, MARIA", "", "", "01/05/2020",
                                                         "01/10/2020", "", "C001"});
        lvw->setEnabled(true);
        lvw->setCurrentItem(row);
        // Who owns each window, by the name of the window that does.
        QHash<QWindow *, QString> names;
        auto ownerOf = [&](forms::Form &w) {
            QWindow *h = w.window()->windowHandle();
            QWindow *p = h ? h->transientParent() : nullptr;
            return p ? names.value(p, p->title()) : QStringLiteral("none");
        };
        names.insert(host.window()->windowHandle(), QStringLiteral("host"));
        names.insert(search.window()->windowHandle(), QStringLiteral("search list"));
        QStringList owners;
        modal.on(QStringLiteral("frmCertification"), [&](forms::Form &w) {
            owners << QStringLiteral("certification: ") + ownerOf(w);
            w.unload();
        });
        modal.on(QStringLiteral("frmReportViewervbModal"), [&](forms::Form &w) {
            owners << QStringLiteral("viewer: ") + ownerOf(w);
            w.unload();
        });
        modal.on(QStringLiteral("frmPatientsLedger"), [&](forms::Form &ledger) {
            owners << QStringLiteral("ledger: ") + ownerOf(ledger);
            names.insert(ledger.window()->windowHandle(), QStringLiteral("ledger"));
            auto *certify = ledger.window()->findChild<QToolButton *>(forms::elementName(QStringLiteral("cmdOptions"), 1));
            if (certify) {
                certify->setEnabled(true);
                certify->click();
            }
            if (auto *print = ledger.window()->findChild<QAction *>(QStringLiteral("mnuHistoryOfRoomAccomodation"))) {
                print->setEnabled(true);
                print->trigger();
            }
            ledger.unload();
        });
        const QRect r = lvw->visualItemRect(row);
        QTest::mouseDClick(lvw->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(owners, (QStringList{"ledger: search list", "certification: ledger", "viewer: ledger"}));
        forms::resetForms();
    }

    // The check itself: a registered window that lacks a property or a
    // control its command sets is reported; a stand-in is not a real window.
    void missingMemberOrControlIsReported()
    {
        forms::registerForm<frmContractProbe>();
        Command c;
        c.name = QStringLiteral("mnuProbe");
        c.variants = {Variant{QString(), QStringLiteral("frmContractProbe"),
                              {Step{StepKind::Property, QStringLiteral("FormType"), QStringLiteral("A")},
                               Step{StepKind::Property, QStringLiteral("ReportType"), QStringLiteral("X")},
                               Step{StepKind::Visible, QStringLiteral("fraPresent"), true},
                               Step{StepKind::Visible, QStringLiteral("fraMissing"), true}},
                              ShowMode::None}};
        c.members = {QStringLiteral("frmContractProbe.StartDate")};
        const Tally t = checkTable({c});
        QCOMPARE(t.commands, 1);
        QCOMPARE(t.problems, (QStringList{"mnuProbe: frmContractProbe has no property ReportType",
                                          "mnuProbe: frmContractProbe has no control fraMissing",
                                          "mnuProbe: frmContractProbe has no property StartDate"}));
        forms::resetForms();
    }

    // Run for real, such a command fails loudly instead of storing a loose
    // value the window never reads.
    void commandOnARealWindowFailsLoudly()
    {
        forms::registerForm<frmContractProbe>();
        auto &probe = static_cast<frmContractProbe &>(*forms::form(QStringLiteral("frmContractProbe")));
        const Variant v{QString(), QStringLiteral("frmContractProbe"),
                        {Step{StepKind::Property, QStringLiteral("ReportType"), QStringLiteral("X")}}, ShowMode::None};
        QVERIFY_THROWS_EXCEPTION(std::logic_error, RunVariant(v));
        QVERIFY(!probe.dynamicPropertyNames().contains("ReportType"));
        QVERIFY(!probe.isLoaded());
        const Variant ok{QString(), QStringLiteral("frmContractProbe"),
                         {Step{StepKind::Property, QStringLiteral("FormType"), QStringLiteral("A")}}, ShowMode::None};
        RunVariant(ok);
        QCOMPARE(probe.FormType, QStringLiteral("A"));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, SetMember(probe, QStringLiteral("Valid"), true));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, GetMember(probe, QStringLiteral("Valid")));
        forms::resetForms();
    }
};

QTEST_MAIN(TestCommandContract)
#include "test_command_contract.moc"
