// Life cycle of windows: shared instances, properties versus controls,
// load without show, modal and non-modal shows, child windows.
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Twips.h"
#include "tests/support/Testing.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QWindow>
#include <QPushButton>
#include <QTimer>
#include <QApplication>
#include <QtTest>

using namespace forms;

namespace {
QStringList g_log;
}

// A report-style window: its load step reads the selector ReportType.
class frmProbe : public Form {
    Q_OBJECT
public:
    QString ReportType;
    QString seenAtLoad = QStringLiteral("(not loaded)");
    int loads = 0;
    int resizes = 0;
    bool refuseClose = false;
    QList<UnloadMode> queryModes;

    Ctl<QLabel> lblTitle{this, "lblTitle"};
    Ctl<QLineEdit> txtName{this, "txtName"};
    Ctl<QPushButton> cmdOK{this, "cmdOK"};
    Ctl<QPushButton> cmdHide{this, "cmdHide"};

protected:
    void build() override
    {
        setClientSize(4800, 2400);
        add<QLabel>("lblTitle", "Design title", 120, 120, 3000, 285);
        add<QLineEdit>("txtName", 120, 500, 3000, 285);
        onClick(add<QPushButton>("cmdOK", "&OK", 120, 900, 1200, 375), [this] { unload(); });
        onClick(add<QPushButton>("cmdHide", "&Hide", 1400, 900, 1200, 375), [this] { hide(); });
    }
    void Form_Load() override
    {
        ++loads;
        seenAtLoad = ReportType;
        setCaption(Caption(lblTitle)); // a control access inside the load step
    }
    void Form_Resize() override { ++resizes; }
    void Form_QueryUnload(bool &Cancel, UnloadMode mode) override
    {
        queryModes << mode;
        Cancel = refuseClose;
    }
};

class frmProbeStandIn : public frmProbe {
    Q_OBJECT
};

// The first window's handler unloads it and shows the second modally.
class frmFirst : public Form {
    Q_OBJECT
public:
    Ctl<QPushButton> cmdNext{this, "cmdNext"};

protected:
    void build() override;
};

class frmSecond : public Form {
    Q_OBJECT
protected:
    void build() override { add<QLineEdit>("txtX", 0, 0, 1000, 300); }
    void Form_Unload(bool &) override { g_log << "second unloaded"; }
};

void frmFirst::build()
{
    onClick(add<QPushButton>("cmdNext", "Next", 0, 0, 1200, 375), [this] {
        unload();
        get<frmSecond>().showModal();
        g_log << "first handler done";
    });
}

class frmViewer : public Form {
    Q_OBJECT
public:
    frmViewer() : Form(FormKind::MultiInstance) {}
    QString ReportName;

protected:
    void build() override { add<QLabel>("lblReport", 0, 0, 3000, 300); }
    void Form_Load() override { setCaption(ReportName); }
};

class frmFrame : public Form {
    Q_OBJECT
public:
    QMdiArea *area = nullptr;

protected:
    QWidget *createWindow() override { return new QMainWindow; }
    void build() override
    {
        auto *mw = static_cast<QMainWindow *>(windowIfLoaded());
        area = new QMdiArea(mw);
        mw->setCentralWidget(area);
        setMdiArea(area);
    }
};

class frmChild : public Form {
    Q_OBJECT
public:
    frmChild() { setMdiChild(true); }
    QList<UnloadMode> queryModes;
    int activations = 0;

protected:
    void build() override { add<QLineEdit>("txtSearch", 0, 0, 3000, 300); }
    void Form_Activate() override { ++activations; }
    void Form_QueryUnload(bool &, UnloadMode mode) override { queryModes << mode; }
};

class frmChild2 : public frmChild {
    Q_OBJECT
};

// A window opened modally from the main window, and one opened from it.
class frmOpener : public Form {
    Q_OBJECT
protected:
    void build() override
    {
        setClientSize(7000, 4500);
        add<QLineEdit>("txtX", 120, 120, 2000, 300);
    }
};

