// The pictures of the clerk's guide (docs/using.md), taken of the program's
// own windows on a new demo hospital built as a first run builds it (its
// visits before today), the screen 1366x768:
//
//   guideshot <folder>
//
// Writes login.png, search.png, ledger.png, reports-menu.png, aging.png and
// aging-report.png, each as an 8-bit palette PNG at the strongest
// compression (a picture of windows has few colours). Meant for a virtual X
// server (scripts/screenshots.sh --guide).

#include "app/AppGlobals.h"
#include "app/ModRights.h"
#include "demo/DemoData.h"
#include "lookup/search/frmSearcher.h"
#include "platform/components/login/clsCurrentUser.h"
#include "platform/components/login/frmLogin.h"
#include "platform/db/Connection.h"
#include "platform/db/SharedConnection.h"
#include "platform/forms/Controls.h"
#include "program/AppIcon.h"
#include "program/ProgramWindows.h"
#include "program/frmMain.h"
#include "reports/receivables/frmAging.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QImageWriter>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The demo's receivable clerk.
class GuideUser : public ShellUser {
public:
    QString employeename() const override { return QStringLiteral("LORNA S. DIZON"); }
    QString ServerName() const override { return QStringLiteral("zeva-demo.db"); }
    QString employeecode() const override { return QStringLiteral("1002"); }
};

QString g_folder;

void grab(const QString &name)
{
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QImageWriter writer(QDir(g_folder).filePath(name), "png");
    writer.setQuality(0); // the strongest compression
    if (!writer.write(screen.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither)))
        std::fprintf(stderr, "guideshot: %s: %s\n", qPrintable(name), qPrintable(writer.errorString()));
}

// One step after another, each DELAY after the last began. The next step is
// set off before a step runs, so a step that opens a modal window (and so
// does not return until it closes) does not hold up the ones after it.
struct Step {
    int delay;
    std::function<void()> run;
};
std::vector<Step> g_steps;

void runFrom(size_t i)
{
    if (i >= g_steps.size())
        return;
    QTimer::singleShot(g_steps[i].delay, [i] {
        if (i + 1 < g_steps.size())
            runFrom(i + 1);
        g_steps[i].run();
    });
}

QMenu *menuOf(forms::Form &main, const char *item)
{
    auto *a = main.ctl<QAction>(QString::fromLatin1(item));
    return a ? a->menu() : nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    InstallAppIcon();
    if (argc < 2) {
        std::fprintf(stderr, "usage: guideshot <folder>\n");
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_folder);

    QTemporaryDir dir;
    auto cn = db::Connection::open(dir.filePath(QStringLiteral("zeva-demo.db")));
    demo::DemoOptions options;
    options.today = QDate::currentDate();
    demo::fillDemoData(cn->session(), options);
    registerProgramWindows();

    auto &loginWindow = forms::get<frmLogin>();
    forms::Form *main = nullptr;
    // The demo's first visits: the report period that holds them all.
    const QDate firstDay = QDate(options.today.year(), options.today.month(), 1).addMonths(-14);

    g_steps = {
        {0, [&] {
             loginWindow.Database = QStringLiteral("zeva-demo.db");
             loginWindow.show();
             forms::setText(loginWindow.txtUserCode, QStringLiteral("1002"));
             forms::setText(loginWindow.txtPassword, QStringLiteral("password"));
             loginWindow.txtPassword->setFocus();
         }},
        {700, [&] {
             grab(QStringLiteral("login.png"));
             loginWindow.unload();
             SharedConnectionPtr() = cn;
             setShellUser(std::make_shared<GuideUser>());
             EmployeeCode = QStringLiteral("1002");
             main = forms::form(QStringLiteral("frmMain"));
             main->show();
             // No window manager maximises under a virtual X server: fill the screen.
             main->window()->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
         }},
        {700, [&] {
             auto &s = forms::get<frmSearcher>();
             forms::setText(s.txtSearch, QStringLiteral("SANTOS"));
             s.cmdFind->click();
         }},
        {1200, [&] { grab(QStringLiteral("search.png")); }},
        {100, [&] { OpenLedgerForSelected(); }},
        {1500, [&] {
             grab(QStringLiteral("ledger.png"));
             if (forms::Form *ledger = forms::form(QStringLiteral("frmPatientsLedger")))
                 ledger->unload();
         }},
        {500, [&] {
             QMenu *reports = menuOf(*main, "mnuReports");
             reports->popup(main->window()->mapToGlobal(QPoint(330, 20)));
             QAction *aging = main->ctl<QAction>(QStringLiteral("mnuAging"));
             QTimer::singleShot(300, [=] {
                 reports->setActiveAction(aging);
                 aging->menu()->popup(reports->geometry().topRight()
                                      + QPoint(0, reports->actionGeometry(aging).top()));
             });
         }},
        {900, [&] {
             grab(QStringLiteral("reports-menu.png"));
             for (QWidget *w : QApplication::topLevelWidgets())
                 if (auto *m = qobject_cast<QMenu *>(w))
                     m->close();
         }},
        {300, [&] { static_cast<frmMain *>(main)->MenuClick(QStringLiteral("mnuAgingDetailed_1")); }},
        {900, [&] {
             auto &aging = forms::get<frmAging>();
             aging.dtpPeriod(0)->setDate(firstDay);
             aging.dtpPeriod(1)->setDate(options.today);
         }},
        {400, [&] { grab(QStringLiteral("aging.png")); }},
        {100, [&] { forms::get<frmAging>().optOptions(0)->click(); }},
        // "Do you wish to export the report?": no, show it.
        {900, [&] {
             for (QWidget *w : QApplication::topLevelWidgets())
                 for (auto *b : w->findChildren<QPushButton *>())
                     if (w->isVisible() && b->text().remove(u'&') == QLatin1String("No"))
                         return b->click();
         }},
        {6000, [&] {
             grab(QStringLiteral("aging-report.png"));
             forms::unloadAll();
             QApplication::quit();
         }},
    };
    runFrom(0);
    return app.exec();
}
