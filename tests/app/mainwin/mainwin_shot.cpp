// Shows the main window for a client code on a fresh database and saves a
// picture of it: mainwin_shot <client> <file.png>

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "app/SharedConnection.h"
#include "app/frmMain.h"
#include "platform/db/Connection.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

namespace {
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
    cn->execute(QStringLiteral("Billing..spBilling_SaveUserSettings '1001',1,1,1,0,0,1,1,1,1,1,0,0,0,0,0,0,0,0,0,0,0,"
                               "1,1,1,1,0,1,1,'3', 0,0,0,1"));
    SharedConnectionPtr() = cn;
    setShellUser(std::make_shared<ShotUser>());
    ClientName = QString::fromLocal8Bit(argv[1]);
    EmployeeCode = QStringLiteral("1001");
    registerMainWindows();
    forms::Form *f = forms::form(QStringLiteral("frmMain"));
    f->show();
    QTimer::singleShot(1500, [&] {
        QWidget *w = f->window();
        w->grab().save(file);
        // Open the Reports menu too, for a second picture.
        auto *mw = static_cast<QMainWindow *>(w);
        Q_UNUSED(mw)
        QCoreApplication::exit(0);
    });
    return app.exec();
}
