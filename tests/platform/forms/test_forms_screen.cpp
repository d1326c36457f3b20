// A window that starts maximised on a desktop without a window manager (a
// virtual X server, a bare kiosk session), where nothing honours the
// request: Qt's minimal platform ignores window states the same way.
#include "platform/forms/Form.h"
#include "tests/support/Testing.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QtTest>

using namespace forms;

// Designed at 800x560 pixels (12000x8400 twips), as the main window is:
// larger than the minimal platform's screen (240x320).
class frmBig : public Form {
    Q_OBJECT
protected:
    void build() override
    {
        setClientSize(12000, 8400);
        add<QLineEdit>("txtHere", 120, 120, 2000, 300);
    }
};

class TestFormsScreen : public QObject {
    Q_OBJECT
private slots:
    void init() { resetForms(); }

    void startState_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("asked to start maximised") << true;
        QTest::newRow("no start state") << false;
    }

    void startState()
    {
        QFETCH(bool, maximised);
        auto &f = get<frmBig>();
        if (maximised)
            f.setStartState(Qt::WindowMaximized);
        f.show();
        QWidget *w = f.window();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QRect free = w->screen()->availableGeometry();
        // The screen's free area itself, or the designed size, untouched.
        const QSize expected = maximised ? free.size() : QSize(800, 560);
        QCOMPARE(w->size(), expected);
        QVERIFY(f.unload());
    }
};

int main(int argc, char **argv)
{
    // Before the application: the test's own platform, not the offscreen
    // one the runner sets (that one maximises by itself).
    qputenv("QT_QPA_PLATFORM", "minimal");
    QApplication app(argc, argv);
    TestFormsScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_forms_screen.moc"
