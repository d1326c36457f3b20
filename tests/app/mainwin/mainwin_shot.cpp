// Shows the main window for a client code on a fresh database and saves a
// picture of the screen: mainwin_shot <client> <file.png> [reports|settings]

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "app/frmUserSettings.h"
#include "platform/db/Connection.h"
#include "platform/db/SharedConnection.h"
#include "program/ProgramWindows.h"
#include "program/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMainWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

namespace {
// Sets up one user's program state by hand, shows frmMain on it and leaves the rest to timers in
// the event loop. main stores an employee and a rights row, hands the connection, user, client and
// employee code over through shared globals, and only then registers and shows the window. The
// first timer opens menus on request; the last one saves the screen and ends the loop.
class ShotUser : public ShellUser {
public:
    QString employeename() const override { return QStringLiteral("MARIA L. SANTOS"); }
    QString ServerName() const override { return QStringLiteral("zeva-demo.db"); }
    QString employeecode() const override { return QStringLiteral("1001"); }
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[2]);
    QTemporaryDir dir;
    auto cn = db::Connection::open(dir.filePath(QStringLiteral("shot.db")));
    // The rights are stored only for a user on file.
    cn->execute("Insert Into password..tbpasswordmain (employeeid, lastname, firstname, middlename, "
                               "departmentid, PasswordHash) Values ('1001', 'SANTOS', 'MARIA', 'L', '7', '!')");
    cn->execute("Billing..spBilling_SaveUserSettings '1001',1,1,1,0,0,1,1,1,1,1,0,0,0,0,0,0,0,0,0,0,0,"
                               "1,1,1,1,0,1,1,'3', 0,0,0,1");
    SharedConnectionPtr() = cn;
    setShellUser(std::make_shared<ShotUser>());
    ClientName = QString::fromLocal8Bit(argv[1]);
    EmployeeCode = QStringLiteral("1001");
    InstallTopServices();
    registerMainWindows();
    forms::Form *f = forms::form(QStringLiteral("frmMain"));
    f->show();
    const QString extra = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    if (extra == QLatin1String("settings")) {
        auto &s = forms::get<frmUserSettings>();
        s.FormType = QStringLiteral("ZEVA");
        s.show();
    }
    // The lambdas may hold main's locals by reference because app.exec() runs inside main, so the
    // locals outlive both timers.
    QTimer::singleShot(800, [&] {
        if (extra == QLatin1String("reports")) {
            QMenu *reports = f->ctl<QAction>(QStringLiteral("mnuReports"))->menu();
            reports->popup(f->window()->mapToGlobal(QPoint(300, 20)));
            QMenu *others = f->ctl<QAction>(QStringLiteral("mnuOtherS"))->menu();
            // Opens at about 1100 ms, since its place comes from the geometry of the first popup.
            // The pointers are copied because the outer lambda has returned by then.
            QTimer::singleShot(300, [=] { others->popup(reports->geometry().topRight()); });
        }
    });
    QTimer::singleShot(2000, [&] {
        // Window 0 is the whole screen; popup menus are windows of their own and would be missing
        // from a grab of the main window.
        QGuiApplication::primaryScreen()->grabWindow(0).save(file);
        QCoreApplication::exit(0);
    });
    return app.exec();
}