class frmOwned : public Form {
    Q_OBJECT
protected:
    void build() override
    {
        setClientSize(3000, 1500);
        add<QLineEdit>("txtY", 120, 120, 2000, 300);
    }
};

// A window whose controls follow its size: the clerk may resize it.
class frmStretch : public Form {
    Q_OBJECT
public:
    frmStretch() { setResizable(true); }

protected:
    void build() override
    {
        setClientSize(3000, 1500);
        add<QLineEdit>("txtZ", 120, 120, 2000, 300);
    }
};

// What is wrong with W as a window owned by OWNER and centred on it
// (nothing when all is right); CENTRED false checks the owner only.
static QString ownership(QWidget *w, QWidget *owner, bool centred = true)
{
    if (!w || !owner)
        return QStringLiteral("no window");
    if (!w->windowHandle() || w->windowHandle()->transientParent() != owner->windowHandle())
        return QStringLiteral("%1 is not owned by %2").arg(w->windowTitle(), owner->windowTitle());
    if (!centred)
        return QString();
    const QPoint off = w->frameGeometry().center() - owner->frameGeometry().center();
    if (off.manhattanLength() > 4)
        return QStringLiteral("%1 is off the centre of %2 by %3,%4")
            .arg(w->windowTitle(), owner->windowTitle())
            .arg(off.x())
            .arg(off.y());
    return QString();
}

