#include "demo/DemoData.h"
#include "platform/db/ServerRules.h"
#include "platform/runtime/AppInfo.h"
#include "program/AppIcon.h"
#include "program/ProgramWindows.h"
#include "program/Startup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppTitle);
    QApplication::setOrganizationName(QStringLiteral("ZEVA"));
    InstallAppIcon();

    // A first run gets the demo hospital; its passwords are printed once.
    // A PostgreSQL database is made by its administrator (zevaadmin copy).
    const QString file = DatabaseFilePath();
    if (!db::isPostgresSetting(file) && !QFileInfo::exists(file)) {
        QTextStream out(stdout);
        try {
            demo::createDemoDatabase(file, out);
        } catch (const std::exception &e) {
            QTextStream(stderr) << "Cannot create the demo database " << file << ": " << e.what() << "\n";
            return 1;
        }
    }

    registerProgramWindows();
    if (!Main())
        return 0;
    return app.exec();
}
