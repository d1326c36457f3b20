// Form_Activate fires on the runtime's occasions only: first show, return
// from a modal window of the program, switching back from another program;
// not when a message box (or a common dialog) closes.
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "tests/support/Testing.h"
#include "platform/forms/Ui.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace forms;

class frmLedger : public Form {
    Q_OBJECT
public:
    int activations = 0;
    int deactivations = 0;
    int gotFocus = 0;

protected:
    void build() override
    {
        onGotFocus(add<QLineEdit>("txtHospNum", 120, 120, 2000, 300), [this] { ++gotFocus; });
    }
    void Form_Activate() override { ++activations; }
    void Form_Deactivate() override { ++deactivations; }
};

class frmOther : public Form {
    Q_OBJECT
public:
    int activations = 0;

protected:
    void build() override { add<QLineEdit>("txtX", 120, 120, 2000, 300); }
    void Form_Activate() override { ++activations; }
};

// Closes the real message box that is about to open.
static void closeNextMessageBox()
{
    QTimer::singleShot(0, [] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        box->button(QMessageBox::Ok)->click();
    });
}

class TestFormsActivation : public QObject {
    Q_OBJECT
private slots:
    void init() { resetForms(); }

    void firstShowActivatesOnce()
    {
        auto &f = get<frmLedger>();
        f.show();
        QCOMPARE(f.activations, 1);
        QTest::qWait(20); // the platform's own activation arrives late
        QCOMPARE(f.activations, 1);
        QCOMPARE(activeForm(), static_cast<Form *>(&f));
        f.show(); // already the active window
        QCOMPARE(f.activations, 1);
    }

    void loadingWithoutShowDoesNotActivate()
    {
        auto &f = get<frmLedger>();
        f.load();
        QCOMPARE(f.activations, 0);
    }

    void messageBoxDoesNotReactivate()
    {
        auto &f = get<frmLedger>();
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        QCOMPARE(f.activations, 1);
        QTRY_COMPARE(f.gotFocus, 1); // the first control got the focus at the show
        closeNextMessageBox();
        QVERIFY(MsgBox(QStringLiteral("Invalid Date!"), Icon::Critical) == Answer::OK);
        // Give the window the activation back as a window manager would.
        f.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        QTest::qWait(20);
        QCOMPARE(f.activations, 1);
        // The focus came back to the box it left: no second GotFocus.
        QCOMPARE(QApplication::focusWidget(), f.window()->findChild<QLineEdit *>("txtHospNum"));
        QCOMPARE(f.gotFocus, 1);
    }

    void returnFromModalWindowActivatesOpener()
    {
        ModalScript modal;
        modal.on("frmOther", [](Form &w) { w.unload(); });
        auto &f = get<frmLedger>();
        f.show();
        QCOMPARE(f.activations, 1);
        get<frmOther>().showModal();
        QCOMPARE(get<frmOther>().activations, 1);
        QCOMPARE(f.activations, 2);
        QCOMPARE(f.deactivations, 1);
        QTest::qWait(20);
        QCOMPARE(f.activations, 2); // the platform's activation adds nothing
        get<frmOther>().showModal();
        QCOMPARE(f.activations, 3);
    }

    void messageBoxInsideModalWindowDoesNotReactivateIt()
    {
        ScriptedUi ui;
        ModalScript modal;
        int inside = -1;
        modal.on("frmOther", [&](Form &w) {
            MsgBox(QStringLiteral("Account Code does not exist..."), Icon::Critical);
            inside = static_cast<frmOther &>(w).activations;
            w.unload();
        });
        get<frmLedger>().show();
        get<frmOther>().showModal();
        QCOMPARE(inside, 1);
    }

    void switchingBackFromAnotherProgramActivates()
    {
        auto &f = get<frmLedger>();
        f.show();
        QTest::qWait(20); // let the platform's own activation settle
        const int before = f.activations;
        // A gap of a few milliseconds is a window change inside the program.
        applicationStateChanged(Qt::ApplicationInactive);
        applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(f.activations, before);
        applicationStateChanged(Qt::ApplicationInactive);
        QThread::msleep(300); // away in another program
        applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(f.activations, before + 1);
        applicationStateChanged(Qt::ApplicationActive); // no switch in between
        QCOMPARE(f.activations, before + 1);
    }

    void userSwitchingBetweenWindowsActivates()
    {
        auto &a = get<frmLedger>();
        auto &b = get<frmOther>();
        a.show();
        b.show();
        QCOMPARE(b.activations, 1);
        const int before = a.activations;
        a.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(a.window()));
        QTRY_COMPARE(a.activations, before + 1);
    }

    void unloadedWindowIsNoLongerActive()
    {
        auto &f = get<frmLedger>();
        f.show();
        QVERIFY(f.unload());
        QCOMPARE(activeForm(), nullptr);
        f.show();
        QCOMPARE(f.activations, 2);
    }
};

QTEST_MAIN(TestFormsActivation)
#include "test_forms_activation.moc"
