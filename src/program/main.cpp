#include "app/ReportRunner.h"
#include "demo/DemoData.h"
#include "platform/db/ServerRules.h"
#include "platform/runtime/AppInfo.h"
#include "program/AppIcon.h"
#include "program/ProgramWindows.h"
#include "program/Startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

void nameApplication()
{
    QCoreApplication::setApplicationName(AppTitle);
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVA"));
}

// "zeva --paths": the database the program would open and the report
// templates it reads, without a window (checking an installation). Exit
// status 1 when the templates are not there.
int showPaths(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    nameApplication();
    QTextStream out(stdout);
    const QString templates = ShippedReportRoot();
    const bool found = QFileInfo(QDir(templates).filePath(QStringLiteral("REPORTS_DEFAULT"))).isDir();
    out << "Database: " << db::settingWithoutPassword(DatabaseFilePath()) << "\n"
        << "Report templates: " << templates << (found ? "" : " (not found)") << "\n";
    return found ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && qstrcmp(argv[1], "--paths") == 0)
        return showPaths(argc, argv);
    QApplication app(argc, argv);
    nameApplication();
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
