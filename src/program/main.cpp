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

// The clerk's guide: installed beside the program, else the source tree's.
QString guidePath()
{
    const QString installed =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(ZEVA_INSTALLED_GUIDE));
    return QFileInfo(installed).isFile() ? QDir::cleanPath(installed) : QStringLiteral(ZEVA_SOURCE_GUIDE);
}

// "zeva --help": the one option and the environment, without a window or a
// database (nothing is opened, no demo is made).
int showHelp(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    nameApplication();
    QTextStream(stdout)
        << "Usage: zeva [--paths]\n"
           "Starts " << AppTitle << " (the log-in window first).\n"
           "\n"
           "  --paths    print the database and the report templates the program would use, and exit\n"
           "  --help     print this text and exit\n"
           "  --version  print the version and exit\n"
           "\n"
           "Environment:\n"
           "  ZEVA_DATABASE  the database: a file of the embedded server, or a PostgreSQL connection\n"
           "                 (\"host=... dbname=... user=...\" or \"postgresql://...\"); unset, the file\n"
           "                 zeva-demo.db in the user's application-data folder, where the first run\n"
           "                 creates the demo hospital\n"
           "\n"
           "The clerk's guide: " << guidePath() << "\n";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && qstrcmp(argv[1], "--paths") == 0)
        return showPaths(argc, argv);
    if (argc == 2 && (qstrcmp(argv[1], "--help") == 0 || qstrcmp(argv[1], "-h") == 0))
        return showHelp(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--version") == 0) {
        QTextStream(stdout) << "zeva " << ZEVA_VERSION << "\n";
        return 0;
    }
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
