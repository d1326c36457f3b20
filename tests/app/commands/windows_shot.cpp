// Opens every window the program registers on a small demo hospital, one
// after the other, and saves a picture of each as <folder>/<class>.png
// (not a test): windows_shot <folder>. The windows get no hand-over values,
// so they show what a window shows before its caller fills it; the other
// picture tools show windows with a visit loaded.

#include "tests/support/DemoFixture.h"
#include "tests/support/ProgramFixture.h"

#include "app/AppGlobals.h"
#include "platform/forms/Form.h"
#include "tests/support/Testing.h"
#include "program/ProgramWindows.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: windows_shot <folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    fixture::DemoFixture demo;
    demo.create();
    testsupport::openAsProgram(demo.freshCopy(), fixture::ManagerCode);
    EmployeeCode = fixture::ManagerCode;
    testsupport::wireComponents();
    registerProgramWindows();
    forms::ScriptedUi ui; // a load may ask or tell
    forms::ModalScript modal;
    int saved = 0;
    for (const QString &name : forms::registeredForms()) {
        forms::Form *f = forms::form(name);
        if (!f)
            continue;
        f->load();
        if (!f->isLoaded())
            continue; // refused to open without its hand-over values
        f->show();
        (void)QTest::qWaitForWindowExposed(f->window(), 2000);
        QTest::qWait(300);
        if (f->isLoaded() && f->window()->grab().save(out.filePath(name + QStringLiteral(".png"))))
            ++saved;
        if (f->isLoaded())
            f->unload();
    }
    std::printf("%d windows saved in %s\n", saved, qPrintable(out.path()));
    return 0;
}
