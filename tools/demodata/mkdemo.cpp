// mkdemo <file>: creates the demo database and prints its new passwords once.

#include "demo/DemoData.h"

#include "server/Server.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <exception>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // A leading dash counts as an option, so "mkdemo --help" prints the usage instead of creating
    // a file of that name; such a file can still be given as "./-name".
    if (args.size() != 2 || args.at(1).startsWith(QLatin1Char('-'))) {
        err << "usage: mkdemo <database file>\n";
        // Status 2 means a wrong call; an existing file or a failed creation gives 1.
        return 2;
    }
    const QString file = args.at(1);
    try {
        if (!demo::createDemoDatabase(file, out)) {
            err << "mkdemo: " << file << " exists; nothing was changed\n";
            return 1;
        }
    } catch (const srv::SqlError &e) {
        err << "mkdemo: " << e.message() << "\n";
        return 1;
    } catch (const std::exception &e) {
        err << "mkdemo: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
