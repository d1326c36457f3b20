// Shows the main window on a fresh demo hospital, searches as a clerk
// would, and saves a picture of the whole screen:
//
//   searchshot <file.png> [search text] [--window WxH]
//
// Without --window the main window fills the screen (maximised); with it,
// the window has that size, centred. Meant for a virtual X server.

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "demo/DemoData.h"
#include "lookup/search/SearchForms.h"
#include "lookup/search/frmSearcher.h"
#include "platform/db/Connection.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "program/AppIcon.h"
#include "program/ProgramWindows.h"
#include "program/frmMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {
class ShotUser : public ShellUser {
public:
    QString id;
    QString employeename() const override { return QStringLiteral("MARIA L. SANTOS"); }
    QString ServerName() const override
    {
        return QStringLiteral("/home/clerk/.local/share/ZEVA/ZEVA Patient Accounts Receivable/zeva-demo.db");
    }
    QString employeecode() const override { return id; }
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    InstallAppIcon();
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: searchshot <file.png> [search text] [--window WxH]\n");
        return 2;
    }
    const QString file = args.value(0);
    QString text = QStringLiteral("SANTOS");
    QSize windowSize;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--window") && i + 1 < args.size()) {
            const QStringList wh = args[++i].split(QLatin1Char('x'));
            windowSize = QSize(wh.value(0).toInt(), wh.value(1).toInt());
        } else {
            text = args[i];
        }
    }

    QTemporaryDir dir;
    auto cn = db::Connection::open(dir.filePath(QStringLiteral("shot.db")));
    demo::fillDemoData(cn->session());
    const QString user = demo::demoUsers().value(0).employeeId;
    SharedConnectionPtr() = cn;
    auto shellUserPtr = std::make_shared<ShotUser>();
    shellUserPtr->id = user;
    setShellUser(shellUserPtr);
    EmployeeCode = user;

    InstallTopServices();

    registerMainWindows();
    registerSearchForms();
    forms::Form *f = forms::form(QStringLiteral("frmMain"));
    // Without --window the program sizes the window itself, as it opens for
    // a clerk (no window manager maximises under a virtual X server).
    f->show();
    if (windowSize.isValid() && !windowSize.isEmpty()) {
        QWidget *w = f->window();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        w->setWindowState(Qt::WindowNoState);
        QRect r(QPoint(0, 0), windowSize);
        r.moveCenter(screen.center());
        w->setGeometry(r);
    }
    QTimer::singleShot(600, [&] {
        auto &s = forms::get<frmSearcher>();
        forms::setText(s.txtSearch, text);
        s.cmdFind->click();
    });
    QTimer::singleShot(2000, [&] {
        QGuiApplication::primaryScreen()->grabWindow(0).save(file);
        QCoreApplication::exit(0);
    });
    return app.exec();
}