class TestFormsLifecycle : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        resetForms();
        g_log.clear();
    }

    void propertyBeforeControlAccessIsSeenByLoad()
    {
        auto &f = get<frmProbe>();
        f.ReportType = QStringLiteral("AGING");
        QVERIFY(!f.isLoaded()); // storing a property does not load
        setVisible(f.lblTitle, false); // first control access loads
        QVERIFY(f.isLoaded());
        QCOMPARE(f.seenAtLoad, QStringLiteral("AGING"));
        f.ReportType = QStringLiteral("COLLECTION");
        f.show();
        QCOMPARE(f.loads, 1);
        QCOMPARE(f.seenAtLoad, QStringLiteral("AGING"));
        QCOMPARE(f.ReportType, QStringLiteral("COLLECTION"));
        QVERIFY(!Visible(f.lblTitle)); // the change made before the show stays
    }

    void firstShowOrExplicitLoadRunsLoadOnce()
    {
        auto &f = get<frmProbe>();
        f.ReportType = QStringLiteral("A");
        f.load();
        f.load();
        QCOMPARE(f.loads, 1);
        QVERIFY(!f.isShown()); // loaded without being shown
        QCOMPARE(Text(f.txtName), QString());
        QVERIFY(f.unload());
        QVERIFY(!f.isLoaded());
        f.show();
        QCOMPARE(f.loads, 2);
        QVERIFY(f.isShown());
    }

    void propertySurvivesUnloadControlsStartFromDesign()
    {
        auto &f = get<frmProbe>();
        f.ReportType = QStringLiteral("MOVEMENT");
        setText(f.txtName, QStringLiteral("TYPED"));
        setCaption(f.lblTitle, QStringLiteral("Changed"));
        f.txtName->setEnabled(false);
        QLineEdit *before = f.txtName;
        QVERIFY(f.unload());
        QCOMPARE(f.ReportType, QStringLiteral("MOVEMENT"));
        QVERIFY(!f.isLoaded());
        QCOMPARE(Text(f.txtName), QString()); // reloads from the design
        QCOMPARE(Caption(f.lblTitle), QStringLiteral("Design title"));
        QVERIFY(f.txtName->isEnabled());
        QVERIFY(f.txtName.get() != before);
        QCOMPARE(f.loads, 2);
        QCOMPARE(f.seenAtLoad, QStringLiteral("MOVEMENT"));
    }

    void modalShowAnsweredByTest()
    {
        ModalScript modal;
        modal.on("frmProbe", [](Form &w) {
            auto &f = static_cast<frmProbe &>(w);
            QVERIFY(f.isShownModal());
            setText(f.txtName, QStringLiteral("ANSWER"));
            f.cmdHide->click(); // hides: the caller reads the result afterwards
        });
        auto &f = get<frmProbe>();
        f.showModal();
        QCOMPARE(modal.shown(), QStringList{"frmProbe"});
        QVERIFY(f.isLoaded());
        QVERIFY(!f.isShown());
        QVERIFY(!f.isShownModal());
        QCOMPARE(Text(f.txtName), QStringLiteral("ANSWER"));
    }

    // A modal window blocks the windows behind it by its modality, not only
    // by running its own event loop: clicks and keys cannot reach the opener.
    void modalWindowBlocksTheOpener()
    {
        auto &opener = get<frmSecond>();
        opener.show();
        QVERIFY(QTest::qWaitForWindowExposed(opener.window()));
        bool blocked = false;
        Qt::WindowModality modality = Qt::NonModal;
        ModalScript modal;
        modal.on("frmProbe", [&](Form &w) {
            modality = w.window()->windowModality();
            blocked = QApplication::activeModalWidget() == w.window();
            static_cast<frmProbe &>(w).cmdHide->click();
        });
        get<frmProbe>().showModal();
        QCOMPARE(modal.shown(), QStringList{"frmProbe"});
        QCOMPARE(modality, Qt::ApplicationModal);
        QVERIFY(blocked);
        // Hidden again, it blocks nothing.
        QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(nullptr));
        opener.unload();
    }

    void modalLoopEndsWhenWindowUnloadsFromItsEventLoop()
    {
        ModalScript modal;
        modal.onLoop("frmProbe", [](Form &w) {
            auto &f = static_cast<frmProbe &>(w);
            // Leave the window open; the click comes from the modal loop.
            QTimer::singleShot(0, f.cmdOK, [&f] { f.cmdOK->click(); });
        });
        get<frmProbe>().showModal();
        QVERIFY(!get<frmProbe>().isLoaded());
    }

    void handlerThatLeavesWindowOpenDoesNotHang()
    {
        ModalScript modal;
        modal.on("frmProbe", [](Form &) {});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("left frmProbe open"));
        get<frmProbe>().showModal();
        QVERIFY(!get<frmProbe>().isLoaded());
        modal.onLoop("frmProbe", [](Form &) {});
        modal.timeoutMs = 50;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("frmProbe still open after 50 ms"));
        get<frmProbe>().showModal();
        QVERIFY(!get<frmProbe>().isLoaded());
        QCOMPARE(modal.unanswered(), QStringList{"frmProbe"});
    }

    void hiddenDialogShowsAgainWithoutReload()
    {
        ModalScript modal;
        modal.on("frmProbe", [](Form &w) { static_cast<frmProbe &>(w).cmdHide->click(); });
        auto &f = get<frmProbe>();
        f.showModal();
        setText(f.txtName, QStringLiteral("KEPT"));
        f.showModal();
        QCOMPARE(f.loads, 1);
        QCOMPARE(Text(f.txtName), QStringLiteral("KEPT"));
        QCOMPARE(modal.shown().size(), 2);
    }

    void unloadOfWindowNeverLoadedDoesNothing()
    {
        auto &f = get<frmProbe>();
        QVERIFY(f.unload());
        QVERIFY(!f.isLoaded());
        QCOMPARE(f.loads, 0);
        QVERIFY(f.queryModes.isEmpty());
    }

    void unansweredModalIsClosed()
    {
        ModalScript modal;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("nothing answers the modal window frmProbe"));
        get<frmProbe>().showModal();
        QCOMPARE(modal.unanswered(), QStringList{"frmProbe"});
        QVERIFY(!get<frmProbe>().isLoaded());
    }

    void unloadSelfThenShowModalFromHandler()
    {
        ModalScript modal;
        modal.onLoop("frmFirst", [](Form &w) {
            auto &f = static_cast<frmFirst &>(w);
            QTimer::singleShot(0, f.cmdNext, [&f] { f.cmdNext->click(); });
        });
        modal.onLoop("frmSecond", [](Form &w) {
            g_log << "second shown";
            QVERIFY(!get<frmFirst>().isLoaded());
            QTimer::singleShot(0, w.window(), [&w] { w.unload(); });
        });
        get<frmFirst>().showModal();
        g_log << "caller returned";
        QCOMPARE(g_log, (QStringList{"second shown", "second unloaded", "first handler done", "caller returned"}));
        QVERIFY(!get<frmFirst>().isLoaded());
        QVERIFY(!get<frmSecond>().isLoaded());
        QCOMPARE(modal.shown(), (QStringList{"frmFirst", "frmSecond"}));
    }

    void showingOpenWindowBringsItForward()
    {
        auto &f = get<frmProbe>();
        f.show();
        setText(f.txtName, QStringLiteral("KEEP"));
        f.show();
        QCOMPARE(f.loads, 1);
        QCOMPARE(Text(f.txtName), QStringLiteral("KEEP"));
    }

    void modalRequestOfOpenNonModalWindowReturns()
    {
        ModalScript modal;
        auto &f = get<frmProbe>();
        f.show();
        f.showModal(); // must neither block nor end the program
        QVERIFY(modal.shown().isEmpty());
        QVERIFY(f.isShown());
        QVERIFY(!f.isShownModal());
        QCOMPARE(f.loads, 1);
    }

    void closeBoxAsksQueryUnloadWhichMayCancel()
    {
        auto &f = get<frmProbe>();
        f.show();
        f.refuseClose = true;
        QVERIFY(!f.window()->close());
        QVERIFY(f.isShown());
        QVERIFY(!f.unload());
        QVERIFY(f.isLoaded());
        f.refuseClose = false;
        f.window()->close();
        QVERIFY(!f.isLoaded());
        QCOMPARE(f.queryModes, (QList<UnloadMode>{UnloadMode::ControlMenu, UnloadMode::Code, UnloadMode::ControlMenu}));
    }

    void resizeEventFires()
    {
        auto &f = get<frmProbe>();
        f.show();
        const int before = f.resizes;
        f.resize(6000, 4000);
        QVERIFY(f.resizes > before);
        QCOMPARE(f.width(), 6000);
    }

    // A window of a fixed layout keeps its designed size, shown plainly or
    // modally: the window manager gets the same least and most size (so
    // it draws no resize grip) and no maximise button; the window's own
    // code still resizes it, and it stays fixed at the new size. A
    // resizable window gets neither limit.
    void fixedUnlessResizable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<bool>("fixed");
        QTest::newRow("fixed layout") << "frmOwned" << false << true;
        QTest::newRow("fixed layout, modal") << "frmOwned" << true << true;
        QTest::newRow("resizable") << "frmStretch" << false << false;
    }

    void fixedUnlessResizable()
    {
        QFETCH(QString, name);
        QFETCH(bool, modal);
        QFETCH(bool, fixed);
        registerForm<frmOwned>();
        registerForm<frmStretch>();
        Form *f = form(name);
        QVERIFY(f);
        const QSize designed(twipsToPixelsX(3000), twipsToPixelsY(1500));
        QString seen;
        auto look = [&](Form &w) {
            QWidget *t = w.window();
            const bool min = t->minimumSize() == designed, max = t->maximumSize() == designed;
            seen = QStringLiteral("%1x%2 min %3 max %4 maximise %5")
                       .arg(t->width())
                       .arg(t->height())
                       .arg(min)
                       .arg(max)
                       .arg(bool(t->windowFlags() & Qt::WindowMaximizeButtonHint));
            // The clerk drags the border: a fixed window stays as it is.
            t->resize(designed.width() + 80, designed.height() + 60);
            seen += QStringLiteral(" dragged %1x%2").arg(t->width()).arg(t->height());
            // The window's own code makes it taller.
            w.setHeight(2000);
            seen += QStringLiteral(" code %1 min %2").arg(t->height()).arg(t->minimumHeight() == t->maximumHeight());
            w.unload();
        };
        if (modal) {
            ModalScript script;
            script.on(name, look);
            f->showModal();
        } else {
            f->show();
            look(*f);
        }
        const int tall = twipsToPixelsY(2000);
        const QString want = fixed ? QStringLiteral("%1x%2 min 1 max 1 maximise 0 dragged %1x%2 code %3 min 1")
                                         .arg(designed.width())
                                         .arg(designed.height())
                                         .arg(tall)
                                   : QStringLiteral("%1x%2 min 0 max 0 maximise 1 dragged %3x%4 code %5 min 0")
                                         .arg(designed.width())
                                         .arg(designed.height())
                                         .arg(designed.width() + 80)
                                         .arg(designed.height() + 60)
                                         .arg(tall);
        QCOMPARE(seen, want);
    }

    void registryByNameAndStandIn()
    {
        QCOMPARE(form("frmNoSuchWindow"), nullptr);
        registerForm<frmProbe>();
        Form *byName = form("frmProbe");
        QVERIFY(byName);
        QCOMPARE(byName, static_cast<Form *>(&get<frmProbe>()));
        QCOMPARE(byName->name(), QStringLiteral("frmProbe"));
        QVERIFY(!byName->isLoaded()); // created on first reference, not loaded

        auto *standIn = new frmProbeStandIn;
        setStandIn("frmProbe", standIn);
        QCOMPARE(form("frmProbe"), static_cast<Form *>(standIn));
        QCOMPARE(&get<frmProbe>(), static_cast<frmProbe *>(standIn));
        QCOMPARE(standIn->name(), QStringLiteral("frmProbe"));
    }

    void multiInstanceWindowGetsNewInstancePerShow()
    {
        QPointer<frmViewer> a = newInstance<frmViewer>();
        QPointer<frmViewer> b = newInstance<frmViewer>();
        QVERIFY(a != b);
        a->ReportName = QStringLiteral("One");
        b->ReportName = QStringLiteral("Two");
        a->show();
        b->show();
        QCOMPARE(a->caption(), QStringLiteral("One"));
        QCOMPARE(b->caption(), QStringLiteral("Two"));
        QVERIFY(a->unload());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(a.isNull()); // gone after it unloaded
        QVERIFY(b && b->isShown());
        delete b.data();
    }

    void childWindowsLiveInTheMainWindow()
    {
        auto &frame = get<frmFrame>();
        frame.show();
        auto &child = get<frmChild>();
        child.show();
        QCOMPARE(frame.area->subWindowList().size(), 1);
        QCOMPARE(frame.area->subWindowList().first()->widget(), child.window());
        QCOMPARE(child.activations, 1);
        child.show(); // brought forward, not added twice
        QCOMPARE(frame.area->subWindowList().size(), 1);
        QCOMPARE(child.activations, 1);
        // Switching between child windows activates the one chosen.
        auto &other = get<frmChild2>();
        other.show();
        QCOMPARE(other.activations, 1);
        child.show();
        QCOMPARE(child.activations, 2);
        QVERIFY(other.unload());
        // Unloading the main window unloads its children first.
        QVERIFY(frame.unload());
        QVERIFY(!child.isLoaded());
        QCOMPARE(child.queryModes, QList<UnloadMode>{UnloadMode::MdiParent});
        QCOMPARE(Form::mdiArea(), nullptr);
    }

    // The first window of all (the log-in, before any other window is up)
    // has no owner: it opens centred on its screen, not in a corner; shown
    // modally or not.
    void firstWindowCentredOnTheScreen_data()
    {
        QTest::addColumn<bool>("modal");
        QTest::newRow("shown") << false;
        QTest::newRow("shown modally") << true;
    }
    void firstWindowCentredOnTheScreen()
    {
        QFETCH(bool, modal);
        auto &f = get<frmOwned>();
        QPoint offCentre(-1, -1);
        auto measure = [&](Form &w) {
            const QRect screen = w.window()->screen()->availableGeometry();
            offCentre = w.window()->geometry().center() - screen.center();
            w.unload();
        };
        if (modal) {
            ModalScript script;
            script.on("frmOwned", measure);
            f.showModal();
        } else {
            f.show();
            QVERIFY(QTest::qWaitForWindowExposed(f.window()));
            measure(f);
        }
        // Within half a title bar of the centre (the bar is counted above a
        // window not yet framed).
        QVERIFY2(offCentre.manhattanLength() <= 30, qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
    }

    // Every window and message box opened from a window belongs to it and
    // opens centred on it: a modal window over the main window, a modal
    // window over that one, a message box over it. A window shown again
    // after the window it was last opened from has closed belongs to the
    // window it is opened from now, not the hidden one.
    void dialogsOwnedAndCentredOnTheirOpener()
    {
        auto &frame = get<frmFrame>();
        frame.show();
        QWidget *main = frame.window();
        main->setWindowTitle(QStringLiteral("main"));
        const QRect screen = main->screen()->availableGeometry();
        main->setGeometry(screen.adjusted(40, 30, -200, -100)); // off the screen's centre
        QVERIFY(QTest::qWaitForWindowExposed(main));
        auto &opener = get<frmOpener>();
        auto &owned = get<frmOwned>();
        opener.setCaption(QStringLiteral("opener"));
        owned.setCaption(QStringLiteral("owned"));
        QStringList wrong;
        ModalScript modal;
        modal.on("frmOpener", [&](Form &w) {
            wrong << ownership(w.window(), main);
            owned.showModal();
            // A message box: the real one, answered when it shows.
            QTimer::singleShot(0, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box) {
                    wrong << QStringLiteral("no message box");
                    return;
                }
                box->setWindowTitle(QStringLiteral("box"));
                wrong << (box->parentWidget() == w.window() ? QString() : QStringLiteral("box without its parent"));
                wrong << ownership(box, w.window());
                box->accept();
            });
            QTimer::singleShot(5000, [] { // never hang on a box not found
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                    box->reject();
            });
            MsgBox(QStringLiteral("Whose box?"));
            w.hide();
        });
        modal.on("frmOwned", [&](Form &w) {
            wrong << ownership(w.window(), opener.window());
            w.hide();
        });
        opener.showModal();
        QCOMPARE(modal.shown(), (QStringList{"frmOpener", "frmOwned"}));
        // Shown again from the main window while its earlier owner is hidden.
        QVERIFY(opener.isLoaded() && !opener.isShown());
        owned.show();
        wrong << ownership(owned.window(), main, false);
        wrong.removeAll(QString());
        QCOMPARE(wrong, QStringList());
        owned.unload();
        opener.unload();
        QVERIFY(frame.unload());
    }

    void childWindowCloseBoxUnloadsIt()
    {
        auto &frame = get<frmFrame>();
        frame.show();
        auto &child = get<frmChild>();
        child.show();
        QMdiSubWindow *sub = frame.area->subWindowList().first();
        sub->close();
        QVERIFY(!child.isLoaded());
        QCOMPARE(child.queryModes, QList<UnloadMode>{UnloadMode::ControlMenu});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(frame.area->subWindowList().size(), 0);
        child.show(); // a new load makes a new child window
        QCOMPARE(frame.area->subWindowList().size(), 1);
    }
};

QTEST_MAIN(TestFormsLifecycle)
#include "test_forms_lifecycle.moc"
