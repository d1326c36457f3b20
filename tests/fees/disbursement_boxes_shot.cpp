// Pictures of the disbursement window in use in front of the full-screen
// main window, with real message boxes and a report viewer opened from it:
// the box over the window, the window after the box, the viewer over the
// window and the window after the viewer. Prints which window was active
// after each:
// disbursement_boxes_shot <folder>
// Run it under a window manager to see what the clerk sees.

#include "tests/fees/DisbursementFixture.h"

#include "app/AppGlobals.h"
#include "app/frmReportViewer.h"
#include "fees/FeeForms.h"
#include "fees/frmPerDoctorPerOR.h"
#include "lookup/ctlGrid.h"
#include "program/ProgramWindows.h"
#include "tests/support/Testing.h"
#include "program/commands/MainCommands.h"
#include "program/frmMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

namespace {

QString folder;
const QWidget *mainWindow = nullptr;
const QWidget *workWindow = nullptr;

// The disbursement window has no caption of its own: named here.
QString nameOf(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(none)");
    w = w->window();
    return w == workWindow ? QStringLiteral("the disbursement window")
           : w == mainWindow ? QStringLiteral("the main window")
                             : w->windowTitle();
}

void grab(const QString &name)
{
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + name);
}

QString active() { return nameOf(QApplication::activeWindow()); }

// Pictures the next message box while it is open, then answers it by its
// default button.
void answerNextBox(const QString &name)
{
    auto *poll = new QTimer;
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, [poll, name] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->stop();
        poll->deleteLater();
        QTimer::singleShot(500, [box, name] {
            grab(name);
            QTextStream(stdout) << name << ": \"" << box->text() << "\" owned by " << nameOf(box->parentWidget()) << "\n";
            box->defaultButton() ? box->defaultButton()->click() : box->reject();
        });
    });
    poll->start();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    folder = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    QString file;
    if (!disbfixture::openHospital(dir.filePath(QStringLiteral("shot.db")), file))
        return 1;
    ClientName = QStringLiteral("KQF");
    InstallTopServices();
    registerMainWindows();
    registerDisbursementForms();
    forms::Form &main = *forms::form(QStringLiteral("frmMain"));
    main.show();
    mainWindow = main.window();
    frmPerDoctorPerOR *f = nullptr;
    frmReportViewer *viewer = nullptr;
    QTimer::singleShot(1000, [&] {
        commands::RunMainCommand(QStringLiteral("mnuSummary"));
        f = &forms::get<frmPerDoctorPerOR>();
        workWindow = f->window()->window();
        for (int i = 0; i < 6; i += 2) {
            f->dtpReportDate(i)->setDate(QDate(2026, 11, 1));
            f->dtpReportDate(i + 1)->setDate(QDate(2026, 11, 30));
        }
        f->SSTab1->setCurrentIndex(1);
        {
            forms::ScriptedUi quiet; // what listing may say
            f->cmdGenerate->click();
        }
        f->ctlCard->setRow(1);
    });
    QTimer::singleShot(2500, [&] {
        QTextStream(stdout) << "before: " << active() << "\n";
        answerNextBox(QStringLiteral("disbursement-box.png"));
        f->ctl<QPushButton>(QStringLiteral("cmdOption3"))->click(); // Exclude Row
    });
    QTimer::singleShot(4500, [&] {
        grab(QStringLiteral("disbursement-after-box.png"));
        QTextStream(stdout) << "after the box: " << active() << "\n";
        viewer = forms::newInstance<frmReportViewer>();
        viewer->setCaption(QStringLiteral("P. S. Disbursements"));
        viewer->show();
    });
    QTimer::singleShot(6000, [&] {
        grab(QStringLiteral("disbursement-viewer.png"));
        QTextStream(stdout) << "viewer: " << active() << "\n";
        viewer->unload();
    });
    QTimer::singleShot(7500, [&] {
        grab(QStringLiteral("disbursement-after-viewer.png"));
        QTextStream(stdout) << "after the viewer: " << active() << "\n";
        QCoreApplication::exit(0);
    });
    return app.exec();
}
